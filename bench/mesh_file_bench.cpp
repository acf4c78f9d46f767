// Meshes from the other product run to hundreds of thousands of triangles;
// reading one must stay close to taking the file in and decoding its floats.
// The baseline beside it, measured in the same run, reads the same file and
// decodes as many little-endian floats in a plain loop.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/mesh_objects.h"
#include "engine/fileformats/byte_stream.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "tests/engine/construct3d/mesh_file_support.h"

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

    // Triangles over a grid.
    void Write() const
    {
        std::vector<float> vertices(static_cast<std::size_t>(kVertices) * 3);
        for (int32_t i = 0; i < kVertices; ++i) {
            const float x = static_cast<float>(i % 1000), z = static_cast<float>(i / 1000);
            vertices[3 * i] = x + (i % 3 == 1 ? 1.0f : 0.0f);
            vertices[3 * i + 1] = -0.01f * x;
            vertices[3 * i + 2] = z + (i % 3 == 2 ? 1.0f : 0.0f);
        }
        WriteMeshFile(path, NewMeshGroup(vertices, {65535, 65535, 65535}));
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
