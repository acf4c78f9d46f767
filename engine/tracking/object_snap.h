#pragma once
// Object snapping: pulls a tracked point onto a feature of the object under
// the mouse, by the current snap mode (gCurSnap, SnapMode in edit_state.h).
// The snap palette chooses the mode and may lock it; Tab steps it during a
// drag, and the first drag event of every cycle puts it back to none unless
// it is locked.
//
// The mode routines take the hit record of the point (its hit flag must be
// set), the view point (h, v) and the first layer, and answer 1 with the
// snapped plan point (x, z), else 0.

#include "engine/model/hit_testing.h"

#include <cstdint>

struct Layer;

extern uint8_t gSnapLocked;  // the mode stays after a drag
extern ClickInfo gSnapInfo;  // the second object under the point, for the intersection mode

int SnapPoint(const ClickInfo* hit, int32_t h, int32_t v, int16_t mode, Layer* layers, float* x, float* z);

int SnapEndPoint(const ClickInfo* hit, int32_t h, int32_t v, Layer* layers, float* x, float* z);
int SnapSplineCenter(const ClickInfo* hit, int32_t h, int32_t v, Layer* layers, float* x, float* z);
int SnapObjectCenter(const ClickInfo* hit, int32_t h, int32_t v, Layer* layers, float* x, float* z);
int SnapObjectCorner(const ClickInfo* hit, int32_t h, int32_t v, Layer* layers, float* x, float* z);
int SnapIntersection(const ClickInfo* hit, int32_t h, int32_t v, Layer* layers, float* x, float* z);
// Gives no point: records the hit segment (gPerpStartPtz, gPerpEndPtz) for the
// trackers that draw perpendicular to it.
int SnapPerpendicular(const ClickInfo* hit, int32_t h, int32_t v, Layer* layers, float* x, float* z);
int SnapSplinePercentage(const ClickInfo* hit, int32_t h, int32_t v, Layer* layers, float* x, float* z);
int SnapOnSpline(const ClickInfo* hit, int32_t h, int32_t v, Layer* layers, float* x, float* z);

// Makes the mode current and shows it in the snap palette.
void SetSnapTool(int16_t mode);
// Steps the mode forward through the palette (500 ... 508, then 500), or
// backward with Shift held in the current event (500 goes to 508); answers
// the new mode.
int16_t SnapToolChange();
// SnapToolChange when the current event is a Tab key press; else 0.
int16_t MaintainSnapTools();
// Back to no snapping unless the mode is locked; the origin mode always.
void ResetSnapTool();
