/*
 * Checks the matrix arithmetic behind bicubic patches, then the points and normals taken from
 * them. Establish builds the two basis matrices and turns four corner points into coefficients for
 * x, y and z, and At evaluates those at a given s and t. The working matrices belong to the
 * fixture and are overwritten by each call, so a test that inspects them sees the latest
 * evaluation.
 */
#include "engine/model/patches.h"
#include "tests/engine/model/geometry_fixture.h"

#include <cmath>

namespace {

class PatchesTest : public GeometryTest {
protected:
    // One set of sixteen coefficients per coordinate, kept apart from the fixture's matrices so
    // that a patch outlasts the next Establish call.
    struct Patch {
        float cx[16], cy[16], cz[16];
    };

    Patch Establish(const Poinz* p00, const Poinz* p01, const Poinz* p10, const Poinz* p11, uint8_t link)
    {
        Patch patch{};
        // Both basis matrices must be filled before EstablishSurface, which takes them as input.
        BuildMatrixM(MMatrix);
        BuildMatrixMT(MTMatrix);
        EstablishSurface(xBMatrix, yBMatrix, zBMatrix, MMatrix, MTMatrix, mresultMatrix, patch.cx, patch.cy,
                         patch.cz, p00, p01, p10, p11, link);
        return patch;
    }

    Vector3 At(const Patch& patch, float s, float t)
    {
        Vector3 v;
        ComputeSurfacePoint(patch.cx, patch.cy, patch.cz, sMatrix, tMatrix, s, t, &v.x, &v.y, &v.z);
        return v;
    }
};

TEST_F(PatchesTest, BasisMatrices)
{
    float m[16], mt[16], product[16];
    BuildMatrixM(m);
    BuildMatrixMT(mt);
    EXPECT_EQ(m[0], 2);
    EXPECT_EQ(m[7], -1);
    EXPECT_EQ(mt[1], -3);
    // A matrix times its own transpose is symmetric, so this shows that the two builders agree.
    Multiply4X4Matrix(m, mt, product);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(product[4 * i + j], product[4 * j + i]);

    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Multiply4X4Matrix(identity, m, product);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(product[i], m[i]);

    const float a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8};
    // Despite its name this is a dot product: 5 + 12 + 21 + 32 = 70.
    EXPECT_EQ(CrossVectorMultiply(a, b), 70.0f);
    float v[4];
    MultiplyVector4X4(a, identity, v);
    EXPECT_EQ(v[3], 4.0f);
}

TEST_F(PatchesTest, LinkPatchAlongItsFirstEdgeIsTheSegmentCubic)
{
    Objex* line = Shape(kLineObj, {{{0, 0, 0}}, {{10, 0, 0}}});
    const Poinz* a = line->firstPoint;
    const Poinz* b = a->next;
    // Giving each end twice folds the patch onto one segment, with s running from a to b. Without
    // tangents the curve eases in and out: at s = 0.25, 10 * (3 * 0.0625 - 2 * 0.015625) = 1.5625.
    const Patch plain = Establish(a, a, b, b, 1);
    EXPECT_EQ(At(plain, 0.5f, 0).x, 5.0f);
    EXPECT_FLOAT_EQ(At(plain, 0.25f, 0).x, 1.5625f);

    // Tangents as long as the segment make the cubic run evenly, so a quarter of the way gives
    // 2.5.
    Objex* even = Shape(kLineObj, {{{0, 0, 0}, {}, {10, 0, 0}}, {{10, 0, 0}, {10, 0, 0}}});
    const Poinz* c = even->firstPoint;
    const Poinz* d = c->next;
    const Patch steady = Establish(c, c, d, d, 1);
    const Vector3 quarter = At(steady, 0.25f, 0);
    EXPECT_FLOAT_EQ(quarter.x, 2.5f);
    EXPECT_EQ(quarter.y, 0.0f);
    EXPECT_EQ(quarter.z, 0.0f);
    // Powers are stored from the cube down to the constant, and the constant stays 1 even at t =
    // 0.
    EXPECT_EQ(sMatrix[0], 0.25f * 0.25f * 0.25f);
    EXPECT_EQ(tMatrix[3], 1.0f);
}

TEST_F(PatchesTest, PlainPatchSpansItsCornersAndHasANormalAtTheCorner)
{
    UseFrontView();
    Objex* square = Shape(kSolidObj, {{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}, {{1, 0, 1}}});
    const Poinz* p00 = square->firstPoint;
    const Poinz* p01 = p00->next;
    const Poinz* p10 = p01->next;
    const Poinz* p11 = p10->next;
    const Patch patch = Establish(p00, p01, p10, p11, 0);
    // s leads from p00 to p10 and t from p00 to p01; swapping the two middle arguments would
    // exchange these corners.
    const struct {
        float s, t;
        Vector3 corner;
    } corners[] = {{0, 0, {0, 0, 0}}, {0, 1, {0, 0, 1}}, {1, 0, {1, 0, 0}}, {1, 1, {1, 0, 1}}};
    for (const auto& c : corners) {
        const Vector3 v = At(patch, c.s, c.t);
        EXPECT_FLOAT_EQ(v.x, c.corner.x);
        EXPECT_FLOAT_EQ(v.z, c.corner.z);
    }
    float ds, dt;
    ComputePartialDifferential(patch.cx, 0, 0, &ds, &dt);
    EXPECT_EQ(ds, 0.0f);  // the tangents vanish at the corner
    float nx, ny, nz;
    // The cross product of vanished tangents would be zero, yet a usable normal is expected. The
    // patch lies flat in y = 0, so only y may differ from zero.
    ComputeSurfaceNormal(patch.cx, patch.cy, patch.cz, 0, 0, &nx, &ny, &nz);
    EXPECT_NE(ny, 0.0f);
    EXPECT_EQ(nx, 0.0f);
    EXPECT_EQ(nz, 0.0f);
}

TEST_F(PatchesTest, NormalsAreTurnedIntoViewSpace)
{
    UseTopView();
    float x = 0, y = -1, z = 0;  // up in the world
    AdjustNormalForIsoView(&x, &y, &z);
    EXPECT_NEAR(z, 1.0f, 1e-6);  // toward the viewer looking down
    float nx, ny, nz;
    // ComputeNormal includes the turn into view space, which is why the result is read from nz and
    // not ny.
    ComputeNormal(1, 0, 0, 0, 0, 1, &nx, &ny, &nz);  // x cross z = -y
    EXPECT_NEAR(nz, 1.0f, 1e-6);
}

}  // namespace
