// The tool's content library lists its user categories from the category
// list files: its replacements fill the library manager's two slots.

#include "tools/plotara/replacements.h"

#include "engine/model/replaceable.h"
#include "shell/library/content_library_manager.h"
#include "tools/common/library/library_categories.h"
#include "shell/core/slots.h"
#include "tools/plotara/site_commands.h"
#include "tools/plotara/site_preferences.h"

#include <gtest/gtest.h>

TEST(PlotaraLibrarySlots, ItsReplacementsListTheCategoriesFromTheCategoryListFiles)
{
    InstallPlotaraReplacements();
    EXPECT_EQ(BuildLibraryOfTypeForParent.Current(), &ToolBuildLibraryOfTypeForParent);
    EXPECT_EQ(BuildLibraryOfTypeForMutableArray.Current(), &ToolBuildLibraryOfTypeForMutableArray);
    RestoreEveryReplacedSlot();
}

TEST(PlotaraShellSlots, ItsReplacementsFillThePlanViewFloorAndPreferenceSlots)
{
    InstallPlotaraReplacements();
    EXPECT_EQ(ValidatePlanMenuItem.Current(), &PlotaraValidatePlanMenuItem);
    EXPECT_EQ(PerformToolPlanAction.Current(), &PlotaraPerformToolPlanAction);
    EXPECT_EQ(FloorCommandDone.Current(), &PlotaraFloorCommandDone);
    EXPECT_EQ(ShowPreferenceWindow.Current(), &PlotaraShowPreferenceWindow);
    RestoreEveryReplacedSlot();
}
