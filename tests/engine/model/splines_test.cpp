/*
 * Checks the cubic used for curved segments and the lengths and bounds derived from it. A value is
 * a*t^3 + b*t^2 + c*t + d, with the coefficients built from two end values and two end tangents,
 * one axis at a time. The tests go from the coefficients, through arcs, to whole segments and
 * objects. Lengths are measured in plan, so height does not count, and curved segments use the
 * document's splineSteps.
 */
#include "engine/model/lines.h"
#include "engine/model/splines.h"
#include "tests/engine/model/geometry_fixture.h"

#include <cmath>
#include <random>

namespace {

class SplinesTest : public GeometryTest {};

struct Cubic {
    float a, b, c, d;
};

Cubic MakeCubic(float p0, float t0, float p1, float t1)
{
    Cubic k{};
    SetupSpline(p0, t0, p1, t1, &k.a, &k.b, &k.c, &k.d);
    return k;
}

float Value(const Cubic& k, float t) { return GetSplineCoord(k.a, k.b, k.c, k.d, t, t * t, t * t * t); }

TEST_F(SplinesTest, HermiteCoefficients)
{
    const struct {
        float p0, t0, p1, t1;
        Cubic expected;
    } cases[] = {
        {0, 0, 10, 0, {-20, 30, 0, 0}},
        {0, 10, 10, 10, {0, 0, 10, 0}},
        {1, 2, 3, 4, {2 - 6 + 2 + 4, -3 + 9 - 4 - 4, 2, 1}},
    };
    for (const auto& c : cases) {
        const Cubic k = MakeCubic(c.p0, c.t0, c.p1, c.t1);
        EXPECT_EQ(k.a, c.expected.a);
        EXPECT_EQ(k.b, c.expected.b);
        EXPECT_EQ(k.c, c.expected.c);
        EXPECT_EQ(k.d, c.expected.d);
        Cubic s{};
        // This variant takes both end values before both tangents, where SetupSpline alternates
        // them; mixing up the two orders would compile unnoticed.
        SetupSequencedSpline(c.p0, c.p1, c.t0, c.t1, &s.a, &s.b, &s.c, &s.d);
        EXPECT_EQ(s.a, k.a);
        EXPECT_EQ(s.b, k.b);
    }
    EXPECT_EQ(Value(MakeCubic(0, 0, 10, 0), 0.5f), 5.0f);
    EXPECT_EQ(GetTangentSplineCoord(7, 8, 9, 0, 0), 9.0f);

    float tangent = 0;
    GetUniformTensionDeriv(2, 6, 0.8f, &tangent);
    EXPECT_EQ(tangent, 0.8f * 4.0f);
    EXPECT_FLOAT_EQ(tangent, 3.2f);
}

TEST_F(SplinesTest, HermiteCurvesMeetTheirEndValuesAndTangents)
{
    // A fixed seed gives the same curves on each run. At t = 0 the higher terms vanish and the
    // comparison can be exact; at t = 1 all coefficients are added, so rounding needs a tolerance.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-500, 500);
    for (int i = 0; i < 200; ++i) {
        const float p0 = value(random), t0 = value(random), p1 = value(random), t1 = value(random);
        const Cubic k = MakeCubic(p0, t0, p1, t1);
        EXPECT_EQ(Value(k, 0), p0);
        EXPECT_NEAR(Value(k, 1), p1, 1e-3);
        EXPECT_EQ(GetTangentSplineCoord(k.a, k.b, k.c, 0, 0), t0);
        EXPECT_NEAR(GetTangentSplineCoord(k.a, k.b, k.c, 1, 1), t1, 2e-3);
    }
}

TEST_F(SplinesTest, RadiusSplineApproximatesTheArc)
{
    float x0, tx0, tx1, x1, y0, ty0, ty1, y1;
    // A quarter circle of radius 10, centred on the x axis, runs from -45 to 45 degrees, so its
    // ends have x = 10 * cos 45 = 7.071 and y = -7.071 and 7.071.
    BuildRadiusSpline(1.5707964f, 10, &x0, &tx0, &tx1, &x1, &y0, &ty0, &ty1, &y1);
    EXPECT_NEAR(x0, 7.071, 1e-3);
    EXPECT_NEAR(y0, -7.071, 1e-3);
    EXPECT_NEAR(x1, 7.071, 1e-3);
    EXPECT_NEAR(y1, 7.071, 1e-3);
    EXPECT_NEAR(tx0, 11.716, 1e-3);
    EXPECT_NEAR(ty0, 11.716, 1e-3);
    EXPECT_NEAR(tx1, -11.716, 1e-3);
    EXPECT_NEAR(ty1, 11.716, 1e-3);
    // At the middle a coordinate is (p0 + p1) / 2 + (t0 - t1) / 8. For x that is 7.071 + 23.432 /
    // 8 = 10.0, and for y it is 0, so the point lies on the circle within the tolerance.
    const float mx = Value(MakeCubic(x0, tx0, x1, tx1), 0.5f);
    const float my = Value(MakeCubic(y0, ty0, y1, ty1), 0.5f);
    EXPECT_NEAR(std::hypot(mx, my), 10.0, 0.03);

    // A zero angle is a point with no tangent, not a division by zero.
    BuildRadiusSpline(0, 10, &x0, &tx0, &tx1, &x1, &y0, &ty0, &ty1, &y1);
    for (float v : {x0, tx0, tx1, x1, y0, ty0, ty1, y1})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(ty0, 0.0f);
}

TEST_F(SplinesTest, SegmentLengths)
{
    Objex* path = Shape(kPathwayObj, {{{0, 5, 0}}, {{30, -40, 40}}});
    EXPECT_FLOAT_EQ(GetSegmentLength(path, path->firstPoint, path->firstPoint->next), 50.0f);
    EXPECT_EQ(GetSegmentLength(nullptr, path->firstPoint, path->firstPoint->next), 0.0f);

    float x0, tx0, tx1, x1, y0, ty0, ty1, y1;
    BuildRadiusSpline(1.5707964f, 10, &x0, &tx0, &tx1, &x1, &y0, &ty0, &ty1, &y1);
    Objex* arc = Shape(kPathwayObj, {{{x0, 0, y0}, {}, {tx0, 0, ty0}}, {{x1, 0, y1}, {tx1, 0, ty1}}});
    const float arcLength = GetSegmentLength(arc, arc->firstPoint, arc->firstPoint->next);
    // The exact arc is 10 * pi / 2 = 15.708. Adding up chords can only come out shorter, hence the
    // strict upper limit.
    EXPECT_LT(arcLength, 15.708f);
    EXPECT_GT(arcLength, 15.6f);

    // A height-only tangent still makes the segment curved; its plan length is the chord.
    Objex* lifted = Shape(kPathwayObj, {{{0, 0, 0}, {}, {0, 30, 0}}, {{10, 0, 0}}});
    EXPECT_NEAR(GetSegmentLength(lifted, lifted->firstPoint, lifted->firstPoint->next), 10.0f, 1e-4);
}

TEST_F(SplinesTest, DamagedStepCountsMeasureTheChordAndTerminate)
{
    Objex* curve = Shape(kPathwayObj, {{{0, 0, 0}, {}, {0, 0, -20}}, {{10, 0, 0}, {0, 0, 20}}});
    // Each of these counts gives the straight chord of 10. With 10 steps, the bulge of 5 at the
    // middle of the curve makes the length greater.
    for (int16_t steps : {int16_t{0}, int16_t{-3}, int16_t{1}}) {
        settings->splineSteps = steps;
        EXPECT_FLOAT_EQ(GetSegmentLength(curve, curve->firstPoint, curve->firstPoint->next), 10.0f) << steps;
    }
    settings->splineSteps = 10;
    EXPECT_GT(GetSegmentLength(curve, curve->firstPoint, curve->firstPoint->next), 10.5f);
}

TEST_F(SplinesTest, ObjectLengths)
{
    Objex* open = Shape(kPathwayObj, {{{0, 0, 0}}, {{30, 0, 0}}, {{30, 0, 40}}});
    EXPECT_FLOAT_EQ(GetObjectLength(open), 70.0f);
    // Closing the path adds the side back to the start: 30 + 40 + 50 = 120.
    Objex* closed = Shape(kPathwayObj, {{{0, 0, 0}}, {{30, 0, 0}}, {{30, 0, 40}}}, true);
    EXPECT_FLOAT_EQ(GetObjectLength(closed), 120.0f);
    // An object with two rings gets length 0, like the text and null below.
    Objex* twoRings = Shape(kWallObj, {{{0, 0, 0}}, {{30, 0, 0}}, {{0, 0, 5}}, {{30, 0, 5}}}, false, 2);
    EXPECT_EQ(GetObjectLength(twoRings), 0.0f);
    Objex* text = Shape(kStandardTextObj, {{{0, 0, 0}}, {{30, 0, 0}}});
    EXPECT_EQ(GetObjectLength(text), 0.0f);
    EXPECT_EQ(GetObjectLength(nullptr), 0.0f);
}

TEST_F(SplinesTest, SplineBoundsAreTheRoundedScreenBoxClamped)
{
    UseTopView();
    Rect box;
    GetSplineBounds(0, 10, 10, 20, 0, 0, 0, 0, 0, 0, 0, 5.4f, &box);
    // Control points x: 0, 10, 10, 20; z (screen y): 0, 0, 5.4, 5.4.
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.bottom, 5);

    GetSplineBounds(-40000, 0, 0, 50000, 0, 0, 0, 0, 0, 0, 0, 0, &box);
    // Clamped to 32767 each way, then rounded by adding 0.5 and truncating.
    EXPECT_EQ(box.left, -32766);
    EXPECT_EQ(box.right, 32767);
}

}  // namespace
