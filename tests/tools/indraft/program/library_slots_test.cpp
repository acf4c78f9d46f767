// The tool's content library lists its user categories from the category
// list files: its replacements fill the library manager's two slots.

#include "tools/indraft/replacements.h"

#include "engine/model/replaceable.h"
#include "shell/core/plan_clicks.h"
#include "shell/library/content_library_manager.h"
#include "tools/common/library/library_categories.h"
#include "engine/model/replaceable.h"
#include "shell/core/context_menu_factory.h"
#include "shell/inspectors/inspector_tables.h"
#include "tools/common/frame/plain_object_panes.h"
#include "tools/common/frame/plan_object_menu.h"

#include <gtest/gtest.h>

TEST(IndraftLibrarySlots, ItsReplacementsListTheCategoriesFromTheCategoryListFiles)
{
    InstallIndraftReplacements();
    EXPECT_EQ(BuildLibraryOfTypeForParent.Current(), &ToolBuildLibraryOfTypeForParent);
    EXPECT_EQ(BuildLibraryOfTypeForMutableArray.Current(), &ToolBuildLibraryOfTypeForMutableArray);
    // The host's versions again, for the checks that run after this one.
    RestoreEveryReplacedSlot();
    gPlanClickSeams = kRecordingPlanClickSeams;
}

// A right click on an object and the inspector's pane follow the tool
// programs' shared rules.
TEST(IndraftShellSlots, ItsReplacementsGiveTheToolsObjectMenuAndPaneChoice)
{
    InstallIndraftReplacements();
    EXPECT_EQ(ObjectContextMenuRulesFor.Current(), &PlanToolObjectContextMenuRules);
    EXPECT_EQ(PaneClassForType.Current(), &ToolPaneClassForType);
    RestoreEveryReplacedSlot();
}
