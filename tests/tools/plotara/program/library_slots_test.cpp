// The tool's content library lists its user categories from the category
// list files: its replacements fill the library manager's two slots.

#include "tools/plotara/replacements.h"

#include "engine/model/replaceable.h"
#include "shell/library/content_library_manager.h"
#include "tools/common/library/library_categories.h"
#include "shell/core/slots.h"
#include "tools/plotara/site_commands.h"
#include "tools/plotara/site_preferences.h"

#include "shell/core/context_menu_factory.h"
#include "shell/inspectors/inspector_tables.h"
#include "tools/common/frame/plain_object_panes.h"
#include "tools/common/frame/plan_object_menu.h"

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

// A right click on an object and the inspector's pane follow the tool
// programs' shared rules.
TEST(PlotaraShellSlots, ItsReplacementsGiveTheToolsObjectMenuAndPaneChoice)
{
    InstallPlotaraReplacements();
    EXPECT_EQ(ObjectContextMenuRulesFor.Current(), &PlanToolObjectContextMenuRules);
    EXPECT_EQ(PaneClassForType.Current(), &ToolPaneClassForType);
    RestoreEveryReplacedSlot();
}
