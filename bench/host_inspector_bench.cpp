// The inspector panel on a large selection, each next to its plain baseline
// in the same run:
// - the refresh with 10,000 walls, 1,000 of them selected, against one loop
//   over the same walls that reads their selection and merges the selected
//   ones' base elevation; refresh_vs_loop should stay at 5 or below;
// - one wall height typed for the 1,000 selected walls against the same
//   segment writes, each wall's rebuild, attachment fit and 3D change, and
//   one undo step, called directly; edit_vs_direct should stay at 1.3 or
//   below.

#include "bench/bench_support.h"
#include "bench/inspector_bench_support.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/shell_services.h"
#include "shell/inspectors/inspector_controller.h"
#include "shell/inspectors/wall_panes.h"

#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_InspectorRefresh(benchmark::State& state)
{
    InspectorSession session;
    session.addWalls(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DocState* settings = session.model->itsDocState;
    double refreshTotal = 0.0;
    double loopTotal = 0.0;
    int64_t selected = 0;
    for (auto _ : state) {
        auto start = BenchClock::now();
        session.inspector->updatePropertiesState(true);
        refreshTotal += Seconds(start, BenchClock::now());
        start = BenchClock::now();
        ClearSelectionState40(settings, &settings->elevationSelectionState);
        for (Objex* o = session.model->itsCurLayer->firstObject; o; o = o->next) {
            if (IsRootObjectSelected(o)) {
                UpdateSelectionState40(&settings->elevationSelectionState, o);
                ++selected;
            }
        }
        loopTotal += Seconds(start, BenchClock::now());
    }
    benchmark::DoNotOptimize(selected);
    state.counters["refresh_ms"] = refreshTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["loop_ms"] = loopTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["refresh_vs_loop"] = loopTotal > 0.0 ? refreshTotal / loopTotal : 0.0;
}
BENCHMARK(BM_InspectorRefresh)->Args({10000, 1000})->Unit(benchmark::kMillisecond);

void BM_WallHeightEdit(benchmark::State& state)
{
    InspectorSession session;
    const int walls = static_cast<int>(state.range(0));
    session.addWalls(walls, walls);
    session.inspector->updatePropertiesState(true);
    auto* pane = static_cast<WallObjectInspectorController*>(session.inspector->pane(PaneClass::kWallObject));
    double editTotal = 0.0;
    double directTotal = 0.0;
    float height = 100.0f;
    for (auto _ : state) {
        // A new value each time, so every segment changes.
        height += 1.0f;
        pane->wallHeightText->setText(QString::number(height));
        auto start = BenchClock::now();
        pane->controlTextDidEndEditing(pane->wallHeightText);
        editTotal += Seconds(start, BenchClock::now());

        height += 1.0f;
        start = BenchClock::now();
        for (Objex* o = session.model->itsCurLayer->firstObject; o; o = o->next) {
            for (Poinz* p = o->firstPoint; p; p = p->next)
                p->startHeight = height;
            Rebuild3D(o, Rebuild3DReason::kCommand);
            gConstructionHooks.UpdateAllWallAttachments(o);
            gRenderHooks.ObjectChanged3D(o);
        }
        StoreUndo("Wall Base Height");
        directTotal += Seconds(start, BenchClock::now());
    }
    state.counters["edit_ms"] = editTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["direct_ms"] = directTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["edit_vs_direct"] = directTotal > 0.0 ? editTotal / directTotal : 0.0;
}
BENCHMARK(BM_WallHeightEdit)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
