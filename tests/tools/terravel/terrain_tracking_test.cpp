// The terrain tool's drawing tools over scripted clicks after the press:
// contour lines open or closed by their points, pads always closed, at the
// working elevation on the landscape plan; the slope lot section tool's
// arrow gives contour lines or a section object; the slope lot tool makes nothing;
// only the slope tools are kept inside the plot; the snap leaves gSnapping
// off. And the settings of a new terrain and the save of a stale grid.

#include "engine/model/deleting.h"
#include "engine/model/lines.h"
#include "engine/model/working_plane.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_painter.h"
#include "engine/model/edit_state.h"
#include "engine/model/units.h"
#include "engine/model/terrain_grid.h"
#include "engine/tracking/grid_snap.h"
#include "engine/tracking/shape_trackers.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/tracking_cycle.h"
#include "engine/model/shell_services.h"
#include "tests/engine/tracking/overlay_view.h"
#include "tests/engine/tracking/tracking_fixture.h"
#include "tools/common/tool_selection.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain_launch.h"
#include "tools/terravel/terrain_panes.h"
#include "tools/terravel/terrain_tracking.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Drives the terrain tool's tracking code with scripted input. Slope tests send begin, keep and
// end through TrackObject, which track_ points at TerravelTrackObject for the life of the fixture,
// while Draw calls TrackTopo itself and feeds it clicks from a scripted event source. Results are
// read back from the document's current layer, the overlay paths and globals such as
// gMouseCaptured and gTopoGridNeedsUpdate.
class TerrainTrackingTest : public TrackingTest {
protected:
    void SetUp() override
    {
        TrackingTest::SetUp();
        GridStep(0.0f);
        SetCurrentPlanView(&view);
        // Every line made by Draw takes its elevation from this value, which the first test looks
        // for in penWidth.
        settings->workingElevation = 48.0f;
        gShellServices.IsLiveViewVisible = [] { return false; };
    }
    void TearDown() override
    {
        // The view is a member of this fixture and dies with it, so the global pointer to it is
        // cleared before that happens.
        SetCurrentPlanView(nullptr);
        TrackingTest::TearDown();
    }

    // A press at the origin, its release, clicks at the corners, Escape.
    Objex* Draw(int16_t tool, const std::vector<std::pair<int32_t, int32_t>>& corners)
    {
        gCurTool = tool;
        ScriptedTrackEvents events;
        // Each corner is a drag followed by a press at the same spot: the drag brings the pending
        // point there and the press fixes it.
        for (const auto& [h, v] : corners) {
            events.Add(TrackEventKind::kMouseDragged, h, v);
            events.AddMouseDown(h, v);
        }
        // Escape ends the run of clicks. The points already placed stay, and the finished object
        // is still returned.
        events.Add(TrackEventKind::kKeyDown, 0, 0, 0, kEscapeKeyCode);
        // The source holds a pointer to events, so it is declared after them and goes first when
        // the function returns.
        const ScopedTrackEventSource source(&events);
        // Mouse and model positions both start at the origin, so the press itself supplies the
        // first point and the corners supply the rest.
        gStartMouse = gEndMouse = POINT{0, 0};
        gDownX = gDownY = gDownZ = 0.0f;
        gMouseCaptured = 1;
        // The begin call must not return an object yet. The one that was built comes from the end
        // call.
        EXPECT_EQ(TrackTopo(0, 0, 0, 0, 0, kTrackBegin), nullptr);
        return TrackTopo(0, 0, 0, 0, 0, kTrackEnd);
    }

    OverlayOnlyView view;
    ScopedReplacement<void(int32_t, int32_t, float, float, float, int16_t)> track_{TrackObject, &TerravelTrackObject};
};

TEST_F(TerrainTrackingTest, LinesAndPadsCloseByTheirToolAndPoints)
{
    // Closing is switched on for every case, so the first one shows that the setting alone does
    // not close a line.
    const ScopedGlobal<uint8_t> closing(gClosePolyTool, 1);
    struct Case {
        const char* name;
        int16_t tool;
        std::vector<std::pair<int32_t, int32_t>> corners;
        uint8_t closed;
        int32_t subtype;
    };
    // The press at the origin counts as a point. One corner therefore gives two points, too few to
    // close a contour line, and two corners give three, which close. A pad is closed even with
    // two.
    const Case cases[] = {
        {"two-point line stays open", kStraightTopoTool, {{200, 0}}, 0, 0},
        {"three-point line closes", kStraightTopoTool, {{200, 0}, {200, 200}}, 1, 0},
        {"two-point pad is closed", kBuildingPadTool, {{200, 0}}, 1, kBuildingPadSubtype},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Objex* line = Draw(c.tool, c.corners);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->type, kTopoLineObj);
        EXPECT_EQ(line->closed, c.closed);
        EXPECT_EQ(line->subtype, c.subtype);
        EXPECT_EQ(line->planBits, 128);
        EXPECT_EQ(line->optionValue, 1) << "edited point by point";
        // penWidth holds the elevation of a contour line, in screen units, hence the conversion of
        // the 48 set in SetUp.
        EXPECT_FLOAT_EQ(line->penWidth, ConvertWorldToScreen(48.0f, settings, false));
        EXPECT_EQ(gTopoGridNeedsUpdate, 1) << "the hidden 3D view leaves the grid out of date";
        DeleteLayerObjects(doc->itsCurLayer);
    }
}

// A drag of the slope lot section tool from the press to (x, z), the mouse
// moved `pixels` on screen; whether the overlay showed the arrow meanwhile.
bool DragSlopeArrow(float downX, float downZ, float x, float z, bool shift, int32_t pixels)
{
    gCurTool = kSlopeLotSectionTool;
    gDownX = downX;
    gDownY = 0.0f;
    gDownZ = downZ;
    // The screen distance is given apart from the model distance, so a test can pair a long model
    // drag with a mouse that hardly moved.
    gStartMouse = POINT{0, 0};
    gEndMouse = POINT{pixels, 0};
    gMouseCaptured = 1;
    const ScopedGlobal<int16_t> modifiers(gTrackModifiers, shift ? kTrackShift : int16_t{0});
    // These calls reach the terrain tool only while the fixture's track_ replacement is in place,
    // so the helper works only inside a TerrainTrackingTest.
    TrackObject(0, 0, downX, 0.0f, downZ, kTrackBegin);
    TrackObject(pixels, 0, x, 0.0f, z, kTrackKeep);
    // The overlay has to be read between the keep and the end, because the end call clears the
    // arrow's paths.
    const bool shown = !CurrentDynamicDrawEngine()->areAllPathsEmpty();
    TrackObject(pixels, 0, x, 0.0f, z, kTrackEnd);
    return shown;
}

// Copies the layer's linked list into a vector in list order, so that tests can count and index
// the objects. An empty layer gives an empty vector.
std::vector<Objex*> LayerObjects(const Layer* layer)
{
    std::vector<Objex*> objects;
    for (Objex* o = layer->firstObject; o; o = o->next)
        objects.push_back(o);
    return objects;
}

TEST_F(TerrainTrackingTest, ASlopeArrowSnapsTo15DegreesAndGivesContoursAtTheDescent)
{
    const ScopedGlobal<float> descent(CurrentDocState()->slopeDescent, 30.0f);
    struct Case {
        float dragged, expected;  // degrees
        bool shift;
    };
    // Without shift the angle goes to the nearest multiple of 15: 52 is 7 away from 45 and 8 from
    // 60, so it becomes 45, and 358 wraps round to 0. With shift, 52 stays as dragged.
    const Case cases[] = {{52.0f, 45.0f, false}, {358.0f, 0.0f, false}, {52.0f, 52.0f, true}};
    for (const Case& c : cases) {
        // Adding 1000 for shift tells the two 52 degree cases apart in a failure message: the
        // shifted one shows as 1052.
        SCOPED_TRACE(c.dragged + (c.shift ? 1000.0f : 0.0f));
        float dx = 0.0f, dz = 0.0f;
        GetPointFromLengthAndAngle(DegreesToRadians(c.dragged), 120.0f, &dx, &dz);
        EXPECT_TRUE(DragSlopeArrow(0.0f, 0.0f, dx, dz, c.shift, 100)) << "the arrow follows the mouse";
        const std::vector<Objex*> lines = LayerObjects(doc->itsCurLayer);
        ASSERT_EQ(lines.size(), 2u);
        // The order of the two lines on the layer is left open, so the elevations are compared as
        // a minimum and a maximum.
        const float elevations[2] = {lines[0]->penWidth, lines[1]->penWidth};
        // The drop is 120 times the sine of 30 degrees, which is 60: the arrow's length counts
        // along the slope. With the tangent it would be about 69.3.
        EXPECT_FLOAT_EQ(std::min(elevations[0], elevations[1]), -60.0f) << "120 long at 30 degrees";
        EXPECT_FLOAT_EQ(std::max(elevations[0], elevations[1]), 0.0f);
        for (const Objex* line : lines) {
            EXPECT_EQ(line->type, kTopoLineObj);
            const Vector3& a = line->firstPoint->position;
            const Vector3& b = line->firstPoint->next->position;
            float length = 0.0f;
            const float across = RadiansToDegrees(GetLineLengthAndAngle(a.x, a.z, b.x, b.z, &length));
            // A contour runs across the arrow, so 90 is added to the arrow's angle. Either end of
            // the line may come first, so both sides are taken modulo 180, and the 360 keeps a
            // negative angle from giving a negative remainder. For a 45 degree arrow, a measured
            // -45 becomes 315 and then 135, as expected.
            EXPECT_NEAR(std::fmod(across + 360.0f, 180.0f), std::fmod(c.expected + 90.0f, 180.0f), 0.05f);
        }
        EXPECT_TRUE(CurrentDynamicDrawEngine()->areAllPathsEmpty());
        EXPECT_EQ(gMouseCaptured, 0);
        // The next case expects exactly two objects on the layer, so this one's lines must go.
        DeleteLayerObjects(doc->itsCurLayer);
    }
}

TEST_F(TerrainTrackingTest, ASlopeArrowMissingThePlotStaysASectionAndAClickMakesNothing)
{
    // A static can be counted up by a lambda without captures. It outlives the test, so it is set
    // to zero at the start of each run.
    static int resets;
    resets = 0;
    gShellServices.SelectStandardTool = [](bool) { ++resets; };
    const ScopedGlobal<float> descent(CurrentDocState()->slopeDescent, 25.0f);
    // The model distance is 300, but the mouse moved only 5 pixels. The screen distance decides,
    // so this is a click and no object is made.
    DragSlopeArrow(0.0f, 0.0f, 300.0f, 0.0f, false, 5);
    EXPECT_EQ(doc->itsCurLayer->firstObject, nullptr) << "a click";
    EXPECT_EQ(resets, 1) << "a click returns to the standard tool";
    EXPECT_EQ(gMouseCaptured, 0);
    EXPECT_TRUE(CurrentDynamicDrawEngine()->areAllPathsEmpty());

    // The arrow lies far outside the plot, where no contours come of it, so the section object
    // itself stays on the layer.
    DragSlopeArrow(100000.0f, 100000.0f, 100120.0f, 100000.0f, false, 100);
    const std::vector<Objex*> objects = LayerObjects(doc->itsCurLayer);
    ASSERT_EQ(objects.size(), 1u);
    const Objex* section = objects[0];
    EXPECT_EQ(section->type, kSlopeLotSectionObj);
    EXPECT_FALSE(section->closed);
    EXPECT_EQ(section->planBits, 128);
    ASSERT_EQ(section->pointCount, 2);
    // The descent angle is kept on both points of the section, so reading either one gives 25.
    for (const Poinz* point = section->firstPoint; point; point = point->next)
        EXPECT_FLOAT_EQ(point->startHeight, 25.0f);
    // The far end stays where it was dragged. Tracking takes the coordinates as they are passed
    // in, and holding a point inside the plot is the work of TerravelConstrainPoint.
    EXPECT_FLOAT_EQ(section->firstPoint->next->position.x, 100120.0f);
    EXPECT_TRUE(CurrentDynamicDrawEngine()->areAllPathsEmpty());
    // The count is still the 1 from the click: a drag that leaves a section does not return to the
    // standard tool.
    EXPECT_EQ(resets, 1);
}

TEST_F(TerrainTrackingTest, TheSlopeLotToolMakesNothing)
{
    gCurTool = kSlopeLotTool;
    gMouseCaptured = 0;
    TrackObject(10, 10, 10.0f, 0.0f, 10.0f, kTrackBegin);
    TrackObject(10, 10, 10.0f, 0.0f, 10.0f, kTrackEnd);
    EXPECT_EQ(doc->itsCurLayer->firstObject, nullptr);
}

TEST_F(TerrainTrackingTest, OnlyTheSlopeToolsAreKeptInsideThePlot)
{
    settings->viewOrientation = 2;
    for (const int16_t tool : {kStraightTopoTool, kSlopeLotSectionTool}) {
        gCurTool = tool;
        // The point is outside on both axes and with opposite signs, so an upper and a lower limit
        // are tried in one call.
        float x = 5000.0f, y = 0.0f, z = -5000.0f;
        TerravelConstrainPoint(0.0f, 0.0f, 0.0f, &x, &y, &z);
        const bool kept = tool == kSlopeLotSectionTool;
        // The plot reaches 2400 from the origin here. The section tool's point is pulled back to
        // that edge, while the contour tool's point passes through unchanged.
        EXPECT_EQ(x, kept ? 2400.0f : 5000.0f) << tool;
        EXPECT_EQ(z, kept ? -2400.0f : -5000.0f) << tool;
    }
}

TEST_F(TerrainTrackingTest, TheSnapLeavesTheRulesOfTerrainObjects)
{
    for (const int16_t snap : {int16_t{500}, int16_t{501}}) {
        // The snap mode is put back at the end of each round, so neither mode carries over into
        // the next round or the next test.
        const ScopedGlobal<int16_t> mode(gCurSnap, snap);
        gCurTool = kStraightTopoTool;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        TerravelEvaluatePoint(POINT{40, 40}, &x, &y, &z, 1, nullptr, 1);
        EXPECT_FALSE(gSnapping) << snap;
    }
}

TEST_F(TerrainTrackingTest, WithResetToolsOffOnlyAPressReturnsToTheStandardTool)
{
    static int resets;
    resets = 0;
    gShellServices.SelectStandardTool = [](bool) { ++resets; };
    const ScopedGlobal<uint8_t> preference(gResetStdTool, 0);
    TerravelResetStandardTool(true);
    EXPECT_EQ(resets, 0) << "a finished click keeps the tool";
    {
        // The inner block limits the flag to this one call. The same argument that did nothing
        // above now resets, although the preference is still off.
        const ScopedGlobal<uint8_t> pressed(gPressResetsTool, 1);
        TerravelResetStandardTool(true);
    }
    EXPECT_EQ(resets, 1) << "the right press resets";
    // A plain assignment is enough, since the ScopedGlobal above still restores the value from
    // before the test.
    gResetStdTool = 1;
    TerravelResetStandardTool(false);
    EXPECT_EQ(resets, 2);
}

TEST_F(TerrainTrackingTest, ANewTerrainOfAMetricDesignHasHalfMetreCellsAndMetres)
{
    settings->unitSystem = 4;
    settings->foundationPlanColor = RGBColor{1, 2, 3};
    settings->floorPlanColor = RGBColor{4, 5, 6};
    settings->landscapePlanColor = RGBColor{0, 192, 0};
    // The bounds make a lot of 2400 by 1200 screen units, the two numbers converted in the size
    // checks below.
    settings->lotBounds.floatLeft = -1200.0f;
    settings->lotBounds.floatRight = 1200.0f;
    settings->lotBounds.floatTop = -600.0f;
    settings->lotBounds.floatBottom = 600.0f;
    SetUpNewTerrainDocState(settings);
    // Half a metre is 0.5 times 39.370079, or about 19.685 inches, which is then converted to
    // screen units.
    EXPECT_FLOAT_EQ(settings->terrainGridSpacing, ConvertWorldToScreen(0.5f * 39.370079f, settings, false));
    EXPECT_EQ(settings->lotSizeUnit, 2);
    // For a metric design lotSizeFeet holds metres in spite of its name: the world size in inches
    // times 0.0254.
    EXPECT_NEAR(settings->lotSizeFeet.floatH, ConvertScreenToWorld(2400.0f, settings, false) * 0.0254f, 1e-3);
    EXPECT_NEAR(settings->lotSizeFeet.floatV, ConvertScreenToWorld(1200.0f, settings, false) * 0.0254f, 1e-3);
    EXPECT_EQ(settings->foundationPlanColor.green, 2) << "the foundation keeps its colour";
    // The landscape plan now has the floor plan's green, 5, while the 192 it had before is found
    // in gTopoColor.
    EXPECT_EQ(settings->landscapePlanColor.green, 5);
    EXPECT_EQ(gTopoColor.green, 192);
    EXPECT_EQ(settings->currentPlan, 128);
    // 130 is 128 plus 2, so both of these plan bits must be set. The mask leaves the other bits
    // open.
    EXPECT_EQ(settings->visiblePlans & 130, 130);
}

TEST_F(TerrainTrackingTest, AnImperialDesignKeepsItsGridSpacing)
{
    settings->unitSystem = 3;
    settings->terrainGridSpacing = 96.0f;
    // The unit is read before the call and compared afterwards, so the test depends on no
    // particular default.
    const int16_t units = settings->lotSizeUnit;
    SetUpNewTerrainDocState(settings);
    EXPECT_EQ(settings->terrainGridSpacing, 96.0f);
    EXPECT_EQ(settings->lotSizeUnit, units);
}

TEST_F(TerrainTrackingTest, EscapeDuringTheRegenerationOfASaveWritesNothing)
{
    // The process id keeps test runs side by side from sharing a file. A leftover is removed as
    // well, so that the existence check at the end speaks only of this save.
    const std::string path = ::testing::TempDir() + "terravel_escape_" + std::to_string(::getpid()) + ".qto";
    std::remove(path.c_str());
    gCurTool = kStraightTopoTool;
    // With closing off, the second line stays open although it has three points.
    const ScopedGlobal<uint8_t> closing(gClosePolyTool, 0);
    ASSERT_NE(Draw(kStraightTopoTool, {{200, 0}}), nullptr);
    Objex* second = Draw(kStraightTopoTool, {{0, 200}, {300, 300}});
    ASSERT_NE(second, nullptr);
    second->penWidth += 100.0f;  // two heights: the ray cast runs and polls Escape
    // Only a grid marked as out of date is regenerated during the save, and that regeneration is
    // where Escape is noticed.
    gTopoGridNeedsUpdate = 1;
    // Cleared first, so that the 1 expected below can only come from this save.
    gAZFSaveCanceled = 0;
    const ScopedReplacement<void()> grid(SetupTopoGrid, &TerrainSetupTopoGrid);
    gShellServices.TakeMainWindowEscape = [] { return true; };
    EXPECT_FALSE(SaveTerrainDocument(path));
    EXPECT_EQ(gAZFSaveCanceled, 1);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The services are global and this hook has no scoped guard, so the answer is set back by
    // hand. Otherwise a later regeneration would be cancelled too.
    gShellServices.TakeMainWindowEscape = [] { return false; };
}

}  // namespace
