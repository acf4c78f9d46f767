#pragma once
// Input sent as the window system sends it: QTest on the top-level QWindow,
// which Qt hands on to the widget under the mouse (or the one holding the
// press). A press that starts a nested loop gets its moves and release from
// inside that loop, through a posted call: posted calls pass the loops'
// event filters, timers do not all.

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// Hides the window when the scope outlives its time, which ends the nested
// loops reading its input; fired() then tells the test.
class LoopWatchdog {
public:
    LoopWatchdog(QWidget* window, std::chrono::milliseconds limit)
    {
        QPointer<QWidget> target(window);
        thread_ = std::thread([this, target, limit] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (done_changed_.wait_for(lock, limit, [this] { return done_; }))
                return;
            fired_ = true;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [target] {
                    if (target)
                        target->hide();
                },
                Qt::QueuedConnection);
        });
    }
    ~LoopWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        done_changed_.notify_all();
        thread_.join();
    }
    LoopWatchdog(const LoopWatchdog&) = delete;
    LoopWatchdog& operator=(const LoopWatchdog&) = delete;

    bool fired()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable done_changed_;
    bool done_ = false;
    bool fired_ = false;
    std::thread thread_;
};

// A left press at `from` in the widget (its own coordinates), moves through
// `path`, the mouse held there `holdMilliseconds`, and the release at the
// path's end, all through the widget's top-level window. False when the
// loop the press started did not end within ten seconds.
inline bool DragThroughWindow(QWidget* widget, QPoint from, std::vector<QPoint> path, int holdMilliseconds = 0)
{
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    if (!window)
        return false;
    const QPoint offset = widget->mapTo(top, QPoint(0, 0));
    if (path.empty())
        path.push_back(from);
    QMetaObject::invokeMethod(
        window,
        [window, offset, path, holdMilliseconds] {
            for (const QPoint& point : path)
                QTest::mouseMove(window, offset + point);
            if (holdMilliseconds > 0)
                QTest::qWait(holdMilliseconds);
            QTest::mouseRelease(window, Qt::LeftButton, {}, offset + path.back());
        },
        Qt::QueuedConnection);
    LoopWatchdog watchdog(top, std::chrono::seconds(10));
    QTest::mousePress(window, Qt::LeftButton, {}, offset + from);
    QCoreApplication::processEvents();
    return !watchdog.fired();
}
