// Presses in the plan: what the current tool makes of a hit or a miss, the
// context menus, double clicks that reopen an add-on tool, the tracking run
// over a scripted drag and the undo step after it.

#include "shell/core/plan_clicks.h"

#include "engine/model/bounds.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/readouts.h"
#include "engine/model/units.h"
#include "engine/plan/wall_segment_selection.h"
#include "engine/tracking/install_hooks.h"
#include "engine/tracking/rail_fence_trackers.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/tracking_cycle.h"
#include "tests/engine/tracking/tracking_fixture.h"

#include "engine/model/deleting.h"

#include <QPainterPath>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// A view that counts its redraws and hands each tracking run the scripted drag.
class ScriptedPressView : public PlanPressView {
public:
    // By default a run ends with the button's release.
    ScriptedPressView() { drag.Add(TrackEventKind::kMouseUp, 0, 0); }
    // Only counted, so a test can tell that a press asked for a redraw without anything being
    // painted.
    void redisplayVisibleRect() override { ++redisplays; }
    // Each run gets its own copy of the script, so every press of a test replays it from the
    // start, and a later change to drag affects only the runs that follow. Reading to the end of
    // one copy never shortens the next.
    std::unique_ptr<TrackEventSource> openTrackEvents() override
    {
        ++trackingRuns;
        return std::make_unique<ScriptedTrackEvents>(drag);
    }
    // With no widget behind it, code that asks this view for a sheet's parent gets null.
    QWidget* sheetParent() override { return nullptr; }

    // Tests add to this script or replace it whole; replacing it also drops the release that the
    // constructor queued.
    ScriptedTrackEvents drag;
    int redisplays = 0;
    int trackingRuns = 0;
};

// The application's standard tool: back to the arrow unless the tool stays.
void SelectStandardTool(bool force)
{
    // Recorded before the decision, so the log shows the request even when the tool then stays
    // current.
    RecordHookCall("SelectStandardTool", force ? "1" : "0");
    // Force wins over a tool that would stay: with force set, ToolStaysCurrent is not even asked.
    if (force || !ToolStaysCurrent(gCurTool))
        gCurTool = kArrowTool;
}

// Fixture for one press at a time. Press fills a PlanPress and hands it to DoClickWithEvent
// together with the scripted view; the tests then read the outcome from globals such as gCurTool
// and gClickInfo, from the view's counters and from the calls that shell recorded. Those globals
// outlive a test, so SetUp puts the ones it depends on into a known state.
class PlanClicksTest : public TrackingTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, so the hook and the seams assigned below are the ones in
        // force when the test body runs.
        TrackingTest::SetUp();
        GridStep(0.0f);
        gShellServices.SelectStandardTool = &SelectStandardTool;
        // The whole table is assigned, not single entries, because tests overwrite individual
        // seams with lambdas of their own.
        gPlanClickSeams = kRecordingPlanClickSeams;
        gContextFoundObj = gContextParentObj = 0;
    }
    void TearDown() override
    {
        // Puts back any seam the test replaced before the base fixture is torn down, so no lambda
        // stays installed for a later test.
        gPlanClickSeams = kRecordingPlanClickSeams;
        TrackingTest::TearDown();
    }

    // The defaults make a plain single left click. The whole press, including a tracking run over
    // the scripted events, is over when this returns, so a test can check the result on its next
    // line.
    void Press(int32_t h, int32_t v, uint32_t modifiers = 0, int clicks = 1, bool right = false)
    {
        // Starting from 1 gives the later checks for 0 their meaning: the press itself must have
        // let go of the mouse.
        gMouseCaptured = 1;  // as the view's mouse down does
        PlanPress press;
        press.where = {h, v};
        press.modifiers = modifiers;
        press.clickCount = clicks;
        press.rightButton = right;
        DoClickWithEvent(view, press);
    }

    // The stage-3 record of a pending tracker, as "x z".
    std::string EndPoint(const char* tracker) const
    {
        for (const RecordedCall& call : shell.calls()) {
            int stage = 0;
            float x = 0, z = 0;
            if (call.name == tracker && std::sscanf(call.detail.c_str(), "%d %g %g", &stage, &x, &z) == 3 &&
                stage == 3)
                return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(z));
        }
        return "none";
    }

    // Reads only the leading integer of each record's detail, so records that carry coordinates
    // after the stage and records that don't are counted alike. A detail that does not start with
    // a number is passed over.
    int StageCalls(const char* tracker, int wanted) const
    {
        int count = 0;
        for (const RecordedCall& call : shell.calls()) {
            int stage = 0;
            if (call.name == tracker && std::sscanf(call.detail.c_str(), "%d", &stage) == 1 && stage == wanted)
                ++count;
        }
        return count;
    }

    // Keeps the order of the calls. Comparing the whole list therefore checks the names and also
    // that no further step was stored since the log was last cleared.
    std::vector<std::string> UndoNames() const
    {
        std::vector<std::string> names;
        for (const RecordedCall& call : shell.calls()) {
            if (call.name == "StoreUndo")
                names.push_back(call.detail);
        }
        return names;
    }

    // Edited point by point.
    Objex* Polyline() { return Make(kLineObj, {{100, 100}, {200, 100}, {200, 150}}); }

    ScriptedPressView view;
};

// Both passes press at (-500, -500), far from the line. Shift must change what happens to the
// selection but not the run that follows: one marquee run either way.
TEST_F(PlanClicksTest, ArrowOnEmptyPlanDeselectsAndRunsTheMarqueeUnlessShiftExtends)
{
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "Shift" : "plain");
        shell.Clear();
        view.trackingRuns = 0;
        Objex* line = Polyline();
        // The line starts out selected, so that losing the selection in the plain pass and keeping
        // it in the Shift pass can both be seen.
        SelectObj(line, kSelect, 0);
        gCurTool = kArrowTool;
        Press(-500, -500, shift ? kShiftKeyMask : 0);
        EXPECT_EQ(IsObjectSelected(line), shift);
        EXPECT_EQ(view.trackingRuns, 1);
        EXPECT_EQ(gClickInfo.hit, 0);
        // The cast matters: 0x8000 is 32768, which does not fit a signed 16-bit field and reads
        // back as -32768. Compared without the cast, the two values would differ although the bits
        // are the same.
        EXPECT_EQ(gClickInfo.clickSpare, shift ? static_cast<int16_t>(0x8000) : 0);
        // Asks for the choice again from the click record that the press left behind, which shows
        // what the run was given to decide on.
        EXPECT_EQ(ChooseTracker(kArrowTool, gClickInfo, *settings), Tracker::kMarquee);
        EXPECT_TRUE(UndoNames().empty());  // an arrow run on nothing stores no undo
        EXPECT_EQ(gMouseCaptured, 0);      // the marquee ends the press at its release
        EXPECT_EQ(view.redisplays > 0, true);
    }
}

// The same press twice has two meanings. The first finds the corner unselected and only selects
// it; the second finds it selected and starts a run.
TEST_F(PlanClicksTest, ArrowSelectsAnUnselectedPointAndTracksASelectedOne)
{
    Objex* line = Polyline();
    Poinz* first = line->firstPoint;
    Press(100, 100);
    EXPECT_TRUE(first->selected);
    // Only the pressed corner is taken, not the whole line.
    EXPECT_FALSE(first->next->selected);
    EXPECT_EQ(view.trackingRuns, 0);
    EXPECT_EQ(gMouseCaptured, 0);

    Press(100, 100);
    EXPECT_EQ(view.trackingRuns, 1);
    EXPECT_EQ(gClickInfo.hitObject, line);
    EXPECT_EQ(gClickInfo.hit, 1);
    EXPECT_EQ(ChooseTracker(gCurTool, gClickInfo, *settings), Tracker::kTranslate);
    // The log is not cleared between the two presses, so a single entry also proves that the
    // selecting press stored no step.
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Move/Resize"});
    // The selection's bounds at the press are the trackers' to read.
    EXPECT_EQ(gDataRect.floatLeft, 100.0f);
    // Only the first corner is selected, yet the bounds span the whole polyline: 200 is the
    // horizontal place of its second and third corners, and 150 below is the vertical place of its
    // last.
    EXPECT_EQ(gDataRect.floatRight, 200.0f);
    EXPECT_EQ(gData3DRect.floatFront, 150.0f);
}

// With Shift held, a press on a selected point takes it out of the selection instead of dragging
// it, so no run starts even on the second press. The first corner, selected beforehand, must stay
// selected through both.
TEST_F(PlanClicksTest, ShiftTogglesAPointInTheSelection)
{
    Objex* line = Polyline();
    SelectPoint(line->firstPoint, kSelect, 0);
    Press(200, 150, kShiftKeyMask);
    EXPECT_TRUE(line->firstPoint->selected);
    EXPECT_TRUE(LastPoint(line)->selected);
    Press(200, 150, kShiftKeyMask);
    EXPECT_TRUE(line->firstPoint->selected);
    EXPECT_FALSE(LastPoint(line)->selected);
    EXPECT_EQ(view.trackingRuns, 0);
}

// Each tool is pressed twice. On an existing opening of its kind it selects that opening and gives
// way to the arrow; on the bare wall it runs its tracker and adds a new opening as the wall's
// child. A last press far from any wall shows the refusal.
TEST_F(PlanClicksTest, OpeningToolsAdoptAHitOpeningAndOtherwiseTrackOnAWall)
{
    const struct {
        int16_t tool;
        int16_t type;
        const char* undo;
    } cases[] = {
        {7056, kDoorObj, "Door Tool"},
        {7057, kWindowObj, "Window Tool"},
        {7064, kAccessoryObj, "Accessory Tool"},
    };
    Objex* wall = Wall({{0, 300}, {400, 300}});
    // This goes after the release already in the script, and since each run copies the script,
    // adding it once serves all three tools.
    view.drag.AddMouseDown(0, 0);  // ends a door's swing
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        shell.Clear();
        view.trackingRuns = 0;
        // Stands clear of the wall, which ends at 400, so the press at (600, 100) can only meet
        // the opening.
        Objex* opening = Make(c.type, {{600, 100}, {640, 100}});
        gCurTool = c.tool;
        Press(600, 100);
        EXPECT_EQ(gCurTool, kArrowTool);
        EXPECT_TRUE(IsObjectSelected(opening));
        EXPECT_EQ(view.trackingRuns, 0);

        // Clears the adopted opening from the selection, so the press on the wall starts with
        // nothing selected.
        SelectAllLayers(doc->itsLayers, kDeselect, 0);
        // Set again because adopting the opening has just made the arrow current.
        gCurTool = c.tool;
        Press(200, 300);
        EXPECT_EQ(view.trackingRuns, 1);
        EXPECT_EQ(gClickInfo.hitObject, wall);
        // An assertion that stops the test, since the walk below reads through this pointer.
        ASSERT_NE(wall->firstChild, nullptr);
        // Children are chained through next; the walk goes to the end of the chain, where the new
        // opening is expected.
        Objex* last = wall->firstChild;
        while (last->next)
            last = last->next;
        EXPECT_EQ(last->type, c.type);
        // One entry for two presses: adopting an opening stores no undo step.
        EXPECT_EQ(UndoNames(), std::vector<std::string>{c.undo});
        EXPECT_EQ(gCurTool, c.tool);  // these tools stay current
        // Reads firstChild afresh each time round, because the child just deleted can no longer be
        // asked for its next. The wall is bare again for the next tool and for the refused press
        // at the end, which expects no child.
        while (wall->firstChild)
            DeleteObj(wall->firstChild);
    }
    // A press that the tool refuses makes nothing to undo.
    shell.Clear();
    gCurTool = 7056;
    Press(900, 900);
    EXPECT_EQ(wall->firstChild, nullptr);
    EXPECT_TRUE(UndoNames().empty());
    EXPECT_TRUE(shell.ShowedAlert("Wall segment not found."));
}

// Follows five tools through one press at (200, 300), each with an object of the given kind under
// it. Four of them find that object, and one of these adopts it; the rectangle tool looks for
// nothing and drops the selection before its run.
TEST_F(PlanClicksTest, PlanToolsTestTheirOwnKindsThenTrack)
{
    const struct {
        int16_t tool;
        int16_t type;  // of the object under the press
        bool found;
        bool adopts;   // the arrow becomes current with the object selected
        const char* tracker;
    } cases[] = {
        {7055, kWallObj, true, false, nullptr},  // wall break: a still press breaks where it fell
        {7307, kWallObj, true, false, nullptr},  // the four-point roof's own tracker: a click builds nothing
        {7506, kFenceObj, true, false, nullptr},  // the gate: too wide for the section
        {7100, kComponentObj, true, true, nullptr},
        {7700, kWallObj, false, false, nullptr},  // no test: deselects, tracks on nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        shell.Clear();
        view.trackingRuns = 0;
        // Either shape has its middle under the press: the wall runs from 0 to 400 and the other
        // objects from 190 to 210, both at 300.
        Objex* object = c.type == kWallObj ? Wall({{0, 300}, {400, 300}}) : Make(c.type, {{190, 300}, {210, 300}});
        // One selected point is enough to show later whether the tool cleared the selection.
        SelectPoint(object->firstPoint, kSelect, 0);
        gCurTool = c.tool;
        Press(200, 300);
        // The click record is filled in only for a tracking run, so the adopting tool leaves no
        // hit in it. Its row counts as found through adopts instead.
        EXPECT_EQ(gClickInfo.hit != 0 || c.adopts, c.found);
        EXPECT_EQ(view.trackingRuns, c.adopts ? 0 : 1);
        // A click of the rectangle tool makes nothing and brings the arrow back.
        EXPECT_EQ(gCurTool == kArrowTool, c.adopts || !ToolStaysCurrent(c.tool) || c.tool == 7700);
        // The fence is only 20 long, from 190 to 210, and the tool answers with its alert; the run
        // itself was still opened.
        if (c.tool == 7506) {
            EXPECT_TRUE(shell.ShowedAlert(kGateTooLongTitle));
        }
        if (c.adopts) {
            EXPECT_TRUE(IsObjectSelected(object));
        }
        if (c.tool == 7700) {
            EXPECT_FALSE(IsObjectSelected(object));
        }
        if (c.tracker) {
            EXPECT_EQ(StageCalls(c.tracker, 1), 1);
        }
        // The wall was made with two points, so a third one shows that the break was put in.
        if (c.tool == 7055) {
            EXPECT_EQ(object->pointCount, 3);
        }
        // The next case puts its own object at the same place, and this one must not be hit in its
        // stead.
        DeleteObj(object);
    }
}

// A press on the middle of a segment selects both of its ends without moving anything; a second
// press there finds them selected and starts the move.
TEST_F(PlanClicksTest, ASegmentClickSelectsItsEndsAndMeasuresAWallAcross)
{
    InstallTrackingHooks();  // the evaluation and the walls across
    Objex* wall = Wall({{0, 300}, {400, 300}});
    // Runs parallel to the first wall, 200 away. The check below asks for more than 400, halfway
    // between 300 and 500, so the kept side has to reach past the middle of the gap.
    Wall({{0, 500}, {400, 500}});
    Press(200, 300);
    EXPECT_TRUE(wall->firstPoint->selected);
    EXPECT_TRUE(LastPoint(wall)->selected);
    EXPECT_EQ(view.trackingRuns, 0);
    // The side towards the other wall is kept for the plan to draw.
    EXPECT_GT(std::max(gSelectedWallSegmentEndPtSideA.floatV, gSelectedWallSegmentEndPtSideB.floatV), 400.0f);

    // Both ends selected: the arrow moves them at once.
    Press(200, 300);
    EXPECT_EQ(view.trackingRuns, 1);
    EXPECT_EQ(ChooseTracker(gCurTool, gClickInfo, *settings), Tracker::kTranslate);
}

// A right press and a Control press both open a menu, whichever of the two tools is current: the
// object's menu on a hit, the plan's on a miss. Neither may start a run or store an undo step.
TEST_F(PlanClicksTest, AContextMenuPressNeverTracks)
{
    struct Seen {
        uint32_t found = 0;
        uint32_t parent = 0;
    };
    // Static, so that the lambda below can write to it without capturing anything.
    static Seen seen;
    // The ids have to be read while the menu is up, because the press clears them before it
    // returns, as the checks for 0 below expect. The copy in seen is what the menu would have had
    // to work with.
    gPlanClickSeams.PopUpObjectContextMenu = [](QWidget*, POINT, const ClickInfo& click) {
        SetContextObjects(click);
        seen = {gContextFoundObj, gContextParentObj};
        RecordHookCall("PopUpObjectContextMenu");
    };
    Objex* line = Polyline();
    const struct {
        const char* name;
        bool right;
        uint32_t modifiers;
        int16_t tool;
    } presses[] = {
        {"right", true, 0, kArrowTool},
        {"Control", false, kControlKeyMask, kArrowTool},
        {"Control with rotate", false, kControlKeyMask, kRotateTool},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.name);
        shell.Clear();
        // Cleared for each press, so that ids left by the case before cannot pass for this one's.
        seen = {};
        view.trackingRuns = 0;
        gCurTool = p.tool;
        Press(100, 100, p.modifiers, 1, p.right);
        EXPECT_EQ(shell.CountCalls("PopUpObjectContextMenu"), 1);
        // For an object outside any group the found object and its parent are the same one; the
        // next test covers a group, where they differ.
        EXPECT_EQ(seen.found, line->objectID);
        EXPECT_EQ(seen.parent, line->objectID);
        EXPECT_EQ(gContextFoundObj, 0u);
        EXPECT_EQ(gContextParentObj, 0u);
        EXPECT_EQ(gMouseCaptured, 0);

        // The same kind of press on empty plan. The log and the run count were last cleared before
        // the hit, so the checks that follow cover both presses.
        Press(-500, -500, p.modifiers, 1, p.right);
        EXPECT_EQ(shell.CountCalls("PopUpBaseContextMenu"), 1);
        EXPECT_EQ(view.trackingRuns, 0);
        EXPECT_TRUE(UndoNames().empty());
    }
}

// For a group, the found object is its first child and the parent is the group itself. A click
// without an object clears the record.
TEST_F(PlanClicksTest, TheObjectMenuRecordsAGroupByItsFirstChild)
{
    Objex* group = CreateObject(kGroupObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                nullptr, nullptr, nullptr);
    Objex* child = Loose(kLineObj, {{0, 0}, {10, 0}});
    // The layer receives only the group, so finding the child by its id below shows that the
    // lookup reaches inside groups.
    AppendChildToObject(child, group);
    AppendObjectToLayer(group, doc->itsCurLayer);
    ClickInfo click;
    click.hitObject = group;
    SetContextObjects(click);
    EXPECT_EQ(gContextFoundObj, child->objectID);
    EXPECT_EQ(gContextParentObj, group->objectID);
    EXPECT_EQ(GetObjectFromObjectID(gContextFoundObj), child);
    click.hitObject = nullptr;
    SetContextObjects(click);
    EXPECT_EQ(gContextFoundObj, 0u);
}

// A single click on a segment selects only that segment's two ends. The double click must also
// take the third corner, (200, 500), which does not lie on the pressed segment.
TEST_F(PlanClicksTest, DoubleClickOnAWallSelectsEveryPoint)
{
    Objex* wall = Wall({{0, 300}, {200, 300}, {200, 500}});
    Press(100, 300, 0, 2);
    for (Poinz* p = wall->firstPoint; p; p = p->next)
        EXPECT_TRUE(p->selected);
    EXPECT_EQ(view.trackingRuns, 0);
}

// Pressing the filled inside of a shape counts as a hit on the group that holds it: the first
// press selects the group and the second, finding it selected, moves it.
TEST_F(PlanClicksTest, AnAreaHitSelectsTheRootAndMovesItOnceSelected)
{
    Objex* group = CreateObject(kGroupObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                nullptr, nullptr, nullptr);
    group->planBits = 2;
    Objex* shape = Loose(kDetailShapeObj, {{100, 100}, {200, 100}, {200, 200}, {100, 200}}, true);
    shape->subtype = 1;
    shape->pathObject = new QPainterPath();
    shape->pathObject->addRect(100, 100, 100, 100);
    AppendChildToObject(shape, group);
    UpdateObjectBounds(shape);
    AppendObjectToLayer(group, doc->itsCurLayer);
    UpdateObjectBounds(group);

    // The centre of a square from 100 to 200 lies 50 from every edge, so only the filled area can
    // be hit here.
    Press(150, 150);
    EXPECT_EQ(gClickInfo.fillHit, 0);  // copied only for a tracking run
    EXPECT_TRUE(IsObjectSelected(group));
    EXPECT_EQ(view.trackingRuns, 0);
    Press(150, 150);
    EXPECT_EQ(gClickInfo.fillHit, 1);
    EXPECT_EQ(view.trackingRuns, 1);
    EXPECT_EQ(ChooseTracker(gCurTool, gClickInfo, *settings), Tracker::kTranslate);
}

// The press falls on the panel's corner, well away from the arrow, which runs from (150, 120) to
// (150, 180). The arrow can therefore only have been selected on the panel's account.
TEST_F(PlanClicksTest, APointOfARoofPanelSelectsItsSlopeArrowToo)
{
    Objex* panel = Make(kRoofPanelObj, {{100, 100}, {200, 100}, {200, 200}, {100, 200}}, true);
    Objex* arrow = Loose(kRoofArrowObj, {{150, 120}, {150, 180}});
    AppendChildToObject(arrow, panel);
    UpdateObjectBounds(arrow);
    Press(100, 100);
    EXPECT_TRUE(panel->firstPoint->selected);
    EXPECT_TRUE(IsObjectSelected(arrow));
    EXPECT_EQ(view.trackingRuns, 0);
}

// Each kind gets the second click of a double click: some are selected whole, text opens its
// sheet, a cabinet piece launches its tool, and a plain line reaches no seam. None of them may
// start a drag.
TEST_F(PlanClicksTest, DoubleClicksByTheKindOfObject)
{
    // Every id is known and available here, so whether a launch happens depends on the object
    // alone.
    gPlanClickSeams.AuxletEntryForID = [](int32_t id) -> std::optional<AuxletEntryInfo> {
        return AuxletEntryInfo{"Tool " + std::to_string(id), true};
    };
    gPlanClickSeams.LaunchAuxlet = [](int32_t id) {
        RecordHookCall("LaunchAuxlet", std::to_string(id));
        return true;
    };
    const struct {
        int16_t type;
        bool inCabinet;
        bool allPoints;  // every point selected afterwards
        const char* call;  // the seam reached, with its detail
        const char* detail;
    } cases[] = {
        {kDeckObj, false, true, nullptr, nullptr},
        {kFloorObj, false, true, nullptr, nullptr},
        {kRailingObj, false, true, nullptr, nullptr},
        {kStandardTextObj, false, false, "OpenTextSheet", nullptr},
        {kCabinetPieceObj, true, false, "LaunchAuxlet", "131"},
        {kLineObj, false, false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        shell.Clear();
        view.trackingRuns = 0;
        SelectAllLayers(doc->itsLayers, kDeselect, 0);
        Objex* object = Loose(c.type, {{100, 100}, {140, 100}, {140, 140}});
        // The object that goes into the layer: the piece itself, or the group put round it for the
        // cabinet case.
        Objex* top = object;
        if (c.inCabinet) {
            top = CreateObject(kGroupObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
            top->planBits = 2;
            top->subtype = kCabinetGroup;
            AppendChildToObject(object, top);
            UpdateObjectBounds(object);
        }
        AppendObjectToLayer(top, doc->itsCurLayer);
        UpdateObjectBounds(top);
        SelectObj(top, kSelect, 0);  // the first click of the two
        Press(120, 100, 0, 2);  // off the corners, where a selected group has its handles
        EXPECT_EQ(view.trackingRuns, 0);
        // Gathered into one flag and checked only where allPoints is set. The other kinds were
        // selected before the press as well, so finding all their points selected would prove
        // nothing about them.
        bool all = true;
        for (Poinz* p = object->firstPoint; p; p = p->next)
            all = all && p->selected;
        if (c.allPoints) {
            EXPECT_TRUE(all);
        }
        // The null check comes first because a std::string must not be built from a null pointer.
        // Rows that name another seam, or none, expect 0.
        EXPECT_EQ(shell.CountCalls("OpenTextSheet"), c.call && std::string(c.call) == "OpenTextSheet" ? 1 : 0);
        EXPECT_EQ(shell.CountCalls("LaunchAuxlet"), c.detail ? 1 : 0);
        if (c.inCabinet) {
            EXPECT_TRUE(IsObjectSelected(top));
        }
        DeleteObj(top);
    }
}

// Adds a group that carries the id of an add-on tool, for double clicks that may reopen that tool,
// and two switches that decide how the replaced seams answer.
class AuxletDoubleClickTest : public PlanClicksTest {
protected:
    // A polyline inside a group that add-on tool 119 made, its first point selected.
    Objex* ToolGroup()
    {
        Objex* group = CreateObject(kGroupObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr,
                                    nullptr, nullptr, nullptr, nullptr);
        group->ownerToolID = 119;
        group->planBits = 2;
        Objex* piece = Loose(kOpenPolygonObj, {{100, 100}, {200, 100}});
        AppendChildToObject(piece, group);
        UpdateObjectBounds(piece);
        AppendObjectToLayer(group, doc->itsCurLayer);
        UpdateObjectBounds(group);
        // One point selected and the other not makes a pattern that a test can find unchanged
        // after the double click. The piece is returned rather than the group so that its points
        // can be read.
        SelectPoint(piece->firstPoint, kSelect, 0);
        return piece;
    }

    // Static, like launches, so that seams written as lambdas without captures can read them at
    // the moment of the call. Their values last from one test to the next, so a test that relies
    // on them sets both before it presses.
    static inline bool available = true;
    static inline bool launches = true;
};

// While another tool's rules are in force, a double click on the group must not even look up the
// tool that made it, let alone launch it or show an alert.
TEST_F(AuxletDoubleClickTest, UnderAToolsRulesADoubleClickReopensNothingAndAsksNothing)
{
    ScopedReplacement<PlanClickRules()> rules(PlanClickRulesFor, [] { return PlanClickRules{7620, 7621, false}; });
    gPlanClickSeams.LaunchAuxlet = [](int32_t id) {
        RecordHookCall("LaunchAuxlet", std::to_string(id));
        return true;
    };
    Objex* piece = ToolGroup();
    // Drops whatever building the group recorded, so the counts below belong to the press.
    shell.Clear();
    gCurTool = kArrowTool;
    Press(100, 100, 0, 2);
    EXPECT_EQ(shell.CountCalls("AuxletEntryForID"), 0);
    EXPECT_EQ(shell.CountCalls("LaunchAuxlet"), 0);
    EXPECT_TRUE(shell.alerts().empty());
    EXPECT_TRUE(piece->firstPoint->selected);
    EXPECT_TRUE(UndoNames().empty());
}

// The double click passes through three stages: look the tool up, launch it if it is available,
// and only after a successful launch close the panels and show progress. A failure at either of
// the first two ends in one alert sheet.
TEST_F(AuxletDoubleClickTest, ReopensTheToolThatMadeTheGroupOrSaysWhyNot)
{
    gPlanClickSeams.AuxletEntryForID = [](int32_t id) -> std::optional<AuxletEntryInfo> {
        RecordHookCall("AuxletEntryForID", std::to_string(id));
        // Only the id stored in the group is known, so a launch also shows that the lookup used
        // ownerToolID.
        if (id != 119)
            return std::nullopt;
        return AuxletEntryInfo{"Roofer", available};
    };
    gPlanClickSeams.LaunchAuxlet = [](int32_t id) {
        RecordHookCall("LaunchAuxlet", std::to_string(id));
        return launches;
    };
    const struct {
        bool available;
        bool launches;
        const char* alert;  // none when launched
    } cases[] = {
        {false, true, "The Auxlet 'Roofer' is currently being used."},
        {true, false, "Unable to launch Roofer"},
        {true, true, nullptr},
    };
    // One group serves all the cases, since neither a refusal nor a launch may change the plan.
    Objex* piece = ToolGroup();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert ? c.alert : "launched");
        shell.Clear();
        available = c.available;
        launches = c.launches;
        gCurTool = kArrowTool;
        Press(100, 100, 0, 2);
        // An unavailable tool is refused before any launch is tried. One that is available but
        // fails to start still counts as one call.
        EXPECT_EQ(shell.CountCalls("LaunchAuxlet"), c.available ? 1 : 0);
        // Only the row without an alert gets this far: the sheet and the closing of the panels
        // wait for the launch to succeed.
        EXPECT_EQ(shell.CountCalls("BeginAuxletProgressSheet"), c.alert ? 0 : 1);
        EXPECT_EQ(shell.CountCalls("CloseVisiblePanelsAndSaveState"), c.alert ? 0 : 1);
        if (c.alert) {
            // Stops the test when the count is wrong, since the next lines read the first alert.
            ASSERT_EQ(shell.alerts().size(), 1u);
            EXPECT_EQ(shell.alerts()[0].message, c.alert);
            EXPECT_TRUE(shell.alerts()[0].sheet);
        } else {
            EXPECT_TRUE(shell.alerts().empty());
        }
        // Nothing else changes: the selection stays, nothing tracks, no undo.
        EXPECT_TRUE(piece->firstPoint->selected);
        EXPECT_FALSE(piece->firstPoint->next->selected);
        EXPECT_EQ(view.trackingRuns, 0);
        EXPECT_TRUE(UndoNames().empty());
        EXPECT_EQ(gCurTool, kArrowTool);
    }
    EXPECT_EQ(shell.alerts().empty(), true);
}

// Every row opens a run, yet only some store an undo step, so the step depends on the tool and on
// what the run made, not on the run having taken place. The name " " is a step like any other and
// differs from null, which stands for no step.
TEST_F(PlanClicksTest, TheUndoStepAfterARunFollowsTheToolTable)
{
    const struct {
        int16_t tool;
        bool onObject;
        const char* undo;  // none: no undo step
        bool textSheet;
    } cases[] = {
        {kArrowTool, false, nullptr, false},
        {206, false, " ", false},
        {7300, false, nullptr, false},  // a click builds no roof: nothing to undo
        {7311, false, "Shed Roof Tool", false},  // no tracker, still its undo
        {207, false, nullptr, true},
        {kFilletTool, true, nullptr, false},  // no fillet made
        {kRotateTool, true, "Rotate", false},
        {7508, false, nullptr, false},  // a click makes no sprinkler
        {7700, false, nullptr, false},  // a click makes no rectangle and brings the arrow back
    };
    Objex* line = Polyline();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        shell.Clear();
        view.trackingRuns = 0;
        // A run can leave a selection behind; each case starts without one and selects the line
        // only if it needs it.
        SelectAllLayers(doc->itsLayers, kDeselect, 0);
        if (c.onObject)
            SelectObj(line, kSelect, 0);
        gCurTool = c.tool;
        // (100, 100) is the polyline's first corner; (-500, -500) is empty plan.
        Press(c.onObject ? 100 : -500, c.onObject ? 100 : -500);
        EXPECT_EQ(view.trackingRuns, 1);
        EXPECT_EQ(UndoNames(), c.undo ? std::vector<std::string>{c.undo} : std::vector<std::string>{});
        EXPECT_EQ(shell.CountCalls("OpenTextSheet"), c.textSheet ? 1 : 0);
    }
}

// The previous test shows that tools 206 and 207, given a release, store a step and open the text
// sheet. Here the events run out before any release, and neither may happen.
TEST_F(PlanClicksTest, ARunWhoseViewClosesStoresNoUndoStepAndOpensNoSheet)
{
    for (const int16_t tool : {int16_t{7300}, int16_t{206}, int16_t{207}}) {
        SCOPED_TRACE(tool);
        shell.Clear();
        // A new script, because the one from the constructor already holds a release.
        view.drag = ScriptedTrackEvents();  // no release: the source closes
        view.drag.Add(TrackEventKind::kMouseDragged, 10, 10);
        gCurTool = tool;
        Press(-500, -500);
        EXPECT_EQ(view.trackingRuns > 0, true);
        EXPECT_TRUE(UndoNames().empty());
        EXPECT_EQ(shell.CountCalls("OpenTextSheet"), 0);
    }
}

// Runs one tool over scripts of different lengths: with 0, 1 and 3 drags before the release, each
// run must come to an end and leave the tracking state and the mouse capture cleared.
TEST_F(PlanClicksTest, AScriptedDragEndsItsRunWhateverTheTrackerReads)
{
    // The sprinkler reads the mouse on after the release; the script ends
    // first, so the run ends with nothing made. (The engine's cycle tests
    // count the calls per event.)
    for (const int drags : {0, 1, 3}) {
        SCOPED_TRACE(drags);
        shell.Clear();
        // Starts from an empty script in each pass, so neither the constructor's release nor the
        // drags of the pass before come ahead of this one's.
        view.drag = ScriptedTrackEvents();
        const POINT points[] = {{10, 10}, {20, 15}, {30, 25}};
        for (int i = 0; i < drags; ++i)
            view.drag.Add(TrackEventKind::kMouseDragged, points[i].x, points[i].y);
        view.drag.Add(TrackEventKind::kMouseUp, 99, 99);
        gCurTool = 7508;
        Press(-50, -40);
        EXPECT_EQ(gTrackingMouse, 0);
        EXPECT_EQ(gTrackingObject, 0);
        EXPECT_EQ(gMouseCaptured, 0);
        EXPECT_TRUE(UndoNames().empty());
    }
}

// The request is set by hand here, before the press. Without it a click of tool 7700 brings the
// arrow back, so ending on the wall tool shows that the request wins. The flag must be 0
// afterwards, or the next run would switch tools as well.
TEST_F(PlanClicksTest, TheRunEndsOnTheWallToolATrackerAskedFor)
{
    gResetToWallTool = 1;
    gResetWallTool = kExteriorWallTool;
    gCurTool = 7700;
    Press(-50, -40);
    EXPECT_EQ(gCurTool, kExteriorWallTool);
    EXPECT_EQ(gResetToWallTool, 0);
}

// The press still selects the point under it, but the run then goes to the typed-entry seam: the
// view is never asked for events and no undo step is stored.
TEST_F(PlanClicksTest, KeyEntryTracksByTypedEntryInsteadOfTheCycle)
{
    Objex* line = Polyline();
    gCurTool = kKeyEntryTool;
    Press(100, 100);
    EXPECT_TRUE(line->firstPoint->selected);
    EXPECT_EQ(shell.CountCalls("TrackKeyEntry"), 1);
    EXPECT_EQ(view.trackingRuns, 0);
    EXPECT_TRUE(UndoNames().empty());
}

TEST_F(PlanClicksTest, TheVirtualRulerTakesThePressFirst)
{
    // Claims every point as being on the ruler, so the line's corner at (100, 100) lies under it
    // too and must stay unselected.
    gPlanClickSeams.PointInVirtualRuler = [](POINT) { return 2; };
    Objex* line = Polyline();
    Press(100, 100);
    EXPECT_EQ(shell.CountCalls("TrackVirtualRuler"), 1);
    EXPECT_FALSE(line->firstPoint->selected);
    EXPECT_EQ(gMouseCaptured, 0);
    // Not for the context-menu press.
    Press(100, 100, 0, 1, true);
    // The log was not cleared, so the count staying at 1 shows that the right press passed the
    // ruler by.
    EXPECT_EQ(shell.CountCalls("TrackVirtualRuler"), 1);
    EXPECT_EQ(shell.CountCalls("PopUpObjectContextMenu"), 1);
}

TEST_F(PlanClicksTest, AShownRulerIsDraggedWithTheViewsEvents)
{
    // Replaces the recording seams for the ruler, which is why the last check finds no recorded
    // calls to them.
    InstallVirtualRulerSeams();
    doc->itsVRVisible = 1;
    doc->itsVRStartPt = {0.0f, 0.0f};
    doc->itsVREndPt = {288.0f, 0.0f};
    // The script is replaced because its built-in release at (0, 0) would come before the drag.
    view.drag = ScriptedTrackEvents{};
    view.drag.Add(TrackEventKind::kMouseDragged, 154, 10);
    view.drag.Add(TrackEventKind::kMouseUp, 154, 10);
    // The press is on the middle of a ruler from 0 to 288. Dragging from (144, 0) to (154, 10)
    // moves it by 10 both ways, so the start goes from 0 to 10 and the far end from 288 to 298.
    Press(144, 0);
    EXPECT_FLOAT_EQ(doc->itsVRStartPt.floatH, 10.0f);
    EXPECT_FLOAT_EQ(doc->itsVRStartPt.floatV, 10.0f);
    EXPECT_FLOAT_EQ(doc->itsVREndPt.floatH, 298.0f);
    EXPECT_EQ(view.trackingRuns, 1);
    EXPECT_EQ(gMouseCaptured, 0);
    EXPECT_EQ(shell.CountCalls("PointInVirtualRuler") + shell.CountCalls("TrackVirtualRuler"), 0);
}

// The readout divides the kept size by the zoom once: at a zoom of 0.6 (a new
// metric plan's) a 100 x 50 outline still reads as its world size.
TEST_F(PlanClicksTest, TheSelectionSizeReadsTheWorldSizeAtAnyZoom)
{
    Polyline();
    settings->zoom = 0.6f;
    shell.Clear();
    // At a zoom of 0.6 the corner at 100 appears at 60 in the view, so this press lands on the
    // polyline's first corner.
    Press(60, 60);
    std::string shown;
    // Goes through all the calls and keeps the last text set, which is the one left showing.
    for (const auto& call : shell.calls())
        if (call.name == "SetStatusBarText")
            shown = call.detail;
    std::string width;
    std::string depth;
    // The expected text is built with the same unit functions and settings, so the test does not
    // depend on how a length is written out.
    ConvertInchesToStr(GetInchesFromWorld(ConvertScreenToWorld(100.0f, settings, false), settings), &width);
    ConvertInchesToStr(GetInchesFromWorld(ConvertScreenToWorld(50.0f, settings, false), settings), &depth);
    EXPECT_EQ(shown, "Width: " + width + ", Depth: " + depth);
}

// The three numbers are width, height and depth. For the polyline they come from 200 - 100 = 100,
// a flat 0, and 150 - 100 = 50, each size converted to world units.
TEST_F(PlanClicksTest, ThePressKeepsTheSelectionSizeExceptOnAWall)
{
    Objex* line = Polyline();
    Objex* wall = Wall({{0, 300}, {400, 300}});
    Press(100, 100);
    EXPECT_FLOAT_EQ(gWidthHeightDepth[0], ConvertScreenToWorld(100.0f, settings, false));
    EXPECT_FLOAT_EQ(gWidthHeightDepth[1], 0.0f);
    EXPECT_FLOAT_EQ(gWidthHeightDepth[2], ConvertScreenToWorld(50.0f, settings, false));
    EXPECT_GE(shell.CountCalls("ClearStatusBar") + shell.CountCalls("SetStatusBarText"), 1);
    (void)line;

    // A marker that none of the measurements here would produce: if 7 is still there after the
    // press on the wall, nothing was written.
    gWidthHeightDepth[0] = gWidthHeightDepth[1] = gWidthHeightDepth[2] = 7.0f;
    Press(200, 300);
    EXPECT_EQ(gClickInfo.hitObject == wall || IsObjectSelected(wall), true);
    EXPECT_EQ(gWidthHeightDepth[0], 7.0f);
    EXPECT_EQ(gWidthHeightDepth[2], 7.0f);

    // Nothing selected: nothing to measure.
    Press(-500, -500);
    // A press that leaves nothing selected does write, and replaces the marker with 0.
    EXPECT_EQ(gWidthHeightDepth[0], 0.0f);
}

// Takes away one requirement at a time. An ordinary arrow press at (-500, -500) would deselect the
// line and start the marquee, so a line that is still selected and a run count of 0 show that the
// press stopped early.
TEST_F(PlanClicksTest, APressWithoutDocumentSettingsOrToolChangesNothing)
{
    Objex* line = Polyline();
    SelectObj(line, kSelect, 0);
    DocState* kept = doc->itsDocState;
    const struct {
        const char* name;
        bool document;
        bool settings;
        int16_t tool;
    } cases[] = {{"no document", false, true, kArrowTool},
                 {"no settings", true, false, kArrowTool},
                 {"no tool", true, true, kNoTool}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.redisplays = 0;
        gCurDocument = c.document ? doc : nullptr;
        doc->itsDocState = c.settings ? kept : nullptr;
        gCurTool = c.tool;
        Press(-500, -500);
        // Put back before the checks, so that they, and the cases after this one, work with a
        // complete document again.
        gCurDocument = doc;
        doc->itsDocState = kept;
        EXPECT_TRUE(IsObjectSelected(line));
        EXPECT_EQ(view.trackingRuns, 0);
        // Even a press that does nothing else redraws the view, exactly once.
        EXPECT_EQ(view.redisplays, 1);
        EXPECT_TRUE(UndoNames().empty());
    }
}

}  // namespace

namespace {

// The line has only its first point selected, and the double click falls between the first two, at
// (120, 100). With the contour rule on, all three points must end up selected and no run may
// start.
TEST_F(PlanClicksTest, UnderTheContourRuleADoubleClickOnAContourLineSelectsItWhole)
{
    ScopedReplacement<PlanClickRules()> rules(PlanClickRulesFor, [] {
        // Starts from the host's rules and changes two of them, so everything else about the press
        // stays as in the other tests.
        PlanClickRules r = HostPlanClickRules();
        r.doubleClickReopens = false;
        r.doubleClickSelectsTopoLines = true;
        return r;
    });
    Objex* line = Loose(kTopoLineObj, {{100, 100}, {140, 100}, {140, 140}});
    AppendObjectToLayer(line, doc->itsCurLayer);
    UpdateObjectBounds(line);
    SelectPoint(line->firstPoint, kSelect, 0);
    gCurTool = kArrowTool;
    view.trackingRuns = 0;
    Press(120, 100, 0, 2);
    EXPECT_EQ(view.trackingRuns, 0) << "no drag follows a double click";
    EXPECT_TRUE(IsEntireObjectSelected(line));
    DeleteObj(line);
}

}  // namespace
