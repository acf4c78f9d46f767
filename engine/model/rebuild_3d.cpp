/*
 * Routes an object, by its type, to the hooks in gConstructionHooks that rebuild its 3D form; no
 * geometry is worked out here. The reason filters some kinds: a cabinet piece, roof or photo
 * ignores point edits, an excavation answers to two reasons, and a dormer passes the work to its
 * parent. Null objects and unlisted types do nothing. Detail shapes leave through
 * Rebuild2DShape3D, whose default target is empty.
 */
#include "engine/model/rebuild_3d.h"

#include "engine/model/construction_hooks.h"
#include "engine/model/objects.h"
#include "engine/model/records.h"
#include "engine/model/shell_services.h"

void Rebuild3D(Objex* object, Rebuild3DReason reason)
{
    if (!object)
        return;
    const bool pointEdit = reason == Rebuild3DReason::kPointEdit || reason == Rebuild3DReason::kPointEditWithDormer;
    ConstructionHooks& build = gConstructionHooks;
    switch (object->type) {
    case kWallObj:
        build.Update3DWall(object);
        build.UpdateAllWallAttachments(object);
        break;
    case kFloorObj:
    case kFloorCutoutObj: build.Update3DFloorSkirting(object); break;
    case kCabinetPieceObj:
        if (pointEdit)
            break;
        // Adjusted before the hook below runs, which would otherwise build from the elevation as
        // read.
        if (reason == Rebuild3DReason::kRead)
            build.AdjustTheCabinetObjectElevation(object);
        build.Update3DFloorSkirting(object);
        break;
    case kRoofObj:
        // A roof's points are edited by the roof tools, which rebuild it themselves.
        if (pointEdit)
            break;
        build.Update3DRoof(object);
        if (reason != Rebuild3DReason::kRead)
            Refresh();
        break;
    case kPathwayObj: build.Update3DPath(object); break;
    case kEdgingObj: build.UpdateEdgingObject(object); break;
    case kFenceObj: build.UpdateFenceObject(object); break;
    case kStaircaseObj: build.UpdateStairObject(object); break;
    case kRailingObj: build.UpdateRailObject(object); break;
    case kDeckObj: build.Update3DDeck(object); break;
    case kRoofPanelObj: build.Update3DRoofPanel(object); break;
    case kCeilingObj: build.Update3DCeiling(object); break;
    case kPhotoObj:
        if (!pointEdit)
            build.Update3DPhoto(object);
        break;
    case kExcavationObj:
        if (reason == Rebuild3DReason::kCommand || reason == Rebuild3DReason::kRead)
            build.Update3DTopoCutoutDepthObject(object);
        break;
    case kDormerObj:
        // The dormer itself is not rebuilt: its parent is, when that is a roof or roof panel.
        // Plain kPointEdit does nothing here, nor do commands and reads.
        if (reason == Rebuild3DReason::kPointEditWithDormer && object->parent) {
            if (object->parent->type == kRoofObj)
                build.Update3DRoof(object->parent);
            else if (object->parent->type == kRoofPanelObj)
                build.Update3DRoofPanel(object->parent);
        }
        break;
    case kDetailShapeObj: Rebuild2DShape3D(object); break;
    default: break;
    }
}

void HostRebuild2DShape3D(Objex*) {}

// constinit sets the default before any dynamic initialiser runs, so a replacement installed by
// one is not overwritten.
constinit Replaceable<void(Objex*)> Rebuild2DShape3D(&HostRebuild2DShape3D);
