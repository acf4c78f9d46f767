#pragma once
// Points of the plan view in floats, and the steps that lay out marks, labels
// and dimensions after projection: a step of length n at angle a (radians)
// adds n cos a to x and subtracts n sin a from y, as GetPointFromLengthAndAngle
// does, so that angles turn counter-clockwise on the screen.

#include "engine/model/lines.h"
#include "engine/model/projection.h"
#include "engine/model/view_state.h"

// A right angle as the plan's directions add it.
constexpr float kQuarterTurn = 1.5707964f;

struct ViewPoint {
    float x = 0.0f;
    float y = 0.0f;
};

inline ViewPoint operator+(ViewPoint a, ViewPoint b) { return {a.x + b.x, a.y + b.y}; }
inline ViewPoint operator-(ViewPoint a, ViewPoint b) { return {a.x - b.x, a.y - b.y}; }

inline ViewPoint Step(float angle, float length)
{
    ViewPoint step;
    GetPointFromLengthAndAngle(angle, length, &step.x, &step.y);
    return step;
}

// The angle from one point toward another; the length goes to `length` when given.
inline float AngleBetween(ViewPoint from, ViewPoint to, float* length = nullptr)
{
    float ignored = 0.0f;
    return GetLineLengthAndAngle(from.x, from.y, to.x, to.y, length ? length : &ignored);
}

// A plan point (x, 0, z) in zoomed view coordinates; with perspective added
// when asked and the view has it on.
inline ViewPoint ProjectPlanPoint(float x, float z, bool perspective)
{
    float y = 0.0f;
    ConversionToIsometric(&x, &y, &z, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, gGlobalXOffset,
                          gGlobalYOffset, gGlobalZOffset, 1);
    if (perspective && gPerspective)
        AddPerspective(&x, &y, &z, gViewDistance, 0.0f, 0.0f, 0.0f);
    return {x, y};
}

// Two plan points at once, as ConvertToIso projects them (with perspective
// while the view has it on).
inline void ProjectPlanLine(float x1, float z1, float x2, float z2, ViewPoint* first, ViewPoint* second)
{
    float y1 = 0.0f;
    float y2 = 0.0f;
    ConvertToIso(&x1, &y1, &z1, &x2, &y2, &z2, gPerspective);
    *first = {x1, y1};
    *second = {x2, y2};
}
