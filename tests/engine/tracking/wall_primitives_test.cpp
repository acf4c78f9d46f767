// The wall editing primitives: joining, connecting, limiting a new segment at
// the first wall it crosses, dropping redundant vertices, the segment
// attributes that travel with reversed points.

#include "engine/model/selection.h"
#include "engine/tracking/wall_attachments.h"
#include "engine/tracking/wall_primitives.h"
#include "tests/engine/tracking/wall_fixture.h"

#include <vector>

namespace {
using WallPrimitivesTest = WallTest;

std::vector<float> Xs(const Objex* wall)
{
    std::vector<float> xs;
    for (const Poinz* p = wall->firstPoint; p; p = p->next)
        xs.push_back(p->position.x);
    return xs;
}

TEST_F(WallPrimitivesTest, JoiningKeepsOnePointAtTheMeetingEndInEveryOrder)
{
    struct Case {
        bool aLast;
        bool bLast;
        std::vector<float> xs;  // of the remaining wall
    };
    // A runs 0-100 (or 100-0), B 100-200 (or 200-100); they meet at 100.
    const Case cases[] = {
        {true, true, {200, 100, 0}},
        {true, false, {0, 100, 200}},
        {false, true, {200, 100, 0}},
        {false, false, {0, 100, 200}},
    };
    for (const Case& c : cases) {
        Objex* a = c.aLast ? WallOf(6, {{0, 0}, {100, 0}}) : WallOf(6, {{100, 0}, {0, 0}});
        Objex* b = c.bLast ? WallOf(6, {{200, 0}, {100, 0}}) : WallOf(6, {{100, 0}, {200, 0}});
        b->subtype = kExteriorWallSubtype;
        Objex* door = Attach(a, 0, kDoorObj, 50, 30);
        Poinz* pa = c.aLast ? PointAt(a, 1) : a->firstPoint;
        Poinz* pb = c.bLast ? PointAt(b, 1) : b->firstPoint;
        Objex* result = JoinWallObjects(a, pa, b, pb);
        ASSERT_TRUE(result == a || result == b);
        EXPECT_EQ(Xs(result), c.xs) << c.aLast << c.bLast;
        EXPECT_EQ(result->pointCount, 3);
        EXPECT_EQ(result->subtype, kExteriorWallSubtype);
        ASSERT_EQ(door->parent, result);
        // The door stays on the segment between 0 and 100, 50 from either end.
        const AttachmentRecord* record = Record(door);
        EXPECT_FLOAT_EQ(std::fabs(record->startPoint->position.x - record->endPoint->position.x), 100.0f);
        EXPECT_FLOAT_EQ(record->startDistance, 50.0f);
        EXPECT_EQ(record->startPoint->next, record->endPoint);
        DeleteObj(result);
    }
}

TEST_F(WallPrimitivesTest, AReversedJoinMirrorsTheSegmentAttributes)
{
    Objex* a = WallOf(6, {{0, 0}, {100, 0}});
    Objex* b = WallOf(6, {{200, 0}, {100, 0}});
    a->firstPoint->leftTextureID = 7;
    a->firstPoint->topStyle = 2;
    a->firstPoint->startHeight = 96.0f;
    a->firstPoint->endHeight = 120.0f;
    const intptr_t leftFace = a->firstPoint->leftTrim;
    Objex* result = JoinWallObjects(a, PointAt(a, 1), b, PointAt(b, 1));
    ASSERT_EQ(result, b);
    // The old segment 0-100 now runs 100-0 and starts at the joined point.
    Poinz* joined = PointAt(b, 1);
    EXPECT_EQ(joined->rightTextureID, 7);
    EXPECT_EQ(joined->leftTextureID, 0);
    EXPECT_EQ(joined->rightTrim, leftFace);
    EXPECT_EQ(joined->topStyle, 3);
    EXPECT_EQ(PointAt(b, 2)->leftTextureID, 0);  // the new end begins no segment
}

TEST_F(WallPrimitivesTest, MirroringSwapsShapesAndSlopedHeights)
{
    struct Case {
        int32_t shape, mirrored;
        bool heightsSwap;
    };
    for (const Case c : {Case{2, 3, false}, Case{5, 6, true}, Case{8, 10, false}, Case{11, 9, false},
                         Case{1, 1, true}, Case{0, 0, false}}) {
        Poinz point{};
        point.topStyle = c.shape;
        point.startHeight = 1.0f;
        point.endHeight = 4.0f;
        point.heightD = 5.0f;
        MirrorSegmentAttributes(&point);
        EXPECT_EQ(point.topStyle, c.mirrored);
        EXPECT_EQ(point.startHeight, c.heightsSwap ? 4.0f : 1.0f) << c.shape;
        EXPECT_EQ(point.heightD, 5.0f);
    }
}

TEST_F(WallPrimitivesTest, ConnectingJoinsAFreeEndOrClosesTheWall)
{
    Objex* a = WallOf(6, {{0, 0}, {100, 0}});
    Objex* b = WallOf(6, {{102, 0}, {200, 0}});
    Objex* result = ConnectWallPoint(a, PointAt(a, 1));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->pointCount, 3);
    EXPECT_EQ(doc->itsCurLayer->firstObject, result);
    EXPECT_EQ(result->firstPoint->next->next->next, nullptr);
    (void)b;

    // A U whose last point comes back onto its first closes.
    Objex* u = WallOf(6, {{0, 300}, {100, 300}, {100, 400}, {0, 400}, {0, 301}});
    Objex* door = Attach(u, 3, kDoorObj, 50, 30);
    EXPECT_EQ(ConnectWallPoint(u, PointAt(u, 4)), u);
    EXPECT_EQ(u->closed, 1);
    EXPECT_EQ(u->pointCount, 4);
    EXPECT_EQ(Record(door)->endPoint, u->firstPoint);

    // A closed wall connects to nothing.
    Objex* ring = WallOf(6, {{500, 0}, {600, 0}, {600, 100}});
    ring->closed = 1;
    Objex* near = WallOf(6, {{600, 101}, {700, 101}});
    EXPECT_EQ(ConnectWallPoint(near, near->firstPoint), near);
    EXPECT_EQ(near->pointCount, 2);
}

TEST_F(WallPrimitivesTest, ANewSegmentStopsAtTheNearFaceOfTheWallItCrosses)
{
    // A cross wall 10 thick along x = 100, from z = -50 to 50.
    WallOf(10, {{100, -50}, {100, 50}});
    struct Case {
        FloatPoint from, to;
        FloatPoint expected;
    };
    const Case cases[] = {
        {{0, 0}, {200, 0}, {95, 0}},        // stops 5 short of the centre line
        {{0, 0.5f}, {200, 0.5f}, {95, 0.5f}},
        {{77, 0}, {200, 0}, {200, 0}},      // crossing 23 away, under 24: nothing
        {{76, 0}, {200, 0}, {95, 0}},       // 24 away: stops
        {{0, 50}, {200, 50}, {200, 50}},    // at the crossed segment's end: nothing
        {{0, 0}, {60, 0}, {60, 0}},         // short of the wall: nothing
    };
    for (const Case& c : cases) {
        Objex* wall = WallOf(6, {c.from, c.to});
        LimitWall(wall, wall->firstPoint, PointAt(wall, 1), doc->itsCurLayer);
        EXPECT_FLOAT_EQ(PointAt(wall, 1)->position.x, c.expected.floatH) << c.from.floatH << "," << c.from.floatV;
        EXPECT_FLOAT_EQ(PointAt(wall, 1)->position.z, c.expected.floatV);
        DeleteObj(wall);
    }
}

TEST_F(WallPrimitivesTest, ALimitedSegmentIsNeverShorterThanTen)
{
    // A thick cross wall whose near face lies 4 from the start.
    WallOf(40, {{124, -50}, {124, 50}});
    Objex* wall = WallOf(6, {{100, 0}, {200, 0}});
    LimitWall(wall, wall->firstPoint, PointAt(wall, 1), doc->itsCurLayer);
    EXPECT_FLOAT_EQ(PointAt(wall, 1)->position.x, 110.0f);
}

TEST_F(WallPrimitivesTest, OptimizingDropsStraightAndDoublingBackVerticesButNotFixedOnes)
{
    Objex* wall = WallOf(6, {{0, 0}, {100, 0}, {200, 1}, {200, 100}, {200, 50}, {300, 50}});
    Objex* door = Attach(wall, 1, kDoorObj, 50, 30);
    OptimizeWall(wall);
    std::vector<float> zs;
    for (Poinz* p = wall->firstPoint; p; p = p->next)
        zs.push_back(p->position.z);
    // (100, 0) goes (under a degree), (200, 100) goes (doubles back).
    EXPECT_EQ(Xs(wall), (std::vector<float>{0, 200, 200, 300}));
    EXPECT_EQ(wall->pointCount, 4);
    EXPECT_EQ(Record(door)->startPoint, wall->firstPoint);
    // The door stays where it was, 150 along the wall.
    EXPECT_NEAR(Record(door)->startDistance, 150.0f, 0.01f);

    Objex* fixed = WallOf(6, {{0, 300}, {100, 300}, {200, 300}});
    PointAt(fixed, 1)->kind = 10;
    OptimizeWall(fixed);
    EXPECT_EQ(fixed->pointCount, 3);
}

TEST_F(WallPrimitivesTest, ASeparatedSegmentIsANewWallAndTheWorkingLengthHasFiveToSpare)
{
    Objex* wall = WallOf(6, {{0, 0}, {30, 40}, {100, 40}});
    wall->textureID2 = 2213;
    PointAt(wall, 0)->leftTextureID = 9;
    Objex* copy = SeparateWallSegment(wall, PointAt(wall, 0), PointAt(wall, 1));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type, kWallObj);
    EXPECT_EQ(copy->pointCount, 2);
    EXPECT_EQ(copy->textureID2, 2213);
    EXPECT_EQ(copy->firstPoint->leftTextureID, 9);
    EXPECT_EQ(copy->layer, doc->itsCurLayer);
    EXPECT_EQ(wall->pointCount, 3);

    float lower = -1.0f;
    float upper = -1.0f;
    EXPECT_FLOAT_EQ(GetWallSegmentWorkingLength(PointAt(wall, 0), PointAt(wall, 1), &lower, &upper), 55.0f);
    EXPECT_EQ(lower, 0.0f);
    EXPECT_FLOAT_EQ(upper, 50.0f);
}
}  // namespace
