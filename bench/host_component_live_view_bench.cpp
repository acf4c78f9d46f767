// The door tool's 3D view in its main window: a quality-2 render of the
// default door (the preview wall of an empty design, home view) at
// 1000 x 800, against one plain glDrawArrays frame of the scene's triangles;
// and the read of the view's pixels against a plain glReadPixels of that size.
// Goals: the render at most 12 times the plain frame (quality2_vs_plain), the
// read at most 1.5 times the plain read.

#include "bench/bench_support.h"
#include "bench/component_window_bench_support.h"
#include "bench/construct_bench_support.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/rt_frame.h"
#include "shell/core/slots.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <vector>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 800;

// The tool's window with the default door.
struct DoorView : component_bench::ToolWindow {
    DoorView() : ToolWindow(QSize(kWidth, kHeight)) {}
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

// The render and the plain frame timed in turn in one run, so that the ratio
// of a round does not depend on how the load moved between two benches.
void BM_DoorViewQuality2VsPlainDrawArrays(benchmark::State& state)
{
    DoorView door;
    if (!door.ready) {
        state.SkipWithError("no door view");
        return;
    }
    LiveViewControllerProtocol* controller = SharedLiveViewController();
    const std::vector<float> triangles = SceneTriangleCorners();
    double renderTotal = 0.0;
    double plainTotal = 0.0;
    for (auto _ : state) {
        auto start = BenchClock::now();
        if (!controller->prepareLiveViewUsingQualitySize(2, kWidth, kHeight))
            state.SkipWithError("no render");
        // What the render left queued (the shown frame's alpha fill) is its own.
        glFinish();
        renderTotal += Seconds(start, BenchClock::now());
        if (!BeginLiveViewFrame()) {
            state.SkipWithError("no frame");
            break;
        }
        RTInitializeGLScene();
        RTSetViewpoint(CurrentDocState());
        glEnableClientState(GL_VERTEX_ARRAY);
        glFinish();
        start = BenchClock::now();
        DrawPlainTriangles(triangles);
        plainTotal += Seconds(start, BenchClock::now());
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["render_ms"] = renderTotal / n * 1e3;
    state.counters["plain_ms"] = plainTotal / n * 1e3;
    state.counters["quality2_vs_plain"] = plainTotal > 0.0 ? renderTotal / plainTotal : 0.0;
}
BENCHMARK(BM_DoorViewQuality2VsPlainDrawArrays)->Unit(benchmark::kMillisecond);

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
