/*
 * Checks that installing the door tool's replacements puts its own functions into the replaceable
 * slots, and that restoring takes them out again. Most slots are compared by function address; the
 * two spacing slots and the window flip slot are called and judged by what they answer. The slots
 * are shared by the whole process, so the install comes first and the restore last.
 */
#include "tools/portano/replacements.h"

#include "engine/fileformats/library_object_file.h"
#include "engine/model/type_data.h"
#include "engine/render/ground_surface.h"
#ifdef DOMISTO_WITH_PANES
#include "shell/inspectors/slots.h"
#endif
#include "tests/tools/portano/component_slots.h"
#include "tools/common/object_file_read.h"
#include "tools/common/shared_versions.h"
#include "tools/portano/component_plan.h"
#include "tools/portano/preview_wall.h"

#include <gtest/gtest.h>

namespace {

TEST(PortanoReplacements, InstallFillsTheSlots)
{
    InstallPortanoReplacements();
    EXPECT_EQ(RenderGLLot.Current(), &NoGround);
    EXPECT_EQ(RenderGLLotBase.Current(), &NoGround);
    EXPECT_EQ(ObjectFileRead.Current(), &ToolObjectFileRead);
    EXPECT_EQ(RTRenderGLLotBase.Current(), &NoGround);
    EXPECT_EQ(RenderGLBackground.Current(), &ComponentToolRenderGLBackground);
    EXPECT_EQ(OrbitTargetHeight.Current(), &ComponentToolOrbitTargetHeight);
    EXPECT_EQ(RenderAllLayers.Current(), &ComponentToolRenderAllLayers);
    EXPECT_EQ(Draw2DFillRegion.Current(), &ComponentToolDraw2DFillRegion);
    EXPECT_EQ(ApplePortDrawDetailObject.Current(), &ComponentToolApplePortDrawDetailObject);
    EXPECT_EQ(DrawTopoLineElevation.Current(), &ToolDrawTopoLineElevation);
    // The preview's dimensions while tracking stand close to the component.
    const DimensionLineSpacing tracking = DimensionLineSpacingFor(1, 40.0f, 5.0f);
    EXPECT_EQ(tracking.extensionEnd, 1.0f);
    EXPECT_EQ(tracking.shortSpan, 8.5f);
    // Crossing marks too: while tracking a 10-unit segment still has marks.
    EXPECT_EQ(CrossingMarkSpacingFor(1, 0.0f, 0.0f).shortSpan, 6.5f);
    EXPECT_EQ(CrossingMarkSpacingFor(0, 5.0f, 2.0f).ahead, 6.0f);
#ifdef DOMISTO_WITH_PANES
    // The tool flips its custom windows; the host does not.
    EXPECT_TRUE(WindowFlipsEnabled(kCustomWindowStyle));
    EXPECT_FALSE(WindowFlipsEnabled(kRectangularWindowStyle));
    // Restore undoes this one slot only; the others keep the tool's functions until the call
    // further down.
    WindowFlipsEnabled.Restore();
    EXPECT_FALSE(WindowFlipsEnabled(kCustomWindowStyle));
    EXPECT_TRUE(WindowFlipsEnabled(kCircleWindowStyle));
#endif
    // The two calls below repeat the tracking arguments used above: 6.5 and 8.5 become 71.5, so a
    // slot left replaced would show.
    RestoreComponentToolSlots();
    EXPECT_EQ(CrossingMarkSpacingFor(1, 0.0f, 0.0f).shortSpan, 71.5f);
    EXPECT_EQ(DimensionLineSpacingFor(1, 40.0f, 5.0f).shortSpan, 71.5f);
}

}  // namespace
