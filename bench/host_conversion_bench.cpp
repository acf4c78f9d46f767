// 500 selected straight lines turned into interior walls through the 2D
// shape pane's conversion pop-up, against 500 direct ConvertObjectType calls
// on the same lines in the same run; pane_vs_direct should stay at 1.2 or
// below. Each conversion records its undo step and refreshes the inspector
// either way; the lines are made again, untimed, before each pass.

#include "bench/inspector_bench_support.h"
#include "engine/model/conversion.h"
#include "engine/model/deleting.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/tracking/shape_trackers.h"
#include "shell/inspectors/detail_panes.h"

#include <QComboBox>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t kInteriorWallCommand = 10050;

// The lines, selected, replacing whatever the floor held.
std::vector<Objex*> MakeLines(InspectorSession& session, int count)
{
    Layer* layer = session.model->itsCurLayer;
    while (layer->firstObject)
        DeleteObj(layer->firstObject);
    return session.addSegments(kDetailShapeObj, kShapeLine, count, count, 25);
}

void BM_ConvertLinesToWalls(benchmark::State& state)
{
    InspectorSession session;
    const int count = static_cast<int>(state.range(0));
    double paneTotal = 0.0;
    double directTotal = 0.0;
    for (auto _ : state) {
        MakeLines(session, count);
        session.inspector->updatePropertiesState(true);
        auto* pane =
            static_cast<DetailObjectInspectorController*>(session.inspector->pane(PaneClass::kDetailObject));
        const int item = pane->conversionPopUpButton->findData(kInteriorWallCommand);
        if (item < 0) {
            state.SkipWithError("the pane offers no conversion to interior walls");
            return;
        }
        pane->conversionPopUpButton->setCurrentIndex(item);
        auto start = BenchClock::now();
        pane->conversionPopUpButtonChanged();
        paneTotal += Seconds(start, BenchClock::now());

        const std::vector<Objex*> lines = MakeLines(session, count);
        session.inspector->updatePropertiesState(true);
        start = BenchClock::now();
        for (Objex* line : lines)
            ConvertObjectType(line, kInteriorWallCommand);
        directTotal += Seconds(start, BenchClock::now());
        if (session.model->itsCurLayer->firstObject->type != kWallObj) {
            state.SkipWithError("the lines did not become walls");
            return;
        }
    }
    state.counters["pane_ms"] = paneTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["direct_ms"] = directTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["pane_vs_direct"] = directTotal > 0.0 ? paneTotal / directTotal : 0.0;
}
BENCHMARK(BM_ConvertLinesToWalls)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
