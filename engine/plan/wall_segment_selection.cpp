#include "engine/plan/wall_segment_selection.h"

#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/tracking_hooks.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_text.h"
#include "engine/plan/view_steps.h"

#include <cmath>

namespace {
constexpr float kNothing = -32000.0f;
constexpr float kKeptAbove = -30000.0f;
constexpr float kRayLength = 32000.0f;
constexpr float kNearest = 10.0f;
constexpr float kFarthest = 30000.0f;

void ResetSide(FloatPoint* start, FloatPoint* end)
{
    *start = FloatPoint{kNothing, kNothing};
    *end = FloatPoint{kNothing, kNothing};
}

void ResetSelection()
{
    ResetSide(&gSelectedWallSegmentStartPtSideA, &gSelectedWallSegmentEndPtSideA);
    ResetSide(&gSelectedWallSegmentStartPtSideB, &gSelectedWallSegmentEndPtSideB);
}

const bool sRegistered = RegisterGlobalsReset(&ResetSelection);

bool IsKept(const FloatPoint& start, const FloatPoint& end)
{
    return start.floatH > kKeptAbove || start.floatV > kKeptAbove || end.floatH > kKeptAbove ||
           end.floatV > kKeptAbove;
}

void DrawSide(const FloatPoint& from, const FloatPoint& to, uint8_t tracking, uint8_t oneSided)
{
    float reserved1 = 0.0f;
    float reserved2 = 0.0f;
    DrawDimensionLineNoOffset(from.floatH, from.floatV, to.floatH, to.floatV, from.floatH, from.floatV, to.floatH,
                              to.floatV, 1, 0.0f, tracking, &reserved1, &reserved2, 0, oneSided, 0.0f, 0, nullptr);
}

// Draws the kept sides once and forgets them; answers whether side A was kept.
bool DrawKeptSides(uint8_t tracking)
{
    const bool sideA = IsKept(gSelectedWallSegmentStartPtSideA, gSelectedWallSegmentEndPtSideA);
    if (sideA) {
        gSelectionState = 1;
        DrawSide(gSelectedWallSegmentStartPtSideA, gSelectedWallSegmentEndPtSideA, tracking, 0);
        gSelectionState = 0;
        ResetSide(&gSelectedWallSegmentStartPtSideA, &gSelectedWallSegmentEndPtSideA);
    }
    if (IsKept(gSelectedWallSegmentStartPtSideB, gSelectedWallSegmentEndPtSideB)) {
        gSelectionState = 1;
        // The foot is shared with side A: tick it once.
        DrawSide(gSelectedWallSegmentEndPtSideB, gSelectedWallSegmentStartPtSideB, tracking, sideA ? 1 : 0);
        gSelectionState = 0;
        ResetSide(&gSelectedWallSegmentStartPtSideB, &gSelectedWallSegmentEndPtSideB);
    }
    return sideA;
}

void KeepSide(Objex* wall, Poinz* a, Poinz* b, FloatPoint foot, uint8_t side, float t, FloatPoint* start,
              FloatPoint* end)
{
    FloatPoint far{};
    float angle = 0.0f;
    if (!GetWallDimensionPoint(wall, a, b, foot, &far, side, &angle, t))
        return;
    const float length = GetLineLength(foot.floatH, foot.floatV, far.floatH, far.floatV);
    if (length > kNearest && length < kFarthest) {
        *start = foot;
        *end = far;
    }
}
}  // namespace

FloatPoint gSelectedWallSegmentStartPtSideA{kNothing, kNothing};
FloatPoint gSelectedWallSegmentEndPtSideA{kNothing, kNothing};
FloatPoint gSelectedWallSegmentStartPtSideB{kNothing, kNothing};
FloatPoint gSelectedWallSegmentEndPtSideB{kNothing, kNothing};

void DrawDimensionWallSegmentSelection(Objex* wall, Poinz* a, Poinz* b, POINT mouse)
{
    if (!wall || wall->type != kWallObj || !a || !b || !a->selected || !b->selected)
        return;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    if (!gTrackingHooks.EvaluatePoint(mouse.x, mouse.y, &x, &y, &z, nullptr))
        return;
    FloatPoint foot{};
    GetPerpIntersection(a->position.x, a->position.z, b->position.x, b->position.z, x, z, &foot.floatH,
                        &foot.floatV);
    float length = 0.0f;
    const float t = GetLineLengthAndAngle(a->position.x, a->position.z, b->position.x, b->position.z, &length);
    KeepSide(wall, a, b, foot, 1, t, &gSelectedWallSegmentStartPtSideA, &gSelectedWallSegmentEndPtSideA);
    KeepSide(wall, a, b, foot, 0, t, &gSelectedWallSegmentStartPtSideB, &gSelectedWallSegmentEndPtSideB);
}

bool GetWallDimensionPoint(Objex* wall, Poinz* a, Poinz* b, FloatPoint foot, FloatPoint* far, uint8_t side,
                           float* angle, float t)
{
    if (!wall || wall->type != kWallObj || !far || !angle || !gCurDocument || !gCurDocument->itsCurLayer)
        return false;
    const float n = side ? t + kQuarterTurn : t - kQuarterTurn;
    float dx = 0.0f;
    float dz = 0.0f;
    GetPointFromLengthAndAngle(n, kRayLength, &dx, &dz);
    float endX = foot.floatH + dx;
    float endZ = foot.floatV + dz;
    *angle = n;
    gTrackingHooks.LimitWallDimension(foot.floatH, foot.floatV, &endX, &endZ, gCurDocument->itsCurLayer, a, b);
    *far = FloatPoint{endX, endZ};
    return true;
}

void ApplePortDrawDimensionWallSegmentSelection()
{
    SetPlanStrokeColor(QColor(Qt::red));
    DrawKeptSides(0);
}

bool ClearDimensionWallSegmentSelection() { return DrawKeptSides(1); }
