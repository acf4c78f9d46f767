#include "tools/terravel/replacements.h"

#include "engine/render/rt_site.h"

#include <gtest/gtest.h>

namespace {

TEST(TerravelReplacements, InstallFillsTheSlot)
{
    InstallTerravelReplacements();
    EXPECT_EQ(RTRenderGLLot.Current(), &TerrainToolRTRenderGLLot);
    RTRenderGLLot.Restore();
    EXPECT_EQ(RTRenderGLLot.Current(), &HostRTRenderGLLot);
}

}  // namespace
