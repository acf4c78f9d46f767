/*
 * Checks the geometry of lines in the plane: lengths, angles, slopes, intersections, perpendicular
 * feet and walking a distance along a segment, then a float minimum and maximum. Many results are
 * compared exactly or by their bits, so a calculation done in another order or precision can fail
 * here though it is right geometrically. GetSlope and GetIntersection treat steep lines as
 * vertical by a rounded test, while their counterparts with a leading F keep the true slope.
 * LineThrough and IntersectLines split the work of GetIntersection in two and must give the same
 * bits. The walk along a segment reports what is left over in the global gRemainingLength.
 */
#include "engine/model/lines.h"
#include "engine/model/splines.h"
#include "tests/engine/model/geometry_fixture.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

class LinesTest : public GeometryTest {};

TEST_F(LinesTest, LengthAndAngleFollowTheAngleConvention)
{
    struct Case {
        float x2, y2, angle, length;
    };
    // The y axis points down, so the line to (0, -10) goes up and has the angle pi / 2; angles
    // grow from there to 2 pi. For (3, -4) the length is 5 and the angle is acos(3 / 5). A line
    // without length gives 0 for both.
    const Case cases[] = {
        {10, 0, 0.0f, 10},
        {0, -10, 1.5707964f, 10},
        {-10, 0, 3.1415927f, 10},
        {0, 10, static_cast<float>(6.283185307179586 - static_cast<double>(1.5707964f)), 10},
        {3, -4, std::acos(0.6f), 5},
        {0, 0, 0.0f, 0},
    };
    for (const Case& c : cases) {
        float length = -1.0f;
        EXPECT_EQ(GetLineLengthAndAngle(0, 0, c.x2, c.y2, &length), c.angle) << c.x2 << "," << c.y2;
        EXPECT_EQ(length, c.length);
    }
    // Without a place for the length the angle comes back as 0, although the same line gives about
    // 4.712 just below.
    EXPECT_FLOAT_EQ(GetLineLengthAndAngle(0, 0, 0, 10, nullptr), 0.0f);
    float length = 0.0f;
    EXPECT_FLOAT_EQ(GetLineLengthAndAngle(0, 0, 0, 10, &length), 6.2831855f - 1.5707964f);
}

TEST_F(LinesTest, AnglesStayDefinedForTinyDifferences)
{
    float length = 0.0f;
    // Squared as floats, such differences drop below the normal range: 1e-20 becomes 1e-40, which
    // keeps few digits, and 1e-45 becomes 0. A quotient slightly above 1 would then make the arc
    // cosine a NaN.
    const float angle = GetLineLengthAndAngle(0, 0, 1e-20f, 1e-45f, &length);
    EXPECT_FALSE(std::isnan(angle));
    // The differences are 3, 4 and 12, and 9 + 16 + 144 = 169, the square of 13.
    EXPECT_FLOAT_EQ(Get3DLineLength(1, 2, 3, 4, 6, 15), 13.0f);
}

TEST_F(LinesTest, PointFromLengthAndAngle)
{
    float x = 1, y = 1;
    GetPointFromLengthAndAngle(1.5707964f, 10, &x, &y);
    // The float nearest to pi / 2 is not exact, so its cosine is about -4.4e-8 and not 0. The test
    // expects that remainder times 10 and not a value rounded to 0.
    EXPECT_EQ(x, std::cos(1.5707964f) * 10.0f);
    EXPECT_NEAR(x, -4.4e-7, 1e-8);
    EXPECT_EQ(y, -10.0f);
    float untouched = 7;
    // With one of the two outputs null, the other is left unwritten as well.
    GetPointFromLengthAndAngle(0, 10, &untouched, nullptr);
    EXPECT_EQ(untouched, 7);
}

TEST_F(LinesTest, CompassAngles)
{
    // The result is 90 minus the angle in degrees, brought into the range from 0 to 360. For pi
    // that is 90 - 180 = -90, which becomes 270; for 4.712389 it is 90 - 270 = -180, which becomes
    // 180. The tiny negative angles must still give 90.
    const struct {
        float radians;
        int16_t degrees;
    } cases[] = {{0, 90}, {1.5707964f, 0}, {3.1415927f, 270}, {-1.5707964f, 180},
                 {4.712389f, 180}, {-1e-7f, 90}, {-0.005f, 90}, {0.7853982f, 45}};
    for (const auto& c : cases) {
        int16_t degrees = -1;
        ConvertPiRadiansToQDAngle(c.radians, &degrees);
        EXPECT_EQ(degrees, c.degrees) << c.radians;
        EXPECT_GE(degrees, 0);
        EXPECT_LE(degrees, 360);
    }
}

TEST_F(LinesTest, SlopesUseTheirVerticalTests)
{
    // The rounded test adds 0.5 to the x difference, drops the fraction and calls the line
    // vertical if 0 is left. So 0.4 (0.9) and -1.2 (-0.7) are vertical, while 0.6 (1.1) and -1.5
    // (-1.0) are not. The exact form still divides for 0.4 and gets 5 / 0.4 = 12.5.
    const struct {
        float x2, y2, rounded, exact;
    } cases[] = {
        {0.4f, 5, kVerticalSlope, 12.5f},
        {-1.2f, 5, kVerticalSlope, 5 / -1.2f},
        {0.6f, 3, 5.0f, 5.0f},
        {0, 5, kVerticalSlope, kVerticalSlope},
        {-1.5f, 3, -2.0f, -2.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetSlope(0, 0, c.x2, c.y2), c.rounded) << c.x2;
        EXPECT_EQ(FGetSlope(0, 0, c.x2, c.y2), c.exact) << c.x2;
    }
    EXPECT_EQ(GetSlope(0, 0, 1e30f, 1), 1e-30f);  // no overflow in the rounded test
    // The line through (2, 7) with slope 3 meets the y axis at 7 - 3 * 2 = 1.
    EXPECT_EQ(GetYIntercept(2, 7, 3), 1.0f);
}

// The rounded vertical test asked by comparisons answers as the truncation
// does, at the edges of its range, beside them, and for the values that are
// no numbers.
TEST_F(LinesTest, TheRoundedVerticalTestIsTheTruncationsAnswer)
{
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> values = {0.0f, -0.0f, 0.5f, -1.5f, 0.4999f, -1.4999f, 1.0f, -2.0f, 1e30f, -1e30f, inf, -inf,
                                 std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()};
    // 0.5 and -1.5 are where the rounded test changes its answer. The four nearest floats on
    // either side of them are tried, as are those around 0.
    for (const float edge : {0.5f, -1.5f, 0.0f}) {
        float below = edge, above = edge;
        for (int i = 0; i < 4; ++i) {
            below = std::nextafter(below, -inf);
            above = std::nextafter(above, inf);
            values.push_back(below);
            values.push_back(above);
        }
    }
    // A fixed seed keeps the values the same from run to run.
    std::mt19937 random(75);
    std::uniform_real_distribution<float> near(-3.0f, 3.0f);
    for (int i = 0; i < 1000; ++i)
        values.push_back(near(random));
    for (const float dx : values) {
        // The sum is formed in double because a float sum could round across the edge: the float
        // just below 0.5 plus 0.5 would become 1.0.
        const bool truncated = std::trunc(static_cast<double>(dx) + 0.5) == 0.0;
        EXPECT_EQ(IsRoundedVertical(dx), truncated) << dx;
        const float expected = truncated ? kVerticalSlope : 3.0f / dx;
        // The line rises from 2 to 5, so its slope is 3 / dx. Bits are compared because a NaN does
        // not equal itself, and because 3 / inf and 3 / -inf differ only in the sign of their
        // zero.
        EXPECT_EQ(std::bit_cast<uint32_t>(LineThrough(0.0f, 2.0f, dx, 5.0f).slope),
                  std::bit_cast<uint32_t>(expected))
            << dx;
    }
}

TEST_F(LinesTest, Intersections)
{
    float x = 0, y = 0;
    // The slopes are 1 and 1.0005. GetIntersection takes lines this close as parallel, while the F
    // form still finds their common point at the origin.
    GetIntersection(0, 0, 10, 10, 0, 0, 10, 10.005f, &x, &y);
    EXPECT_EQ(x, kNoIntersection);
    EXPECT_EQ(y, kNoIntersection);
    FGetIntersection(0, 0, 10, 10, 0, 0, 10, 10.005f, &x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);

    // A vertical line and a horizontal line, both orders.
    for (auto* fn : {&GetIntersection, &FGetIntersection}) {
        // Cleared before the call so that a correct answer left by an earlier call cannot pass for
        // this one.
        x = y = 0;
        fn(5, 0, 5, 10, 0, 3, 10, 3, &x, &y);
        EXPECT_EQ(x, 5.0f);
        EXPECT_EQ(y, 3.0f);
        x = y = 0;
        fn(0, 3, 10, 3, 5, 0, 5, 10, &x, &y);
        EXPECT_EQ(x, 5.0f);
        EXPECT_EQ(y, 3.0f);
        // Both vertical: parallel.
        fn(5, 0, 5, 10, 7, 0, 7, 10, &x, &y);
        EXPECT_EQ(x, kNoIntersection);
        // Slanted lines.
        fn(0, 0, 10, 10, 0, 10, 10, 0, &x, &y);
        EXPECT_FLOAT_EQ(x, 5.0f);
        EXPECT_FLOAT_EQ(y, 5.0f);
    }
    // The rounded test takes a nearly vertical line as vertical through its first point.
    GetIntersection(2, 0, 1, 10, 0, 4, 10, 4, &x, &y);
    // The x difference is -1, which the rounded test counts as vertical, so the line stands at x =
    // 2. The true crossing at y = 4 would be at x = 1.6.
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 4.0f);
}


// The crossing search works each line out once; it must meet lines exactly
// as GetIntersection does, down to the bits, in every branch of the test.
TEST_F(LinesTest, LinesWorkedOutOnceMeetAsGetIntersectionDoesBitForBit)
{
    struct Segment {
        float x1, y1, x2, y2;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The fixed segments sit on the limits of the tests: x differences just inside and on 0.5 and
    // -1.5, nearly equal slopes, a segment without length, very long ones, and coordinates that
    // are infinite or NaN.
    std::vector<Segment> segments = {
        {0, 0, 10, 10},         {0, 10, 10, 0},        {0, 3, 10, 3},           {5, 0, 5, 10},
        {2, 0, 1, 10},          {0, 0, 0.49f, 7},      {0, 0, 0.5f, 7},         {0, 0, -1.5f, 7},
        {0, 0, -1.49f, 7},      {0, 0, 10, 10.005f},   {0, 0, 10, 10.02f},      {-0.0f, -0.0f, 10, -0.0f},
        {3, 3, 3, 3},           {1e6f, -1e6f, 1e6f + 300, -1e6f + 1}, {-9000, 75, 32000, 75},
        {75, -9000, 75, 32000}, {150, 75, -32000, 75}, {1e-7f, 2e-7f, 3e-7f, 1}, {0, 0, 32000, 1},
        {0, 0, 1, 32000},       {0, 0, inf, 1},        {0, 0, 1, inf},          {nan, 0, 1, 1},
        {0, 0, 1, nan},
    };
    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(-3000.0f, 3000.0f);
    std::uniform_real_distribution<float> nudge(-2.0f, 2.0f);
    for (int i = 0; i < 60; ++i) {
        const float x = place(random), y = place(random);
        segments.push_back({x, y, place(random), place(random)});
        // The second end is at most 2 away in x, so many of these lines fall under the rounded
        // vertical test, which the wide random ones seldom reach.
        segments.push_back({x, y, x + nudge(random), y + place(random)});
    }
    // A NaN's sign bit hangs on which operand the compiler puts first; any NaN is rejected alike.
    const auto bits = [](float v) { return std::isnan(v) ? 0x7fc00000u : std::bit_cast<uint32_t>(v); };
    int branches[4] = {};
    for (const Segment& a : segments) {
        for (const Segment& b : segments) {
            // The two pairs start out different, so an output that is left unwritten shows up as a
            // mismatch.
            float px = 1.0f, py = 1.0f, lx = 2.0f, ly = 2.0f;
            GetIntersection(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, &px, &py);
            const IntersectionLine la = LineThrough(a.x1, a.y1, a.x2, a.y2);
            const IntersectionLine lb = LineThrough(b.x1, b.y1, b.x2, b.y2);
            IntersectLines(la, lb, &lx, &ly);
            ASSERT_EQ(bits(px), bits(lx)) << a.x1 << " " << a.y1 << " " << a.x2 << " " << a.y2 << " / " << b.x1
                                          << " " << b.y1 << " " << b.x2 << " " << b.y2;
            ASSERT_EQ(bits(py), bits(ly)) << a.x1 << " " << a.y1 << " " << a.x2 << " " << a.y2 << " / " << b.x1
                                          << " " << b.y1 << " " << b.x2 << " " << b.y2;
            // Sorts the pairs by outcome: no intersection, first line vertical, second line
            // vertical, both slanted. The counts checked at the end make sure that the segments
            // really exercise all four.
            if (px == kNoIntersection && py == kNoIntersection)
                ++branches[0];
            else if (la.slope == kVerticalSlope)
                ++branches[1];
            else if (lb.slope == kVerticalSlope)
                ++branches[2];
            else
                ++branches[3];
        }
    }
    for (int count : branches)
        EXPECT_GT(count, 10);
}
TEST_F(LinesTest, PerpendicularFeet)
{
    float x = 0, y = 0;
    GetPerpIntersection(0, 0, 10, 0, 3, 7, &x, &y);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 0.0f);
    // An x difference of 0.3 counts as vertical here, so the foot is straight across from the
    // point, at (0, 7).
    GetPerpIntersection(0, 0, 0.3f, 10, 3, 7, &x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 7.0f);
    FGetPerpIntersection(0, 0, 0.3f, 10, 3, 7, &x, &y);
    // The true foot lies on the line and the offset is perpendicular to it.
    EXPECT_NEAR(y, x * (10 / 0.3f), 1e-3);
    // The dot product of the offset from the foot and the line's direction (0.3, 10) is 0 when
    // they are perpendicular.
    EXPECT_NEAR((3 - x) * 0.3f + (7 - y) * 10, 0.0f, 1e-3);
    FGetPerpIntersection(0, 0, 10, 10, 4, 0, &x, &y);
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FLOAT_EQ(y, 2.0f);
}

TEST_F(LinesTest, PointAlongAStraightSegment)
{
    Objex* line = Shape(kLineObj, {{{0, 0, 0}}, {{10, 0, 0}}});
    Poinz* a = line->firstPoint;
    Poinz* b = a->next;
    const struct {
        float distance;
        uint8_t onSegment;
        float x;
        // On a straight segment a distance beyond the end still gives a point: 12 along a line of
        // length 10 lands at x = 12, returns 0 and leaves 2 over.
        float remaining;
    } cases[] = {{4, 1, 4, 0}, {10, 1, 10, 0}, {12, 0, 12, 2}};
    for (const auto& c : cases) {
        // Cleared in each round so that the 0 expected for a distance within the segment does not
        // depend on an earlier call.
        gRemainingLength = 0.0f;
        FloatPoint out;
        EXPECT_EQ(GetPointOnLineFromLength(a, b, &out, c.distance), c.onSegment);
        EXPECT_FLOAT_EQ(out.floatH, c.x);
        EXPECT_FLOAT_EQ(out.floatV, 0.0f);
        EXPECT_FLOAT_EQ(gRemainingLength, c.remaining);
    }
    FloatPoint out;
    // Without a second point there is no segment to walk, and the call returns 0.
    EXPECT_EQ(GetPointOnLineFromLength(a, nullptr, &out, 1), 0);
}

TEST_F(LinesTest, PointAlongACurveIsASampleAndTheRestCarriesOver)
{
    Objex* arc = Shape(kLineObj, {{{0, 0, 0}, {}, {10, 0, -10}}, {{20, 0, 0}, {10, 0, 10}}});
    Poinz* a = arc->firstPoint;
    Poinz* b = a->next;

    // The samples the walk takes: t advances by 0.01 in double and is rounded back.
    std::vector<float> t{0.0f};
    // The steps are added up one by one, as rounding builds up along the way. Computing i * 0.01
    // directly would give slightly different parameters, and the exact comparisons below would
    // fail.
    while (t.size() < 102)
        t.push_back(static_cast<float>(static_cast<double>(t.back()) + 0.01));
    std::vector<FloatPoint> samples;
    for (float s : t) {
        float x, y, z;
        GetSplineCoordinate(a, b, s, &x, &y, &z);
        // The spline's z is the v of the plan; its y is not part of the walk.
        samples.push_back({x, z});
    }

    FloatPoint out;
    ASSERT_EQ(GetPointOnLineFromLength(a, b, &out, 7.5f), 1);
    bool isSample = false;
    // The point returned is one of the samples, not a point worked out between two of them, so an
    // exact match is expected.
    for (const FloatPoint& s : samples)
        isSample = isSample || (s.floatH == out.floatH && s.floatV == out.floatV);
    EXPECT_TRUE(isSample);

    // The chords are summed in the order of the walk, so that the float total agrees with the
    // walk's own to the last bit.
    float sum = 0.0f;
    for (size_t i = 1; i < samples.size(); ++i)
        sum += GetLineLength(samples[i - 1].floatH, samples[i - 1].floatV, samples[i].floatH, samples[i].floatV);
    gRemainingLength = 0.0f;
    out = {123, 456};
    // Unlike a straight segment, a curve is not extended beyond its end: the output keeps its old
    // values and the rest of the distance is left for the caller.
    EXPECT_EQ(GetPointOnLineFromLength(a, b, &out, 100.0f), 0);
    EXPECT_EQ(gRemainingLength, 100.0f - sum);
    EXPECT_EQ(out.floatH, 123);  // not written when the samples run out
}

}  // namespace

namespace {

uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }

TEST(FloatMinMaxTest, AreTheLibrarysFminAndFmaxBitForBitButForTheSignOfAZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    // When one of the two is a NaN, fmin and fmax answer with the other value, so both orders are
    // listed.
    const std::pair<float, float> cases[] = {
        {1.0f, 2.0f}, {2.0f, 1.0f}, {-3.5f, -3.5f}, {0.0f, -0.0f}, {-0.0f, 0.0f}, {nan, 1.0f},
        {1.0f, nan},  {nan, nan},   {inf, -inf},    {-inf, inf},  {tiny, -tiny}, {-tiny, 0.0f},
    };
    for (const auto& [a, b] : cases) {
        // Through volatiles, so that the library is called, not folded away.
        volatile float va = a;
        volatile float vb = b;
        if (a == 0.0f && b == 0.0f && std::signbit(a) != std::signbit(b)) {
            // Which zero the library answers is its own choice (the glibc
            // call and the compiler's inline form differ); only the value
            // is the same.
            EXPECT_EQ(FloatMin(a, b), std::fmin(va, vb)) << a << " " << b;
            EXPECT_EQ(FloatMax(a, b), std::fmax(va, vb)) << a << " " << b;
            continue;
        }
        // Comparing bits lets two NaN results match, which a comparison of the floats would not.
        EXPECT_EQ(Bits(FloatMin(a, b)), Bits(std::fmin(va, vb))) << a << " " << b;
        EXPECT_EQ(Bits(FloatMax(a, b)), Bits(std::fmax(va, vb))) << a << " " << b;
    }
}

}  // namespace
