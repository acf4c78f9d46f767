// The document window in the host. Switching between two open designs of
// 20,000 objects with the 3D view shown: each switch (becoming main) rebuilds
// the scene, so it is measured beside RenderAllLayers of the same designs in
// the same run; the counter to watch, main_vs_render, should stay at 1.3 or
// below. A full-HD paint of the plan view beside a bare Base2DView drawing
// the same plan into an image; paint_vs_base2d should stay at 1.2 or below.

#include "bench/bench_support.h"
#include "bench/host_session.h"
#include "bench/plan_bench_support.h"
#include "engine/construct3d/scene_build.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/plan/base_2d_view.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/document_view.h"
#include "shell/core/window_controller.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// Small closed outlines spread over the three floors of the model.
void FillFloors(DocumentModel* model, int count)
{
    const RGBColor white{65535, 65535, 65535};
    int made = 0;
    for (Layer* layer = model->itsLayers; layer; layer = layer->next) {
        const int share = layer->next ? count / 3 : count - made;
        for (int i = 0; i < share; ++i, ++made) {
            const float x = static_cast<float>(made % 200) * 30.0f;
            const float z = static_cast<float>(made / 200) * 30.0f;
            Objex* object = CreateObject(kClosedPolygonObj, 1, 1, white, white, 1.0f, 6, 0, FloatRect{}, nullptr,
                                         nullptr, nullptr, layer, nullptr);
            if (!object)
                std::abort();
            const float corners[5][2] = {{0, 0}, {20, 0}, {24, 10}, {20, 20}, {0, 20}};
            for (const auto& corner : corners)
                AppendPointToObject(CreatePointAt(x + corner[0], 0.0f, z + corner[1], object), object);
            object->planBits = 2;
            AppendObjectToLayer(object, layer);
        }
    }
}

void BM_HostBecomingMain(benchmark::State& state)
{
    HostSession host;
    QDVDocument* designs[2] = {host.documents->newDocument(), host.documents->newDocument()};
    if (!designs[0] || !designs[1])
        std::abort();
    for (QDVDocument* design : designs)
        FillFloors(design->documentModel(), static_cast<int>(state.range(0)));

    double renderTotal = 0.0;
    double mainTotal = 0.0;
    for (auto _ : state) {
        for (QDVDocument* design : designs) {
            const BenchClock::time_point renderStart = BenchClock::now();
            gCurDocument = design->documentModel();
            RenderAllLayers();
            renderTotal += Seconds(renderStart, BenchClock::now());
        }
        for (QDVDocument* design : designs) {
            const BenchClock::time_point mainStart = BenchClock::now();
            design->windowController()->windowDidBecomeMain();
            mainTotal += Seconds(mainStart, BenchClock::now());
            if (gCurDocument != design->documentModel())
                std::abort();
        }
        // The next round switches again.
        gCurDocument = nullptr;
    }
    state.counters["main_vs_render"] = renderTotal > 0.0 ? mainTotal / renderTotal : 0.0;
}
BENCHMARK(BM_HostBecomingMain)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The plan as the bare view draws it: the whole plan for each dirty rectangle.
class PlanOnlyView : public Base2DView {
public:
    using Base2DView::Base2DView;
    void drawRect(const QRectF& rect) override { draw3DWithFlags(&rect, 1); }
};

void BM_HostPlanViewPaint(benchmark::State& state)
{
    HostSession host;
    QDVDocument* design = host.documents->newDocument();
    if (!design)
        std::abort();
    DocumentModel* model = design->documentModel();
    model->itsDocState->visiblePlans = 2;
    FillPlanDesign(model->itsCurLayer);
    QDVDocumentView* view = design->windowController()->docView();

    // The page of the plan: plan units (0, 0) to (1920, 1080) at zoom 1.
    const QRectF page(0, 0, 1920, 1080);
    PlanOnlyView bare(QRectF(QPointF(0, 0), view->frame().size()));
    bare.setBoundsOrigin(page.topLeft());
    bare.setVisibleRect(page);
    const QRect widgetPage = page.translated(-view->bounds().topLeft()).toRect();

    QImage image = NewPage();
    double bareTotal = 0.0;
    double paintTotal = 0.0;
    for (auto _ : state) {
        {
            const BenchClock::time_point bareStart = BenchClock::now();
            const ScopedGlobal<DocumentModel*> current(gCurDocument, model);
            QPainter painter(&image);
            bare.displayRectInPainter(&painter, page);
            bareTotal += Seconds(bareStart, BenchClock::now());
        }
        const BenchClock::time_point paintStart = BenchClock::now();
        view->render(&image, QPoint(), QRegion(widgetPage), QWidget::RenderFlags());
        paintTotal += Seconds(paintStart, BenchClock::now());
    }
    state.counters["paint_vs_base2d"] = bareTotal > 0.0 ? paintTotal / bareTotal : 0.0;
}
BENCHMARK(BM_HostPlanViewPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
