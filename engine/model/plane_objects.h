#pragma once
// The renderable surfaces of the 3D scene. Every object of the design is turned
// into plane objects before the 3D view draws it: a plane object is one surface
// of one material, made of flat polygons in the plan's coordinate space. The 3D
// construction creates, links and frees them (engine/construct3d); the model
// only lifts them to their height. The records are allocated zero-filled and
// owned by the list that holds them.

#include "engine/model/planar_polygons.h"
#include "engine/model/records.h"

#include <cstdint>

struct Objex;
struct Poinz;

// One flat polygon. Owns its vertex array.
struct Plane {
    Plane* prev;
    PlaneVertex* vertices;
    int32_t vertexCount;
    Vector3 normal;
    Plane* next;

    // Not part of the scene's data: the vertices lie in the polygon's own
    // block (one allocation for both), kept by the plane records.
    uint8_t verticesInBlock;
};

// A material of a plane object. The source pointers lead to the slot of the
// design object or point that fed the material, so that a texture, colour or
// scale applied in 3D lands in the design and survives the next rebuild; those
// slots must not move while the scene exists.
struct PlaneMaterial {
    int32_t textureID;
    ShortPoint textureScale;          // percent; -1/-1 is unset and reads as 100/100
    ShortPoint* textureScaleSource;
    float textureRepeatU;             // texture repeats across the polygon's u range
    float textureRepeatV;
    int32_t* textureIDSource;
    RGBColor* colorSource;
};

// Plane kinds: how the renderers treat a plane object.
enum PlaneKind : int16_t {
    kOrdinaryPlane = 0,
    kWallFacePlane = 3,       // a wall side face with its segment's side materials
    kSurfacePlane = 6,        // planar surfaces and mesh facets: drawn with surfaceMaterial
    kCurvedPatchPlane = 7,
    kPlantBillboardPlane = 8,
    kUserPlantBillboardPlane = 9,
    kWallSolidPlane = 126,
    kPhotoPicturePlane = 131,
};

// Surface codes with a meaning of their own; otherwise a plane object's surface
// code is the type of the piece that generated it.
enum SurfaceCode : int16_t {
    kCasingSideOneCode = 1,
    kCasingSideTwoCode = 2,
    kRevealCode = 3,
    kCurvedWallFaceCode = 7,  // shaded smoothly across neighbouring faces
    kWallHoleCode = 61,       // an opening's outline, drawn only into the stencil
};

struct PlaneObject {
    PlaneObject* prev;
    int16_t sidedness;        // 1 single-sided, 2 double-sided; 0 until appended
    int16_t planeKind;
    int16_t surfaceCode;      // as a rule the type of the piece that generated it
    Plane* firstPlane;        // owned
    RGBColor faceColor;
    RGBColor surfaceColor;
    PlaneMaterial surfaceMaterial;
    PlaneMaterial faceMaterial;
    Objex* ownerObject;       // the piece that generated the polygons
    Objex* baseObject;        // the plan object being converted; removal goes by it
    Objex* actualObject;      // the piece or attachment being converted
    int16_t actualType;
    float billboardHalfWidth;
    float billboardHeight;
    PlaneObject* childPlanes;       // hole outlines cut into this face; owned
    PlaneObject* attachmentPlanes;  // trim, moulding and paneling drawn with it; owned
    float baseElevation;      // world units; the generating piece's own elevation
    intptr_t* sideTrimSlot;   // wall faces: the segment side's trim slot in its point
    int16_t alpha;            // 0..255
    Poinz* sourcePoint;       // wall faces: the point of the segment that made it
    void* facetList;          // mesh facets: the mesh object's facet list
    PlaneObject* next;

    // Not part of the scene's data: the next plane object of the scene list
    // made from the same baseObject, kept by the scene list.
    PlaneObject* nextOfBase;
    // Not part of the scene's data: the face minus its hole outlines, cut by
    // the renderer on first use (owned), and whether that was tried (a face
    // that cannot be cut exactly is not tried again).
    Plane* holesCut;
    uint8_t holesCutTried;
};

// A scan down a scene list reads each record's code from its first cache
// line and its link from its last: both lines of the next record are asked
// for, without waiting, while this one is looked at (a frame's rasterizing
// leaves the list out of the cache).
inline void PrefetchNextPlaneObject(const PlaneObject& object)
{
    if (const PlaneObject* next = object.next) {
        __builtin_prefetch(next);
        __builtin_prefetch(&next->next);
    }
}
