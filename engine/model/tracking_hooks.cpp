#include "engine/model/tracking_hooks.h"

#include "engine/model/hooks.h"

#include <string>

namespace {
bool RecordEvaluatePoint(int32_t h, int32_t v, float*, float*, float*, const ClickInfo*)
{
    RecordHookCall("EvaluatePoint", std::to_string(h) + " " + std::to_string(v));
    return false;
}

bool RecordSnapPointToGrid(const DocState* settings, int16_t h, int16_t v, FloatPoint*)
{
    RecordHookCall("SnapPointToGrid", PointerDetail(settings) + " " + std::to_string(h) + " " + std::to_string(v));
    return false;
}

int RecordSnap3DPointToGrid(DocState* settings, float*, float*, float*)
{
    RecordHookCall("Snap3DPointToGrid", PointerDetail(settings));
    return 0;
}

bool RecordClearDimensionWallSegmentSelection()
{
    RecordHookCall("ClearDimensionWallSegmentSelection");
    return false;
}

float RecordLimitWallDimension(float startX, float startZ, float*, float*, Layer* layer, Poinz*, Poinz*)
{
    RecordHookCall("LimitWallDimension",
                   std::to_string(startX) + " " + std::to_string(startZ) + " " + PointerDetail(layer));
    return 0.0f;
}
}  // namespace

constexpr TrackingHooks kRecordingTrackingHooks{
    .EvaluatePoint = &RecordEvaluatePoint,
    .SnapPointToGrid = &RecordSnapPointToGrid,
    .Snap3DPointToGrid = &RecordSnap3DPointToGrid,
    .ClearDimensionWallSegmentSelection = &RecordClearDimensionWallSegmentSelection,
    .LimitWallDimension = &RecordLimitWallDimension,
};

constinit TrackingHooks gTrackingHooks = kRecordingTrackingHooks;
