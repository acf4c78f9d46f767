#include "tests/tools/flarion/fireplace_build_fixture.h"

#include "engine/construct3d/scene_list.h"

namespace {

// Area of the triangles (and quads) the scene holds for one piece, in the
// piece's own units.
double SceneArea(const Objex* piece)
{
    double area = 0.0;
    for (const PlaneObject* object = gGLPlaneObjects.first; object; object = object->next) {
        if (object->ownerObject != piece)
            continue;
        for (const Plane* polygon = object->firstPlane; polygon; polygon = polygon->next) {
            const PlaneVertex* v = polygon->vertices;
            for (int32_t i = 1; i + 1 < polygon->vertexCount; ++i) {
                const double ax = v[i].x - v[0].x, ay = v[i].y - v[0].y, az = v[i].z - v[0].z;
                const double bx = v[i + 1].x - v[0].x, by = v[i + 1].y - v[0].y, bz = v[i + 1].z - v[0].z;
                const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
                area += std::sqrt(cx * cx + cy * cy + cz * cz) / 2.0;
            }
        }
    }
    return area;
}

int CountTriangles(const Objex* piece)
{
    int count = 0;
    for (const PlaneObject* object = gGLPlaneObjects.first; object; object = object->next)
        if (object->ownerObject == piece)
            for (const Plane* polygon = object->firstPlane; polygon; polygon = polygon->next)
                count += polygon->vertexCount == 3 ? 1 : 0;
    return count;
}

TEST_F(FireplaceBuildTest, TheSceneCoversTheSlitFaceAndTheTwoRingPieces)
{
    Defaults(SetSingleFireplaceDefaults);
    Build();
    const auto pieces = Pieces();
    // The back plane, a plain rectangle 120 x 110, gives the scene's scale.
    const double scale = SceneArea(pieces[3].object) / (120.0 * 110.0);
    ASSERT_GT(scale, 0.0);

    const PieceView& face = pieces[0];
    EXPECT_GT(CountTriangles(face.object), 0);
    EXPECT_NEAR(SceneArea(face.object) / scale, AreaInXH(face.points), 0.05);  // 9168

    // A two-ring piece is a closed box: four sides and both ends.
    auto boxArea = [](double a, double b, double c) { return 2 * (a * b + b * c + a * c); };
    const PieceView& mantel = pieces[14];
    ASSERT_EQ(mantel.component(), kMantelComponent);
    EXPECT_NEAR(SceneArea(mantel.object) / scale, boxArea(96, 8, 12), 0.05);
    const PieceView& pot = pieces[20];
    ASSERT_EQ(pot.component(), kChimneyPotComponent);
    EXPECT_NEAR(SceneArea(pot.object) / scale, boxArea(12, 12, 20), 0.05);

    // The opening on the floor, and the peninsula's closed twelve-point faces.
    record_.fireboxElevation[0] = 0;
    Build();
    EXPECT_NEAR(SceneArea(Pieces()[0].object) / scale, 120.0 * 110 - 72.0 * 56, 0.05);
    Defaults(SetPeninsulaFireplaceDefaults);
    Build();
    const auto peninsula = Pieces();
    EXPECT_NEAR(SceneArea(peninsula[0].object) / scale, 80.0 * 130 - 72.0 * 56, 0.05);
    EXPECT_NEAR(SceneArea(peninsula[1].object) / scale, 80.0 * 130 - 72.0 * 56, 0.05);
}

}  // namespace
