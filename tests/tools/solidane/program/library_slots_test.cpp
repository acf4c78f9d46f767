// The tool's content library lists its user categories from the category
// list files: its replacements fill the library manager's two slots.

#include "tools/solidane/replacements.h"

#include "engine/model/replaceable.h"
#include "shell/core/plan_clicks.h"
#include "shell/library/content_library_manager.h"
#include "tools/common/library/library_categories.h"

#include <gtest/gtest.h>

TEST(SolidaneLibrarySlots, ItsReplacementsListTheCategoriesFromTheCategoryListFiles)
{
    InstallSolidaneReplacements();
    EXPECT_EQ(BuildLibraryOfTypeForParent.Current(), &ToolBuildLibraryOfTypeForParent);
    EXPECT_EQ(BuildLibraryOfTypeForMutableArray.Current(), &ToolBuildLibraryOfTypeForMutableArray);
    // The host's versions again, for the checks that run after this one.
    RestoreEveryReplacedSlot();
    gPlanClickSeams = kRecordingPlanClickSeams;
}
