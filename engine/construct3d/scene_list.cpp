#include "engine/construct3d/scene_list.h"

#include "engine/construct3d/triangulation.h"
#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/model/terrain_elevation.h"
#include "engine/model/type_data.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

PlaneObjectList gGLPlaneObjects;
PlaneObjectList gGLTopoTrimPlaneObjects;
PlaneObject* gCurPlaneObject = nullptr;
Objex* gBase2DObject = nullptr;
Objex* gActual3DObject = nullptr;

namespace {

// Types whose surfaces are seen from both sides: slabs, solids, glass, stairs,
// railings, fences, decks, ground surfaces, trim, cabinets, photos, fillers.
constexpr int16_t kDoubleSidedTypes[] = {
    kFloorObj, kImportedSolidObj, kOpeningPiece18Obj, kOpeningPiece19Obj, kPropertyLineObj, kPathwayObj,
    kPathSurfaceObj, kFenceObj, kFillObj, kGroundFillObj, kWallTopOutlineObj, kRoofPanelPlaneObj,
    kCurvedSurfaceObj, kComponentSymbolPieceObj, kFloorCutoutFillObj, kOpeningPiece128Obj, kPhotoPanelObj,
    kCabinetPieceObj, kCustomAttachmentPieceObj, kOpeningPiece900Obj,
};
// And the run from staircases to skirting (stair pieces, fireplace planes,
// railings, floor cut-outs, decks), but for roof undersides.
constexpr int16_t kDoubleSidedRunFirst = kStaircaseObj;
constexpr int16_t kDoubleSidedRunLast = kSkirtingObj;

constexpr int16_t kSingleSided = 1;
constexpr int16_t kDoubleSided = 2;

bool IsDoubleSidedType(int16_t type)
{
    if (type >= kDoubleSidedRunFirst && type <= kDoubleSidedRunLast)
        return type != kRoofFace41Obj;
    return std::find(std::begin(kDoubleSidedTypes), std::end(kDoubleSidedTypes), type) !=
           std::end(kDoubleSidedTypes);
}

// Billboards of plants and photo pictures are drawn as they are.
bool IsTriangulatedKind(int16_t planeKind)
{
    return planeKind != kPlantBillboardPlane && planeKind != kUserPlantBillboardPlane &&
           planeKind != kPhotoPicturePlane;
}

// The plane objects of the scene list by the plan object they were made
// from, chained through nextOfBase, so that rebuilding one object never walks
// the whole scene.
class SceneIndex {
public:
    void Add(PlaneObject* object)
    {
        const Objex* base = object->baseObject;
        if (!base)
            return;
        object->nextOfBase = nullptr;
        if (base != lastBase_) {
            lastBase_ = base;
            lastChain_ = &byBase_[base];
        }
        if (lastChain_->last)
            lastChain_->last->nextOfBase = object;
        else
            lastChain_->first = object;
        lastChain_->last = object;
    }

    // Hands over the first plane object of one plan object's chain and
    // forgets the chain.
    PlaneObject* Take(const Objex* base)
    {
        auto found = byBase_.find(base);
        if (found == byBase_.end())
            return nullptr;
        PlaneObject* first = found->second.first;
        byBase_.erase(found);
        if (lastBase_ == base) {
            lastBase_ = nullptr;
            lastChain_ = nullptr;
        }
        return first;
    }

    void Clear()
    {
        byBase_.clear();
        lastBase_ = nullptr;
        lastChain_ = nullptr;
    }

private:
    struct Chain {
        PlaneObject* first = nullptr;
        PlaneObject* last = nullptr;
    };
    std::unordered_map<const Objex*, Chain> byBase_;
    // Objects are built one at a time: their plane objects come in a row.
    const Objex* lastBase_ = nullptr;
    Chain* lastChain_ = nullptr;
};

SceneIndex& Index()
{
    static SceneIndex index;
    return index;
}

void ResetSceneGlobals()
{
    // Plane objects are derived data: a fresh start drops them.
    Index().Clear();
    DeletePlaneObjectChain(gGLPlaneObjects.first);
    DeletePlaneObjectChain(gGLTopoTrimPlaneObjects.first);
    gGLPlaneObjects = {};
    gGLTopoTrimPlaneObjects = {};
    gCurPlaneObject = nullptr;
    gBase2DObject = nullptr;
    gActual3DObject = nullptr;
}
const bool sRegistered = RegisterGlobalsReset(&ResetSceneGlobals);

template <typename Visit>
void ForEachScenePlaneObject(Visit visit)
{
    for (const PlaneObject* object = gGLPlaneObjects.first; object; object = object->next) {
        visit(*object);
        for (const PlaneObject* child = object->childPlanes; child; child = child->next)
            visit(*child);
        for (const PlaneObject* attachment = object->attachmentPlanes; attachment; attachment = attachment->next)
            visit(*attachment);
    }
}

}  // namespace

int16_t PlaneSidedness(const Objex* owner)
{
    if (!owner)
        return kSingleSided;
    if (owner->type == kRoofObj)
        return owner->fillPattern == 0 ? kSingleSided : kDoubleSided;
    return IsDoubleSidedType(owner->type) ? kDoubleSided : kSingleSided;
}

void AppendPlaneObject(PlaneObject* object, Objex* owner)
{
    if (!object || !owner || !gCurDocument || !gCurDocument->itsDocState)
        return;
    object->ownerObject = owner;
    object->baseObject = gBase2DObject;
    object->actualObject = gActual3DObject;
    if (gActual3DObject)
        object->actualType = gActual3DObject->type;
    ElevatePlaneObject(object, gBase2DObject);
    object->sidedness = PlaneSidedness(owner);
    if (IsTriangulatedKind(object->planeKind) && owner->type != kRoofObj)
        R3DTriangulatePlaneObject(object);
    LinkScenePlaneObject(object);
}

void LinkScenePlaneObject(PlaneObject* object)
{
    if (!object)
        return;
    LinkPlaneObject(gGLPlaneObjects, object);
    Index().Add(object);
    gDisableRenderInterrupt = 1;
}

void AppendPlaneObjectAttachment(PlaneObject* object, PlaneObject* host)
{
    if (!object || !host)
        return;
    ElevatePlaneObject(object, gBase2DObject);
    object->sidedness = kDoubleSided;
    object->ownerObject = gBase2DObject;
    object->baseObject = gBase2DObject;
    object->actualObject = gActual3DObject;
    if (gBase2DObject)
        object->actualType = gBase2DObject->type;
    R3DTriangulatePlaneObject(object);
    LinkPlaneObject(host->attachmentPlanes, object);
}

void AppendPlaneObjectChild(PlaneObject* object, PlaneObject* host)
{
    if (!object || !host)
        return;
    ElevatePlaneObject(object, gBase2DObject);
    object->sidedness = kDoubleSided;
    LinkPlaneObject(host->childPlanes, object);
}

void DeleteRendererObject(Objex* object)
{
    if (!object || !gGLPlaneObjects.first)
        return;
    ResetSceneDisplayList();
    PlaneObject* next = nullptr;
    for (PlaneObject* planeObject = Index().Take(object); planeObject; planeObject = next) {
        next = planeObject->nextOfBase;
        UnlinkPlaneObject(gGLPlaneObjects, planeObject);
        DeletePlaneObject(planeObject);
    }
}

void DropBuilt3DPieces(Objex* owner)
{
    if (!owner || !HasBuilt3DPieces(owner->type))
        return;
    DeleteRendererObject(owner);
    DeleteObjectList(static_cast<Objex*>(owner->typeData));
    owner->typeData = nullptr;
}

void DeleteAllRendererObjects()
{
    if (!gGLPlaneObjects.first)
        return;
    ResetSceneDisplayList();
    Index().Clear();
    DeletePlaneObjectChain(gGLPlaneObjects.first);
    gGLPlaneObjects = {};
}

bool SceneHasPlaneObjects() { return gGLPlaneObjects.first != nullptr; }

std::vector<ScenePlaneTexture> ScenePlaneTextures()
{
    std::vector<ScenePlaneTexture> textures;
    ForEachScenePlaneObject([&textures](const PlaneObject& object) {
        textures.push_back({object.planeKind, object.surfaceMaterial.textureID, object.faceMaterial.textureID});
    });
    return textures;
}

// ---- requests to the renderer and the 3D view panel ----

void ResetSceneDisplayList() { gRenderHooks.DeleteSceneDisplayList(); }

int RenderLoop()
{
    gRefreshRender = 1;
    gShellServices.SetLiveViewNeedsDisplay();
    return 1;
}

bool SceneBuildAllowed()
{
    if (!gGLPlaneObjects.first || gRenderOnShow)
        gForceRenderObjectNow = 0;
    if (gForceRenderObjectNow)
        return true;
    if (!gShellServices.IsLiveViewVisible()) {
        gRenderOnShow = 1;
        return false;
    }
    gRenderOnShow = 0;
    return true;
}
