#pragma once
// The event source of the program: the plan view's own mouse and key events,
// read in a local event loop while the mouse is held. Paint and timer events
// go on as usual; input meant for other windows waits and is delivered when
// the source goes away. The source reports kClosed when the view is hidden
// or destroyed, or when Close() is called (its document closes).
//
// The view is any QObject that receives the view's input events; positions
// are taken from the events as the view receives them. Input addressed to a
// window goes on to the widget the window hands it to and is judged there;
// keys are read wherever they arrive first.

#include "engine/tracking/track_events.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

class QEvent;
class QEventLoop;

// The k...KeyMask bits of Qt's modifiers: Ctrl is Command, Meta is Control.
uint32_t TrackModifierFlags(Qt::KeyboardModifiers modifiers);

// Shift, Control, Meta or Alt pressed or released on its own.
bool IsModifierKey(int key);

class ViewTrackEventSource : public QObject, public TrackEventSource {
public:
    explicit ViewTrackEventSource(QObject* view);
    ~ViewTrackEventSource() override;

    TrackEvent Next(uint32_t mask) override;
    // Through the view's mouseTracking property when it has one; the view's
    // own setting comes back when they stop.
    void DeliverMouseMoves(bool on) override;
    void Close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool BelongsToView(const QObject* object) const;
    void Queue(const TrackEvent& event);

    QPointer<QObject> view_;
    bool closed_ = false;
    QVariant savedMouseTracking_;
    POINT lastMouse_{};
    std::deque<TrackEvent> events_;
    QEventLoop* loop_ = nullptr;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> waiting_;
};
