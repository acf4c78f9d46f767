/*
 * Carries the property line from the host's design into the tool and back. PlotaraPlugInFileRead
 * drives the way in: the shared reader loads the design, PlotaraReadPlugInObjects notes the line's
 * ID, everything else is deleted, and the legs are derived before the line is centred. The ID, the
 * host's plan bits and the centring offset stay in globals, and PlotaraWriteObjectsToHub uses them
 * to put the line back. An ID of 0 means that no line was imported, and then the written line is a
 * plain addition.
 */
#include "tools/plotara/site_exchange.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "tools/common/tool_result.h"
#include "tools/plotara/property_line.h"
#include "tools/plotara/survey_points.h"

bool PlotaraReadPlugInObjects()
{
    // Cleared before the read, so an ID from an earlier file cannot be taken for a line in this
    // one.
    gImportedPropertyLineObjectID = 0;
    gImportedPropertyLinePlanBits = 0;
    const bool ended = HostDoReadPlugInObjects();
    if (!gCurDocument)
        return ended;
    // Objects sit in their layers in the order they were read.
    for (Layer* layer = gCurDocument->itsLayers; layer && !gImportedPropertyLineObjectID; layer = layer->next) {
        for (Objex* o = layer->firstObject; o; o = o->next) {
            // The selection read from the file decides which line is meant, so this search has to
            // run before the start-up code deselects everything. The break leaves only the inner
            // loop; the outer one stops because the ID is no longer 0.
            if (o->type == kPropertyLineObj && IsPropertyLineLinearBased(o) && IsObjectSelected(o)) {
                gImportedPropertyLineObjectID = o->objectID;
                break;
            }
        }
    }
    return ended;
}

void DeleteAllButImportedPropertyLine()
{
    if (!gCurDocument)
        return;
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* o = layer->firstObject; o;) {
            // The successor is fetched first because the object is unlinked and deleted before the
            // loop moves on.
            Objex* next = o->next;
            // With no imported line the first test holds for each object, so the design is emptied
            // and the survey starts blank.
            if (gImportedPropertyLineObjectID == 0 || o->objectID != gImportedPropertyLineObjectID)
                DeleteObj(UnlinkObject(o));
            o = next;
        }
    }
}

bool PlotaraPlugInFileRead(const char* path, int32_t toolID)
{
    gPLCenterX = gPLCenterY = 0.0f;
    gPLCenteringOffsetX = gPLCenteringOffsetY = 0.0f;
    if (!HostPlugInFileRead(path, toolID))
        return false;
    // Must follow the read, which sets the ID, and precede CurrentPropertyLine, which takes the
    // first object of the current layer: any object left in front would hide the line.
    DeleteAllButImportedPropertyLine();
    // The legs' labels are the point of the tool.
    if (gCurDocument->itsDocState)
        gCurDocument->itsDocState->showDimensions = 1;
    Objex* line = CurrentPropertyLine();
    if (gImportedPropertyLineObjectID != 0 && line && line->objectID == gImportedPropertyLineObjectID) {
        DeriveSurveyPointsFromImportedObject(line);
        // The host's plans are saved before the next line overwrites them; the write-back has no
        // other source for them.
        gImportedPropertyLinePlanBits = line->planBits;
        line->planBits = gCurDocument->itsDocState ? gCurDocument->itsDocState->currentPlan : line->planBits;
        UpdateObjectRootBounds(line, false, false);
        // Read before CenterObjects runs, since this centre describes where the line lay in the
        // host's design.
        CenterOfObject(line, &gPLCenterX, &gPLCenterY);
        // The centring moves every corner alike: the first corner tells how far.
        const Vector3 before = line->firstPoint->position;
        FloatRect box;
        CenterObjects(false, &box);
        // A first corner going from x = 100 to x = 40 gives an offset of -60, which the write-back
        // takes off again to reach 100. The plan's second axis is z, although the global is named
        // Y.
        gPLCenteringOffsetX = line->firstPoint->position.x - before.x;
        gPLCenteringOffsetY = line->firstPoint->position.z - before.z;
        SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    }
    Refresh();
    return true;
}

void PlotaraWriteObjectsToHub()
{
    Layer* layer = gCurDocument && gCurDocument->itsDocState ? gCurDocument->itsLayers : nullptr;
    // Stops at the first layer that holds an object; if none does, layer ends up null and only the
    // end tag is written.
    while (layer && !layer->firstObject)
        layer = layer->next;
    const bool legs = gCurSurvey && gCurSurvey->count > 0;
    // The removal precedes the new records, so the host drops the old line before it receives the
    // replacement.
    if (layer && gImportedPropertyLineObjectID != 0) {
        WriteStdShort(kExTagRemove);
        WriteStdLong(static_cast<int32_t>(gImportedPropertyLineObjectID));
    }
    if (layer && legs) {
        WriteStdShort(kExTagLayerName);
        WriteAPlugOutLayerName(layer);
        for (Objex* o = layer->firstObject; o; o = o->next) {
            // The host's plan bits are needed only while the record is written. The tool's own are
            // put back afterwards, so the line stays visible on the plan being edited.
            const int32_t planBits = o->planBits;
            if (gImportedPropertyLineObjectID != 0) {
                PositionImportedPropertyLine(o);
                o->planBits = gImportedPropertyLinePlanBits;
            }
            WriteAPlugInObject(o);
            o->planBits = planBits;
        }
    }
    // Written in every case, so a result without a line is still a properly ended block.
    WriteStdShort(kExTagEnd);
}

