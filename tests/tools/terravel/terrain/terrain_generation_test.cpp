/*
 * Tests the terrain height grid from its size through the ray cast between contours to the
 * stamping of building pads. A test sets the plot, adds contours or pads and generates, which
 * fills the shared global grid that the checks then read node by node. Pads go on after the ray
 * cast, and smooth ones also change the ground around them. Other tests call the sweep, the scene
 * or a single ray directly, and some use the hidden panel or a scripted Escape to see what an
 * update leaves behind.
 */
#include "tests/tools/terravel/terrain/terrain_fixture.h"
#include "tools/terravel/terrain/terrain_pads.h"
#include "tools/terravel/terrain/terrain_ray_scene.h"
#include "tools/terravel/terrain/terrain_settings.h"

#include "engine/model/planar_polygons.h"
#include "engine/model/render_flags.h"
#include "engine/render/ground_cutouts.h"
#include "engine/render/render_interrupt.h"

#include <cmath>
#include <limits>

namespace {

class TerrainGridTest : public TerrainFixture {
protected:
    // Generation as the "Generate Topography" command asks for it.
    void Generate()
    {
        // The flag makes the generation run whatever the panel and the settings say. It is cleared
        // at once, or later updates in the same test would be forced too.
        gForceTopoSetup = 1;
        SetLotElevation();
        gForceTopoSetup = 0;
    }
};

TEST_F(TerrainGridTest, TheGridCoversTheExtentsWithTheLastNodesBeyondTheEdges)
{
    UsePlot(2400.0f, 72.0f);
    SetupTopoGrid();
    ASSERT_NE(gTopographyGrid, nullptr);
    // 4800 / 72 is 66.67, rounded up to 67 patches so that the last node lies 24 past the edge and
    // no strip is left uncovered. The host's version rounds down to 66.
    EXPECT_EQ(gTopoRowCnt, 67);
    EXPECT_EQ(gTopoColumnCnt, 67);
    EXPECT_EQ(TopoGridHeightCount(gTopoRowCnt, gTopoColumnCnt), 68u * 68u);
    EXPECT_FLOAT_EQ(-2400.0f + gTopoColumnCnt * 72.0f, 2424.0f);
    // The host keeps whole patches only.
    HostSetupTopoGrid();
    EXPECT_EQ(gTopoRowCnt, 66);
}

TEST_F(TerrainGridTest, PatchSizesThatCannotMakeAGridLeaveNone)
{
    for (float patch : {0.0f, -72.0f, std::numeric_limits<float>::quiet_NaN(), 1e-6f,
                        std::numeric_limits<float>::infinity()}) {
        // A good grid is built first, so the test proves that a bad patch size removes an existing
        // grid and does not merely fail to make one. The tiny patch would ask for 4.8 billion
        // patches a side, and an infinite one for none.
        UsePlot(2400.0f, 72.0f);
        SetupTopoGrid();
        Settings().terrainGridSpacing = patch;
        SetupTopoGrid();
        EXPECT_EQ(gTopographyGrid, nullptr) << patch;
        EXPECT_EQ(gTopoRowCnt, 0) << patch;
        EXPECT_EQ(gTopoColumnCnt, 0) << patch;
    }
}

TEST_F(TerrainGridTest, WithThePanelHiddenNothingIsComputedUnlessForced)
{
    UsePlot(2400.0f, 100.0f);
    sPanelShown = false;
    SetupTopoGrid();
    EXPECT_EQ(gTopographyGrid, nullptr);
    // The work is put off, not dropped: the flag records that a render is due when the panel is
    // shown.
    EXPECT_TRUE(gRenderOnShow);

    gForceTopoSetup = 1;
    SetupTopoGrid();
    gForceTopoSetup = 0;
    ASSERT_NE(gTopographyGrid, nullptr);
    // The 7 is a marker that the contours of 0 and 100 would not leave over the whole grid, so a
    // recomputed grid is told from an untouched one.
    std::fill(gTopographyGrid, gTopographyGrid + TopoGridHeightCount(gTopoRowCnt, gTopoColumnCnt), 7.0f);
    Contour({{-2400, -1200}, {2400, -1200}}, 0.0f);
    Contour({{-2400, 1200}, {2400, 1200}}, 100.0f);

    gTopoSettings.generateWhenNeeded = 1;
    gRenderOnShow = 0;
    UpdateTopo();
    EXPECT_EQ(Grid(), std::vector<float>(Grid().size(), 7.0f));
    // With the panel hidden the old heights stay, but the grid is marked out of date.
    EXPECT_TRUE(gTopoGridNeedsUpdate);
    EXPECT_TRUE(gRenderOnShow);

    // Edits only mark the grid while the settings do not ask for generation.
    sPanelShown = true;
    gTopoSettings.generateWhenNeeded = 0;
    gTopoGridNeedsUpdate = 0;
    UpdateTopo();
    EXPECT_EQ(Node(0, 0), 7.0f);
    EXPECT_TRUE(gTopoGridNeedsUpdate);

    gTopoSettings.generateWhenNeeded = 1;
    // Now the panel is shown and the settings ask for generation, so the grid is computed and the
    // mark cleared. Node 24, 24 lies midway between 0 and 100 and gets 50.
    UpdateTopo();
    EXPECT_FALSE(gTopoGridNeedsUpdate);
    EXPECT_FLOAT_EQ(Node(24, 24), 50.0f);
    EXPECT_EQ(shell.CountCalls("InitializeTopoProgressIndicator"), 1);
    EXPECT_EQ(shell.CountCalls("ResetTopoProgressIndicator"), 1);
    // The indicator advances once per node, and 48 patches give 49 nodes each way.
    EXPECT_EQ(shell.CountCalls("SetTopoProgressIndicatorValue"), 49 * 49);
}

TEST_F(TerrainGridTest, NoContourLeavesZeroAndOneElevationFillsTheGridWithoutPads)
{
    UsePlot(2400.0f, 72.0f);
    Generate();
    ASSERT_NE(gTopographyGrid, nullptr);
    EXPECT_EQ(Grid(), std::vector<float>(68 * 68, 0.0f));

    Contour({{-2000, -1000}, {2000, -1000}}, 48.0f);
    Contour({{-2000, 1000}, {2000, 1000}}, 48.0f);
    Pad(0, 0, 300, 48.0f, true);
    // Polls from the first generation are dropped, so the 3 below counts the two contours and the
    // pad of the second one alone.
    sPolls = 0;
    Generate();
    // With one elevation in use the whole grid takes it, even the nodes beyond the ends of the
    // contours.
    EXPECT_EQ(Grid(), std::vector<float>(68 * 68, 48.0f));
    EXPECT_EQ(sPolls, 3);  // one poll per object of the driver; no pad pass
}

TEST_F(TerrainGridTest, TheNodeMidwayBetweenTwoContoursIsTheirMean)
{
    UsePlot(2400.0f, 100.0f);
    Contour({{-2400, -1200}, {2400, -1200}}, 0.0f);
    Contour({{-2400, 1200}, {2400, 1200}}, 100.0f);
    Generate();
    EXPECT_FLOAT_EQ(Node(24, 24), 50.0f);
    // Heights rise from the 0 line to the 100 line along every column.
    EXPECT_LT(Node(18, 24), Node(24, 24));
    // Row 18 is at z = -600 and row 30 at 600, on either side of the middle row at 0.
    EXPECT_GT(Node(30, 24), Node(24, 24));
    // The third argument is the reach of the rays. 20000 goes well past both contours, while the
    // 100 used below stops short of lines that are 1200 away.
    EXPECT_FLOAT_EQ(GetIntersectingAveragedValue(0.0f, 0.0f, 20000.0f, 0.125f), 50.0f);
    // Far from both lines no ray meets them.
    EXPECT_EQ(GetIntersectingAveragedValue(0.0f, 0.0f, 100.0f, 0.125f), kNoTopoValue);
}

TEST_F(TerrainGridTest, TheQualitySetsTheSweepAndIsClampedToTheSlider)
{
    struct Case {
        float quality;
        size_t angles;
        float last;
    };
    // The expected numbers fit a step of 10.5 minus the quality, in degrees: 5 gives 5.5 and so 33
    // angles from 0 to 176. Quality is held between 1 and 10; at 10.5 the step would be 0 and the
    // sweep would never end. NaN falls back to the result for 5, and -3 is taken as 1, with a step
    // of 9.5.
    for (const Case& c : {Case{5.0f, 33, 176.0f}, Case{10.0f, 360, 179.5f}, Case{10.5f, 360, 179.5f},
                          Case{50.0f, 360, 179.5f}, Case{std::numeric_limits<float>::quiet_NaN(), 33, 176.0f},
                          Case{-3.0f, 19, 171.0f}}) {
        const TopoSweep sweep = BuildTopoSweep(c.quality, 100.0f);
        EXPECT_EQ(sweep.degrees.size(), c.angles) << c.quality;
        EXPECT_FLOAT_EQ(sweep.degrees.back(), c.last) << c.quality;
    }
}

TEST_F(TerrainGridTest, CurvedContoursAreCastAsTheirEightChords)
{
    Objex* curve = Contour({{-1000, 0}, {1000, 0}}, 10.0f);
    curve->firstPoint->outTangent = {0.0f, 0.0f, 3000.0f};
    curve->firstPoint->next->inTangent = {0.0f, 0.0f, -3000.0f};
    // The tangents were set by hand and push the curve away from its end points, so the old bounds
    // no longer fit.
    RecomputeObjectBounds(curve);
    const TopoRayScene scene = BuildTopoRayScene(gCurDocument, 0.125f);
    ASSERT_EQ(scene.lines.size(), 1u);
    EXPECT_EQ(scene.lines[0].chordCount, 8u);
    // A closed line adds its closing segment; a sharp pad is no contour at all.
    Pad(0, 0, 100, 5.0f, true);
    Pad(0, 0, 100, 5.0f, false);
    const TopoRayScene more = BuildTopoRayScene(gCurDocument, 0.125f);
    ASSERT_EQ(more.lines.size(), 2u);
    // The smooth pad has four corners, so three straight segments and the closing one, each a
    // single chord.
    EXPECT_EQ(more.lines[1].chordCount, 4u);
    // The sharp pad is counted as an object although it adds no line to the scene.
    EXPECT_EQ(more.objectCount, 3u);
}

TEST_F(TerrainGridTest, CrossingsFarOutOnThePlanStillCount)
{
    Contour({{30500, -100}, {30500, 100}}, 10.0f);
    Float3DRect box;
    box.floatLeft = 30200.0f;
    box.floatRight = 30800.0f;
    float distance = 0.0f, elevation = 0.0f;
    // The ray runs from 30200 to 30800 and meets the contour at 30500, so the distance from its
    // start is 300.
    ASSERT_TRUE(GetIntersectingDistAndElev(30200.0f, 0.0f, 30800.0f, 0.0f, box, &distance, &elevation, 0.125f));
    EXPECT_FLOAT_EQ(distance, 300.0f);
    EXPECT_FLOAT_EQ(elevation, 10.0f);
    // A parallel ray meets nothing.
    box.floatLeft = box.floatRight = 30400.0f;
    box.floatBack = -500.0f;
    box.floatFront = 500.0f;
    EXPECT_FALSE(GetIntersectingDistAndElev(30400.0f, -500.0f, 30400.0f, 500.0f, box, &distance, &elevation, 0.125f));
}

// Adds a sloping ground, so that a pad's flat height stands out from the nodes around it.
class TerrainPadTest : public TerrainGridTest {
protected:
    // A ramp rising along x from 0 at the left edge to 240 at the right.
    void Ramp()
    {
        UsePlot(2400.0f, 100.0f);
        Contour({{-2400, -2400}, {-2400, 2400}}, 0.0f);
        Contour({{2400, -2400}, {2400, 2400}}, 240.0f);
    }
    // Row and column of the node at the origin: -2400 + 24 x 100 = 0.
    static constexpr int32_t kCentre = 24;
};

TEST_F(TerrainPadTest, ASmoothPadMeetsTheGroundAllRoundAndASharpOneLeavesItAlone)
{
    Ramp();
    Generate();
    const std::vector<float> ramp = Grid();

    Objex* sharp = Pad(0, 0, 250, 120.0f, true);
    Generate();
    for (int32_t r = 0; r <= gTopoRowCnt; ++r)
        for (int32_t c = 0; c <= gTopoColumnCnt; ++c) {
            // The pad reaches 250 from the centre, so nodes at 0, 100 and 200 are inside and the
            // one at 300 is not: two steps each way.
            const bool inside = std::abs(r - kCentre) <= 2 && std::abs(c - kCentre) <= 2;
            EXPECT_FLOAT_EQ(Node(r, c), inside ? 120.0f : ramp[r * 49 + c]) << r << "," << c;
        }

    // The same pad is switched over, so any change in the ground around it comes from the slope
    // setting alone.
    SetPadSharpSlopes(sharp, false);
    Generate();
    EXPECT_FLOAT_EQ(Node(kCentre, kCentre), 120.0f);
    // One patch beyond each side the ground is near the pad's height, where
    // the ramp alone was far below and above it left and right.
    EXPECT_LT(ramp[kCentre * 49 + kCentre - 3], 100.0f);
    EXPECT_GT(ramp[kCentre * 49 + kCentre + 3], 140.0f);
    for (auto [r, c] : {std::pair{kCentre, kCentre - 3}, {kCentre, kCentre + 3}, {kCentre - 3, kCentre},
                        {kCentre + 3, kCentre}})
        EXPECT_NEAR(Node(r, c), 120.0f, 8.0f) << r << "," << c;
}

TEST_F(TerrainPadTest, OverlappingPadsTakeTheLaterOnesHeight)
{
    Ramp();
    Pad(-200, 0, 300, 50.0f, true);
    Pad(200, 0, 300, 80.0f, true);
    Generate();
    // The pads cover x from -500 to 100 and from -100 to 500. The centre node lies in both and
    // takes the 80 of the later one; the node at x = -400 lies only in the first and keeps 50.
    EXPECT_FLOAT_EQ(Node(kCentre, kCentre), 80.0f);
    EXPECT_FLOAT_EQ(Node(kCentre, kCentre - 4), 50.0f);
}

TEST_F(TerrainPadTest, TheBoxShortcutStampsExactlyTheNodesInsideTheOutline)
{
    Ramp();
    Generate();
    const std::vector<float> ramp = Grid();
    // The centre is off the nodes and one side is bent by the tangents below, so the outline and
    // its box differ and a stamp of the whole box would be caught.
    Objex* pad = Pad(130, -70, 420, 75.0f, true);
    Poinz* corner = pad->firstPoint->next;
    corner->outTangent = {300.0f, 0.0f, 400.0f};
    corner->next->inTangent = {-200.0f, 0.0f, 300.0f};
    RecomputeObjectBounds(pad);
    Generate();
    // The count goes in as the number of corners and is passed by address, because a flattened
    // curve needs more points. The inside test must use the value it holds afterwards.
    int32_t count = pad->pointCount;
    PlaneVertex* polygon = CreatePlanarPolygon(pad->firstPoint, &count);
    ASSERT_NE(polygon, nullptr);
    int inside = 0;
    for (int32_t r = 0; r <= gTopoRowCnt; ++r)
        for (int32_t c = 0; c <= gTopoColumnCnt; ++c) {
            PlaneVertex node{};
            node.x = -2400.0f + c * 100.0f;
            node.z = -2400.0f + r * 100.0f;
            const bool in = IsPointInsideXZPolygon(&node, polygon, count);
            inside += in;
            // Compared exactly, since a sharp pad must write its own height inside and leave the
            // other nodes untouched.
            EXPECT_EQ(Node(r, c), in ? 75.0f : ramp[r * 49 + c]) << r << "," << c;
        }
    // The polygon belongs to the test and has to be freed here.
    DeletePlanarPolygon(polygon);
    // Guards against an outline that contains nothing, which the loop would pass. The plain square
    // alone would hold 8 x 8 = 64 nodes.
    EXPECT_GT(inside, 60);
}

TEST_F(TerrainPadTest, EscapeDuringTheRayCastLeavesOnlyThePads)
{
    Ramp();
    Pad(0, 0, 250, 120.0f, false);
    sEscapeAtPoll = 4;  // after the driver's three, the ray cast's first
    Generate();
    for (int32_t r = 0; r <= gTopoRowCnt; ++r)
        for (int32_t c = 0; c <= gTopoColumnCnt; ++c) {
            const bool inside = std::abs(r - kCentre) <= 2 && std::abs(c - kCentre) <= 2;
            // The ray cast stopped before it wrote a height, so the ground is 0 everywhere but on
            // the pad, which is stamped even after the break.
            EXPECT_EQ(Node(r, c), inside ? 120.0f : 0.0f) << r << "," << c;
        }
    EXPECT_TRUE(gBreakOpenGLRender);
    // The stopped grid stays out of date, though the pads went on.
    EXPECT_TRUE(gTopoGridNeedsUpdate);
    EXPECT_GE(shell.CountCalls("ClearStatusBar"), 1);

    // The next generation starts afresh.
    sEscapeAtPoll = -1;
    Generate();
    EXPECT_FALSE(gTopoGridNeedsUpdate);
    EXPECT_FLOAT_EQ(Node(0, 0), 0.0f);
    // Column 40 is at x = 1600, well up the ramp, so a height above 150 shows that the contours
    // were used this time.
    EXPECT_GT(Node(kCentre, 40), 150.0f);
}

TEST_F(TerrainGridTest, TopoInUseNeedsAGridAndATerrainLine)
{
    UsePlot(2400.0f, 100.0f);
    OfType(kExcavationObj, 0);
    Generate();
    // An excavation counts as terrain for selection but does not bring the grid into use.
    EXPECT_FALSE(TopoInUse());
    OfType(kSlopeLotSectionObj, 0);
    EXPECT_TRUE(TopoInUse());
    // The call also stores its answer in this global.
    EXPECT_TRUE(gTopoInUse);
    InstallTopoGrid(nullptr, 0, 0);
    // The slope section is still there, so the missing grid alone makes the answer false.
    EXPECT_FALSE(TopoInUse());
}

}  // namespace
