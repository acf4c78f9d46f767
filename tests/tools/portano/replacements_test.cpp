#include "tools/portano/replacements.h"

#include "engine/render/ground_surface.h"
#include "tests/tools/portano/component_slots.h"

#include <gtest/gtest.h>

namespace {

TEST(PortanoReplacements, InstallFillsTheSlots)
{
    InstallPortanoReplacements();
    EXPECT_EQ(RenderGLLot.Current(), &NoGround);
    EXPECT_EQ(RenderGLLotBase.Current(), &NoGround);
    // The preview's dimensions while tracking stand close to the component.
    const DimensionLineSpacing tracking = DimensionLineSpacingFor(1, 40.0f, 5.0f);
    EXPECT_EQ(tracking.extensionEnd, 1.0f);
    EXPECT_EQ(tracking.shortSpan, 8.5f);
    RestoreComponentToolSlots();
    EXPECT_EQ(DimensionLineSpacingFor(1, 40.0f, 5.0f).shortSpan, 71.5f);
}

}  // namespace
