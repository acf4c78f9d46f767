/*
 * Checks how plan line segments travel from object coordinates to the painter: projected, rounded,
 * cut to the view limit, given a pen by kind of object, and then batched, captured, buffered or
 * handed to an overlay. Most tests set zoom, printing or view values, draw, and read back what a
 * recording device got, so the device is cleared between cases. Three kinds of reference are used:
 * tables of worked coordinates, the same drawing done one segment at a time, and images painted
 * directly with QPainter. Because the drawing code reads shared settings and globals, the values
 * have to be in place before the draw call.
 */
#include "engine/model/plan_display.h"
#include "engine/model/transform_previews.h"
#include "engine/model/units.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/line_primitives.h"
#include "tests/engine/plan/plan_fixture.h"

#include <QImage>
#include <QPainterPath>

#include <limits>

namespace {

using LinePrimitivesTest = PlanTest;

// The Hermite curve of one coordinate, straight from its definition.
double Hermite(double p0, double t0, double p1, double t1, double t)
{
    // The coefficients make the curve start at p0 and end at p1: at t = 0 just p0 is left, and at
    // t = 1 the sum a + b + t0 + p0 reduces to p1. The tangents t0 and t1 shape what lies between.
    const double a = 2 * p0 - 2 * p1 + t0 + t1;
    const double b = -3 * p0 + 3 * p1 - 2 * t0 - t1;
    return ((a * t + b) * t + t0) * t + p0;
}

TEST_F(LinePrimitivesTest, SegmentsProjectRoundAndAreCutToTheViewLimit)
{
    // The object has no points of its own, since DrawLine gets both ends as arguments. It is still
    // needed, because outside the overlay modes DrawLine draws nothing without an object.
    Objex* line = Loose(kLineObj, {});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Cutting happens after zooming: 8000 at zoom 4 becomes 32000 and is drawn to 30000. With both
    // ends outside, the part between them is still drawn, so -40000 to 40000 gives -30000 to
    // 30000. An end that is infinite or not a number drops the whole segment.
    const struct {
        float x1, z1, x2, z2;
        float zoom;
        bool drawn;
        QLineF expected;
    } cases[] = {
        {0, 0, 40000, 0, 1.0f, true, PlanLine(0, 0, 30000, 0)},        // runs off the page: cut
        {0, 0, 29999, 0, 1.0f, true, PlanLine(0, 0, 29999, 0)},        // just inside
        {0, 0, 8000, 0, 4.0f, true, PlanLine(0, 0, 30000, 0)},         // zoomed beyond the limit: cut
        {-40000, 100, 40000, 100, 1.0f, true, PlanLine(-30000, 100, 30000, 100)},  // both ends beyond
        {-40000, -40000, 40000, 40000, 1.0f, true, PlanLine(-30000, -30000, 30000, 30000)},
        {35000, 0, 40000, 10, 1.0f, false, {}},                        // wholly beyond
        {-40000, 35000, 40000, 35000, 1.0f, false, {}},                // passes above the range
        {10, 20, 30, 40, 2.0f, true, PlanLine(20, 40, 60, 80)},
        {-2.7f, 2.5f, 7.49f, -0.6f, 1.0f, true, QLineF(-2, 3, 7, 0)},  // toward zero after + 0.5
        {0, 0, nan, 5, 1.0f, false, {}},
        {0, 0, infinity, 5, 1.0f, false, {}},
    };
    for (const auto& c : cases) {
        device.Clear();
        settings->zoom = c.zoom;
        DrawLine(c.x1, 0, c.z1, c.x2, 0, c.z2, 0, line, nullptr, nullptr);
        const std::vector<QLineF> lines = DrawnLines();
        // The count has to stop the test on a mismatch, because lines[0] is read next and would
        // not exist if nothing had been drawn.
        ASSERT_EQ(lines.size(), c.drawn ? 1u : 0u) << c.x2 << " at zoom " << c.zoom;
        if (c.drawn) {
            EXPECT_EQ(lines[0], c.expected) << c.x1;
        }
    }
}

// A run of an object's segments, each point projected once, strokes what
// drawing its segments one by one strokes: the same lines in the same order
// with the same pens, whatever the points, the view, the page and the kind.
TEST_F(LinePrimitivesTest, APointRunStrokesWhatItsSegmentsStrokeOneByOne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector3 bend{30, 0, 40};
    const struct Case {
        const char* name;
        int16_t type;
        std::vector<PointSpec> points;
        // Number of the segment to leave out, counted from 1, so that 0 leaves out none. With four
        // open points and 2 here, the segments from the first and the third point remain. The
        // closing segment is outside this count.
        int32_t skipped;
        bool close;
        float zoom;
        bool printing;
        bool updateRect;
    } cases[] = {
        {"closed square", kClosedPolygonObj, {{{0, 0, 0}}, {{40, 0, 0}}, {{40, 0, 30}}, {{0, 0, 30}}}, 0, true,
         1.0f, false, false},
        {"open, second left out", 113, {{{0, 0, 0}}, {{10, 0, 5}}, {{20, 0, 0}}, {{30, 0, 5}}}, 2, false, 1.0f,
         false, false},
        {"a curve between straight segments", kClosedPolygonObj,
         {{{0, 0, 0}}, {{50, 0, 0}, {}, bend}, {{80, 0, 60}, bend, {}}, {{0, 0, 60}}}, 0, true, 2.0f, false, false},
        {"beyond the view range and not a number", kClosedPolygonObj,
         {{{0, 0, 0}}, {{45000, 0, 10}}, {{-40000, 0, 20}}, {{nan, 0, 5}}, {{7.49f, 0, -2.7f}}}, 0, true, 1.0f,
         false, false},
        {"zoomed and off the page in part", kClosedPolygonObj,
         {{{-300, 0, 10}}, {{100, 0, 10}}, {{100, 0, 900}}, {{5, 0, 500}}}, 0, true, 3.0f, false, true},
        {"printed", kClosedPolygonObj, {{{1, 0, 2}}, {{21, 0, 2}}, {{21, 0, 33}}}, 0, true, 1.0f, true, false},
        {"a fence with a gate", kFenceObj, {{{0, 0, 0}}, {{10, 0, 0}, {}, {}, 6}, {{20, 0, 0}}}, 0, false, 1.0f,
         false, false},
        {"one point, closed", kClosedPolygonObj, {{{5, 0, 5}}}, 0, true, 1.0f, false, false},
    };
    // Gates take this colour when no preview colour applies. It differs from the blue set for the
    // strokes, so a gate stroked in the wrong colour shows up when the pens are compared.
    settings->clearViewColor = {0, 65535, 0};
    for (const Case& c : cases) {
        Objex* object = Loose(c.type, {}, c.close);
        for (const PointSpec& p : c.points) {
            AppendPointToObject(CreatePoint(p.kind, 0, 0, p.in.x, p.in.y, p.in.z, p.position.x, p.position.y,
                                            p.position.z, p.out.x, p.out.y, p.out.z, 0, 0, 0, nullptr),
                                object);
        }
        settings->zoom = c.zoom;
        // The print scales are set in each case but matter just for the printed one. They are
        // unequal so that mixing up the two axes would give different lines.
        gPrinting = c.printing ? 1 : 0;
        gHPrintScale = 2.0f;
        gVPrintScale = 0.5f;
        const RECT page{0, 0, 400, 300};
        // Lives to the end of the loop body, so the run and the single segments are drawn under
        // the same update rectangle. A null pointer stands for drawing without one.
        const ScopedPlanUpdateRect update(c.updateRect ? &page : nullptr);
        SetPlanStrokeColor(Qt::blue);

        device.Clear();
        DrawObjectPointRun(object, c.skipped, c.close, 0, nullptr);
        const std::vector<PaintRecord> run = DrawnLineRecords();
        // The stroke colour is part of the result: a gate is drawn in another colour, and whatever
        // colour the run leaves behind must be the one that drawing segment by segment leaves.
        const QColor leftByRun = PlanStrokeColor();

        device.Clear();
        // Both ways have to start from the same colour, and the run may have left a different one.
        SetPlanStrokeColor(Qt::blue);
        int32_t index = 1;
        Poinz* point = object->firstPoint;
        // The loop stops with point on the last point, which the closing segment then starts from.
        // With a single point it never runs, and the closing segment goes from that point to
        // itself. The first point must exist, as it is read without a check.
        for (; point->next; point = point->next, ++index) {
            if (index != c.skipped)
                DrawObjectSegment(object, point, point->next, 0, nullptr);
        }
        if (c.close)
            DrawObjectSegment(object, point, object->firstPoint, 0, nullptr);
        const std::vector<PaintRecord> oneByOne = DrawnLineRecords();

        // Two empty results would compare as equal, so the reference must have drawn something.
        EXPECT_FALSE(oneByOne.empty()) << c.name;
        ASSERT_EQ(run.size(), oneByOne.size()) << c.name;
        for (size_t i = 0; i < run.size(); ++i) {
            EXPECT_EQ(run[i].line, oneByOne[i].line) << c.name << " " << i;
            EXPECT_EQ(run[i].pen, oneByOne[i].pen) << c.name << " " << i;
        }
        EXPECT_EQ(leftByRun, PlanStrokeColor()) << c.name;
    }
    gPrinting = 0;
}

// A run of kept positions strokes, in the redraw's view, what the same points
// stroke one segment at a time, on the page and as the strokes are captured:
// the same lines in the same order and pens, wholly on the page, across its
// edge and off it, beyond the view range, short (in groups of four and a
// rest) and long, at halves, zoomed and shifted, turned, in perspective,
// printed, and in every style.
TEST_F(LinePrimitivesTest, APositionRunStrokesWhatItsSegmentsStrokeOneByOne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Four corners in order around the square; the side back to the first corner comes from
    // closing the run, so an open run of it has three lines.
    const auto square = [](float x, float z, float side) {
        return std::vector<Vector3>{{x, 0, z}, {x + side, 0, z}, {x + side, 0, z + side}, {x, 0, z + side}};
    };
    // Points on an ellipse with radii 90 and 70 around z = 120. With the default centre x runs
    // from 60 to 240, well inside the 400 by 300 page; with centre 60 it starts at -30 and crosses
    // the left edge.
    const auto ring = [](size_t count, double centre = 150.0) {
        std::vector<Vector3> points;
        for (size_t i = 0; i < count; ++i) {
            const double angle = 2.0 * 3.14159265358979 * static_cast<double>(i) / static_cast<double>(count);
            points.push_back({static_cast<float>(centre + 90.0 * std::cos(angle)), 3.0f,
                              static_cast<float>(120.0 + 70.0 * std::sin(angle))});
        }
        return points;
    };
    enum View { kTop, kZoomedShifted, kTurned, kPerspective, kPrinted };
    const struct Case {
        const char* name;
        int16_t type;  // of the object drawn one segment at a time: its style
        std::vector<Vector3> points;
        bool close;
        View view;
        bool updateRect;
        // Fixed by hand so that the reference is checked too. The square at x 380 to 440 loses
        // just its side at 440, hence 3. The ring around 60 loses the two segments between x of
        // about -23 and -30, hence 14, while those reaching to about -4 stay. The dashed square at
        // 600 keeps its 4 lines, where the solid one there has 0.
        size_t lines;  // that the page gets
    } cases[] = {
        {"a square on the page", kClosedPolygonObj, square(20, 30, 50), true, kTop, true, 4},
        {"a square across the page's edge", kClosedPolygonObj, square(380, 100, 60), true, kTop, true, 3},
        {"a square off the page", kClosedPolygonObj, square(600, 100, 60), true, kTop, true, 0},
        {"a square without an update rectangle", kClosedPolygonObj, square(600, 100, 60), true, kTop, false, 4},
        {"five points, open", kOpenPolygonObj, ring(5), false, kTop, true, 4},
        {"sixteen points", kClosedPolygonObj, ring(16), true, kTop, true, 16},
        {"sixteen points, the last ones across the page's edge", kClosedPolygonObj, ring(16, 60.0), true, kTop,
         true, 14},
        {"seventeen points", kClosedPolygonObj, ring(17), true, kTop, true, 17},
        {"halves and negatives", kClosedPolygonObj,
         {{7.5f, 0, -2.5f}, {-2.7f, 0, 0.49f}, {-0.5f, 0, 12.5f}, {3.4999f, 0, -7.5f}}, true, kTop, false, 4},
        {"beyond the view range", kClosedPolygonObj, {{0, 0, 0}, {45000, 0, 10}, {10, 0, 30}}, true, kTop, true, 3},
        {"not a number", kClosedPolygonObj, {{0, 0, 0}, {40, 0, 0}, {nan, 0, 5}, {0, 0, 40}}, true, kTop, true, 2},
        {"zoomed and shifted", kClosedPolygonObj, square(20, 30, 50), true, kZoomedShifted, true, 4},
        {"turned", kClosedPolygonObj, ring(6), true, kTurned, false, 6},
        {"in perspective", kClosedPolygonObj, square(20, 30, 50), true, kPerspective, false, 4},
        {"printed", kClosedPolygonObj, square(20, 30, 50), true, kPrinted, true, 4},
        {"dashed, off the page", kPathwayObj, square(600, 100, 60), true, kTop, true, 4},
        {"long dashes", kPropertyLineObj, square(20, 30, 50), false, kTop, true, 3},
        {"wide", kPhotoObj, square(380, 100, 60), true, kTop, true, 3},
        {"one point, closed", kClosedPolygonObj, {{5, 0, 5}}, true, kTop, true, 1},
        {"two points, open", kLineObj, {{5, 0, 5}, {25, 0, 9}}, false, kTop, true, 1},
    };
    const RECT page{0, 0, 400, 300};
    gHPrintScale = 2.0f;
    gVPrintScale = 0.5f;
    for (const Case& c : cases) {
        // Holds the same positions as c.points, with zero tangents so that its segments are
        // straight. Drawing by segments reads these points, while the run reads the bare
        // positions.
        Objex* object = Loose(c.type, {}, c.close);
        for (const Vector3& p : c.points)
            AppendPointToObject(CreatePoint(0, 0, 0, 0, 0, 0, p.x, p.y, p.z, 0, 0, 0, 0, 0, 0, nullptr), object);
        // The view values are shared state, so each case starts from the top view and sets zoom,
        // offsets, perspective and printing again, also to their neutral values. Otherwise the
        // turned case would carry over into the one in perspective.
        UseTopView();
        settings->zoom = c.view == kZoomedShifted ? 3.0f : 1.0f;
        gGlobalXOffset = c.view == kZoomedShifted ? 30.0f : 0.0f;
        gGlobalZOffset = c.view == kZoomedShifted ? -12.5f : 0.0f;
        if (c.view == kTurned) {
            // Cosine and sine of one angle, as 0.64 + 0.36 = 1, so the view is turned without
            // being stretched.
            gCosYAngle = 0.8f;
            gSinYAngle = 0.6f;
        }
        gPerspective = c.view == kPerspective ? 1 : 0;
        gPrinting = c.view == kPrinted ? 1 : 0;
        const ScopedPlanUpdateRect update(c.updateRect ? &page : nullptr);
        // Opened once the case's view values are in place and kept to the end of the case, so that
        // both ways of drawing work under the same projection.
        const ScopedPlanProjection view;
        // The run is told its style, whereas drawing by segments derives it from the object's
        // kind. This mapping must agree with the one that LineStylesByKind checks, or the pens
        // differ.
        const PlanLineStyle style = c.type == kPathwayObj        ? PlanLineStyle::kDash3
                                    : c.type == kPropertyLineObj ? PlanLineStyle::kDash18
                                    : c.type == kPhotoObj        ? PlanLineStyle::kWideSolid
                                                                 : PlanLineStyle::kSolid;
        const auto oneByOne = [&] {
            Poinz* point = object->firstPoint;
            for (; point->next; point = point->next)
                DrawObjectSegment(object, point, point->next, 0, nullptr);
            if (c.close)
                DrawObjectSegment(object, point, object->firstPoint, 0, nullptr);
        };
        const auto run = [&] { StrokePlanPointRun(c.points.data(), c.points.size(), c.close, style); };

        SetPlanStrokeColor(Qt::blue);
        device.Clear();
        run();
        const std::vector<PaintRecord> fromRun = DrawnLineRecords();
        device.Clear();
        oneByOne();
        const std::vector<PaintRecord> fromSegments = DrawnLineRecords();
        // Pins the reference to the expected number, so that a mistake shared by both ways does
        // not pass as agreement.
        EXPECT_EQ(fromSegments.size(), c.lines) << c.name;
        ASSERT_EQ(fromRun.size(), fromSegments.size()) << c.name;
        for (size_t i = 0; i < fromRun.size(); ++i) {
            EXPECT_EQ(fromRun[i].line, fromSegments[i].line) << c.name << " " << i;
            EXPECT_EQ(fromRun[i].pen, fromSegments[i].pen) << c.name << " " << i;
        }

        // Each way is drawn a second time with its strokes captured. The two captures sit in
        // blocks of their own, so that the first has ended before the second begins and the
        // strokes do not mix.
        std::vector<CapturedPlanStroke> capturedRun, capturedSegments;
        {
            const ScopedPlanStrokeCapture capture(&capturedRun);
            run();
        }
        {
            const ScopedPlanStrokeCapture capture(&capturedSegments);
            oneByOne();
        }
        // Captured strokes keep to the same count as those on the page, so segments left out for
        // lying off the update rectangle are missing here too.
        EXPECT_EQ(capturedSegments.size(), c.lines) << c.name;
        EXPECT_EQ(capturedRun, capturedSegments) << c.name;
    }
    UseTopView();
    gPrinting = 0;
    settings->zoom = 1.0f;
}

TEST_F(LinePrimitivesTest, ZoomFlagAndPrintScales)
{
    Objex* line = Loose(kLineObj, {});
    settings->zoom = 2.0f;
    // The zoom flag zooms the coordinates once more before the projection zooms them.
    DrawLine(10, 0, 10, 20, 0, 10, 1, line, nullptr, nullptr);
    // The flag turns 10 into 20 and the projection turns that into 40; the far end goes from 20
    // over 40 to 80.
    EXPECT_EQ(DrawnLines().back(), PlanLine(40, 40, 80, 40));

    device.Clear();
    // At zoom 1 the flag has no effect, so the result shows the print scales alone: x is doubled,
    // 10 and 20 giving 20 and 40, and z is halved, 10 and 30 giving 5 and 15.
    settings->zoom = 1.0f;
    gPrinting = 1;
    gHPrintScale = 2.0f;
    gVPrintScale = 0.5f;
    DrawLine(10, 0, 10, 20, 0, 30, 1, line, nullptr, nullptr);
    EXPECT_EQ(DrawnLines().back(), PlanLine(20, 5, 40, 15));
}

TEST_F(LinePrimitivesTest, RoundingOfFarCoordinatesIsClamped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Adds 0.5 and cuts toward zero: 2.5 becomes 3, but -2.5 becomes -2 and -0.6 becomes 0. Values
    // past the 16-bit range stop at its ends and not a number gives 0, which matters because C++
    // leaves converting a float that does not fit undefined.
    const struct {
        float value;
        int16_t rounded;
    } cases[] = {{2.5f, 3}, {-2.5f, -2}, {-0.6f, 0}, {32767.4f, 32767}, {1e9f, 32767}, {-1e9f, -32768}, {nan, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundViewCoordinate(c.value), c.rounded) << c.value;
}

TEST_F(LinePrimitivesTest, LineStylesByKind)
{
    struct Case {
        int16_t type;
        // Decides the style just for some kinds: a floor cutout is dashed with 51 or 112 and solid
        // with 0, and a detail shape is dashed with 112 and solid with 3.
        int32_t subtype;
        qreal width;
        QList<qreal> dashes;  // empty: solid
    };
    // Lengths of dash and gap in multiples of the pen's width, as Qt counts them. The dashed cases
    // have width 1, so the numbers are also lengths in page units.
    const QList<qreal> dash3{3.0, 3.0};
    const QList<qreal> dash18{18.0, 6.0};
    const Case cases[] = {
        {kPropertyLineObj, 0, 1, dash18}, {113, 0, 1, dash18},          {kPathwayObj, 0, 1, dash3},
        {kEdgingObj, 0, 1, dash3},        {kRailingObj, 0, 1, dash3},   {kSprinklerObj, 0, 1, dash3},
        {kDormerObj, 0, 1, dash3},        {kFenceObj, 0, 1, dash3},     {kFloorCutoutObj, 51, 1, dash3},
        {kFloorCutoutObj, 112, 1, dash3}, {kFloorCutoutObj, 0, 1, {}},  {kDetailShapeObj, 112, 1, dash3},
        {kDetailShapeObj, 3, 1, {}},      {kPhotoObj, 0, 3, {}},        {kWallObj, 0, 1, {}},
    };
    for (const Case& c : cases) {
        device.Clear();
        Objex* object = Loose(c.type, {});
        object->subtype = c.subtype;
        DrawLine(0, 0, 0, 10, 0, 0, 0, object, nullptr, nullptr);
        const std::vector<PaintRecord> lines = DrawnLineRecords();
        ASSERT_EQ(lines.size(), 1u) << c.type;
        EXPECT_EQ(lines[0].pen.widthF(), c.width) << c.type;
        if (c.dashes.isEmpty()) {
            EXPECT_EQ(lines[0].pen.style(), Qt::SolidLine) << c.type;
        } else {
            EXPECT_EQ(lines[0].pen.dashPattern(), c.dashes) << c.type << " " << c.subtype;
        }
        // Each segment starts its dash pattern afresh rather than carrying on from an earlier
        // line.
        EXPECT_EQ(lines[0].pen.dashOffset(), 0.0);
    }
}

TEST_F(LinePrimitivesTest, FenceGatesAreSolidInTheirOwnColour)
{
    // The 6 is the kind of the second point and makes the segment that starts there a gate. The
    // segments before and after it stay ordinary fence.
    Objex* fence = Loose(kFenceObj, {{{0, 0, 0}}, {{10, 0, 0}, {}, {}, 6}, {{20, 0, 0}}, {{30, 0, 0}}});
    Poinz* gate = fence->firstPoint->next;
    settings->clearViewColor = {0, 65535, 0};

    // A preview draws the fence red and its gate black.
    SetPlanStrokeColor(Qt::red);
    DrawObjectSegment(fence, fence->firstPoint, gate, 0x04, nullptr);
    DrawObjectSegment(fence, gate, gate->next, 0x04, nullptr);
    DrawObjectSegment(fence, gate->next, gate->next->next, 0x04, nullptr);
    // Without the preview colour the gate takes the plan drawing colour.
    DrawObjectSegment(fence, gate, gate->next, 0x01, nullptr);
    // A segment with no first point is dashed.
    DrawLine(0, 0, 0, 5, 0, 0, 0, fence, nullptr, nullptr);

    const std::vector<PaintRecord> lines = DrawnLineRecords();
    // One record for each of the five calls above, in the order drawn, so the indexes below follow
    // the calls.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].pen.color(), QColor(Qt::red));
    EXPECT_EQ(lines[0].pen.style(), Qt::CustomDashLine);
    EXPECT_EQ(lines[1].pen.color(), QColor(Qt::black));
    EXPECT_EQ(lines[1].pen.style(), Qt::SolidLine);
    // A gate differs from the fence in three ways: it is solid, three units wide and in its own
    // colour.
    EXPECT_EQ(lines[1].pen.widthF(), 3.0);
    // The fence after the gate is red again, so the gate's black must not stay behind as the
    // stroke colour.
    EXPECT_EQ(lines[2].pen.color(), QColor(Qt::red));
    // The full channel value 65535 of the plan drawing colour comes out as 1.0 here, pure green,
    // although red is still the colour set for strokes.
    EXPECT_EQ(lines[3].pen.color(), QColor::fromRgbF(0, 1, 0));
    EXPECT_EQ(lines[4].pen.style(), Qt::CustomDashLine);
}

// The number of pieces is the resolution times the zoom, held between 8 and 20: 10 at zoom 3 asks
// for 30 and gets 20, and 10 at zoom 0.6 asks for 6 and gets 8.
TEST_F(LinePrimitivesTest, CurvedSegmentsTakeEightToTwentyLines)
{
    const struct {
        int16_t resolution;
        float zoom;
        uint8_t realTime;
        size_t lines;
    } cases[] = {
        {10, 0.6f, 0, 8},   // z = 6: dt 0.125
        {10, 3.0f, 0, 20},  // z = 30: dt 0.05
        {10, 1.0f, 0, 10},  // z = 10: dt 0.1
        {12, 1.0f, 0, 12},
        {10, 1.0f, 1, 8},   // half the steps while the camera moves: z = 5
        {1, 1.0f, 1, 8},    // floor(0.5) is below 1: one step, then the minimum
        {0, 1.0f, 0, 8},    // no resolution still ends
        {-7, 1.0f, 0, 8},
    };
    for (const auto& c : cases) {
        device.Clear();
        settings->splineSteps = c.resolution;
        settings->zoom = c.zoom;
        gRealTimeDraw = c.realTime;
        // The curve leaves the first point along x with tangent 40 and reaches the second along z
        // with tangent 60. The same numbers go into Hermite below.
        Objex* arc = Loose(kOpenPolygonObj, {{{0, 0, 0}, {}, {40, 0, 0}}, {{100, 0, 0}, {0, 0, 60}, {}}});
        DrawObjectSegment(arc, arc->firstPoint, arc->firstPoint->next, 1, nullptr);
        const std::vector<QLineF> lines = DrawnLines();
        ASSERT_EQ(lines.size(), c.lines) << c.resolution << " at zoom " << c.zoom;
        // The pieces follow the curve from end to end.
        const double dt = 1.0 / static_cast<double>(c.lines);
        for (size_t i = 0; i < lines.size(); ++i) {
            // Piece i ends at the parameter (i + 1) / lines. With 8 pieces at zoom 1 the first
            // ends at t = 0.125, where x is 8.125 and so about 8 on the page. The tolerance of one
            // unit allows for rounding.
            const double t = static_cast<double>(dt * static_cast<float>(i + 1));
            const double x = Hermite(0, 40, 100, 0, t) * c.zoom;
            const double z = Hermite(0, 0, 0, 60, t) * c.zoom;
            EXPECT_NEAR(lines[i].p2().x(), Round(x), 1.0) << i;
            EXPECT_NEAR(lines[i].p2().y(), Round(z), 1.0) << i;
        }
    }
}

// Unlike curved segments, links have no minimum of 8 or maximum of 20 in these cases and ignore
// the zoom: 4 steps at zoom 3 stay 4 lines.
TEST_F(LinePrimitivesTest, LinkSegmentsStepByTheResolutionAlone)
{
    const struct {
        int16_t resolution;
        float zoom;
        uint8_t realTime;
        size_t lines;
    } cases[] = {
        {4, 3.0f, 0, 4},   // the zoom does not count
        {10, 1.0f, 0, 10},
        {10, 1.0f, 1, 5},  // half while the camera moves
        {1, 1.0f, 1, 1},   // below one step: straight
        {0, 1.0f, 0, 1},   // no resolution: one straight piece, never an endless walk
        {-3, 1.0f, 0, 1},
    };
    for (const auto& c : cases) {
        device.Clear();
        settings->splineSteps = c.resolution;
        settings->zoom = c.zoom;
        gRealTimeDraw = c.realTime;
        Objex* solid = Loose(kSolidObj, {{{0, 0, 0}}, {{0, -50, 30}}});
        // The tangent that bends a link is kept apart from the point's own tangents. Without it
        // the link would be a single straight line, and the resolution would not show.
        solid->firstPoint->extraVector = {0, 0, 20};
        DrawLinkSegment(solid, solid->firstPoint, solid->firstPoint->next, 1, nullptr);
        EXPECT_EQ(DrawnLines().size(), c.lines) << c.resolution;
    }
    // Without link tangents the link is straight whatever the points' own tangents.
    device.Clear();
    Objex* solid = Loose(kSolidObj, {{{0, 0, 0}, {}, {50, 0, 0}}, {{0, -50, 30}, {9, 0, 9}, {}}});
    DrawLinkSegment(solid, solid->firstPoint, solid->firstPoint->next, 1, nullptr);
    ASSERT_EQ(DrawnLines().size(), 1u);
    // Seen from above, the height of -50 does not show, so the link runs from z 0 to z 30 at x 0.
    EXPECT_EQ(DrawnLines()[0], PlanLine(0, 0, 0, 30));
}

TEST_F(LinePrimitivesTest, OverlayModesTakeTheLinesInsteadOfThePage)
{
    // Takes the segments that would otherwise go to the page. The shell gets just a pointer, so
    // the engine must outlive the drawing below.
    QDVDynamicDrawEngine overlay;
    planShell.overlay = &overlay;

    // Without an object nothing is drawn outside the overlay modes.
    DrawLine(0, 0, 0, 10, 0, 10, 0, nullptr, nullptr, nullptr);
    EXPECT_TRUE(DrawnLines().empty());
    // The overlay is not even asked for, since neither mode is on.
    EXPECT_EQ(planShell.CountCalls("DynamicDrawEngine"), 0);

    gDynamicDrawing = 1;
    DrawLine(0.4f, 0, 0.6f, 10.5f, 0, 9.4f, 0, nullptr, nullptr, nullptr);
    Draw2DLine(1, 2, 3, 4, 0);
    gDynamicDrawing = 0;
    // Both kinds of line land in the overlay in the order drawn. The first is rounded as on the
    // page: 0.4 to 0, 0.6 to 1, 10.5 to 11 and 9.4 to 9.
    EXPECT_EQ(ActiveSegments(overlay), (std::vector<QLineF>{QLineF(0, 1, 11, 9), QLineF(1, 2, 3, 4)}));

    // A transform preview without an element draws nowhere; with one, into it.
    gTransformationDrawing = 1;
    DrawLine(0, 0, 0, 10, 0, 0, 0, nullptr, nullptr, nullptr);
    overlay.addDynamicTransformElement(std::make_unique<QDVDynamicTransformElement>());
    DrawLine(0, 0, 0, 10, 0, 0, 0, nullptr, nullptr, nullptr);
    gTransformationDrawing = 0;
    ASSERT_EQ(overlay.dynamicTransformArray().size(), 1u);
    // One segment and not two: the line drawn before the element was added is dropped, not kept
    // for later.
    EXPECT_EQ(Segments(overlay.activeTransformElement()->path().path).size(), 1u);
    EXPECT_TRUE(DrawnLines().empty());
}

TEST_F(LinePrimitivesTest, Draw2DLineIsInViewUnits)
{
    settings->zoom = 1.5f;
    gPrinting = 1;
    gHPrintScale = 4.0f;
    Draw2DLine(10, 20, 30, -41, 0);
    // With the last argument 1 the zoom applies, and without it the numbers go through as given.
    // So -41 becomes -61.5, and adding 0.5 and cutting gives -61. The print scale of 4 changes
    // neither line.
    Draw2DLine(10, 20, 30, -41, 1);
    const std::vector<QLineF> lines = DrawnLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], QLineF(10, 20, 30, -41));
    EXPECT_EQ(lines[1], QLineF(15, 30, 45, -61));
}

TEST_F(LinePrimitivesTest, TransformPreviewsMoveCopiesOnly)
{
    Objex* line = Loose(kLineObj, {{{10, 0, 0}}, {{20, 0, 0}}});
    Objex* label = Loose(kDimensionLabelObj, {{{10, 0, 0}}, {{20, 0, 0}}});
    TransformPreview preview;
    // The drag gives a move of 10 in x and 4 in z. For scaling, the same two points give a factor
    // of 20 / 10 = 2 in x, which takes 10 and 20 to 20 and 40.
    preview.dragStart = {10, 0, 10};
    preview.dragCurrent = {20, 0, 14};
    preview.currentAngle = 1.5707964f;  // a quarter turn about the origin
    const struct {
        Objex* object;
        // What to apply: 0x10 moves, 0x20 scales, 0x40 shears and 0x80 turns. They do not add up:
        // of two bits set together the cases show one taking effect, the move before the scale and
        // the scale before the shear.
        int32_t flags;
        QLineF expected;
    } cases[] = {
        {line, 0x10 | 0x20, PlanLine(20, 4, 30, 4)},   // the move wins
        {line, 0x20 | 0x40, PlanLine(20, 0, 40, 0)},   // then the scale: x doubles about the origin
        {line, 0x80, PlanLine(0, -10, 0, -20)},        // direction 0 becomes a quarter turn
        {label, 0x80, PlanLine(10, 0, 20, 0)},         // labels are never turned
        {label, 0x40, PlanLine(10, 0, 20, 0)},         // nor sheared
        {label, 0x10, PlanLine(20, 4, 30, 4)},
    };
    for (const auto& c : cases) {
        device.Clear();
        DrawObjectSegment(c.object, c.object->firstPoint, c.object->firstPoint->next, c.flags, &preview);
        const std::vector<QLineF> lines = DrawnLines();
        ASSERT_EQ(lines.size(), 1u) << c.flags;
        // One unit of tolerance, because the angle is a rounded quarter turn and the results are
        // rounded to whole units.
        EXPECT_NEAR(lines[0].x1(), c.expected.x1(), 1.0) << c.flags;
        EXPECT_NEAR(lines[0].y1(), c.expected.y1(), 1.0) << c.flags;
        EXPECT_NEAR(lines[0].x2(), c.expected.x2(), 1.0) << c.flags;
        EXPECT_NEAR(lines[0].y2(), c.expected.y2(), 1.0) << c.flags;
        // The object's own points stay where they were.
        EXPECT_EQ(c.object->firstPoint->position.x, 10.0f);
        // The two objects serve several cases. If a preview changed the points themselves, each
        // drag would add to the one before and the later cases would start from the wrong place.
        EXPECT_EQ(c.object->firstPoint->position.z, 0.0f);
    }
}

TEST_F(LinePrimitivesTest, LineBufferGrowsInStepsOfAThousand)
{
    // The caller learns from false that the segment was not stored and has to be drawn some other
    // way.
    EXPECT_FALSE(ApplePortAcceleratedDrawLine(0, 0, 1, 1));  // no buffer yet
    ASSERT_TRUE(AllocateAcclLineBuffer());
    EXPECT_EQ(gAcclLinePointCap, 1000);

    // Room for exactly one more segment, which takes two points: 998 + 2 = 1000 still fits, so the
    // buffer must not grow yet.
    gAcclLinePointCount = 998;
    EXPECT_TRUE(ApplePortAcceleratedDrawLine(1, 2, 3, 4));
    EXPECT_EQ(gAcclLinePointCap, 1000);
    EXPECT_EQ(gAcclLinePointCount, 1000);
    EXPECT_EQ(gAcclLineBuffer[999].y, 4.0f);

    // Now 1000 + 2 exceeds the capacity, so a thousand points are added first. The points already
    // stored must survive this, which is why entry 999 is read again below.
    EXPECT_TRUE(ApplePortAcceleratedDrawLine(5, 6, 7, 8));
    EXPECT_EQ(gAcclLinePointCap, 2000);
    EXPECT_EQ(gAcclLinePointCount, 1002);
    EXPECT_EQ(gAcclLineBuffer[999].y, 4.0f);
    EXPECT_EQ(gAcclLineBuffer[1000].x, 5.0f);
    EXPECT_EQ(gAcclLineBuffer[1001].y, 8.0f);
}

TEST_F(LinePrimitivesTest, BufferThatCannotGrowKeepsItsSegmentsAndSaysSo)
{
    ASSERT_TRUE(AllocateAcclLineBuffer());
    EXPECT_TRUE(ApplePortAcceleratedDrawLine(1, 2, 3, 4));
    AcclLinePoint* buffer = gAcclLineBuffer;
    // A capacity that cannot grow any further.
    gAcclLinePointCap = std::numeric_limits<int32_t>::max() - 10;
    gAcclLinePointCount = gAcclLinePointCap - 1;
    EXPECT_FALSE(ApplePortAcceleratedDrawLine(5, 6, 7, 8));
    // After a refusal the buffer is where it was and the count is unchanged, one below the
    // capacity, so no half segment has been added.
    EXPECT_EQ(gAcclLineBuffer, buffer);
    EXPECT_EQ(gAcclLinePointCount, std::numeric_limits<int32_t>::max() - 11);
    // Puts back the true figures, a capacity of 1000 with one segment stored, since the made-up
    // ones do not match the memory behind the buffer.
    gAcclLinePointCap = 1000;
    gAcclLinePointCount = 2;
    EXPECT_EQ(gAcclLineBuffer[1].x, 3.0f);
}

TEST_F(LinePrimitivesTest, BulkSegmentsGoToTheBufferOrStraightToThePage)
{
    Objex* edging = Loose(kEdgingObj, {});
    // An imported solid goes to the buffer when it belongs to a group; the loose one below is of
    // the same kind but without a group, to show that the parent decides.
    Objex* group = Loose(kGroupObj, {});
    Objex* piece = Make(kImportedSolidObj, {}, false, 1);
    AppendChildToObject(piece, group);
    Objex* loosePiece = Loose(kImportedSolidObj, {});

    // Without a buffer nothing is lost: the segments are stroked at once.
    DrawLine(0, 0, 0, 10, 0, 0, 0, edging, nullptr, nullptr);
    ASSERT_EQ(DrawnLineRecords().size(), 1u);
    EXPECT_EQ(DrawnLineRecords()[0].pen.dashPattern(), (QList<qreal>{3.0, 3.0}));

    device.Clear();
    ASSERT_TRUE(AllocateAcclLineBuffer());
    DrawLine(0.25f, 0, 0, 10, 0, 0, 0, edging, nullptr, nullptr);
    DrawLine(0, 0, 0, 10, 0, 5.75f, 0, piece, nullptr, nullptr);
    DrawLine(0, 0, 0, 10, 0, 0, 0, loosePiece, nullptr, nullptr);  // not in a group
    // The one line on the page is that of the loose piece. The other two segments are in the
    // buffer, two points each, hence the count of 4.
    EXPECT_EQ(DrawnLines().size(), 1u);
    ASSERT_EQ(gAcclLinePointCount, 4);
    // Kept unrounded.
    EXPECT_NEAR(gAcclLineBuffer[0].x, 0.25f, 1e-6);
    // Entry 3 is the end of the second segment, with z stored as y. On the page 0.25 and 5.75
    // would have been rounded to 0 and 6.
    EXPECT_NEAR(gAcclLineBuffer[3].y, 5.75f, 1e-5);
}

TEST_F(LinePrimitivesTest, SegmentsSharingAPenAreStrokedInOneCallInOrder)
{
    Objex* line = Loose(kLineObj, {});
    Objex* path = Loose(kPathwayObj, {});
    SetPlanStrokeColor(Qt::blue);
    DrawLine(0, 0, 0, 1, 0, 0, 0, line, nullptr, nullptr);
    DrawLine(0, 0, 1, 1, 0, 1, 0, line, nullptr, nullptr);
    DrawLine(0, 0, 2, 1, 0, 2, 0, path, nullptr, nullptr);  // another style
    DrawLine(0, 0, 3, 1, 0, 3, 0, line, nullptr, nullptr);
    SetPlanStrokeColor(Qt::green);
    DrawLine(0, 0, 4, 1, 0, 4, 0, line, nullptr, nullptr);
    // Anything else drawn comes after the lines before it.
    PlanPainter()->drawRect(QRectF(0, 0, 5, 5));
    DrawLine(0, 0, 5, 1, 0, 5, 0, line, nullptr, nullptr);
    // The last line is still waiting for others with its pen, so it has to be sent before the
    // records are read.
    FlushPlanLines();

    const std::vector<PaintRecord>& records = device.records();
    ASSERT_EQ(records.size(), 7u);
    // The painter call that each record came from. The first two lines share pen and call; a
    // change of style, a change of colour and the rectangle each end a batch, so the others have
    // calls of their own.
    const int calls[] = {0, 0, 1, 2, 3, 4, 5};
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].call, calls[i]) << i;
    EXPECT_EQ(records[5].kind, PaintRecord::Kind::kRect);
    EXPECT_EQ(records[1].line, PlanLine(0, 1, 1, 1));
    // The line at z = 3 stays blue although green was set after it: a segment keeps the colour in
    // force when it was drawn, not when its batch is sent.
    EXPECT_EQ(records[3].pen.color(), QColor(Qt::blue));
    EXPECT_EQ(records[4].pen.color(), QColor(Qt::green));
}

}  // namespace

namespace {

// Batching must not change the picture: the same segments, each stroked as a
// path of its own, give the same pixels.
// More segments of one pen than wait together go to the painter in several
// calls; the page looks as when they all go in one.
TEST_F(LinePrimitivesTest, ManySegmentsOfOnePenLookAsInOneCall)
{
    // The third pen is translucent, so a segment stroked twice would blend twice and show, where
    // an opaque colour would hide it.
    const struct {
        PlanLineStyle style;
        QColor color;
    } pens[] = {{PlanLineStyle::kSolid, QColor(200, 30, 40)},
                {PlanLineStyle::kDash3, QColor(20, 30, 240)},
                {PlanLineStyle::kSolid, QColor(20, 200, 40, 90)}};
    QImage batched(240, 160, QImage::Format_ARGB32_Premultiplied);
    batched.fill(Qt::white);
    // Both pictures start from the same white. QImage shares the pixels until one copy is painted
    // on, so drawing into batched leaves this one untouched.
    QImage single = batched;
    std::vector<std::pair<QLineF, int>> strokes;
    {
        QPainter page(&batched);
        // No flush is called in this block, so segments still waiting at its end must reach the
        // page when this goes out of scope. Declared after the painter, it is destroyed first,
        // while the painter can still draw.
        ScopedPlanPainter use(&page);
        for (int p = 0; p < 3; ++p) {
            SetPlanStrokeColor(pens[p].color);
            for (int i = 0; i < 5000; ++i) {
                // Spreads the lines over the picture and keeps them inside it: x starts between 10
                // and 229 and moves by at most 8, y starts between 10 and 149 and moves by at most
                // 6, within 240 by 160.
                const double x = (i * 37) % 220 + 10, y = (i * 11 + p * 5) % 140 + 10;
                const QLineF line(x, y, x + i % 17 - 8, y + i % 13 - 6);
                StrokePlanLine(line, pens[p].style);
                strokes.emplace_back(line, p);
            }
        }
    }
    {
        QPainter page(&single);
        for (int p = 0; p < 3; ++p) {
            std::vector<QLineF> lines;
            // Picks out one pen's segments without changing their order, which matters where
            // translucent lines cross.
            for (const auto& [line, pen] : strokes) {
                if (pen == p)
                    lines.push_back(line);
            }
            page.setPen(PlanPen(pens[p].style, pens[p].color));
            page.drawLines(lines.data(), static_cast<int>(lines.size()));
        }
    }
    EXPECT_EQ(batched, single);
}

// Segments given one at a time, in runs of any length, longer than wait
// together and ending anywhere in what waits, and written into the room they
// are given, all reach the painter once, in their order and pen.
TEST_F(LinePrimitivesTest, SegmentsGivenInRunsOfAnyLengthAllReachThePainterInOrder)
{
    enum Way { kOne, kRun, kRunInBox, kIntoRoom };
    const struct {
        Way way;
        size_t count;
    } runs[] = {{kOne, 1},       {kRun, 4093},     {kRunInBox, 5}, {kOne, 1},         {kRun, 9000},
                {kRunInBox, 3},  {kIntoRoom, 16},  {kRun, 4096},   {kRunInBox, 4090}, {kIntoRoom, 7},
                {kIntoRoom, 4089}, {kIntoRoom, 4}, {kRunInBox, 7}};
    std::vector<QLineF> given;
    SetPlanStrokeColor(Qt::darkGreen);
    device.Clear();
    for (const auto& run : runs) {
        std::vector<QLineF> lines;
        for (size_t i = 0; i < run.count; ++i) {
            // The running number of the segment over the whole test makes each line different: x
            // repeats after 300, but y has then moved on by 1. A lost, doubled or swapped segment
            // therefore shows. The points also stay inside the box of 300 by 200 given below.
            const double n = static_cast<double>(given.size() + i);
            lines.emplace_back(std::fmod(n, 300.0), std::fmod(n / 300.0, 200.0), std::fmod(n * 7.0, 300.0), 5.0);
        }
        given.insert(given.end(), lines.begin(), lines.end());
        // A single stroke sends just the first line, so runs of that way must have a count of 1.
        // The last way is handed room for the given number of lines and has to fill it completely,
        // which the copy does before anything else is drawn.
        if (run.way == kOne)
            StrokePlanLine(lines[0], PlanLineStyle::kSolid);
        else if (run.way == kRun)
            StrokePlanLines(lines.data(), lines.size(), PlanLineStyle::kSolid);
        else if (run.way == kRunInBox)
            StrokePlanLinesInBox(lines.data(), lines.size(), PlanLineBox{0, 0, 300, 200}, PlanLineStyle::kSolid);
        else
            std::copy(lines.begin(), lines.end(),
                      PlanLinesRoomInBox(lines.size(), PlanLineBox{0, 0, 300, 200}, PlanLineStyle::kSolid));
    }
    const std::vector<PaintRecord> drawn = DrawnLineRecords();
    ASSERT_EQ(drawn.size(), given.size());
    // Counted and checked once, so that one shift in the order gives a single failure rather than
    // thousands.
    size_t misplaced = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        misplaced += drawn[i].line != given[i] || drawn[i].pen != PlanPen(PlanLineStyle::kSolid, Qt::darkGreen);
    EXPECT_EQ(misplaced, 0u);
}

TEST_F(LinePrimitivesTest, BatchedStrokesLookLikeOnePathPerSegment)
{
    const int16_t kinds[] = {kLineObj, kPathwayObj, kPropertyLineObj, kPhotoObj};
    QImage batched(300, 200, QImage::Format_ARGB32_Premultiplied);
    batched.fill(Qt::white);
    QImage single = batched;
    std::vector<std::pair<QLineF, PlanLineStyle>> strokes;
    {
        QPainter page(&batched);
        ScopedPlanPainter use(&page);
        SetPlanStrokeColor(QColor(200, 30, 40));
        for (int i = 0; i < 40; ++i) {
            // The kind changes after every seven segments, so batches fill up and are cut off by a
            // new pen: 0 to 6 are solid, 7 to 13 dashed, and from 28 on solid comes again.
            const int16_t kind = kinds[(i / 7) % 4];
            Objex* object = Loose(kind, {});
            // The coordinates are whole numbers, so the rounding in DrawLine leaves them alone and
            // the reference can be built from the same values.
            const float x1 = 3.0f + 7.0f * i, z1 = 5.0f + i;
            const float x2 = 280.0f - 2.0f * i, z2 = 150.0f + (i % 7) * 3.0f;
            DrawLine(x1, 0, z1, x2, 0, z2, 0, object, nullptr, nullptr);
            const PlanLineStyle style = kind == kLineObj       ? PlanLineStyle::kSolid
                                        : kind == kPathwayObj ? PlanLineStyle::kDash3
                                        : kind == kPhotoObj   ? PlanLineStyle::kWideSolid
                                                              : PlanLineStyle::kDash18;
            strokes.emplace_back(PlanLine(x1, z1, x2, z2), style);
        }
    }
    {
        QPainter page(&single);
        for (const auto& [line, style] : strokes) {
            // A path for each segment starts the dash pattern anew and joins nothing to its
            // neighbours; the batched lines must look the same to the pixel.
            QPainterPath path(line.p1());
            path.lineTo(line.p2());
            page.strokePath(path, PlanPen(style, QColor(200, 30, 40)));
        }
    }
    EXPECT_EQ(batched, single);
}

}  // namespace
