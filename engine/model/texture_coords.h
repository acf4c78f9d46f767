#pragma once
// Texture coordinates of faces: each object's texture is projected on one of
// three planes (1: x and height, 2: the plan x and z, 3: z and height), chosen
// from the object's kind and extent, and every point gets its (u, v) in that
// plane, normalised to the extent of the first ring.

#include "engine/model/point_lanes.h"

struct Objex;

void SetTextureFaceUV(Objex* object);

// An axis-aligned extent as lanes of x, y and z (the fourth is not used):
// each axis's lowest and highest value.
struct FaceExtent {
    PositionLanes low, high;
};

// SetTextureFaceUV for an object whose points a walk the caller made anyway
// has measured: `extent` holds, lane by lane as a running minimum and maximum
// that starts at the first point and keeps its value against a NaN
// (`at < low ? at : low`), the lowest and highest of each axis over the
// points of an object of one ring whose list holds exactly its point count,
// the first point a number on every axis. What SetTextureFaceUV measures
// itself then gives the same; the kinds measured by their own rule or from
// another object are measured as always.
void SetTextureFaceUVMeasured(Objex* object, const FaceExtent& extent);

// The same for every cap (subtype 190) in a wall's built pieces, with the
// wall's extent measured once for all of them.
void SetWallCapsTextureFaceUV(Objex* wall);

// While held, extents are measured by the plain steps for every point (the
// tests compare the two).
class ScopedPlainFaceExtents {
public:
    ScopedPlainFaceExtents();
    ~ScopedPlainFaceExtents();
    ScopedPlainFaceExtents(const ScopedPlainFaceExtents&) = delete;
    ScopedPlainFaceExtents& operator=(const ScopedPlainFaceExtents&) = delete;

private:
    bool saved_;
};
