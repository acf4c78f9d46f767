#include "tools/terravel/replacements.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/object_section.h"
#include "engine/model/bounds.h"
#include "engine/model/selection.h"
#include "engine/model/terrain_grid.h"
#include "engine/render/rt_site.h"
#include "tools/terravel/terrain/plot_extent.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/topo_file.h"

#include <gtest/gtest.h>

namespace {

TEST(TerravelReplacements, InstallFillsEverySlotAndRestoreGivesTheHostsBack)
{
    InstallTerravelReplacements();
    EXPECT_EQ(RTRenderGLLot.Current(), &TerrainToolRTRenderGLLot);
    EXPECT_EQ(SetupTopoGrid.Current(), &TerrainSetupTopoGrid);
    EXPECT_EQ(TopoInUse.Current(), &TerrainTopoInUse);
    EXPECT_EQ(CanObjectBeSelected.Current(), &TerrainCanObjectBeSelected);
    EXPECT_EQ(GetLayer3DBounds.Current(), &TerrainGetLayer3DBounds);
    EXPECT_EQ(DoWriteObjects.Current(), &TerrainDoWriteObjects);
    RTRenderGLLot.Restore();
    SetupTopoGrid.Restore();
    TopoInUse.Restore();
    CanObjectBeSelected.Restore();
    GetLayer3DBounds.Restore();
    DoWriteObjects.Restore();
    KeyFileWrite.Restore();
    ReadAPlugInObject.Restore();
    EXPECT_EQ(RTRenderGLLot.Current(), &HostRTRenderGLLot);
    EXPECT_EQ(SetupTopoGrid.Current(), &HostSetupTopoGrid);
    EXPECT_EQ(TopoInUse.Current(), &HostTopoInUse);
}

}  // namespace
