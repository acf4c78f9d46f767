#pragma once
// The snap grid and the working area. Grid steps are the settings' snap
// spacing in world units (first for x, second for z), converted to plan units;
// the working area is the settings' lot rectangle, and the drawing origin with
// its three axis switches makes limit planes across the switched-on axes.

#include "engine/model/doc_state.h"
#include "engine/model/replaceable.h"

#include <cstdint>

// Rounds x and z to the grid: the lower grid line below the whole part of the
// coordinate, or the next one when that is strictly nearer (a tie goes to the
// lower one). y is kept. Answers 1 when it snapped; 0 when snapping is off, a
// step is 0 or an argument is missing.
int Snap3DPointToGrid(const DocState* settings, float* x, float* y, float* z);

// The view point (h, v) rounded to the zoomed grid, whether or not snapping is
// on. False (output untouched) when a step is 0 or an argument is missing.
bool SnapPointToGrid(const DocState* settings, int32_t h, int32_t v, FloatPoint* out);

// Keeps (x, y, z) inside the working area of the current document's view and,
// for each switched-on limit plane, on the base point's side (on the plane
// when the base lies on it). Nothing without a current document, its settings
// or an output.
void HostConstrainPoint(float baseX, float baseY, float baseZ, float* x, float* y, float* z);
// A tool program may widen the area for some of its tools.
extern Replaceable<void(float, float, float, float*, float*, float*)> ConstrainPoint;

// The settings' grid steps, both 1.0 while the guard lives: a slide along a
// wall moves in whole plan units whatever the grid.
class UnitGridSteps {
public:
    explicit UnitGridSteps(DocState* settings) : settings_(settings)
    {
        if (settings_) {
            saved_ = settings_->snapSpacing;
            settings_->snapSpacing = {1.0f, 1.0f};
        }
    }
    ~UnitGridSteps()
    {
        if (settings_)
            settings_->snapSpacing = saved_;
    }
    UnitGridSteps(const UnitGridSteps&) = delete;
    UnitGridSteps& operator=(const UnitGridSteps&) = delete;

private:
    DocState* settings_;
    FloatPoint saved_;
};
