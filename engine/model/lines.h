#pragma once
// Plane geometry on plain floats: lengths and directions of lines, points at a
// length and direction, slopes, intersections and perpendicular feet.
//
// Angles are radians; 0 points along the positive first axis and a positive
// angle turns toward the negative second axis, so a direction is
// (cos a, -sin a). Callers pass the plan coordinates (x, z) of points.
// 1234567 is the slope of a vertical line; (32000, 32000) means two lines do
// not meet. Output pointers that are null make a function return without
// writing anything.

#include "engine/model/records.h"

#include <cmath>
#include <cstdint>

struct Poinz;

constexpr float kVerticalSlope = 1234567.0f;
constexpr float kNoIntersection = 32000.0f;

// Distance past the end of the last segment measured by GetPointOnLineFromLength.
extern float gRemainingLength;

// std::fmin and std::fmax without the library call, for loops over points:
// the smaller (greater) of two numbers, the first when they compare equal
// (0 and -0), the number when the other is NaN.
inline float FloatMin(float a, float b) { return std::isnan(a) ? b : (std::isnan(b) || !(b < a)) ? a : b; }
inline float FloatMax(float a, float b) { return std::isnan(a) ? b : (std::isnan(b) || !(b > a)) ? a : b; }

// Inline: the read's wall upkeep and crossing searches measure many segments.
inline float GetLineLength(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}
float Get3DLineLength(float x1, float y1, float z1, float x2, float y2, float z2);

// Direction from point 1 to point 2 in [0, 2 pi); writes the length.
float GetLineLengthAndAngle(float x1, float y1, float x2, float y2, float* length);
void GetPointFromLengthAndAngle(float angle, float length, float* x, float* y);

// Whole compass degrees: 0 up the plan, growing clockwise on the screen.
void ConvertPiRadiansToQDAngle(float angle, int16_t* degrees);

// The point at parameter t on the cubic segment from point 1 to point 2.
void GetSplineCoordinate(const Poinz* p1, const Poinz* p2, float t, float* x, float* y, float* z);

// Slope with the rounded vertical test (-1.5 < dx < 0.5 counts as vertical).
float GetSlope(float x1, float y1, float x2, float y2);
// Slope with the exact vertical test (dx == 0).
float FGetSlope(float x1, float y1, float x2, float y2);
float GetYIntercept(float slope, float y, float x);

// A point at a distance along the segment from p1 to p2, measured in the plan
// (x, z). Answers 1 when it lies on the segment; otherwise 0 and, where the
// distance ran past the end, sets gRemainingLength.
uint8_t GetPointOnLineFromLength(const Poinz* p1, const Poinz* p2, FloatPoint* out, float distance);

// Foot of the perpendicular from (px, py) onto the line through two points.
void FGetPerpIntersection(float x1, float y1, float x2, float y2, float px, float py, float* x, float* y);
void GetPerpIntersection(float x1, float y1, float x2, float y2, float px, float py, float* x, float* y);

// Intersection of two infinite lines, (32000, 32000) when they are parallel.
void FGetIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                      float* x, float* y);
void GetIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                     float* x, float* y);

// A line as GetIntersection takes it, its slope (rounded vertical test) and
// its height at 0 worked out once, for a search that meets one line with
// many: IntersectLines(LineThrough(1, 2), LineThrough(3, 4)) is
// GetIntersection(1, 2, 3, 4) bit for bit.
struct IntersectionLine {
    float x, y;  // its first point
    float slope, intercept;
};
// The rounded vertical test: whether trunc(dx + 0.5), in double, is 0. The
// truncation is 0 exactly strictly between -1 and 1 (NaN and the infinities
// are not), so it is asked by two comparisons instead of a rounding.
inline bool IsRoundedVertical(float dx)
{
    const double t = static_cast<double>(dx) + 0.5;
    return t > -1.0 && t < 1.0;
}
inline IntersectionLine LineThrough(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1;
    const float slope = IsRoundedVertical(dx) ? kVerticalSlope : (y2 - y1) / dx;
    return IntersectionLine{x1, y1, slope, y1 - x1 * slope};
}
inline void IntersectLines(const IntersectionLine& a, const IntersectionLine& b, float* x, float* y)
{
    const double difference = static_cast<float>(a.slope - b.slope);
    if (difference > -0.001 && difference < 0.001) {
        *x = kNoIntersection;
        *y = kNoIntersection;
    } else if (a.slope == kVerticalSlope) {
        *x = a.x;
        *y = b.intercept + b.slope * a.x;
    } else if (b.slope == kVerticalSlope) {
        *x = b.x;
        *y = a.intercept + a.slope * b.x;
    } else {
        const float rx = (b.intercept - a.intercept) / (a.slope - b.slope);
        *x = rx;
        *y = a.intercept + rx * a.slope;
    }
}

// ---- segment boxes, (x, z) in FloatPoint's h and v ----
// A crossing of two lines counts only below kNoIntersectionLimit in both
// coordinates (parallel lines report kNoIntersection); it lies on a segment
// within the segment's box grown by kSegmentBoxSlack.
inline constexpr float kNoIntersectionLimit = 30000.0f;
inline constexpr float kSegmentBoxSlack = 2.0f;
// The boxes of the segments a1-a2 and b1-b2 meet (edges included).
bool DoSegmentsBoundsTouch(FloatPoint a1, FloatPoint a2, FloatPoint b1, FloatPoint b2);
// The point lies in both segments' boxes grown by kSegmentBoxSlack.
bool IsPointInSegmentsBounds(FloatPoint a1, FloatPoint a2, FloatPoint b1, FloatPoint b2, FloatPoint point);
// The same point as GetIntersection, false for parallel lines: callers far
// out on the plan cannot tell a crossing from the parallel marker by value.
bool GetIntersectionPoint(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                          float* x, float* y);
