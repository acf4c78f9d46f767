#include "engine/model/top_level_commands.h"

#include "engine/model/attachments.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/globals.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/groups_floors.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/edit_state.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_flags.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"

float gBaseElevation = 0.0f;
uint8_t gTopoFloatNA = 0;

namespace {

void ResetTopLevelGlobals()
{
    gBaseElevation = 0.0f;
    gTopoFloatNA = 0;
}
const bool sRegistered = RegisterGlobalsReset(&ResetTopLevelGlobals);

bool IsDimensionOrLabel(int16_t type) { return (type >= 100 && type <= 107) || type == kDimensionLabelObj; }

bool IsCabinetGroup(const Objex* object)
{
    return object->type == kGroupObj && object->subtype == kCabinetGroup;
}

// After a command that made or moved a group member: the group's stored
// bounds, and the 3D symbol of a fixed component.
void RefreshEnclosingGroup(Objex* handled)
{
    if (!handled)
        return;
    Objex* group = nullptr;
    if (handled->type == kGroupObj)
        group = handled;
    else if (handled->parent && handled->parent->type == kGroupObj)
        group = handled->parent;
    if (!group)
        return;
    UpdateObjectRootBounds(group, false, false);
    Objex* piece = group->firstChild;
    if (piece && IsFixedComponentPieceType(piece->type) && piece->firstCompanion)
        gConstructionHooks.UpdateFixedComponent(piece);
}

Objex* Duplicate(Objex* object, int32_t command, const DocState* settings)
{
    if (IsDimensionOrLabel(object->type) || !settings)
        return nullptr;
    FloatPoint offset;
    int copies = 1;
    if (command == kDuplicateCommand) {
        offset.floatH = ConvertWorldToScreen(settings->originOffset.floatH, settings, false);
        offset.floatV = ConvertWorldToScreen(settings->originOffset.floatV, settings, false);
        copies = settings->setting002;
    }
    Objex* source = object;
    Objex* last = nullptr;
    for (int i = 0; i < copies; ++i) {
        Objex* copy = DuplicateObject(source, nullptr, nullptr, offset, true, command);
        if (!copy)
            continue;  // the next copy starts again from the last good one
        Rebuild3D(copy, Rebuild3DReason::kCommandKeepExcavation);
        gRenderHooks.ObjectChanged3D(copy);
        if (command != kDuplicateCommand)
            SelectObj(copy, kDeselect, 0);
        source = last = copy;
    }
    return last;
}

void MoveToFloor(Objex* object, int32_t command)
{
    MoveToNeighboringFloor(object, command);
    gRenderHooks.ObjectChanged3D(object);
    ResetStandardTool(true);
    gShellServices.UpdatePropertiesState(1);
}

// The rebuild of a copy on its new floor; no re-render (the move does it).
void RebuildFloorCopy(Objex* copy)
{
    if (IsCabinetGroup(copy)) {
        for (Objex* child = copy->firstChild; child; child = child->next) {
            if (child->type == kCabinetPieceObj)
                gConstructionHooks.Update3DFloorSkirting(child);
        }
        return;
    }
    Rebuild3D(copy, Rebuild3DReason::kCommandKeepExcavation);
}

Objex* CopyToFloor(Objex* object, int32_t command)
{
    // Without a floor to go to, the selected copy would stay in the layer
    // being walked and be copied again, without end.
    Layer* current = gCurDocument->itsCurLayer;
    if (!current || !(command == kCopyToUpperFloor ? current->next : current->prev))
        return nullptr;
    Objex* copy = DuplicateObject(object, nullptr, nullptr, FloatPoint{}, true, kDuplicateCommand);
    if (!copy)
        return nullptr;
    RebuildFloorCopy(copy);
    SelectObj(object, kDeselect, 0);
    SelectObj(copy, kSelect, 0);
    MoveToFloor(copy, command);
    return copy;
}

Objex* Group(Objex* object)
{
    if (!gGroupLeader) {
        const RGBColor white{65535, 65535, 65535};
        const RGBColor black{0, 0, 0};
        Objex* group = CreateObject(kGroupObj, 0, 0, white, black, 0.0f, 6, 0, FloatRect{}, nullptr, nullptr,
                                    nullptr, object->layer, nullptr);
        if (!group)
            return nullptr;
        gGroupLeader = group;
        if (const DocState* settings = CurrentDocState()) {
            group->planBits = settings->currentPlan;
            AppendObjectToLayer(group, object->layer);
        }
    }
    GroupObject(object);
    return object;
}

void BringToFront(Objex* object)
{
    Layer* current = gCurDocument->itsCurLayer;
    if (!current)
        return;
    UnlinkObject(object);
    AppendObjectToLayer(object, current);
    SelectObj(object, kDeselect, 0);
    Refresh();
}

void SendToBack(Objex* object)
{
    Layer* current = gCurDocument->itsCurLayer;
    if (!current)
        return;
    UnlinkObject(object);
    object->prev = nullptr;
    object->next = current->firstObject;
    if (current->firstObject)
        current->firstObject->prev = object;
    current->firstObject = object;
    object->layer = current;
    NoteModelChanged();
    SelectObj(object, kDeselect, 0);
    Refresh();
}

void Delete(Objex* object, bool deleteKey)
{
    if (IsObjectLocked(object))
        return;
    if (deleteKey)
        DeleteObjItem(object);
    else
        DeleteObj(object);
    gRefreshRender = 1;
}

// ---- elevation ----

struct ElevationChange {
    bool raise;  // add to the elevation rather than set it
    float value; // inches

    void Apply(float* target) const { *target = raise ? *target + value : value; }
};

bool IsWallAttachment(int16_t type)
{
    return type == kDoorObj || type == kWindowObj || type == kComponentObj || type == kAccessoryObj;
}

void ElevateWall(Objex* wall, const ElevationChange& change, const DocState* settings)
{
    if (IsEntireObjectSelected(wall))
        change.Apply(&wall->baseElevation);

    for (Poinz* p = wall->firstPoint; p && p->next; p = p->next) {
        if (p->selected && p->next->selected)
            change.Apply(&p->segmentBaseElevation);
    }
    Poinz* last = LastPoint(wall);
    if (wall->closed && last && last != wall->firstPoint && last->selected && wall->firstPoint->selected)
        change.Apply(&last->segmentBaseElevation);

    float lowest = 10000.0f;
    for (Poinz* p = wall->firstPoint; p; p = p->next) {
        if (!p->next && !wall->closed)
            break;
        if (p->segmentBaseElevation < lowest)
            lowest = p->segmentBaseElevation;
    }
    wall->baseElevation = lowest;

    bool attachmentChanged = false;
    const ElevationChange screen{change.raise, ConvertWorldToScreen(change.value, settings, false)};
    for (Objex* child = wall->firstChild; child; child = child->next) {
        if (!IsWallAttachment(child->type) || !IsEntireObjectSelected(child))
            continue;
        AttachmentRecord* record = GetAttachmentRecord(child);
        if (!record || !record->startPoint || !record->endPoint)
            continue;
        if (record->startPoint->selected && record->endPoint->selected)
            continue;
        screen.Apply(&record->elevation);
        attachmentChanged = true;
    }
    if (!change.raise || attachmentChanged) {
        gConstructionHooks.Update3DWall(wall);
        gConstructionHooks.UpdateAllWallAttachments(wall);
    }
}

void Elevate(Objex* object, bool raise)
{
    Objex* root = GetRootObject(object);
    if (!root)
        return;
    const ElevationChange change{raise, 12.0f * gBaseElevation};
    switch (root->type) {
    case kWallObj: {
        const DocState* settings = CurrentDocState();
        if (!settings)
            return;
        ElevateWall(root, change, settings);
        break;
    }
    case kRailingObj:
        if (raise) {
            change.Apply(&root->baseElevation);
            break;
        }
        for (Poinz* p = root->firstPoint; p; p = p->next) {
            if (!p->selected)
                continue;
            root->baseElevation = 0.0f;
            p->segmentBaseElevation = change.value;
        }
        gConstructionHooks.UpdateRailObject(root);
        break;
    case kRoofObj:
    case kRoofPanelObj:
        if (IsRoofObjectSelected(root))
            change.Apply(&root->baseElevation);
        break;
    default:
        change.Apply(&root->baseElevation);
        break;
    }
    root->followsTerrain = 0;
    if (root->type == kGroupObj) {
        root->needsRender = 1;
        for (Objex* child = root->firstChild; child; child = child->next)
            gRenderHooks.ObjectChanged3D(child);
    } else {
        gRenderHooks.ObjectChanged3D(root);
    }
}

bool CannotFollowTerrain(const Objex* object)
{
    switch (object->type) {
    case kWallObj:
    case kFloorObj:
    case kRoofObj:
    case kStaircaseObj:
    case kRailingObj:
    case kFloorCutoutObj:
    case kDeckObj:
    case kRoofPanelObj:
    case kExcavationObj:
        return true;
    case kGroupObj:
        // A fixed component keeps its piece type in the group's textureID slot.
        return object->subtype == kCabinetGroup ||
               (object->textureID >= INT16_MIN && object->textureID <= INT16_MAX &&
                IsFixedComponentPieceType(static_cast<int16_t>(object->textureID)));
    default:
        return false;
    }
}

void FollowTerrain(Objex* object)
{
    if (CannotFollowTerrain(object)) {
        gTopoFloatNA = 1;
        object->followsTerrain = 0;
        return;
    }
    object->followsTerrain = 1;
    gRenderHooks.ObjectChanged3D(object);
}

int32_t PlanBitOfCommand(int32_t command)
{
    if (command == kMoveToDetailPlanCommand)
        return 256;
    return int32_t{1} << (command - kFirstMoveToPlanCommand);
}

bool QualifiesByAnyPart(int32_t command)
{
    return command == kSetElevationCommand || command == kRaiseElevationCommand ||
           command == kElevationSummaryCommand;
}

}  // namespace

void HostTopLevelObject(Objex* object, int32_t command, intptr_t parameter)
{
    if (!object || !gCurDocument)
        return;
    DocState* settings = reinterpret_cast<DocState*>(parameter);
    Objex* handled = nullptr;  // the object whose group needs refreshing afterwards

    switch (command) {
    case kCutObjectsCommand:
        Delete(object, false);
        return;
    case kDeleteObjectsCommand:
        Delete(object, true);
        return;
    case kCountObjectsCommand:
        ++gObjectCount;
        return;
    case kDuplicateCommand:
    case kDuplicateFlipVerticalCommand:
    case kDuplicateFlipCommand:
        handled = Duplicate(object, command, settings);
        break;
    case kGroupCommand:
        handled = Group(object);
        break;
    case kUngroupCommand:
        UngroupObject(object);
        return;
    case kBringToFrontCommand:
        BringToFront(object);
        return;
    case kSendToBackCommand:
        SendToBack(object);
        return;
    case kMoveToUpperFloor:
    case kMoveToLowerFloor:
        MoveToFloor(object, command);
        handled = object;
        break;
    case kCopyToUpperFloor:
    case kCopyToLowerFloor:
        handled = CopyToFloor(object, command);
        break;
    case kSetElevationCommand:
    case kRaiseElevationCommand:
        Elevate(object, command == kRaiseElevationCommand);
        return;
    case kFollowTerrainCommand:
        FollowTerrain(object);
        return;
    case kMoveToDetailPlanCommand:
        object->planBits = PlanBitOfCommand(command);
        NoteModelChanged();
        return;
    case kElevationSummaryCommand:
        if (settings) {
            SelectionState40 copy = settings->elevationSelectionState;
            UpdateSelectionState40(&copy, object);
            settings->elevationSelectionState = copy;
        }
        return;
    default:
        if (command >= kFirstMoveToPlanCommand && command <= kLastMoveToPlanCommand) {
            object->planBits = PlanBitOfCommand(command);
            NoteModelChanged();
        }
        return;
    }
    RefreshEnclosingGroup(handled);
}

constinit Replaceable<void(Objex*, int32_t, intptr_t)> TopLevelObject(&HostTopLevelObject);

void TopLevelObjectLayer(Layer* layer, int32_t command, intptr_t parameter)
{
    if (!layer || !layer->visible)
        return;
    const bool anyPart = QualifiesByAnyPart(command);
    Objex* object = layer->firstObject;
    while (object) {
        Objex* next = object->next;
        if (anyPart ? IsAnyObjectSelected(object) : IsObjectSelected(object))
            TopLevelObject(object, command, parameter);
        object = next;
    }
}

void TopLevelObjectAllLayers(Layer* layer, int32_t command, intptr_t parameter)
{
    for (; layer; layer = layer->next)
        TopLevelObjectLayer(layer, command, parameter);
}

bool GroupSelectedObjects()
{
    if (!gCurDocument)
        return false;
    Layer* first = gCurDocument->itsLayers;
    gOverload = 0;
    SelectedObjectAllLayers(first, 1, kCountGroupsCommand, 0);
    if (gOverload)
        return false;
    gObjectCount = 0;
    gGroupLeader = nullptr;
    TopLevelObjectAllLayers(first, kCountObjectsCommand, 0);
    if (gObjectCount < 2)
        return false;
    TopLevelObjectAllLayers(first, kGroupCommand, 0);
    return true;
}
