// The terrain lookup runs for every vertex of every terrain-following surface
// and every plant when the scene is built: its cost must not grow with the
// size of the grid.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/terrain_elevation.h"
#include "engine/model/terrain_grid.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TerrainLookup(benchmark::State& state)
{
    DocumentModel* document = CreateDocumentModel();
    const int32_t cells = static_cast<int32_t>(state.range(0));
    const float spacing = 72.0f;
    document->itsDocState->terrainGridSpacing = spacing;
    document->itsDocState->lotBounds = {0.0f, 0.0f, cells * spacing, cells * spacing};
    float* heights = new float[TopoGridHeightCount(cells, cells)]();
    for (uint64_t i = 0; i < TopoGridHeightCount(cells, cells); ++i)
        heights[i] = static_cast<float>(i % 97);
    InstallTopoGrid(heights, cells, cells);
    float x = 1.5f, z = 0.5f;
    const float extent = cells * spacing;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetTopoElevationAtGridPt(x, z));
        x += 53.7f;
        z += 131.3f;
        if (x > extent)
            x -= extent;
        if (z > extent)
            z -= extent;
    }
    InstallTopoGrid(nullptr, 0, 0);
    DisposeDocumentModel(document);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TerrainLookup)->RangeMultiplier(4)->Range(16, 1024)->Complexity();

}  // namespace
