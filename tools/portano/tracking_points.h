#pragma once
// How the component tool evaluates the points of a drag. Its shape tools
// (four sets of eight, component_trackers.h) take constraints by their place
// in the set, the point and edit tools the grid; the host's plan tools keep
// the host's. The selection and corner tools may leave the design area in
// the plan, so that a marquee can start beside the drawing. With the pitch
// switch on (the main window's constrain buttons) the angle constraints step
// through roof pitches n in 12 instead of 5 degrees. Both builds behave alike.

#include "engine/model/view_rects.h"

#include <cstdint>
#include <optional>

struct ClickInfo;

// Roof-pitch steps for the angle constraints; off at start.
extern uint8_t gSnapToPitch;

// The pitch searched for nearest a direction folded into the first quadrant
// (degrees, above 0): atan(n / 12) for the first n whose band (half way to
// each neighbour) holds it, n below 32000; none when no band holds it, as
// happens close to 90 degrees.
std::optional<double> PitchForFoldedAngle(double degrees);

// The point dragged from the anchor along the nearest roof pitch, in all four
// quadrants; the length cut to whole grid steps when the grid is on. Without
// a drag, or with Shift while `refusal` is 0, the point is only put on the
// grid and the kept angle cleared.
void SnapCursorToPitchConstraint(float anchorX, float anchorZ, float* x, float* z, uint8_t refusal);

// SnapCursorToAngleConstraint, SnapCursorToPolyAngleConstraint: the pitch
// steps while the switch is on (the first refuses Shift, the second does
// not, and works whether or not a polygon is being drawn); else the host's.
void ComponentToolSnapCursorToAngleConstraint(float anchorX, float anchorZ, float* x, float* z, uint8_t force);
void ComponentToolSnapCursorToPolyAngleConstraint(float anchorX, float anchorZ, float* x, float* z,
                                                  uint8_t force);

// EvaluatePoint: the tool's constraints between the host's conversion and
// its object snap.
void ComponentToolEvaluatePoint(POINT point, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit,
                                uint8_t unzoom);

// ConstrainPoint: the selection, rotate and corner tools pressed on nothing
// clamp the plan to +-32000 instead of the design area.
void ComponentToolConstrainPoint(float baseX, float baseY, float baseZ, float* x, float* y, float* z);
