/*
 * Feeds a navigation loop, or a poll for Escape, from Qt's event queue while the rest of the shell
 * stands still. An instance filters the application's events for as long as it lives. NextEvent
 * pumps the event queue; that runs eventFilter, which turns the view's drags and releases, its
 * window's keys and the instance's own timer into entries of queue_, handed out in order. Closes
 * are refused and remembered, and the destructor carries them out once the filter is gone.
 * TakeEscape runs the same filter for a single pass and reports just the Escape flag.
 */
#include "shell/core/live_view_input.h"

#include "shell/core/document_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int kTickMilliseconds = 10;

// The key's characters as the navigation reads them (arrows as their private
// code points).
QString KeyCharacters(const QKeyEvent* key)
{
    // Qt gives an arrow key no usable text, so text() alone would leave the navigation unable to
    // tell the four arrows apart.
    switch (key->key()) {
    case Qt::Key_Up: return QString(QChar(kUpArrowCharacter));
    case Qt::Key_Down: return QString(QChar(kDownArrowCharacter));
    case Qt::Key_Left: return QString(QChar(kLeftArrowCharacter));
    case Qt::Key_Right: return QString(QChar(kRightArrowCharacter));
    default: return key->text();
    }
}

bool IsInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TouchBegin: return true;
    default: return false;
    }
}

bool IsMouseEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

// The widget an event is for: the window system's events reach a widget's
// platform window first.
QWidget* ReceivingWidget(QObject* watched)
{
    if (auto* widget = qobject_cast<QWidget*>(watched))
        return widget;
    if (auto* window = qobject_cast<QWindow*>(watched)) {
        // A platform window is matched against the top-level widgets; one that belongs to none of
        // them gives null, which the filter treats as outside the view's window.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() == window)
                return widget;
        }
    }
    return nullptr;
}

}  // namespace

LiveViewInput::LiveViewInput(QWidget* view, QPoint start) : view_(view), mouse_(start)
{
    qApp->installEventFilter(this);
}

LiveViewInput::~LiveViewInput()
{
    // The filter goes first: close() sends a Close event through the application, and with the
    // filter still in place it would be held again, into the very list being walked.
    qApp->removeEventFilter(this);
    StopTicks();
    for (const QPointer<QWidget>& widget : heldCloses_) {
        if (!widget)
            continue;
        // A poll inside a render hands the close back to the event loop, which
        // serves it once the render is over.
        if (escapeOnly_)
            QMetaObject::invokeMethod(widget.data(), &QWidget::close, Qt::QueuedConnection);
        else
            widget->close();
    }
}

void LiveViewInput::StartTicks()
{
    // A second start keeps the running timer, whose id the filter needs to recognise a tick.
    if (!timer_)
        timer_ = startTimer(kTickMilliseconds, Qt::PreciseTimer);
}

void LiveViewInput::StopTicks()
{
    if (timer_)
        killTimer(timer_);
    timer_ = 0;
}

NavigationEvent LiveViewInput::NextEvent()
{
    while (queue_.empty()) {
        // A view that is gone or hidden can give no release, so a made-up one ends the loop. This
        // is looked at only with the queue empty; entries already queued are handed out first.
        if (!view_ || !view_->isVisible())
            return {NavigationEvent::Kind::kMouseUp, {}};
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::WaitForMoreEvents);
    }
    NavigationEvent event = queue_.front();
    queue_.pop_front();
    return event;
}

// QRect::right() is the last column inside, so a view 800 wide has right() 799 and this returns
// 800.
int LiveViewInput::ViewRightEdge() { return view_ ? view_->rect().right() + 1 : 0; }

void LiveViewInput::FlushBufferedKeyEvents()
{
    std::erase_if(queue_, [](const NavigationEvent& event) {
        return event.kind == NavigationEvent::Kind::kKeyDown || event.kind == NavigationEvent::Kind::kKeyUp;
    });
}

void LiveViewInput::InitializeDynamicViewPoint()
{
    if (QDVDocumentView* plan = QDVDocumentView::currentDocumentView())
        plan->setShouldDrawViewPoint(true);
}

void LiveViewInput::RedrawPlan(const QRectF& area)
{
    if (QDVDocumentView* plan = QDVDocumentView::currentDocumentView())
        plan->repaint(area.toAlignedRect());
}

void LiveViewInput::ResetDynamicViewPoint()
{
    if (QDVDocumentView* plan = QDVDocumentView::currentDocumentView())
        plan->update();
}

void LiveViewInput::DisplayNow()
{
    if (view_)
        view_->repaint();
}

bool LiveViewInput::TakeEscape(QWidget* view)
{
    if (!view)
        return false;
    // The filter exists for this one call. The flag is read before the local object is destroyed,
    // and its destructor then queues the closes held meanwhile.
    LiveViewInput poll(view, QPoint());
    poll.escapeOnly_ = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    return poll.escape_;
}

bool LiveViewInput::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Timer) {
        if (watched == this && static_cast<QTimerEvent*>(event)->timerId() == timer_) {
            queue_.push_back({NavigationEvent::Kind::kTick, {}});
            return true;
        }
        // Other timers fire again once the loop is over.
        return watched != this;
    }
    if (type == QEvent::Close) {
        if (QWidget* widget = ReceivingWidget(watched))
            heldCloses_.emplace_back(widget);
        // The ignored event tells the sender that the close was refused, so the window stays up
        // until the destructor asks again.
        event->ignore();
        return true;
    }
    if (!IsInputEvent(type))
        return false;
    QWidget* widget = ReceivingWidget(watched);
    const bool inWindow = widget && view_ && widget->window() == view_->window();
    // The view's window hands its mouse on to the view, which holds the press:
    // read there, in the view's coordinates.
    if (inWindow && watched->isWindowType() && IsMouseEvent(type))
        return false;
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!inWindow)
            return true;
        if (escapeOnly_) {
            if (type == QEvent::KeyPress && key->key() == Qt::Key_Escape)
                escape_ = true;
            return true;
        }
        queue_.push_back({type == QEvent::KeyPress ? NavigationEvent::Kind::kKeyDown : NavigationEvent::Kind::kKeyUp,
                          KeyCharacters(key)});
        return true;
    }
    if (!escapeOnly_ && widget == view_ && (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The point is kept as the event arrives, not with its queue entry: if moves to (10, 10)
        // and (14, 12) are both queued before the loop reads, it sees (14, 12) for both. A
        // middle-button release updates the point but queues nothing, so it does not end a drag.
        mouse_ = mouse->position().toPoint();
        if (type == QEvent::MouseMove) {
            queue_.push_back({NavigationEvent::Kind::kMouseDragged, {}});
        } else if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) {
            queue_.push_back({NavigationEvent::Kind::kMouseUp, {}});
        }
    }
    // Nothing else reaches the widgets while a loop runs.
    return true;
}
