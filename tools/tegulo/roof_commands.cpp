/*
 * Runs the roof commands on the layer that is current in the global document, and decides whether
 * the typed-length sheet may open for an object. The two structure commands first collect the
 * selected walls into a list, then work through that list, deselect the layer and store one undo
 * step. Locking walks the layer's object chain directly and does not deselect the layer.
 */
#include "tools/tegulo/roof_commands.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "tools/tegulo/roof/roof_generation.h"
#include "tools/tegulo/roof/roof_panels.h"

#include <vector>

namespace {

Layer* CurrentLayer() { return gCurDocument ? gCurDocument->itsCurLayer : nullptr; }

// Taken before anything changes: generating adds panels to the same layer.
std::vector<Objex*> SelectedStructures(Layer* layer)
{
    std::vector<Objex*> found;
    for (Objex* object = layer->firstObject; object; object = object->next) {
        if (IsClosedExteriorWallStructure(object) && IsObjectSelected(object))
            found.push_back(object);
    }
    return found;
}

}  // namespace

int GenerateRoofForSelectedStructures()
{
    Layer* layer = CurrentLayer();
    if (!layer)
        return 0;
    const std::vector<Objex*> structures = SelectedStructures(layer);
    for (Objex* wall : structures)
        GenerateRoof(wall);
    SelectLayer(layer, kDeselect, 0);
    // Stored once for the whole batch and after the deselection: three structures make one undo
    // step. An empty list stores none, although the layer has still been deselected.
    if (!structures.empty())
        StoreUndo("Automatic Roof Generation");
    return static_cast<int>(structures.size());
}

int DeleteGeneratedRoofPanelsOfSelectedStructures()
{
    Layer* layer = CurrentLayer();
    if (!layer)
        return 0;
    const std::vector<Objex*> structures = SelectedStructures(layer);
    for (Objex* wall : structures)
        DeleteGeneratedRoofPanels(wall->objectID);
    SelectLayer(layer, kDeselect, 0);
    gRefreshRender = 1;
    Refresh();
    if (!structures.empty())
        StoreUndo("Delete Generated Roof Panels");
    return static_cast<int>(structures.size());
}

int SetSelectedRoofObjectsLocked(bool locked)
{
    Layer* layer = CurrentLayer();
    if (!layer)
        return 0;
    int handled = 0;
    for (Objex* object = layer->firstObject; object; object = object->next) {
        // An object that already has the requested lock state is counted too, so the answer is the
        // number of selected objects handled, not the number changed.
        if (IsRootObjectSelected(object)) {
            SetObjectLockState(object, locked);
            ++handled;
        }
    }
    gShellServices.UpdatePropertiesState(1);
    if (handled > 0)
        StoreUndo(locked ? "Lock Roof Object Movement" : "Unlock Roof Object Movement");
    return handled;
}

bool RoofKeyEntrySheetAllowed(Objex* object)
{
    // Tested before the lock, so a null object or a wall is refused without an alert, even when
    // the wall is locked.
    if (!object || object->type == kWallObj)
        return false;
    if (IsObjectLocked(object)) {
        ShowAlert("Unable to resize the object.", "The object is locked and cannot be resized.", true);
        return false;
    }
    return true;
}
