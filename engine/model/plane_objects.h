#pragma once
// The renderable surfaces of the 3D scene, as far as the model reads and
// changes them: a plane object is one surface made by an object, holding a
// list of flat polygons. The renderer builds and owns them.

#include "engine/model/planar_polygons.h"

#include <cstdint>

struct Objex;

// One flat polygon of a surface.
struct Plane {
    PlaneVertex* vertices;
    int32_t vertexCount;
    Plane* next;
};

struct PlaneObject {
    int16_t planeKind;
    int16_t surfaceCode;    // type of the object that generated the surface
    Plane* firstPlane;
    Objex* actualObject;    // the 3D piece the surface was built for
    float baseElevation;    // world units; set by the wall builders for a segment's surfaces
    PlaneObject* next;
};
