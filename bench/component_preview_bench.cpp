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

// The baseline: a copy of each outline widened to the outside by the trim.
void BM_MakeParallelOf200Copies(benchmark::State& state)
{
    Drawing drawing;
    for (auto _ : state) {
        for (Objex* outline : drawing.outlines) {
            Objex* copy = DuplicateObject(outline, nullptr, nullptr, FloatPoint{}, false, kDuplicateCommand);
            copy->optionFlags = 2;
            Objex* band = MakeParallel(copy, 3.0f, false);
            benchmark::DoNotOptimize(band);
            DeleteObj(band);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOutlines);
}
BENCHMARK(BM_MakeParallelOf200Copies);

}  // namespace
