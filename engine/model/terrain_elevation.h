#pragma once
// Lifting surfaces and points from the plan to their height: by the base
// elevation of the object that made them, onto the terrain grid for objects
// that follow the terrain, or onto the sloped plane of the lot for property
// lines. Heights are in the y convention of points (negative upward).

#include "engine/model/replaceable.h"

struct DocState;
struct Objex;
struct PlaneObject;

// The terrain at the plan point (x, z), negated into the y convention. 0 when
// there is no terrain grid or no settings record, -0.0 when there is no
// current document or the point has no height on the grid.
float GetTopoElevationAtGridPt(float x, float z);

// Lifts the plane object's vertices for the object that generated it (the
// base 2D object of the current build). Property lines go to
// SetPropertyLineElevation.
void ElevatePlaneObject(PlaneObject* plane, Objex* object);
// How far (plan units) ElevatePlaneObject raises a plane object whose root
// does not follow the terrain. The component tool leaves its opening's pieces
// and holes where its builders put them.
float HostPlaneObjectLift(const PlaneObject* plane, const Objex* root, const DocState* settings);
extern Replaceable<float(const PlaneObject*, const Objex*, const DocState*)> PlaneObjectLift;

// Puts every vertex on the plane of the lot slope object, 3 units up; -3
// without a slope object.
void SetPropertyLineElevation(PlaneObject* plane);

// The same lifting applied to an object's own points.
void ElevateObject(Objex* object);

// The first lot slope object (type 62 with at least two points), walking the
// layers of the current document from the first and each layer's top-level
// objects in order; null without one.
Objex* FindLotSlopeObject();
