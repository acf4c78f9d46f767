/*
 * Prepares the finished cabinet for the host and writes it as a tagged stream.
 * KistraWriteObjectsToHub first has the pieces grouped, turned and placed, then writes each layer,
 * relabelling the slabs inside groups just before their group goes out. These steps change the
 * live document, so after a failed write KistraFileWriteToHub has RebuildCabinet make the pieces
 * afresh from gCurCabinetState.
 */
#include "tools/kistra/cabinet_hub.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "tools/common/tool_result.h"
#include "tools/kistra/cabinet_model.h"
#include "tools/kistra/cabinet_start_up.h"

#include <new>
#include <vector>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

void SelectOnly(Objex* group)
{
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    SelectObj(group, kSelect, 0);
}

// Every piece of the unit as one cabinet group carrying its settings, turned
// and placed; null when nothing could be grouped.
Objex* GroupTheCabinet()
{
    // Grouping works on the selection, so everything is selected first.
    SelectAllLayers(gCurDocument->itsLayers, kSelect, 0);
    if (!GroupSelectedObjects() || !gGroupLeader)
        return nullptr;
    Objex* group = gGroupLeader;
    if (!gCurCabinetState)
        return group;
    // The group gets its own copy, separate from gCurCabinetState. If the copy cannot be
    // allocated, the plain group is returned without its subtype, turn or placement.
    auto* settings = new (std::nothrow) CabinetState(*gCurCabinetState);
    if (!settings)
        return group;
    DeleteObjectData(group);
    group->typeData = settings;
    group->subtype = kCabinetGroup;
    const float angle = settings->angle;
    if (angle != 0.0f) {
        TransformRecord turn{};
        // The settings hold degrees and the transform takes radians: 90 becomes about 1.5708.
        turn.angle = static_cast<float>(angle * kRadiansPerDegree);
        SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kRotateCommand, reinterpret_cast<intptr_t>(&turn));
        // The turn added itself to the group's angle.
        SelectOnly(group);
        // Puts the stored angle back: a cabinet set to 30 degrees must still say 30 after the
        // turn, not the sum.
        settings->angle = angle;
    }
    if (gPreviousCabinetID != 0) {
        group->baseElevation = settings->elevation;
        group->planBits = gPrevCabPlan;
        TransformRecord move{};
        // The plan's vertical coordinate goes into z; y stays 0, so the move leaves the height to
        // baseElevation.
        move.offset = Vector3{gPrevCabCenterPt.floatH, 0.0f, gPrevCabCenterPt.floatV};
        SelectedObjectAllLayers(gCurDocument->itsCurLayer, 1, kMoveCommand, reinterpret_cast<intptr_t>(&move));
        SelectOnly(group);
    } else {
        const float working = gHostWorkingElevation;
        // The live state takes the working elevation too, so it agrees with the copy in the group.
        gCurCabinetState->elevation = working;
        settings->elevation = working;
        group->baseElevation = working;
    }
    return group;
}

// The host receives the slabs of a group as cabinet pieces.
void MarkCabinetPieces(Objex* object)
{
    // Goes down through nested groups and relabels members only; the object passed in keeps its
    // own type.
    for (Objex* member = object->firstChild; member; member = member->next) {
        if (member->type == kFloorObj)
            member->type = kCabinetPieceObj;
        MarkCabinetPieces(member);
    }
}

}  // namespace

void KistraWriteObjectsToHub()
{
    if (gCurDocument) {
        // The result is not needed: when grouping fails, the layers are written with their pieces
        // as they stand.
        GroupTheCabinet();
        for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
            WriteStdShort(kExTagLayerName);
            WriteAPlugOutLayerName(layer);
            for (Objex* object = layer->firstObject; object; object = object->next) {
                if (object->type == kGroupObj)
                    MarkCabinetPieces(object);
                WriteAPlugInObject(object);
            }
        }
        if (gPreviousCabinetID != 0) {
            WriteStdShort(kExTagRemove);
            WriteStdLong(static_cast<int32_t>(gPreviousCabinetID));
        }
    }
    // Written even without a document, so the section is closed in either case.
    WriteStdShort(kExTagEnd);
}

// The checks come before the deletion, so a state of kind 0 keeps whatever is on the layers.
void RebuildCabinet()
{
    if (!gCurDocument || !gCurCabinetState || gCurCabinetState->kind == 0)
        return;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        // Takes the head of the list afresh each time, because the deleted object can no longer
        // supply its next link.
        while (Objex* object = layer->firstObject)
            DeleteObj(object);
    }
    CreateCabinet();
    ResizeCabinet();
}

bool KistraFileWriteToHub(const char* path, uint32_t toolID)
{
    const bool written = SelectionKeepingFileWriteToHub(path, toolID);
    if (!written)
        RebuildCabinet();
    return written;
}
