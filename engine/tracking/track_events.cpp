#include "engine/tracking/track_events.h"

#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/tracking/tracking_context.h"

namespace {
TrackEventSource* sSource;
const void* sSourceDocument;
TrackEvent sCurrentEvent;
bool sSourceClosed;

void ResetTrackEvents()
{
    sSource = nullptr;
    sSourceDocument = nullptr;
    sCurrentEvent = TrackEvent{};
    sSourceClosed = false;
}

const bool sRegistered = RegisterGlobalsReset(&ResetTrackEvents);

TrackEvent ClosedEvent()
{
    TrackEvent event;
    event.kind = TrackEventKind::kClosed;
    event.where = sCurrentEvent.where;
    event.when = std::chrono::steady_clock::now();
    return event;
}
}  // namespace

ScriptedTrackEvents& ScriptedTrackEvents::Add(TrackEventKind kind, int32_t h, int32_t v, uint32_t modifiers,
                                              uint16_t keyCode)
{
    TrackEvent event;
    event.kind = kind;
    event.where = {h, v};
    event.modifiers = modifiers;
    event.keyCode = keyCode;
    event.when = std::chrono::steady_clock::now();
    events_.push_back(event);
    return *this;
}

ScriptedTrackEvents& ScriptedTrackEvents::AddMouseDown(int32_t h, int32_t v, TrackButton button, uint8_t clickCount,
                                                       uint32_t modifiers)
{
    Add(TrackEventKind::kMouseDown, h, v, modifiers);
    events_.back().button = button;
    events_.back().clickCount = clickCount;
    return *this;
}

TrackEvent ScriptedTrackEvents::Next(uint32_t mask)
{
    for (auto it = events_.begin(); it != events_.end(); ++it) {
        if (it->kind == TrackEventKind::kClosed || (mask & TrackEventBit(it->kind))) {
            const TrackEvent event = *it;
            events_.erase(it);
            return event;
        }
    }
    return ClosedEvent();
}

ScopedTrackEventSource::ScopedTrackEventSource(TrackEventSource* source)
    : savedSource_(sSource), savedDocument_(sSourceDocument)
{
    sSource = source;
    sSourceDocument = gCurDocument;
    sSourceClosed = false;
}

ScopedTrackEventSource::~ScopedTrackEventSource()
{
    sSource = savedSource_;
    sSourceDocument = savedDocument_;
}

TrackEvent NextTrackEvent(uint32_t mask)
{
    if (!sSource || sSourceDocument != gCurDocument || !gCurDocument) {
        sCurrentEvent = ClosedEvent();
        sSourceClosed = true;
        return sCurrentEvent;
    }
    TrackEvent event = sSource->Next(mask);
    // The document may have closed while the source waited for input.
    if (sSourceDocument != gCurDocument)
        event = ClosedEvent();
    if (event.kind == TrackEventKind::kClosed)
        sSourceClosed = true;
    sCurrentEvent = event;
    return event;
}

bool TrackEventSourceClosed() { return sSourceClosed; }

void DeliverTrackMouseMoves(bool on)
{
    if (sSource && sSourceDocument == gCurDocument)
        sSource->DeliverMouseMoves(on);
}

const TrackEvent& CurrentTrackEvent() { return sCurrentEvent; }

void SetCurrentTrackEvent(const TrackEvent& event) { sCurrentEvent = event; }

void MaintainModifiers()
{
    const uint32_t flags = sCurrentEvent.modifiers;
    gTrackModifiers = static_cast<int16_t>((flags & kShiftKeyMask) ? (gTrackModifiers | kTrackShift)
                                                                   : (gTrackModifiers & ~kTrackShift));
    gTrackModifiers = static_cast<int16_t>((flags & kCommandKeyMask) ? (gTrackModifiers | kTrackCommand)
                                                                     : (gTrackModifiers & ~kTrackCommand));
}

int HaveModifiersChanged() { return 1; }
