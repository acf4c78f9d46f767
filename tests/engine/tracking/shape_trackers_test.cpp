// The 2D shape tools run through the tracking cycle with scripted drags: the
// shapes they make and their fields, the centred forms, the locks with and
// without Shift, clicks that make nothing, the perpendicular start of a line,
// polygons and curves from the outline loop, and the shared helpers.

#include "engine/model/deleting.h"
#include "engine/model/edit_state.h"
#include "engine/plan/drawing_modes.h"
#include "engine/tracking/shape_helpers.h"
#include "engine/tracking/shape_trackers.h"
#include "tests/engine/tracking/object_drag_fixture.h"

#include <string>

namespace {
using testing::ElementsAre;

class ShapeTrackerTest : public ObjectDragTest {
protected:
    void SetUp() override
    {
        ObjectDragTest::SetUp();
        settings->currentPlan = 256;
        settings->penWidth = 3;
        settings->detailEditLevel = 1;
        settings->detailDisplayDims = 1;
    }

    Objex* Only()
    {
        const std::vector<Objex*> objects = Objects();
        EXPECT_EQ(objects.size(), 1u);
        return objects.empty() ? nullptr : objects.back();
    }

    int StatusTexts(const std::string& prefix) const
    {
        int count = 0;
        for (const RecordedCall& call : shell.calls()) {
            if (call.name == "SetStatusBarText" && call.detail.rfind(prefix, 0) == 0)
                ++count;
        }
        return count;
    }
};

TEST_F(ShapeTrackerTest, RectanglesTakeTheirCornersInOrderAndTheDocumentsFields)
{
    gCurTool = kRectangleTool;
    DragLine({10, 20}, {110, 180});
    Objex* rect = Only();
    ASSERT_NE(rect, nullptr);
    EXPECT_THAT(PlanPoints(rect), ElementsAre(PlanPointIs(110, 180), PlanPointIs(110, 20), PlanPointIs(10, 20),
                                              PlanPointIs(10, 180)));
    EXPECT_EQ(rect->type, kDetailShapeObj);
    EXPECT_EQ(rect->subtype, kShapeRectangle);
    EXPECT_EQ(rect->closed, 1);
    EXPECT_EQ(rect->planBits, 256);
    EXPECT_EQ(rect->penWidth, 3.0f);
    EXPECT_EQ(rect->optionFlags, 1);  // the document's flags: dimensions hidden
    EXPECT_EQ(rect->optionValue, 1);
    EXPECT_EQ(gMouseCaptured, 0);
    // The tracker is the real one now, not the recording stand-in.
    EXPECT_EQ(shell.CountCalls("TrackRect"), 0);
    // While dragging the free rectangle showed its depth off to the left.
    EXPECT_LT(lastBand.left(), -10.0);

    settings->detailDisplayDims = 0;
    gCenterRectTool = 1;
    DragLine({300, 300}, {350, 330});
    Objex* centred = Objects().back();
    EXPECT_THAT(PlanPoints(centred), ElementsAre(PlanPointIs(350, 330), PlanPointIs(350, 270),
                                                 PlanPointIs(250, 270), PlanPointIs(250, 330)));
    EXPECT_EQ(centred->optionFlags, 0);
}

TEST_F(ShapeTrackerTest, AClickMakesNoShapeAndBringsTheStandardToolBack)
{
    for (int16_t tool : {kRectangleTool, kOvalTool, kLineTool, kArcTool, kMultigonTool}) {
        shell.Clear();
        gCurTool = tool;
        DragLine({0, 0}, {12, 9});
        EXPECT_TRUE(Objects().empty()) << tool;
        EXPECT_EQ(shell.CountCalls("SelectStandardTool"), 1) << tool;
        EXPECT_TRUE(view.engine->areAllPathsEmpty()) << tool;
        EXPECT_EQ(gMouseCaptured, 0) << tool;
    }
}

TEST_F(ShapeTrackerTest, AnOvalWithTheCircleLockShowsItsDiameterAndShiftFreesIt)
{
    gCurTool = kOvalTool;
    gLockOvalTool = 1;
    DragLine({0, 0}, {100, 60});
    Objex* circle = Only();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->subtype, kShapeOval);
    EXPECT_EQ(circle->pointCount, 4);
    for (const FloatPoint& p : PlanPoints(circle))
        EXPECT_NEAR(std::hypot(p.floatH - 50.0f, p.floatV - 50.0f), 50.0f, 0.01f);
    EXPECT_GT(StatusTexts("Diameter: "), 0);
    EXPECT_GT(lastBand.left(), -10.0);  // one dimension, across the middle

    DeleteObj(circle);
    shell.Clear();
    gCenterOvalTool = 1;
    DragLine({200, 200}, {300, 250}, kShiftKeyMask);
    Objex* oval = Only();
    ASSERT_NE(oval, nullptr);
    EXPECT_EQ(StatusTexts("Diameter: "), 0);
    EXPECT_LT(lastBand.left(), 90.0);  // the depth's dimension too, left of the box
    EXPECT_FLOAT_EQ(oval->bounds3D.floatLeft, 100.0f);
    EXPECT_FLOAT_EQ(oval->bounds3D.floatRight, 300.0f);
    EXPECT_FLOAT_EQ(oval->bounds3D.floatBack, 150.0f);
    EXPECT_FLOAT_EQ(oval->bounds3D.floatFront, 250.0f);
}

TEST_F(ShapeTrackerTest, AnArcIsTheQuarterOfAnEllipseFromThePressToTheMouse)
{
    gCurTool = kArcTool;
    struct Case {
        POINT to;
        FloatPoint centre;  // (mouse x, press z)
    };
    const Case cases[] = {
        {{100, 50}, {100, 0}},     // right and down: starts at -90 degrees
        {{-100, -50}, {-100, 0}},  // left and up: at 90
        {{-60, 80}, {-60, 0}},     // left and down: at 0
    };
    for (const Case& c : cases) {
        DragLine({0, 0}, c.to);
        Objex* arc = Objects().back();
        EXPECT_EQ(arc->subtype, kShapeArc);
        EXPECT_EQ(arc->closed, 0);
        EXPECT_EQ(arc->fillPattern, 0);
        EXPECT_EQ(arc->optionFlags & 1, 1);
        ASSERT_EQ(arc->pointCount, 2);
        const Poinz* a = arc->firstPoint;
        const Poinz* b = a->next;
        // Its ends are the press and the mouse, in the order the sweep takes.
        EXPECT_THAT(PlanPoints(arc), testing::UnorderedElementsAre(PlanPointIs(0, 0), PlanPointIs(c.to.x, c.to.y)));
        EXPECT_EQ(a->inTangent.x, 0.0f);
        EXPECT_EQ(b->outTangent.z, 0.0f);
        // The middle of the curve lies on the ellipse about the centre.
        const float mx = (a->position.x + b->position.x) / 2.0f + (a->outTangent.x - b->inTangent.x) / 8.0f;
        const float mz = (a->position.z + b->position.z) / 2.0f + (a->outTangent.z - b->inTangent.z) / 8.0f;
        const float rx = std::fabs(static_cast<float>(c.to.x));
        const float rz = std::fabs(static_cast<float>(c.to.y));
        EXPECT_NEAR(std::hypot((mx - c.centre.floatH) / rx, (mz - c.centre.floatV) / rz), 1.0f, 0.01f);
    }
}

TEST_F(ShapeTrackerTest, AMultigonIsCentredOnThePressWithAVertexAtTheRelease)
{
    gCurTool = kMultigonTool;
    struct Case {
        int16_t setting;
        size_t sides;
    };
    for (const Case& c : {Case{6, 6}, Case{1, 3}, Case{0, 3}, Case{-4, 3}}) {
        settings->multigonSides = c.setting;
        DragLine({0, 0}, {100, 0});
        Objex* multi = Objects().back();
        EXPECT_EQ(multi->subtype, kShapeMultigon);
        const std::vector<FloatPoint> points = PlanPoints(multi);
        ASSERT_EQ(points.size(), c.sides) << c.setting;
        for (const FloatPoint& p : points)
            EXPECT_NEAR(std::hypot(p.floatH, p.floatV), 100.0f, 0.01f);
        EXPECT_THAT(points.back(), PlanPointIs(100, 0));
        DeleteObj(multi);
    }
}

TEST_F(ShapeTrackerTest, ALineFromAPerpendicularSnapSlidesAlongItsSegmentAndTheCentreOptionMirrors)
{
    Objex* wall = Make(kOpenPolygonObj, {{0, 0}, {200, 0}});
    gCurTool = kLineTool;
    gPerpStartPtz = PointAt(wall, 0);
    gPerpEndPtz = PointAt(wall, 1);
    gPerpAtStart = 1;
    gDownX = 50.0f;
    gDownZ = 0.0f;
    TrackLine(0, 0, 120.0f, 0.0f, 80.0f, kTrackKeep);
    EXPECT_FLOAT_EQ(gDownX, 120.0f);
    EXPECT_FLOAT_EQ(gPerpFromLoc.floatH, 120.0f);
    gStartMouse = {50, 0};
    gEndMouse = {120, 80};
    gUpX = 130.0f;
    gUpZ = 90.0f;
    TrackLine(0, 0, 130.0f, 0.0f, 90.0f, kTrackEnd);
    EXPECT_THAT(PlanPoints(Objects().back()), ElementsAre(PlanPointIs(130, 0), PlanPointIs(130, 90)));
    EXPECT_EQ(gPerpFromLoc.floatH, 32000.0f);
    gPerpStartPtz = gPerpEndPtz = nullptr;
    gPerpAtStart = 0;

    gCenterLineTool = 1;
    DragLine({50, 150}, {100, 150});
    Objex* line = Objects().back();
    EXPECT_EQ(line->subtype, kShapeLine);
    EXPECT_EQ(line->fillPattern, 0);
    EXPECT_THAT(PlanPoints(line), ElementsAre(PlanPointIs(0, 150), PlanPointIs(100, 150)));
}

TEST_F(ShapeTrackerTest, PolygonsAndCurvesComeFromTheOutlineLoop)
{
    const auto draw = [&](int16_t tool) {
        gCurTool = tool;
        ScriptedTrackEvents events;
        events.Add(TrackEventKind::kMouseDown, 0, 0)
            .Add(TrackEventKind::kMouseUp, 0, 0)
            .Add(TrackEventKind::kMouseDragged, 100, 0)
            .AddMouseDown(100, 0)
            .Add(TrackEventKind::kMouseDragged, 100, 100)
            .AddMouseDown(100, 100)
            .AddMouseDown(100, 100, TrackButton::kLeft, 2);
        Drag(events);
        return Objects().back();
    };
    gClosePolyTool = 0;
    Objex* open = draw(kPolygonTool);
    EXPECT_EQ(open->type, kDetailShapeObj);
    EXPECT_EQ(open->subtype, kShapePolygon);
    EXPECT_EQ(open->closed, 0);
    EXPECT_EQ(open->fillPattern, 0);
    EXPECT_EQ(open->optionFlags, 1);  // the document's flags
    EXPECT_EQ(open->planBits, 256);

    gCloseSplineTool = 1;
    Objex* curve = draw(kCurveTool);
    EXPECT_EQ(curve->subtype, kShapeCurve);
    EXPECT_EQ(curve->closed, 1);
    EXPECT_EQ(curve->optionFlags & 1, 1);
    EXPECT_EQ(shell.CountCalls("TrackPoly"), 0);
}

TEST_F(ShapeTrackerTest, DrawArcStateTurnsTheOtherWayWithShift)
{
    const ScopedGlobal<uint8_t> dynamic(gDynamicDrawing, 1);
    // From east to north (z up the screen) is a quarter turn.
    gTrackModifiers = 0;
    EXPECT_NEAR(DrawArcState(0, 0, 100, 0, 0, -100, 0.0f, 100.0f), 90.0f, 0.01f);
    EXPECT_FALSE(view.engine->isPathEmpty(0));
    gTrackModifiers = kTrackShift;
    EXPECT_NEAR(DrawArcState(0, 0, 100, 0, 0, -100, 0.0f, 100.0f), -270.0f, 0.01f);
}

TEST(ShapeHelpers, BoxesNormaliseSquareAndCentre)
{
    FloatRect box;
    Rect whole;
    GetRectBounds(kTrackShift, 0.0f, 0.0f, 10.0f, -3.0f, &box, &whole, false, false);
    EXPECT_FLOAT_EQ(box.floatTop, -10.0f);
    EXPECT_FLOAT_EQ(box.floatBottom, 0.0f);
    EXPECT_EQ(whole.top, -9);  // plus 0.5, truncated
    LoadFloatAndQDRects(50.0f, 40.0f, 20.0f, 60.0f, &box, &whole, false, true);
    EXPECT_FLOAT_EQ(box.floatLeft, 20.0f);
    EXPECT_FLOAT_EQ(box.floatRight, 80.0f);
    EXPECT_FLOAT_EQ(box.floatTop, 20.0f);
    EXPECT_FLOAT_EQ(box.floatBottom, 60.0f);
    EXPECT_EQ(whole.right, 80);
}

TEST_F(ShapeTrackerTest, TheNearestSegmentOfAnOutline)
{
    Objex* square = Make(kClosedPolygonObj, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    Poinz* a = nullptr;
    Poinz* b = nullptr;
    ASSERT_TRUE(GetClosestSpline(square, 10.0f, 60.0f, &a, &b));
    // Nearest the first point, whose previous (the last) is nearer than its next.
    EXPECT_EQ(a, PointAt(square, 3));
    EXPECT_EQ(b, PointAt(square, 0));
    FloatPoint s{};
    FloatPoint e{};
    GetClosestSegment(a, b, 10.0f, 60.0f, &s, &e);
    EXPECT_THAT(s, PlanPointIs(0, 60));
    EXPECT_THAT(e, PlanPointIs(0, 60));
    // A curved segment: two samples of the curve, in curve order.
    a->outTangent = {-100.0f, 0.0f, -100.0f};
    b->inTangent = {100.0f, 0.0f, -100.0f};
    GetClosestSegment(a, b, -30.0f, 50.0f, &s, &e);
    EXPECT_GT(s.floatV, e.floatV);
    EXPECT_LT(s.floatH, 0.0f);
}
}  // namespace
