// The tool's content library lists its user categories from the category
// list files: its replacements fill the library manager's two slots.

#include "tools/terravel/replacements.h"

#include "engine/model/replaceable.h"
#include "shell/library/content_library_manager.h"
#include "tools/common/frame/tool_auxlet_dispatcher.h"
#include "tools/common/library/library_categories.h"

#include <gtest/gtest.h>

TEST(TerravelLibrarySlots, ItsReplacementsListTheCategoriesFromTheCategoryListFiles)
{
    InstallTerravelReplacements();
    EXPECT_EQ(BuildLibraryOfTypeForParent.Current(), &ToolBuildLibraryOfTypeForParent);
    EXPECT_EQ(BuildLibraryOfTypeForMutableArray.Current(), &ToolBuildLibraryOfTypeForMutableArray);
    RestoreEveryReplacedSlot();
}

// A launch from the terrain tool closes its 3D view first, as the roof
// tool's does.
TEST(TerravelShellSlots, ALaunchClosesTheLiveViewFirst)
{
    InstallTerravelReplacements();
    EXPECT_EQ(PrepareToolLaunch.Current(), &CloseLiveViewForLaunch);
    RestoreEveryReplacedSlot();
}
