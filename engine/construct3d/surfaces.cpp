/*
 * Turns rings of plan points into polygons with normals, texture coordinates and materials.
 * RenderPlanarSurface makes one flat polygon from a ring, while RenderBicubicSurface chooses
 * between a single flat quadrilateral and a run of curved strips, both built through
 * RenderMeshPlane. Control and data meet in globals: gCurPlaneObject receives the polygons, and
 * gBase2DObject and gActual3DObject tell which objects are being converted, so they have to be set
 * before the calls. Materials are taken before their repeats are computed, because the repeats
 * depend on the texture taken. Plane objects keep addresses inside pieces and points, so those
 * records must stay in place as long as the addresses are used.
 */
#include "engine/construct3d/surfaces.h"

#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/patches.h"
#include "engine/model/planar_polygons.h"
#include "engine/model/projection.h"
#include "engine/model/texture_info.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"

#include <cstdlib>

namespace {

constexpr RGBColor kWhite{65535, 65535, 65535};
// Strips of a curved patch when no plan object is being converted.
constexpr int kDefaultStrips = 3;

// Returns addresses inside the object, not copies, so writing through the slot changes the object
// itself. A number outside 1 to 4 gives the fifth slot.
MaterialSlot ObjectSlot(Objex& object, int slot)
{
    switch (slot) {
    case 1: return {&object.textureID, &object.textureScale1, &object.fillColor};
    case 2: return {&object.textureID2, &object.textureScale2, &object.color2};
    case 3: return {&object.textureID3, &object.textureScale3, &object.color3};
    case 4: return {&object.textureID4, &object.textureScale4, &object.color4};
    default: return {&object.textureID5, &object.textureScale5, &object.color5};
    }
}


// Needs the material's texture to be chosen already. With texture ID 0 the repeats keep whatever
// values they had.
void ComputeRepeats(PlaneMaterial& material, float width, float height)
{
    if (material.textureID != 0)
        ComputeTextureScale(material.textureID, width, height, material.textureRepeatU, material.textureRepeatV);
}

// Pieces whose flat surface stands on top of their thickness.
bool IsRaisedByThickness(int16_t type)
{
    // The types listed here are moved up by their param3 in RenderPlanarSurface. Others, such as
    // kFloorUndersideObj, stay at the height of their ring.
    switch (type) {
    case kWallTopOutlineObj:
    case kTopSurfacePieceObj:
    case kFloorObj:
    case kFloorCutoutObj:
    case kSlabPieceObj:
    case kCabinetPieceObj: return true;
    default: return false;
    }
}

// The materials of a flat surface by the type of its piece.
void ChoosePlanarMaterials(PlaneObject& object, Objex& piece, Poinz& first, bool reversed)
{
    switch (piece.type) {
    case kWallTopOutlineObj:
    case kTopSurfacePieceObj:
        TakeSlot(object.surfaceMaterial, ObjectSlot(piece, 1));
        TakeSlot(object.faceMaterial, ObjectSlot(piece, 1));
        return;
    case kFloorObj:
    case kFloorCutoutObj:
    case kSlabPieceObj:
    case kCabinetPieceObj:
    case kWallBottomOutlineObj:
    case kFloorCutoutFillObj:
        TakeSlot(object.surfaceMaterial, ObjectSlot(piece, 2));
        TakeSlot(object.faceMaterial, ObjectSlot(piece, 2));
        return;
    case kFloorUndersideObj:
    case kCabinetSecondFaceObj:
        TakeSlot(object.surfaceMaterial, ObjectSlot(piece, 3));
        TakeSlot(object.faceMaterial, ObjectSlot(piece, 3));
        return;
    default: break;
    }
    // The two sides of the first segment, their scales kept with the piece.
    TakeSlot(object.surfaceMaterial, LeftSide(first));
    // Only the address for writing a scale back moves to the piece; the scale value in use is
    // still the one TakeSlot copied from the point.
    object.surfaceMaterial.textureScaleSource = &piece.textureScale2;
    TakeSlot(object.faceMaterial, RightSide(first));
    object.faceMaterial.textureScaleSource = &piece.textureScale3;
    if (piece.type == kRoofFace35Obj && gBase2DObject) {
        // Only the texture and its source come from the plan object. Scale and colour sources stay
        // as set just above, so a colour applied later still goes to the first point.
        object.surfaceMaterial.textureID = gBase2DObject->textureID3;
        object.surfaceMaterial.textureIDSource = &gBase2DObject->textureID3;
    } else if (piece.type == kRoofPanelPlaneObj && reversed) {
        // A roof panel's plane takes the panel's fourth material.
        if (gActual3DObject) {
            TakeSlot(object.surfaceMaterial, ObjectSlot(*gActual3DObject, 4));
            TakeSlot(object.faceMaterial, ObjectSlot(*gActual3DObject, 4));
        } else {
            TakeNoMaterial(object.surfaceMaterial);
            TakeNoMaterial(object.faceMaterial);
            // With the colour sources cleared there is no slot to supply a colour, so both sides
            // get an explicit one.
            object.faceColor = kWhite;
            object.surfaceColor = kWhite;
        }
    }
}

void TakeCornerMaterials(PlaneObject& object, Poinz& corner)
{
    TakeSlot(object.surfaceMaterial, LeftSide(corner));
    TakeSlot(object.faceMaterial, RightSide(corner));
}

float Distance(const Vector3& a, const Vector3& b) { return Get3DLineLength(a.x, a.y, a.z, b.x, b.y, b.z); }

bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

bool HasNoTangents(const Poinz* point) { return IsZero(point->inTangent) && IsZero(point->outTangent); }

// A wall's face rises from its bottom corners to the height of the wall's
// first segment above its floor depth.
void RenderFlatPatch(Poinz& a, Poinz& b, Poinz& c, Poinz& d, Objex& owner, const DocState& settings)
{
    // The corners are copied because a wall moves two of them to its top; the points in the plan
    // must keep their own positions.
    const Vector3 pa = a.position;
    Vector3 pb = b.position;
    const Vector3 pc = c.position;
    Vector3 pd = d.position;
    if (owner.type == kWallObj && owner.firstPoint) {
        // Y is negative upward, so height is subtracted. With pa.y 0, a converted height of 96 and
        // a converted param3 of 4, the top is at -100. Both upper corners get this one value, so
        // the top edge is level even where the first segment's far end has another height.
        const float top =
            pa.y - (GetWallHeight(owner.firstPoint, 1) + ConvertWorldToScreen(owner.param3, &settings, false));
        pb.y = top;
        pd.y = top;
        if (gCurPlaneObject)
            gCurPlaneObject->baseElevation = owner.firstPoint->segmentBaseElevation;
    }
    // The ring's last patch has 0 for the lengths of c and d, which RenderMeshPlane takes as the
    // sign to measure the closing edge itself.
    RenderMeshPlane(pc, pd, pb, pa, a.ringLength, a.lengthAlongRing, c.lengthAlongRing, d.lengthAlongRing);
    PlaneObject* object = gCurPlaneObject;
    if (!object)
        return;
    TakeCornerMaterials(*object, a);
    // Measured after the wall adjustment, from the moved upper corner, so the vertical repeats
    // follow the height actually drawn.
    const float height = Distance(pc, pd);
    ComputeRepeats(object->surfaceMaterial, a.ringLength, height);
    ComputeRepeats(object->faceMaterial, a.ringLength, height);
    if (object->surfaceCode == kCurvedSurfaceObj)
        object->surfaceCode = kCurvedWallFaceCode;
    if (owner.type == kPhotoPanelObj)
        object->planeKind = kPhotoPicturePlane;
}

// Strips of a curved patch: the document's curve steps for floors and floor
// cut-outs, its object quality otherwise, its door and window quality for the
// custom shapes of doors and windows.
int CurvedPatchStrips(const DocState& settings)
{
    // The later test wins: a custom door or window in a wall first gets the surface quality from
    // its base object and then the door trim detail in its place.
    int strips = kDefaultStrips;
    if (const Objex* base = gBase2DObject) {
        strips = base->type == kFloorObj || base->type == kFloorCutoutObj
                     ? settings.splineSteps
                     : static_cast<int16_t>(settings.surfaceSubdivisions);
    }
    const Objex* current = gActual3DObject;
    if (current && (current->type == kDoorObj || current->type == kWindowObj) && current->typeData) {
        // The cast relies on the type test before it: typeData is read as an AttachmentRecord only
        // for doors and windows here.
        const int16_t style = static_cast<const AttachmentRecord*>(current->typeData)->style;
        if (style == kCustomWindowStyle || style == kCustomDoorStyle)
            strips = static_cast<int16_t>(settings.doorTrimDetail);
    }
    return strips;
}

// Nothing is initialised on construction, so EstablishSurface must have filled the coefficient
// arrays before At is called.
struct PatchSurface {
    float cx[16], cy[16], cz[16];
    float s[4], t[4];

    Vector3 At(float sValue, float tValue)
    {
        Vector3 p;
        ComputeSurfacePoint(cx, cy, cz, s, t, sValue, tValue, &p.x, &p.y, &p.z);
        return p;
    }
};

void RenderCurvedPatch(Poinz& a, Poinz& b, Poinz& c, Poinz& d, Objex& owner, const DocState& settings)
{
    const int strips = CurvedPatchStrips(settings);
    // The strip count comes from document settings and is divided by below, so zero or less draws
    // nothing.
    if (strips <= 0)
        return;
    // s runs along the ring from a to c, t across from ring k to ring k + 1.
    PatchSurface patch;
    float m[16], mt[16], gx[16], gy[16], gz[16], scratch[16];
    BuildMatrixM(m);
    BuildMatrixMT(mt);
    EstablishSurface(gx, gy, gz, m, mt, scratch, patch.cx, patch.cy, patch.cz, &a, &b, &c, &d, 1);

    const float ds = 1.0f / static_cast<float>(strips);
    float along = a.lengthAlongRing;
    float alongB = b.lengthAlongRing;
    // With 4 strips ds is 0.25, and the strip for i = 1 covers s from 0.25 to 0.5 over the full
    // width of t.
    for (int i = 0; i < strips; ++i) {
        const float s0 = static_cast<float>(i) * ds;
        const Vector3 q0 = patch.At(s0, 0.0f);
        const Vector3 q1 = patch.At(s0, 1.0f);
        const Vector3 q2 = patch.At(s0 + ds, 1.0f);
        const Vector3 q3 = patch.At(s0 + ds, 0.0f);
        const float across = Distance(q0, q1);
        // Straight distance between the strip's ends on ring k. The sum of these chords advances
        // the texture, so u follows the drawn strips rather than the true curve.
        const float stripLength = Distance(q0, q3);
        // The first strip uses the current plane object if the caller left one; later strips find
        // the pointer cleared and create their own.
        if (!gCurPlaneObject)
            gCurPlaneObject = CreatePlaneObject();
        if (PlaneObject* object = gCurPlaneObject) {
            SetOpeningBaseElevation(object);
            object->surfaceCode = owner.type;
            RenderMeshPlane(q0, q1, q2, q3, a.ringLength, along, along + stripLength, alongB + stripLength);
            TakeCornerMaterials(*object, a);
            ComputeRepeats(object->surfaceMaterial, a.ringLength, across);
            ComputeRepeats(object->faceMaterial, a.ringLength, across);
            object->planeKind = kCurvedPatchPlane;
            // These colours come straight from the owner, while the colour sources taken from the
            // corner still say where a new colour is to be stored.
            object->faceColor = owner.fillColor;
            object->surfaceColor = owner.penColor;
            // Has to follow the surfaceCode assignment above, since the glass rules may set that
            // code themselves.
            ApplyGlassAlpha(*object, owner);
            // An object that received no polygon is deleted instead of being added to the scene.
            if (object->firstPlane)
                AppendPlaneObject(object, &owner);
            else
                DeletePlaneObject(object);
            // The object has been appended or deleted by now. Leaving the pointer set would make
            // the next strip draw into it.
            gCurPlaneObject = nullptr;
        }
        // Both rings advance by the length measured on ring k. The value for ring k + 1 serves
        // only in RenderMeshPlane's test for a closing patch and does not affect u.
        along += stripLength;
        alongB += stripLength;
    }
}

}  // namespace

MaterialSlot LeftSide(Poinz& point) { return {&point.leftTextureID, &point.leftTextureScale, &point.leftColor}; }
MaterialSlot RightSide(Poinz& point) { return {&point.rightTextureID, &point.rightTextureScale, &point.rightColor}; }

// Texture and scale are copied as values, but the colour only as an address; callers that need a
// colour value set it on the plane object. The slot's texture and scale pointers must not be null.
void TakeSlot(PlaneMaterial& material, const MaterialSlot& slot)
{
    material.textureID = *slot.texture;
    material.textureScale = *slot.scale;
    material.textureIDSource = slot.texture;
    material.textureScaleSource = slot.scale;
    material.colorSource = slot.color;
}

// The scale value is left as it was; only its source is cleared.
void TakeNoMaterial(PlaneMaterial& material)
{
    material.textureID = 0;
    material.textureIDSource = nullptr;
    material.textureScaleSource = nullptr;
    material.colorSource = nullptr;
}

int16_t PieceOpacity(const Objex& piece) { return static_cast<int16_t>(piece.optionValue); }

// Pieces that match neither case keep the alpha the plane object already has.
void ApplyGlassAlpha(PlaneObject& object, const Objex& piece)
{
    if (piece.type == kImportedSolidObj && piece.subtype == kGlassPieceSubtype) {
        object.alpha = PieceOpacity(piece);
    } else if (piece.type == kCustomAttachmentPieceObj) {
        object.surfaceCode = kCustomAttachmentPieceObj;
        object.alpha = piece.subtype == kWindowGlassSubtype ? gWindowGlassTransparency : PieceOpacity(piece);
    }
}

void SetOpeningBaseElevation(PlaneObject* object)
{
    const Objex* base = gBase2DObject;
    const Objex* current = gActual3DObject;
    // Leaves the elevation untouched unless a wall is the base object and the current object
    // carries a record to read.
    if (!object || !base || base->type != kWallObj || !current || !current->typeData)
        return;
    switch (current->type) {
    case kDoorObj:
    case kWindowObj:
    case kComponentObj:
    case kAccessoryObj:
        object->baseElevation = static_cast<const AttachmentRecord*>(current->typeData)->elevation;
        break;
    default: break;
    }
}

// Being constinit, the hook holds its default before any dynamic initialisation runs, so code in
// other static initialisers can already replace it.
constinit Replaceable<void(PlaneObject*, const Objex*, const Poinz*)> PlanarSurfaceMaterialsTaken(
    &HostPlanarSurfaceMaterialsTaken);

void HostPlanarSurfaceMaterialsTaken(PlaneObject*, const Objex*, const Poinz*) {}

void RenderPlanarSurface(Poinz* first, int32_t pointCount, bool reversed, Objex* piece)
{
    const DocState* settings = CurrentDocState();
    if (!settings || !first)
        return;
    int32_t count = pointCount;
    // The count goes in as the number of ring points and comes back as the number of vertices,
    // which may differ; use only the returned count from here on.
    PlaneVertex* vertices = CreatePlanarPolygon(first, &count);
    if (!vertices)
        return;
    // Three vertices at least: the normal is taken through the first three.
    if (count < 3) {
        DeletePlanarPolygon(vertices);
        return;
    }
    // Swapping the first and third vertex turns the normal round. The vertices themselves keep
    // their order in the polygon.
    const PlaneVertex& p = vertices[reversed ? 2 : 0];
    const PlaneVertex& q = vertices[1];
    const PlaneVertex& r = vertices[reversed ? 0 : 2];
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    CalcParametric(p.x, p.y, p.z, q.x, q.y, q.z, r.x, r.y, r.z, &a, &b, &c, &d);

    PlaneObject* object = gCurPlaneObject;
    if (object && piece) {
        object->planeKind = kSurfacePlane;
        ChoosePlanarMaterials(*object, *piece, *first, reversed);
        // Called before the repeats are computed, so a texture changed by a replacement still gets
        // repeats that suit it.
        PlanarSurfaceMaterialsTaken(object, piece, first);
        if (IsRaisedByThickness(piece->type)) {
            // Moving all vertices by the same amount leaves the normal valid, so it need not be
            // computed again after the lift.
            const float lift = ConvertWorldToScreen(piece->param3, settings, false);
            for (int32_t i = 0; i < count; ++i)
                vertices[i].y -= lift;
        }
        // The texture extent is that of the piece's stored bounds, not of this ring, so rings of
        // the same piece share one texture size.
        const float width = piece->uvBounds.floatRight - piece->uvBounds.floatLeft;
        const float height = piece->uvBounds.floatBottom - piece->uvBounds.floatTop;
        ComputeRepeats(object->surfaceMaterial, width, height);
        ComputeRepeats(object->faceMaterial, width, height);
    }
    AppendPlane(vertices, count, a, b, c, object);
}

void RenderBicubicSurface(Poinz* a, Poinz* b, Poinz* c, Poinz* d, Objex* owner)
{
    const DocState* settings = CurrentDocState();
    if (!a || !b || !c || !d || !owner || !settings)
        return;
    // A single non-zero tangent component at any corner is enough to make the patch curved; the
    // comparison is exact, without tolerance.
    if (HasNoTangents(a) && HasNoTangents(b) && HasNoTangents(c) && HasNoTangents(d))
        RenderFlatPatch(*a, *b, *c, *d, *owner, *settings);
    else
        RenderCurvedPatch(*a, *b, *c, *d, *owner, *settings);
}

void RenderMeshPlane(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4, float perimeter,
                     float start, float end, float secondEnd)
{
    // With perimeter 40, start 30 and a closing edge of 10, end becomes 40 and u runs from 0.75 to
    // 1 instead of falling back to 0.
    if (end == 0.0f && secondEnd == 0.0f)
        end = start + Distance(p4, p1);
    // Avoids dividing by zero; u is then the plain length along the ring.
    if (perimeter == 0.0f)
        perimeter = 1.0f;
    const float u0 = start / perimeter;
    const float u1 = end / perimeter;
    // StorePolyPoint receives the address of this pointer and so can replace the buffer, which is
    // why the pointer is tested again after the last call.
    auto* vertices = static_cast<PlaneVertex*>(std::calloc(1, sizeof(PlaneVertex)));
    int32_t bytes = 0;
    // Edge marks 1 to 4 leave every edge on the outline once the quad is
    // triangulated.
    StorePolyPoint(&vertices, p1.x, p1.y, p1.z, &bytes, 1, u0, 1.0f);
    StorePolyPoint(&vertices, p2.x, p2.y, p2.z, &bytes, 2, u0, 0.0f);
    StorePolyPoint(&vertices, p3.x, p3.y, p3.z, &bytes, 3, u1, 0.0f);
    StorePolyPoint(&vertices, p4.x, p4.y, p4.z, &bytes, 4, u1, 1.0f);
    if (!vertices)
        return;
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    // The fourth corner plays no part in the normal, so a quadrilateral that is not quite flat
    // takes the plane of its first three.
    CalcParametric(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z, &a, &b, &c, &d);
    AppendPlane(vertices, 4, a, b, c, gCurPlaneObject);
}

float GetWallHeight(const Poinz* point, int end)
{
    const DocState* settings = CurrentDocState();
    if (!point || !settings)
        return 0.0f;
    const Poinz* next = point->next;
    // On a closed wall the last point's segment runs back to the first point. A closed wall of one
    // point leads back to itself and counts as having no segment.
    if (!next && point->owner && point->owner->closed)
        next = point->owner->firstPoint;
    if (!next || next == point)
        return 0.0f;
    const float height = ConvertWorldToScreen(point->startHeight, settings, false);
    const float heightC = ConvertWorldToScreen(point->endHeight, settings, false);
    const float length = GetLineLength(point->position.x, point->position.z, next->position.x, next->position.z);
    // The pitch is a rise per 12 units of run: pitch 6 over a length of 120 gives a rise of 60.
    // Style 2 adds it at the far end, style 3 at the first end.
    const float rise = point->pitchA / 12.0f * length;
    const bool firstEnd = end == 1;
    // With start height 96 and end height 120, style 1 gives 96 at the first end and 120 at the
    // far end, and style 8 gives the reverse. An unlisted style is level at the start height.
    switch (point->topStyle) {
    case 1:
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
    case 11: return firstEnd ? height : heightC;
    case 8:
    case 9: return firstEnd ? heightC : height;
    case 2: return firstEnd ? height : height + rise;
    case 3: return firstEnd ? height + rise : height;
    default: return height;
    }
}
