// Fitting the plan to its window on a large design, next to its plain
// baseline in the same run: the command handler's fitToWindow over 20,000
// objects against one pass of the drawing's bounds over all layers;
// fit_vs_bounds should stay at 2.5 or below.

#include "bench/bench_support.h"
#include "bench/plan_bench_support.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/bounds.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/plan_painter.h"
#include "shell/core/event_handler.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

// A plan view without a window: a full-HD drawing base.
class BenchPlanView : public PlanView {
public:
    BenchPlanView() : base(QRectF(0, 0, 1920, 1080)) {}
    QDVDynamicDrawEngine* dynamicDrawEngine() override { return nullptr; }
    bool needsToDrawRect(const QRectF&) override { return false; }
    const QImage* traceImage() override { return nullptr; }
    Base2DView* documentView() override { return &base; }
    Base2DView base;
};

// `count` squares over the three floors.
DocumentModel* Design(int count)
{
    UseTopView();
    DocumentModel* model = CreateDocumentModelWithUndo();
    if (!model)
        std::abort();
    model->itsDocState->lotBounds = {-20000.0f, -20000.0f, 20000.0f, 20000.0f};
    int made = 0;
    for (Layer* layer = model->itsLayers; layer; layer = layer->next) {
        layer->visible = 1;
        const int share = layer->next ? count / 3 : count - made;
        for (int i = 0; i < share; ++i, ++made) {
            Objex* object = CreateObject(kRectangleObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{},
                                         nullptr, nullptr, nullptr, layer, nullptr);
            if (!object)
                std::abort();
            const float x = static_cast<float>(made % 200) * 60.0f;
            const float z = static_cast<float>(made / 200) * 60.0f;
            object->planBits = 2;
            AppendPointToObject(CreatePointAt(x, 0.0f, z, object), object);
            AppendPointToObject(CreatePointAt(x + 40.0f, 0.0f, z, object), object);
            AppendPointToObject(CreatePointAt(x + 40.0f, 0.0f, z + 40.0f, object), object);
            AppendObjectToLayer(object, layer);
            UpdateObjectBounds(object);
        }
    }
    return model;
}

void BM_FitToWindow(benchmark::State& state)
{
    ScratchTmpDir scratch;
    DocumentModel* model = Design(static_cast<int>(state.range(0)));
    BenchPlanView view;
    SetCurrentPlanView(&view);
    Win32EventHandler* handler = Win32EventHandler::sharedEventHandler();
    double fitTotal = 0.0;
    double boundsTotal = 0.0;
    for (auto _ : state) {
        auto start = BenchClock::now();
        handler->fitToWindow();
        fitTotal += Seconds(start, BenchClock::now());
        start = BenchClock::now();
        FloatRect drawing{32000.0f, 32000.0f, -32000.0f, -32000.0f};
        GetAllLayersBounds(model->itsLayers, false, &drawing, false, false);
        benchmark::DoNotOptimize(drawing);
        boundsTotal += Seconds(start, BenchClock::now());
    }
    state.counters["fit_ms"] = fitTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["bounds_ms"] = boundsTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["fit_vs_bounds"] = boundsTotal > 0.0 ? fitTotal / boundsTotal : 0.0;
    SetCurrentPlanView(nullptr);
    DisposeDocumentModel(model);
}
BENCHMARK(BM_FitToWindow)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
