// A measure typed in the cabinet tool runs one resize pass over every piece.
// An island of 100 door columns with drawers and shaker trim (about 2,000
// pieces) is resized beside its baseline: as many four-point slabs made and
// placed with the plain model calls and the same 3D rebuild. Compare the pair.

#include "tools/kistra/cabinet_model.h"

#include "engine/model/objects.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/type_data.h"

#include "bench/cabinet_bench_support.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CabinetIslandResize(benchmark::State& state)
{
    BenchIslandDocument document;
    for (auto _ : state) {
        document.record.length += 0.01f;  // a measure typed
        ResizeCabinet();
    }
    state.counters["pieces"] = document.Pieces();
}
BENCHMARK(BM_CabinetIslandResize)->Unit(benchmark::kMicrosecond);

// Baseline: as many four-point slabs made with CreateObject and
// AppendPointToObject, each given its band and its 3D.
void BM_CabinetIslandResizeBaseline(benchmark::State& state)
{
    BenchIslandDocument document;
    const int pieces = document.Pieces();
    document.Clear();
    Layer* layer = document.model->itsCurLayer;
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    for (auto _ : state) {
        state.PauseTiming();
        document.Clear();
        state.ResumeTiming();
        for (int i = 0; i < pieces; ++i) {
            Objex* slab = CreateObject(kFloorObj, 1, 1, white, white, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr,
                                       nullptr, layer, nullptr);
            const float x = static_cast<float>(i % 100);
            const float corners[4][2] = {{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}};
            for (const auto& c : corners)
                AppendPointToObject(CreatePointAt(c[0], 0, c[1], slab), slab);
            AppendObjectToLayer(slab, layer);
            slab->baseElevation = 5;
            slab->param3 = 2;
            Rebuild3D(slab, Rebuild3DReason::kCommand);
        }
    }
    state.counters["pieces"] = pieces;
}
BENCHMARK(BM_CabinetIslandResizeBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
