#include "tools/fenstra/replacements.h"

#include "engine/render/ground_surface.h"
#include "tests/tools/portano/component_slots.h"
#include "tools/portano/replacements.h"

#include <gtest/gtest.h>

namespace {

TEST(FenstraReplacements, InstallFillsTheSharedSlots)
{
    InstallFenstraReplacements();
    EXPECT_EQ(RenderGLLot.Current(), &NoGround);
    EXPECT_EQ(RenderGLLotBase.Current(), &NoGround);
    RestoreComponentToolSlots();
}

}  // namespace
