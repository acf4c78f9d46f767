#include "engine/fileformats/object_section.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/cabinet_state.h"
#include "engine/fileformats/layer_record.h"
#include "engine/fileformats/object_fillins.h"
#include "engine/fileformats/object_header.h"
#include "engine/fileformats/object_validity.h"
#include "engine/fileformats/palette_links.h"
#include "engine/fileformats/stream_fields.h"
#include "engine/fileformats/stream_tags.h"
#include "engine/fileformats/type_data.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/library_hooks.h"
#include "engine/model/type_data.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/view_state.h"
#include "engine/model/deleting.h"
#include "engine/model/groups_floors.h"
#include "engine/model/selection.h"
#include "engine/model/view_layers.h"
#include "engine/model/bounds.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/projection.h"
#include "engine/model/texture_coords.h"

#include <cstring>

constinit Replaceable<Objex*(Layer*, bool)> ReadAnObject(&HostReadAnObject);

uint8_t gOpenSymbol = 0;
uint8_t gReadingTopoLayer = 0;
uint8_t gCabinetOpen = 0;
uint8_t gUpdateID = 0;

namespace {

constexpr int32_t kCustomPlantSubtype = 153;

// Object records nest through groups' children, trim profiles, attachment
// parts and side profiles; a damaged file must not nest them without end.
constexpr int kMaxObjectNesting = 32;
int sObjectNesting = 0;

// The extent the check of the host's last object read measured of its
// points, for its texture coordinates (ReadSectionObject): nothing moves
// them between the two.
struct MeasuredAtRead {
    const Objex* object = nullptr;
    FaceExtent extent{};
};
MeasuredAtRead sMeasuredAtRead;

void ResetSectionGlobals()
{
    gOpenSymbol = 0;
    gReadingTopoLayer = 0;
    gCabinetOpen = 0;
    gUpdateID = 0;
    sObjectNesting = 0;
}

const bool sRegistered = RegisterGlobalsReset(&ResetSectionGlobals);

class NestingGuard {
public:
    NestingGuard() { ++sObjectNesting; }
    ~NestingGuard() { --sObjectNesting; }
    bool TooDeep() const { return sObjectNesting > kMaxObjectNesting; }
};

bool IsFixedComponentType(int16_t type)
{
    return type == 68 || type == 69 || type == 71 || type == 72 || (type >= 79 && type <= 82) || type == 88 ||
           type == 98 || type == 110 || (type >= 117 && type <= 123) || (type >= 146 && type <= 152);
}

// ---- view from layer records ----

void SetReadView(float xAngle, float yAngle, int16_t code)
{
    gXViewAngle = xAngle;
    gYViewAngle = yAngle;
    gPerspective = 0;
    if (DocState* settings = CurrentDocState())
        settings->viewOrientation = code;
    ReleaseHeldSettings();
    SetUpForRotationAboutArbitraryAxis(gXViewAngle, gYViewAngle, &gCosXAngle, &gSinXAngle, &gCosYAngle,
                                       &gSinYAngle, gPerspective);
}

void SetViewFromLayerName(const char* name)
{
    if (std::strcmp(name, "X_FRONT") == 0)
        SetReadView(0.0f, 0.0f, 1);
    else if (std::strcmp(name, "X_BACK") == 0)
        SetReadView(0.0f, 180.0f, 1);
    else if (std::strcmp(name, "X_LEFT") == 0)
        SetReadView(0.0f, 270.0f, 3);
    else if (std::strcmp(name, "X_RIGHT") == 0)
        SetReadView(0.0f, 90.0f, 3);
    else
        SetReadView(90.0f, 0.0f, 2);
}

// ---- reading state ----

struct SectionState {
    Layer* layer = nullptr;   // set by layer records
    Objex* last = nullptr;    // last object read
    Objex* group = nullptr;   // open group
    Objex* lastChild = nullptr;  // last child linked into the open group
    bool inGroup = false;
};

// Only a group holds the members that group brackets place; a bracket after
// anything else is passed over, and what follows stays where it is.
bool HoldsMembers(const Objex* object) { return object && object->type == kGroupObj; }

void OpenGroup(SectionState* state, Objex* group)
{
    state->group = group;
    state->lastChild = group ? LastObjectInList(group->firstChild) : nullptr;
    state->inGroup = true;
}

// Appends after the last child linked, so that a large group is linked in
// one pass.
void LinkIntoGroup(SectionState* state, Objex* object)
{
    Objex* group = state->group;
    object->parent = group;
    object->layer = group->layer;
    object->next = nullptr;
    object->prev = state->lastChild;
    if (state->lastChild)
        state->lastChild->next = object;
    else
        group->firstChild = object;
    state->lastChild = object;
}

// Reads one 200 record into the target layer and links it where the section
// puts it. False when the stream fails.
bool ReadSectionObject(SectionState* state, Layer* target)
{
    // A member lives on its group's layer, so it is read and completed there
    // even when a layer record turns up inside the group's brackets (walls
    // take their floor's height): reopened, it gives the same design.
    if (state->inGroup && state->group && state->group->layer)
        target = state->group->layer;
    Objex* object = ReadAnObject(target, !state->inGroup);
    if (StreamReadFailed()) {
        DeleteObj(object);
        return false;
    }
    if (object && state->inGroup) {
        if (state->group) {
            LinkIntoGroup(state, object);
        } else {
            // A group context without a group (its record was dropped): its
            // children go with it.
            DeleteObj(object);
            object = nullptr;
        }
    }
    if (object) {
        // The host's read measured the points it checked; a tool's read may
        // change them after.
        if (object == sMeasuredAtRead.object && !ReadAnObject.IsReplaced())
            SetTextureFaceUVMeasured(object, sMeasuredAtRead.extent);
        else
            SetTextureFaceUV(object);
        // Only objects of two rings or more have lengths along them: no
        // call for the others.
        if (object->ringCount >= 2)
            SetObjectPointLengths(object);
    }
    sMeasuredAtRead.object = nullptr;
    state->last = object;
    return true;
}

void CloseGroup(SectionState* state, bool rebuildComponent)
{
    if (Objex* group = state->group) {
        UpdateObjectRootBounds(group, false, true);
        if (rebuildComponent && group->firstChild && IsFixedComponentType(group->firstChild->type))
            gConstructionHooks.UpdateFixedComponent(group->firstChild);
    }
    state->group = nullptr;
    state->lastChild = nullptr;
    state->inGroup = false;
}

bool ReadFileSection()
{
    SectionState state;
    int16_t tag = 0;
    ReadShort(&tag);
    while (!StreamReadFailed() && tag != kSectionEndTag && BytesLeft() > 0) {
        switch (tag) {
        case kLayerTag: {
            Layer* layer = ReadALayer();
            if (StreamReadFailed())
                return false;
            if (layer)
                SetViewFromLayerName(layer->name);
            if (layer && gOpenSymbol) {
                // Not in the document: objects go to its current layer.
                DisposeLayer(layer);
                layer = nullptr;
            }
            state.layer = layer;
            break;
        }
        case kObjectTag: {
            Layer* target = state.layer;
            if (gOpenSymbol)
                target = gReadingTopoLayer ? gCurDocument->itsTopoLayer : gCurDocument->itsCurLayer;
            if (!ReadSectionObject(&state, target))
                return false;
            break;
        }
        case kGroupStartTag:
            if (HoldsMembers(state.last))
                OpenGroup(&state, state.last);
            break;
        case kCabinetStartTag: {
            CabinetState* cabinet = DoReadCabinetState();
            if (StreamReadFailed())
                return false;
            ApplyCabinetState(state.last, cabinet);
            if (HoldsMembers(state.last))
                OpenGroup(&state, state.last);
            break;
        }
        case kGroupEndTag:
            CloseGroup(&state, true);
            break;
        case kCabinetEndTag:
            CloseGroup(&state, false);
            break;
        default:
            break;
        }
        ReadShort(&tag);
    }
    return !StreamReadFailed() && tag == kSectionEndTag;
}

bool ReadClipboardSection()
{
    SetReadView(90.0f, 0.0f, 2);
    SectionState state;
    int16_t tag = 0;
    ReadShort(&tag);
    while (!StreamReadFailed() && tag != kSectionEndTag) {
        switch (tag) {
        case kObjectTag:
            if (!ReadSectionObject(&state, gCurDocument->itsCurLayer))
                return false;
            // References into the palette of another document become plain materials.
            if (state.last && gClipBoardPalette && gUnlinkClipBoardFromPalette)
                ConvertObjPaletteLinksToActual(state.last);
            break;
        case kCabinetStartTag: {
            CabinetState* cabinet = DoReadCabinetState();
            if (StreamReadFailed())
                return false;
            ApplyCabinetState(state.last, cabinet);
            if (!state.last || HoldsMembers(state.last))
                OpenGroup(&state, state.last);
            break;
        }
        // Without an object (its record was dropped) the members go with it.
        case kGroupStartTag:
            if (!state.last || HoldsMembers(state.last))
                OpenGroup(&state, state.last);
            break;
        case kGroupEndTag:
            if (state.group && state.group->ownerToolID != 0) {
                // A group owned by a tool is never pasted.
                DeleteObjItem(state.group);
                state.group = nullptr;
                state.last = nullptr;
            }
            CloseGroup(&state, true);
            break;
        case kCabinetEndTag:
            CloseGroup(&state, false);
            break;
        default:
            break;
        }
        ReadShort(&tag);
    }
    return !StreamReadFailed() && tag == kSectionEndTag;
}

// The stored ring count wins over the list, as long as it divides it; the
// point count is the list's (ReadNewObjectInfoAndPoints counted each point
// it appended to the empty list). A count that does not describe the list
// would send later walks past the end.
void ReconcileCounts(Objex* object, int16_t storedRings)
{
    const int32_t actual = object->pointCount;
    int16_t rings = storedRings;
    // One ring, the most common, divides any count: no division for it.
    if (rings <= 0 || (rings != 1 && actual > 0 && actual % rings != 0))
        rings = 1;
    object->ringCount = rings;
}

void DiscardScratchLayer(Layer* scratch)
{
    while (Objex* object = scratch->firstObject)
        DeleteObj(object);
    DisposeLayer(scratch);
}

void GiveOldPlantInfo(Objex* object)
{
    if (object->type != kPlantObj || !object->firstPoint)
        return;
    const bool current = StreamVersionFrom(sInputVersion, 10750);
    if (current && object->subtype == kCustomPlantSubtype)
        return;
    object->plantInfo = gLibraryHooks.CreatePlantInfo(object->firstPoint->leftTextureID);
}

bool ShouldDrop(const Objex* object)
{
    sMeasuredAtRead.object = nullptr;
    if (object->type == kRoofArrowObj)
        return true;
    if (object->type == kPlantObj && object->subtype != kCustomPlantSubtype &&
        IsKnownStreamVersion(sInputVersion) && sInputVersion < 10800 && object->firstPoint &&
        object->firstPoint->leftTextureID > 14049)
        return true;
    bool measured = false;
    if (IsObjectPointValuesInvalid(object, &sMeasuredAtRead.extent, &measured))
        return true;
    if (measured)
        sMeasuredAtRead.object = object;
    return false;
}

}  // namespace

// ---- writing ----

bool ShouldWriteObject(const Objex* object)
{
    if (!object)
        return false;
    const int32_t v = sWriteVersion;
    switch (object->type) {
    case kFloorCutoutObj:
        return object->subtype != 51 || v >= 11000;
    case kGroupObj:
        if (object->textureID == 185 && v < 11200)
            return false;
        if (object->subtype == 170 && v < 11000)
            return false;
        if ((object->subtype == 191 || object->subtype == kMeshGroup) && v < 11200)
            return false;
        return true;
    case kPlantObj:
        return object->subtype != kCustomPlantSubtype || v >= 10750;
    default:
        return true;
    }
}

void WriteObjectGroup(Objex* object, bool selectionFilter)
{
    if (!ShouldWriteObject(object))
        return;
    if (selectionFilter && gUseScrap && !IsObjectSelected(object))
        return;
    if (object->type != kDimensionLabelObj) {
        WriteShort(kObjectTag);
        WriteObjectInfo(object);
        WriteObjectPoints(object);
        WriteObjectData(object);
    }
    const int16_t type = object->type;
    if (type == kWallObj || type == kDeckObj || type == kRoofObj || type == kRoofPanelObj || !object->firstChild)
        return;
    const bool brackets = type == kGroupObj && !object->parent && object->firstChild->type != 102;
    const bool cabinet = brackets && object->subtype == kCabinetGroup;
    if (cabinet) {
        WriteShort(kCabinetStartTag);
        // The group's elevation travels in the state; a group without a state
        // gets an empty one so that the reader stays in step.
        CabinetState state{};
        if (object->typeData)
            state = *static_cast<const CabinetState*>(object->typeData);
        state.elevation = object->baseElevation;
        DoWriteCabinetState(&state);
    } else if (brackets) {
        WriteShort(kGroupStartTag);
    }
    for (Objex* child = object->firstChild; child; child = child->next)
        WriteObjectGroup(child, selectionFilter);
    if (brackets)
        WriteShort(cabinet ? kCabinetEndTag : kGroupEndTag);
}

void WriteAnObject(Objex* object) { WriteObjectGroup(object, true); }

uint8_t gSaveSymbol = 0;

void DoWriteObjectsWhere(bool (*keep)(const Objex*))
{
    if (gCurDocument) {
        for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
            if (!gUseScrap)
                WriteALayer(layer);
            for (Objex* object = layer->firstObject; object; object = object->next)
                if (!keep || keep(object))
                    WriteAnObject(object);
        }
    }
    WriteShort(kSectionEndTag);
}

bool IsObjectWrittenToSymbol(const Objex* object)
{
    return object && IsObjectSelected(const_cast<Objex*>(object)) &&
           !(object->type == kGroupObj && !object->firstChild);
}

void HostDoWriteObjects() { DoWriteObjectsWhere(gSaveSymbol ? &IsObjectWrittenToSymbol : nullptr); }

constinit Replaceable<void()> DoWriteObjects(&HostDoWriteObjects);

// ---- reading ----

bool DoReadObjects()
{
    if (!CurrentDocState() || StreamReadFailed())
        return false;
    ScopedIdentifierCheck identifiers;
    // The walls' dimensions are measured once, after the last wall. A
    // section of some MB leaves the caches: the measure's walk is guided by
    // the order the objects were appended in.
    constexpr uint64_t kGuidedFromBytes = 4u << 20;
    DeferredWallDimensions dimensions(StreamBytesLeft() >= kGuidedFromBytes);
    // Roofs build their 3D when it is first needed (the plan draws them from
    // their points).
    DeferredBuilt3DPieces pieces;
    ScopedSettingsHeld held;
    return gUseScrap ? ReadClipboardSection() : ReadFileSection();
}

Objex* HostReadAnObject(Layer* layer, bool append)
{
    if (!CurrentDocState())
        return nullptr;
    NestingGuard nesting;
    if (nesting.TooDeep()) {
        MarkStreamReadFailed();
        return nullptr;
    }
    // Without a layer the record is read onto a scratch layer and thrown away.
    Layer* scratch = nullptr;
    if (!layer) {
        scratch = CreateLayer("", 0, 0, nullptr);
        if (!scratch) {
            MarkStreamReadFailed();
            return nullptr;
        }
        layer = scratch;
        append = false;
    }
    Objex* object = CreateHeaderReadObject(layer);
    bool ok = object != nullptr;
    if (ok) {
        int16_t storedRings = 0;
        int32_t storedPoints = 0;
        ok = ReadNewObjectInfoAndPoints(object, &storedRings, &storedPoints);
        ReconcileCounts(object, storedRings);
    }
    if (ok) {
        GiveOldPlantInfo(object);
        if (append && object->type != kRoofArrowObj)
            AppendObjectToLayer(object, layer);
        UpdateObjectBounds(object);
        // Completed below, or deleted.
        const WallCompletionFollows completion(object->type == kWallObj ? object : nullptr);
        ok = ReadObjectData(object, layer);
    }
    if (!ok || scratch) {
        DeleteObj(object);
        if (scratch)
            DiscardScratchLayer(scratch);
        if (!ok)
            MarkStreamReadFailed();
        return nullptr;
    }

    if (!object->firstPoint && object->type != kGroupObj) {
        DeleteObj(object);
        return nullptr;
    }
    if (object->type == kPlantObj && object->subtype == kCustomPlantSubtype &&
        StreamVersionFrom(sInputVersion, 10750))
        object->plantInfo = gLibraryHooks.CreateUserPlantInfo(static_cast<const char*>(object->typeData));
    if (gOpenSymbol)
        SelectObj(object, 1, 0);
    CompleteReadObject(object);
    if (ShouldDrop(object)) {
        DeleteObj(object);
        return nullptr;
    }
    // Noted complete, while its points are still at hand.
    if (append && DeferredWallDimensions::Noting())
        DeferredWallDimensions::NoteAppended(object);
    return object;
}
