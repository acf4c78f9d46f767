/*
 * Builds a 3D object file in the shared output stream and then saves it. WriteObjectFileSections
 * fixes the order: fresh stream, header, settings, objects, save. The two section callbacks append
 * to that same stream, so they cannot run before BeginStreamWrite.
 */
#include "tools/common/object_file_write.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/library_object_file.h"
#include "engine/fileformats/stream_tags.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"

void CurrentLayerOBJDoWriteObjects()
{
    Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
    if (layer) {
        // With gUseScrap set, the layer's own record is left out, but its objects still follow.
        if (!gUseScrap)
            OBJWriteALayer(layer);
        for (Objex* object = layer->firstObject; object; object = object->next) {
            // Written as one closed polygon so that a group's members follow
            // as plain pieces; the design keeps its own type.
            const int16_t type = object->type;
            object->type = kClosedPolygonObj;
            OBJWriteAnObject(object);
            object->type = type;
        }
    }
    // The end tag is written even without a layer, so the object section stays closed.
    WriteShort(kSectionEndTag);
}

bool WriteObjectFileSections(const char* path, void (*settings)(), void (*objects)())
{
    BeginStreamWrite();
    OBJDoWriteHeader();
    settings();
    objects();
    return WriteStreamToFile(path);
}

bool CurrentLayerObjectFileWrite(const char* path)
{
    if (!gCurDocument || !gCurDocument->itsCurLayer || !path || !*path)
        return false;
    return WriteObjectFileSections(path, &OBJDoWriteDocState, &CurrentLayerOBJDoWriteObjects);
}
