/*
 * Replaces the inspector's three pane lookups: two settle a single type themselves and pass the
 * rest to the host's functions, the third reads the object's own codes.
 */
#include "tools/common/frame/plain_object_panes.h"

#include "engine/model/objects.h"

int32_t ToolPaneTypeOfObject(Objex* object)
{
    return object->type == kComponentObj ? object->subtype : object->type;
}

PaneClass ToolPaneClassForType(int32_t paneType)
{
    return paneType == kMeshGroup ? PaneClass::kNoPane : HostPaneClassForType(paneType);
}

PaneClass ToolPaneClassForObject(Objex* object)
{
    // Imported solids are settled before the host's function is asked.
    return object->type == kImportedSolidObj ? PaneClass::kObject : HostPaneClassForObject(object);
}

void InstallToolPaneChoice()
{
    PaneTypeOfObject.Install(&ToolPaneTypeOfObject);
    PaneClassForType.Install(&ToolPaneClassForType);
    PaneClassForObject.Install(&ToolPaneClassForObject);
}
