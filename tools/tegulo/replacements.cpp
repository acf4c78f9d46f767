#include "tools/tegulo/replacements.h"

#include "engine/fileformats/document_file.h"
#include "engine/model/slots.h"
#include "engine/model/objects.h"
#include "engine/plan/selection_handles.h"
#include "tools/common/shared_versions.h"

void TeguloSelectedObject(Objex* object, uint8_t onlySelected, int32_t command, intptr_t parameter)
{
    DispatchSelectedObject(object, onlySelected, command, parameter, true);
}

void TeguloDrawPointKeyEntryHandle(Poinz* point)
{
    if (!point || !point->owner || point->owner->type == kWallObj)
        return;
    HostDrawPointKeyEntryHandle(point);
}

void InstallTeguloReplacements()
{
    SelectedObject.Install(&TeguloSelectedObject);
    DrawPointKeyEntryHandle.Install(&TeguloDrawPointKeyEntryHandle);

    // Shared tool versions (tools/common).
    KeyFileWrite.Install(&ToolKeyFileWrite);
}
