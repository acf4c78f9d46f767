// The component tool's tracking with its versions installed, driven by
// scripted drags through the tracking cycle: the pitch constraint and its
// search, the dispatch of the four sets and of the point, resize, rotate,
// ruler and corner tools, the wider plan of the marquee, the readouts, and
// the preview wall refitted after each edit.

#include "engine/model/deleting.h"
#include "engine/model/object_edits.h"
#include "engine/model/doc_state.h"
#include "engine/model/groups_floors.h"
#include "engine/model/bounds.h"
#include "engine/model/selection.h"
#include "engine/model/units.h"
#include "engine/tracking/install_hooks.h"
#include "engine/tracking/scale_rotate_tracker.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/slots.h"
#include "engine/tracking/virtual_ruler.h"
#include "tests/engine/tracking/object_drag_fixture.h"
#include "tests/tools/portano/component_slots.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/component_trackers.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/replacements.h"
#include "tools/portano/tracking_dispatch.h"
#include "tools/portano/tracking_points.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

// Plays scripted presses, drags and releases through the tracking cycle and checks the objects,
// readouts, alerts and undo steps they leave. The drag helpers feed events to the whole cycle,
// while Stages calls begin, keep and end directly for tests that need a hit record of their own.
// Whether an edit refitted the preview wall is read from the wall's first point: UnfitWall moves
// it where no fit would put it, the edit runs, and WallFits tells whether another refit changes
// anything. PitchByLoop and Direction reckon pitch steps and screen angles apart from the tool's
// code.
constexpr double kDegrees = 180.0 / std::numbers::pi;

class ComponentTrackingTest : public ObjectDragTest {
protected:
    void SetUp() override
    {
        ObjectDragTest::SetUp();
        InstallComponentToolReplacements();
        InstallTrackingHooks();
        settings->viewOrientation = 2;
        settings->detailEditLevel = 1;
        previewLayer = CreateLayer("Preview Wall", 1, 1, nullptr);
        // The wall is taken out of the design's layer before it joins the preview layer. It then
        // stays out of Objects(), so tests can count what was drawn, and out of the design that
        // the fit measures.
        wall = WallOf(6.0f, {{-60, 0}, {60, 0}});
        UnlinkObject(wall);
        AppendObjectToLayer(wall, previewLayer);
        gPreviewWallObject = wall;
        gSnapToPitch = 0;
        // The trim differs from the grill and the panel, so a grill drawn with the trim's
        // thickness would fail its pen width check.
        gTrimThickness = 3.0f;
        gGrillThickness = gPanelThickness = 1.0f;
    }

    void TearDown() override
    {
        RestoreComponentToolSlots();
        // Cleared before the layer that holds the wall goes, so the global does not point at a
        // disposed object.
        gPreviewWallObject = nullptr;
        gSnapToPitch = 0;
        DisposeLayer(previewLayer);
        ObjectDragTest::TearDown();
    }

    // The wall stands where a refit puts it for the design as it is now.
    bool WallFits()
    {
        // This check refits the wall itself, so the wall fits afterwards whatever the answer. A
        // test that wants to know whether an edit moved the wall must read WallEnd() before
        // calling it. The exact comparison holds because the same design gives the same fit.
        const Vector3 before = wall->firstPoint->position;
        UpdateCasingRelated(false);
        return wall->firstPoint->position.x == before.x;
    }
    float WallEnd() const { return wall->firstPoint->position.x; }
    // The wall back where no fit leaves it.
    float UnfitWall()
    {
        // A fit puts the first point on the positive side, at half the opening's width plus 96, so
        // -60 can't be the result of one.
        wall->firstPoint->position.x = -60.0f;
        wall->firstPoint->next->position.x = 60.0f;
        return WallEnd();
    }

    // A component outline of the sub-kind at point-level editing.
    Objex* Outline(int32_t subtype, std::initializer_list<FloatPoint> points, bool closed, int32_t editLevel = 1)
    {
        Objex* outline = Make(kDetailShapeObj, points, closed);
        outline->subtype = subtype;
        // Level 1 lets single points be edited; 0 treats the outline as a whole, which the resize,
        // rotate and refused-corner tests ask for.
        outline->optionValue = editLevel;
        outline->ringCount = 1;
        // The component's kind is kept as a float in param4.
        outline->param4 = static_cast<float>(kWindowCasingComponent);
        outline->param5 = 1.0f;
        outline->penWidth = 6.0f;
        // Comes last, after the points and the pen width are set, so the stored bounds belong to
        // the finished outline.
        UpdateObjectBounds(outline);
        return outline;
    }

    // The drag's stages called as the cycle calls them, with the press's
    // hit record and the box the plan view records at the press.
    void Stages(int16_t tool, Objex* hit, Vector3 D, Vector3 C)
    {
        gCurTool = tool;
        // The box starts inside out, lows at 32000 and highs at -32000, so the first object's
        // bounds replace all six values.
        gData3DRect = {32000, 32000, 32000, -32000, -32000, -32000};
        GetAllLayersObj3DBounds(doc->itsLayers, true, &gData3DRect, false);
        gClickInfo = ClickInfo{};
        gClickInfo.hit = hit ? 1 : 0;
        gClickInfo.hitObject = hit;
        Press(D);
        TrackObject(0, 0, D.x, D.y, D.z, kTrackBegin);
        // The current point is stored before the keep stage and the release point before the end
        // stage, so each stage finds its globals already up to date.
        gTrackState.dragCurrent = C;
        TrackObject(0, 0, C.x, C.y, C.z, kTrackKeep);
        gUpX = C.x;
        gUpY = C.y;
        gUpZ = C.z;
        TrackObject(0, 0, C.x, C.y, C.z, kTrackEnd);
    }

    static std::pair<float, float> Range(const Objex* object, float Vector3::*axis)
    {
        // An object without points gives the pair back inside out, low above high.
        float low = 1e9f, high = -1e9f;
        for (const Poinz* p = object->firstPoint; p; p = p->next) {
            low = std::min(low, p->position.*axis);
            high = std::max(high, p->position.*axis);
        }
        return {low, high};
    }

    std::vector<std::string> Calls(const std::string& name) const
    {
        // Keeps the order of the calls, so a test can check the sequence of undo steps and not
        // just their number.
        std::vector<std::string> details;
        for (const RecordedCall& call : shell.calls())
            if (call.name == name)
                details.push_back(call.detail);
        return details;
    }

    Layer* previewLayer = nullptr;
    Objex* wall = nullptr;
};

// The search as a loop over n, as the pitch steps are defined.
double PitchByLoop(double e)
{
    // Step n rises n over a run of 12, and its band reaches half way to the step on either side.
    // For 44 degrees, step 11 is 42.51 and step 12 is 45, so their border is 43.755 and the answer
    // is 45. The lower border is left out and the upper one belongs to the band. The last step,
    // 31999, lies near 89.9785; an angle above its band, such as 89.99, comes back unchanged.
    double angle = e;
    for (int n = 0; n < 32000; ++n) {
        const double g = std::atan2(n, 12.0) * kDegrees;
        const double p = std::atan2(n - 1, 12.0) * kDegrees;
        const double q = std::atan2(n + 1, 12.0) * kDegrees;
        if (g - (g - p) * 0.5 < e && e <= g + (q - g) * 0.5)
            return g;
        if (g > 90.0)
            break;
    }
    return angle;
}

// The direction of (x, z) from the origin, depth growing down the screen.
double Direction(float x, float z)
{
    // z is negated so that up on the screen counts as positive: (0, -100) is 90 degrees. Negative
    // results are moved up by a full turn, into the range from 0 to 360.
    const double a = std::atan2(-static_cast<double>(z), static_cast<double>(x)) * kDegrees;
    return a < 0.0 ? a + 360.0 : a;
}

TEST_F(ComponentTrackingTest, PitchModeStepsThroughRoofPitchesInEveryQuadrant)
{
    gSnapToPitch = 1;
    gTrackingMouse = 1;
    // The angle is folded into one quadrant, snapped and put back. 200 folds to 20, which lies
    // below the border of 20.53 between steps 4 and 5, so it becomes 18.43 and then 198.43. 2 is
    // under half of the first step's 4.76 and goes to 0.
    const struct {
        double drag;
        double snapped;
    } cases[] = {
        {44.0, 45.0}, {2.0, 0.0}, {30.0, std::atan(7.0 / 12.0) * kDegrees}, {135.0, 135.0},
        {200.0, 180.0 + std::atan(4.0 / 12.0) * kDegrees}, {89.99, 89.99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drag);
        float x = static_cast<float>(100.0 * std::cos(c.drag / kDegrees));
        float z = static_cast<float>(-100.0 * std::sin(c.drag / kDegrees));
        SnapCursorToAngleConstraint(0.0f, 0.0f, &x, &z, 0);
        EXPECT_NEAR(Direction(x, z), c.snapped, 1e-3);
        // Snapping turns the drag but keeps its length.
        EXPECT_NEAR(std::hypot(x, z), 100.0, 1e-3);
    }
    EXPECT_NEAR(std::atan(7.0 / 12.0) * kDegrees, 30.2564, 1e-4);
    EXPECT_NEAR(180.0 + std::atan(4.0 / 12.0) * kDegrees, 198.4349, 1e-4);

    // Shift frees a polygon segment; the line's call refuses Shift.
    gTrackModifiers = kTrackShift;
    float x = static_cast<float>(100.0 * std::cos(44.0 / kDegrees));
    float z = static_cast<float>(-100.0 * std::sin(44.0 / kDegrees));
    const float freeX = x, freeZ = z;
    SnapCursorToPolyAngleConstraint(0.0f, 0.0f, &x, &z, 0);
    EXPECT_EQ(x, freeX);
    EXPECT_EQ(z, freeZ);
    EXPECT_EQ(gTrackConstrainAngle, 0.0f);
    // x and z still hold the 44-degree drag, since the polygon's call left them alone. The same
    // input now snaps with Shift still down.
    SnapCursorToAngleConstraint(0.0f, 0.0f, &x, &z, 0);
    EXPECT_NEAR(Direction(x, z), 45.0, 1e-3);

    // Without the switch the host's 5-degree steps.
    gSnapToPitch = 0;
    gTrackModifiers = 0;
    // 33 degrees tells the two modes apart: the pitch steps would give 33.69 (8 in 12), the
    // 5-degree steps give 35.
    x = static_cast<float>(100.0 * std::cos(33.0 / kDegrees));
    z = static_cast<float>(-100.0 * std::sin(33.0 / kDegrees));
    SnapCursorToAngleConstraint(0.0f, 0.0f, &x, &z, 0);
    EXPECT_NEAR(Direction(x, z), 35.0, 1e-3);

    EXPECT_EQ(ConvertMMToInches(25.0f), 0.98425f);
}

TEST(PitchSearch, AnswersWhatTheLoopDoesForEveryWholeDegree)
{
    // Compared exactly, so the quick search must end on the same doubles as the loop. An empty
    // answer means that no band holds the angle, and value_or then stands for leaving it as it is.
    for (int degree = 1; degree <= 90; ++degree) {
        SCOPED_TRACE(degree);
        const double e = degree;
        EXPECT_EQ(PitchForFoldedAngle(e).value_or(e), PitchByLoop(e));
    }
    EXPECT_FALSE(PitchForFoldedAngle(89.99).has_value());
    EXPECT_EQ(PitchByLoop(89.99), 89.99);
    // Both ends of a band: the lower end belongs to the band below.
    const double g11 = std::atan2(11.0, 12.0) * kDegrees;
    const double g12 = std::atan2(12.0, 12.0) * kDegrees;
    // About 43.755, which belongs to step 11. The next double above it belongs to step 12, so the
    // pair catches a search that is off by one or has the wrong side closed.
    const double boundary = g12 - (g12 - g11) * 0.5;
    // An empty answer turns into 0 here and fails, because the loop finds a step for both angles.
    EXPECT_EQ(PitchForFoldedAngle(boundary).value_or(0.0), PitchByLoop(boundary));
    EXPECT_EQ(PitchForFoldedAngle(std::nextafter(boundary, 90.0)).value_or(0.0),
              PitchByLoop(std::nextafter(boundary, 90.0)));
}

TEST_F(ComponentTrackingTest, EverySetDispatchesByPlaceAndStampsItsComponent)
{
    // The newest object is the last in the list, so back() is the one just drawn.
    const auto drawRect = [&](int16_t tool) {
        gCurTool = tool;
        DragLine({0, 0}, {100, -60});
        return Objects().empty() ? nullptr : Objects().back();
    };
    // The set a tool number belongs to decides the kind stored in param4: 7700 gives 0, 7800 gives
    // 1, 7900 gives 2 and 7950 gives 3. The offset within the set picks the shape, so offset 0
    // draws a rectangle in all four.
    Objex* panel = drawRect(7950);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->subtype, kShapeRectangle);
    EXPECT_EQ(panel->param4, 3.0f);
    EXPECT_EQ(panel->penWidth, -1.0f);
    EXPECT_EQ(panel->param5, 1.0f);
    EXPECT_TRUE(WallFits());

    Objex* grill = drawRect(7800);
    EXPECT_EQ(grill->param4, 1.0f);
    // The thickness of 1 is in world units and the pen in view units, so it passes through the
    // settings' scale.
    EXPECT_FLOAT_EQ(grill->penWidth, ConvertWorldToScreen(1.0f, settings, false));

    // A window and a door casing of one shape differ only in their kind.
    Objex* window = drawRect(7700);
    Objex* door = drawRect(7900);
    EXPECT_EQ(window->param4, 0.0f);
    EXPECT_EQ(door->param4, 2.0f);
    EXPECT_EQ(door->subtype, window->subtype);
    EXPECT_EQ(door->closed, window->closed);
    EXPECT_EQ(door->penWidth, window->penWidth);
    EXPECT_EQ(door->param5, window->param5);
    EXPECT_EQ(door->optionFlags, window->optionFlags);
    EXPECT_EQ(PlanPoints(door).size(), PlanPoints(window).size());

    // A curved grill from the outline loop.
    Objex* curve = ObjectDragTest::Outline(7807, {{100, 0}, {100, -100}, {0, -100}});
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->subtype, kShapeCurve);
    EXPECT_EQ(curve->param4, 1.0f);

    // The sprinkler draws nothing here; a drag under 20 view units neither.
    const size_t count = Objects().size();
    gCurTool = 7508;
    DragLine({0, 0}, {100, -60});
    gCurTool = 7700;
    // 12 across and 9 up make a drag of 15, under the limit of 20.
    DragLine({200, 0}, {212, -9});
    EXPECT_EQ(Objects().size(), count);
    // A drag that draws nothing must still let go of the mouse.
    EXPECT_EQ(gMouseCaptured, 0);
}

TEST_F(ComponentTrackingTest, ACircularArcCasingIsOpenWithoutItsCentreAndHidesItsDimensions)
{
    gCurTool = 7905;
    ScriptedTrackEvents events;
    // The first drag runs from the centre to (100, 0) and fixes the radius. After the release the
    // pointer moves to (0, -100) to sweep the arc, and the second press ends it there.
    events.Add(TrackEventKind::kMouseDown, 0, 0);
    for (int step = 1; step <= 4; ++step)
        events.Add(TrackEventKind::kMouseDragged, 25 * step, 0);
    events.Add(TrackEventKind::kMouseUp, 100, 0)
        .Add(TrackEventKind::kMouseDragged, 0, -100)
        .AddMouseDown(0, -100);
    Drag(events);
    ASSERT_EQ(Objects().size(), 1u);
    Objex* arc = Objects().back();
    EXPECT_EQ(arc->type, kDetailShapeObj);
    EXPECT_EQ(arc->subtype, kShapeArc);
    EXPECT_EQ(arc->closed, 0);
    EXPECT_EQ(arc->optionFlags & 1, 1);
    EXPECT_EQ(arc->param4, 2.0f);
    for (const FloatPoint& p : PlanPoints(arc))
        EXPECT_NEAR(std::hypot(p.floatH, p.floatV), 100.0f, 0.5f);  // every point on the arc, none at its centre
    // The sweep's readout: a quarter turn of radius 100.
    EXPECT_TRUE(gShapeReadout.arc);
    // The sign depends on the direction of the sweep, so just its size is compared.
    EXPECT_NEAR(std::fabs(gShapeReadout.angle), 90.0f, 1e-3f);
    EXPECT_NEAR(gShapeReadout.radius, ConvertScreenToWorld(100.0f, settings, false), 1e-3f);
    EXPECT_TRUE(WallFits());
}

TEST_F(ComponentTrackingTest, ShiftDrawsASquareUnlessTheRectangleIsLocked)
{
    const struct {
        // With Shift the drag of 100 by 40 becomes 100 by 100; with the lock on it stays as
        // dragged.
        uint8_t lock;
        float depth;
    } cases[] = {{0, 100.0f}, {1, 40.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lock);
        gLockRectTool = c.lock;
        gCurTool = 7700;
        DragLine({0, 0}, {100, 40}, kShiftKeyMask);
        Objex* rect = Objects().back();
        EXPECT_NEAR(Range(rect, &Vector3::z).second - Range(rect, &Vector3::z).first, c.depth, 1e-3f);
        EXPECT_NEAR(gShapeReadout.width, ConvertScreenToWorld(100.0f, settings, false), 1e-4f);
        EXPECT_NEAR(gShapeReadout.height, ConvertScreenToWorld(c.depth, settings, false), 1e-4f);
        // A rectangle reports no length, so one left by an earlier line must not linger in the
        // readout.
        EXPECT_EQ(gShapeReadout.length, 0.0f);
    }
    gLockRectTool = 0;
}

TEST_F(ComponentTrackingTest, APolylineSegmentReportsItsLegsOnlyWhenItHasTwo)
{
    // From 100 to 40 along one axis: the length is 60, and the flat segment shows no width or
    // height.
    ShowPolylineSegment(Vector3{100, 0, 0}, Vector3{40, 0, 0});
    EXPECT_EQ(gShapeReadout.width, 0.0f);
    EXPECT_EQ(gShapeReadout.height, 0.0f);
    EXPECT_NEAR(gShapeReadout.length, ConvertScreenToWorld(60.0f, settings, false), 1e-4f);
    // Brought into one turn first, so -180 and 180 count as the same direction.
    EXPECT_NEAR(std::fmod(gShapeReadout.angle + 360.0f, 360.0f), 180.0f, 1e-3f);
    // Legs of 30 and 40 make a length of 50.
    ShowPolylineSegment(Vector3{0, 0, 0}, Vector3{30, 0, -40});
    EXPECT_NEAR(gShapeReadout.width, ConvertScreenToWorld(30.0f, settings, false), 1e-4f);
    EXPECT_NEAR(gShapeReadout.height, ConvertScreenToWorld(40.0f, settings, false), 1e-4f);
    EXPECT_NEAR(gShapeReadout.length, ConvertScreenToWorld(50.0f, settings, false), 1e-4f);
}

TEST_F(ComponentTrackingTest, InsertPointActsAtThePressWhereTheToolsEvaluationPutsIt)
{
    // A snap to the 12-unit grid would pull the press at 40 to 36, so a point found at 40 proves
    // that the grid was not used.
    GridStep(12.0f);
    gSkipConstraints = 1;  // the host would still snap to the grid; the tool does not
    Objex* outline = Outline(kShapePolygon, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    gCurTool = kComponentInsertPointTool;
    gClickInfo = SegmentHit(outline, 0);
    gClickInfo.mousePoint = {40, 0};
    // A keep stage at the same spot inserts nothing; the press does.
    TrackObject(40, 0, 40.0f, 0.0f, 0.0f, kTrackKeep);
    EXPECT_EQ(outline->pointCount, 4);
    BeginTracking(POINT{40, 0});
    // Put back before the ASSERT below, which could leave the test early.
    gSkipConstraints = 0;
    ASSERT_EQ(outline->pointCount, 5);
    EXPECT_FLOAT_EQ(PointAt(outline, 1)->position.x, 40.0f);
    int selected = 0;
    for (Poinz* p = outline->firstPoint; p; p = p->next)
        selected += p->selected;
    // The sum shows that one point is selected, and the next line shows that it is the new one.
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(PointAt(outline, 1)->selected, 1);
    EXPECT_EQ(Calls("StoreUndo"), std::vector<std::string>{"Insert Point"});
    EXPECT_TRUE(WallFits());

    // Remove point takes it out again, with its own step and the wall refitted.
    UnfitWall();
    gCurTool = kComponentRemovePointTool;
    gClickInfo = PointHit(outline, 1);
    BeginTracking(POINT{40, 0});
    EXPECT_EQ(outline->pointCount, 4);
    EXPECT_EQ(Calls("StoreUndo"), (std::vector<std::string>{"Insert Point", "Remove Point"}));
    EXPECT_TRUE(WallFits());
}

TEST_F(ComponentTrackingTest, ALineOfEverySetTakesThePitchStepsWhileTheSwitchIsOn)
{
    gSnapToPitch = 1;
    for (int16_t tool : {7702, 7802, 7902, 7952}) {
        SCOPED_TRACE(tool);
        gCurTool = tool;
        // Rounded to whole pixels the drag ends at (144, -139), still close to 44 degrees and
        // within the band of 45.
        const double a = 44.0 / kDegrees;
        DragLine({0, 0}, {static_cast<int32_t>(std::lround(200 * std::cos(a))),
                          static_cast<int32_t>(std::lround(-200 * std::sin(a)))});
        Objex* line = Objects().back();
        ASSERT_EQ(line->pointCount, 2);
        const Vector3 p = line->firstPoint->position;
        const Vector3 q = line->firstPoint->next->position;
        // Taken modulo 180 because the line may store its ends in either order, which gives 45 or
        // 225.
        const double direction = std::fmod(Direction(q.x - p.x, q.z - p.z), 180.0);
        EXPECT_NEAR(direction, 45.0, 1e-2);
    }
}

TEST_F(ComponentTrackingTest, TheSelectionToolsMarqueeMayLeaveThePlanADrawingToolsPointMayNot)
{
    gClickInfo = ClickInfo{};
    for (int16_t tool : {kArrowTool, kRotateTool, kFilletTool, kInvertedFilletTool, kChamferTool}) {
        gCurTool = tool;
        // Set anew for each tool, since ConstrainPoint writes through these pointers.
        float x = 5000.0f, y = 0.0f, z = -3000.0f;
        ConstrainPoint(0.0f, 0.0f, 0.0f, &x, &y, &z);
        EXPECT_EQ(x, 5000.0f) << tool;
        EXPECT_EQ(z, -3000.0f) << tool;
    }
    gCurTool = 7700;
    float x = 5000.0f, y = 0.0f, z = -3000.0f;
    ConstrainPoint(0.0f, 0.0f, 0.0f, &x, &y, &z);
    // The plan ends at 2400 either way, and each axis is cut off on its own.
    EXPECT_EQ(x, 2400.0f);
    EXPECT_EQ(z, -2400.0f);
}

TEST_F(ComponentTrackingTest, ResizeStopsAtHalfAUnitKeepsALineItsWidthAndRefitsTheWall)
{
    // The rectangle spans 0 to 10 and its left edge stays put. Dragged to 0.2 it stops at the
    // smallest extent, 0.5; at -0.1 it flips over the fixed edge and spans -0.5 to 0. The press is
    // at 9, not at the edge, yet a drag to 30 gives 30 and not 31, so the edge goes to the
    // pointer.
    const struct {
        const char* what;
        float dragX;
        float low, high;
    } cases[] = {
        {"shrunk to the limit", 0.2f, 0.0f, 0.5f},
        {"mirrored to the limit", -0.1f, -0.5f, 0.0f},
        {"stretched", 30.0f, 0.0f, 30.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Objex* outline = Outline(kShapeRectangle, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 0);
        SelectObj(outline, kSelect, 0);
        const float end = UnfitWall();
        Stages(215, outline, {9, 0, 5}, {c.dragX, 0, 5});
        EXPECT_NEAR(Range(outline, &Vector3::x).first, c.low, 1e-4f);
        EXPECT_NEAR(Range(outline, &Vector3::x).second, c.high, 1e-4f);
        // Read before WallFits, which would move the wall itself.
        EXPECT_NE(WallEnd(), end);
        EXPECT_TRUE(WallFits());
        // Removed so that the next case's fit measures its own outline alone.
        DeleteObj(outline);
    }

    // A vertical line: only its depth changes.
    Objex* line = Outline(kShapeLine, {{50, 0}, {50, 100}}, false);
    SelectObj(line, kSelect, 0);
    Stages(215, line, {50, 0, 100}, {70, 0, 150});
    EXPECT_EQ(Range(line, &Vector3::x), (std::pair{50.0f, 50.0f}));
    EXPECT_NEAR(Range(line, &Vector3::z).second, 150.0f, 1e-3f);
    EXPECT_TRUE(WallFits());
}

TEST_F(ComponentTrackingTest, ARotateEndingAtItsStartChangesAndRefitsNothing)
{
    Objex* outline = Outline(kShapeRectangle, {{0, 0}, {40, 0}, {40, 10}, {0, 10}}, true, 0);
    SelectObj(outline, kSelect, 0);
    const std::vector<FloatPoint> before = PlanPoints(outline);
    const float end = UnfitWall();
    Stages(kRotateTool, outline, {40, 0, 10}, {40, 0, 10});
    const std::vector<FloatPoint> after = PlanPoints(outline);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        // Exact on purpose: even a turn by zero, worked out in floats, could shift a point by a
        // rounding error.
        EXPECT_EQ(after[i].floatH, before[i].floatH);
        EXPECT_EQ(after[i].floatV, before[i].floatV);
    }
    // Compares the wall's end directly, because WallFits would refit the wall and hide the answer.
    EXPECT_EQ(WallEnd(), end);

    Stages(kRotateTool, outline, {40, 0, 10}, {0, 0, 40});
    EXPECT_TRUE(WallFits());
    EXPECT_NE(WallEnd(), end);
}

TEST_F(ComponentTrackingTest, TheRulersEndDroppedNearTheOtherLeavesItSeventyTwoLong)
{
    doc->itsVRVisible = 1;
    doc->itsVRStartPt = {0, 0};
    doc->itsVREndPt = {288, 0};
    ScriptedTrackEvents events;
    events.Add(TrackEventKind::kMouseDragged, -4, 0);
    events.Add(TrackEventKind::kMouseUp, -4, 0);
    const ScopedTrackEventSource source(&events);
    // The press is 14 short of the end at 288, and the drag keeps that offset: -4 + 14 = 10. An
    // end so close to the start is pushed out to 72 along the same line.
    TrackVirtualRuler(POINT{274, 0}, kRulerEndHandle);  // the end lands at 10 from the start
    EXPECT_NEAR(doc->itsVREndPt.floatH, 72.0f, 1e-3f);
    EXPECT_NEAR(doc->itsVREndPt.floatV, 0.0f, 1e-3f);
}

class ComponentCornerTest : public ComponentTrackingTest {
protected:
    void DragCorner(int16_t tool, Objex* object, int index, FloatPoint to)
    {
        gCurTool = tool;
        // The drag starts exactly on the corner, and the hit record names the point, so the test
        // does not depend on the picking.
        const Poinz* corner = PointAt(object, index);
        ScriptedTrackEvents events = DragTest::Line({corner->position.x, corner->position.z}, to);
        Run(events, PointHit(object, index));
    }
};

TEST_F(ComponentCornerTest, ADraggedPointShowsTheLegsOfOneSegmentAndAnOpenEndNone)
{
    const DocState* settings = CurrentDocState();
    const auto world = [&](float plan) { return ConvertScreenToWorld(plan, settings, false); };
    // A width or a length can't be negative, so a -1 that is still there means that the field was
    // not written.
    const PointDragSegment unset{-1.0f, -1.0f, -1.0f, -1.0f};

    // A corner of a closed casing: the segment before it for direction 0,
    // after it for 1; width and height from the neighbour, no length.
    Objex* casing = Outline(kShapeRectangle, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    SelectObj(casing, kSelect, 0);
    // The direction chooses the neighbour: point 2 when the segment after the corner is shown,
    // point 0 when it is the one before.
    const bool after = VerifyObjectDirection(casing, false) == 1;
    gPointDragSegment = unset;
    DragCorner(200, casing, 1, {120, -10});
    // Read back after the drag, because constraints may have kept the corner from landing exactly
    // at (120, -10). The expected legs start from where it really is.
    const Vector3 g = PointAt(casing, 1)->position;
    ASSERT_NE(g.x, 100.0f) << "the corner did not move";
    const Vector3 n = PointAt(casing, after ? 2 : 0)->position;
    EXPECT_NEAR(gPointDragSegment.roWidth, world(std::fabs(g.x - n.x)), 1e-3f);
    EXPECT_NEAR(gPointDragSegment.roHeight, world(std::fabs(g.z - n.z)), 1e-3f);
    // The length stays in plan units, while the width and height above are turned into world
    // units.
    EXPECT_NEAR(gPointDragSegment.lineLength, std::hypot(g.x - n.x, g.z - n.z), 1e-3f);
    float length = 0.0f;
    // The angle runs from the neighbour to the dragged corner; it comes in radians and is shown in
    // degrees.
    EXPECT_NEAR(gPointDragSegment.roAngle, GetLineLengthAndAngle(n.x, n.z, g.x, g.z, &length) * 180.0 / M_PI, 1e-2);
    EXPECT_EQ(gShapeReadout.length, 0.0f);
    EXPECT_EQ(gShapeReadout.width, gPointDragSegment.roWidth);

    // The end of an open outline with no segment on the picked side.
    Objex* open = Outline(kShapePolygon, {{200, 0}, {300, 0}, {300, 50}}, false);
    SelectAllLayers(doc->itsLayers, 2, 0);
    SelectObj(open, kSelect, 0);
    const bool openAfter = VerifyObjectDirection(open, false) == 1;
    // With direction 1 the last point has no segment after it; with direction 0 the first has none
    // before it.
    const int end = openAfter ? 2 : 0;
    // Reset, or the legs written by the casing's drag would be taken for this one's.
    gPointDragSegment = unset;
    const Vector3 before = PointAt(open, end)->position;
    DragCorner(200, open, end, {before.x + 20, before.z + 20});
    EXPECT_NE(PointAt(open, end)->position.x, before.x) << "the end did not move";
    EXPECT_EQ(gPointDragSegment.roWidth, -1.0f) << "legs shown for a missing segment";
}

TEST_F(ComponentCornerTest, RefusedCornersSayWhyAtThePress)
{
    const struct Case {
        const char* what;
        int32_t subtype;
        int32_t editLevel;
        bool curved;
        int16_t tool;
        const char* title;  // null: nothing shown
        const char* text;
    } cases[] = {
        {"whole-object fillet", kShapeRectangle, 0, false, kFilletTool, "Unable to fillet corner.",
         "You must set the object to point-level editing before applying a fillet."},
        {"line chamfer", kShapeLine, 1, false, kChamferTool, "Unable to chamfer corner.",
         "Chamfers cannot be applied to this type of object."},
        {"oval fillet", kShapeOval, 1, true, kFilletTool, "Unable to fillet corner.",
         "Fillets cannot be applied to curved segments."},
        {"oval chamfer", kShapeOval, 1, true, kChamferTool, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Objex* outline = Outline(c.subtype, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true, c.editLevel);
        // A tangent on the corner makes the segment that meets it a curve.
        if (c.curved)
            PointAt(outline, 1)->inTangent = Vector3{0, 0, -20};
        shell.Clear();
        DragCorner(c.tool, outline, 1, {70, 30});
        EXPECT_EQ(outline->pointCount, 4);
        if (!c.title) {
            EXPECT_TRUE(shell.alerts().empty());
        } else {
            ASSERT_EQ(shell.alerts().size(), 1u);
            EXPECT_EQ(shell.alerts()[0].message, c.title);
            EXPECT_EQ(shell.alerts()[0].informative, c.text);
        }
        DeleteObj(outline);
    }

    // A fence may be chamfered, not filleted.
    Objex* fence = Make(kFenceObj, {{0, 0}, {100, 0}, {100, 100}}, false);
    shell.Clear();
    DragCorner(kFilletTool, fence, 1, {70, 30});
    ASSERT_EQ(shell.alerts().size(), 1u);
    EXPECT_EQ(shell.alerts()[0].informative, "Fillets cannot be applied to this type of object.");
    shell.Clear();
    DragCorner(kChamferTool, fence, 1, {97, 0});
    // The chamfer replaces the corner by two points, so the fence goes from three points to four.
    EXPECT_EQ(fence->pointCount, 4);
    EXPECT_TRUE(shell.alerts().empty());

    // The middle of three points in a line is no corner.
    Objex* straight = Outline(kShapePolygon, {{0, 0}, {50, 0}, {100, 0}, {50, 80}}, true);
    // Cleared once more, so that the empty list at the end speaks for this drag alone.
    shell.Clear();
    DragCorner(kFilletTool, straight, 1, {60, 20});
    EXPECT_EQ(straight->pointCount, 4);
    // Nothing was built, so no undo step is due.
    EXPECT_EQ(gFilletChamferUndo, 0);
    EXPECT_TRUE(shell.alerts().empty());
}

TEST_F(ComponentCornerTest, ABuiltCornerLeavesNothingSelectedAndTheWallFitted)
{
    for (int16_t tool : {kFilletTool, kInvertedFilletTool, kChamferTool}) {
        SCOPED_TRACE(tool);
        Objex* outline = Outline(kShapePolygon, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
        SelectObj(outline, kSelect, 0);
        const float end = UnfitWall();
        DragCorner(tool, outline, 1, {80, 20});
        // The number of points added depends on the corner: a chamfer needs one more, a rounded
        // one may need others.
        EXPECT_GT(outline->pointCount, 4);
        EXPECT_EQ(gFilletChamferUndo, 1);
        // Must be off again after an inverted fillet, or it could carry over into the next plain
        // one.
        EXPECT_EQ(gTrackInvertedFillet, 0);
        EXPECT_FALSE(IsAnyObjectSelected(outline));
        EXPECT_NE(WallEnd(), end);
        EXPECT_TRUE(WallFits());
        DeleteObj(outline);
    }
}

TEST_F(ComponentTrackingTest, TheInstallFillsTheTrackingSlots)
{
    EXPECT_EQ(TrackObject.Current(), &ComponentToolTrackObject);
    EXPECT_EQ(EvaluatePoint.Current(), &ComponentToolEvaluatePoint);
    EXPECT_EQ(ConstrainPoint.Current(), &ComponentToolConstrainPoint);
    EXPECT_EQ(SupportTrackFillet.Current(), &ComponentToolSupportTrackFillet);
    EXPECT_EQ(SupportTrackChamfer.Current(), &ComponentToolSupportTrackChamfer);
    // The smallest extent depends on the argument: 0.5 for 2, as the resize test sees, but 10 for
    // 1.
    EXPECT_EQ(ResizeLimitsFor(2).smallestExtent, 0.5f);
    EXPECT_EQ(ResizeLimitsFor(1).smallestExtent, 10.0f);
    // A number from one of the four sets is turned into the general shape tool, here offset 7 into
    // the curve. 7508 belongs to none of them and passes through unchanged.
    EXPECT_EQ(DrawingShapeTool(7957), kCurveTool);
    EXPECT_EQ(DrawingShapeTool(7508), 7508);
    EXPECT_EQ(ShowPointDrag.Current(), &ComponentToolShowPointDrag);
}

}  // namespace
