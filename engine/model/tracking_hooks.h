#pragma once
// What the engine asks of the tracking tools: where a click lands after the
// current tool's snapping, grid snapping, and the wall-segment dimension
// selection that the dimension tool keeps. engine/tracking fills the entries;
// until then each holds a recording default (hooks.h) that answers "nothing
// done" and leaves its outputs untouched.

#include <cstdint>

struct ClickInfo;
struct DocState;
struct FloatPoint;
struct Layer;
struct Poinz;

struct TrackingHooks {
    // The clicked view point after the current tool's snapping and constraints, as
    // a model position; false (outputs untouched) when there is nothing to evaluate.
    bool (*EvaluatePoint)(int32_t h, int32_t v, float* x, float* y, float* z, const ClickInfo* click);
    // The view point (h, v) on the snap grid of the settings; false (output
    // untouched) when a grid step is 0.
    bool (*SnapPointToGrid)(const DocState* settings, int16_t h, int16_t v, FloatPoint* out);
    // Rounds x and z to the snap grid when snapping is on; answers 1 when it did.
    int (*Snap3DPointToGrid)(DocState* settings, float* x, float* y, float* z);
    // Erases a stored wall-segment dimension selection; answers whether side A was set.
    bool (*ClearDimensionWallSegmentSelection)();
    // Shortens the ray from (startX, startZ) to (*endX, *endZ) to the nearest
    // wall of the layer that it crosses, skipping the segment from skipA to
    // skipB; answers the crossed wall's thickness (world units), 0 (end
    // untouched) when it crosses none.
    float (*LimitWallDimension)(float startX, float startZ, float* endX, float* endZ, Layer* layer, Poinz* skipA,
                                Poinz* skipB);
};

// The entries in force, and the recording defaults.
extern constinit TrackingHooks gTrackingHooks;
extern const TrackingHooks kRecordingTrackingHooks;
