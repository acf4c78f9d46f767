/*
 * Computes slopes, crossings, perpendicular feet and points along straight or curved segments. The
 * public pairs of functions are thin fronts over shared helpers and differ in one flag: whether a
 * line counts as vertical by the rounded test or only at dx == 0. Vertical lines carry a marker
 * slope instead of an infinite one, and each helper handles that marker before it does arithmetic
 * with slopes. The functions are free of state except for gRemainingLength, which a point search
 * leaves behind when it runs past the segment's end.
 */
#include "engine/model/lines.h"

#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/splines.h"

#include <algorithm>
#include <cmath>

float gRemainingLength;

namespace {
void ResetLineGlobals() { gRemainingLength = 0.0f; }
// The bool exists only so that the lambda runs during static initialisation, which sets the global
// and registers its reset.
const bool sRegistered = [] {
    ResetLineGlobals();
    return RegisterGlobalsReset(&ResetLineGlobals);
}();

constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegreesPerRadian = 57.29577951308232;

// The rounded range is not symmetric: dx = -1 counts as vertical and dx = 1 does not, so the order
// of the two points can matter.
float SlopeOf(float x1, float y1, float x2, float y2, bool rounded)
{
    const float dx = x2 - x1;
    if (rounded ? IsRoundedVertical(dx) : dx == 0.0f)
        return kVerticalSlope;
    return (y2 - y1) / dx;
}

void PerpIntersection(float x1, float y1, float x2, float y2, float px, float py, float* x, float* y,
                      bool rounded)
{
    if (!x || !y)
        return;
    const float dx = x2 - x1;
    const bool vertical = rounded ? IsRoundedVertical(dx) : dx == 0.0f;
    const float m = vertical ? kVerticalSlope : (y2 - y1) / dx;
    // The foot on a vertical line is level with the point. Two coincident points also end here,
    // since their dx is 0.
    if (m == kVerticalSlope) {
        *x = x1;
        *y = py;
        return;
    }
    // A horizontal line has to leave here, because -1 / m below would divide by zero.
    if (m == 0.0f) {
        *x = px;
        *y = y1;
        return;
    }
    // Solves y = m x + b together with the perpendicular y = py + n (x - px). For the line
    // (0,0)-(10,10) and the point (10,0): m = 1, b = 0, n = -1, so rx = (0 + 10 - 0) / 2 = 5 and
    // the foot is (5,5).
    const float b = y1 - x1 * m;
    const float n = -1.0f / m;
    const float rx = (py - px * n - b) / (m - n);
    *x = rx;
    *y = b + rx * m;
}

// False for parallel lines (both outputs then kNoIntersection).
bool Intersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float* x,
                  float* y, bool rounded)
{
    if (!x || !y)
        return false;
    const float m1 = SlopeOf(x1, y1, x2, y2, rounded);
    const float m2 = SlopeOf(x3, y3, x4, y4, rounded);
    bool parallel;
    // The rounded form takes slopes less than 0.001 apart as parallel, which also keeps the
    // divisor m1 - m2 below from getting tiny.
    if (rounded) {
        const double difference = static_cast<float>(m1 - m2);
        parallel = difference > -0.001 && difference < 0.001;
    } else {
        parallel = m1 == m2;
    }
    // Two vertical lines share the marker slope and so leave here; past this point at most one of
    // the lines is vertical.
    if (parallel) {
        *x = kNoIntersection;
        *y = kNoIntersection;
        return false;
    }
    // The vertical line gives x, and y is the other line's height there. A slightly slanted line
    // that passed the rounded test is treated as upright through its first point.
    if (m1 == kVerticalSlope) {
        *x = x1;
        *y = (y3 - x3 * m2) + m2 * x1;
        return true;
    }
    if (m2 == kVerticalSlope) {
        *x = x3;
        *y = (y1 - x1 * m1) + m1 * x3;
        return true;
    }
    const float b1 = y1 - x1 * m1;
    const float b2 = y3 - x3 * m2;
    // Equal heights b1 + m1 x = b2 + m2 x give x. With y = x and y = 10 - x this is (10 - 0) / (1
    // + 1) = 5.
    const float rx = (b2 - b1) / (m1 - m2);
    *x = rx;
    *y = b1 + rx * m1;
    return true;
}
}  // namespace

float Get3DLineLength(float x1, float y1, float z1, float x2, float y2, float z2)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float dz = z2 - z1;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float GetLineLengthAndAngle(float x1, float y1, float x2, float y2, float* length)
{
    if (!length)
        return 0.0f;
    const float len = GetLineLength(x1, y1, x2, y2);
    *length = len;
    // Coincident points have no direction; angle 0 and length 0 are reported instead of dividing
    // by zero.
    if (len == 0.0f)
        return 0.0f;
    float cosine = (x2 - x1) / len;
    // Only subnormal differences can push the quotient past 1; keep acos defined.
    if (cosine > 1.0f)
        cosine = 1.0f;
    else if (cosine < -1.0f)
        cosine = -1.0f;
    // acos covers only [0, pi], so a line toward greater y takes the other half turn. From (0,0)
    // to (0,10) the cosine is 0, acos gives pi/2 and the result is 3 pi/2, which
    // GetPointFromLengthAndAngle turns back into (0,10).
    const float angle = std::acos(cosine);
    if (y2 > y1)
        return static_cast<float>(kTwoPi - static_cast<double>(angle));
    return angle;
}

void GetPointFromLengthAndAngle(float angle, float length, float* x, float* y)
{
    if (!x || !y)
        return;
    *x = std::cos(angle) * length;
    *y = -(length * std::sin(angle));
}

void ConvertPiRadiansToQDAngle(float angle, int16_t* degrees)
{
    if (!degrees)
        return;
    // Shifts the zero from the first axis to straight up and turns the other way round: angle 0
    // gives 90, pi/2 gives 0, and pi gives 90 - 180 = -90, which wraps to 270. Each wrap adds one
    // turn only.
    float d = static_cast<float>(static_cast<double>(angle) * kDegreesPerRadian);
    if (d < 0.0f)
        d += 360.0f;
    float v = 90.0f - d;
    if (v < 0.0f)
        v += 360.0f;
    // For v of 0 or more this rounds to the nearest degree, so 359.7 comes out as 360, not 0.
    const double rounded = std::trunc(static_cast<double>(v) + 0.5);
    // Angles far outside one turn are not compass angles; keep the short defined.
    *degrees = rounded >= -32768.0 && rounded <= 32767.0 ? static_cast<int16_t>(rounded) : 0;
}

// Each axis is a cubic of its own, shaped by the out tangent of p1 and the in tangent of p2; the
// other two tangents play no part.
void GetSplineCoordinate(const Poinz* p1, const Poinz* p2, float t, float* x, float* y, float* z)
{
    if (!p1 || !p2 || !x || !y || !z)
        return;
    const float t2 = t * t;
    const float t3 = t * t2;
    float a, b, c, d;
    SetupSpline(p1->position.x, p1->outTangent.x, p2->position.x, p2->inTangent.x, &a, &b, &c, &d);
    *x = GetSplineCoord(a, b, c, d, t, t2, t3);
    SetupSpline(p1->position.y, p1->outTangent.y, p2->position.y, p2->inTangent.y, &a, &b, &c, &d);
    *y = GetSplineCoord(a, b, c, d, t, t2, t3);
    SetupSpline(p1->position.z, p1->outTangent.z, p2->position.z, p2->inTangent.z, &a, &b, &c, &d);
    *z = GetSplineCoord(a, b, c, d, t, t2, t3);
}

float GetSlope(float x1, float y1, float x2, float y2) { return SlopeOf(x1, y1, x2, y2, true); }

float FGetSlope(float x1, float y1, float x2, float y2) { return SlopeOf(x1, y1, x2, y2, false); }

float GetYIntercept(float slope, float y, float x) { return y - slope * x; }

// Null arguments also answer 0 but leave gRemainingLength as it was, so its value means something
// only after a real search has failed.
uint8_t GetPointOnLineFromLength(const Poinz* p1, const Poinz* p2, FloatPoint* out, float distance)
{
    if (!p1 || !p2 || !out)
        return 0;
    const Vector3& o = p1->outTangent;
    const Vector3& i = p2->inTangent;
    // Only the plan parts of the tangents are tested: a segment that curves in height alone is
    // measured as straight.
    if (o.x == 0.0f && o.z == 0.0f && i.x == 0.0f && i.z == 0.0f) {
        float length = 0.0f;
        const float angle =
            GetLineLengthAndAngle(p1->position.x, p1->position.z, p2->position.x, p2->position.z, &length);
        float dx = 0.0f, dz = 0.0f;
        GetPointFromLengthAndAngle(angle, distance, &dx, &dz);
        // Written before the range test, so past the end the point lies on the line's extension.
        // With the points 10 apart and distance 12, it is 2 beyond p2, gRemainingLength becomes 2
        // and the answer is 0.
        out->floatH = p1->position.x + dx;
        out->floatV = p1->position.z + dz;
        if (distance <= length)
            return 1;
        gRemainingLength = distance - length;
        return 0;
    }

    float ax, bx, cx, dx, az, bz, cz, dz;
    SetupSpline(p1->position.x, o.x, p2->position.x, i.x, &ax, &bx, &cx, &dx);
    SetupSpline(p1->position.z, o.z, p2->position.z, i.z, &az, &bz, &cz, &dz);
    float t = 0.0f;
    // At t = 0 its square and cube are 0 too, so t serves for all three.
    float prevX = GetSplineCoord(ax, bx, cx, dx, t, t, t);
    float prevZ = GetSplineCoord(az, bz, cz, dz, t, t, t);
    float sum = 0.0f;
    // 102 samples in all: t = 0 and then 0.01 steps up to one step past the end.
    for (int sample = 1; sample < 102; ++sample) {
        t = static_cast<float>(static_cast<double>(t) + 0.01);
        const float t2 = t * t;
        const float t3 = t * t2;
        const float x = GetSplineCoord(ax, bx, cx, dx, t, t2, t3);
        const float z = GetSplineCoord(az, bz, cz, dz, t, t2, t3);
        sum += GetLineLength(prevX, prevZ, x, z);
        // The sample that first passes the distance is taken as it is, without interpolation, so
        // the point may lie up to one step too far along the curve.
        if (sum > distance) {
            out->floatH = x;
            out->floatV = z;
            return 1;
        }
        prevX = x;
        prevZ = z;
    }
    // Unlike the straight case, out is left unwritten here.
    gRemainingLength = distance - sum;
    return 0;
}

void FGetPerpIntersection(float x1, float y1, float x2, float y2, float px, float py, float* x, float* y)
{
    PerpIntersection(x1, y1, x2, y2, px, py, x, y, false);
}

void GetPerpIntersection(float x1, float y1, float x2, float y2, float px, float py, float* x, float* y)
{
    PerpIntersection(x1, y1, x2, y2, px, py, x, y, true);
}

void FGetIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                      float* x, float* y)
{
    Intersection(x1, y1, x2, y2, x3, y3, x4, y4, x, y, false);
}

void GetIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                     float* x, float* y)
{
    Intersection(x1, y1, x2, y2, x3, y3, x4, y4, x, y, true);
}

// Overlap of the boxes is necessary for a crossing but does not prove one, so this serves as a
// cheap test ahead of the real intersection.
bool DoSegmentsBoundsTouch(FloatPoint a1, FloatPoint a2, FloatPoint b1, FloatPoint b2)
{
    return std::min(a1.floatH, a2.floatH) <= std::max(b1.floatH, b2.floatH) &&
           std::min(b1.floatH, b2.floatH) <= std::max(a1.floatH, a2.floatH) &&
           std::min(a1.floatV, a2.floatV) <= std::max(b1.floatV, b2.floatV) &&
           std::min(b1.floatV, b2.floatV) <= std::max(a1.floatV, a2.floatV);
}

// Meant for a crossing of the infinite lines. The slack matters for level or upright segments,
// whose boxes have no thickness, so that the smallest rounding would put the point outside.
bool IsPointInSegmentsBounds(FloatPoint a1, FloatPoint a2, FloatPoint b1, FloatPoint b2, FloatPoint point)
{
    auto inBox = [&point](FloatPoint p, FloatPoint q) {
        return point.floatH >= std::min(p.floatH, q.floatH) - kSegmentBoxSlack &&
               point.floatH <= std::max(p.floatH, q.floatH) + kSegmentBoxSlack &&
               point.floatV >= std::min(p.floatV, q.floatV) - kSegmentBoxSlack &&
               point.floatV <= std::max(p.floatV, q.floatV) + kSegmentBoxSlack;
    };
    return inBox(a1, a2) && inBox(b1, b2);
}

bool GetIntersectionPoint(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                          float* x, float* y)
{
    return Intersection(x1, y1, x2, y2, x3, y3, x4, y4, x, y, true);
}
