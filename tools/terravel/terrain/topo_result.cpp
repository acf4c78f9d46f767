/*
 * Takes in the host's design and writes back the records that tell the host what to remove or
 * replace. Removals come from two sources, the terrain lines still in the design and the deletion
 * list for objects already gone; excavations follow with their full data.
 */
#include "tools/terravel/terrain/topo_result.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "tools/common/deletion_list.h"
#include "tools/common/host_objects.h"

namespace {

void WriteRemoval(uint32_t objectID)
{
    WriteStdShort(kExTagRemove);
    WriteStdULong(objectID);
}

bool IsHostTerrainLine(const Objex* object)
{
    // IDs below gStartingObjectID mark the host's own objects. With a start of 500, a line with ID
    // 499 gets a removal record and one with ID 500 does not.
    return (object->type == kTopoLineObj || object->type == kLotSlopeArrowObj ||
            object->type == kSlopeLotSectionObj) &&
           object->objectID < gStartingObjectID;
}

}  // namespace

bool TerrainPlugInFileRead(const char* path, int32_t toolID)
{
    if (!ReadPlugInDesign(path, toolID))
        return false;
    // Drawing waits until the whole design has been read.
    Refresh();
    gRenderHooks.RenderAllLayers();
    return true;
}

void TerrainDoWriteObjectsToHub()
{
    if (gCurDocument) {
        for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
            for (Objex* object = layer->firstObject; object; object = object->next)
                if (IsHostTerrainLine(object))
                    WriteRemoval(object->objectID);
        for (const DeletionListEntry* entry = gDeletionList; entry; entry = entry->next)
            WriteRemoval(entry->objectID);
        for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
            for (Objex* object = layer->firstObject; object; object = object->next) {
                if (object->type != kExcavationObj)
                    continue;
                WriteStdShort(kExTagReplace);
                WriteStdULong(object->objectID);
                WriteAPlugInObject(object);
            }
        }
    }
    // The end tag is written even without a document, so the record list is closed in either case.
    WriteStdShort(kExTagEnd);
}
