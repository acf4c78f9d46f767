#include "tools/tegulo/roof/roof_records.h"
#include "tools/tegulo/roof/skeleton_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

TEST(SkeletonTolerance, ComparisonsKeepOneToleranceAndRejectNaN)
{
    EXPECT_TRUE(EQUAL(1.0, 1.00004));
    EXPECT_FALSE(EQUAL(1.0, 1.00005));
    EXPECT_FALSE(LESS(1.0, 1.00004));
    EXPECT_TRUE(LESSEQUAL(1.00004, 1.0));
    EXPECT_TRUE(GREATER(1.0001, 1.0));
    EXPECT_FALSE(GREATER(1.00004, 1.0));
    EXPECT_TRUE(GREATEREQUAL(0.99996, 1.0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(EQUAL(nan, nan));
    EXPECT_TRUE(NOTEQUAL(nan, 1.0));
    EXPECT_FALSE(LESS(nan, 1.0));
    EXPECT_FALSE(GREATEREQUAL(nan, 1.0));
}

TEST(SkeletonTolerance, NormalizeAngleEndsJustBelowPi)
{
    const struct {
        double in;
        double out;
    } cases[] = {{7.0, 0.716815}, {-7.0, -0.716815}, {3.14158, 3.14158 - 2 * kPi}, {-3.14158, -3.14158},
                 {kPi, -kPi},     {0.5, 0.5},        {100.0, std::remainder(100.0, 2 * kPi)}};
    for (const auto& c : cases) {
        double a = c.in;
        NormalizeAngle(a);
        EXPECT_NEAR(a, c.out, 1e-6) << c.in;
    }
    double a = std::numeric_limits<double>::infinity();
    NormalizeAngle(a);  // stops instead of looping
    EXPECT_TRUE(std::isinf(a));
    EXPECT_FALSE(AreAnglesSimilar(0.0, 0.00001));
    EXPECT_TRUE(AreAnglesSimilar(kPi, -kPi));
}

TEST(SkeletonPoints, EqualityAndArithmeticIgnoreHeight)
{
    EXPECT_EQ(C3DPoint(1, 2, 3), C3DPoint(1, 7, 3));
    EXPECT_NE(C3DPoint(1, 2, 3), C3DPoint(1, 2, 3.000001));
    const C3DPoint d = C3DPoint(5, 9, 7) - C3DPoint(2, 1, 3);
    EXPECT_EQ(d.x, 3);
    EXPECT_EQ(d.y, 9);
    EXPECT_EQ(d.z, 4);
    EXPECT_DOUBLE_EQ(d.GetLength(), 5.0);
    EXPECT_DOUBLE_EQ((d * 2.0).y, 9.0);
    EXPECT_TRUE(C3DPoint::Infinite().IsInfiniteXZ());
    EXPECT_EQ(CEdge(1, 0, 2, 0.3), CEdge(1, 5, 2, 0.9));
}

// Two facing axes from height 0 meet where both reach the same height.
TEST(SkeletonRays, FacingAxesMeetByTheirSlopes)
{
    const struct {
        double slopeR, slopeS, fraction;
    } cases[] = {{kPi / 4, kPi / 4, 0.5}, {std::atan(2.0), std::atan(1.0), 1.0 / 3.0}};
    for (const auto& c : cases) {
        const CRidgeLine r(C3DPoint(0, 0, 0), 0.0, c.slopeR, true);
        const CRidgeLine s(C3DPoint(30, 0, 0), kPi, c.slopeS, true);
        const C3DPoint m = r.GetIntersection(s);
        EXPECT_NEAR(m.x, 30 * c.fraction, 1e-9);
        EXPECT_NEAR(m.z, 0.0, 1e-9);
        EXPECT_EQ(m.y, 0.0);
    }
    // A higher start first climbs to the other's height.
    const CRidgeLine low(C3DPoint(0, 0, 0), 0.0, kPi / 4, true);
    const CRidgeLine high(C3DPoint(30, 10, 0), kPi, kPi / 4, true);
    EXPECT_NEAR(low.GetIntersection(high).x, 20.0, 1e-9);
    // Edge rays that face each other meet halfway, whatever their slopes.
    const CRidgeLine edge(C3DPoint(0, 0, 0), 0.0, kPi / 3, false);
    const CRidgeLine back(C3DPoint(30, 0, 0), kPi, kPi / 6, false);
    EXPECT_NEAR(edge.GetIntersection(back).x, 15.0, 1e-9);
}

TEST(SkeletonRays, IntersectionsOfRaysAndLines)
{
    const CRidgeLine r(C3DPoint(0, 0, 0), 0.0, -1.0, false);
    // S's origin lies on R (and not the reverse): that origin, with its height.
    const CRidgeLine s(C3DPoint(10, 4, 0), kPi / 2, -1.0, false);
    const C3DPoint onR = r.GetIntersection(s);
    EXPECT_EQ(onR, C3DPoint(10, 0, 0));
    EXPECT_EQ(onR.y, 4.0);
    // Crossing rays.
    const CRidgeLine up(C3DPoint(5, 0, -5), kPi / 2, -1.0, false);
    const C3DPoint cross = r.GetIntersection(up);
    EXPECT_NEAR(cross.x, 5.0, 1e-12);
    EXPECT_NEAR(cross.z, 0.0, 1e-12);
    // Behind either origin: no point for rays, a point for lines.
    const CRidgeLine down(C3DPoint(5, 0, -5), -kPi / 2, -1.0, false);
    EXPECT_TRUE(r.GetIntersection(down).IsInfiniteXZ());
    EXPECT_NEAR(r.GetAnyIntersection(down).x, 5.0, 1e-12);
    const CRidgeLine left(C3DPoint(-5, 0, -5), kPi / 2, -1.0, false);
    EXPECT_TRUE(r.GetIntersection(left).IsInfiniteXZ());
    // Parallel rays on different lines never meet; on one line, the one behind
    // meets the other at its origin.
    const CRidgeLine parallel(C3DPoint(0, 0, 3), 0.0, -1.0, false);
    EXPECT_TRUE(r.GetIntersection(parallel).IsInfiniteXZ());
    EXPECT_TRUE(r.GetAnyIntersection(parallel).IsInfiniteXZ());
    const CRidgeLine ahead(C3DPoint(8, 2, 0), 0.0, -1.0, false);
    EXPECT_EQ(r.GetIntersection(ahead), C3DPoint(8, 0, 0));
    EXPECT_TRUE(r.AreRidgeLinesColinear(CRidgeLine(C3DPoint(1, 0, 1), kPi, -1.0, false)));
    EXPECT_NEAR(r.GetDistanceToPoint(C3DPoint(3, 0, -4)), 4.0, 1e-12);
    EXPECT_TRUE(r.GetOpaqueLine().isAxis);
    EXPECT_NEAR(r.GetOpaqueLine().angle, -kPi, 1e-12);
}

TEST(SkeletonRays, AngleAxisIsTheWeightedBisector)
{
    // Corner (0, 20) of the rectangle (0,0), (0,20), (40,20), (40,0): interior toward (10, 10).
    const CRidgeLine equal = CRidgeLine::GetAngleAxis(C3DPoint(0, 0, 20), C3DPoint(0, 0, 0), kPi / 4,
                                                      C3DPoint(40, 0, 20), kPi / 4);
    EXPECT_NEAR(equal.angle, -kPi / 4, 1e-12);
    EXPECT_NEAR(std::tan(equal.slope), std::sin(kPi / 4), 1e-12);
    EXPECT_TRUE(equal.isAxis);
    // A reflex corner turns into the sector from the previous edge up to the next.
    const CRidgeLine reflex = CRidgeLine::GetAngleAxis(C3DPoint(0, 0, 0), C3DPoint(10, 0, 0), kPi / 4,
                                                       C3DPoint(0, 0, -10), kPi / 4);
    EXPECT_NEAR(reflex.angle, 3 * kPi / 4, 1e-12);
    // A steeper previous edge pulls the axis toward it: points on the axis
    // rise equally over both edges.
    const CRidgeLine steep = CRidgeLine::GetAngleAxis(C3DPoint(0, 0, 20), C3DPoint(0, 0, 0), std::atan(2.0),
                                                      C3DPoint(40, 0, 20), std::atan(1.0));
    const C3DPoint p(std::cos(steep.angle), 0, 20 + std::sin(steep.angle));
    EXPECT_NEAR(2.0 * p.x, 20 - p.z, 1e-12);
    EXPECT_NEAR(std::tan(steep.slope), 2.0 * p.x, 1e-12);
}

TEST(SkeletonRays, PointInPanelRegionInSinglePrecision)
{
    VertexPoint square[4];
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        square[i].x = corners[i][0];
        square[i].z = corners[i][1];
    }
    auto at = [](float x, float z) {
        VertexPoint p;
        p.x = x;
        p.z = z;
        return p;
    };
    EXPECT_TRUE(IsPointInside2DPanelRegion(at(0, 0), square, 4));
    EXPECT_TRUE(IsPointInside2DPanelRegion(at(1, 0), square, 4));
    EXPECT_FALSE(IsPointInside2DPanelRegion(at(-1, 0), square, 4));
    EXPECT_FALSE(IsPointInside2DPanelRegion(at(3, 0), square, 4));
    EXPECT_FALSE(IsPointInside2DPanelRegion(at(0, 0), square, 2));
    EXPECT_FALSE(IsPointInside2DPanelRegion(at(0, 0), nullptr, 4));
}

}  // namespace
