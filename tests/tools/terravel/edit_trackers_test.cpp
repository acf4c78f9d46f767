// The terrain tool's shape topography tools and its resize and rotate
// trackers: the rectangle, oval and multigon make closed contour lines, the
// arc an open one, each at the working elevation and edited point by point;
// every mouse up of a resize or rotate brings the terrain up to date.

#include "engine/model/conversion.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/tracking/tracking_cycle.h"
#include "tests/engine/tracking/overlay_view.h"
#include "tests/engine/tracking/tracking_fixture.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/topo_commands.h"
#include "tools/terravel/terrain_edit_trackers.h"

#include <gtest/gtest.h>

namespace {

// Plays mouse gestures by writing the global pointer state and calling the trackers with their
// begin, drag and end phases, then checks the resulting object, the selection or
// gTopoGridNeedsUpdate. One fixture serves the shape, resize and rotate tools, the other scripts
// whole moves. Each holds a replacement that puts a terrain function into a host slot for the
// fixture's lifetime. The update flag is global and stays set after a gesture, so it has to be
// cleared before the gesture under test.
class TerrainEditTrackersTest : public TrackingTest {
protected:
    void SetUp() override
    {
        TrackingTest::SetUp();
        GridStep(0.0f);
        SetCurrentPlanView(&view);
        // The elevation that new contour lines must take over; the shape test looks for this 48 in
        // their penWidth.
        settings->workingElevation = 48.0f;
        gShellServices.IsLiveViewVisible = [] { return false; };
    }
    void TearDown() override
    {
        // The view is a member of the fixture, so the global reference to it is cleared before the
        // member is destroyed.
        SetCurrentPlanView(nullptr);
        TrackingTest::TearDown();
    }

    // A drag from the origin to (100, 80), released.
    Objex* Release(int16_t tool)
    {
        // Only the end phase is sent, so everything a real press and drag would have recorded is
        // written here first. Screen (100, 80) stands for world x 100 and z 80: the plan lies in x
        // and z, and y is the height.
        gCurTool = tool;
        gDownX = gDownY = gDownZ = 0.0f;
        gStartMouse = POINT{0, 0};
        gEndMouse = POINT{100, 80};
        gUpX = 100.0f;
        gUpY = 0.0f;
        gUpZ = 80.0f;
        return TrackTopoShape(100, 80, 100.0f, 0.0f, 80.0f, kTrackEnd);
    }

    OverlayOnlyView view;
    // Conversions to another object type go through the terrain tool's version while the fixture
    // lives.
    ScopedReplacement<void(Objex*, int32_t)> convert_{ConvertObjectType, &TerrainConvertObjectType};
};

TEST_F(TerrainEditTrackersTest, ShapeToolsMakeContourLinesEditedPointByPoint)
{
    struct Case {
        int16_t tool;
        uint8_t closed;
    };
    for (const Case& c : {Case{kRectangleTopoTool, 1}, Case{kOvalTopoTool, 1}, Case{kArcTopoTool, 0},
                          Case{kMultigonTopoTool, 1}}) {
        SCOPED_TRACE(c.tool);
        Objex* line = Release(c.tool);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->type, kTopoLineObj);
        EXPECT_EQ(line->closed, c.closed);
        // An optionValue of 1 marks a line edited point by point; with 0 it is handled as a whole,
        // as the move tests show.
        EXPECT_EQ(line->optionValue, 1);
        // A contour line keeps its elevation in penWidth, in screen units, so the working
        // elevation is converted before comparing.
        EXPECT_FLOAT_EQ(line->penWidth, ConvertWorldToScreen(48.0f, settings, false));
        EXPECT_GE(line->pointCount, 2);
    }
}

TEST_F(TerrainEditTrackersTest, AClickWithAShapeToolMakesNothing)
{
    gCurTool = kRectangleTopoTool;
    // Press and release coincide, so the shape has no extent, and the tracker must return null
    // instead of a collapsed contour.
    gStartMouse = gEndMouse = POINT{10, 10};
    gUpX = gDownX = 10.0f;
    gUpZ = gDownZ = 10.0f;
    EXPECT_EQ(TrackTopoShape(10, 10, 10.0f, 0.0f, 10.0f, kTrackEnd), nullptr);
}

TEST_F(TerrainEditTrackersTest, EveryMouseUpOfAResizeOrRotateUpdatesTheTerrain)
{
    gTopoGridNeedsUpdate = 0;
    TerravelTrackRotate(0.0f, 0.0f, 0.0f, kTrackBegin);
    // The press alone must leave the terrain as it is; the update is due at the release.
    EXPECT_EQ(gTopoGridNeedsUpdate, 0);
    TerravelTrackRotate(0.0f, 0.0f, 0.0f, kTrackEnd);
    EXPECT_EQ(gTopoGridNeedsUpdate, 1) << "a still click with nothing selected still updates";
    // The rotate left the flag at 1; unless it is cleared, the check after the resize would pass
    // whatever the resize did.
    gTopoGridNeedsUpdate = 0;
    TerravelTrackScale(0.0f, 0.0f, kTrackBegin);
    TerravelTrackScale(0.0f, 0.0f, kTrackEnd);
    EXPECT_EQ(gTopoGridNeedsUpdate, 1);
}

TEST(TerrainShapeTools, AreConstrainedAsTheHostsShapeToolsButTheCircularArc)
{
    EXPECT_EQ(ShapeToolOfTopoTool(kRectangleTopoTool), kRectangleTool);
    EXPECT_EQ(ShapeToolOfTopoTool(kOvalTopoTool), kOvalTool);
    EXPECT_EQ(ShapeToolOfTopoTool(kArcTopoTool), kArcTool);
    EXPECT_EQ(ShapeToolOfTopoTool(kMultigonTopoTool), kMultigonTool);
    // The circular arc maps to itself instead of to a host tool, and a number that is none of the
    // shape tools gives no value at all.
    EXPECT_EQ(ShapeToolOfTopoTool(kCircularArcTopoTool), kCircularArcTopoTool);
    EXPECT_EQ(ShapeToolOfTopoTool(7512), std::nullopt);
}

}  // namespace

// ---- the move tracker ----

#include "engine/model/selection.h"
#include "engine/tracking/translate_tracker.h"
#include "tests/engine/tracking/drag_fixture.h"

namespace {

class TerrainMoveTest : public DragTest {
protected:
    void SetUp() override
    {
        DragTest::SetUp();
        gCurTool = kArrowTool;
        gShellServices.IsLiveViewVisible = [] { return false; };
        gTopoGridNeedsUpdate = 0;
    }

    // Plays a full gesture from D to C through the replaced slot, with phases 1, 2 and 3 as press,
    // drag and release. The order matters: the click info is in place before the press,
    // dragCurrent before the drag phase and the up position before the release, since the globals
    // must already describe each phase when it is tracked.
    void Move(const ClickInfo& click, Vector3 D, Vector3 C)
    {
        gClickInfo = click;
        Press(D);
        TrackTranslate(D.x, D.y, D.z, 1);
        gTrackState.dragCurrent = C;
        TrackTranslate(C.x, C.y, C.z, 2);
        gUpX = C.x;
        gUpY = C.y;
        gUpZ = C.z;
        TrackTranslate(C.x, C.y, C.z, 3);
    }

    // Makes a closed square of side 100 with its first corner at (x, 0) and optionValue 0, so it
    // moves as a whole unless a test raises the level. The bounds are refreshed once the points
    // are in place.
    Objex* Contour(float x, int16_t type = kTopoLineObj)
    {
        Objex* line = Make(type, {{x, 0}, {x + 100, 0}, {x + 100, 100}, {x, 100}}, true);
        line->optionValue = 0;
        UpdateObjectBounds(line);
        return line;
    }

    static ClickInfo Hit(Objex* object)
    {
        ClickInfo click;
        click.hit = 1;
        click.hitObject = object;
        return click;
    }

    ScopedReplacement<void(float, float, float, int16_t)> move_{TrackTranslate, &TerravelTrackTranslate};
};

TEST_F(TerrainMoveTest, AContourLineDraggedPastThePlotEdgeGoesThereAndTheTerrainIsUpdated)
{
    Objex* line = Contour(2000.0f);
    SelectObj(line, kSelect, 0);
    // The pointer travels 600 in x, from 2050 to 2650, so the first corner must go from 2000 to
    // 2600 with no stop at the edge.
    Move(Hit(line), {2050, 0, 50}, {2650, 0, 50});
    EXPECT_NEAR(line->firstPoint->position.x, 2600.0f, 1e-3f) << "the host's drag stops at 2300";
    EXPECT_EQ(gTopoGridNeedsUpdate, 1);
}

TEST_F(TerrainMoveTest, AStillClickLeavesTheTerrain)
{
    Objex* line = Contour(0.0f);
    SelectObj(line, kSelect, 0);
    // Press, drag and release share one point, so nothing moves and no update may be asked for.
    Move(Hit(line), {50, 0, 50}, {50, 0, 50});
    EXPECT_EQ(gTopoGridNeedsUpdate, 0);
}

TEST_F(TerrainMoveTest, APressOnAPointDragsItOnlyWhenTheLineIsEditedByPoints)
{
    for (const auto& [level, pointAlone] : {std::pair{0, false}, std::pair{1, true}}) {
        SCOPED_TRACE(level);
        // Each round starts with nothing selected, so the previous round cannot influence which
        // points are dragged.
        SelectAllLayers(doc->itsLayers, kDeselect, 0);
        Objex* line = Contour(0.0f);
        line->optionValue = level;
        SelectObj(line, kSelect, 0);
        ClickInfo click = Hit(line);
        click.pointHit = 1;
        click.hitPoint = line->firstPoint;
        Move(click, {0, 0, 0}, {0, 0, 30});
        EXPECT_FLOAT_EQ(line->firstPoint->position.z, 30.0f);
        // The second corner tells the two cases apart: at level 0 it follows the drag to z 30 with
        // the whole line, at level 1 it stays at 0 while the pressed corner moves alone.
        EXPECT_FLOAT_EQ(line->firstPoint->next->position.z, pointAlone ? 0.0f : 30.0f);
        DeleteObj(line);
    }
}

TEST_F(TerrainMoveTest, APressOnASegmentSelectsTheExcavationOrTheWholeLineButNotALineEditedByPoints)
{
    for (const auto& [type, level, whole] : {std::tuple{int16_t{kExcavationObj}, 0, true},
                                             std::tuple{int16_t{kTopoLineObj}, 0, true},
                                             std::tuple{int16_t{kTopoLineObj}, 1, false}}) {
        // Joins type and level in one number, so a failure names its case: the last digit is the
        // level.
        SCOPED_TRACE(type * 10 + level);
        SelectAllLayers(doc->itsLayers, kDeselect, 0);
        Objex* object = Contour(0.0f, type);
        object->optionValue = level;
        // Deselects again now that the object exists, so whatever is selected afterwards comes
        // from the press.
        SelectAllLayers(doc->itsLayers, kDeselect, 0);
        ClickInfo click = Hit(object);
        click.segmentHit = 1;
        click.hitPoint = object->firstPoint;
        click.segmentEnd = object->firstPoint->next;
        gClickInfo = click;
        Press({50, 0, 0});
        // Only the press is played, because the selection is decided there. With no release to
        // follow, the capture flag is reset by hand before the object is deleted.
        TrackTranslate(50, 0, 0, 1);
        EXPECT_EQ(IsEntireObjectSelected(object), whole);
        gMouseCaptured = 0;
        DeleteObj(object);
    }
}

}  // namespace
