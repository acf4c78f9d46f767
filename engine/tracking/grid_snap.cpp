#include "engine/tracking/grid_snap.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/records.h"
#include "engine/model/units.h"

#include <algorithm>
#include <cmath>

namespace {
// A coordinate rounded to a grid line of the step, as Snap3DPointToGrid does.
// The whole part is taken as a wide integer so that far coordinates do not wrap.
float SnapCoordinate(float value, float step)
{
    if (!std::isfinite(value))
        return value;
    const double whole = std::trunc(static_cast<double>(value));
    const float lower = step * static_cast<float>(std::floor(whole / step));
    const float upper = lower + step;
    return std::fabs(upper - value) < std::fabs(value - lower) ? upper : lower;
}

// -1, 0 or 1: the side of a coordinate from the plane, compared in whole units.
int SideOf(float value, float plane)
{
    const double a = std::trunc(static_cast<double>(value));
    const double b = std::trunc(static_cast<double>(plane));
    return a < b ? -1 : a > b ? 1 : 0;
}

// Puts the coordinate on the plane when it lies across it from the base, or
// when the base lies on it.
void KeepOnBaseSide(float base, float plane, float* value)
{
    const int baseSide = SideOf(base, plane);
    const int side = SideOf(*value, plane);
    if (baseSide == 0 || (side != 0 && side != baseSide))
        *value = plane;
}
}  // namespace

int Snap3DPointToGrid(const DocState* settings, float* x, float* y, float* z)
{
    if (!settings || !x || !y || !z || !settings->snapToGrid)
        return 0;
    const float stepX = ConvertWorldToScreen(settings->snapSpacing.floatH, settings, false);
    const float stepZ = ConvertWorldToScreen(settings->snapSpacing.floatV, settings, false);
    if (stepX == 0.0f || stepZ == 0.0f)
        return 0;
    *x = SnapCoordinate(*x, stepX);
    *z = SnapCoordinate(*z, stepZ);
    return 1;
}

bool SnapPointToGrid(const DocState* settings, int32_t h, int32_t v, FloatPoint* out)
{
    if (!settings || !out)
        return false;
    const float stepH = ConvertWorldToScreen(settings->snapSpacing.floatH, settings, true);
    const float stepV = ConvertWorldToScreen(settings->snapSpacing.floatV, settings, true);
    if (stepH == 0.0f || stepV == 0.0f)
        return false;
    out->floatH = stepH * std::floor(static_cast<float>(h) / stepH + 0.5f);
    out->floatV = stepV * std::floor(static_cast<float>(v) / stepV + 0.5f);
    return true;
}

void HostConstrainPoint(float baseX, float baseY, float baseZ, float* x, float* y, float* z)
{
    const DocState* settings = CurrentDocState();
    if (!settings || !x || !y || !z)
        return;
    const FloatRect& area = settings->lotBounds;
    const Float3DPoint& origin = settings->origin3D;
    // The lot rectangle may be stored with its sides in either order.
    auto clamp = [](float v, float a, float b) { return std::clamp(v, std::min(a, b), std::max(a, b)); };
    switch (settings->viewOrientation) {
    case 2:
        *x = clamp(*x, area.floatLeft, area.floatRight);
        *z = clamp(*z, area.floatTop, area.floatBottom);
        if (settings->moveAxisX)
            KeepOnBaseSide(baseX, origin.floatH, x);
        if (settings->moveAxisZ)
            KeepOnBaseSide(baseZ, origin.floatD, z);
        break;
    case 1:
        *x = clamp(*x, area.floatLeft, area.floatRight);
        *y = std::max(*y, area.floatTop);
        if (settings->moveAxisX)
            KeepOnBaseSide(baseX, origin.floatH, x);
        if (settings->moveAxisY)
            KeepOnBaseSide(baseY, origin.floatV, y);
        break;
    case 3:
        *z = clamp(*z, area.floatTop, area.floatBottom);
        *y = std::max(*y, area.floatTop);
        if (settings->moveAxisZ)
            KeepOnBaseSide(baseZ, origin.floatD, z);
        if (settings->moveAxisY)
            KeepOnBaseSide(baseY, origin.floatV, y);
        break;
    default:
        break;
    }
}

constinit Replaceable<void(float, float, float, float*, float*, float*)> ConstrainPoint(&HostConstrainPoint);
