#pragma once
// The 3D view's nested loops: a navigation loop and the Escape poll of long
// renders. While one runs, only the input it waits for is dispatched: the
// view's mouse (its window hands it on to the view) and the keyboard of the
// view's window go to the loop; closes, the other timers and the session bus
// (socket notifiers are not served) wait until it ends, when held closes are
// carried out. Paints and deferred deletes go through.

#include "engine/render/navigation.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <deque>
#include <vector>

class QWidget;

class LiveViewInput : public QObject, public NavigationEventSource {
public:
    // For a press at `start` (view coordinates) in `view`.
    LiveViewInput(QWidget* view, QPoint start);
    ~LiveViewInput() override;

    void StartTicks() override;
    void StopTicks() override;
    NavigationEvent NextEvent() override;
    QPoint MousePoint() override { return mouse_; }
    int ViewRightEdge() override;
    void FlushBufferedKeyEvents() override;
    void InitializeDynamicViewPoint() override;
    void RedrawPlan(const QRectF& area) override;
    void ResetDynamicViewPoint() override;
    void DisplayNow() override;

    // Serves the queue once without waiting; true when Escape was pressed in
    // the view's window (other keys taken are consumed).
    static bool TakeEscape(QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> view_;
    QPoint mouse_;
    int timer_ = 0;
    bool escape_ = false;
    bool escapeOnly_ = false;
    std::deque<NavigationEvent> queue_;
    std::vector<QPointer<QWidget>> heldCloses_;
};
