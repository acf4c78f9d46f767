/*
 * Tests how the plot's size settings become extents in plan units, and the terrain rules for
 * selecting, saving, showing and moving objects. Most tests write the document settings or build a
 * few objects, call one function and read the settings or objects back. Objects changed by hand
 * get their bounds recomputed first, because the extents and the centring are measured from those
 * bounds.
 */
#include "tests/tools/terravel/terrain/terrain_fixture.h"

#include <cmath>

namespace {

class PlotExtentTest : public TerrainFixture {};

TEST_F(PlotExtentTest, ThePlotSizeGivesExtentsCentredOnTheOrigin)
{
    struct Case {
        float width, depth;
        int16_t unit;
        float keptWidth, keptDepth;
        float x, z;
    };
    // Unit 1 counts 12 inches and unit 2 counts 39.37, and a plan unit is half an inch, so half
    // the plot in units equals its full size in inches: 200 x 12 = 2400. Sizes are capped at 10000
    // and 3000. The last case has an unknown unit and a negative width: it is measured like unit
    // 1, the extent uses the size without its sign, and the setting stays -10.
    for (const Case& c : {Case{200, 200, 1, 200, 200, 2400, 2400}, Case{15000, 100, 1, 10000, 100, 120000, 1200},
                          Case{1000, 500, 2, 1000, 500, 39370, 19685}, Case{5000, 4000, 2, 3000, 3000, 118110, 118110},
                          Case{-10, 20, 7, -10, 20, 120, 240}}) {
        Settings().lotSizeFeet = {c.width, c.depth};
        Settings().lotSizeUnit = c.unit;
        ComputeLotSize(&Settings());
        EXPECT_FLOAT_EQ(Settings().lotSizeFeet.floatH, c.keptWidth) << c.width;
        EXPECT_FLOAT_EQ(Settings().lotSizeFeet.floatV, c.keptDepth) << c.width;
        const FloatRect& e = Settings().lotBounds;
        EXPECT_NEAR(e.floatRight, c.x, c.x * 1e-6f) << c.width;
        EXPECT_FLOAT_EQ(e.floatLeft, -e.floatRight) << c.width;
        EXPECT_NEAR(e.floatBottom, c.z, c.z * 1e-6f) << c.width;
        EXPECT_FLOAT_EQ(e.floatTop, -e.floatBottom) << c.width;
    }
}

TEST_F(PlotExtentTest, TheGridOriginIsClampedIntoTheNewExtents)
{
    // The plot below reaches 2400 across and 1200 in depth, so 5000 is pulled back to 2400 and
    // -9000 to -1200. The height of 3 is no plan coordinate and stays.
    Settings().origin3D = {5000.0f, 3.0f, -9000.0f};
    Settings().lotSizeFeet = {200, 100};
    Settings().lotSizeUnit = 1;
    ComputeLotSize(&Settings());
    EXPECT_FLOAT_EQ(Settings().origin3D.floatH, 2400.0f);
    EXPECT_FLOAT_EQ(Settings().origin3D.floatD, -1200.0f);
    EXPECT_FLOAT_EQ(Settings().origin3D.floatV, 3.0f);
}

TEST_F(PlotExtentTest, TheExtentsGrowOnlyForAHouseOverTheEdge)
{
    Settings().lotSizeFeet = {200, 200};
    Settings().lotSizeUnit = 1;
    // Terrain beyond the edges is left out of the measure.
    Contour({{-9000, 0}, {9000, 0}}, 5.0f);
    Objex* house = BuildRect(2000, -100, 2500, 100, Floor(), true);  // 100 past the right edge
    RecomputeObjectBounds(house);
    SetupLotBoundsFromDrawingBounds();
    // One house 100 over the right edge changes nothing yet; the extents grow only once the second
    // house reaches over the left edge too.
    EXPECT_FLOAT_EQ(Settings().lotBounds.floatRight, 2400.0f);
    EXPECT_FLOAT_EQ(Settings().lotSizeFeet.floatH, 200.0f);

    Objex* left = BuildRect(-2500, -100, -2000, 100, Floor(), true);  // 100 past the left edge
    RecomputeObjectBounds(left);
    SetupLotBoundsFromDrawingBounds();
    // The houses now span -2500 to 2500, and the extents end 24 units beyond them on both sides.
    // The depth is untouched, since both houses lie well within it.
    EXPECT_FLOAT_EQ(Settings().lotBounds.floatLeft, -2524.0f);
    EXPECT_FLOAT_EQ(Settings().lotBounds.floatRight, 2524.0f);
    EXPECT_FLOAT_EQ(Settings().lotBounds.floatTop, -2400.0f);
    // 2 x 2524 plan units at drawing scale 36 are 2524 inches.
    EXPECT_FLOAT_EQ(Settings().lotSizeFeet.floatH, 2524.0f / 12.0f);
    EXPECT_FLOAT_EQ(Settings().lotSizeFeet.floatV, 200.0f);
}

TEST_F(PlotExtentTest, CentringWorksBeyondSixteenBits)
{
    // 34000 and 36000 are above 32767, the largest signed 16-bit number, so a short anywhere in
    // the sum would spoil the centre of 35000.
    Settings().lotBounds = {34000.0f, 34000.0f, 36000.0f, 36000.0f};
    Objex* object = BuildRect(-10, -20, 30, 20, Floor(), true);
    RecomputeObjectBounds(object);
    FloatRect moved;
    CenterLayersObjects(Floor(), false, &moved);
    RecomputeObjectBounds(object);
    EXPECT_FLOAT_EQ((object->bounds3D.floatLeft + object->bounds3D.floatRight) / 2.0f, 35000.0f);
    EXPECT_FLOAT_EQ((object->bounds3D.floatBack + object->bounds3D.floatFront) / 2.0f, 35000.0f);
}

TEST_F(PlotExtentTest, TheTwoTerrainRulesByKind)
{
    // Perimeter dimensions are judged by this threshold: 999 is refused and 1000 accepted. The
    // wall with 5000 shows that a high id does not help a kind that is no terrain, and the
    // excavation that an object can be selectable yet not saved.
    gStartingObjectID = 1000;
    struct Case {
        int16_t type;
        uint32_t id;
        bool selectable, saved;
    };
    for (const Case& c : {Case{kTopoLineObj, 1, true, true}, Case{kLotSlopeArrowObj, 1, true, true},
                          Case{kSlopeLotSectionObj, 1, true, true}, Case{kExcavationObj, 1, true, false},
                          Case{kPerimeterDimensionObj, 999, false, false},
                          Case{kPerimeterDimensionObj, 1000, true, true}, Case{kWallObj, 5000, false, false}}) {
        Objex* object = OfType(c.type, 0);
        object->objectID = c.id;
        EXPECT_EQ(TerrainCanObjectBeSelected(object), c.selectable) << c.type << " " << c.id;
        EXPECT_EQ(CanObjectBeSaveToTopoFile(object), c.saved) << c.type << " " << c.id;
        // While snapping, every kind passes the selection rule. The flag is cleared again inside
        // the loop so the next case meets the normal rule.
        gSnapping = true;
        EXPECT_TRUE(TerrainCanObjectBeSelected(object));
        gSnapping = false;
    }
    EXPECT_FALSE(TerrainCanObjectBeSelected(nullptr));
    EXPECT_FALSE(CanObjectBeSaveToTopoFile(nullptr));
}

TEST_F(PlotExtentTest, TerrainPlansAreShownAndContoursMovedToLandscape)
{
    Objex* line = Contour({{0, 0}, {10, 0}}, 1.0f);
    line->planBits = 4;
    Objex* floorLine = Contour({{0, 5}, {10, 5}}, 1.0f);
    floorLine->planBits = 2;
    Objex* wall = OfType(kWallObj, 0);
    wall->planBits = 8;
    SetTopoPlansToVisible();
    // The 4 comes from the first contour; the second one's 2 and the wall's 8 are not added.
    EXPECT_EQ(Settings().visiblePlans, 384 | 4);
    Objex* excavation = OfType(kExcavationObj, 0);
    excavation->planBits = 2;
    MoveAllTopoToLandscapePlan();
    EXPECT_EQ(line->planBits, kLandscapePlanBit);
    EXPECT_EQ(floorLine->planBits, kLandscapePlanBit);
    // Only the two contours move to the landscape plan. The excavation keeps its bits although it
    // counts as terrain for selection.
    EXPECT_EQ(excavation->planBits, 2);
    EXPECT_EQ(wall->planBits, 8);
}

TEST_F(PlotExtentTest, UnconditionalSelectionReachesHiddenLayers)
{
    Objex* line = Contour({{0, 0}, {10, 0}}, 1.0f);
    Floor()->visible = 0;
    SelectAllLayersUnConditional(gCurDocument->itsLayers, kSelect, 0);
    EXPECT_TRUE(IsObjectSelected(line));
    // The shell is told once for the whole pass, not once per layer or object.
    EXPECT_EQ(shell.CountCalls("UpdatePropertiesState"), 1);
}

}  // namespace
