#include "engine/tracking/constraints.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/hit_testing.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/units.h"
#include "engine/model/working_plane.h"
#include "engine/tracking/grid_snap.h"
#include "engine/tracking/tracking_context.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kNeighbourLimit = 23.5f;  // a slid segment end keeps this far from its neighbour
constexpr float kShortestSegment = 47.5f;
constexpr float kInLineDegrees = 5.0f;

bool ShiftDown() { return (gTrackModifiers & kTrackShift) != 0; }

void GridXZ(const DocState* settings, float* x, float* z)
{
    float y = 0.0f;
    Snap3DPointToGrid(settings, x, &y, z);
}

// Rounds degrees to a multiple of the step, halves away from zero; a full
// circle is 0.
float RoundToStep(float degrees, float step)
{
    float rounded = std::round(degrees / step) * step;
    if (rounded >= 360.0f)
        rounded -= 360.0f;
    return rounded;
}

// The shared body of the three angle constraints.
void ConstrainAngle(float pressX, float pressZ, float* x, float* z, bool constrained, float step)
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    if (!x || !z || !constrained) {
        if (x && z)
            GridXZ(settings, x, z);
        gTrackConstrainAngle = 0.0f;
        return;
    }
    const float d = GetLineLength(pressX, pressZ, *x, *z);
    gTrackConstrainAngle = DegreesToRadians(RoundToStep(DragDirection(pressX, pressZ, *x, *z, d), step));
    PlaceAlongConstrainedAngle(settings, pressX, pressZ, d, x, z);
}

bool HasCurve(const Poinz* point)
{
    return point && (point->inTangent.x != 0.0f || point->inTangent.y != 0.0f || point->inTangent.z != 0.0f ||
                     point->outTangent.x != 0.0f || point->outTangent.y != 0.0f || point->outTangent.z != 0.0f);
}

// The point before and after `point` in its object, wrapping when the object
// is closed; never one of the excluded points.
Poinz* PointBefore(const Objex* object, Poinz* point, const Poinz* excluded)
{
    Poinz* before = point->prev ? point->prev : (object->closed ? LastPoint(const_cast<Objex*>(object)) : nullptr);
    return before == point || before == excluded ? nullptr : before;
}

Poinz* PointAfter(const Objex* object, Poinz* point, const Poinz* excluded)
{
    Poinz* after = point->next ? point->next : (object->closed ? object->firstPoint : nullptr);
    return after == point || after == excluded ? nullptr : after;
}

float Direction(const Poinz* from, const Poinz* to)
{
    float length = 0.0f;
    return GetLineLengthAndAngle(from->position.x, from->position.z, to->position.x, to->position.z, &length);
}

// Whether the direction from `corner` to `other` turns away from the
// direction from `corner` to `along` by the in-line tolerance or more.
bool OutOfLine(const Poinz* corner, const Poinz* other, const Poinz* along)
{
    float difference = std::fabs(RadiansToDegrees(Direction(corner, other) - Direction(corner, along)));
    if (difference > 180.0f)
        difference = 360.0f - difference;
    return difference >= kInLineDegrees;
}

void PointHitConstraint(const DocState* settings, const ClickInfo& hit, float pressX, float pressZ, float* x,
                        float* z)
{
    Poinz* p = hit.hitPoint;
    const Objex* object = hit.hitObject;
    const float ox = pressX - p->position.x;
    const float oz = pressZ - p->position.z;
    Poinz* a = PointBefore(object, p, nullptr);
    Poinz* b = PointAfter(object, p, nullptr);
    if (a == b)
        b = nullptr;

    if (ShiftDown() || HasCurve(p) || HasCurve(a) || HasCurve(b)) {
        GridXZ(settings, x, z);
    } else if (a && b) {
        float fax = 0.0f, faz = 0.0f, fbx = 0.0f, fbz = 0.0f;
        GetPerpIntersection(a->position.x, a->position.z, p->position.x, p->position.z, *x, *z, &fax, &faz);
        GetPerpIntersection(b->position.x, b->position.z, p->position.x, p->position.z, *x, *z, &fbx, &fbz);
        // Slide along the line whose foot lies farther out; the other neighbour
        // sets the direction in 5-degree steps.
        const bool alongA = GetLineLength(fax, faz, p->position.x, p->position.z) >
                            GetLineLength(fbx, fbz, p->position.x, p->position.z);
        const Poinz* line = alongA ? a : b;
        const Poinz* base = alongA ? b : a;
        float sx = (alongA ? fax : fbx) + ox;
        float sz = (alongA ? faz : fbz) + oz;
        SnapCursorToAngleConstraint(base->position.x, base->position.z, &sx, &sz, 0);
        float ix = 0.0f, iz = 0.0f;
        GetIntersection(base->position.x, base->position.z, sx, sz, line->position.x, line->position.z,
                        p->position.x, p->position.z, &ix, &iz);
        if (IsFarCrossing(ix, iz)) {
            GridXZ(settings, x, z);
        } else {
            *x = ix;
            *z = iz;
        }
    } else if (a || b) {
        const Poinz* neighbour = a ? a : b;
        SnapCursorToAngleConstraint(neighbour->position.x, neighbour->position.z, x, z, 0);
    } else {
        return;
    }
    *x += ox;
    *z += oz;
}

void SetMovedSegment(FloatPoint first, FloatPoint second)
{
    gTranslateWallSegPt1 = first;
    gTranslateWallSegPt2 = second;
}

void SegmentHitConstraint(const DocState* settings, const ClickInfo& hit, float pressX, float pressZ, float* x,
                          float* z)
{
    Poinz* p = hit.hitPoint;
    Poinz* q = hit.segmentEnd;
    const Objex* object = hit.hitObject;
    const Vector3& P = p->position;
    const Vector3& Q = q->position;
    if (object->pointCount > 2 && (*x != pressX || *z != pressZ))
        GridXZ(settings, x, z);
    if (ShiftDown()) {
        SetMovedSegment({P.x + *x - pressX, P.z + *z - pressZ}, {Q.x + *x - pressX, Q.z + *z - pressZ});
        return;
    }
    float fx = 0.0f, fz = 0.0f;
    GetPerpIntersection(P.x, P.z, Q.x, Q.z, *x, *z, &fx, &fz);
    float cx = *x - fx;
    float cz = *z - fz;

    if (object->pointCount <= 2) {
        if (settings->snapToGrid && settings->snapSpacing.floatH != 0.0f) {
            const float step = ConvertWorldToScreen(settings->snapSpacing.floatH, settings, false);
            const float length = std::sqrt(cx * cx + cz * cz);
            if (step > 0.0f && length > 0.0f) {
                const float floored = step * std::floor(length / step);
                cx *= floored / length;
                cz *= floored / length;
            }
        }
        SetMovedSegment({P.x + cx, P.z + cz}, {Q.x + cx, Q.z + cz});
        *x = pressX + cx;
        *z = pressZ + cz;
        return;
    }

    Poinz* h = PointBefore(object, p, q);
    Poinz* i = PointAfter(object, q, p);
    if (!h && !i) {
        *x = pressX + cx;
        *z = pressZ + cz;
        return;
    }
    const FloatPoint p2{P.x + cx, P.z + cz};
    const FloatPoint q2{Q.x + cx, Q.z + cz};
    FloatPoint start = p2;
    FloatPoint end = q2;
    const bool startCrosses = h && OutOfLine(q, h, p);
    const bool endCrosses = i && OutOfLine(p, i, q);
    if (startCrosses)
        GetIntersection(h->position.x, h->position.z, P.x, P.z, p2.floatH, p2.floatV, q2.floatH, q2.floatV,
                        &start.floatH, &start.floatV);
    if (endCrosses)
        GetIntersection(i->position.x, i->position.z, Q.x, Q.z, p2.floatH, p2.floatV, q2.floatH, q2.floatV,
                        &end.floatH, &end.floatV);
    if ((startCrosses && IsFarCrossing(start.floatH, start.floatV)) ||
        (endCrosses && IsFarCrossing(end.floatH, end.floatV))) {
        SetMovedSegment({*x, *z}, {*x + Q.x - P.x, *z + Q.z - P.z});
        return;
    }
    const bool tooClose =
        (startCrosses && GetLineLength(start.floatH, start.floatV, h->position.x, h->position.z) < kNeighbourLimit) ||
        (endCrosses && GetLineLength(end.floatH, end.floatV, i->position.x, i->position.z) < kNeighbourLimit) ||
        GetLineLength(start.floatH, start.floatV, end.floatH, end.floatV) < kShortestSegment;
    if (!tooClose) {
        SetMovedSegment(start, end);
        return;
    }
    // Keep the last good position; before there is one, the segment as it was.
    const bool noPrevious = gPrevTranslateWallSegPt1.floatH < -999990.0f ||
                            gPrevTranslateWallSegPt1.floatV < -999990.0f ||
                            gPrevTranslateWallSegPt2.floatH < -999990.0f ||
                            gPrevTranslateWallSegPt2.floatV < -999990.0f;
    if (noPrevious) {
        gPrevTranslateWallSegPt1 = {P.x, P.z};
        gPrevTranslateWallSegPt2 = {Q.x, Q.z};
    }
    SetMovedSegment(gPrevTranslateWallSegPt1, gPrevTranslateWallSegPt2);
}
}  // namespace

float DragDirection(float pressX, float pressZ, float x, float z, float length)
{
    if (length == 0.0f)
        return 0.0f;
    if (gTrackModifiers & kTrackCommand)
        return RadiansToDegrees(gTrackConstrainAngle);
    // A ratio rounded just past 1 must not give NaN.
    const float ratio = std::clamp((x - pressX) / length, -1.0f, 1.0f);
    const float degrees = RadiansToDegrees(std::acos(ratio));
    return z > pressZ ? 360.0f - degrees : degrees;
}

void PlaceAlongConstrainedAngle(const DocState* settings, float pressX, float pressZ, float length, float* x,
                                float* z)
{
    if (settings->snapToGrid && settings->snapSpacing.floatH != 0.0f) {
        const float gridStep = ConvertWorldToScreen(settings->snapSpacing.floatH, settings, false);
        if (gridStep > 0.0f)
            length = gridStep * std::floor(std::trunc(length) / gridStep);
    }
    *x = pressX + length * std::cos(gTrackConstrainAngle);
    *z = pressZ - length * std::sin(gTrackConstrainAngle);
}

bool IsFarCrossing(float x, float z)
{
    return !(std::fabs(x) < kFarCrossing) || !(std::fabs(z) < kFarCrossing);
}

void HostSnapCursorToAngleConstraint(float pressX, float pressZ, float* x, float* z, uint8_t force)
{
    ConstrainAngle(pressX, pressZ, x, z, gTrackingMouse && (force || !ShiftDown()), 5.0f);
}

void HostSnapCursorToPolyAngleConstraint(float pressX, float pressZ, float* x, float* z, uint8_t force)
{
    ConstrainAngle(pressX, pressZ, x, z, gTrackingPoly && gTrackingMouse && (force || !ShiftDown()), 5.0f);
}

constinit Replaceable<void(float, float, float*, float*, uint8_t)> SnapCursorToAngleConstraint(
    &HostSnapCursorToAngleConstraint);
constinit Replaceable<void(float, float, float*, float*, uint8_t)> SnapCursorToPolyAngleConstraint(
    &HostSnapCursorToPolyAngleConstraint);

void SnapCursorToCustomAngleConstraint(float pressX, float pressZ, float* x, float* z, uint8_t flag,
                                       int16_t degrees)
{
    ConstrainAngle(pressX, pressZ, x, z, degrees > 0 && gTrackingMouse && (flag || ShiftDown()),
                   static_cast<float>(degrees));
}

void SnapCursorToSegmentConstraint(const ClickInfo* hit, float pressX, float pressZ, float* x, float* z)
{
    const DocState* settings = CurrentDocState();
    if ((pressX == kUnsetTrackValue && pressZ == kUnsetTrackValue) || !settings || !hit || !hit->hitObject ||
        !hit->hitPoint || !x || !z || !gTrackingMouse)
        return;
    if (hit->pointHit)
        PointHitConstraint(settings, *hit, pressX, pressZ, x, z);
    else if (hit->segmentHit && hit->segmentEnd)
        SegmentHitConstraint(settings, *hit, pressX, pressZ, x, z);
}
