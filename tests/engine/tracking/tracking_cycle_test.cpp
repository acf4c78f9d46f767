// The tracking cycle: routing by the tool table and the edit gate, the
// replayed frames of a drag, insert and remove point, the hand-over of a wall
// tool's drag to the arrow, and the hook entries the tracking tools fill.

#include "engine/model/dispatch.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/status_readouts.h"
#include "engine/model/tracking_hooks.h"
#include "engine/tracking/install_hooks.h"
#include "engine/tracking/object_snap.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/tracking_cycle.h"
#include "tests/engine/tracking/tracking_fixture.h"

#include <string>
#include <vector>

namespace {
class TrackingCycleTest : public TrackingTest {
protected:
    // The press, drags and release of a scripted drag, as the plan view runs
    // them: BeginTracking, KeepTracking per drag event, EndTracking.
    void Drag(ScriptedTrackEvents& events)
    {
        const ScopedTrackEventSource source(&events);
        TrackEvent press = NextTrackEvent(TrackEventBit(TrackEventKind::kMouseDown));
        ASSERT_EQ(press.kind, TrackEventKind::kMouseDown);
        BeginTracking(press.where);
        POINT previous = press.where;
        const uint32_t mask = TrackEventBit(TrackEventKind::kMouseDragged) | TrackEventBit(TrackEventKind::kMouseUp) |
                              TrackEventBit(TrackEventKind::kKeyDown);
        for (;;) {
            const TrackEvent event = NextTrackEvent(mask);
            if (event.kind == TrackEventKind::kMouseUp || event.kind == TrackEventKind::kClosed) {
                EndTracking(event.where, previous, press.where);
                break;
            }
            gPrevTrackModifiers = gTrackModifiers;
            KeepTracking(event.where, previous, press.where);
            previous = event.where;
        }
        FinishTrackingRun();
    }

    std::vector<std::string> Calls(const std::string& name) const
    {
        std::vector<std::string> details;
        for (const RecordedCall& call : shell.calls()) {
            if (call.name == name)
                details.push_back(call.detail);
        }
        return details;
    }
};

TEST_F(TrackingCycleTest, TheToolTableKeepsItsRules)
{
    EXPECT_EQ(FindToolEntry(7300)->roofStyle, 2);
    EXPECT_EQ(FindToolEntry(7301)->roofStyle, 1);
    for (int16_t code : {7311, 7510, 7511, 7512, 7515}) {
        ASSERT_NE(FindToolEntry(code), nullptr);
        EXPECT_EQ(FindToolEntry(code)->tracker, Tracker::kNone);
        EXPECT_TRUE(UndoNameAfterTracking(code, false, false).has_value()) << code;
    }
    EXPECT_EQ(UndoNameAfterTracking(7311, false, false), "Shed Roof Tool");
    EXPECT_EQ(UndoNameAfterTracking(200, false, false), std::nullopt);
    EXPECT_EQ(UndoNameAfterTracking(200, true, false), "Move/Resize");
    EXPECT_EQ(UndoNameAfterTracking(7910, true, false), std::nullopt);
    EXPECT_EQ(UndoNameAfterTracking(7912, true, true), "Chamfer Tool");
    EXPECT_EQ(UndoNameAfterTracking(7900, true, false), std::nullopt);
    EXPECT_EQ(UndoNameAfterTracking(206, false, false), " ");
    EXPECT_EQ(UndoNameAfterTracking(9999, false, false), " ");  // no row of its own
    EXPECT_TRUE(ToolStaysCurrent(7052));
    EXPECT_FALSE(ToolStaysCurrent(7054));
    EXPECT_FALSE(ToolStaysCurrent(9999));
}

TEST_F(TrackingCycleTest, TheEditGateChoosesMarqueeResizeOrTheToolsTracker)
{
    Objex* polygon = Make(kClosedPolygonObj, {{0, 0}, {50, 0}, {50, 50}}, true);
    Objex* line = Make(kLineObj, {{100, 0}, {150, 0}});
    Objex* roof = Make(kRoofObj, {{200, 0}, {300, 0}, {300, 80}, {200, 80}}, true);
    Objex* toolGroup = Make(kGroupObj, {});
    toolGroup->ownerToolID = 119;
    Objex* member = Loose(kClosedPolygonObj, {{0, 300}, {50, 300}, {50, 350}}, true);
    AppendChildToObject(member, toolGroup);
    UpdateObjectBounds(member);

    ClickInfo nothing;
    ClickInfo handle;
    handle.hit = handle.handleHit = 1;
    handle.handleIndex = 1;
    struct Case {
        int16_t tool;
        ClickInfo click;
        Objex* object;
        Tracker expected;
    };
    ClickInfo onRoofPoint = PointHit(roof, 0);
    const Case cases[] = {
        {kArrowTool, nothing, nullptr, Tracker::kMarquee},
        {kArrowTool, handle, polygon, Tracker::kScale},
        {kArrowTool, handle, line, Tracker::kTranslate},
        {kArrowTool, onRoofPoint, roof, Tracker::kScale},
        {kRotateTool, onRoofPoint, roof, Tracker::kRotate},
        {kArrowTool, handle, member, Tracker::kTranslate},  // inside a group made by a tool
        {kFilletTool, nothing, nullptr, Tracker::kMarquee},
        {7052, nothing, nullptr, Tracker::kWall},
        {7311, nothing, nullptr, Tracker::kNone},
        {9999, nothing, nullptr, Tracker::kNone},
    };
    for (const Case& c : cases) {
        ClickInfo click = c.click;
        if (c.object)
            click.hitObject = c.object;
        EXPECT_EQ(ChooseTracker(c.tool, click, *settings), c.expected) << c.tool;
    }
    settings->skylightStyle = 806;
    EXPECT_EQ(ChooseTracker(kSkylightTool, nothing, *settings), Tracker::kCustomSkylight);
    settings->skylightStyle = 800;
    EXPECT_EQ(ChooseTracker(kSkylightTool, nothing, *settings), Tracker::kSkylight);
}

TEST_F(TrackingCycleTest, RoofToolsStoreTheirStyleAndTheInvertedFilletFlagIsCleared)
{
    gCurTool = 7300;
    TrackObject(0, 0, 0.0f, 0.0f, 0.0f, kTrackBegin);
    EXPECT_EQ(settings->roofStyle, 2);
    EXPECT_EQ(settings->documentDirty, 1);
    gCurTool = 7301;
    TrackObject(0, 0, 0.0f, 0.0f, 0.0f, kTrackBegin);
    EXPECT_EQ(settings->roofStyle, 1);

    gCurTool = kInvertedFilletTool;
    gClickInfo.hit = 1;
    TrackObject(0, 0, 0.0f, 0.0f, 0.0f, kTrackKeep);
    EXPECT_EQ(gTrackInvertedFillet, 1);
    TrackObject(0, 0, 0.0f, 0.0f, 0.0f, kTrackEnd);
    EXPECT_EQ(gTrackInvertedFillet, 0);

    gCurTool = 7311;  // no tracker: the release frees the mouse
    gMouseCaptured = 1;
    TrackObject(0, 0, 0.0f, 0.0f, 0.0f, kTrackEnd);
    EXPECT_EQ(gMouseCaptured, 0);
}

TEST_F(TrackingCycleTest, APressDragsAndReleaseReachTheToolsTrackerAndScrollOncePerDragEvent)
{
    gCurTool = kFilletTool;
    GridStep(0.0f);
    Objex* floor = Make(kFloorObj, {{100, 100}, {200, 100}, {200, 200}, {100, 200}}, true);
    gClickInfo = PointHit(floor, 1);
    ScriptedTrackEvents events;
    events.Add(TrackEventKind::kMouseDown, 10, 10)
        .Add(TrackEventKind::kMouseDragged, 20, 10)
        .Add(TrackEventKind::kMouseDragged, 20, 10)  // a repeated point still counts
        .Add(TrackEventKind::kMouseDragged, 30, 15)
        .Add(TrackEventKind::kMouseUp, 31, 15);
    shell.Clear();
    Drag(events);
    // The press, the drag events and the release reached the fillet: its arc is made.
    EXPECT_EQ(floor->pointCount, 6);
    EXPECT_EQ(gTrackingMouse, 0);
    EXPECT_EQ(gTrackingObject, 0);
    EXPECT_EQ(shell.CountCalls("AutoScrollToPoint"), 3);
    EXPECT_GE(shell.CountCalls("UpdatePropertiesState"), 1);
}

TEST_F(TrackingCycleTest, ADragOfNEventsCallsTheTracker2NPlus2TimesWithTheReplayFirst)
{
    // The marquee shows every call's extent from the press in the status
    // bar, so its readouts trace the tracker's calls: one per call, framed
    // by a cleared readout before the press's and after the release's.
    gCurTool = kArrowTool;
    GridStep(0.0f);
    auto readout = [this](float width, float height) {
        shell.Clear();
        DrawWHArea(width, height);
        const RecordedCall& call = shell.calls().back();
        return call.name + " " + call.detail;
    };
    struct Case {
        const char* what;
        std::vector<POINT> drags;  // after the press at (10, 10)
        std::vector<FloatPoint> calls;  // each call's extent, in order
    };
    const Case cases[] = {
        {"each event moves", {{20, 10}, {30, 15}, {45, 15}},
         {{0, 0}, {0, 0}, {10, 0}, {10, 0}, {20, 5}, {20, 5}, {35, 5}, {35, 5}}},
        {"a repeated point still counts", {{20, 10}, {20, 10}, {30, 15}},
         {{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 0}, {20, 5}, {20, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> expected{readout(0, 0)};
        for (const FloatPoint& extent : c.calls)
            expected.push_back(readout(extent.floatH, extent.floatV));
        expected.push_back(readout(0, 0));
        ASSERT_EQ(c.calls.size(), 2 * c.drags.size() + 2) << "press, replay and new point per event, release";

        ScriptedTrackEvents events;
        events.Add(TrackEventKind::kMouseDown, 10, 10);
        for (const POINT& p : c.drags)
            events.Add(TrackEventKind::kMouseDragged, p.x, p.y);
        events.Add(TrackEventKind::kMouseUp, c.drags.back().x + 1, c.drags.back().y);
        gClickInfo = ClickInfo{};
        shell.Clear();
        Drag(events);
        std::vector<std::string> readouts;
        for (const RecordedCall& call : shell.calls())
            if (call.name == "SetStatusBarText" || call.name == "ClearStatusBar")
                readouts.push_back(call.name + " " + call.detail);
        EXPECT_EQ(readouts, expected);
    }
}

TEST_F(TrackingCycleTest, TheReplayRunsWithThePreviousModifiersAndPerDragState)
{
    // The fill tool's square rule (Shift with the circle lock off) is
    // applied per frame.
    gCurTool = kFillTool;
    ScriptedTrackEvents events;
    events.Add(TrackEventKind::kMouseDown, 0, 0)
        .Add(TrackEventKind::kMouseDragged, 100, -40)
        .Add(TrackEventKind::kMouseDragged, 30, -100, kShiftKeyMask)
        .Add(TrackEventKind::kMouseUp, 30, -100);
    Drag(events);
    // The fill ends as the square of the last frame, on the grid.
    Objex* fill = doc->itsCurLayer->firstObject;
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->type, kFillObj);
    const Float3DRect& box = fill->bounds3D;
    EXPECT_NEAR(box.floatRight - box.floatLeft, 24.0f, 0.01f);
    EXPECT_NEAR(box.floatFront - box.floatBack, 24.0f, 0.01f);
}

TEST_F(TrackingCycleTest, TheFirstDragEventResetsTheSnapModeUnlessLockedAndTabStepsIt)
{
    gCurTool = kLineTool;
    gCurSnap = kSnapObjectCenter;
    ScriptedTrackEvents events;
    events.Add(TrackEventKind::kMouseDown, 0, 0).Add(TrackEventKind::kMouseDragged, 5, 5).Add(TrackEventKind::kMouseUp, 5, 5);
    Drag(events);
    EXPECT_EQ(gCurSnap, kSnapNone);

    gCurSnap = kSnapObjectCenter;
    gSnapLocked = 1;
    ScriptedTrackEvents locked;
    locked.Add(TrackEventKind::kMouseDown, 0, 0)
        .Add(TrackEventKind::kMouseDragged, 5, 5)
        .Add(TrackEventKind::kKeyDown, 5, 5, 0, kTabKeyCode)
        .Add(TrackEventKind::kMouseUp, 5, 5);
    Drag(locked);
    EXPECT_EQ(gCurSnap, kSnapObjectCorner);
}

TEST_F(TrackingCycleTest, AWallToolOnASelectedPointMovesItWithTheArrowAndComesBack)
{
    Objex* wall = Wall({{0, 0}, {100, 0}, {100, 100}});
    SelectPoint(PointAt(wall, 1), kSelect, 0);
    gCurTool = kInteriorWallTool;
    ScriptedTrackEvents events;
    events.Add(TrackEventKind::kMouseDown, 100, 0).Add(TrackEventKind::kMouseDragged, 124, 0).Add(TrackEventKind::kMouseUp, 124, 0);
    Drag(events);
    // The arrow's tracker moved the point; no wall was drawn.
    EXPECT_GT(PointAt(wall, 1)->position.x, 100.0f);
    EXPECT_EQ(wall->pointCount, 3);
    EXPECT_EQ(shell.CountCalls("TrackTranslate"), 0);
    EXPECT_EQ(shell.CountCalls("TrackWall"), 0);
    EXPECT_EQ(gCurTool, kInteriorWallTool);
    EXPECT_EQ(gResetToWallTool, 0);
}

TEST_F(TrackingCycleTest, InsertAndRemovePointActAtThePressAndRecordUndo)
{
    InstallTrackingHooks();
    GridStep(0.0f);
    Objex* polygon = Make(kFloorObj, {{0, 0}, {100, 0}, {100, 100}}, true);
    gCurTool = kInsertPointTool;
    gClickInfo = SegmentHit(polygon, 0);
    gClickInfo.mousePoint = {40, 0};
    BeginTracking(POINT{40, 0});
    ASSERT_EQ(polygon->pointCount, 4);
    EXPECT_FLOAT_EQ(PointAt(polygon, 1)->position.x, 40.0f);
    EXPECT_EQ(PointAt(polygon, 1)->selected, 1);

    gCurTool = kRemovePointTool;
    gClickInfo = PointHit(polygon, 1);
    BeginTracking(POINT{40, 0});
    EXPECT_EQ(polygon->pointCount, 3);
    EXPECT_EQ(Calls("StoreUndo"), (std::vector<std::string>{"Insert Point", "Remove Point"}));
    EXPECT_EQ(shell.CountCalls("EvaluatePoint"), 0);
}

TEST_F(TrackingCycleTest, TheInstalledHooksSnapModelCommandsToTheGrid)
{
    InstallTrackingHooks();
    Objex* line = Make(kLineObj, {{13, 25}, {50, 61}});
    SelectObj(line, kSelect, 0);
    SelectedObjectAllLayers(doc->itsLayers, 1, kAlignToGridCommand, 0);
    EXPECT_EQ(line->firstPoint->position.x, 12.0f);
    EXPECT_EQ(line->firstPoint->position.z, 24.0f);
    EXPECT_EQ(PointAt(line, 1)->position.z, 60.0f);

    AlignSelectedToGrid(0);
    EXPECT_EQ(line->firstPoint->position.x, 12.0f);

    EXPECT_EQ(shell.CountCalls("Snap3DPointToGrid"), 0);
    EXPECT_EQ(shell.CountCalls("SnapPointToGrid"), 0);
    EXPECT_EQ(shell.CountCalls("EvaluatePoint"), 0);
    EXPECT_EQ(gTrackingHooks.EvaluatePoint == kRecordingTrackingHooks.EvaluatePoint, false);
}

TEST_F(TrackingCycleTest, MobiusRectanglesAreNormalisedAndClicksFilled)
{
    Rect rect;
    SetMobiusRect(&rect, 30, -5, 10, 20);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.right, 30);
    EXPECT_EQ(rect.top, -5);
    EXPECT_EQ(rect.bottom, 20);

    Make(kLineObj, {{0, 0}, {100, 0}});
    ClickInfo click;
    click.mousePoint = {50, 1};
    FillClickInfo(&click);
    EXPECT_EQ(click.hit, 1);
    click.mousePoint = {50, 90};
    FillClickInfo(&click);
    EXPECT_EQ(click.hit, 0);
}
}  // namespace
