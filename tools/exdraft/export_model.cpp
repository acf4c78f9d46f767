/*
 * Replaces the host's bounds, point editing, texture and selection functions for the export tool,
 * mostly by calling a more general shared routine. Bounds of mesh groups and plain groups get
 * their own branch, and other objects fall through to the host's version.
 */
#include "tools/exdraft/export_model.h"

#include "engine/model/bounds.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/objects.h"
#include "engine/model/points_edit.h"
#include "engine/model/selection.h"

void ExportGetObject3DBounds(Objex* object, bool selectedOnly, Float3DRect* box, bool straightOnly)
{
    if (object && IsMeshGroup(object)) {
        DoGetObject3DBounds(object, selectedOnly, box, straightOnly);
        return;
    }
    HostGetObject3DBounds(object, selectedOnly, box, straightOnly);
}

void ExportGetObjectObj3DBounds(Objex* object, bool selectedOnly, Float3DRect* box, bool straightOnly)
{
    if (!object || !box)
        return;
    // Only plain groups are handled here; a null object or box has already been turned away.
    if (object->type != kGroupObj) {
        HostGetObjectObj3DBounds(object, selectedOnly, box, straightOnly);
        return;
    }
    // The box is passed on to each child in turn, so it gathers them all. A group without children
    // leaves it unchanged.
    for (Objex* child = object->firstChild; child; child = child->next)
        GetObjectObj3DBounds(child, selectedOnly, box, straightOnly);
}

Poinz* ExportAddPoint(Objex* object, Poinz* point, DocState* settings, const ClickInfo* click)
{
    return AddPointToAnyObject(object, point, settings, click);
}

bool ExportRemovePoint(Objex* object, Poinz* point, DocState* settings)
{
    return RemovePointFromAnyObject(object, point, settings);
}

void ExportDeleteCustomTextureList()
{
    if (gCurDocument)
        FreeCustomTextures(gCurDocument);
}

void ExportSelectAllLayers(Layer* firstLayer, int8_t mode, uint8_t feedback)
{
    for (Layer* layer = firstLayer; layer; layer = layer->next) {
        // Layers that are hidden or inactive are skipped, so their objects keep whatever selection
        // state they had, even when the mode is to deselect.
        if (!layer->visible || !layer->active)
            continue;
        for (Objex* object = layer->firstObject; object; object = object->next)
            SelectObj(object, mode, feedback);
    }
}
