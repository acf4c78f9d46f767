// The door tool's workspace redraw: the plan of a 200-outline design drawn
// at 1920 x 1080 with the tool's drawing (grid, boundary, outlines and their
// bands), then the tool's redraw of its 3D view, as after each plan redraw
// outside tracking: a frame drawn at the view's size (the view fixed to
// 1920 x 1080), read back, handed to the view and painted into the window up
// to the flush to the window system. The tool starts that frame before the
// plan, so that it is rasterized while the plan is drawn; it is read and
// shown after the plan. The baseline: the outlines' segments drawn with
// QPainter into a 1920 x 1080 image plus one glDrawArrays frame of the
// scene's triangles at 1920 x 1080.
// Goal: at most 1.3 times the baseline (BM_ComponentWorkspaceRedrawVsBaseline
// gives the ratio within one run); the 3D part alone at most 3 times
// one glDrawArrays frame of the same triangles.
// The view needs a window larger than a 1920 x 1080 screen; on a smaller one
// the window system may refuse the size, or the view may lie partly off the
// screen: display_size_met is then 0 and the ratio is not the goal's.

#include "bench/bench_support.h"
#include "bench/component_bench_support.h"
#include "bench/component_window_bench_support.h"
#include "bench/construct_bench_support.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/projection.h"
#include "engine/model/render_flags.h"
#include "engine/model/view_state.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/rt_frame.h"
#include "shell/core/document_view.h"
#include "shell/core/live_view_ogl_view.h"
#include "shell/core/slots.h"
#include "shell/core/window_controller.h"
#include "tools/common/live_view/main_window_live_view.h"
#include "tools/portano/component_outlines.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The processor time the software rasterizer's threads (named "llvmpipe-N")
// have used so far, in seconds; 0 under another GL. Their work runs beside
// the main thread, so a bench's wall clock shows only part of it.
double RasterizerSeconds()
{
    double total = 0.0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith("llvmpipe"))
            continue;
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (schedstat.open(QIODevice::ReadOnly))
            total += schedstat.readAll().split(' ').value(0).toDouble() * 1e-9;
    }
    return total;
}

// The rasterizer's processor time per iteration from `start` on, as a counter.
void CountRasterizer(benchmark::State& state, double start)
{
    const auto n = static_cast<double>(state.iterations());
    if (n > 0)
        state.counters["rasterizer_cpu_ms"] = (RasterizerSeconds() - start) / n * 1e3;
}

// The tool's window over a design of 200 casing outlines in six corners.
struct Workspace : component_bench::ToolWindow {
    QDVDocumentView* view = nullptr;

    Workspace() : ToolWindow(QSize(kWidth, kHeight), &DrawOutlines, component_bench::Frames::kShownInView)
    {
        CurrentDocState()->zoom = 2.5f;
        view = window ? window->docView() : nullptr;
        shown = dynamic_cast<const LiveViewOGLView*>(view3D.data());
        ready = ready && view && shown;
    }

    // The tool's redraw of its 3D view after a plan redraw; false when no
    // new picture of the view's size reached the view.
    bool redraw3D()
    {
        if (!SharedLiveViewController()->prepareLiveViewUsingQualitySize(0, kWidth, kHeight))
            return false;
        // Counted, not read back: the view reads a picture only when asked.
        const bool fresh = shown->framesShown() != lastPicture_ && shown->frameSize() == viewPixelSize();
        lastPicture_ = shown->framesShown();
        return fresh;
    }

    // The tool's redraw after an edit (the scene marked changed), as its plan
    // view's paint and the 3D view's paint that the plan asks for run it: the
    // 3D view's frame started, the plan drawn into the image while the frame
    // is rasterized, then the view painted. The times of the three steps, in
    // seconds; false when no new picture of the view's size reached the
    // view, or the frame was not started before the plan.
    struct Steps {
        double start = 0.0;
        double plan = 0.0;
        double show = 0.0;
    };
    bool redrawAfterEdit(QImage* image, Steps* steps)
    {
        const auto begin = BenchClock::now();
        gRefreshRender = 1;
        const bool started = StartLiveViewFrameBeforePlan();
        const auto planBegin = BenchClock::now();
        drawPlan(image);
        benchmark::DoNotOptimize(image->constBits());
        const auto planEnd = BenchClock::now();
        view3D->repaint();
        const bool fresh = shown->framesShown() != lastPicture_ && shown->frameSize() == viewPixelSize();
        lastPicture_ = shown->framesShown();
        *steps = Steps{Seconds(begin, planBegin), Seconds(planBegin, planEnd), Seconds(planEnd, BenchClock::now())};
        return started && fresh;
    }

    // The size the frames were shown at, and whether it is the goal's: all
    // of a 1920 x 1080 view on the screen.
    void count(benchmark::State& state) const
    {
        const QSize size = viewPixelSize();
        const QScreen* screen = view3D ? view3D->screen() : nullptr;
        const bool onScreen =
            screen && screen->geometry().contains(QRect(view3D->mapToGlobal(QPoint(0, 0)), view3D->size()));
        state.counters["view_width"] = size.width();
        state.counters["view_height"] = size.height();
        state.counters["display_size_met"] = viewSizeMet && onScreen && size == QSize(kWidth, kHeight) ? 1 : 0;
    }

    static void DrawOutlines(DocState* settings)
    {
        gCasingSize = {-180.0f, -320.0f, 180.0f, 320.0f};
        settings->lotBounds = gCasingSize;
        Layer* floor = gCurDocument->itsCurLayer;
        for (int i = 0; i < component_bench::kOutlines; ++i) {
            const float x = -300.0f + static_cast<float>(i % 20) * 30.0f;
            const float z = 150.0f - static_cast<float>(i / 20) * 30.0f;
            Objex* outline = CreateObject(kDetailShapeObj, 1, 1, RGBColor{}, RGBColor{}, 3.0f, 0, 0, FloatRect{},
                                          nullptr, nullptr, nullptr, floor, nullptr);
            outline->subtype = 3;
            outline->ringCount = 1;
            outline->planBits = settings->currentPlan;
            outline->param4 = kDoorCasingComponent;
            outline->param5 = 1.0f;
            for (const auto& [dx, dz] : {std::pair{0.f, 0.f}, {10.f, 0.f}, {20.f, -5.f}, {20.f, -15.f},
                                         {10.f, -20.f}, {0.f, -20.f}})
                AppendPointToObject(CreatePointAt(x + dx, 0.0f, z + dz, outline), outline);
            AppendObjectToLayer(outline, floor);
            UpdateObjectBounds(outline);
            UpdateWindowGrill(outline);
        }
    }

    // The plan's 1920 x 1080 view units around the origin, into the image.
    void drawPlan(QImage* image) const
    {
        QPainter painter(image);
        painter.translate(view->bounds().x() + kWidth / 2.0, view->bounds().y() + kHeight / 2.0);
        view->displayRectInPainter(&painter, QRectF(-kWidth / 2.0, -kHeight / 2.0, kWidth, kHeight));
    }

    const LiveViewOGLView* shown = nullptr;

private:
    quint64 lastPicture_ = 0;
};

void BM_ComponentWorkspaceRedraw(benchmark::State& state)
{
    Workspace workspace;
    if (!workspace.ready) {
        state.SkipWithError("no workspace");
        return;
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    bool shown = true;
    Workspace::Steps steps;
    for (auto _ : state)
        shown = workspace.redrawAfterEdit(&image, &steps) && shown;
    if (!shown)
        state.SkipWithError("a frame did not reach the view");
    workspace.count(state);
}
BENCHMARK(BM_ComponentWorkspaceRedraw)->Unit(benchmark::kMillisecond);

// The two halves of the redraw, to tell where its time goes.
void BM_ComponentWorkspacePlanPart(benchmark::State& state)
{
    Workspace workspace;
    if (!workspace.ready) {
        state.SkipWithError("no workspace");
        return;
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        workspace.drawPlan(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ComponentWorkspacePlanPart)->Unit(benchmark::kMillisecond);

// The plan half as it runs after the 3D view's frame, which leaves little of
// the plan's data in the caches: between redraws (not timed) 64 MB are
// written, about what the frame, its read back and its display move.
void BM_ComponentWorkspacePlanPartAfterOtherWork(benchmark::State& state)
{
    Workspace workspace;
    if (!workspace.ready) {
        state.SkipWithError("no workspace");
        return;
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::vector<char> other(std::size_t{64} << 20);
    char stroke = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(other.begin(), other.end(), ++stroke);
        benchmark::DoNotOptimize(other.data());
        state.ResumeTiming();
        workspace.drawPlan(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ComponentWorkspacePlanPartAfterOtherWork)->Unit(benchmark::kMillisecond);

void BM_ComponentWorkspace3DPart(benchmark::State& state)
{
    Workspace workspace;
    if (!workspace.ready) {
        state.SkipWithError("no workspace");
        return;
    }
    bool shown = true;
    const double rasterizer = RasterizerSeconds();
    for (auto _ : state)
        shown = workspace.redraw3D() && shown;
    CountRasterizer(state, rasterizer);
    if (!shown)
        state.SkipWithError("a frame did not reach the view");
    workspace.count(state);
}
BENCHMARK(BM_ComponentWorkspace3DPart)->Unit(benchmark::kMillisecond);

// The baseline: every outline segment stroked with QPainter at the same zoom,
// and the scene's triangles drawn once by glDrawArrays.
struct SegmentsAndTriangles {
    std::vector<QLineF> segments;
    std::vector<float> triangles = SceneTriangleCorners();
    QImage image{kWidth, kHeight, QImage::Format_RGB32};

    SegmentsAndTriangles()
    {
        const float zoom = CurrentDocState()->zoom;
        for (const Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next)
            for (const Poinz* p = o->firstPoint; p; p = p->next) {
                const Poinz* q = p->next ? p->next : o->firstPoint;
                segments.emplace_back(p->position.x * zoom, p->position.z * zoom, q->position.x * zoom,
                                      q->position.z * zoom);
            }
    }

    // The GL state the frame needs; the 3D view's own frame changes it. The
    // frame is 1920 x 1080 even where the view did not get that size.
    static bool begin()
    {
        SetLiveViewFrameSize(QSize(kWidth, kHeight));
        if (!BeginLiveViewFrame())
            return false;
        RTInitializeGLScene();
        RTSetViewpoint(CurrentDocState());
        glEnableClientState(GL_VERTEX_ARRAY);
        return true;
    }
    static void end()
    {
        glDisableClientState(GL_VERTEX_ARRAY);
        SetLiveViewFrameSize(QSize());
    }

    void drawSegments()
    {
        {
            QPainter painter(&image);
            painter.fillRect(image.rect(), Qt::white);
            painter.translate(kWidth / 2.0, kHeight / 2.0);
            painter.setPen(QPen(Qt::black, 1.0));
            painter.drawLines(segments.data(), static_cast<int>(segments.size()));
        }
        benchmark::DoNotOptimize(image.constBits());
    }

    void draw()
    {
        drawSegments();
        DrawPlainTriangles(triangles);
    }
};

// The baseline's plan half alone: what the plan redraw is held against.
void BM_ComponentWorkspaceSegmentsBaseline(benchmark::State& state)
{
    Workspace workspace;
    if (!workspace.ready) {
        state.SkipWithError("no workspace");
        return;
    }
    SegmentsAndTriangles baseline;
    for (auto _ : state)
        baseline.drawSegments();
    state.counters["segments"] = static_cast<double>(baseline.segments.size());
}
BENCHMARK(BM_ComponentWorkspaceSegmentsBaseline)->Unit(benchmark::kMillisecond);

void BM_ComponentWorkspaceSegmentsAndDrawArraysBaseline(benchmark::State& state)
{
    Workspace workspace;
    if (!workspace.ready || !SegmentsAndTriangles::begin()) {
        state.SkipWithError("no workspace");
        return;
    }
    SegmentsAndTriangles baseline;
    for (auto _ : state)
        baseline.draw();
    SegmentsAndTriangles::end();
    state.counters["segments"] = static_cast<double>(baseline.segments.size());
    state.counters["triangles"] = static_cast<double>(baseline.triangles.size() / 9);
}
BENCHMARK(BM_ComponentWorkspaceSegmentsAndDrawArraysBaseline)->Unit(benchmark::kMillisecond);

// The goal's ratio within one run: redraws (plan, then the 3D view's) and
// baseline frames in turn, so both see the same load. Each is timed on its
// second draw in a row: the first after a switch pays for the other's
// leftovers (the rasterizer's state, caches), which neither pays in its own
// bench.
void BM_ComponentWorkspaceRedrawVsBaseline(benchmark::State& state)
{
    Workspace workspace;
    if (!workspace.ready || !SegmentsAndTriangles::begin()) {
        state.SkipWithError("no workspace");
        return;
    }
    SegmentsAndTriangles baseline;
    SegmentsAndTriangles::end();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    double planTotal = 0.0;
    double frameTotal = 0.0;
    double baselineTotal = 0.0;
    double segmentsTotal = 0.0;
    bool drawn = true;
    bool shown = true;
    // The plan's time, and the 3D view's: its frame's start before the plan
    // and its show after it.
    const auto redraw = [&] {
        Workspace::Steps steps;
        shown = workspace.redrawAfterEdit(&image, &steps) && shown;
        return std::pair{steps.plan, steps.start + steps.show};
    };
    for (auto _ : state) {
        redraw();
        const auto [plan, frame] = redraw();
        planTotal += plan;
        frameTotal += frame;
        if (!SegmentsAndTriangles::begin()) {
            drawn = false;
            break;
        }
        baseline.draw();
        const auto start = BenchClock::now();
        baseline.drawSegments();
        const auto segmentsEnd = BenchClock::now();
        DrawPlainTriangles(baseline.triangles);
        const auto end = BenchClock::now();
        segmentsTotal += Seconds(start, segmentsEnd);
        baselineTotal += Seconds(start, end);
        SegmentsAndTriangles::end();
    }
    if (!drawn) {
        state.SkipWithError("no baseline frame");
        return;
    }
    if (!shown)
        state.SkipWithError("a frame did not reach the view");
    workspace.count(state);
    const auto n = static_cast<double>(state.iterations());
    state.counters["plan_ms"] = planTotal / n * 1e3;
    state.counters["frame3d_ms"] = frameTotal / n * 1e3;
    state.counters["redraw_ms"] = (planTotal + frameTotal) / n * 1e3;
    state.counters["baseline_ms"] = baselineTotal / n * 1e3;
    state.counters["segments_ms"] = segmentsTotal / n * 1e3;
    state.counters["redraw_vs_baseline"] = baselineTotal > 0.0 ? (planTotal + frameTotal) / baselineTotal : 0.0;
    state.counters["plan_vs_baseline"] = baselineTotal > 0.0 ? planTotal / baselineTotal : 0.0;
}
BENCHMARK(BM_ComponentWorkspaceRedrawVsBaseline)->Unit(benchmark::kMillisecond);

// The 3D part's own baseline: the scene's triangles drawn once by
// glDrawArrays into a 1920 x 1080 frame. Goal: the 3D part at most 3 times
// this.
void BM_ComponentWorkspaceDrawArraysBaseline(benchmark::State& state)
{
    Workspace workspace;
    SetLiveViewFrameSize(QSize(kWidth, kHeight));
    if (!workspace.ready || !BeginLiveViewFrame()) {
        state.SkipWithError("no workspace");
        return;
    }
    const std::vector<float> triangles = SceneTriangleCorners();
    RTInitializeGLScene();
    RTSetViewpoint(CurrentDocState());
    glEnableClientState(GL_VERTEX_ARRAY);
    const double rasterizer = RasterizerSeconds();
    for (auto _ : state)
        DrawPlainTriangles(triangles);
    CountRasterizer(state, rasterizer);
    glDisableClientState(GL_VERTEX_ARRAY);
    state.counters["triangles"] = static_cast<double>(triangles.size() / 9);
}
BENCHMARK(BM_ComponentWorkspaceDrawArraysBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
