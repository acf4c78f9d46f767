#pragma once
// The tracking cycle: a press, drag and release of the mouse in the plan view
// with a drawing or editing tool. The plan view calls BeginTracking at the
// press, KeepTracking for every drag event and EndTracking at the release;
// each evaluates its mouse point (point_evaluation.h) and hands it, tagged
// with the stage, to TrackObject, which calls the tracker of the current tool
// (tool_table.h). Every stage does nothing without a current document and its
// settings.
//
// KeepTracking calls the tracker twice per event: first again with the
// previous point, the previous modifier bits and the previous per-drag state
// (so that a tracker that draws by inversion takes its last frame away), then
// with the new point.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"
#include "engine/model/view_rects.h"
#include "engine/tracking/tool_table.h"

#include <cstdint>

struct ClickInfo;
struct DocState;
struct Objex;

enum TrackStage : int16_t {
    kTrackBegin = 1,
    kTrackKeep = 2,
    kTrackEnd = 3,
};

void BeginTracking(POINT press);
void KeepTracking(POINT point, POINT previous, POINT press);
// Works on `last`, the point of the last drag event (or the press point).
void EndTracking(POINT release, POINT last, POINT press);

// Calls the current tool's tracker with the view point (h, v), the evaluated
// point and the stage; marks the document changed. A tool program with tools
// of its own dispatches them in its version and hands the rest on.
void HostTrackObject(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
extern Replaceable<void(int32_t, int32_t, float, float, float, int16_t)> TrackObject;

// Runs one tracker with the cycle's arguments; `tool` is what the
// tool-dependent trackers (the arc) are told.
void RunTracker(Tracker tracker, int32_t h, int32_t v, float x, float y, float z, int16_t stage, int16_t tool);

// After the insert- or remove-point tool changed an object's points, before
// the plan is redrawn and the undo step recorded. The host's does nothing;
// a tool whose outlines carry built parts rebuilds them here.
void HostFinishPointEdit(Objex* object);
extern Replaceable<void(Objex*)> FinishPointEdit;

// Which tracker a cycle of the tool calls for the press in `click`: the
// tool's own, the marquee when the press hit nothing, or the resize tracker
// for a resize handle and for a point of a style roof.
Tracker ChooseTracker(int16_t tool, const ClickInfo& click, const DocState& settings);

// What the plan view does after EndTracking: ends the drag state and makes a
// wall tool current again when the cycle handed its drag to the arrow.
void FinishTrackingRun();

// Fills the hit flag of a record whose click point is set, by hit-testing
// every layer of the current document.
void FillClickInfo(ClickInfo* click);

// The rectangle spanned by two corners, the smaller coordinates left and top.
void SetMobiusRect(Rect* rect, int16_t h1, int16_t v1, int16_t h2, int16_t v2);
