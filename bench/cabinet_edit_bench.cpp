// One stepper click in the cabinet tool: the measure stored, the resize pass
// over an island of about 2,000 pieces, the plan drawn again and a real-time
// frame of the 3D view drawn offscreen. Its baseline is the resize pass alone
// over the same island; compare the pair.

#include "tools/kistra/cabinet_editing.h"
#include "tools/kistra/cabinet_model.h"

#include "bench/plan_bench_support.h"
#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"
#include "engine/render/gl_context.h"
#include "engine/render/render_hooks_install.h"
#include "engine/render/rt_frame.h"

#include "bench/cabinet_bench_support.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QPainter>

namespace {

// The live view's visibility as it was, given back once the island is gone.
struct LiveViewVisibility {
    ~LiveViewVisibility() { gShellServices.IsLiveViewVisible = saved; }
    bool (*saved)() = nullptr;
};

// The island in a current document whose 3D view is shown.
struct EditedIsland {
    EditedIsland()
        : document([this](DocumentModel* model) {
              InstallConstruct3DHooks();
              visibility.saved = gShellServices.IsLiveViewVisible;
              gShellServices.IsLiveViewVisible = [] { return true; };
              DocState* s = model->itsDocState;
              s->renderStyle = 5;
              s->cameraMode = 1;
              s->viewPoint = {127.0f, 228.0f};
              s->viewAngle = 30.0f;
              s->walkEyeHeight = 48.0f;
          }),
          record(document.record)
    {
        ResizeCabinet();
    }
    ~EditedIsland() { DeleteAllRendererObjects(); }
    int Pieces() const { return document.Pieces(); }

    LiveViewVisibility visibility;
    BenchIslandDocument document;
    CabinetState& record;
};

void BM_CabinetStepperEdit(benchmark::State& state)
{
    if (!MakeLiveViewGLContextCurrent()) {
        state.SkipWithError("no OpenGL");
        return;
    }
    InstallRenderHooks();
    EditedIsland island;
    RenderAllLayers();
    RTInitializeGLScene();
    UseTopView();
    QImage page = NewPage();
    QPainter painter(&page);
    for (auto _ : state) {
        SetCabinetDimension(kCabinetLengthField, island.record.length + 0.01f);
        {
            const ScopedPlanPainter use(&painter);
            DrawAllLayers(gCurDocument->itsLayers, nullptr, 1, nullptr);
        }
        RTSetViewpoint(CurrentDocState());
        RealTimeRenderAllGLPlaneObjects(gGLPlaneObjects.first);
        glFinish();
    }
    state.counters["pieces"] = island.Pieces();
}
BENCHMARK(BM_CabinetStepperEdit)->Unit(benchmark::kMillisecond);

// Baseline: the resize pass alone.
void BM_CabinetStepperEditResizeAlone(benchmark::State& state)
{
    EditedIsland island;
    for (auto _ : state) {
        island.record.length += 0.01f;
        ResizeCabinet();
    }
    state.counters["pieces"] = island.Pieces();
}
BENCHMARK(BM_CabinetStepperEditResizeAlone)->Unit(benchmark::kMillisecond);

}  // namespace
