// The door tool's 3D view in its main window: a quality-2 render of the
// default door (the preview wall of an empty design, home view) at
// 1000 x 800, against one plain glDrawArrays frame of the scene's triangles;
// and the read of the view's pixels against a plain glReadPixels of that size.
// Goals: the render at most 12 times the plain frame, the read at most 1.5
// times the plain read.

#include "bench/construct_bench_support.h"
#include "bench/host_session.h"
#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/plane_objects.h"
#include "engine/model/render_hooks.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/rt_frame.h"
#include "shell/core/document.h"
#include "shell/core/slots.h"
#include "shell/core/window_controller.h"
#include "tests/tools/portano/shell/component_shell_slots.h"
#include "tools/common/live_view/main_window_live_view.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/preview_wall_file.h"
#include "tools/portano/replacements.h"
#include "tools/portano/start_up.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <vector>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 800;

// The tool's window with the default door; everything it changed goes back
// when it ends.
struct DoorView {
    // The tool's view takes the frames; the view that had them gets them back
    // after the session has closed the tool's window.
    ScopedLiveViewTarget frames{CurrentLiveViewTarget()};
    HostVersionsAfterward hostAfterward;
    HostSession session;
    QDVDocument* document = nullptr;
    bool ready = false;

    DoorView()
    {
        InstallPortanoReplacements();
        document = session.documents->newDocument();
        if (!document)
            return;
        gCurDocument = document->documentModel();
        QDVWindowController* window = document->windowController();
        if (!PlaceMainWindowLiveView(window))
            return;
        window->showWindow();
        QCoreApplication::processEvents();
        ApplyComponentToolSettings(CurrentDocState(), true, 1);
        InitializeBoundarySize();
        if (TempWallDataRead(MakePreviewWallFile()) != 1)
            return;
        MainWindowLiveViewController::sharedLiveViewController()->controlledFlyAround();
        UpdateCasingRelated(false);
        SetToHomeView();
        gRenderHooks.RenderAllLayers();
        gRenderHooks.ObjectChanged3D(gPreviewWallObject);
        SetLiveViewFrameSize(QSize(kWidth, kHeight));
        ready = gGLPlaneObjects.first != nullptr;
    }
    ~DoorView()
    {
        SetLiveViewFrameSize(QSize());
        DisposePreviewWall();
        RestoreComponentToolShellSlots();
    }
};

void BM_DoorViewQuality2Render(benchmark::State& state)
{
    DoorView door;
    if (!door.ready) {
        state.SkipWithError("no door view");
        return;
    }
    LiveViewControllerProtocol* controller = SharedLiveViewController();
    for (auto _ : state) {
        if (!controller->prepareLiveViewUsingQualitySize(2, kWidth, kHeight))
            state.SkipWithError("no render");
    }
}
BENCHMARK(BM_DoorViewQuality2Render)->Unit(benchmark::kMillisecond);

// The baseline: the scene's triangles drawn once by glDrawArrays, at the same
// size and camera.
void BM_DoorViewPlainDrawArraysBaseline(benchmark::State& state)
{
    DoorView door;
    if (!door.ready || !BeginLiveViewFrame()) {
        state.SkipWithError("no door view");
        return;
    }
    const std::vector<float> triangles = SceneTriangleCorners();
    RTInitializeGLScene();
    RTSetViewpoint(CurrentDocState());
    glEnableClientState(GL_VERTEX_ARRAY);
    for (auto _ : state) {
        DrawPlainTriangles(triangles);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    state.counters["triangles"] = static_cast<double>(triangles.size() / 9);
}
BENCHMARK(BM_DoorViewPlainDrawArraysBaseline)->Unit(benchmark::kMillisecond);

void BM_DoorViewPixelRead(benchmark::State& state)
{
    DoorView door;
    if (!door.ready) {
        state.SkipWithError("no door view");
        return;
    }
    LiveViewControllerProtocol* controller = SharedLiveViewController();
    controller->prepareLiveViewUsingQualitySize(0, kWidth, kHeight);
    for (auto _ : state) {
        const QImage bitmap = controller->liveViewOGLViewBitmapImageRep();
        if (bitmap.size() != QSize(kWidth, kHeight))
            state.SkipWithError("no bitmap");
        benchmark::DoNotOptimize(bitmap.constBits());
    }
    const QImage bitmap = controller->liveViewOGLViewBitmapImageRep();
    state.counters["pixels"] = static_cast<double>(bitmap.width()) * bitmap.height();
}
BENCHMARK(BM_DoorViewPixelRead)->Unit(benchmark::kMillisecond);

// The baseline: glReadPixels of the same frame into an image of that size.
void BM_DoorViewReadPixelsBaseline(benchmark::State& state)
{
    DoorView door;
    if (!door.ready) {
        state.SkipWithError("no door view");
        return;
    }
    SharedLiveViewController()->prepareLiveViewUsingQualitySize(0, kWidth, kHeight);
    QSize size;
    if (!BindLastLiveViewFrame(&size)) {
        state.SkipWithError("no frame");
        return;
    }
    for (auto _ : state) {
        QImage image(size, QImage::Format_RGBA8888);
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["pixels"] = static_cast<double>(size.width()) * size.height();
}
BENCHMARK(BM_DoorViewReadPixelsBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
