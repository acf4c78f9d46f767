// Responsiveness of the document window over a design of 2,000 walls, with
// input sent through the window system (QTest on the top-level QWindow):
// - a click on a wall in the plan, until the plan has repainted with the
//   wall selected, against a plain repaint of the same view
//   (click_vs_redraw);
// - an arrow key in the shown 3D view (the mouse held in it, as the keys
//   move the camera only then), until its next frame is shown,
//   against a plain redraw of the 3D view (key_vs_frame).
// Both need a display with OpenGL (the program defaults to the offscreen
// platform: run with QT_QPA_PLATFORM=xcb); without one they stop with an
// error.

#include "bench/bench_support.h"
#include "bench/host_session.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/wall_solids.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/groups_floors.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/projection.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection.h"
#include "engine/model/view_state.h"
#include "engine/render/navigation.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/window_controller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kWalls = 2000;
constexpr int kWallsPerRow = 40;
constexpr float kWallSpacing = 120.0f;
constexpr float kWallLength = 96.0f;
constexpr int kWaitMilliseconds = 3000;

// Paints of one widget; the paint is over once the event loop call that
// delivered it returns.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override
    {
        if (widget_)
            widget_->removeEventFilter(this);
    }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QPointer<QWidget> widget_;
};

// Runs the event loop until the widget has painted past `before` and `done`
// holds; false after the wait ran out.
template <typename Done>
bool WaitForPaint(const PaintCounter& counter, int before, Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (counter.paints <= before || !done()) {
        if (timer.elapsed() > kWaitMilliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

bool HasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// 2,000 exterior walls, 96 long and 96 high, in rows around the plan's
// origin, their 3D built.
std::vector<Objex*> AddWalls(DocumentModel* model)
{
    std::vector<Objex*> walls;
    const RGBColor white{65535, 65535, 65535};
    const float left = -kWallSpacing * kWallsPerRow / 2.0f;
    const float top = -kWallSpacing * (kWalls / kWallsPerRow) / 2.0f;
    for (int i = 0; i < kWalls; ++i) {
        Objex* wall = CreateObject(kWallObj, 0, 1, white, white, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                   model->itsCurLayer, nullptr);
        if (!wall)
            return {};
        wall->penWidth = 6.0f;
        const float x = left + static_cast<float>(i % kWallsPerRow) * kWallSpacing;
        const float z = top + static_cast<float>(i / kWallsPerRow) * kWallSpacing;
        for (const float dx : {0.0f, kWallLength}) {
            Poinz* p = CreatePointAt(x + dx, 0.0f, z, wall);
            p->startHeight = p->endHeight = p->heightD = 96.0f;
            AppendPointToObject(p, wall);
        }
        AppendObjectToLayer(wall, model->itsCurLayer);
        UpdateObjectBounds(wall);
        Update3DWall(wall);
        walls.push_back(wall);
    }
    return walls;
}

// The middle of the wall in the plan view's own coordinates.
QPoint WallInView(const Objex* wall, const QDVDocumentView* view)
{
    float x = (wall->firstPoint->position.x + wall->firstPoint->next->position.x) / 2.0f;
    float y = wall->firstPoint->position.y;
    float z = wall->firstPoint->position.z;
    ConversionToIsometric(&x, &y, &z, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, gGlobalXOffset,
                          gGlobalYOffset, gGlobalZOffset, 1);
    return (QPointF(x, y) - view->bounds().topLeft()).toPoint();
}

// A left click through the window system at a point of the widget. The press
// may start the arrow tool's tracking loop, so the release waits in the queue
// for it.
void ClickThroughWindow(QWidget* widget, QPoint at)
{
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    const QPoint where = widget->mapTo(top, at);
    QMetaObject::invokeMethod(
        window, [window, where] { QTest::mouseRelease(window, Qt::LeftButton, {}, where); }, Qt::QueuedConnection);
    QTest::mousePress(window, Qt::LeftButton, {}, where);
}

struct WallDesign {
    QDVDocument* document = nullptr;
    QDVWindowController* controller = nullptr;
    QDVDocumentView* view = nullptr;
    std::vector<Objex*> walls;
};

// A new design of 2,000 walls in its shown, active document window; an error
// text when it cannot be had.
std::optional<const char*> OpenWallDesign(HostSession& host, WallDesign& design)
{
    if (!HasDisplay())
        return "no display";
    design.document = host.documents->newDocument();
    if (!design.document)
        return "no new document";
    design.controller = design.document->windowController();
    design.view = design.controller->docView();
    design.walls = AddWalls(design.document->documentModel());
    if (design.walls.size() != kWalls)
        return "the walls were not made";
    QMainWindow* window = design.controller->window();
    window->resize(1280, 900);
    window->show();
    window->raise();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window) || !QTest::qWaitForWindowActive(window))
        return "the document window was not shown";
    design.controller->windowDidBecomeMain();
    return std::nullopt;
}

void BM_PlanClickOnWall(benchmark::State& state)
{
    HostSession host;
    WallDesign design;
    if (const std::optional<const char*> error = OpenWallDesign(host, design)) {
        state.SkipWithError(*error);
        return;
    }
    QDVDocumentView* view = design.view;
    // Two walls near the middle of the visible plan, clicked in turn so that
    // each click changes the selection (and no two make a double click).
    const QRect visible = view->visibleRect().translated(-view->bounds().topLeft()).toRect();
    std::vector<Objex*> targets;
    for (Objex* wall : design.walls) {
        const QPoint at = WallInView(wall, view);
        if (!visible.adjusted(100, 100, -100, -100).contains(at))
            continue;
        if (targets.empty() || (WallInView(targets[0], view) - at).manhattanLength() > 200)
            targets.push_back(wall);
        if (targets.size() == 2)
            break;
    }
    if (targets.size() != 2) {
        state.SkipWithError("no two walls in the visible plan");
        return;
    }
    gCurTool = kArrowTool;
    PaintCounter counter(view);
    double clickTotal = 0.0;
    double redrawTotal = 0.0;
    int turn = 0;
    for (auto _ : state) {
        Objex* wall = targets[turn++ % 2];
        const int before = counter.paints;
        BenchClock::time_point start = BenchClock::now();
        ClickThroughWindow(view, WallInView(wall, view));
        if (!WaitForPaint(counter, before, [wall] { return IsRootObjectSelected(wall); })) {
            state.SkipWithError("the click did not show the wall selected");
            break;
        }
        clickTotal += Seconds(start, BenchClock::now());

        start = BenchClock::now();
        view->repaint();
        redrawTotal += Seconds(start, BenchClock::now());
    }
    gCurTool = 0;
    const double n = static_cast<double>(state.iterations());
    state.counters["click_ms"] = clickTotal / n * 1e3;
    state.counters["redraw_ms"] = redrawTotal / n * 1e3;
    state.counters["click_vs_redraw"] = redrawTotal > 0.0 ? clickTotal / redrawTotal : 0.0;
}
BENCHMARK(BM_PlanClickOnWall)->Unit(benchmark::kMillisecond)->Iterations(20);

// The arrow keys move the camera while a press holds a navigation loop: the
// mouse is pressed still in the view (which draws nothing), the key goes
// down, and its first frame is timed from the key to the frame's paint;
// then the key and the button go up, all through the panel's window.
class ArrowKeyRound : public QObject {
public:
    ArrowKeyRound(QWidget* view) : view_(view), window_(view->window()->windowHandle())
    {
        where_ = view->mapTo(view->window(), view->rect().center());
        view->installEventFilter(this);
    }
    ~ArrowKeyRound() override { view_->removeEventFilter(this); }
    ArrowKeyRound(const ArrowKeyRound&) = delete;
    ArrowKeyRound& operator=(const ArrowKeyRound&) = delete;

    // One round; the key's time to its frame, or nothing when no frame came.
    std::optional<double> run()
    {
        shown_ = false;
        QMetaObject::invokeMethod(
            window_,
            [this] {
                waiting_ = true;
                start_ = BenchClock::now();
                QTest::keyPress(window_, Qt::Key_Up);
            },
            Qt::QueuedConnection);
        // Lets the loop go when no frame comes.
        std::thread watchdog([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!ended_.wait_for(lock, std::chrono::milliseconds(kWaitMilliseconds), [this] { return done_; }))
                QMetaObject::invokeMethod(window_, [this] { release(); }, Qt::QueuedConnection);
        });
        QTest::mousePress(window_, Qt::LeftButton, {}, where_);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        watchdog.join();
        done_ = false;
        QCoreApplication::processEvents();
        if (!shown_)
            return std::nullopt;
        return Seconds(start_, shownAt_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == view_ && event->type() == QEvent::Paint && waiting_) {
            shownAt_ = BenchClock::now();
            shown_ = true;
            waiting_ = false;
            QMetaObject::invokeMethod(window_, [this] { release(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void release()
    {
        waiting_ = false;
        QTest::keyRelease(window_, Qt::Key_Up);
        QTest::mouseRelease(window_, Qt::LeftButton, {}, where_);
    }

    QWidget* view_;
    QWindow* window_;
    QPoint where_;
    bool waiting_ = false;
    bool shown_ = false;
    BenchClock::time_point start_;
    BenchClock::time_point shownAt_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
};

void BM_LiveViewArrowKey(benchmark::State& state)
{
    HostSession host;
    WallDesign design;
    if (const std::optional<const char*> error = OpenWallDesign(host, design)) {
        state.SkipWithError(*error);
        return;
    }
    LiveViewController* panel = LiveViewController::sharedLiveViewController();
    QWidget* window = panel->window();
    QWidget* view = panel->liveViewOGLView();
    // The panel was made by an earlier bench, perhaps, and a view made since
    // took the frames.
    const ScopedLiveViewTarget frames(dynamic_cast<LiveViewTarget*>(view));
    window->resize(640, 480);
    window->show();
    window->raise();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window) || !QTest::qWaitForWindowActive(window)) {
        window->hide();
        state.SkipWithError("the 3D panel was not shown");
        return;
    }
    if (!panel->liveViewOGLContext()) {
        window->hide();
        state.SkipWithError("no OpenGL");
        return;
    }
    // A walk-through in front of the walls, moved by the mouse and the keys.
    DocState* settings = CurrentDocState();
    settings->cameraMode = 1;
    settings->setting316 = 0;
    settings->viewPoint = {0.0f, 3600.0f};
    settings->walkEyeHeight = 60.0f;
    settings->viewAngle = 0.0f;
    gRealTimeElevate = 0;
    RenderAllLayers();
    gRefreshRender = 1;
    view->repaint();

    ArrowKeyRound round(view);
    double keyTotal = 0.0;
    double frameTotal = 0.0;
    for (auto _ : state) {
        const float targetBefore = settings->viewTarget.floatV;
        const std::optional<double> key = round.run();
        // The frame is the key's when the key moved the camera's target.
        if (!key || settings->viewTarget.floatV == targetBefore) {
            // What was not as the bench set it up, for the one who reads the error.
            const std::string why =
                std::string("the arrow key showed no frame") + (key ? "" : " (no paint)") +
                (CurrentLiveViewTarget() != dynamic_cast<LiveViewTarget*>(view) ? " (frames go elsewhere)" : "") +
                (gCurDocument != design.document->documentModel() ? " (another document current)" : "") +
                (QApplication::activeWindow() != window ? " (the panel not active)" : "");
            state.SkipWithError(why.c_str());
            break;
        }
        keyTotal += *key;

        const BenchClock::time_point start = BenchClock::now();
        gRefreshRender = 1;
        view->repaint();
        frameTotal += Seconds(start, BenchClock::now());
    }
    window->hide();
    const double n = static_cast<double>(state.iterations());
    state.counters["key_ms"] = keyTotal / n * 1e3;
    state.counters["frame_ms"] = frameTotal / n * 1e3;
    state.counters["key_vs_frame"] = frameTotal > 0.0 ? keyTotal / frameTotal : 0.0;
}
BENCHMARK(BM_LiveViewArrowKey)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
