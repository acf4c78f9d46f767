/*
 * Feeds a running drag with input it can ask for one event at a time. A filter on the whole
 * application turns the view's mouse events, and key events whatever their receiver, into entries
 * of a queue. Next hands out the entries its mask admits, running a nested event loop while none
 * is there. Mouse, wheel and similar input for other widgets is cloned and held until the
 * destructor posts it again. Once the source closes, the filter lets everything pass and Next
 * stops waiting.
 */
#include "engine/tracking/view_track_events.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

// On macOS Qt reports the Command key as ControlModifier and the Control key as MetaModifier,
// hence the crossed pairs.
uint32_t TrackModifierFlags(Qt::KeyboardModifiers modifiers)
{
    uint32_t flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= kShiftKeyMask;
    if (modifiers & Qt::ControlModifier)
        flags |= kCommandKeyMask;
    if (modifiers & Qt::MetaModifier)
        flags |= kControlKeyMask;
    if (modifiers & Qt::AltModifier)
        flags |= kAlternateKeyMask;
    return flags;
}

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt;
}

namespace {
uint16_t KeyCode(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Key_Backtab, so both directions count as Tab.
    case Qt::Key_Backtab: return kTabKeyCode;
    case Qt::Key_Escape: return kEscapeKeyCode;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kReturnKeyCode;
    default: return kOtherKeyCode;
    }
}

// Input that waits while a drag runs, when it is meant for another object.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

// Drops the fraction toward zero: 12.9 gives 12 and -3.7 gives -3. The clamp comes before the cast
// because casting an out-of-range double is undefined; NaN and infinities give 0.
int32_t Truncated(qreal value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int32_t>(std::clamp<qreal>(std::trunc(value), -2147483647.0, 2147483647.0));
}
}  // namespace

ViewTrackEventSource::ViewTrackEventSource(QObject* view) : view_(view)
{
    // Without a view or an application nothing could ever wake the loop, so the source starts
    // closed and Next answers at once.
    if (!view || !QCoreApplication::instance()) {
        closed_ = true;
        return;
    }
    QObject::connect(view, &QObject::destroyed, this, [this] { Close(); });
    QCoreApplication::instance()->installEventFilter(this);
}

ViewTrackEventSource::~ViewTrackEventSource()
{
    DeliverMouseMoves(false);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    // Posted in arrival order, after the filter is gone so that it cannot catch them again.
    // postEvent takes ownership; an event whose receiver has died is freed with the list.
    for (auto& [receiver, event] : waiting_) {
        if (receiver)
            QCoreApplication::postEvent(receiver, event.release());
    }
}

void ViewTrackEventSource::DeliverMouseMoves(bool on)
{
    if (!view_)
        return;
    // A valid saved value also means "switched on", so a second call cannot overwrite the view's
    // own setting with true. A view without the property is left alone.
    if (on && !savedMouseTracking_.isValid()) {
        savedMouseTracking_ = view_->property("mouseTracking");
        if (savedMouseTracking_.isValid())
            view_->setProperty("mouseTracking", true);
    } else if (!on && savedMouseTracking_.isValid()) {
        view_->setProperty("mouseTracking", savedMouseTracking_);
        savedMouseTracking_ = QVariant();
    }
}

void ViewTrackEventSource::Close()
{
    closed_ = true;
    if (loop_)
        loop_->quit();
}

TrackEvent ViewTrackEventSource::Next(uint32_t mask)
{
    for (;;) {
        // The oldest match wins and skipped entries stay queued: with a move and then a release
        // waiting, a mask for releases takes the release, and the move remains for a later call.
        for (auto it = events_.begin(); it != events_.end(); ++it) {
            if (mask & TrackEventBit(it->kind)) {
                const TrackEvent event = *it;
                events_.erase(it);
                return event;
            }
        }
        // Reached only when no queued entry matches, so entries from before the closing are still
        // served. A call made while another waits in its loop also gets kClosed, since loop_ holds
        // one loop.
        if (closed_ || loop_) {
            TrackEvent event;
            event.kind = TrackEventKind::kClosed;
            event.where = lastMouse_;
            event.when = std::chrono::steady_clock::now();
            return event;
        }
        QEventLoop loop;
        loop_ = &loop;
        // Any queued event ends the loop, even one outside the mask; the search then runs again.
        loop.exec();
        loop_ = nullptr;
    }
}

bool ViewTrackEventSource::BelongsToView(const QObject* object) const
{
    for (; object; object = object->parent()) {
        if (object == view_)
            return true;
    }
    return false;
}

void ViewTrackEventSource::Queue(const TrackEvent& event)
{
    events_.push_back(event);
    if (loop_)
        loop_->quit();
}

bool ViewTrackEventSource::eventFilter(QObject* watched, QEvent* event)
{
    if (closed_)
        return false;
    const QEvent::Type type = event->type();
    const bool ours = BelongsToView(watched);
    if (ours && (type == QEvent::Hide || type == QEvent::Close)) {
        Close();
        return false;
    }
    TrackEvent input;
    input.when = std::chrono::steady_clock::now();
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        if (!ours)
            break;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        input.kind = type == QEvent::MouseButtonRelease ? TrackEventKind::kMouseUp
                     : type == QEvent::MouseMove        ? TrackEventKind::kMouseDragged
                                                        : TrackEventKind::kMouseDown;
        input.where = {Truncated(mouse->position().x()), Truncated(mouse->position().y())};
        input.modifiers = TrackModifierFlags(mouse->modifiers());
        // Qt names no button on a move, so drag events carry kOther.
        input.button = mouse->button() == Qt::LeftButton    ? TrackButton::kLeft
                       : mouse->button() == Qt::RightButton ? TrackButton::kRight
                                                            : TrackButton::kOther;
        input.clickCount = type == QEvent::MouseButtonDblClick ? 2 : 1;
        lastMouse_ = input.where;
        Queue(input);
        return true;
    }
    case QEvent::ShortcutOverride:
        // Keys go to the drag, not to the menus' shortcuts.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        input.kind = IsModifierKey(key->key())       ? TrackEventKind::kFlagsChanged
                     : type == QEvent::KeyPress ? TrackEventKind::kKeyDown
                                                : TrackEventKind::kKeyUp;
        input.where = lastMouse_;
        input.modifiers = TrackModifierFlags(key->modifiers());
        input.keyCode = KeyCode(key->key());
        Queue(input);
        return true;
    }
    default:
        break;
    }
    // The window system delivers to a top-level window first, which hands
    // the input on to its widgets (a press's widget keeps the mouse until the
    // release): it is judged where it arrives there. Held at the window, the
    // view's release would never come, and the window would still count the
    // button as down.
    if (!ours && IsUserInput(type) && !watched->isWindowType()) {
        // Qt's event does not outlive this call, hence the clone; QPointer notices if the receiver
        // is destroyed meanwhile.
        waiting_.emplace_back(QPointer<QObject>(watched), std::unique_ptr<QEvent>(event->clone()));
        return true;
    }
    return false;
}
