// The front elevation of a lone mesh box read from a mesh file: the box stands
// on the floor where its facets say, and nothing is drawn beside or above it.

#include "engine/construct3d/mesh_objects.h"
#include "tests/engine/construct3d/build_fixture.h"
#include "tests/engine/construct3d/gui/elevation_frame.h"
#include "tests/engine/construct3d/mesh_file_support.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

namespace {

constexpr float kSide = 100.0f;

// The twelve triangles of a box of side 100 standing on the floor (heights
// 0 to 100, so y 0 to -100) over x and z from 0 to 100.
std::vector<float> BoxTriangles()
{
    const auto corner = [](int i) {
        return std::array<float, 3>{i & 1 ? kSide : 0.0f, i & 2 ? -kSide : 0.0f, i & 4 ? kSide : 0.0f};
    };
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    std::vector<float> vertices;
    for (const auto& f : faces) {
        for (int i : {f[0], f[1], f[2], f[0], f[2], f[3]}) {
            const auto c = corner(i);
            vertices.insert(vertices.end(), c.begin(), c.end());
        }
    }
    return vertices;
}

using MeshElevationTest = BuildTest;

TEST_F(MeshElevationTest, TheBoxIsDrawnAtItsPlaceInTheFrontElevation)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "mesh_elevation";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "box.fgp").string();
    ASSERT_TRUE(WriteMeshFile(path, NewMeshGroup(BoxTriangles(), {60000, 20000, 20000})));
    ASSERT_EQ(FgProFileRead(path.c_str()), 1);
    std::filesystem::remove_all(folder);
    ASSERT_GT(SceneSize(), 0);

    // Looking along z: x across, height up.
    const ElevationWindow window{-0.5f * kSide, 1.5f * kSide, -0.5f * kSide, 1.5f * kSide};
    const QImage image = DrawElevation(LookAlong::kZ, window, "mesh_box_front_elevation.png");
    ASSERT_FALSE(image.isNull()) << "no OpenGL context";
    const auto at = [&](float x, float height) { return ElevationPixel(image, window, x * kSide, height * kSide); };
    const QColor centre = at(0.5f, 0.5f);
    EXPECT_NE(centre, kElevationBackground);
    EXPECT_GT(centre.red(), centre.blue());  // the mesh's own colour, shaded
    EXPECT_EQ(at(1.25f, 0.5f), kElevationBackground);
    EXPECT_EQ(at(0.5f, 1.25f), kElevationBackground);
    EXPECT_EQ(at(0.5f, -0.25f), kElevationBackground);
}

}  // namespace
