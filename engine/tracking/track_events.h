#pragma once
// The mouse and key events that a tracking cycle and a tracker's own loop
// read while the mouse is held. They come from one source at a time: in the
// program the plan view's own events, read in a local event loop
// (ViewTrackEventSource, view_track_events.h); in tests a scripted list.
//
// The event last read is the current event: the modifier and Tab checks of
// the cycle (MaintainModifiers, MaintainSnapTools) look at it. A source whose
// view closed, or whose document is no longer the current one, answers
// kClosed to every read, so every loop that reads events ends.

#include "engine/model/view_rects.h"

#include <chrono>
#include <cstdint>
#include <deque>

enum class TrackEventKind : uint8_t {
    kMouseDown,
    kMouseUp,
    kMouseDragged,
    kKeyDown,
    kKeyUp,
    kFlagsChanged,
    kClosed,  // the view or its document went away
};

// Masks of the kinds a read accepts.
constexpr uint32_t TrackEventBit(TrackEventKind kind) { return 1u << static_cast<uint32_t>(kind); }
constexpr uint32_t kAnyTrackEvent = 0xFFFFFFFFu;

// Modifier flags of an event.
constexpr uint32_t kShiftKeyMask = 0x20000;
constexpr uint32_t kControlKeyMask = 0x40000;
constexpr uint32_t kAlternateKeyMask = 0x80000;
constexpr uint32_t kCommandKeyMask = 0x100000;  // the Ctrl key here

// Key codes.
constexpr uint16_t kTabKeyCode = 48;
constexpr uint16_t kEscapeKeyCode = 53;
constexpr uint16_t kReturnKeyCode = 36;
constexpr uint16_t kOtherKeyCode = 0xFFFF;

// The button of a mouse down.
enum class TrackButton : uint8_t { kLeft, kRight, kOther };

struct TrackEvent {
    TrackEventKind kind = TrackEventKind::kClosed;
    POINT where;             // view coordinates; keys carry the last mouse position
    uint32_t modifiers = 0;  // k...KeyMask bits
    uint16_t keyCode = kOtherKeyCode;
    TrackButton button = TrackButton::kLeft;  // of a mouse down
    uint8_t clickCount = 1;                    // of a mouse down: 2 for the second of a double click
    std::chrono::steady_clock::time_point when{};
};

class TrackEventSource {
public:
    virtual ~TrackEventSource() = default;
    // The next event of a kind in the mask; events of other kinds stay for a
    // later read. kClosed once the view has gone away, and from then on.
    virtual TrackEvent Next(uint32_t mask) = 0;
    // Whether moves of the mouse with no button held are delivered too (as
    // kMouseDragged), for the loops that run after the release.
    virtual void DeliverMouseMoves(bool) {}
};

// A list of events given in advance, for tests; kClosed when it runs out.
class ScriptedTrackEvents : public TrackEventSource {
public:
    ScriptedTrackEvents& Add(TrackEventKind kind, int32_t h, int32_t v, uint32_t modifiers = 0,
                             uint16_t keyCode = kOtherKeyCode);
    ScriptedTrackEvents& AddMouseDown(int32_t h, int32_t v, TrackButton button = TrackButton::kLeft,
                                      uint8_t clickCount = 1, uint32_t modifiers = 0);
    TrackEvent Next(uint32_t mask) override;
    bool empty() const { return events_.empty(); }

private:
    std::deque<TrackEvent> events_;
};

// Makes a source the one that reads go to, for the lifetime of the guard,
// for the document current at that moment.
class ScopedTrackEventSource {
public:
    explicit ScopedTrackEventSource(TrackEventSource* source);
    ~ScopedTrackEventSource();
    ScopedTrackEventSource(const ScopedTrackEventSource&) = delete;
    ScopedTrackEventSource& operator=(const ScopedTrackEventSource&) = delete;

private:
    TrackEventSource* savedSource_;
    const void* savedDocument_;
};

// Reads the next event of the installed source and makes it current. kClosed
// without a source, or when the document of the source is not current any
// more.
TrackEvent NextTrackEvent(uint32_t mask);

// Whether a read since the source was installed answered kClosed: the view
// or its document went away during the run (or a scripted list ran out). A
// run that ends so makes nothing and leaves no undo step.
bool TrackEventSourceClosed();

// Mouse moves with no button held reach the installed source's reads, or
// stop doing so.
void DeliverTrackMouseMoves(bool on);

// The event the cycle looks at; the plan view sets the press event.
const TrackEvent& CurrentTrackEvent();
void SetCurrentTrackEvent(const TrackEvent& event);

// gTrackModifiers from the current event: Shift to kTrackShift, Command to
// kTrackCommand.
void MaintainModifiers();
// Always 1: every drag event counts as changed.
int HaveModifiersChanged();
