// The export walk over small designs built in code, read back from the
// record stream.

#include "tools/exdraft/export_walk.h"
#include "tools/exdraft/replacements.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/model/doc_state.h"
#include "engine/model/objects.h"
#include "engine/model/units.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_drawing.h"
#include "tests/tools/exdraft/record_decoder.h"
#include "tools/common/cad/export_records.h"
#include "tools/common/cad/record_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using ExportWalkTest = ExportFixture;

// With nothing to draw, the stream still has its fixed 20 bytes, and the export flag must be back
// at 0 once the walk ends.
TEST_F(ExportWalkTest, LayersWithNothingDrawableGiveTheBareStream)
{
    ExportASDXFFile(false);
    EXPECT_EQ(gOutDataBuffer.size(), 20u);
    EXPECT_EQ(gExportASDXF, 0);
}

TEST_F(ExportWalkTest, ClosedFloorIsOnePolylineWithItsFirstPointAgain)
{
    Add(kFloorObj, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 1);
    ExportASDXFFile(false);
    const auto polylines = OfType(Records(), kVelmorPolyline);
    ASSERT_EQ(polylines.size(), 1u);
    const Record& floor = polylines[0];
    // Four corners give five points, because the first is written again at the end to close the
    // outline.
    ASSERT_EQ(floor.points.size(), 5u);
    EXPECT_EQ(floor.points[4], floor.points[0]);
    // The third corner is (100, 50) in the plan and comes out with y = -50, as the sign is turned
    // over on the way.
    EXPECT_FLOAT_EQ(floor.points[2][1], -50.0f) << "the plan's z grows downward";
    EXPECT_EQ(floor.header.bFilled, 1);
    EXPECT_EQ(floor.header.iLineStyle, 0);
    EXPECT_EQ(floor.header.iColor, 0);
}

TEST_F(ExportWalkTest, OpenPathIsDottedAndUnfilled)
{
    Add(kPathwayObj, {{0, 0}, {100, 0}, {100, 50}});
    ExportASDXFFile(false);
    const auto polylines = OfType(Records(), kVelmorPolyline);
    ASSERT_FALSE(polylines.empty());
    // The last polyline is the one checked, so others may come before it. An open path keeps its
    // three points, without the first one repeated.
    EXPECT_EQ(polylines.back().points.size(), 3u);
    EXPECT_EQ(polylines.back().header.bFilled, 0);
    EXPECT_EQ(polylines.back().header.iLineStyle, kVelmorDot);
}

TEST_F(ExportWalkTest, WallIsAPolylineOfItsThickness)
{
    Add(kWallObj, {{0, 0}, {100, 0}, {100, 80}}, 0, 0, 6.0f);
    ExportASDXFFile(false);
    const auto polylines = OfType(Records(), kVelmorPolyline);
    ASSERT_FALSE(polylines.empty());
    EXPECT_EQ(polylines[0].points.size(), 3u);
    // The expected width goes through the same conversion with the current document state, so the
    // check does not depend on the view's scale.
    EXPECT_FLOAT_EQ(polylines[0].header.fWidth, ConvertWorldToScreen(6.0f, CurrentDocState(), false));
}

TEST_F(ExportWalkTest, FenceSectionThenTheWholeFenceDashed)
{
    Objex* fence = Add(kFenceObj, {{0, 0}, {100, 0}, {100, 80}});
    // The mark sits on the second point, so the section runs from (100, 0) to (100, 80). It comes
    // first as a polyline of two points starting at x = 100, and the whole fence follows with all
    // three points.
    fence->firstPoint->next->kind = 6;
    ExportASDXFFile(false);
    const auto polylines = OfType(Records(), kVelmorPolyline);
    ASSERT_EQ(polylines.size(), 2u);
    EXPECT_EQ(polylines[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(polylines[0].points[0][0], 100.0f);
    EXPECT_FLOAT_EQ(polylines[0].header.fWidth, 5.0f);
    EXPECT_EQ(polylines[1].points.size(), 3u);
    EXPECT_EQ(polylines[1].header.iLineStyle, kVelmorDashedX2);
}

TEST_F(ExportWalkTest, HiddenLayerWritesNothing)
{
    Add(kFloorObj, {{0, 0}, {100, 0}, {100, 50}}, 1);
    // The layer is hidden after the floor is added, so the object is there and only the layer's
    // flag keeps it out of the records.
    document_->itsCurLayer->visible = 0;
    ExportASDXFFile(false);
    EXPECT_TRUE(Records().empty());
}

TEST_F(ExportWalkTest, ObjectsNeverShareAPolyline)
{
    // A collecting shape that draws no segment must not hand its collection on.
    Add(kFloorObj, {{0, 0}}, 0);
    Add(kFloorObj, {{0, 0}, {10, 0}, {10, 10}}, 1);
    ExportASDXFFile(false);
    // The one-point floor has no segment and gives no polyline. The triangle gives the only one,
    // with four points: its three corners and the first again. A point left over from the floor
    // before it would change that number.
    const auto polylines = OfType(Records(), kVelmorPolyline);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0].points.size(), 4u);
}

}  // namespace
