#include "engine/construct3d/scene_build.h"

#include "engine/construct3d/mesh_objects.h"
#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/planar_polygons.h"
#include "engine/construct3d/surfaces.h"
#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/render_hooks.h"
#include "engine/model/globals.h"
#include "engine/model/library_hooks.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/model/terrain_elevation.h"
#include "engine/model/texture_coords.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"

#include <cmath>
#include <vector>

namespace {

// A group settled on the terrain is not moved again by less than this (plan
// units): float rounding must not make the saved points creep.
constexpr float kTerrainSettleTolerance = 1.0e-3f;

// The piece types that become plane objects.
bool IsConvertedType(int16_t type)
{
    return (type >= 8 && type <= 13) || type == 15 || (type >= 18 && type <= 20) || (type >= 23 && type <= 28) ||
           (type >= 32 && type <= 36) || (type >= 38 && type <= 52) || type == 59 || type == 60 || type == 111 ||
           type == 127 || type == 128 || type == 131 || (type >= 134 && type <= 136) || type == 139 ||
           type == 158 || type == 170 || type == 173 || type == 190 || type == 900;
}

// The pieces of a door, window, component or accessory on a wall.
Objex* FirstAttachmentPiece(const Objex& attachment)
{
    if (attachment.type == kComponentObj)
        return attachment.firstCompanion;
    switch (attachment.type) {
    case kDoorObj:
    case kWindowObj:
    case kAccessoryObj:
        return FirstFramePiece(&attachment);
    default: return nullptr;
    }
}

// The object a piece's plane objects belong to: the one its owner link names,
// else the piece itself. A photo's owner link holds its picture's path.
Objex* PieceOwner(Objex* piece)
{
    if (piece->type == kPhotoObj || !piece->sourceObject)
        return piece;
    return static_cast<Objex*>(piece->sourceObject);
}

// gBase2DObject and gActual3DObject hold an object only while it is converted.
class ConversionScope {
public:
    explicit ConversionScope(Objex* object)
    {
        gBase2DObject = object;
        gActual3DObject = object;
    }
    ~ConversionScope()
    {
        gBase2DObject = nullptr;
        gActual3DObject = nullptr;
    }
    ConversionScope(const ConversionScope&) = delete;
    ConversionScope& operator=(const ConversionScope&) = delete;
};

void RenderPieces(Objex* first)
{
    for (Objex* piece = first; piece; piece = piece->next) {
        gActual3DObject = piece;
        RenderObject(piece);
    }
}

// Converts the object once under another type; the type comes back on every
// path out.
void RenderAs(Objex* object, int16_t type)
{
    ScopedGlobal<int16_t> retyped(object->type, type);
    RenderObject(object);
}

// ---- surface codes and alpha ----

bool IsAccessoryTransparencyPiece(const Objex& piece)
{
    const Objex* base = gBase2DObject;
    const Objex* current = gActual3DObject;
    return piece.type == kOpeningPiece18Obj && base && base->type == kWallObj && current &&
           current->type == kAccessoryObj && static_cast<int32_t>(current->param5) != 0;
}

// The alpha of a patch of the piece.
void ApplyPatchAlpha(PlaneObject& object, const Objex& piece)
{
    ApplyGlassAlpha(object, piece);
    if (IsAccessoryTransparencyPiece(piece))
        object.alpha = static_cast<int16_t>(255 - static_cast<int32_t>(gActual3DObject->param5));
}

// Surface code, colours and alpha of a patch or a cap of a piece of rings.
void ApplyPatchSurface(PlaneObject& object, const Objex& piece)
{
    object.surfaceCode = piece.type;
    if (piece.type == kSolidObj && piece.subtype == kGridPlaneSubtype)
        object.surfaceCode = kGridPlaneSubtype;
    object.faceColor = piece.fillColor;
    object.surfaceColor = piece.penColor;
    ApplyPatchAlpha(object, piece);
}

// Surface code and alpha of the flat surface of a piece of one ring.
void ApplyOutlineSurface(PlaneObject& object, const Objex& piece)
{
    object.surfaceCode = piece.type;
    if (piece.type == kCabinetSecondFaceObj) {
        object.surfaceCode = kCabinetPieceObj;
        object.actualType = kCabinetSecondFaceObj;
    } else if (piece.type == kElevatedPieceObj && piece.subtype == kPoolOutlineSubtype) {
        object.surfaceCode = kPoolOutlineSubtype;
    }
    ApplyGlassAlpha(object, piece);
}

// ---- pieces of one ring ----

void RenderOutlinePiece(Objex& piece, Objex& owner)
{
    if (!piece.firstPoint || !piece.capped)
        return;
    PlaneObject* object = CreatePlaneObject();
    if (!object)
        return;
    gCurPlaneObject = object;
    SetOpeningBaseElevation(object);
    {
        ScopedGlobal<uint8_t> top(gRenderingTopSegment, 1);
        RenderPlanarSurface(piece.firstPoint, piece.pointCount, true, &piece);
    }
    ApplyOutlineSurface(*object, piece);
    if (!object->firstPlane) {
        DeletePlaneObject(object);
        gCurPlaneObject = nullptr;
        return;
    }
    object->faceColor = piece.fillColor;
    object->surfaceColor = piece.penColor;
    if (piece.type == kPlantObj) {
        object->planeKind = piece.subtype == kOwnPicturePlantSubtype ? kUserPlantBillboardPlane : kPlantBillboardPlane;
        float width = 2.0f * object->billboardHalfWidth;
        float height = object->billboardHeight;
        gLibraryHooks.GetPlantBounds(&piece, &width, &height, 0);
        object->billboardHalfWidth = width / 2.0f;
        object->billboardHeight = height;
    }
    AppendPlaneObject(object, &owner);
    if (object->surfaceCode == kRoofFace32Obj)
        gConstructionHooks.CarveAllRoofAttachments(gBase2DObject, object->firstPlane, piece.subtype, 1);
    else if (object->surfaceCode == kRoofFace41Obj)
        gConstructionHooks.CarveAllRoofAttachments(gBase2DObject, object->firstPlane, piece.subtype, 0);
    gCurPlaneObject = nullptr;
}

// ---- pieces of several rings ----

class RingConversion {
public:
    RingConversion(Objex& piece, Objex& owner, std::vector<Poinz*> points, int32_t rings, int32_t perRing)
        : piece_(piece), owner_(owner), points_(std::move(points)), rings_(rings), perRing_(perRing),
          gridPlane_(piece.type == kSolidObj && piece.subtype == kGridPlaneSubtype)
    {
    }

    void Run()
    {
        const int32_t last = perRing_ - 1;
        for (int32_t k = 0; k + 1 < rings_; ++k) {
            for (int32_t j = 0; j < last; ++j) {
                Patch(P(k, j), P(k + 1, j), P(k, j + 1), P(k + 1, j + 1), j, true);
                if (j + 1 < last || !piece_.closed)
                    continue;
                Patch(P(k, last), P(k + 1, last), P(k, 0), P(k + 1, 0), j, false);
                if (k == 0 && owner_.type != kEdgingObj && piece_.capped)
                    Cap(P(0, 0), false);
            }
        }
        if (piece_.closed && piece_.capped)
            Cap(P(rings_ - 1, 0), true);
        if (gridPlane_ && gCurPlaneObject)
            AppendPlaneObject(gCurPlaneObject, &owner_);
        gCurPlaneObject = nullptr;
    }

private:
    Poinz* P(int32_t ring, int32_t index) const { return points_[static_cast<size_t>(ring * perRing_ + index)]; }

    void Patch(Poinz* a, Poinz* b, Poinz* c, Poinz* d, int32_t j, bool carve)
    {
        if (!gCurPlaneObject)
            gCurPlaneObject = CreatePlaneObject();
        if (!gCurPlaneObject)
            return;
        SetOpeningBaseElevation(gCurPlaneObject);
        ApplyPatchSurface(*gCurPlaneObject, piece_);
        RenderBicubicSurface(a, b, c, d, &owner_);
        PlaneObject* face = gCurPlaneObject;
        if (carve && face && face->firstPlane && owner_.type == kWallObj) {
            gConstructionHooks.CarveWindowsAndDoors(&piece_, &owner_, a, b, c, d, j, face->firstPlane);
            // The face is what the carver worked on, whatever it left behind.
            gCurPlaneObject = face;
        }
        FinishPatch();
    }

    void FinishPatch()
    {
        PlaneObject* object = gCurPlaneObject;
        if (!object)
            return;
        if (!object->firstPlane) {
            DeletePlaneObject(object);
            gCurPlaneObject = nullptr;
            return;
        }
        if (gridPlane_)
            return;  // a grid plane gathers all its patches in one plane object
        ApplyPatchAlpha(*object, piece_);
        AppendPlaneObject(object, &owner_);
        gCurPlaneObject = nullptr;
    }

    // The flat cap through one ring: the first ring's faces the other way.
    void Cap(Poinz* ringStart, bool lastRing)
    {
        // A grid plane still gathering stays in gCurPlaneObject meanwhile.
        ScopedGlobal<PlaneObject*> cap(gCurPlaneObject, CreatePlaneObject());
        PlaneObject* object = gCurPlaneObject;
        if (!object)
            return;
        {
            // Of the caps only a roof-panel plane's top counts as a top surface.
            ScopedGlobal<uint8_t> top(gRenderingTopSegment, lastRing && piece_.type == kRoofPanelPlaneObj ? 1 : 0);
            RenderPlanarSurface(ringStart, perRing_, !lastRing, &piece_);
        }
        if (!object->firstPlane) {
            DeletePlaneObject(object);
            return;
        }
        ApplyPatchSurface(*object, piece_);
        if (piece_.type == kSolidObj && piece_.subtype == kWallSolidSubtype) {
            object->planeKind = kWallSolidPlane;
            object->baseElevation = 0.0f;
            if (lastRing && gBase2DObject && gBase2DObject->firstPoint)
                object->baseElevation = gBase2DObject->firstPoint->segmentBaseElevation;
        }
        AppendPlaneObject(object, &owner_);
        if (object->surfaceCode == kRoofPanelPlaneObj)
            gConstructionHooks.CarveAllRoofPanelAttachments(gBase2DObject, object->firstPlane, lastRing ? 1 : 0);
    }

    Objex& piece_;
    Objex& owner_;
    std::vector<Poinz*> points_;
    int32_t rings_;
    int32_t perRing_;
    bool gridPlane_;
};

// The first `count` points of the piece; fewer when its list is shorter.
std::vector<Poinz*> CollectPoints(const Objex& piece, int32_t count)
{
    std::vector<Poinz*> points;
    points.reserve(static_cast<size_t>(count));
    for (Poinz* p = piece.firstPoint; p && static_cast<int32_t>(points.size()) < count; p = p->next)
        points.push_back(p);
    return points;
}

void RenderRingsPiece(Objex& piece, Objex& owner)
{
    const int32_t rings = piece.ringCount;
    const int32_t perRing = piece.pointCount / rings;
    std::vector<Poinz*> points = CollectPoints(piece, rings * perRing);
    // Counts come from files: a list shorter than they say converts nothing.
    if (static_cast<int32_t>(points.size()) < rings * perRing)
        return;
    RingConversion(piece, owner, std::move(points), rings, perRing).Run();
}

// ---- the kinds of RenderSingleObject ----

void RenderWall(Objex* wall)
{
    const bool interior = wall->altColor.red != 0;
    if (wall->pointCount > 2 && !interior) {
        // The area the wall encloses, at the top of its floor depth and, on a
        // floor, at its bottom.
        ScopedGlobal<uint8_t> closed(wall->closed, 1);
        ScopedGlobal<uint8_t> capped(wall->capped, 1);
        ScopedGlobal<void*> owner(wall->sourceObject, nullptr);
        ScopedGlobal<int16_t> retyped(wall->type, kWallTopOutlineObj);
        SetTextureFaceUV(wall);
        SetObjectPointLengths(wall);
        RenderObject(wall);
        if (wall->layer) {
            wall->type = kWallBottomOutlineObj;
            RenderObject(wall);
        }
    }
    for (Objex* piece = FirstBuilt3DPiece(wall); piece; piece = piece->next) {
        if (piece->subtype == kWallCapSubtype)
            gActual3DObject = piece;
        RenderObject(piece);
    }
    for (Objex* child = wall->firstChild; child; child = child->next) {
        gActual3DObject = child;
        for (Objex* piece = FirstAttachmentPiece(*child); piece; piece = piece->next)
            RenderObject(piece);
    }
}

void RenderFloor(Objex* floor)
{
    RenderAs(floor, kFloorUndersideObj);
    RenderObject(floor);
    if (floor->param3 <= 0.0f)
        return;
    const bool piecesAtFloorElevation =
        floor->subtype == kElevatedPieceGroup || floor->subtype == kSunkenFloorSubtype;
    for (Objex* piece = FirstBuilt3DPiece(floor); piece; piece = piece->next) {
        gActual3DObject = piece;
        if (piecesAtFloorElevation) {
            ScopedGlobal<float> elevation(piece->baseElevation, floor->baseElevation);
            RenderObject(piece);
        } else {
            RenderObject(piece);
        }
    }
}

// Floor cut-outs and cabinet pieces: a second surface, then the object, then
// its pieces when it has a thickness.
void RenderTwiceThenPieces(Objex* object, int16_t secondType)
{
    RenderAs(object, secondType);
    RenderObject(object);
    if (object->param3 > 0.0f)
        RenderPieces(FirstBuilt3DPiece(object));
}

void RenderRoof(Objex* roof)
{
    RenderPieces(FirstBuilt3DPiece(roof));
    for (Objex* child = roof->firstChild; child; child = child->next) {
        if (child->type != kSkylightObj || !child->typeData)
            continue;
        const auto* record = static_cast<const RoofAttachmentRecord*>(child->typeData);
        for (Objex* piece = record->symbolList; piece; piece = piece->next) {
            if (piece->type == kOpeningPiece19Obj || piece->type == kOpeningPiece128Obj ||
                piece->type == kOpeningPiece900Obj) {
                gActual3DObject = child;
                RenderObject(piece);
            }
        }
    }
}

// An edging's blocks stand on the terrain: each piece moves so that its first
// point lies on it.
void RenderEdging(Objex* edging)
{
    for (Objex* piece = FirstBuilt3DPiece(edging); piece; piece = piece->next) {
        gActual3DObject = piece;
        if (edging->followsTerrain && piece->firstPoint) {
            const Vector3& first = piece->firstPoint->position;
            const float dy = GetTopoElevationAtGridPt(first.x, first.z) - first.y;
            for (Poinz* p = piece->firstPoint; p; p = p->next)
                p->position.y += dy;
        }
        RenderObject(piece);
    }
}

void RenderExcavation(Objex* cut)
{
    if (cut->pointCount > 2) {
        cut->closed = 1;
        cut->capped = 1;
        {
            ScopedGlobal<int16_t> retyped(cut->type, kExcavationOutlineObj);
            SetTextureFaceUV(cut);
            SetObjectPointLengths(cut);
            RenderObject(cut);
        }
        cut->capped = 0;
    }
    RenderObject(FirstBuilt3DPiece(cut));
}

void ForEachDescendantPoint(Objex* object, float dy)
{
    for (Objex* child = object->firstChild; child; child = child->next) {
        for (Poinz* p = child->firstPoint; p; p = p->next)
            p->position.y += dy;
        ForEachDescendantPoint(child, dy);
        RecomputeObjectBounds(child);
    }
}

// Puts the group's lowest point on the terrain under its middle. The bounds
// are measured afresh, so a second rebuild finds the group in place and
// moves nothing.
void SettleGroupOnTerrain(Objex* group)
{
    Float3DRect box = EmptyBounds3D();
    GetObject3DBounds(group, false, &box, false);
    if (box.floatBottom < box.floatTop)
        return;  // no points
    const float terrain =
        GetTopoElevationAtGridPt((box.floatLeft + box.floatRight) / 2.0f, (box.floatBack + box.floatFront) / 2.0f);
    const float dy = terrain - box.floatBottom;
    if (std::fabs(dy) < kTerrainSettleTolerance)
        return;
    ForEachDescendantPoint(group, dy);
    RecomputeObjectBounds(group);
}

void RenderGroup(Objex* group, const DocState& settings)
{
    if (group->subtype == kMeshGroup) {
        if (group->followsTerrain) {
            const Float3DRect& box = group->bounds3D;
            const float terrain = GetTopoElevationAtGridPt((box.floatLeft + box.floatRight) / 2.0f,
                                                           (box.floatBack + box.floatFront) / 2.0f);
            group->baseElevation = -ConvertScreenToWorld(terrain, &settings, false);
        }
        RenderFgProObject(group);
        return;
    }
    // The children are built by their own calls.
    const Objex* first = group->firstChild;
    if (first && (first->type == kImportedSolidObj || first->type == kCabinetPieceObj) && group->followsTerrain)
        SettleGroupOnTerrain(group);
}

void RenderByType(Objex* object)
{
    switch (object->type) {
    case kWallObj: RenderWall(object); return;
    case kFloorObj: RenderFloor(object); return;
    case kRoofObj:
    case kRoofPanelObj: RenderRoof(object); return;
    case kPathwayObj:
    case kFenceObj:
    case kStaircaseObj:
    case kRailingObj:
    case kPhotoObj:
    case kCeilingObj: RenderPieces(FirstBuilt3DPiece(object)); return;
    case kEdgingObj: RenderEdging(object); return;
    case kFloorCutoutObj: RenderTwiceThenPieces(object, kFloorCutoutFillObj); return;
    case kDeckObj:
        RenderPieces(FirstBuilt3DPiece(object));
        gActual3DObject = object;
        RenderObject(object);
        return;
    case kExcavationObj: RenderExcavation(object); return;
    case kCabinetPieceObj: RenderTwiceThenPieces(object, kCabinetSecondFaceObj); return;
    case kElevatedPieceObj:
        if (object->subtype == kPoolOutlineSubtype)
            RenderObject(object);
        return;
    default: break;
    }
    if (IsFixedComponentPieceType(object->type)) {
        for (Objex* piece = object->firstCompanion; piece; piece = piece->next)
            RenderObject(piece);
        return;
    }
    RenderObject(object);
}

}  // namespace

constinit Replaceable<void()> RenderAllLayers(&HostRenderAllLayers);

void HostRenderAllLayers()
{
    gRefreshRender = 1;
    gForceRenderObjectNow = 0;
    // The scene may point into records that were just replaced: it goes now,
    // even when the new one has to wait for the 3D view.
    DeleteAllRendererObjects();
    gRenderHooks.ResetFinalColorCaches();
    if (!gShellServices.IsLiveViewVisible()) {
        gRenderOnShow = 1;
        return;
    }
    gRenderOnShow = 0;
    gShellServices.ResetAnimatedLVStatus();
    gShellServices.InitializeAnimatedLVStatus();
    for (Layer* layer = GetLayerFromName("First Floor"); layer; layer = layer->next)
        RenderLayer(layer);
    gShellServices.ResetAnimatedLVStatus();
}

bool HostRenderLayerShowsStatus() { return true; }

constinit Replaceable<bool()> RenderLayerShowsStatus(&HostRenderLayerShowsStatus);

void RenderLayer(Layer* layer)
{
    if (!gShellServices.IsLiveViewVisible()) {
        gRenderOnShow = 1;
        return;
    }
    gRenderOnShow = 0;
    if (!layer || !layer->visible || !layer->firstObject)
        return;
    if (RenderLayerShowsStatus())
        gShellServices.SetLVStatusString(Localized("Preparing LiveView"));
    for (Objex* object = layer->firstObject; object; object = object->next)
        RenderEntireObject(object);
}

void RenderEntireObject(Objex* object)
{
    if (!SceneBuildAllowed() || !object)
        return;
    DeleteRendererObject(object);
    RenderSingleObject(object);
    for (Objex* child = object->firstChild; child; child = child->next) {
        DeleteRendererObject(child);
        RenderEntireObject(child);
    }
}

void ReRenderObject(Objex* object)
{
    if (!SceneBuildAllowed())
        return;
    DeleteRendererObject(object);
    RenderSingleObject(object);
}

void RenderSingleObject(Objex* object)
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    gRefreshRender = 1;
    if (!SceneBuildAllowed() || !object)
        return;
    {
        ConversionScope scope(object);
        if (object->type == kGroupObj)
            RenderGroup(object, *settings);
        else
            RenderByType(object);
    }
    object->needsRender = 0;
    ResetSceneDisplayList();
}

void RenderObject(Objex* piece)
{
    if (!CurrentDocState() || !SceneBuildAllowed() || !piece)
        return;
    gCurPlaneObject = nullptr;
    // Ring counts come from files: none, or more rings than points, converts nothing.
    if (IsConvertedType(piece->type) && piece->ringCount > 0 && piece->ringCount <= piece->pointCount) {
        piece->needsRender = 0;
        Objex* owner = PieceOwner(piece);
        if (piece->ringCount == 1)
            RenderOutlinePiece(*piece, *owner);
        else
            RenderRingsPiece(*piece, *owner);
    }
    for (Objex* child = piece->firstChild; child; child = child->next)
        RenderObject(child);
}
