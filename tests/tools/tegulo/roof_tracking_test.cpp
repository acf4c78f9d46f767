// The roof tool's tracking dispatch through the shared tracking cycle: the
// edit tools move roof objects and draw a selection rectangle from anything
// else, the shed roof does nothing, the dormer cut-out takes the polyline
// angle constraint, and the wall-assisted roofs name exterior walls.

#include "tools/tegulo/roof_tracking.h"

#include "engine/model/dispatch.h"
#include "engine/model/selection.h"
#include "engine/tracking/constraints.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/roof_trackers.h"
#include "engine/tracking/slots.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/tracking_cycle.h"
#include "tests/engine/tracking/roof_fixture.h"
#include "tools/tegulo/replacements.h"

#include <vector>

namespace {

// CountPolyAngle takes the place of the angle constraint in one test. It leaves both coordinate
// pointers untouched, so the number of calls is the only thing that test can read from it.
int sPolyAngleCalls = 0;
void CountPolyAngle(float, float, float*, float*, uint8_t) { ++sPolyAngleCalls; }

// Routes the engine's replaceable tracking and selection functions to the tool's versions. The
// replacements are members, so they last as long as the fixture of one test, and the tests can
// call the engine's names, such as TrackFourPtRoof, and reach the tool's code.
class RoofTrackingTest : public RoofTest {
protected:
    ScopedReplacement<void(int32_t, int32_t, float, float, float, int16_t)> track_{TrackObject, &TeguloTrackObject};
    ScopedReplacement<void(POINT, float*, float*, float*, uint8_t, const ClickInfo*, uint8_t)> evaluate_{
        EvaluatePoint, &TeguloEvaluatePoint};
    ScopedReplacement<void(int32_t, int32_t, float, float, float, int16_t)> four_{TrackFourPtRoof,
                                                                                 &TeguloTrackFourPtRoof};
    ScopedReplacement<void(int32_t, int32_t, float, float, float, int16_t)> three_{TrackThreePtRoof,
                                                                                  &TeguloTrackThreePtRoof};
    ScopedReplacement<bool(const Objex*)> selectable_{CanObjectBeSelected, &TeguloCanObjectBeSelected};
    ScopedReplacement<void(Objex*, uint8_t, int32_t, intptr_t)> selected_{SelectedObject, &TeguloSelectedObject};

    // Press at `from`, one drag event, release at `to`, the press hitting
    // what `hit` says (nothing when null).
    void DragFrom(POINT from, POINT to, const ClickInfo* hit)
    {
        // The drag event and the release share one point, so the whole movement is `to` minus
        // `from`: {350, 300} to {390, 300} is a shift of 40 in x.
        ScriptedTrackEvents events;
        events.Add(TrackEventKind::kMouseDown, from.x, from.y);
        events.Add(TrackEventKind::kMouseDragged, to.x, to.y);
        events.Add(TrackEventKind::kMouseUp, to.x, to.y);
        // Takes the place of a null `hit`, so Drag gets a valid pointer for a press on empty
        // ground too.
        ClickInfo none;
        Drag(events, hit ? hit : &none);
    }

    // A wall from two points, 200 long on z = 0. The subtype is what makes it an exterior wall,
    // which the wall-assisted roof tools ask for.
    Objex* Structure()
    {
        Objex* wall = Wall({{0, 0}, {200, 0}});
        wall->subtype = kExteriorWallSubtype;
        return wall;
    }

    // A closed square with sides of 100 whose first point has x = 300. The tests compare against
    // that 300 to see whether the panel moved or turned.
    Objex* Panel() { return Make(kRoofPanelObj, {{300, 300}, {400, 300}, {400, 400}, {300, 400}}, true); }

    static float FirstX(const Objex* o) { return o->firstPoint->position.x; }
};

TEST_F(RoofTrackingTest, TheArrowDrawsASelectionRectangleFromAWallAndMovesAPanel)
{
    Objex* wall = Structure();
    Objex* panel = Panel();
    // Both objects are selected before either drag, so an object that stays put does so because of
    // what the press hit and not because it was left out of the selection.
    SelectObj(wall, kSelect, 0);
    SelectObj(panel, kSelect, 0);
    gCurTool = kArrowTool;
    ClickInfo onWall = SegmentHit(wall, 0);
    DragFrom({100, 0}, {160, 60}, &onWall);
    EXPECT_FLOAT_EQ(FirstX(wall), 0.0f) << "the wall stays where the host put it";
    EXPECT_FLOAT_EQ(FirstX(panel), 300.0f);
    ClickInfo onPanel = SegmentHit(panel, 0);
    // The shift is 40 in x, so the panel's first point goes from 300 to 340. The wall must still
    // be at 0 after it.
    DragFrom({350, 300}, {390, 300}, &onPanel);
    EXPECT_FLOAT_EQ(FirstX(panel), 340.0f);
    EXPECT_FLOAT_EQ(FirstX(wall), 0.0f);
}

TEST_F(RoofTrackingTest, TheRotateToolTurnsAPanelAndDrawsASelectionRectangleFromASlopeArrow)
{
    Objex* panel = Panel();
    Objex* arrow = Make(kRoofArrowObj, {{330, 330}, {370, 330}});
    SelectObj(panel, kSelect, 0);
    SelectObj(arrow, kSelect, 0);
    gCurTool = kRotateTool;
    ClickInfo onArrow = SegmentHit(arrow, 0);
    // The press hits the arrow while the panel is selected as well, so a rotation started by
    // mistake would show on either of them.
    DragFrom({350, 330}, {350, 420}, &onArrow);
    EXPECT_FLOAT_EQ(FirstX(arrow), 330.0f);
    EXPECT_FLOAT_EQ(FirstX(panel), 300.0f) << "nothing turned";
    ClickInfo onPanel = SegmentHit(panel, 0);
    DragFrom({350, 300}, {350, 420}, &onPanel);
    // Only the fact of a turn is checked, not its angle: the first corner has to leave x = 300.
    EXPECT_NE(FirstX(panel), 300.0f) << "the panel turned";
}

TEST_F(RoofTrackingTest, TheShedRoofToolChangesNothing)
{
    Objex* panel = Panel();
    gCurTool = kShedRoofTool;
    DragFrom({10, 10}, {90, 90}, nullptr);
    // The panel being first on the layer and having no successor shows that no object was added
    // before or after it.
    EXPECT_EQ(doc->itsCurLayer->firstObject, panel);
    EXPECT_EQ(panel->next, nullptr);
    EXPECT_FLOAT_EQ(FirstX(panel), 300.0f);
    EXPECT_EQ(shell.CountCalls("StoreUndo"), 0);
}

TEST_F(RoofTrackingTest, TheRegionAndDormerToolsStepByThePolylineAngleAndTheSkylightDoesNot)
{
    // Local to this test, since the other tests need the real constraint. It ends with the test
    // body.
    ScopedReplacement<void(float, float, float*, float*, uint8_t)> counted(SnapCursorToPolyAngleConstraint,
                                                                          &CountPolyAngle);
    for (const auto& [tool, constrained] : {std::pair{kRoofRegionTool, true}, std::pair{kRoofDormerTool, true},
                                            std::pair{kRoofSkylightTool, false}}) {
        SCOPED_TRACE(tool);
        gCurTool = tool;
        // Reset for each tool, or the two calls of the region tool would be counted again for the
        // dormer.
        sPolyAngleCalls = 0;
        float x = 0, y = 0, z = 0;
        // The point is evaluated once with no click info and once with an empty one. A constrained
        // tool must call the constraint both times, which gives the 2 expected below.
        EvaluatePoint(POINT{37, 21}, &x, &y, &z, 1, nullptr, 1);
        ClickInfo hit;
        EvaluatePoint(POINT{37, 21}, &x, &y, &z, 1, &hit, 1);
        EXPECT_EQ(sPolyAngleCalls, constrained ? 2 : 0);
    }
}

TEST_F(RoofTrackingTest, AFourPointRoofNamesTheExteriorWallItNeeds)
{
    Objex* wall = Structure();
    gCurTool = 7307;
    // An empty click info stands for a press that hit no wall segment. The trackers read the hit
    // from this global, so it has to be set before each kTrackBegin.
    gClickInfo = ClickInfo{};
    TrackFourPtRoof(0, 0, 50, 0, 50, kTrackBegin);
    EXPECT_TRUE(shell.ShowedAlert("Exterior wall segment not found."));
    // The rest of the drag is sent although the press was refused, because the tracker has to
    // ignore it. A new roof would show up as wall->next.
    TrackFourPtRoof(0, 0, 60, 0, 60, kTrackKeep);
    TrackFourPtRoof(0, 0, 60, 0, 60, kTrackEnd);
    EXPECT_EQ(wall->next, nullptr) << "the drag after a refused press makes nothing";

    // Now the press does hit an exterior wall, but its segment has top style 2, which the tool
    // refuses as a gable. This alert therefore has another text than the one for a missing wall.
    wall->firstPoint->topStyle = 2;
    gClickInfo = SegmentHit(wall, 0);
    TrackFourPtRoof(0, 0, 50, 0, 50, kTrackBegin);
    ASSERT_FALSE(shell.alerts().empty());
    EXPECT_EQ(shell.alerts().back().message, "Unable to construct a four-point roof.");
    EXPECT_EQ(shell.alerts().back().informative,
              "The four-point roof tool does not support generating roofs for gable-style walls.");
    TrackFourPtRoof(0, 0, 60, 0, 60, kTrackEnd);
    EXPECT_EQ(wall->next, nullptr);

    // Back to a press on nothing: the gable segment hit above would otherwise still be in the
    // global for the three-point tool.
    gClickInfo = ClickInfo{};
    TrackThreePtRoof(0, 0, 50, 0, 50, kTrackBegin);
    EXPECT_EQ(shell.alerts().back().informative,
              "To create a three-point roof, click on an exterior wall segment and draw the mouse away from the "
              "segment.");
    // The host's trackers keep their own words.
    gClickInfo = ClickInfo{};
    // Called by its own name, so the replacement on TrackFourPtRoof is passed by.
    HostTrackFourPtRoof(0, 0, 50, 0, 50, kTrackBegin);
    EXPECT_EQ(shell.alerts().back().message, "Wall segment not found.");
}

TEST_F(RoofTrackingTest, TheRoofToolsOwnToolsNameTheirUndoSteps)
{
    // The two flags are true and false in all these calls, so the differences between the names
    // come from the tool number alone.
    EXPECT_EQ(TeguloUndoNameAfterTracking(7309, true, false), "Custom Roof Region");
    EXPECT_EQ(TeguloUndoNameAfterTracking(7310, true, false), "Dormer Cutout");
    EXPECT_EQ(TeguloUndoNameAfterTracking(7311, true, false), "Skylight");
    EXPECT_EQ(TeguloUndoNameAfterTracking(7312, true, false), "Shed Roof Tool");
    EXPECT_EQ(TeguloUndoNameAfterTracking(7300, true, false), "Gable Roof Tool");
}

}  // namespace
