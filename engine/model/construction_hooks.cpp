#include "engine/model/construction_hooks.h"

#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/hooks.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"

#include <cstddef>
#include <new>
#include <string>

namespace {
void RecordObject(std::string_view name, const Objex* object) { RecordHookCall(name, PointerDetail(object)); }

void RecordUpdate3DWall(Objex* wall) { RecordObject("Update3DWall", wall); }

int RecordUpdateAllWallAttachments(Objex* wall)
{
    RecordObject("UpdateAllWallAttachments", wall);
    return 0;
}

int RecordUpdateCustomAttachment(Objex* opening)
{
    RecordObject("UpdateCustomAttachment", opening);
    return 0;
}

int RecordBuildOwedFrame(Objex* opening)
{
    RecordObject("BuildOwedFrame", opening);
    return 0;
}

void RecordUpdate3DRoof(Objex* roof) { RecordObject("Update3DRoof", roof); }
void RecordUpdate3DRoofPanel(Objex* panel) { RecordObject("Update3DRoofPanel", panel); }
void RecordUpdate3DCeiling(Objex* ceiling) { RecordObject("Update3DCeiling", ceiling); }
void RecordUpdate3DDeck(Objex* deck) { RecordObject("Update3DDeck", deck); }
void RecordUpdate3DFloorSkirting(Objex* object) { RecordObject("Update3DFloorSkirting", object); }
void RecordUpdate3DPath(Objex* path) { RecordObject("Update3DPath", path); }
void RecordUpdateEdgingObject(Objex* edging) { RecordObject("UpdateEdgingObject", edging); }
void RecordUpdateFenceObject(Objex* fence) { RecordObject("UpdateFenceObject", fence); }
void RecordUpdateStairObject(Objex* staircase) { RecordObject("UpdateStairObject", staircase); }
void RecordUpdateRailObject(Objex* railing) { RecordObject("UpdateRailObject", railing); }
void RecordUpdate3DPhoto(Objex* photo) { RecordObject("Update3DPhoto", photo); }
void RecordUpdate3DTopoCutoutDepthObject(Objex* excavation)
{
    RecordObject("Update3DTopoCutoutDepthObject", excavation);
}
void RecordUpdateFixedComponent(Objex* piece) { RecordObject("UpdateFixedComponent", piece); }
void RecordUpdateAllRoofAttachments(Objex* roof) { RecordObject("UpdateAllRoofAttachments", roof); }
void RecordAdjustTheCabinetObjectElevation(Objex* object)
{
    RecordObject("AdjustTheCabinetObjectElevation", object);
}

void RecordDoGetFacet3DBounds(Objex* group, bool selectedOnly, Float3DRect*)
{
    RecordHookCall("DoGetFacet3DBounds", PointerDetail(group) + (selectedOnly ? " selected" : ""));
}

void RecordRotateFacetList(Objex* object, const TransformRecord*) { RecordObject("RotateFacetList", object); }
void RecordTranslateFacetList(Objex* object, const TransformRecord*) { RecordObject("TranslateFacetList", object); }

void RecordFlipFacetData(Objex* object, bool aboutVerticalLine)
{
    RecordHookCall("FlipFacetData", PointerDetail(object) + (aboutVerticalLine ? " 1" : " 0"));
}

void RecordFlipPlanObjectFacetList(Objex* object, int32_t command)
{
    RecordHookCall("FlipPlanObjectFacetList", PointerDetail(object) + " " + std::to_string(command));
}

void RecordNudgeFacetData(Objex* group, float, int) { RecordObject("NudgeFacetData", group); }

void RecordGetCustomSkylightBounds(Objex* skylight, FloatRect*) { RecordObject("GetCustomSkylightBounds", skylight); }

void RecordCreateCustomSkylightBoundsPoints(Objex* skylight, const FloatRect*)
{
    RecordObject("CreateCustomSkylightBoundsPoints", skylight);
}

void RecordCreateCustomSkylightSymbols(Objex* skylight, float, float, float)
{
    RecordObject("CreateCustomSkylightSymbols", skylight);
}

void RecordCreateSkylightFillerPlane(Objex* skylight, int flag)
{
    RecordHookCall("CreateSkylightFillerPlane", PointerDetail(skylight) + " " + std::to_string(flag));
}

Objex* RecordConnectWallPoint(Objex* wall, Poinz* point)
{
    RecordHookCall("ConnectWallPoint", PointerDetail(wall) + " " + PointerDetail(point));
    return wall;
}

int RecordAddDeckSteps(Objex* deck, Poinz* a, Poinz* b)
{
    RecordHookCall("AddDeckSteps", PointerDetail(deck) + " " + PointerDetail(a) + " " + PointerDetail(b));
    return 0;
}

void RecordCarveWindowsAndDoors(Objex* solid, Objex* wall, Poinz*, Poinz*, Poinz*, Poinz*, int32_t faceIndex, Plane*)
{
    RecordHookCall("CarveWindowsAndDoors",
                   PointerDetail(solid) + " " + PointerDetail(wall) + " " + std::to_string(faceIndex));
}

void RecordCarveAllRoofAttachments(Objex* roof, Plane* polygons, int32_t faceNumber, int top)
{
    RecordHookCall("CarveAllRoofAttachments", PointerDetail(roof) + " " + PointerDetail(polygons) + " " +
                                                  std::to_string(faceNumber) + " " + std::to_string(top));
}

void RecordCarveAllRoofPanelAttachments(Objex* panel, Plane* polygons, int top)
{
    RecordHookCall("CarveAllRoofPanelAttachments",
                   PointerDetail(panel) + " " + PointerDetail(polygons) + " " + std::to_string(top));
}
}  // namespace

constexpr ConstructionHooks kRecordingConstructionHooks{
    .Update3DWall = &RecordUpdate3DWall,
    .UpdateAllWallAttachments = &RecordUpdateAllWallAttachments,
    .UpdateCustomAttachment = &RecordUpdateCustomAttachment,
    .BuildOwedFrame = &RecordBuildOwedFrame,
    .Update3DRoof = &RecordUpdate3DRoof,
    .Update3DRoofPanel = &RecordUpdate3DRoofPanel,
    .Update3DCeiling = &RecordUpdate3DCeiling,
    .Update3DDeck = &RecordUpdate3DDeck,
    .Update3DFloorSkirting = &RecordUpdate3DFloorSkirting,
    .Update3DPath = &RecordUpdate3DPath,
    .UpdateEdgingObject = &RecordUpdateEdgingObject,
    .UpdateFenceObject = &RecordUpdateFenceObject,
    .UpdateStairObject = &RecordUpdateStairObject,
    .UpdateRailObject = &RecordUpdateRailObject,
    .Update3DPhoto = &RecordUpdate3DPhoto,
    .Update3DTopoCutoutDepthObject = &RecordUpdate3DTopoCutoutDepthObject,
    .UpdateFixedComponent = &RecordUpdateFixedComponent,
    .UpdateAllRoofAttachments = &RecordUpdateAllRoofAttachments,
    .AdjustTheCabinetObjectElevation = &RecordAdjustTheCabinetObjectElevation,
    .DoGetFacet3DBounds = &RecordDoGetFacet3DBounds,
    .RotateFacetList = &RecordRotateFacetList,
    .TranslateFacetList = &RecordTranslateFacetList,
    .FlipFacetData = &RecordFlipFacetData,
    .FlipPlanObjectFacetList = &RecordFlipPlanObjectFacetList,
    .NudgeFacetData = &RecordNudgeFacetData,
    .GetCustomSkylightBounds = &RecordGetCustomSkylightBounds,
    .CreateCustomSkylightBoundsPoints = &RecordCreateCustomSkylightBoundsPoints,
    .CreateCustomSkylightSymbols = &RecordCreateCustomSkylightSymbols,
    .CreateSkylightFillerPlane = &RecordCreateSkylightFillerPlane,
    .ConnectWallPoint = &RecordConnectWallPoint,
    .AddDeckSteps = &RecordAddDeckSteps,
    .CarveWindowsAndDoors = &RecordCarveWindowsAndDoors,
    .CarveAllRoofAttachments = &RecordCarveAllRoofAttachments,
    .CarveAllRoofPanelAttachments = &RecordCarveAllRoofPanelAttachments,
};

constinit ConstructionHooks gConstructionHooks = kRecordingConstructionHooks;

namespace {
int sDeferredWallDimensions = 0;
bool sWallDimensionsOwed = false;
const DocumentModel* sDeferredDocument = nullptr;
// Its room is kept from read to read; given up for the read when it cannot grow.
std::vector<DeferredWallDimensions::Appended> sAppended;

// The walls kept on the first layer a noting read kept an object on: the
// first sKeptCount notes are that layer's. kTaking until an object of another
// layer is noted (the read has moved on: any object it put on the first
// layer after that is one too many for the list that was kept).
enum class Keeping : uint8_t { kNone, kTaking, kClosed };
Keeping sKeeping = Keeping::kNone;
const Layer* sKeptLayer = nullptr;
std::size_t sKeptCount = 0;
std::vector<DeferredWallDimensions::KeptSegment> sKeptSegments;
std::vector<DeferredWallDimensions::KeptDimension> sKeptDimensions;
// The model's change stamp when the last object was kept, on any layer.
uint64_t sKeptStamp = 0;
bool sVerifyKeptWalls = false;

void StopKeeping()
{
    sKeeping = Keeping::kNone;
    sKeptLayer = nullptr;
    sKeptCount = 0;
    sKeptSegments.clear();
    sKeptDimensions.clear();
}

// Counts an object just noted, and takes a wall's segments.
void KeepObject(Objex* object)
{
    if (sKeptCount == 0) {
        sKeptLayer = object->layer;
    } else if (object->layer != sKeptLayer) {
        sKeeping = Keeping::kClosed;
        return;
    }
    ++sKeptCount;
    if (object->type != kWallObj)
        return;
    if (!object->firstPoint) {
        // The walls are told from the others by their first point.
        StopKeeping();
        return;
    }
    for (Poinz* u = object->firstPoint; u; u = u->next) {
        const Poinz* v = WallSegmentEnd(object, u);
        if (!v)
            break;
        sKeptSegments.push_back({object, u, v, u->position.x, u->position.z, v->position.x, v->position.z});
    }
    for (Objex* child = object->firstChild; child; child = child->next) {
        if (child->type == kComponentObj && child->subtype == kWallDimensionComponent)
            sKeptDimensions.push_back({child, object});
    }
}

// Whether the layer's objects are exactly `kept`, in order. Each record is
// read only once the link before it has shown it to be in the list; the
// links far enough on for some dozens to be on their way at once are asked
// for early, their addresses being known.
bool StillTheList(const Layer* layer, std::span<const DeferredWallDimensions::Appended> kept)
{
    if (kept.empty() || layer->firstObject != kept.front().object)
        return false;
    constexpr std::size_t kAhead = 64;
    const std::size_t count = kept.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            __builtin_prefetch(&kept[i + kAhead].object->next);
        const Objex* after = i + 1 < count ? kept[i + 1].object : nullptr;
        if (kept[i].object->next != after)
            return false;
    }
    return true;
}
}  // namespace

// Sets what the header reads inline (Noting), and resets the whole state.
struct DeferredWallDimensionsState {
    static void SetNoting(bool noting) { DeferredWallDimensions::noting_ = noting; }
    static void Reset()
    {
        sDeferredWallDimensions = 0;
        sWallDimensionsOwed = false;
        sDeferredDocument = nullptr;
        sAppended.clear();
        SetNoting(false);
        StopKeeping();
        sKeptStamp = 0;
    }
};

namespace {
const bool sRegistered = RegisterGlobalsReset(&DeferredWallDimensionsState::Reset);
}  // namespace

DeferredWallDimensions::DeferredWallDimensions(bool noteAppended)
{
    if (sDeferredWallDimensions++ == 0) {
        sDeferredDocument = gCurDocument;
        sAppended.clear();
        DeferredWallDimensionsState::SetNoting(noteAppended);
        StopKeeping();
        if (noteAppended)
            sKeeping = Keeping::kTaking;
    }
}

DeferredWallDimensions::~DeferredWallDimensions()
{
    if (--sDeferredWallDimensions > 0)
        return;
    sDeferredDocument = nullptr;
    if (sWallDimensionsOwed) {
        sWallDimensionsOwed = false;
        gConstructionHooks.UpdateAllWallAttachments(nullptr);
    }
    sAppended.clear();
    DeferredWallDimensionsState::SetNoting(false);
    StopKeeping();
}

void DeferredWallDimensions::NoteAppended(Objex* object)
{
    if (!noting_ || !object)
        return;
    const Poinz* first = object->type == kWallObj ? object->firstPoint : nullptr;
    try {
        sAppended.push_back({object, first, first ? first->next : nullptr});
        if (sKeeping == Keeping::kTaking)
            KeepObject(object);
    } catch (const std::bad_alloc&) {
        // A guide and a shortcut only: the walk goes without them.
        sAppended.clear();
        DeferredWallDimensionsState::SetNoting(false);
        StopKeeping();
    }
    sKeptStamp = gModelChangeStamp;
}

const std::vector<DeferredWallDimensions::Appended>& DeferredWallDimensions::AppendedObjects() { return sAppended; }

std::optional<DeferredWallDimensions::KeptWalls> DeferredWallDimensions::KeptWallsOf(const Layer* layer)
{
    if (sKeeping == Keeping::kNone || sDeferredWallDimensions != 0 || !layer || layer != sKeptLayer ||
        gModelChangeStamp != sKeptStamp)
        return std::nullopt;
    const std::span<const Appended> objects(sAppended.data(), sKeptCount);
    if (!StillTheList(layer, objects))
        return std::nullopt;
    return KeptWalls{objects, sKeptSegments, sKeptDimensions};
}

void DeferredWallDimensions::SetKeptWallsVerified(bool verified) { sVerifyKeptWalls = verified; }

bool DeferredWallDimensions::KeptWallsVerified() { return sVerifyKeptWalls; }

bool DeferredWallDimensions::Defer()
{
    if (sDeferredWallDimensions <= 0)
        return false;
    sWallDimensionsOwed = true;
    return true;
}

const DocumentModel* DeferredWallDimensions::Document() { return sDeferredDocument; }
