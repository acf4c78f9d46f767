/*
 * Builds small wall structures in a real document, generates roofs over them and reads the
 * resulting panel objects back. Most tests follow one path: a closed wall gets a RoofState, its
 * options are set, GenerateRoof runs, and Panels collects what now lies on the document's layers.
 * The state has to exist before its options can be changed, and panels have to be collected again
 * after each generation because a new run can replace them. Other tests call the helpers around
 * that path directly: height policy, value limits, state handles, layer lookup and corner
 * validation.
 */
#include "tools/tegulo/roof/roof_generation.h"
#include "tools/tegulo/roof/roof_panels.h"
#include "tools/tegulo/roof/roof_sections.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/units.h"
#include "tests/support/engine_fixture.h"
#include "tests/tools/tegulo/roof/structure_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Gives each test a fresh document and a working panel drawer, with helpers to place walls on the
// first layer and to gather and measure the panels.
class RoofGenerationTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        NewDocument();
        // The drawer is process-wide and the section tests clear it in their TearDown, so it is
        // installed again for each test here.
        InstallRoofPanelDrawer();
    }

    Objex* Structure(const std::vector<std::pair<float, float>>& corners, std::vector<float> heights = {})
    {
        // The wall goes on the document's first layer. An empty height list leaves the heights to
        // the fixture.
        return BuildStructure(gCurDocument->itsLayers, corners, heights);
    }

    Objex* Box(float size = 200.0f) { return Structure({{0, 0}, {size, 0}, {size, size}, {0, size}}); }

    // Walks the top-level objects of each layer, so the arrow that hangs below a panel as its
    // child is not counted.
    static std::vector<Objex*> Panels()
    {
        std::vector<Objex*> panels;
        for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
            for (Objex* o = layer->firstObject; o; o = o->next)
                if (o->type == kRoofPanelObj)
                    panels.push_back(o);
        return panels;
    }

    static FloatRect Extent(const std::vector<Objex*>& panels)
    {
        // The bounds start inverted so that the first point replaces all four. With no panels they
        // stay inverted, which makes an empty result obvious in a comparison. Plan z goes to top
        // and bottom.
        FloatRect r{1e9f, 1e9f, -1e9f, -1e9f};
        for (Objex* panel : panels)
            for (Poinz* p = panel->firstPoint; p; p = p->next) {
                r.floatLeft = std::min(r.floatLeft, p->position.x);
                r.floatRight = std::max(r.floatRight, p->position.x);
                r.floatTop = std::min(r.floatTop, p->position.z);
                r.floatBottom = std::max(r.floatBottom, p->position.z);
            }
        return r;
    }
};

// A policy picks h from the point heights, and the wall's baseElevation and param3 are added to
// it. When all heights agree the policy has no effect, not even the custom one.
TEST_F(RoofGenerationTest, HeightPolicyAppliesOnlyWhenHeightsDiffer)
{
    struct Case {
        int32_t policy;
        float varied;  // h for heights 90, 90, 100, 100
    };
    // Heights 90, 90, 100, 100 give 90 for the lowest, 100 for the highest, 95 for the middle and
    // 123 for the custom value. The unknown policy 7 falls back to 96.
    const Case cases[] = {{0, 90.0f}, {1, 100.0f}, {2, 95.0f}, {3, 123.0f}, {7, 96.0f}};
    Objex* varied = Structure({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {90, 90, 100, 100});
    Objex* equal = Structure({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {80, 80, 80, 80});
    varied->baseElevation = 10.0f;
    varied->param3 = 2.0f;
    RoofState* variedState = CreateRoofStateForWall(varied);
    RoofState* equalState = CreateRoofStateForWall(equal);
    ASSERT_TRUE(variedState && equalState);
    for (const Case& c : cases) {
        for (RoofState* state : {variedState, equalState}) {
            state->options.adjustWallHeights = true;
            state->options.wallHeightPolicy = c.policy;
            state->options.customWallHeight = 123.0f;
        }
        // The offset is 10 + 2 = 12, so policy 2 expects 12 + 95 = 107.
        EXPECT_FLOAT_EQ(GetBasePanelElevationGivenPolicy(varied, variedState), 12.0f + c.varied) << c.policy;
        EXPECT_FLOAT_EQ(GetBasePanelElevationGivenPolicy(equal, equalState), 80.0f) << c.policy;
    }
    variedState->options.adjustWallHeights = false;
    // With adjustment off the leftover policy 7 is ignored: 12 + 90 = 102. Without a wall the
    // result is the plain fallback of 96, with no offset.
    EXPECT_FLOAT_EQ(GetBasePanelElevationGivenPolicy(varied, variedState), 102.0f);
    EXPECT_FLOAT_EQ(GetBasePanelElevationGivenPolicy(nullptr, variedState), 96.0f);
}

// Each validator rewrites the value in place, moving it to the nearer limit and leaving a value
// inside the range alone, as the last case shows.
TEST_F(RoofGenerationTest, TypedValuesAreCorrectedToTheLimits)
{
    struct Case {
        void (*validate)(float*);
        float typed;
        float shown;
    };
    const Case cases[] = {
        {ValidatePitchRatioValue, 0.5f, 1.0f},      {ValidatePitchRatioValue, 2000.0f, 1000.0f},
        {ValidatePitchAngleValue, 2.0f, 4.7636f},   {ValidatePitchAngleValue, 95.0f, 89.3124f},
        {ValidateSoffitDepthValue, -3.0f, 0.0f},    {ValidateSoffitDepthValue, 300.0f, 240.0f},
        {ValidateWallHeightValue, 0.0f, 1.0f},      {ValidateWallHeightValue, 12000.0f, 9999.0f},
        {ValidateBaseElevationValue, 2000.0f, 1200.0f}, {ValidateBaseElevationValue, -2000.0f, -1200.0f},
        {ValidatePitchRatioValue, 6.0f, 6.0f},
    };
    for (const Case& c : cases) {
        float value = c.typed;
        c.validate(&value);
        EXPECT_FLOAT_EQ(value, c.shown) << c.typed;
    }
    // The angle limits are the pitch limits converted: atan(1 / 12) is 4.7636 degrees and
    // atan(1000 / 12) is 89.3124. Changing one pair of limits means changing the other.
    EXPECT_NEAR(PitchToAngle(1.0), 4.7636, 1e-4);
    EXPECT_NEAR(PitchToAngle(1000.0), 89.3124, 1e-4);
    EXPECT_NEAR(AngleToPitch(PitchToAngle(7.5)), 7.5, 1e-9);
}

TEST_F(RoofGenerationTest, NewStructuresTakeTheDocumentsBuiltInDefaults)
{
    Objex* wall = Box();
    CurrentDocState()->unitSystem = 3;
    gRWWizOpts.pitchRatio = 4.0f;  // preferences never reach a new state
    RoofState* imperial = CreateRoofStateForWall(wall);
    ASSERT_TRUE(imperial);
    EXPECT_FLOAT_EQ(imperial->options.pitchRatio, 10.0f);
    EXPECT_FLOAT_EQ(imperial->options.soffitDepth, 18.0f);
    // The unit system is read when the state is created, so the same wall gets other defaults
    // after the switch.
    CurrentDocState()->unitSystem = 4;
    RoofState* metric = CreateRoofStateForWall(wall);
    ASSERT_TRUE(metric);
    EXPECT_FLOAT_EQ(metric->options.pitchRatio, 9.6f);
    EXPECT_FLOAT_EQ(metric->options.soffitDepth, 19.685039f);
    EXPECT_FLOAT_EQ(metric->options.customWallHeight, 94.48819f);
    // The wall reaches its newest state by handle; an open wall gets none.
    EXPECT_EQ(GetRoofState(wall), metric);
    // Closedness is checked at creation, even for a wall that already has a state.
    wall->closed = 0;
    EXPECT_EQ(CreateRoofStateForWall(wall), nullptr);
}

// A handle counts only if the state it names belongs to the asking wall. Otherwise a duplicated
// wall record would share, and change, the roof options of its source.
TEST_F(RoofGenerationTest, StateHandleOfACopiedRecordNamesNoState)
{
    Objex* a = Box();
    Objex* b = Box(100);
    ASSERT_TRUE(CreateRoofStateForWall(a));
    b->optionValue = a->optionValue;
    EXPECT_EQ(GetRoofState(b), nullptr);
    // Handles beyond the stored states and negative ones must give null rather than index outside
    // the list.
    b->optionValue = 9999;
    EXPECT_EQ(GetRoofState(b), nullptr);
    b->optionValue = -1;
    EXPECT_EQ(GetRoofState(b), nullptr);
}

TEST_F(RoofGenerationTest, GeneratedPanelsCarryTheirContract)
{
    Objex* wall = Box();
    RoofState* state = CreateRoofStateForWall(wall);
    ASSERT_TRUE(state);
    state->options.pitchRatio = 6.0f;
    state->options.soffitDepth = 18.0f;
    GenerateRoof(wall);
    const std::vector<Objex*> panels = Panels();
    ASSERT_EQ(panels.size(), 4u);  // a hip roof over a square
    for (Objex* panel : panels) {
        EXPECT_EQ(panel->planBits, 16);
        EXPECT_FLOAT_EQ(panel->penWidth, 6.0f);
        EXPECT_EQ(panel->textureID2, 1255);
        EXPECT_EQ(panel->color2.red, 0xE290);
        EXPECT_EQ(panel->color2.green, 0xE290);
        EXPECT_EQ(panel->color2.blue, 0xE290);
        EXPECT_EQ(PanelOwnerWallID(panel), wall->objectID);
        // Base 96 at the wall top, lowered by the soffit drop 18 / 12 x 6.
        EXPECT_FLOAT_EQ(panel->baseElevation, 96.0f - 9.0f);
        Objex* arrow = panel->firstChild;
        ASSERT_TRUE(arrow);
        EXPECT_EQ(arrow->type, kRoofArrowObj);
        EXPECT_EQ(arrow->penStyle, 6);
        ASSERT_EQ(arrow->pointCount, 2);
        const Vector3 a = arrow->firstPoint->position, b = arrow->firstPoint->next->position;
        // The arrow has a fixed plan length of 80, measured in x and z without height.
        EXPECT_NEAR(std::hypot(b.x - a.x, b.z - a.z), 80.0, 1e-3);
        // The arrow points down the slope: towards the eave, out of the house.
        const float centre = 100.0f;
        // The centre of the 200 x 200 box is (100, 100), so one number serves both axes. The
        // second arrow point must be the farther one.
        EXPECT_GT(std::hypot(b.x - centre, b.z - centre), std::hypot(a.x - centre, a.z - centre));
    }
}

TEST_F(RoofGenerationTest, SoffitPutsTheEavesTwiceItsDepthFurtherOut)
{
    Objex* wall = Box();
    RoofState* state = CreateRoofStateForWall(wall);
    ASSERT_TRUE(state);
    state->options.includeSoffit = false;
    GenerateRoof(wall);
    // The bare extent is stored as numbers before the roof is generated again, because the panels
    // it was measured from get replaced.
    const FloatRect bare = Extent(Panels());
    // Half the wall thickness, in plan units.
    const float half = ConvertWorldToScreen(wall->penWidth, CurrentDocState(), false) / 2.0f;
    EXPECT_NEAR(bare.floatLeft, -half, 1e-3);
    EXPECT_NEAR(bare.floatRight, 200.0f + half, 1e-3);
    // Without a soffit there is no drop, so the panels sit at the wall top.
    for (Objex* panel : Panels())
        EXPECT_FLOAT_EQ(panel->baseElevation, 96.0f);
    state->options.includeSoffit = true;
    state->options.soffitDepth = 18.0f;
    GenerateRoof(wall);  // replaces the first panels
    ASSERT_EQ(Panels().size(), 4u);
    const FloatRect soffit = Extent(Panels());
    // A depth of 18 moves the eaves out by 2 x 18 = 36 on each side. One x side and one z side are
    // checked.
    EXPECT_NEAR(soffit.floatLeft, bare.floatLeft - 36.0f, 1e-3);
    EXPECT_NEAR(soffit.floatBottom, bare.floatBottom + 36.0f, 1e-3);
}

// Locks protect panels from regeneration, and ownership by wall ID keeps one structure's run away
// from another's panels.
TEST_F(RoofGenerationTest, RegenerationKeepsLockedPanelsAndOtherStructuresPanels)
{
    Objex* house = Box();
    Objex* shed = Structure({{400, 0}, {500, 0}, {500, 100}, {400, 100}});
    ASSERT_TRUE(CreateRoofStateForWall(house) && CreateRoofStateForWall(shed));
    GetRoofState(house)->options.lockRoofPanelMovement = true;
    GenerateRoofsForAllStructures();
    ASSERT_EQ(Panels().size(), 8u);
    for (Objex* panel : Panels()) {
        if (PanelOwnerWallID(panel) != house->objectID)
            continue;
        for (Poinz* p = panel->firstPoint; p; p = p->next)
            EXPECT_TRUE(p->locked);
        // The lock covers the panel's outline and leaves the arrow's points free.
        EXPECT_FALSE(panel->firstChild->firstPoint->locked);
    }
    // Switching the option off does not unlock existing panels, so the old four still survive the
    // next run. The new four come out unlocked.
    GetRoofState(house)->options.lockRoofPanelMovement = false;
    GenerateRoof(house);  // the locked four stay, four new join them
    GenerateRoof(shed);   // the shed's unlocked four are replaced
    const std::vector<Objex*> panels = Panels();
    // House: 4 locked + 4 new = 8. Shed: 4 replaced by 4.
    EXPECT_EQ(std::count_if(panels.begin(), panels.end(), [&](Objex* p) { return PanelOwnerWallID(p) == house->objectID; }), 8);
    EXPECT_EQ(std::count_if(panels.begin(), panels.end(), [&](Objex* p) { return PanelOwnerWallID(p) == shed->objectID; }), 4);
}

// Flattening writes back to the wall: the gable codes on its own points become 0, so a later run
// sees hips even with the option off.
TEST_F(RoofGenerationTest, FlattenedGablesStayFlatAndOtherObjectsAreIgnored)
{
    Objex* wall = Box();
    for (Poinz* p = wall->firstPoint; p; p = p->next)
        p->topStyle = kGableShapeCode;
    RoofState* state = CreateRoofStateForWall(wall);
    ASSERT_TRUE(state);
    state->options.flattenGables = true;
    GenerateRoof(wall);
    for (Poinz* p = wall->firstPoint; p; p = p->next)
        EXPECT_EQ(p->topStyle, 0);
    // Four panels show that the cleared codes were used in this same run, since gable sides would
    // not get sections of their own.
    EXPECT_EQ(Panels().size(), 4u);

    Objex* open = Box(50);
    // An open wall and a null wall are passed over quietly, and the four panels from before remain
    // untouched.
    open->closed = 0;
    GenerateRoof(open);
    GenerateRoof(nullptr);
    EXPECT_EQ(Panels().size(), 4u);
}

// The point (50, 0) lies on the straight run from (0, 0) to (100, 0) and is marked invalid. Point
// 0 stays valid because its previous neighbour is the last point, so the check has to wrap around.
TEST_F(RoofGenerationTest, CollinearPointsStartNoSkeletonEdge)
{
    VertexPoint v[5];
    const float xz[5][2] = {{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (int i = 0; i < 5; ++i) {
        v[i].x = xz[i][0];
        v[i].z = xz[i][1];
    }
    ValidateWallVector(v, 5);
    EXPECT_TRUE(v[0].isValid);
    EXPECT_FALSE(v[1].isValid);
    EXPECT_TRUE(v[2].isValid && v[3].isValid && v[4].isValid);
}

// Layer IDs are positions counted from 1. Names match by exact case, an unknown name gives 0, and
// ID 0 leads to the current layer.
TEST_F(RoofGenerationTest, LayersByPositionAndName)
{
    EXPECT_EQ(GetLayerIDFromName("Second Floor"), 2);
    EXPECT_EQ(GetLayerIDFromName("second floor"), 0);
    EXPECT_EQ(GetLayerFromID(3), gCurDocument->itsLayers->next->next);
    EXPECT_EQ(GetLayerFromID(0), gCurDocument->itsCurLayer);
}

TEST_F(RoofGenerationTest, AStructureOnAnotherFloorGetsItsWholeRoofOnItsOwnLayer)
{
    Layer* attic = CreateLayer("Attic", 1, 1, nullptr);
    // The layer must be linked into the document, or Panels would not reach it.
    AppendLayerToDocument(attic);
    Objex* wall = BuildStructure(attic, {{0, 0}, {200, 0}, {200, 200}, {0, 200}});
    ASSERT_TRUE(CreateRoofStateForWall(wall));
    GenerateRoof(wall);
    const std::vector<Objex*> panels = Panels();
    ASSERT_EQ(panels.size(), 4u);
    for (Objex* panel : panels)
        EXPECT_EQ(panel->layer, attic);
}

// The slope of a cut piece must come from the uncut section, because the piece's own points no
// longer touch the eave.
TEST_F(RoofGenerationTest, AClippedPieceSlopesLikeItsWholeSection)
{
    // A triangle on the eave (0,0)-(100,0) and a strip cut out of it far
    // from the eave: both fall towards the eave.
    VertexPoint whole[3];
    const float wholeXZ[3][2] = {{0, 0}, {100, 0}, {50, 50}};
    VertexPoint strip[4];
    const float stripXZ[4][2] = {{30, 30}, {70, 30}, {65, 35}, {35, 35}};
    for (int i = 0; i < 3; ++i) {
        whole[i].x = wholeXZ[i][0];
        whole[i].z = wholeXZ[i][1];
    }
    for (int i = 0; i < 4; ++i) {
        strip[i].x = stripXZ[i][0];
        strip[i].z = stripXZ[i][1];
    }
    // Builds a section on the shared eave. It borrows the point array, which therefore has to
    // outlive the drawing call.
    auto section = [](VertexPoint* points, long count) {
        RoofSection s;
        s.drawPanel = true;
        s.pitch = 6.0f;
        s.eaveEndX = 100.0f;
        s.floorNumber = 1;
        s.points = points;
        s.pointCount = count;
        return s;
    };
    RoofSection a = section(whole, 3);
    DrawRoofPlane(a);
    RoofSection piece = section(strip, 4);
    // Hands the piece the outline it was cut from. Measured from the strip alone, with z from 30
    // to 35, the depth would differ from the triangle's 0 to 50.
    piece.unclippedPoints = whole;
    piece.unclippedCount = 3;
    DrawRoofPlane(piece);
    const std::vector<Objex*> panels = Panels();
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_FLOAT_EQ(panels[1]->param1, panels[0]->param1);
}

}  // namespace
