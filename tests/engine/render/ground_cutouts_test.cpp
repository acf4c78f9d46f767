#include "engine/render/ground_cutouts.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "tests/engine/render/cutout_outline.h"
#include "tests/support/engine_fixture.h"

#include <algorithm>
#include <vector>

namespace {

using Ring2 = std::vector<FloatPoint>;

class GroundCutoutsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        document = NewDocument();
        ASSERT_NE(document, nullptr);
    }

    // A top-level outline on the first floor, its box from its points.
    Objex* Outline(int16_t type, const Ring2& ring, int32_t subtype = 0, int32_t planBits = 1)
    {
        return AddCutoutOutline(type, ring, ++nextID_, subtype, planBits);
    }
    Objex* Excavation(const Ring2& ring) { return Outline(kExcavationObj, ring); }
    Objex* Foundation(const Ring2& ring, int32_t planBits = 1)
    {
        return Outline(kWallObj, ring, kExteriorWallSubtype, planBits);
    }

    static Ring2 Box(float left, float back, float right, float front)
    {
        return {{left, back}, {right, back}, {right, front}, {left, front}};
    }

    // A cell of the ground: x from left to right, plan z from near to far.
    static void Cell(float left, float nearZ, float right, float farZ, PlaneVertex patch[4])
    {
        patch[0] = {left, 0, -nearZ, 0, 0, 0};
        patch[1] = {left, 0, -farZ, 0, 0, 0};
        patch[2] = {right, 0, -nearZ, 0, 0, 0};
        patch[3] = {right, 0, -farZ, 0, 0, 0};
    }

    DocumentModel* document = nullptr;

private:
    uint32_t nextID_ = 100;
};

TEST_F(GroundCutoutsTest, MarkingLeavesOutTheOutlinesGluCannotTrimWith)
{
    // Partly overlapping: the smaller box goes.
    Objex* large = Excavation(Box(0, 0, 300, 300));
    Objex* small = Excavation(Box(200, 200, 400, 350));
    // Inside a foundation perimeter: the excavation goes.
    Objex* perimeter = Foundation(Box(1000, 1000, 1600, 1600));
    Objex* pit = Excavation(Box(1200, 1200, 1300, 1300));
    // A figure eight goes; a lone outline stays.
    Objex* eight = Excavation({{3000, 0}, {3100, 100}, {3100, 0}, {3000, 100}, {2980, 50}});
    Objex* lone = Excavation(Box(-1000, -1000, -900, -900));
    FindIntersectingTopoCutouts();
    EXPECT_EQ(TerrainTrimMark(large), 0);
    EXPECT_EQ(TerrainTrimMark(small), kTrimMarkLeftOut);
    EXPECT_EQ(TerrainTrimMark(perimeter), 0);
    EXPECT_EQ(TerrainTrimMark(pit), kTrimMarkLeftOut);
    EXPECT_EQ(TerrainTrimMark(eight), kTrimMarkLeftOut);
    EXPECT_EQ(TerrainTrimMark(lone), 0);
    ResetIntersectingFlags();
    for (Objex* object : {small, pit, eight})
        EXPECT_EQ(TerrainTrimMark(object), 0);
}

TEST_F(GroundCutoutsTest, CornerContactCrossesButASharedCollinearEdgeDoesNot)
{
    Objex* a = Excavation(Box(0, 0, 100, 100));
    Objex* b = Excavation(Box(100, 100, 150, 150));
    FindIntersectingTopoCutouts();
    EXPECT_EQ(TerrainTrimMark(a), 0);
    EXPECT_EQ(TerrainTrimMark(b), kTrimMarkLeftOut);
    ResetIntersectingFlags();
    EXPECT_FALSE(DoSegmentsCross({100, 0}, {100, 100}, {100, 20}, {100, 80}));
    EXPECT_TRUE(DoSegmentsCross({0, 0}, {100, 100}, {0, 100}, {100, 0}));
}

TEST_F(GroundCutoutsTest, SelfCrossing)
{
    Objex* triangle = Excavation({{0, 0}, {100, 0}, {50, 80}});
    Objex* square = Excavation(Box(500, 500, 600, 600));
    Objex* eight = Excavation({{0, 1000}, {100, 1100}, {100, 1000}, {0, 1100}, {-20, 1050}});
    EXPECT_EQ(DoesObjIntersectItself(triangle), 0);
    EXPECT_EQ(DoesObjIntersectItself(square), 0);
    EXPECT_EQ(DoesObjIntersectItself(eight), 1);
    EXPECT_EQ(IsObjectPWLCompatible(square), 1);
}

TEST_F(GroundCutoutsTest, CellTouchTests)
{
    PlaneVertex cell[4];
    Cell(0, 0, 72, 72, cell);
    uint8_t inside = 0;
    // An outline inside the cell that crosses no cell edge is not cut.
    Objex* tiny = Excavation(Box(20, 20, 40, 40));
    EXPECT_EQ(DoesNurbPatchTouchCutouts(cell, &inside), 0);
    // Only the foundation plan cuts.
    Objex* other = Foundation(Box(50, 50, 200, 200), 2);
    EXPECT_EQ(DoesNurbPatchTouchObjectCutout(other, cell, &inside), 0);
    Objex* crossing = Foundation(Box(50, 50, 200, 200), 1);
    EXPECT_EQ(DoesNurbPatchTouchObjectCutout(crossing, cell, &inside), 1);
    EXPECT_EQ(inside, 0);
    // A cell wholly inside sets the flag.
    Objex* around = Excavation(Box(-100, -100, 300, 300));
    EXPECT_EQ(DoesNurbPatchTouchObjectCutout(around, cell, &inside), 1);
    EXPECT_EQ(inside, 1);
    // A marked outline does not touch.
    around->altColor.blue = kTrimMarkLeftOut;
    inside = 0;
    EXPECT_EQ(DoesNurbPatchTouchObjectCutout(around, cell, &inside), 0);
    (void)tiny;
}

TEST_F(GroundCutoutsTest, PointInsideXZPolygon)
{
    const PlaneVertex square[4] = {{0, 0, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0}, {10, 0, 10, 0, 0, 0}, {0, 0, 10, 0, 0, 0}};
    struct Case {
        float x, z;
        int inside;
    } cases[] = {{5, 5, 1}, {15, 5, 0}, {-1, 5, 0}, {5, 11, 0}, {5, 10, 1}, {5, 0, 0}};
    for (const Case& c : cases) {
        const PlaneVertex p{c.x, 0, c.z, 0, 0, 0};
        EXPECT_EQ(IsPointInsideXZPolygon(&p, square, 4), c.inside) << c.x << "," << c.z;
    }
    EXPECT_EQ(IsPointInsideXZPolygon(nullptr, square, 4), 0);
}

}  // namespace
