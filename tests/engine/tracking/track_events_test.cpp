// The event sources: a scripted list, and the view's own events read in a
// local event loop.

#include "engine/tracking/track_events.h"
#include "engine/tracking/view_track_events.h"
#include "tests/engine/tracking/tracking_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace {
class TrackEventsTest : public TrackingTest {};

constexpr uint32_t kDrags = TrackEventBit(TrackEventKind::kMouseDragged) | TrackEventBit(TrackEventKind::kMouseUp);

TEST_F(TrackEventsTest, ReadsTakeTheKindsAskedForAndMakeThemCurrent)
{
    ScriptedTrackEvents events;
    events.Add(TrackEventKind::kKeyDown, 1, 1, kShiftKeyMask | kCommandKeyMask, kTabKeyCode)
        .Add(TrackEventKind::kMouseDragged, 5, 6)
        .Add(TrackEventKind::kMouseUp, 7, 8);
    const ScopedTrackEventSource source(&events);
    TrackEvent event = NextTrackEvent(kDrags);
    EXPECT_EQ(event.kind, TrackEventKind::kMouseDragged);
    EXPECT_EQ(event.where.x, 5);
    event = NextTrackEvent(kAnyTrackEvent);  // the key waited
    EXPECT_EQ(event.keyCode, kTabKeyCode);
    MaintainModifiers();
    EXPECT_EQ(gTrackModifiers, kTrackShift | kTrackCommand);
    EXPECT_EQ(NextTrackEvent(kDrags).kind, TrackEventKind::kMouseUp);
    EXPECT_EQ(NextTrackEvent(kDrags).kind, TrackEventKind::kClosed);  // run out
    MaintainModifiers();
    EXPECT_EQ(gTrackModifiers, 0);
}

TEST_F(TrackEventsTest, ALoopEndsWhenItsDocumentIsNoLongerCurrent)
{
    ScriptedTrackEvents events;
    events.Add(TrackEventKind::kMouseDragged, 5, 6);
    const ScopedTrackEventSource source(&events);
    gCurDocument = nullptr;
    EXPECT_EQ(NextTrackEvent(kDrags).kind, TrackEventKind::kClosed);
    gCurDocument = doc;
    EXPECT_EQ(NextTrackEvent(kDrags).kind, TrackEventKind::kMouseDragged);
    EXPECT_EQ(NextTrackEvent(kDrags).kind, TrackEventKind::kClosed);
}

TEST_F(TrackEventsTest, WithoutASourceEveryReadIsClosed)
{
    EXPECT_EQ(NextTrackEvent(kAnyTrackEvent).kind, TrackEventKind::kClosed);
}

// An object that counts the input it is finally given.
class Receiver : public QObject {
public:
    int presses = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return QObject::event(event);
    }
};

void PostMouse(QObject* to, QEvent::Type type, QPointF where, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(to, new QMouseEvent(type, where, where, Qt::LeftButton, buttons, modifiers));
}

TEST_F(TrackEventsTest, TheViewSourceReadsTheViewsEventsAndHoldsOtherInput)
{
    auto view = std::make_unique<QObject>();
    Receiver other;
    {
        ViewTrackEventSource source(view.get());
        const ScopedTrackEventSource installed(&source);
        PostMouse(&other, QEvent::MouseButtonPress, {1, 1});
        PostMouse(view.get(), QEvent::MouseMove, {10.7, 20.2}, Qt::ControlModifier);
        TrackEvent event = NextTrackEvent(kDrags);
        EXPECT_EQ(event.kind, TrackEventKind::kMouseDragged);
        EXPECT_EQ(event.where.x, 10);
        EXPECT_EQ(event.where.y, 20);
        EXPECT_EQ(event.modifiers, kCommandKeyMask);
        EXPECT_EQ(other.presses, 0);  // waits while the drag runs

        QCoreApplication::postEvent(view.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier));
        PostMouse(view.get(), QEvent::MouseButtonRelease, {12, 22});
        event = NextTrackEvent(TrackEventBit(TrackEventKind::kKeyDown));
        EXPECT_EQ(event.keyCode, kTabKeyCode);
        EXPECT_EQ(event.modifiers, kShiftKeyMask);
        EXPECT_EQ(NextTrackEvent(kDrags).kind, TrackEventKind::kMouseUp);
    }
    QCoreApplication::sendPostedEvents(&other);
    EXPECT_EQ(other.presses, 1);  // delivered once the drag is over
}

// A top-level window that hands its mouse on to the object it holds, moved
// into that object's coordinates, as a widget's platform window does.
class HandingWindow : public QWindow {
public:
    HandingWindow(QObject* to, QPointF origin) : to_(to), origin_(origin) {}

protected:
    bool event(QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
            return QWindow::event(event);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QMouseEvent handed(type, mouse->position() - origin_, mouse->globalPosition(), mouse->button(),
                           mouse->buttons(), mouse->modifiers());
        QCoreApplication::sendEvent(to_, &handed);
        return true;
    }

private:
    QObject* to_;
    QPointF origin_;
};

TEST_F(TrackEventsTest, InputAddressedToAWindowIsReadWhereTheWindowHandsItOn)
{
    auto view = std::make_unique<QObject>();
    Receiver other;
    HandingWindow window(view.get(), {100, 50});
    HandingWindow otherWindow(&other, {0, 0});
    {
        ViewTrackEventSource source(view.get());
        const ScopedTrackEventSource installed(&source);
        // A read that would wait for ever fails instead.
        QTimer::singleShot(5000, &source, [&source] { source.Close(); });
        PostMouse(&window, QEvent::MouseMove, {110, 70});
        PostMouse(&otherWindow, QEvent::MouseButtonPress, {1, 1});
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        PostMouse(&window, QEvent::MouseButtonRelease, {112, 72});
        TrackEvent event = NextTrackEvent(kDrags);
        EXPECT_EQ(event.kind, TrackEventKind::kMouseDragged);
        EXPECT_EQ(event.where.x, 10);
        EXPECT_EQ(event.where.y, 20);
        event = NextTrackEvent(kDrags);
        EXPECT_EQ(event.kind, TrackEventKind::kMouseUp);
        EXPECT_EQ(event.where.x, 12);
        // The key is read where it first arrives, at the window.
        EXPECT_EQ(NextTrackEvent(TrackEventBit(TrackEventKind::kKeyDown)).keyCode, kEscapeKeyCode);
        EXPECT_EQ(other.presses, 0);  // another window's widget waits
    }
    QCoreApplication::sendPostedEvents(&other);
    EXPECT_EQ(other.presses, 1);
}

TEST_F(TrackEventsTest, TheViewSourceClosesWhenItsViewGoesAway)
{
    auto view = std::make_unique<QObject>();
    ViewTrackEventSource source(view.get());
    const ScopedTrackEventSource installed(&source);
    view.reset();
    EXPECT_EQ(NextTrackEvent(kDrags).kind, TrackEventKind::kClosed);

    ViewTrackEventSource closed(nullptr);
    EXPECT_EQ(closed.Next(kDrags).kind, TrackEventKind::kClosed);
}
TEST_F(TrackEventsTest, TheViewSourceTellsButtonsAndDoubleClicksAndLetsMovesThroughOnRequest)
{
    auto view = std::make_unique<QObject>();
    view->setProperty("mouseTracking", false);  // as a widget has it
    ViewTrackEventSource source(view.get());
    const ScopedTrackEventSource installed(&source);
    DeliverTrackMouseMoves(true);
    EXPECT_EQ(view->property("mouseTracking").toBool(), true);
    DeliverTrackMouseMoves(false);
    EXPECT_EQ(view->property("mouseTracking").toBool(), false);

    QCoreApplication::postEvent(view.get(), new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 6), QPointF(5, 6),
                                                            Qt::RightButton, Qt::RightButton, Qt::NoModifier));
    QCoreApplication::postEvent(view.get(), new QMouseEvent(QEvent::MouseButtonDblClick, QPointF(7, 8),
                                                            QPointF(7, 8), Qt::LeftButton, Qt::LeftButton,
                                                            Qt::NoModifier));
    const uint32_t downs = TrackEventBit(TrackEventKind::kMouseDown);
    TrackEvent event = NextTrackEvent(downs);
    EXPECT_EQ(event.button, TrackButton::kRight);
    EXPECT_EQ(event.clickCount, 1);
    event = NextTrackEvent(downs);
    EXPECT_EQ(event.button, TrackButton::kLeft);
    EXPECT_EQ(event.clickCount, 2);
    EXPECT_FALSE(TrackEventSourceClosed());
    view.reset();
    EXPECT_EQ(NextTrackEvent(downs).kind, TrackEventKind::kClosed);
    EXPECT_TRUE(TrackEventSourceClosed());
}
}  // namespace
