#pragma once
// Every mouse point that a tracker uses passes through EvaluatePoint: the view
// point becomes a plan point, takes the constraint that the current tool and
// the pressed object call for (angle steps, axis lock, square shapes, segment
// directions), snaps to the grid and finally to the object under the mouse.
// A wall tool pressed on selected wall parts hands the drag to the arrow.
//
// The snap flag allows grid and object snapping; the hit record (normally
// gClickInfo) tells what the press hit; the unzoom flag takes the view's zoom
// out of the result. The hit record is only read.

#include "engine/model/replaceable.h"
#include "engine/model/view_rects.h"

#include <cstdint>

struct ClickInfo;

void HostEvaluatePoint(POINT point, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit,
                       uint8_t unzoom);
// A tool program with tools of its own constrains their points in its version.
extern Replaceable<void(POINT, float*, float*, float*, uint8_t, const ClickInfo*, uint8_t)> EvaluatePoint;

// The host's evaluation with the constraints of `constrainedAs` in place of
// those of the current tool (a tool program whose codes mean other tools).
void EvaluatePointConstrainedAs(int16_t constrainedAs, POINT point, float* x, float* y, float* z, uint8_t snap,
                                const ClickInfo* hit, uint8_t unzoom);

// The three steps of the host's evaluation, for a version that changes the
// middle one: the view point on the working plane; the constraints of the
// tool (angle steps, axis lock, square shapes, grid); the object snap and the
// wall tools' hand-over to the arrow.
void ViewPointToPlan(POINT point, float* x, float* y, float* z, uint8_t unzoom);
void ApplyHostConstraints(int16_t tool, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit);
void SnapEvaluatedPoint(POINT point, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit,
                        uint8_t unzoom);
// The arrow's rule for a pressed wall: a side or corner kept in line with
// its neighbours, or the moved side's end points stored; nothing without a
// point or segment hit. A tool whose shapes move as walls applies it to them.
void ApplyWallArrowConstraint(const ClickInfo* hit, float* x, float* y, float* z, uint8_t snap);

// A view point evaluated as a tracker's press would be (snapped, unzoomed);
// false without a document or a current tool.
bool EvaluateViewPoint(int32_t h, int32_t v, float* x, float* y, float* z, const ClickInfo* click);

// The floating-point view point as a plan point on the working plane (through
// the hit object when there is one), grid-snapped unless the tool is the text
// tool; no tool constraints and no object snapping.
void EvaluateFloatPoint(float h, float v, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit,
                        uint8_t unzoom);

// The current object snap applied to (x, y, z): hit-tests the view point and
// replaces the point with the snapped one when the mode gives one.
void CADEvaluatePoint(POINT point, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit,
                      uint8_t unzoom);

// A plan point (x, y, z) as the view point it shows at, rounded: the view's
// turn and zoom, and perspective when it is on.
POINT PlanToView(float x, float y, float z);
