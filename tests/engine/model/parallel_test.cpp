/*
 * Checks the code that offsets an outline sideways and joins two outlines into a band, by building
 * small shapes and comparing the resulting points with known coordinates. The fixture supplies the
 * source objects, the calls under test return or change objects, and ExpectOutline walks their
 * linked points. Other tests run two routes to the same result, such as JoinParallelBand against
 * MakeParallel, and there the values must match exactly, not just closely. Some calls take plan
 * distances and others world distances, so several tests convert through settings first.
 */
#include "engine/model/deleting.h"
#include "engine/model/parallel.h"

#include "engine/model/units.h"
#include "tests/engine/model/transform_fixture.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
// The outline checks read an object's point list directly, so callers must pass a non-null object.
class ParallelTest : public TransformTest {
protected:
    static std::vector<Vector3> Positions(const Objex* object)
    {
        std::vector<Vector3> positions;
        // The size comes from following the links to the null end, without looking at pointCount,
        // so ExpectOutline can test the stored count against the real one.
        for (const Poinz* p = object->firstPoint; p; p = p->next)
            positions.push_back(p->position);
        return positions;
    }

    static void ExpectOutline(const Objex* object, const std::vector<Vector3>& expected)
    {
        const std::vector<Vector3> actual = Positions(object);
        // A size mismatch leaves before the loop can index past the end of expected. The assertion
        // returns from this helper alone, so ExpectNewOutline still frees its object after a
        // failure here.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            ExpectVector(actual[i], expected[i]);
        EXPECT_EQ(object->pointCount, static_cast<int32_t>(expected.size()));
    }

    // For a new outline that nothing else owns: checks it, then frees it.
    static void ExpectNewOutline(Objex* object, const std::vector<Vector3>& expected)
    {
        ExpectOutline(object, expected);
        DeleteObj(object);
    }

    // A square traced x forward then z forward (clockwise on screen).
    Objex* Square(bool reversed = false)
    {
        // The same four corners from the same start, visited the other way round, which exchanges
        // inside and outside for a given side.
        if (reversed)
            return Shape(kClosedPolygonObj, {{{0, 0, 0}}, {{0, 0, 10}}, {{10, 0, 10}}, {{10, 0, 0}}}, true);
        return Shape(kClosedPolygonObj, {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}, {{0, 0, 10}}}, true);
    }
};

TEST_F(ParallelTest, SidesLieLeftAndRightOfTheDirectionOfTravel)
{
    // The ends have different heights, 3 and 5, yet both offset points are expected at 3: a
    // segment's start gives the height to both of its offset points.
    Objex* line = Shape(kOpenPolygonObj, {{{0, 3, 0}}, {{10, 5, 0}}});
    Objex* left = CreateParallelObject(line, kParallelLeft, 2, true);
    Objex* right = CreateParallelObject(line, kParallelRight, 2, true);
    Objex* other = CreateParallelObject(line, 3, 2, true);  // anything but 8 is side 7
    ExpectOutline(left, {{0, 3, -2}, {10, 3, -2}});
    ExpectOutline(right, {{0, 3, 2}, {10, 3, 2}});
    ExpectOutline(other, {{0, 3, -2}, {10, 3, -2}});
    EXPECT_EQ(left->layer, line->layer);
    // Passing true as the last argument links each result into the source's layer, the latest one
    // at the end. The tests that pass false get an unlinked outline and free it themselves.
    EXPECT_EQ(LastObjectInList(line->layer->firstObject), other);
    EXPECT_EQ(left->typeData, nullptr);
    EXPECT_EQ(left->firstPoint->selected, 1);
    EXPECT_EQ(left->firstPoint->kind, 1);
    EXPECT_FLOAT_EQ(left->bounds3D.floatBack, -2);
}

TEST_F(ParallelTest, ClosedSquaresGrowOrShrinkByTheirCorners)
{
    Objex* square = Square();
    // Left of this square is outside. Its first corner moves to where the shifted sides z = -1 and
    // x = -1 meet, so (0,0) becomes (-1,-1), not (0,-1) as a plain offset of one side would give.
    ExpectNewOutline(CreateParallelObject(square, kParallelLeft, 1, false), {{-1, 0, -1}, {11, 0, -1}, {11, 0, 11}, {-1, 0, 11}});
    ExpectOutline(CreateConstantParallelObject(square, kParallelRight, 1), {{1, 0, 1}, {9, 0, 1}, {9, 0, 9}, {1, 0, 9}});
}

TEST_F(ParallelTest, ParallelNeighboursFallBackToThePlainOffset)
{
    // The shifted lines of collinear segments have no single crossing point, so the middle takes a
    // plain offset. Heights show which segment supplied it: the middle gets 0, the start height of
    // the arriving segment, and the last gets 1, the start height of the second.
    Objex* collinear = Shape(kOpenPolygonObj, {{{0, 0, 0}}, {{5, 1, 0}}, {{10, 2, 0}}});
    ExpectNewOutline(CreateParallelObject(collinear, kParallelRight, 2, false), {{0, 0, 2}, {5, 0, 2}, {10, 1, 2}});
    // The closing segment runs from (10,0) back to (0,0), so its left is +z, and the second point
    // lands at z = 2 while the first is at -2.
    Objex* two = Shape(kClosedPolygonObj, {{{0, 0, 0}}, {{10, 0, 0}}}, true);
    // Each end takes the offset along the segment that leaves it.
    ExpectNewOutline(CreateParallelObject(two, kParallelLeft, 2, false), {{0, 0, -2}, {10, 0, 2}});
}

TEST_F(ParallelTest, WorldDistancesAndTheOpenOrClosedVariants)
{
    Objex* line = Shape(kOpenPolygonObj, {{{0, 0, 0}}, {{10, 0, 0}}});
    // MakeOpenParallel takes a world distance but the points are in plan units, so the expected
    // offset goes through the same settings.
    const float plan = ConvertWorldToScreen(3, settings, false);
    ExpectOutline(MakeOpenParallel(line, 3, kParallelRight), {{0, 0, plan}, {10, 0, plan}});
    // Each variant returns null when the source's closed state is not the one it handles.
    EXPECT_EQ(MakeClosedParallel(line, 3, kParallelRight), nullptr);
    EXPECT_NE(MakeClosedParallel(Square(), 3, kParallelRight), nullptr);
    EXPECT_EQ(MakeOpenParallel(Square(), 3, kParallelRight), nullptr);
    EXPECT_EQ(CreateParallelObject(Make(kOpenPolygonObj, {}), kParallelLeft, 1, true), nullptr);
}

TEST_F(ParallelTest, CentredBandReplacesTheSource)
{
    Objex* line = Shape(kWallObj, {{{0, 0, 0}}, {{10, 0, 0}}});
    line->optionFlags = 0;
    // Taken before the call, because the line has left the layer afterwards and must not be read
    // through again. Below, only the pointer value is compared.
    Layer* layer = line->layer;
    // The world width covers the whole band. With optionFlags 0 it is split evenly, so 4 plan
    // units give edges at z = 2 and z = -2.
    const float world = ConvertScreenToWorld(4, settings, false);
    Objex* band = MakeParallel(line, world, true);
    ASSERT_NE(band, nullptr);
    EXPECT_NE(band, line);
    // The right outline runs forward and the left one backward, so joining them gives a simple
    // loop rather than a crossed one.
    ExpectOutline(band, {{0, 0, 2}, {10, 0, 2}, {10, 0, -2}, {0, 0, -2}});
    EXPECT_EQ(band->closed, 1);
    EXPECT_EQ(band->ringCount, 1);
    EXPECT_TRUE(PointListConsistent(band));
    EXPECT_EQ(Objects(layer), std::vector<Objex*>{band});  // the source and the second outline are gone
}

TEST_F(ParallelTest, BandAroundARingGoesRoundAndBack)
{
    Objex* square = Square();
    // Value 1 puts the whole width on the left, outside this square, and the source outline stays
    // as the other edge.
    square->optionFlags = 1;
    Layer* layer = square->layer;
    Objex* band = MakeParallel(square, ConvertScreenToWorld(1, settings, false), true);
    EXPECT_EQ(band, square);
    // Four corners plus a return to the first make five points, and the offset ring adds five more
    // in the opposite order, ten in all.
    ExpectOutline(band, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0},
                         {-1, 0, -1}, {-1, 0, 11}, {11, 0, 11}, {11, 0, -1}, {-1, 0, -1}});
    EXPECT_EQ(Objects(layer).size(), 1u);

    square->optionFlags = 5;  // no band
    EXPECT_EQ(MakeParallel(square, 1, true), square);
    EXPECT_EQ(square->pointCount, 10);
}

// Gives both routes identical sources and wants the same list, point for point. Justification 2
// goes with the right side and 1 with the left, so each case must keep its pair matched.
TEST_F(ParallelTest, AJoinedBandIsMakeParallelsBandWithoutItsSecondObject)
{
    struct Case {
        bool closed;
        int16_t side;
        int32_t justification;
    };
    // Outlines of two points, a few, and more than the band keeps on the stack.
    const auto outline = [](int corners) {
        std::vector<Vector3> points;
        if (corners == 4)
            return std::vector<Vector3>{{0, 0, 0}, {10, 0, 0}, {14, 0, 6}, {0, 0, 10}};
        // Points on an ellipse with radii 50 and 30. Heights cycle through 0, 1 and 2, so a height
        // taken from the wrong neighbour shows up.
        for (int i = 0; i < corners; ++i) {
            const double turn = 6.283185307179586 * i / corners;
            points.push_back({static_cast<float>(50.0 * std::cos(turn)), static_cast<float>(i % 3),
                              static_cast<float>(30.0 * std::sin(turn))});
        }
        return points;
    };
    const auto shape = [&](const std::vector<Vector3>& points, bool closed) {
        // The type is the closed polygon even for the open cases; the closed argument is what
        // varies.
        Objex* object = Make(kClosedPolygonObj, {}, closed);
        for (const Vector3& p : points)
            AddPoint(object, {p});
        UpdateObjectBounds(object);
        return object;
    };
    for (const int corners : {2, 4, 31, 32, 40}) {
        for (const Case c : {Case{true, kParallelRight, 2}, Case{true, kParallelLeft, 1},
                             Case{false, kParallelRight, 2}, Case{false, kParallelLeft, 1}}) {
            SCOPED_TRACE(testing::Message() << corners << " corners, side " << c.side << ", closed " << c.closed);
            Objex* made = shape(outline(corners), c.closed);
            Objex* joined = shape(outline(corners), c.closed);
            made->optionFlags = c.justification;
            const uint32_t firstPoint = settings->nextPointID;
            // MakeParallel can hand back a different object from the one it was given, as the
            // centred band shows, so the pointer is replaced by the result.
            made = MakeParallel(made, ConvertScreenToWorld(1.5f, settings, false), false);
            const uint32_t madePoints = settings->nextPointID - firstPoint;
            JoinParallelBand(joined, c.side, 1.5f);
            // Taking the first run's share from the total leaves what the join used. If the
            // counter goes 100, 110, 120, that is 120 - 100 - 10 = 10.
            EXPECT_EQ(settings->nextPointID - firstPoint - madePoints, madePoints);  // as many points made
            // The loop below stops at the end of the shorter list, so equal counts have to be
            // settled first.
            ASSERT_EQ(joined->pointCount, made->pointCount);
            EXPECT_EQ(joined->closed, 1);
            EXPECT_EQ(joined->ringCount, 1);
            for (const Poinz *a = made->firstPoint, *b = joined->firstPoint; a && b; a = a->next, b = b->next) {
                EXPECT_EQ(a->position.x, b->position.x);
                EXPECT_EQ(a->position.y, b->position.y);
                EXPECT_EQ(a->position.z, b->position.z);
                EXPECT_EQ(a->kind, b->kind);
                EXPECT_EQ(a->selected, b->selected);
            }
            EXPECT_TRUE(PointListConsistent(joined));
            DeleteObj(made);
            DeleteObj(joined);
        }
    }
}

TEST_F(ParallelTest, DirectionTellsWhetherSideSevenIsInside)
{
    const int clockwise = GetParallelDirection(Square());
    const int counter = GetParallelDirection(Square(true));
    EXPECT_EQ(clockwise, -1);  // side 7 of (0,0)->(10,0) is z < 0: outside
    EXPECT_EQ(counter, 1);
    // A null object and a ring of one point have no inside to test, and both give 1.
    EXPECT_EQ(GetParallelDirection(nullptr), 1);
    EXPECT_EQ(GetParallelDirection(Shape(kClosedPolygonObj, {{{0, 0, 0}}}, true)), 1);
}

TEST_F(ParallelTest, DirectionUsesTheWholeRingWhateverItsSize)
{
    // Rings around the size where the test stops using a fixed buffer.
    for (const int corners : {3, 15, 16, 17, 40}) {
        for (const bool reversed : {false, true}) {
            Objex* ring = Make(kClosedPolygonObj, {}, true);
            for (int i = 0; i < corners; ++i) {
                // A growing angle goes from +x toward +z, the same way round as Square(), hence
                // -1. Negating the angle reverses the ring and the answer.
                const double turn = 6.283185307179586 * i / corners * (reversed ? -1.0 : 1.0);
                AddPoint(ring, {{static_cast<float>(100.0 * std::cos(turn)), 0.0f,
                                 static_cast<float>(100.0 * std::sin(turn))}});
            }
            UpdateObjectBounds(ring);
            EXPECT_EQ(GetParallelDirection(ring), reversed ? 1 : -1) << corners << " corners";
        }
    }
}
// Bit for bit, but any NaN for any NaN: which operand's NaN a sum passes on
// hangs on the compiler's order, and a band with one is never kept.
bool SameValues(const Vector3 (&a)[2], const Vector3 (&b)[2])
{
    const float* x = &a[0].x;
    const float* y = &b[0].x;
    // Six floats are the x, y and z of two vectors. Comparing bytes tells -0.0 from 0.0, which ==
    // treats as equal.
    for (int i = 0; i < 6; ++i)
        if (!(std::isnan(x[i]) && std::isnan(y[i])) && std::memcmp(&x[i], &y[i], sizeof(float)) != 0)
            return false;
    return true;
}

// Both sides at once are each side on its own, bit for bit, over segments of
// every direction, of no length, far out, not finite, with zeros of both signs.
TEST_F(ParallelTest, BothSidesAtOnceAreEachSideOnItsOwn)
{
    const Vector3 rows[][2] = {
        {{0, 0, 0}, {10, 0, 0}},        {{10, 0, 0}, {0, 0, 0}},           {{0, 3, 0}, {0, 9, 10}},
        {{0, 0, 10}, {0, 0, 0}},        {{1.25f, 0, 7.5f}, {-93.375f, 0, 61.0625f}},
        {{40, 0, 40}, {40, 0, 40}},     {{12345.5f, 0, -9876.25f}, {12399.0f, 0, -9800.0f}},
        {{-0.0f, 0, -0.0f}, {0, 0, 5}}, {{0, -0.0f, 0}, {-0.0f, 0, -7}},   {{3, 0, 4}, {-1e-7f, 0, 1e-7f}},
        {{0, 0, 0}, {0, 0, 150}},       {{150, 0, 150}, {0, 0, 150}},      {{7, 0, 150}, {7, 0, 2}},
        {{0, 0, 0}, {NAN, 0, 3}},       {{0, 0, 0}, {INFINITY, 0, 3}},     {{-INFINITY, 0, 0}, {1, 0, -3}},
    };
    // Each row several times and directions that share a kept slot in turn:
    // a direction given again is the one worked out the first time.
    std::vector<std::array<Vector3, 2>> table;
    for (const auto& row : rows)
        table.push_back({row[0], row[1]});
    // 9 and 7 share no factor, so the first 63 steps give 63 different directions, and step 63
    // repeats step 0, (-4, -3). Step 31 gives (0, 0), a segment of no length.
    for (int i = 0; i < 64; ++i)
        table.push_back(
            {Vector3{0, 0, 0}, Vector3{static_cast<float>(i % 9) - 4.0f, 0, static_cast<float>(i % 7) - 3.0f}});
    for (const float distance : {0.0f, -0.0f, 3.0f, 0.1f, -2.5f}) {
        for (const auto& row : table) {
            Objex* line = Shape(kOpenPolygonObj, {{row[0]}, {row[1]}}, false);
            const Poinz* a = line->firstPoint;
            Vector3 right[2], left[2], oneRight[2], oneLeft[2];
            // Element 0 of each pair belongs to the segment's start and element 1 to its end,
            // matching the order of the two output pointers below.
            GetParallelPointsBothSides(a, a->next, distance, right, left);
            GetParallelPoints(a, a->next, &oneRight[0], &oneRight[1], kParallelRight, distance);
            GetParallelPoints(a, a->next, &oneLeft[0], &oneLeft[1], kParallelLeft, distance);
            EXPECT_TRUE(SameValues(right, oneRight)) << row[0].x << " " << row[1].x << " " << distance;
            EXPECT_TRUE(SameValues(left, oneLeft)) << row[0].x << " " << row[1].x << " " << distance;
            DeleteObj(line);
        }
    }
}
}  // namespace
