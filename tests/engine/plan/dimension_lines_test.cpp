// End marks and linear dimensions: where each part lands, in both modes, and
// the switches, styles and views that change them.

#include "engine/model/plan_display.h"
#include "engine/model/projection.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_text.h"
#include "tests/engine/plan/plan_text_fixture.h"
#include "tools/portano/replacements.h"
#include "tools/solidane/replacements.h"

#include <algorithm>

namespace {

class DimensionLinesTest : public PlanTextFixture {
protected:
    void SetUp() override
    {
        PlanTextFixture::SetUp();
        // No end marks unless a test asks for them.
        settings->dimensionArrowStyle = 5093;
    }

    // A static dimension with offset extension lines, in the order of its
    // parameters that tests change.
    void Offset(float x1, float z1, float x2, float z2, uint8_t side, float offset, float gap, uint8_t oneSided = 0,
                uint8_t tracking = 0)
    {
        DrawDimensionLine(x1, z1, x2, z2, x1, z1, x2, z2, side, offset, tracking, &reserved_[0], &reserved_[1], 0,
                          oneSided, gap, 0, nullptr);
    }
    void Through(float x1, float z1, float x2, float z2, uint8_t side, float offset, float gap, uint8_t tracking = 0)
    {
        DrawDimensionLineNoOffset(x1, z1, x2, z2, x1, z1, x2, z2, side, offset, tracking, &reserved_[0],
                                  &reserved_[1], 0, 0, gap, 0, nullptr);
    }

    std::vector<PaintRecord> Records(PaintRecord::Kind kind)
    {
        FlushPlanLines();
        std::vector<PaintRecord> found;
        for (const PaintRecord& r : device.records()) {
            if (r.kind == kind)
                found.push_back(r);
        }
        return found;
    }

    float reserved_[2] = {0.0f, 0.0f};
};

TEST_F(DimensionLinesTest, OffsetAndGapPlaceExtensionLinesAndTheDimensionLine)
{
    // Offset 5, gap 5: extension lines from 8 to 27 units off, the line at 20.
    Offset(0, 0, 100, 0, 0, 5.0f, 5.0f);
    EXPECT_EQ(DrawnLines(), (std::vector<QLineF>{{0, 8, 0, 27}, {100, 8, 100, 27}, {0, 20, 100, 20}}));
    ASSERT_EQ(texts->texts.size(), 1u);
    EXPECT_EQ(texts->texts.back().text, Readout(100));
    EXPECT_EQ(texts->texts.back().rect.center().y(), 20.0);

    // The side flag puts it on the other side; one-sided keeps only A's line.
    device.Clear();
    Offset(0, 100, 100, 100, 1, 5.0f, 5.0f, 1);
    EXPECT_EQ(DrawnLines(), (std::vector<QLineF>{{0, 92, 0, 73}, {0, 80, 100, 80}}));

    // At zoom 2 every distance doubles.
    device.Clear();
    settings->zoom = 2.0f;
    Offset(0, 0, 100, 0, 0, 5.0f, 5.0f);
    EXPECT_EQ(DrawnLines(), (std::vector<QLineF>{{0, 16, 0, 54}, {200, 16, 200, 54}, {0, 40, 200, 40}}));
}

TEST_F(DimensionLinesTest, ShortSpansShowOnlyTheirText)
{
    settings->dimensionArrowStyle = kInwardSlantArrowStyle;
    Offset(0, 0, 71, 0, 0, 5.0f, 5.0f);
    EXPECT_TRUE(DrawnLines().empty());
    ASSERT_EQ(texts->texts.size(), 1u);
    // The text alone stands 15 units off.
    EXPECT_EQ(texts->texts.back().rect.center().y(), 15.0);

    device.Clear();
    Offset(0, 0, 72, 0, 0, 5.0f, 5.0f);
    // Two extension lines, the dimension line and a tick at each end.
    EXPECT_EQ(DrawnLines().size(), 5u);
    EXPECT_EQ(texts->texts.size(), 2u);

    // A base line of no length is short too.
    device.Clear();
    Offset(0, 0, 0, 0, 0, 5.0f, 5.0f);
    EXPECT_TRUE(DrawnLines().empty());
    EXPECT_EQ(texts->texts.size(), 3u);
}

TEST_F(DimensionLinesTest, AutomaticDimensionsSwitchOnlyTheOffsetKind)
{
    settings->showDimensions = 0;
    Offset(0, 50, 100, 50, 0, 5.0f, 5.0f);
    EXPECT_TRUE(device.records().empty());
    EXPECT_TRUE(texts->texts.empty());

    // Through the points, offset 0, gap 5: ticks from 15 above to 10 below.
    Through(0, 50, 100, 50, 0, 0.0f, 5.0f);
    EXPECT_EQ(DrawnLines(), (std::vector<QLineF>{{0, 35, 0, 60}, {100, 35, 100, 60}, {0, 50, 100, 50}}));
    EXPECT_EQ(texts->texts.size(), 1u);

    // Tracking ignores the switch and the gap.
    Offset(0, 50, 100, 50, 0, 5.0f, 0.0f, 0, 1);
    EXPECT_EQ(ActiveSegments(*engine), (std::vector<QLineF>{{0, 58, 0, 77}, {100, 58, 100, 77}, {0, 70, 100, 70}}));
    engine->removePointsFromAllPaths();
    Through(0, 50, 100, 50, 0, 0.0f, 5.0f, 1);
    EXPECT_EQ(ActiveSegments(*engine), (std::vector<QLineF>{{0, 40, 0, 60}, {100, 40, 100, 60}, {0, 50, 100, 50}}));

    // Both reserved pointers must be given.
    device.Clear();
    DrawDimensionLineNoOffset(0, 50, 100, 50, 0, 50, 100, 50, 0, 0.0f, 0, &reserved_[0], nullptr, 0, 0, 5.0f, 0,
                              nullptr);
    EXPECT_TRUE(device.records().empty());
}

TEST_F(DimensionLinesTest, ADimensionObjectNowDraws)
{
    Objex* dimension = Loose(kDimensionObj, {PointSpec{{0, 0, 40}}, PointSpec{{120, 0, 40}}});
    DrawObject(dimension, nullptr, 1, nullptr);
    EXPECT_EQ(DrawnLines().size(), 3u);
    ASSERT_EQ(texts->texts.size(), 1u);
    EXPECT_EQ(texts->texts.back().text, Readout(120));
}

TEST_F(DimensionLinesTest, TrackingDimensionsGoToTheOverlayWithTheirLabel)
{
    settings->zoom = 2.0f;
    Offset(0, 0, 100, 0, 0, 5.0f, 5.0f, 0, 1);
    EXPECT_EQ(ActiveSegments(*engine),
              (std::vector<QLineF>{{0, 16, 0, 54}, {200, 16, 200, 54}, {0, 40, 200, 40}}));
    EXPECT_TRUE(texts->texts.empty());
    ASSERT_EQ(engine->dynamicDimArray().size(), 1u);
    const QDVDynamicDimElement& label = *engine->dynamicDimArray().front();
    // The unzoomed length of the line, 12 units high whatever the zoom.
    EXPECT_EQ(label.dimensionText(), Readout(100));
    EXPECT_EQ(label.textFontInfo().lfHeight, -12);
    EXPECT_EQ(label.textRect().center(), QPointF(100, 40));
    const QRectF backing = label.backingPathBounds();
    EXPECT_NEAR(backing.left(), label.textRect().left(), 1e-3);
    EXPECT_NEAR(backing.top(), label.textRect().top(), 1e-3);
    EXPECT_NEAR(backing.right(), label.textRect().right(), 1e-3);
    EXPECT_NEAR(backing.bottom(), label.textRect().bottom(), 1e-3);

    // Down the screen: the label reads upward and its backing turns with it.
    engine->removePointsFromAllPaths();
    settings->zoom = 1.0f;
    Offset(50, 0, 50, 100, 1, 5.0f, 5.0f, 0, 1);
    ASSERT_EQ(engine->dynamicDimArray().size(), 1u);
    const QDVDynamicDimElement& turned = *engine->dynamicDimArray().front();
    EXPECT_EQ(turned.textFontInfo().lfOrientation, 4500);
    const QRectF text = turned.textRect();
    const QRectF turnedBacking = turned.backingPathBounds();
    EXPECT_NEAR(turnedBacking.width(), text.height(), 0.01);
    EXPECT_NEAR(turnedBacking.height(), text.width(), 0.01);
}

TEST_F(DimensionLinesTest, IsometricDimensionsMeasureThePlanWhenStatic)
{
    UseIsometricView();
    float x1 = 0, y1 = 0, z1 = 0, x2 = 100, y2 = 0, z2 = 0;
    ConvertToIso(&x1, &y1, &z1, &x2, &y2, &z2, 0);
    const std::string projected = Readout(std::hypot(x2 - x1, y2 - y1));
    ASSERT_NE(projected, Readout(100));

    Through(0, 0, 100, 0, 0, 0.0f, 0.0f);
    ASSERT_EQ(texts->texts.size(), 1u);
    EXPECT_EQ(texts->texts.back().text, Readout(100));
    Through(0, 0, 100, 0, 0, 0.0f, 0.0f, 1);
    ASSERT_EQ(engine->dynamicDimArray().size(), 1u);
    EXPECT_EQ(engine->dynamicDimArray().front()->dimensionText(), projected);
}

TEST_F(DimensionLinesTest, DimensionEndMarksByStyle)
{
    const RGBColor plan{0, 0, 40000};
    settings->clearViewColor = plan;
    settings->planBackgroundColor = {65535, 65535, 0};
    const struct {
        int16_t style;
        std::vector<QLineF> lines;
        int polygons;
        int ellipses;
    } cases[] = {
        {kSolidArrowStyle, {}, 1, 0},
        {kHollowArrowStyle, {{50, 50, 62, 47}, {62, 47, 62, 53}, {62, 53, 50, 50}}, 1, 0},
        {kOpenArrowStyle, {{50, 50, 62, 47}, {50, 50, 62, 53}}, 0, 0},
        {kInwardSlantArrowStyle, {{56, 44, 44, 56}}, 0, 0},
        {kOutwardSlantArrowStyle, {{44, 44, 56, 56}}, 0, 0},
        {kSolidDotArrowStyle, {}, 0, 1},
        {kOpenDotArrowStyle, {}, 0, 1},
        {5093, {}, 0, 0},
    };
    for (const auto& c : cases) {
        device.Clear();
        SetPlanStrokeColor(Qt::red);
        DrawDimensionArrow(50, 50, 150, 50, c.style, 0);
        EXPECT_EQ(DrawnLines(), c.lines) << c.style;
        EXPECT_EQ(Records(PaintRecord::Kind::kPolygon).size(), size_t(c.polygons)) << c.style;
        EXPECT_EQ(Records(PaintRecord::Kind::kEllipse).size(), size_t(c.ellipses)) << c.style;
    }

    // The hollow arrow: filled with the background, outlined in the plan
    // drawing colour, which stays current even after red was set.
    device.Clear();
    SetPlanStrokeColor(Qt::red);
    DrawDimensionArrow(50, 50, 150, 50, kHollowArrowStyle, 0);
    EXPECT_EQ(Records(PaintRecord::Kind::kPolygon).front().brush.color(), QColor(Qt::yellow));
    EXPECT_EQ(DrawnLineRecords().front().pen.color(), PlanColorFromRGB(plan));
    EXPECT_EQ(PlanStrokeColor(), PlanColorFromRGB(plan));

    // Dots: 5 across on screen; 5 times the print scale while printing, whatever the zoom.
    device.Clear();
    DrawDimensionArrow(50, 50, 150, 50, kSolidDotArrowStyle, 0);
    EXPECT_EQ(Records(PaintRecord::Kind::kEllipse).front().rect, QRectF(48, 48, 5, 5));
    device.Clear();
    settings->zoom = 3.0f;
    {
        ScopedGlobal<uint8_t> printing(gPrinting, 1);
        ScopedGlobal<float> h(gHPrintScale, 4.0f);
        ScopedGlobal<float> v(gVPrintScale, 4.0f);
        DrawDimensionArrow(50, 50, 150, 50, kSolidDotArrowStyle, 0);
    }
    EXPECT_EQ(Records(PaintRecord::Kind::kEllipse).front().rect, QRectF(192, 192, 20, 20));

    // The fixed size ignores the zoom.
    device.Clear();
    DrawDimensionArrow(50, 50, 150, 50, kOutwardSlantArrowStyle, 1);
    DrawDimensionArrow(50, 50, 150, 50, kOutwardSlantArrowStyle, 0);
    EXPECT_EQ(DrawnLines(), (std::vector<QLineF>{{44, 44, 56, 56}, {31, 31, 69, 69}}));
}

TEST_F(DimensionLinesTest, ArrowheadsOfPlanLines)
{
    Objex* stair = Loose(kStaircaseObj, {});
    Objex* angle = Loose(kAngleDimensionObj, {});
    // A plain arrow points away from the other end.
    DrawArrowhead(stair, 50, 50, 150, 50, kArrowheadOpen);
    EXPECT_EQ(DrawnLines(), (std::vector<QLineF>{{50, 50, 62, 47}, {50, 50, 62, 53}}));
    // Reversed, it points toward the other end, and the line carries on 36.
    device.Clear();
    DrawArrowhead(stair, 50, 50, 150, 50, kArrowheadOpen | kArrowheadReversed);
    EXPECT_EQ(DrawnLines(), (std::vector<QLineF>{{50, 50, 14, 50}, {50, 50, 38, 53}, {50, 50, 38, 47}}));
    // ... but not on an angle dimension.
    device.Clear();
    DrawArrowhead(angle, 50, 50, 150, 50, kArrowheadOpen | kArrowheadReversed);
    EXPECT_EQ(DrawnLines().size(), 2u);
    // No shape bit: nothing, not even the carried line.
    device.Clear();
    DrawArrowhead(stair, 50, 50, 150, 50, kArrowheadReversed);
    EXPECT_TRUE(device.records().empty());
    // The first bit decides.
    device.Clear();
    DrawArrowhead(stair, 50, 50, 150, 50, kArrowheadFilled | kArrowheadDot);
    EXPECT_EQ(Records(PaintRecord::Kind::kPolygon).size(), 1u);
    EXPECT_TRUE(Records(PaintRecord::Kind::kEllipse).empty());
    device.Clear();
    settings->zoom = 2.0f;
    DrawArrowhead(stair, 50, 50, 150, 50, kArrowheadCircle);
    EXPECT_EQ(Records(PaintRecord::Kind::kEllipse).front().rect, QRectF(38, 38, 25, 25));

    // While dragging they go to the overlay's primary path.
    device.Clear();
    settings->zoom = 1.0f;
    engine->setActivePath(1);
    {
        ScopedGlobal<uint8_t> dragging(gDynamicDrawing, 1);
        DrawArrowhead(stair, 50, 50, 150, 50, kArrowheadFilled | kArrowheadReversed);
        DrawArrowhead(stair, 150, 50, 50, 50, kArrowheadDot);
    }
    EXPECT_TRUE(device.records().empty());
    EXPECT_EQ(engine->activePathID(), 0);
    EXPECT_EQ(ActiveSegments(*engine),
              (std::vector<QLineF>{{50, 50, 14, 50}, {50, 50, 38, 53}, {38, 53, 38, 47}, {38, 47, 50, 50}}));
    EXPECT_EQ(engine->boundsForPath(0), QRectF(14, 47, 139, 6));
}

TEST_F(DimensionLinesTest, ToolProgramsChangeSpacingAndRounding)
{
    ScopedReplacement<DimensionLineSpacing(uint8_t, float, float)> component(DimensionLineSpacingFor,
                                                                            &ComponentToolDimensionLineSpacing);
    // Dragging in the component tool: extension lines from 3 to 1, the line at 2.
    Offset(0, 0, 10, 0, 0, 5.0f, 5.0f, 0, 1);
    EXPECT_EQ(ActiveSegments(*engine), (std::vector<QLineF>{{0, 3, 0, 1}, {10, 3, 10, 1}, {0, 2, 10, 2}}));
    engine->removePointsFromAllPaths();
    Offset(0, 0, 8, 0, 0, 5.0f, 5.0f, 0, 1);
    EXPECT_EQ(ActiveSegments(*engine).size(), 0u);
    // Static dimensions there show their text alone below 1000.5 units.
    Offset(0, 0, 1000, 0, 0, 5.0f, 5.0f);
    EXPECT_TRUE(DrawnLines().empty());
    Offset(0, 0, 1001, 0, 0, 5.0f, 5.0f);
    EXPECT_EQ(DrawnLines().size(), 3u);

    // The model template tool keeps coordinates past the 16-bit range.
    device.Clear();
    DrawDimensionArrow(40000, 50, 0, 50, kOpenArrowStyle, 0);
    EXPECT_EQ(DrawnLines().front().p1(), QPointF(32767, 50));
    device.Clear();
    ScopedReplacement<int32_t(float)> wide(RoundDimensionCoordinate, &RoundDimensionCoordinateTo32Bits);
    DrawDimensionArrow(40000, 50, 0, 50, kOpenArrowStyle, 0);
    EXPECT_EQ(DrawnLines().front().p1(), QPointF(40000, 50));
}

}  // namespace
