#pragma once
// Angle, length and segment constraints of a dragged point, relative to the
// press point. They read the tracking context (tracking_context.h): a
// constraint acts only while a drag runs (gTrackingMouse), Shift frees it
// unless it is forced, and Command keeps the angle found last
// (gTrackConstrainAngle) while the length follows the mouse. Lengths are
// floored to the first grid step when grid snapping is on.

#include "engine/model/replaceable.h"

#include <cstdint>

struct ClickInfo;
struct DocState;

// Angles in 5-degree steps from the press point.
void HostSnapCursorToAngleConstraint(float pressX, float pressZ, float* x, float* z, uint8_t force);
// The same, and unconstrained while no polyline is being drawn.
void HostSnapCursorToPolyAngleConstraint(float pressX, float pressZ, float* x, float* z, uint8_t force);
// A tool program may give both constraints other steps.
extern Replaceable<void(float, float, float*, float*, uint8_t)> SnapCursorToAngleConstraint;
extern Replaceable<void(float, float, float*, float*, uint8_t)> SnapCursorToPolyAngleConstraint;
// The two halves of every angle constraint, for a tool's own steps: the
// drag's direction from the press in degrees, 0 to 360 with depth growing
// down the screen (0 without length; with Command the angle found last); and
// the point put `length` from the press along gTrackConstrainAngle, the
// length first floored to whole first grid steps when grid snapping is on.
float DragDirection(float pressX, float pressZ, float x, float z, float length);
void PlaceAlongConstrainedAngle(const DocState* settings, float pressX, float pressZ, float length, float* x,
                                float* z);

// Steps of `degrees`; constrained only while dragging with the flag set or
// Shift down. A step of 0 or less leaves the point free.
void SnapCursorToCustomAngleConstraint(float pressX, float pressZ, float* x, float* z, uint8_t flag,
                                       int16_t degrees);

// Keeps a dragged point in line with its neighbours, or a dragged segment
// parallel to itself between its neighbouring segments (the result in
// gTranslateWallSegPt1 and gTranslateWallSegPt2). Nothing while the press point
// is unset, without a drag, or without the hit object and point.
void SnapCursorToSegmentConstraint(const ClickInfo* hit, float pressX, float pressZ, float* x, float* z);

// The crossing of two lines counts only nearer than this to the origin;
// farther (32000 stands for "no crossing") the constraint falls back.
constexpr float kFarCrossing = 30000.0f;
bool IsFarCrossing(float x, float z);
