// The component tool's preview build of a drawing of 200 casing outlines on
// the preview opening, next to its core: the outside band of each outline
// (MakeParallel on 200 copies). Goal: the build at most 1.5 times the bands.

#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/parallel.h"
#include "engine/model/type_data.h"
#include "bench/bench_support.h"
#include "bench/component_bench_support.h"
#include "tools/portano/component_builders.h"
#include "tools/portano/component_outlines.h"

#include <benchmark/benchmark.h>

#include <new>
#include <vector>

namespace {

using component_bench::Drawing;
using component_bench::kOutlines;

void BM_ComponentPreviewBuildOf200Outlines(benchmark::State& state)
{
    Drawing drawing;
    // Every piece made anew, as after the drawing's first read.
    for (auto _ : state) {
        ForgetPreviewPieces();
        benchmark::DoNotOptimize(BuildCustomWindowFrameForPreview(drawing.window));
    }
    state.SetItemsProcessed(state.iterations() * kOutlines);
}
BENCHMARK(BM_ComponentPreviewBuildOf200Outlines);

// The baseline's round: a copy of each outline widened to the outside by the trim.
void MakeParallelOfEachCopy(const Drawing& drawing)
{
    for (Objex* outline : drawing.outlines) {
        Objex* copy = DuplicateObject(outline, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
        copy->optionFlags = 2;
        Objex* band = MakeParallel(copy, 3.0f, false);
        benchmark::DoNotOptimize(band);
        DeleteObj(band);
    }
}

void BM_MakeParallelOf200Copies(benchmark::State& state)
{
    Drawing drawing;
    for (auto _ : state)
        MakeParallelOfEachCopy(drawing);
    state.SetItemsProcessed(state.iterations() * kOutlines);
}
BENCHMARK(BM_MakeParallelOf200Copies);

// Both rounds in turn on one drawing, so that the goal's ratio comes from
// one run under one load.
void BM_ComponentPreviewBuildVsMakeParallel(benchmark::State& state)
{
    Drawing drawing;
    double buildTotal = 0.0;
    double parallelTotal = 0.0;
    for (auto _ : state) {
        auto start = BenchClock::now();
        ForgetPreviewPieces();
        benchmark::DoNotOptimize(BuildCustomWindowFrameForPreview(drawing.window));
        buildTotal += Seconds(start, BenchClock::now());
        start = BenchClock::now();
        MakeParallelOfEachCopy(drawing);
        parallelTotal += Seconds(start, BenchClock::now());
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["build_us"] = buildTotal / n * 1e6;
    state.counters["parallel_us"] = parallelTotal / n * 1e6;
    state.counters["build_vs_parallel"] = parallelTotal > 0.0 ? buildTotal / parallelTotal : 0.0;
}
BENCHMARK(BM_ComponentPreviewBuildVsMakeParallel)->Unit(benchmark::kMicrosecond);

}  // namespace
