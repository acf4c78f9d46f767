#pragma once
// Parameters of the move, scale, shear, rotate and extrude commands, and the
// turning of points and whole objects in the plan.

#include "engine/model/records.h"

struct Objex;

// 17 floats in this order; callers zero it before filling what they use.
struct TransformRecord {
    Vector3 offset;
    Vector3 scale;
    float angle = 0.0f;  // radians, positive as GetLineLengthAndAngle measures
    Vector3 centre;
    Vector3 fromCorner;
    Vector3 toCorner;
    float depth = 0.0f;
};

// Turns the pair (x, y) about (cx, cy) by the angle.
void Rotate(float* x, float* y, float cx, float cy, float angle);

// Turns every point of the object in the plan (x, z) about the record's centre
// x and z by its angle, whatever the view and the selection, and recomputes
// the bounds. Texture coordinates, lengths and the render flag stay.
void SimpleRotateObject(Objex* object, const TransformRecord* record);
