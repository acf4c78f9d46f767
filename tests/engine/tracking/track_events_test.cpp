// The event sources: a scripted list, and the view's own events read in a
// local event loop.

#include "engine/tracking/track_events.h"
#include "engine/tracking/view_track_events.h"
#include "tests/engine/tracking/tracking_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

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
