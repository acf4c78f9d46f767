/*
 * Checks the engine's rotation, perspective, plane and zoom functions against hand-worked points
 * and by sending points there and back. The functions share global state: SetAngles fills the
 * sines and cosines and, when a document is current, the gGrid* plane coefficients, and Rotate and
 * Unrotate read the angles back along with the global offsets. The settings that shape the working
 * plane are therefore assigned before SetAngles. Screen points then take their depth from that
 * plane and are unrotated into model space.
 */
#include "engine/model/projection.h"
#include "engine/model/units.h"
#include "tests/engine/model/geometry_fixture.h"

#include <cmath>
#include <random>

namespace {

class ProjectionTest : public GeometryTest {
protected:
    struct P {
        float x, y, z;
    };

    // The engine function works in place on this by-value copy, so the caller keeps its input for
    // comparison. SetAngles must have run before.
    static P Rotate(P p)
    {
        ComputeRotationAboutArbitraryAxis(&p.x, &p.y, &p.z, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle,
                                          gGlobalXOffset, gGlobalYOffset, gGlobalZOffset);
        return p;
    }
    static P Unrotate(P p)
    {
        ComputeInverseRotationAboutArbitraryAxis(&p.x, &p.y, &p.z, gCosXAngle, gSinXAngle, gCosYAngle,
                                                 gSinYAngle, gGlobalXOffset, gGlobalYOffset, gGlobalZOffset);
        return p;
    }
    void SetAngles(float a, float b)
    {
        SetUpForRotationAboutArbitraryAxis(a, b, &gCosXAngle, &gSinXAngle, &gCosYAngle, &gSinYAngle,
                                           gPerspective);
    }
};

TEST_F(ProjectionTest, StandardViews)
{
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
    // With a = 90 the result is (x, z, -y); with b = 90 it is (-z, y, x). The three sizes differ,
    // so a swapped axis or lost sign shows.
    const struct {
        float a, b;
        P in, out;
    } cases[] = {
        {90, 0, {10, -5, 20}, {10, 20, 5}},
        {0, 0, {10, -5, 20}, {10, -5, 20}},
        {0, 90, {10, -5, 20}, {-20, -5, 10}},
        {0, 180, {10, -5, 20}, {-10, -5, -20}},
    };
    for (const auto& c : cases) {
        SetAngles(c.a, c.b);
        const P v = Rotate(c.in);
        EXPECT_NEAR(v.x, c.out.x, 1e-5) << c.a << "/" << c.b;
        EXPECT_NEAR(v.y, c.out.y, 1e-5);
        EXPECT_NEAR(v.z, c.out.z, 1e-5);
        const P back = Unrotate(v);
        EXPECT_NEAR(back.x, c.in.x, 1e-5);
        EXPECT_NEAR(back.y, c.in.y, 1e-5);
        EXPECT_NEAR(back.z, c.in.z, 1e-5);
    }
}

TEST_F(ProjectionTest, InverseRotationUndoesTheRotation)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-2000, 2000);
    std::uniform_real_distribution<float> angle(0, 360);
    for (uint8_t perspective : {uint8_t{0}, uint8_t{1}}) {
        gPerspective = perspective;
        for (int i = 0; i < 300; ++i) {
            SetAngles(angle(random), angle(random));
            gGlobalXOffset = coordinate(random);
            gGlobalYOffset = coordinate(random);
            gGlobalZOffset = coordinate(random);
            const P p{coordinate(random), coordinate(random), coordinate(random)};
            const P back = Unrotate(Rotate(p));
            // Floats near 2000 lie about 0.00012 apart, so a round trip at this size needs more
            // tolerance than the 1e-5 used for small coordinates.
            EXPECT_NEAR(back.x, p.x, 2e-3);
            EXPECT_NEAR(back.y, p.y, 2e-3);
            EXPECT_NEAR(back.z, p.z, 2e-3);
        }
    }
}

TEST_F(ProjectionTest, PerspectiveAndItsInverse)
{
    // The divisor is 1 - z / distance: 1 - 300 / 600 = 0.5 doubles all three coordinates. The
    // inverse divides by 1 + 600 / 600 = 2.
    float x = 10, y = 20, z = 300;
    AddPerspective(&x, &y, &z, 600, 0, 0, 0);
    EXPECT_FLOAT_EQ(x, 20);
    EXPECT_FLOAT_EQ(y, 40);
    EXPECT_FLOAT_EQ(z, 600);
    RemovePerspective(&x, &y, &z, 600, 0, 0, 0);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 20);
    EXPECT_FLOAT_EQ(z, 300);

    x = 1, y = 1, z = 600;  // at the eye plane the divisor is 0.0001
    AddPerspective(&x, &y, &z, 600, 0, 0, 0);
    EXPECT_FLOAT_EQ(x, 1 / 0.0001f);

    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-500, 500);
    for (int i = 0; i < 200; ++i) {
        const float dx = coordinate(random), dy = coordinate(random), dz = coordinate(random);
        // Halved, z stays within 250; even with an offset of 500 that makes 750, short of the
        // distance of 900 where the divisor reaches zero.
        const P p{coordinate(random), coordinate(random), coordinate(random) * 0.5f};
        P q = p;
        AddPerspective(&q.x, &q.y, &q.z, 900, dx, dy, dz);
        RemovePerspective(&q.x, &q.y, &q.z, 900, dx, dy, dz);
        EXPECT_NEAR(q.x, p.x, 2e-3);
        EXPECT_NEAR(q.y, p.y, 2e-3);
        EXPECT_NEAR(q.z, p.z, 2e-3);
    }
}

TEST_F(ProjectionTest, DegeneratePerspectiveStaysFinite)
{
    // The pairs aim at zero divisors: a distance of 0, or z equal to minus the distance, where 1 +
    // z / distance is 0 before offsets count.
    const struct {
        float distance, z;
    } cases[] = {{600, -600}, {0, 0}, {0, 50}, {-300, 300}};
    for (const auto& c : cases) {
        float x = 5, y = 7, z = c.z;
        RemovePerspective(&x, &y, &z, c.distance, 1, 2, 3);
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) << c.distance << " " << c.z;
        x = 5, y = 7, z = c.z;
        AddPerspective(&x, &y, &z, c.distance, 0, 0, 0);
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) << c.distance << " " << c.z;
    }
}

TEST_F(ProjectionTest, PlanesThroughThreePoints)
{
    float a, b, c, d;
    CalcParametric(0, 0, 0, 1, 0, 0, 0, 1, 0, &a, &b, &c, &d);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(d, 0);
    // Points on one line span no plane, so all coefficients come out 0, and ComputePointOnPlane
    // answers 0 rather than dividing by c.
    CalcParametric(1, 1, 1, 2, 2, 2, 3, 3, 3, &a, &b, &c, &d);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(ComputePointOnPlane(4, 5, a, b, c, d), 0.0f);
    // z = 2x + 3 through (0, 0, 3), (1, 0, 5), (0, 1, 3).
    CalcParametric(0, 0, 3, 1, 0, 5, 0, 1, 3, &a, &b, &c, &d);
    EXPECT_FLOAT_EQ(ComputePointOnPlane(4, 9, a, b, c, d), 11.0f);
}

TEST_F(ProjectionTest, TopViewWorkingPlaneMapsScreenPointsToTheFloor)
{
    settings->viewOrientation = 2;
    settings->origin3D.floatV = 0.0f;
    settings->zoom = 0.6f;
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
    SetAngles(90, 0);
    EXPECT_EQ(gGridC1, 0.0f);
    EXPECT_NEAR(gGridC2, 0.0f, 1e-3 * std::fabs(gGridC3));
    EXPECT_NE(gGridC3, 0.0f);
    EXPECT_EQ(gGridCONST, 0.0f);

    const P screen[] = {{0, 0, 0}, {120, -45, 0}, {-300, 800, 0}};
    for (P s : screen) {
        // Depth is solved from the plane before unrotating. At zoom 0.6 the point (120, -45) must
        // land on the floor at x = 200, z = -75.
        s.z = ComputePointOnPlane(s.x, s.y, gGridC1, gGridC2, gGridC3, gGridCONST);
        P w = Unrotate(s);
        w = {UnzoomF(w.x), UnzoomF(w.y), UnzoomF(w.z)};
        EXPECT_NEAR(w.y, 0.0f, 1e-3);
        EXPECT_NEAR(w.x, s.x / 0.6f, 1e-2);
        EXPECT_NEAR(w.z, s.y / 0.6f, 1e-2);
    }

    // A plane parallel to the floor at another height.
    const float depth = ComputePointOnPlaneParallelToGrid(120, -45, -96);
    P s{120, -45, depth};
    P w = Unrotate(s);
    EXPECT_NEAR(UnzoomF(w.y), -96.0f, 1e-2);
}

TEST_F(ProjectionTest, ElevationWorkingPlanes)
{
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
    settings->viewOrientation = 1;  // front: plane of constant z
    settings->origin3D.floatD = 40.0f;
    SetAngles(0, 0);
    P s{12, -30, 0};
    s.z = ComputePointOnPlane(s.x, s.y, gGridC1, gGridC2, gGridC3, gGridCONST);
    EXPECT_NEAR(UnzoomF(Unrotate(s).z), 40.0f, 1e-3);

    settings->viewOrientation = 3;  // side: plane of constant x
    settings->origin3D.floatH = -25.0f;
    SetAngles(0, 90);
    // Turned by 90 degrees, depth is model x, so unrotating must give x = -25 whatever the screen
    // position.
    s = {12, -30, 0};
    s.z = ComputePointOnPlane(s.x, s.y, gGridC1, gGridC2, gGridC3, gGridCONST);
    EXPECT_NEAR(UnzoomF(Unrotate(s).x), -25.0f, 1e-3);
}

TEST_F(ProjectionTest, ZoomAppliesToPointsNotOffsets)
{
    settings->zoom = 0.5f;
    UseFrontView();
    gGlobalXOffset = 3.0f;
    float x = 10, y = -4, z = 8;
    // 10 * 0.5 - 3 = 2; zooming the offset as well would give 3.5.
    ConversionToIsometric(&x, &y, &z, 1, 0, 1, 0, gGlobalXOffset, 0, 0, 1);
    EXPECT_EQ(x, 5.0f - 3.0f);
    EXPECT_EQ(y, -2.0f);
    EXPECT_EQ(z, 4.0f);

    float x1 = 10, y1 = 0, z1 = 0, x2 = 20, y2 = 0, z2 = 300;
    gGlobalXOffset = 0.0f;
    ConvertToIso(&x1, &y1, &z1, &x2, &y2, &z2, 1);
    EXPECT_EQ(x1, 5.0f);
    // The second end is zoomed to (10, 0, 150) before perspective; an unzoomed z of 300 would
    // halve the divisor to 0.5 instead of 0.75.
    EXPECT_FLOAT_EQ(x2, 10.0f / (1.0f - 150.0f / 600.0f));
}

TEST_F(ProjectionTest, SetUpWithoutDocumentOnlyCachesTheAngles)
{
    gCurDocument = nullptr;
    // A marker that must survive: without a document the plane coefficients are left alone.
    gGridC1 = 7;
    float ca, sa, cb, sb;
    SetUpForRotationAboutArbitraryAxis(0, 90, &ca, &sa, &cb, &sb, 0);
    EXPECT_EQ(ca, 1.0f);
    EXPECT_EQ(sa, 0.0f);
    EXPECT_EQ(sb, 1.0f);
    EXPECT_EQ(gGridC1, 7);
    EXPECT_EQ(ComputePointOnPlaneParallelToGrid(1, 2, 3), 0.0f);
}

}  // namespace
