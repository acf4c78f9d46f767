#pragma once
// Cubic Hermite segments: the curve of one coordinate from a start value and
// tangent to an end value and tangent, as value(t) = A t^3 + B t^2 + C t + D
// for t in 0..1. Every outline segment is such a curve per coordinate, from a
// point's position and outTangent to the next point's position and inTangent;
// all-zero tangents make a straight segment.

#include "engine/model/records.h"

struct Objex;
struct Poinz;

void SetupSpline(float p0, float t0, float p1, float t1, float* a, float* b, float* c, float* d);
void SetupSequencedSpline(float p0, float p1, float t0, float t1, float* a, float* b, float* c, float* d);
// The caller passes t, t^2 and t^3 so that it computes the powers once per sample.
// Inline: every curve sampled for bounds or drawing calls it per sample.
inline float GetSplineCoord(float a, float b, float c, float d, float t, float t2, float t3)
{
    return t3 * a + t2 * b + t * c + d;
}
float GetTangentSplineCoord(float a, float b, float c, float t, float t2);

// Smoothing tangent of a point: tension x (next - previous).
void GetUniformTensionDeriv(float previous, float next, float tension, float* out);

// One cubic segment approximating the arc of the given angle and radius about
// the origin, symmetric about the positive first axis.
void BuildRadiusSpline(float angle, float radius, float* x0, float* tx0, float* tx1, float* x1, float* y0,
                       float* ty0, float* ty1, float* y1);

// Integer screen box of a segment in the current view (for hit testing).
void GetSplineBounds(float x0, float tx0, float tx1, float x1, float y0, float ty0, float ty1, float y1,
                     float z0, float tz0, float tz1, float z1, Rect* out);

// Plan length of the segment from p1 to p2 (height ignored).
float GetSegmentLength(const Objex* object, const Poinz* p1, const Poinz* p2);
// Plan length of the outline of a path-like object, or 0.
float GetObjectLength(const Objex* object);

// Pieces a curved segment is cut into: the current document's splineSteps,
// taken as 1 when the setting is below 1; 10 without a document.
int CurveStepCount();
// 1 / CurveStepCount(), in single precision.
float CurveStep();

// True when the segment from a to b has no tangents (all three components zero).
bool IsStraightSegment(const Poinz* a, const Poinz* b);
