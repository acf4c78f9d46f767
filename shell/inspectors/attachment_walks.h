#pragma once
// The one walk of every pane edit of doors, windows and skylights: over the
// current floor's walls (or roofs) in list order, each selected child of the
// kind with its record offered to the edit, and each wall (or roof) whose
// children changed fitted again once, after all its children, so a wall of
// fifty windows is rebuilt once and not fifty times.

#include "engine/model/attachments.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/type_data.h"
#include "engine/tracking/roof_attachments.h"

// edit(opening, record) answers whether it changed the opening; the walk
// answers whether any changed.
template <class Edit>
bool EditSelectedOpenings(int16_t kind, Edit edit)
{
    if (!gCurDocument || !gCurDocument->itsCurLayer)
        return false;
    bool any = false;
    for (Objex* wall = gCurDocument->itsCurLayer->firstObject; wall; wall = wall->next) {
        if (wall->type != kWallObj)
            continue;
        bool changed = false;
        for (Objex* child = wall->firstChild; child; child = child->next) {
            if (child->type != kind || !IsRootObjectSelected(child))
                continue;
            if (AttachmentRecord* record = GetAttachmentRecord(child))
                changed = edit(child, record) || changed;
        }
        if (changed) {
            // Re-fitting may remove an opening that no longer fits (with
            // its notice), so the children are not touched after it.
            gConstructionHooks.UpdateAllWallAttachments(wall);
            gRenderHooks.ObjectChanged3D(wall);
            any = true;
        }
    }
    return any;
}

inline bool IsRoofWithSkylights(const Objex* o) { return o->type == kRoofPanelObj || o->type == kRoofObj; }

// A changed skylight is rebuilt at once about its centre (its definition
// read again unless kept); a roof is rebuilt by its kind when one of its
// skylights changed, or always when asked (a trim edit reaches every roof of
// the floor). The rebuild of a roof or roof panel fits its skylights again
// and removes, with one notice, those that no longer fit, so they are
// fitted once and not twice.
template <class Edit>
bool EditSelectedSkylights(bool keepDefinition, bool refitEveryRoof, Edit edit)
{
    if (!gCurDocument || !gCurDocument->itsCurLayer)
        return false;
    bool any = false;
    for (Objex* roof = gCurDocument->itsCurLayer->firstObject; roof; roof = roof->next) {
        if (!IsRoofWithSkylights(roof))
            continue;
        bool changed = false;
        for (Objex* child = roof->firstChild; child; child = child->next) {
            if (child->type != kSkylightObj || !IsObjectSelected(child) || !child->typeData)
                continue;
            if (edit(child, static_cast<RoofAttachmentRecord*>(child->typeData))) {
                UpdateRoofAttachmentProperties(child, roof, keepDefinition);
                changed = true;
            }
        }
        if (changed || refitEveryRoof) {
            Rebuild3D(roof, Rebuild3DReason::kCommand);
            gRenderHooks.ObjectChanged3D(roof);
        }
        any = any || changed;
    }
    return any;
}
