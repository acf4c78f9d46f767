/*
 * Assembles a tool's result in the shared output stream: header, object section, data block, then
 * the save. WriteResultToHub drives the order and calls the two middle sections through slots, so
 * a tool changes the content without touching the sequence. The version to write travels in the
 * global sWriteVersion, which is borrowed for the run and put back afterwards.
 */
#include "tools/common/tool_result.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"

#include <cstring>
#include <string>

bool gFileWriteFailed = false;

constinit Replaceable<void()> DoWriteObjectsToHub(&HostDoWriteObjectsToHub);
constinit Replaceable<void()> DoWriteBlackBoxToHub(&HostDoWriteBlackBoxToHub);

void HostDoWriteObjectsToHub() { WriteStdShort(kExTagEnd); }

void HostDoWriteBlackBoxToHub() {}

void EmptyDoWriteBlackBoxToHub()
{
    if (!gCurDocument)
        return;
    WriteStdShort(kExTagBlock);
    WriteStdLong(0);
    WriteStdShort(kExTagBlockEnd);
}

void DoWriteHeaderToHub(uint32_t toolID) { DoWritePlugOutHeader(toolID, sWriteVersion, gPlugInputPlatform); }

void WriteAPlugOutLayerName(const Layer* layer)
{
    if (!layer)
        return;
    // Texts of the exchange travel as the host reads them back.
    WriteExchangeString(std::string(layer->name, strnlen(layer->name, sizeof layer->name)).c_str());
}

namespace {

bool WriteResultToHub(const char* path, uint32_t toolID, bool deselectFirst)
{
    if (!gCurDocument || !path)
        return false;
    const int32_t savedVersion = sWriteVersion;
    // Must be set before the header is written, since DoWriteHeaderToHub takes its version from
    // this global.
    sWriteVersion = gPlugInputVersion;
    // Failure is assumed until the file exists. The early return above leaves the flag as it was.
    gFileWriteFailed = true;
    BeginStreamWrite();
    if (deselectFirst && gCurDocument->itsLayers)
        SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    DoWriteHeaderToHub(toolID);
    DoWriteObjectsToHub();
    DoWriteBlackBoxToHub();
    const bool created = WriteStreamToFile(path);
    // Restored whether or not the file was created, so later writes keep their own version.
    sWriteVersion = savedVersion;
    if (created)
        gFileWriteFailed = false;
    return created;
}

}  // namespace

bool HostFileWriteToHub(const char* path, uint32_t toolID) { return WriteResultToHub(path, toolID, true); }

constinit Replaceable<bool(const char*, uint32_t)> FileWriteToHub(&HostFileWriteToHub);

bool SelectionKeepingFileWriteToHub(const char* path, uint32_t toolID)
{
    return WriteResultToHub(path, toolID, false);
}
