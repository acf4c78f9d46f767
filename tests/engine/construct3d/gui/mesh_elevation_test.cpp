// The front elevation of a lone mesh box read from a mesh file: the box stands
// on the floor where its facets say, and nothing is drawn beside or above it.

#include "engine/construct3d/mesh_objects.h"
#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/selection.h"
#include "engine/model/type_data.h"
#include "tests/engine/construct3d/build_fixture.h"
#include "tests/engine/construct3d/gui/elevation_frame.h"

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

class MeshElevationTest : public BuildTest {
protected:
    // A mesh file holding the box, as the other product saves one.
    static void WriteBoxFile(const std::string& path)
    {
        const std::vector<float> vertices = BoxTriangles();
        const auto n = static_cast<int32_t>(vertices.size() / 3);
        auto* list = new FacetList();
        list->vertexCount = n;
        list->vertices = new float[vertices.size()];
        std::copy(vertices.begin(), vertices.end(), list->vertices);
        list->texCoords = new float[2 * n]();
        list->normals = new float[3 * n]();
        list->color = {60000, 20000, 20000};
        list->longValues[0] = 255;
        auto* mesh = new MeshData();
        mesh->name = CopyText("Box");
        mesh->firstFacetList = list;
        Objex* group = Make(kGroupObj, {{{0, 0, 0}, {kSide, 0, kSide}}}, false);
        group->subtype = kMeshGroup;
        group->typeData = mesh;
        group->objectID = 4000;
        AppendChildToObject(Make(kLineObj, {{{0, 0, 0}, {10, 0, 0}}}, false), group);

        sWriteVersion = 12000;
        SetExchangePeerTool(kToolOtherProductPro);
        BeginStreamWrite();
        DoWritePlugOutHeader(kToolOtherProductPro, 12000, 2);
        SelectObj(group, kSelect, 0);
        gLaunchingFgPro = true;
        WriteAPlugInObject(group);
        gLaunchingFgPro = false;
        WriteStdShort(kExTagEnd);
        ASSERT_TRUE(WriteStreamToFile(path));
        SetExchangePeerTool(0);
        DeleteObj(group);
    }
};

TEST_F(MeshElevationTest, TheBoxIsDrawnAtItsPlaceInTheFrontElevation)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "mesh_elevation";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "box.fgp").string();
    WriteBoxFile(path);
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
