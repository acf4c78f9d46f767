/*
 * Checks the lengths that SetObjectPointLengths stores on the points of small objects whose rings
 * lie end to end in one linked list. A point carries its distance from the start of its ring and
 * the length of a whole ring. GetTotalPerimeterLength and GetPointIndexPerimeterLength answer the
 * same questions on request, and the last test takes them as the reference for random shapes.
 * Curves also depend on splineSteps and the current document, which one test changes step by step.
 */
#include "engine/model/lines.h"
#include "engine/model/outline_lengths.h"
#include "tests/engine/model/geometry_fixture.h"

#include <random>

namespace {

class OutlineLengthsTest : public GeometryTest {
protected:
    // An extruded open square: the outline at y = 0 and again at y = -50.
    Objex* ExtrudedSquare(bool closed)
    {
        return Shape(kSolidObj,
                     {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}, {{0, 0, 10}},
                      {{0, -50, 0}}, {{10, -50, 0}}, {{10, -50, 10}}, {{0, -50, 10}}},
                     closed, 2);
    }

    static std::vector<float> Along(const Objex* object)
    {
        std::vector<float> values;
        for (const Poinz* p = object->firstPoint; p; p = p->next)
            values.push_back(p->lengthAlongRing);
        return values;
    }
};

TEST_F(OutlineLengthsTest, ExtrudedSquare)
{
    Objex* open = ExtrudedSquare(false);
    SetObjectPointLengths(open);
    // Sides of 10 give 0, 10, 20, 30; the sum starts over at the fifth point, which opens the
    // second ring.
    EXPECT_EQ(Along(open), (std::vector<float>{0, 10, 20, 30, 0, 10, 20, 30}));
    for (const Poinz* p = open->firstPoint; p; p = p->next)
        EXPECT_EQ(p->ringLength, 30.0f);

    Objex* closed = ExtrudedSquare(true);
    SetObjectPointLengths(closed);
    // Closing adds the side back to the start to ringLength (30 + 10 = 40), but the last corner is
    // still 30 along the ring.
    EXPECT_EQ(Along(closed), (std::vector<float>{0, 10, 20, 30, 0, 10, 20, 30}));
    for (const Poinz* p = closed->firstPoint; p; p = p->next)
        EXPECT_EQ(p->ringLength, 40.0f);
    // Index 4 is one past the last corner of a four-point ring and stands for the whole way round,
    // closing side included.
    EXPECT_EQ(GetPointIndexPerimeterLength(closed, 4, false), 40.0f);
    EXPECT_EQ(GetPointIndexPerimeterLength(closed, 6, false), 0.0f);  // past the count + 1
}

TEST_F(OutlineLengthsTest, CurvedSegments)
{
    // A zero out-tangent on the start and a non-zero in-tangent on the end is a curve.
    Objex* object = Shape(kSolidObj, {{{0, 0, 0}}, {{10, 0, 0}, {0, 0, 40}}, {{0, -5, 0}}, {{10, -5, 0}, {0, 0, 40}}},
                          false, 2);
    // Two open rings of two points leave a single segment to measure, so the total must equal its
    // spline length exactly. The chord is 10, so a result above 10.5 shows that the tangent
    // counts.
    const float curved = GetTotalPerimeterLength(object, false);
    EXPECT_GT(curved, 10.5f);
    EXPECT_EQ(curved, GetSplineLength(object->firstPoint, object->firstPoint->next));

    settings->splineSteps = 1;
    EXPECT_FLOAT_EQ(GetTotalPerimeterLength(object, false), 10.0f);
    settings->splineSteps = 0;  // a damaged setting measures the chord too
    EXPECT_FLOAT_EQ(GetTotalPerimeterLength(object, false), 10.0f);

    gCurDocument = nullptr;
    EXPECT_EQ(GetSplineLength(object->firstPoint, object->firstPoint->next), 0.0f);
}

TEST_F(OutlineLengthsTest, OneRingObjectsKeepTheirValues)
{
    Objex* object = Shape(kSolidObj, {{{0, 0, 0}}, {{10, 0, 0}}});
    SetObjectPointLengths(object);
    // The points lie 10 apart, yet both fields read 1 after the call: no measured length is stored
    // for a single ring.
    for (const Poinz* p = object->firstPoint; p; p = p->next) {
        EXPECT_EQ(p->lengthAlongRing, 1.0f);
        EXPECT_EQ(p->ringLength, 1.0f);
    }
    EXPECT_EQ(GetTotalPerimeterLength(object, false), 0.0f);
    EXPECT_EQ(GetTotalPerimeterLength(nullptr, false), 0.0f);
}

TEST_F(OutlineLengthsTest, LaterRingsReuseTheFirstOrTheThirdRing)
{
    // Three rings of two points: lengths 10, 20, 30.
    Objex* three = Shape(kSolidObj, {{{0, 0, 0}}, {{10, 0, 0}}, {{0, 1, 0}}, {{20, 1, 0}}, {{0, 2, 0}}, {{30, 2, 0}}},
                         false, 3);
    SetObjectPointLengths(three);
    // The second ring is 20 long itself but takes the first ring's 10; the third keeps its own 30.
    const float ringLengths[] = {10, 10, 10, 10, 30, 30};
    const float along[] = {0, 10, 0, 10, 0, 30};
    int i = 0;
    for (const Poinz* p = three->firstPoint; p; p = p->next, ++i) {
        EXPECT_EQ(p->ringLength, ringLengths[i]) << i;
        EXPECT_EQ(p->lengthAlongRing, along[i]) << i;
    }

    Objex* four = Shape(kSolidObj,
                        {{{0, 0, 0}}, {{10, 0, 0}}, {{0, 1, 0}}, {{20, 1, 0}}, {{0, 2, 0}}, {{30, 2, 0}},
                         {{0, 3, 0}}, {{40, 3, 0}}},
                        false, 4);
    SetObjectPointLengths(four);
    // With four rings the third ring loses its own measure: its points read 10, not 30.
    for (const Poinz* p = four->firstPoint; p; p = p->next)
        EXPECT_EQ(p->ringLength, 10.0f);
}

// A count of points above what the list holds leaves the first ring short:
// its points are measured up to its last one; points past the counted rings
// go on by rings of the counted size.
TEST_F(OutlineLengthsTest, ARingCutShortIsMeasuredUpToItsLastPoint)
{
    Objex* shortRing = Shape(kSolidObj, {{{0, 0, 0}}, {{10, 0, 0}}}, true, 2);
    // Six points over two rings means three per ring, but the list ends after two. Although the
    // object is closed, ringLength is 10 and not 20: a ring cut short gets no closing side.
    shortRing->pointCount = 6;
    SetObjectPointLengths(shortRing);
    EXPECT_EQ(shortRing->firstPoint->lengthAlongRing, 0.0f);
    EXPECT_EQ(shortRing->firstPoint->next->lengthAlongRing, 10.0f);
    EXPECT_EQ(shortRing->firstPoint->next->ringLength, 10.0f);

    Objex* more = Shape(kSolidObj, {{{0, 0, 0}}, {{10, 0, 0}}, {{0, 1, 0}}, {{20, 1, 0}}, {{0, 2, 0}}, {{5, 2, 0}},
                                    {{1, 2, 0}}},
                        false, 2);
    // Four counted points over two rings make rings of two. Of the seven points listed, indexes 4
    // and 5 form a third ring and index 6 starts a fourth.
    more->pointCount = 4;
    SetObjectPointLengths(more);
    const float along[] = {0, 10, 0, 10, 0, 0, 0};  // a third ring of a two-ring object measures nothing
    int i = 0;
    for (const Poinz* p = more->firstPoint; p; p = p->next, ++i) {
        EXPECT_EQ(p->ringLength, 10.0f) << i;
        EXPECT_EQ(p->lengthAlongRing, along[i]) << i;
    }
}

TEST_F(OutlineLengthsTest, StoredLengthsEqualTheWalkFromTheRingStart)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-300, 300);
    std::bernoulli_distribution curved(0.5);
    // Rings that fit the measure's inline room and rings that do not.
    for (const int perRing : {25, 40}) {
        for (int rings : {2, 3, 5}) {
            SCOPED_TRACE(testing::Message() << rings << " rings of " << perRing);
            Objex* object = Shape(kSolidObj, {}, true, static_cast<int16_t>(rings));
            for (int i = 0; i < rings * perRing; ++i) {
                PointSpec spec{{coordinate(random), coordinate(random), coordinate(random)}};
                if (curved(random)) {
                    spec.in = {coordinate(random), 0, coordinate(random)};
                    spec.out = {coordinate(random), coordinate(random), coordinate(random)};
                }
                AppendPointToObject(NewPoint(spec), object);
            }
            SetObjectPointLengths(object);
            const float third = GetTotalPerimeterLength(object, true);
            const float first = GetTotalPerimeterLength(object, false);
            int index = 0;
            for (const Poinz* p = object->firstPoint; p; p = p->next, ++index) {
                const bool later = index / perRing >= 2;
                // With 25 points per ring, index 50 is the first to be held against the third
                // ring's measure. The comparison is exact, so adding up the segments in another
                // order could fail here.
                EXPECT_EQ(p->ringLength, later ? third : first);
                EXPECT_EQ(p->lengthAlongRing, GetPointIndexPerimeterLength(object, index % perRing, later));
            }
        }
    }
}

}  // namespace
