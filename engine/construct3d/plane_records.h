#pragma once
// Creating, chaining and freeing the plane records of the 3D scene: plane
// objects (surfaces), their polygons and vertex arrays.
//
// Ownership has one home: a plane object owns its polygons and its child and
// attachment lists, a polygon owns its vertex array, and freeing a plane
// object frees everything hung under it, however deep. A vertex array handed
// to CreatePlane or AppendPlane belongs to the callee from then on, even when
// no polygon could be made of it, and the caller's pointer to it is no longer
// good: the polygon takes the array into its own block. A polygon's vertices
// go only with it (DeletePlane): they may share its block, so nothing frees or
// grows them on their own.

#include "engine/model/plane_objects.h"

#include <cmath>
#include <cstdint>

// A chain of polygons that keeps its last element, so that appending does not
// walk the chain.
struct PlaneChain {
    Plane* first = nullptr;
    Plane* last = nullptr;
};

// A list of plane objects that keeps its last element; the scene lists are of
// this kind, so appending keeps the order without a walk.
struct PlaneObjectList {
    PlaneObject* first = nullptr;
    PlaneObject* last = nullptr;
};

// A zero-filled plane object, in no list: both texture scales 100/100, all
// repeat factors and billboard values 1.0, alpha 255. Null when memory runs out.
PlaneObject* CreatePlaneObject();

inline constexpr float kLargestNormalComponent = 0.99f;

// Scales a normal so that no component reaches 1.0 in size (the largest
// becomes 0.99); a smaller normal is left alone. Inline, and the larger of two
// sizes taken as fmax takes it (a NaN gives way to the other) but without its
// library call, so that loops over many normals vectorize.
inline void ScalePlaneNormal(float& nx, float& ny, float& nz)
{
    auto larger = [](float x, float y) {
        const float m = x > y ? x : y;
        return y != y ? x : m;
    };
    const float largest = larger(std::fabs(nx), larger(std::fabs(ny), std::fabs(nz)));
    // Times 1 for a smaller normal: the same numbers, without a branch.
    const float scale = largest >= 1.0f ? kLargestNormalComponent / largest : 1.0f;
    nx *= scale;
    ny *= scale;
    nz *= scale;
}

// A polygon over the vertex array with the normal scaled so that no component
// reaches 1.0 in size (the largest becomes 0.99). The array becomes the
// polygon's block, the record in front of its vertices (as CreatePlaneCopy
// lays them out), so that a walk over the scene finds the corners right
// after the record; an array of no vertices is kept apart as it is. Null
// when the array is null or memory runs out; the array is freed then.
Plane* CreatePlane(PlaneVertex* vertices, int32_t vertexCount, float nx, float ny, float nz);

// A polygon holding a copy of the vertices in its own block, one allocation
// for both (the triangles of a plane object are made so). Null for no
// vertices or when memory runs out.
Plane* CreatePlaneCopy(const PlaneVertex* vertices, int32_t vertexCount, float nx, float ny, float nz);

// Makes a polygon and links it at the end of the plane object's polygons. The
// array is freed when no polygon is made or there is no plane object.
void AppendPlane(PlaneVertex* vertices, int32_t vertexCount, float nx, float ny, float nz, PlaneObject* object);

// Frees a polygon with its vertex array; DeletePlaneList a whole chain.
void DeletePlane(Plane* plane);
void DeletePlaneList(Plane* first);

// Frees the plane object with its polygons and everything in its child and
// attachment lists. Does not unlink it; answers null.
PlaneObject* DeletePlaneObject(PlaneObject* object);

// Frees every plane object of a chain that starts at first.
void DeletePlaneObjectChain(PlaneObject* first);

// Links a polygon or a plane object at the end of a chain.
void LinkPlane(PlaneChain& chain, Plane* plane);
void LinkPlaneObject(PlaneObjectList& list, PlaneObject* object);
// Links a plane object at the end of a list held by its first element only.
void LinkPlaneObject(PlaneObject*& first, PlaneObject* object);
// Takes the plane object out of the list, joining its neighbours.
void UnlinkPlaneObject(PlaneObjectList& list, PlaneObject* object);

// A copy of the vertex array; null for no vertices or when memory runs out.
PlaneVertex* CopyPlaneVertices(const PlaneVertex* vertices, int32_t count);
