// The terrain lookup runs for every vertex of every terrain-following surface
// and every plant when the scene is built: its cost must not grow with the
// size of the grid, inside the lot or around it. Each iteration looks up a
// run of 4,096 points and, beside it, does the plain work on the same points: the
// cell by division and its bilinear height, with no rule about boundaries.
// lookup_vs_plain is the figure to watch; it must stay flat across sizes.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/terrain_elevation.h"
#include "engine/model/terrain_grid.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kSpacing = 72.0f;
constexpr int kPoints = 4096;

struct Point {
    float x, z;
};

// Points spread over the lot, or over a band north of it.
std::vector<Point> Points(int32_t cells, bool outside)
{
    const float extent = cells * kSpacing;
    std::vector<Point> points;
    float x = 1.5f, z = 0.5f;
    for (int i = 0; i < kPoints; ++i) {
        points.push_back({x, outside ? -1.0f - z / extent * 100.0f : z});
        x += 53.7f;
        z += 131.3f;
        if (x > extent)
            x -= extent;
        if (z > extent)
            z -= extent;
    }
    return points;
}

float PlainHeight(const float* heights, int32_t cells, float x, float z)
{
    const int32_t c = std::clamp(static_cast<int32_t>(x / kSpacing), 0, cells - 1);
    const int32_t r = std::clamp(static_cast<int32_t>(std::max(z, 0.0f) / kSpacing), 0, cells - 1);
    const float u = x / kSpacing - static_cast<float>(c), v = std::max(z, 0.0f) / kSpacing - static_cast<float>(r);
    const float* row = heights + static_cast<int64_t>(r) * (cells + 1);
    const float* next = row + cells + 1;
    const float top = row[c] + (row[c + 1] - row[c]) * u;
    const float bottom = next[c] + (next[c + 1] - next[c]) * u;
    return -(top + (bottom - top) * v);
}

void BM_TerrainLookup(benchmark::State& state)
{
    DocumentModel* document = CreateDocumentModel();
    const int32_t cells = static_cast<int32_t>(state.range(0));
    const bool outside = state.range(1) != 0;
    document->itsDocState->terrainGridSpacing = kSpacing;
    document->itsDocState->lotBounds = {0.0f, 0.0f, cells * kSpacing, cells * kSpacing};
    float* heights = new float[TopoGridHeightCount(cells, cells)]();
    for (uint64_t i = 0; i < TopoGridHeightCount(cells, cells); ++i)
        heights[i] = static_cast<float>(i % 97);
    InstallTopoGrid(heights, cells, cells);
    const std::vector<Point> points = Points(cells, outside);

    double lookupTotal = 0.0, plainTotal = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        float sum = 0.0f;
        for (const Point& p : points)
            sum += GetTopoElevationAtGridPt(p.x, p.z);
        benchmark::DoNotOptimize(sum);
        const Clock::time_point middle = Clock::now();
        float plainSum = 0.0f;
        for (const Point& p : points)
            plainSum += PlainHeight(heights, cells, p.x, p.z);
        benchmark::DoNotOptimize(plainSum);
        const Clock::time_point end = Clock::now();
        const double lookup = std::chrono::duration<double>(middle - start).count();
        lookupTotal += lookup;
        plainTotal += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(lookup);
    }
    InstallTopoGrid(nullptr, 0, 0);
    DisposeDocumentModel(document);
    const double lookups = static_cast<double>(state.iterations()) * kPoints;
    state.counters["lookup_ns"] = lookupTotal / lookups * 1e9;
    state.counters["plain_ns"] = plainTotal / lookups * 1e9;
    state.counters["lookup_vs_plain"] = plainTotal > 0.0 ? lookupTotal / plainTotal : 0.0;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TerrainLookup)
    ->ArgNames({"columns", "outside"})
    ->ArgsProduct({{16, 64, 256, 1024}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
