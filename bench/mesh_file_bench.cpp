// Meshes from the other product run to hundreds of thousands of triangles;
// reading one must stay close to taking the file in and decoding its floats.
// The baseline beside it, measured in the same run, reads the same file and
// decodes as many little-endian floats in a plain loop.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/mesh_objects.h"
#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/type_data.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int32_t kTriangles = 200000;
constexpr int32_t kVertices = 3 * kTriangles;
constexpr int32_t kFloatsPerVertex = 8;  // position, texture coordinates, normal

// A current document and a mesh file of 200,000 triangles in a temporary
// folder, both gone afterwards.
struct MeshFile {
    MeshFile()
    {
        model = CreateDocumentModel();
        InstallConstruct3DHooks();
        std::string pattern = (std::filesystem::temp_directory_path() / "mesh_bench_XXXXXX").string();
        folder = ::mkdtemp(pattern.data()) ? pattern : "";
        path = (std::filesystem::path(folder) / "large.fgp").string();
        Write();
    }
    ~MeshFile()
    {
        DisposeDocumentModel(model);
        std::error_code ec;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ec);
    }

    // One facet list of triangles over a grid, as the other product saves it.
    void Write() const
    {
        auto* list = new FacetList();
        list->vertexCount = kVertices;
        list->vertices = new float[kVertices * 3];
        list->texCoords = new float[kVertices * 2];
        list->normals = new float[kVertices * 3];
        for (int32_t i = 0; i < kVertices; ++i) {
            const float x = static_cast<float>(i % 1000), z = static_cast<float>(i / 1000);
            list->vertices[3 * i] = x + (i % 3 == 1 ? 1.0f : 0.0f);
            list->vertices[3 * i + 1] = -0.01f * x;
            list->vertices[3 * i + 2] = z + (i % 3 == 2 ? 1.0f : 0.0f);
            list->texCoords[2 * i] = 0.001f * x;
            list->texCoords[2 * i + 1] = 0.001f * z;
            list->normals[3 * i] = 0.0f;
            list->normals[3 * i + 1] = -1.0f;
            list->normals[3 * i + 2] = 0.0f;
        }
        list->longValues[0] = 255;
        auto* mesh = new MeshData();
        mesh->name = CopyText("Terrain");
        mesh->firstFacetList = list;
        const RGBColor white{65535, 65535, 65535};
        Objex* group = CreateObject(kGroupObj, 0, 1, white, white, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                                    nullptr, nullptr, mesh);
        group->subtype = kMeshGroup;
        AppendPointToObject(CreatePointAt(0, 0, 0, group), group);
        AppendPointToObject(CreatePointAt(1000, 0, 600, group), group);
        Objex* member = CreateObject(kLineObj, 0, 1, white, white, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                                     nullptr, nullptr, nullptr);
        AppendPointToObject(CreatePointAt(0, 0, 0, member), member);
        AppendPointToObject(CreatePointAt(10, 0, 0, member), member);
        AppendChildToObject(member, group);
        group->objectID = 4000;

        sWriteVersion = 12000;
        SetExchangePeerTool(kToolOtherProductPro);
        BeginStreamWrite();
        DoWritePlugOutHeader(kToolOtherProductPro, 12000, 2);
        SelectObj(group, kSelect, 0);
        gLaunchingFgPro = true;
        WriteAPlugInObject(group);
        gLaunchingFgPro = false;
        WriteStdShort(kExTagEnd);
        WriteStdShort(kExTagBlock);
        WriteExchangeText("kept by the other product");
        WriteStdShort(kExTagBlockEnd);
        WriteStreamToFile(path);
        SetExchangePeerTool(0);
        DeleteObj(group);
    }

    DocumentModel* model;
    std::string folder;
    std::string path;
};

void BM_FgProFileRead(benchmark::State& state)
{
    MeshFile file;
    Layer* layer = gCurDocument->itsCurLayer;
    for (auto _ : state) {
        if (!FgProFileRead(file.path.c_str())) {
            state.SkipWithError("the mesh file was not read");
            break;
        }
        state.PauseTiming();
        const Objex* group = layer->firstObject;
        const auto* mesh = group ? static_cast<const MeshData*>(group->typeData) : nullptr;
        if (!mesh || !mesh->firstFacetList || mesh->firstFacetList->vertexCount != kVertices) {
            state.SkipWithError("the mesh read is not the mesh written");
            break;
        }
        while (layer->firstObject)
            DeleteObj(layer->firstObject);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTriangles);
}
BENCHMARK(BM_FgProFileRead)->Unit(benchmark::kMillisecond);

// Baseline: the same file taken in, and as many little-endian floats as its
// vertices hold decoded into arrays of their own.
void BM_FgProFileReadBaseline(benchmark::State& state)
{
    MeshFile file;
    for (auto _ : state) {
        if (!ReadFileIntoStream(file.path.c_str())) {
            state.SkipWithError("the mesh file was not read");
            break;
        }
        const uint8_t* bytes = gInDataBuffer.data();
        const std::size_t count = static_cast<std::size_t>(kVertices) * kFloatsPerVertex;
        if (gInDataBuffer.size() < count * 4) {
            state.SkipWithError("the mesh file is too short");
            break;
        }
        std::vector<float> floats(count);
        for (std::size_t i = 0; i < count; ++i) {
            const uint8_t* b = bytes + 4 * i;
            const uint32_t bits = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
            std::memcpy(&floats[i], &bits, 4);
        }
        benchmark::DoNotOptimize(floats.data());
        ReleaseInputStream();
    }
    state.SetItemsProcessed(state.iterations() * kTriangles);
}
BENCHMARK(BM_FgProFileReadBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
