/*
 * Does the arithmetic of cubic outline segments: coefficients, slopes, arc approximation, screen
 * boxes and plan lengths. A length starts from two points' positions and facing tangents, which
 * become one set of coefficients per coordinate, and these are sampled at the document's curve
 * step and summed as chords. Straight segments skip the sampling. Screen boxes depend on the view
 * globals, which must describe the current view before the call.
 */
#include "engine/model/splines.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/projection.h"
#include "engine/model/view_state.h"

#include <algorithm>
#include <cmath>

namespace {
bool IsZeroVector(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Rounds a projected coordinate for the 16-bit screen box.
int16_t ScreenCoordinate(float v)
{
    // NaN passes through clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(v))
        return 0;
    // The limits leave room for the added half: 32767 becomes 32767.5, which truncates back to
    // 32767 and still fits 16 bits.
    v = std::clamp(v, -32767.0f, 32767.0f);
    return static_cast<int16_t>(std::trunc(static_cast<double>(v) + 0.5));
}
}  // namespace

int CurveStepCount()
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return 10;
    // A setting below 1 counts as one step, which keeps CurveStep from dividing by zero and the
    // sampling loop from running with a step that never advances.
    const int steps = gCurDocument->itsDocState->splineSteps;
    return steps < 1 ? 1 : steps;
}

float CurveStep()
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return 0.1f;
    return 1.0f / static_cast<float>(CurveStepCount());
}

bool IsStraightSegment(const Poinz* a, const Poinz* b)
{
    // Only the two tangents that face this segment count; a's inTangent and b's outTangent shape
    // the neighbouring segments.
    return IsZeroVector(a->outTangent) && IsZeroVector(b->inTangent);
}

// The four results satisfy value(0) = p0, value(1) = p1 and slopes t0 and t1 there. From 0 to 10
// with zero tangents, a = -20, b = 30, c = d = 0, which gives 5 at t = 0.5. If an output pointer
// is null, nothing is written.
void SetupSpline(float p0, float t0, float p1, float t1, float* a, float* b, float* c, float* d)
{
    if (!a || !b || !c || !d)
        return;
    *a = 2.0f * p0 - 2.0f * p1 + t0 + t1;
    *b = -3.0f * p0 + 3.0f * p1 - 2.0f * t0 - t1;
    *c = t0;
    *d = p0;
}

void SetupSequencedSpline(float p0, float p1, float t0, float t1, float* a, float* b, float* c, float* d)
{
    // The same coefficients, for callers that hold both values before both tangents.
    SetupSpline(p0, t0, p1, t1, a, b, c, d);
}

float GetTangentSplineCoord(float a, float b, float c, float t, float t2)
{
    // The derivative of the cubic; t2 must be the square of t.
    return 3.0f * a * t2 + 2.0f * b * t + c;
}

void GetUniformTensionDeriv(float previous, float next, float tension, float* out)
{
    if (out)
        *out = tension * (next - previous);
}

void BuildRadiusSpline(float angle, float radius, float* x0, float* tx0, float* tx1, float* x1, float* y0,
                       float* ty0, float* ty1, float* y1)
{
    if (!x0 || !tx0 || !tx1 || !x1 || !y0 || !ty0 || !ty1 || !y1)
        return;
    // The arc runs from -h to +h about the first axis, with the angle in radians.
    const float h = 0.5f * angle;
    const double r = radius;
    const double c = std::cos(static_cast<double>(h));
    const double s = std::sin(static_cast<double>(h));
    *x0 = static_cast<float>(r * c);
    *y0 = static_cast<float>(-r * s);
    *x1 = static_cast<float>(r * c);
    *y1 = static_cast<float>(r * s);
    // This length puts the curve's middle exactly on the arc: x(0.5) = r * c + along / 4 = r. For
    // a half circle of radius 10, c is 0, along is 40 and the middle lies at 10. Dividing by
    // tan(h) below turns the tangent perpendicular to the radius at each end.
    const double along = 4.0 * (1.0 - c) * r;
    // A zero angle is a point: no tangent rather than 0 / 0.
    const double across = s == 0.0 ? 0.0 : 4.0 * (1.0 - c) / std::tan(static_cast<double>(h)) * r;
    *tx0 = static_cast<float>(along);
    *ty0 = static_cast<float>(across);
    *tx1 = static_cast<float>(-along);
    *ty1 = static_cast<float>(across);
}

void GetSplineBounds(float x0, float tx0, float tx1, float x1, float y0, float ty0, float ty1, float y1,
                     float z0, float tz0, float tz1, float z1, Rect* out)
{
    if (!out)
        return;
    // The hull of these four points holds the curve.
    float px[4] = {x0, x0 + tx0, x1 - tx1, x1};
    // Whole tangents are added, not the thirds that Bezier control points would use, so the box
    // may be larger than the curve but still encloses it.
    float py[4] = {y0, y0 + ty0, y1 - ty1, y1};
    float pz[4] = {z0, z0 + tz0, z1 - tz1, z1};
    for (int i = 0; i < 4; ++i) {
        // Projects each point in place, so the minimum and maximum below are taken over view
        // coordinates; perspective must follow the rotation.
        ConversionToIsometric(&px[i], &py[i], &pz[i], gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle,
                              gGlobalXOffset, gGlobalYOffset, gGlobalZOffset, 1);
        if (gPerspective)
            AddPerspective(&px[i], &py[i], &pz[i], gViewDistance, 0.0f, 0.0f, 0.0f);
    }
    float minX = px[0], maxX = px[0], minY = py[0], maxY = py[0];
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, px[i]);
        maxX = std::max(maxX, px[i]);
        minY = std::min(minY, py[i]);
        maxY = std::max(maxY, py[i]);
    }
    out->left = ScreenCoordinate(minX);
    out->top = ScreenCoordinate(minY);
    out->right = ScreenCoordinate(maxX);
    out->bottom = ScreenCoordinate(maxY);
}

float GetSegmentLength(const Objex* object, const Poinz* p1, const Poinz* p2)
{
    if (!object || !p1 || !p2)
        return 0.0f;
    if (IsStraightSegment(p1, p2))
        return GetLineLength(p1->position.x, p1->position.z, p2->position.x, p2->position.z);

    const float step = CurveStep();
    float ax, bx, cx, dx, az, bz, cz, dz;
    SetupSpline(p1->position.x, p1->outTangent.x, p2->position.x, p2->inTangent.x, &ax, &bx, &cx, &dx);
    SetupSpline(p1->position.z, p1->outTangent.z, p2->position.z, p2->inTangent.z, &az, &bz, &cz, &dz);
    float sum = 0.0f;
    float prevX = 0.0f, prevZ = 0.0f;
    bool first = true;
    // t is a running float sum, and ten additions of 0.1 end slightly above 1. The limit of 1.01
    // keeps that last sample, without which the final chord would be missing.
    for (float t = 0.0f; static_cast<double>(t) <= 1.01; t += step) {
        const float t2 = t * t;
        const float t3 = t * t2;
        const float x = GetSplineCoord(ax, bx, cx, dx, t, t2, t3);
        const float z = GetSplineCoord(az, bz, cz, dz, t, t2, t3);
        if (!first)
            sum += GetLineLength(prevX, prevZ, x, z);
        first = false;
        prevX = x;
        prevZ = z;
    }
    return sum;
}

float GetObjectLength(const Objex* object)
{
    // An outline with several rings has no single length and yields 0, as do the types not listed
    // below.
    if (!object || object->ringCount != 1 || !object->firstPoint)
        return 0.0f;
    switch (object->type) {
    case kWallObj:
    case kPropertyLineObj:
    case kPathwayObj:
    case kEdgingObj:
    case kFenceObj:
    case kFillObj:
    case kGroundFillObj:
    case kStaircaseObj:
    case kRailingObj:
        break;
    default:
        return 0.0f;
    }
    float sum = 0.0f;
    const Poinz* point = object->firstPoint;
    // The loop stops on the last point, which the closing segment then starts from. A closed
    // square with sides of 120 adds three sides here and the fourth below, 480 in all.
    for (; point->next; point = point->next)
        sum += GetSegmentLength(object, point, point->next);
    if (object->closed)
        sum += GetSegmentLength(object, point, object->firstPoint);
    return sum;
}
