#pragma once
// The polygons of one piece while the scene build converts it: a flat polygon
// through one ring of points, and one patch between two rings, either a flat
// quadrilateral or, when its corners carry tangents, a bicubic patch cut into
// strips. Each plane object's two materials point back at the slots of the
// piece or point that fed them, so that a texture, colour or scale applied in
// 3D lands in the design.
//
// Everything works on gCurPlaneObject (scene_list.h); without a current
// document and its settings nothing happens. Heights are plan units, y
// negative upward.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <cstdint>

struct Objex;
struct PlaneMaterial;
struct PlaneObject;
struct Poinz;

// One material slot of an object or one side of a point: where its texture,
// scale and colour live.
struct MaterialSlot {
    int32_t* texture;
    ShortPoint* scale;
    RGBColor* color;
};

// The two sides of the wall segment that starts at the point: material 1
// (left) and material 2 (right).
MaterialSlot LeftSide(Poinz& point);
MaterialSlot RightSide(Poinz& point);
// Takes the slot's texture and scale and points the material's sources at
// the slot, so that a material applied in 3D lands there.
void TakeSlot(PlaneMaterial& material, const MaterialSlot& slot);
// No texture and no sources.
void TakeNoMaterial(PlaneMaterial& material);

// The alpha of the glass pieces of windows; nothing changes it.
constexpr int16_t gWindowGlassTransparency = 100;

// Flattens the ring of pointCount points from first into one polygon on
// gCurPlaneObject: plane kind 6, the materials chosen by the piece's type, the
// normal through the first three vertices (the other way round with reversed
// set). A ring that flattens to fewer than three vertices adds nothing.
void RenderPlanarSurface(Poinz* first, int32_t pointCount, bool reversed, Objex* piece);
// After a flat polygon's plane object has taken its materials, before their
// repeats are computed: the host changes nothing.
void HostPlanarSurfaceMaterialsTaken(PlaneObject* object, const Objex* piece, const Poinz* first);
extern Replaceable<void(PlaneObject*, const Objex*, const Poinz*)> PlanarSurfaceMaterialsTaken;

// One patch between two rings: a and c are points j and j + 1 of ring k, b and
// d the same points of ring k + 1. A flat patch (no tangents at any corner)
// leaves its quadrilateral in gCurPlaneObject for the caller; a curved one is
// cut into strips, each its own plane object appended with the owner, and
// leaves gCurPlaneObject empty.
void RenderBicubicSurface(Poinz* a, Poinz* b, Poinz* c, Poinz* d, Objex* owner);

// Appends one quadrilateral p1..p4 to gCurPlaneObject, with u running from
// start to end along a ring of the given perimeter and v from 1 to 0 across
// it. End and second end both 0 mark the patch that closes the ring: it ends
// one edge length after start.
void RenderMeshPlane(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4, float perimeter,
                     float start, float end, float secondEnd);

// The top of the wall segment that starts at the point, in plan units: at its
// first end (end 1) or its far end (any other). 0 when the segment has no far
// point (the last point of an open wall) or there are no settings.
float GetWallHeight(const Poinz* point, int end);

// A plane object made while a wall's door, window, component or accessory is
// converted takes the opening's elevation above the floor.
void SetOpeningBaseElevation(PlaneObject* object);

// The glass rules: an imported solid of subtype 158 takes its own opacity;
// an attachment piece (158) is window glass of gWindowGlassTransparency or
// takes its own opacity.
void ApplyGlassAlpha(PlaneObject& object, const Objex& piece);

// A piece's opacity field (0..255) as an alpha.
int16_t PieceOpacity(const Objex& piece);
