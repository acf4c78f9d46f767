/*
 * Saves the cabinet as one stream of version, platform, settings and first-layer pieces, and opens
 * such a file in two stages. Opening first parses everything while keeping what is needed to go
 * back, and replaces the live settings only once the parse has succeeded. The stored pieces join
 * the document just long enough for their materials to be read, so a successful open leaves the
 * layers empty. Both directions share the stream, gCurCabinetState and gCabElevation.
 */
#include "tools/kistra/cabinet_files.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/cabinet_file.h"
#include "engine/fileformats/cabinet_state.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/palette_file.h"
#include "engine/fileformats/settings_block.h"
#include "engine/fileformats/side_file_support.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "tools/kistra/cabinet_materials.h"
#include "tools/kistra/cabinet_model.h"
#include "tools/kistra/cabinet_start_up.h"

#include <memory>

namespace {

constexpr int16_t kPlatform = 2;

// Tells where the next read starts: 10410 has a settings block to consume first, while 10450 goes
// straight on to the cabinet record.
bool HasSettingsBlock(int32_t version) { return version >= 10000 && version <= 10410; }

void DeleteEveryObject()
{
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        while (Objex* object = layer->firstObject)
            DeleteObj(object);
    }
}

}  // namespace

// An exact list, not a range: 10360 lies between accepted versions and is still refused.
bool IsOpenableCabinetVersion(int32_t version)
{
    switch (version) {
    case 10000: case 10300: case 10350: case 10351: case 10400: case 10410:
    case 10450: case 10800: case 11000:
        return true;
    default:
        return false;
    }
}

bool SaveCabinet(const char* path)
{
    ScopedGlobal<int32_t> version(sWriteVersion, kCabinetFileVersion);
    if (!gCurDocument || !path)
        return false;
    BeginStreamWrite();
    WriteLong(kCabinetFileVersion);
    WriteShort(kPlatform);
    if (gCurCabinetState) {
        // Updates the live state as well as the file, so the two agree after a save.
        gCurCabinetState->elevation = gCabElevation;
        DoWriteCabinetState(gCurCabinetState);
    }
    DoWriteCabinetObjects(gCurDocument->itsLayers ? gCurDocument->itsLayers->firstObject : nullptr);
    return WriteStreamToFile(path);
}

bool OpenCabinet(const char* path)
{
    if (!gCurDocument || !gCurDocument->itsDocState || !path || !ReadFileIntoStream(path))
        return false;
    // A full copy, because reading a settings block can overwrite the document's settings before a
    // later step fails.
    const DocState savedSettings = *gCurDocument->itsDocState;
    Layer* first = gCurDocument->itsLayers;
    Layer* savedCurrent = gCurDocument->itsCurLayer;
    // Marks where the current unit ends on the first layer, so that a failed read can remove just
    // the pieces added after it.
    Objex* lastBefore = first ? LastObjectInList(first->firstObject) : nullptr;
    std::unique_ptr<CabinetState> record;
    // The order matters: sInputVersion is tested only after the header has been read.
    bool read = DoReadHeader() && IsOpenableCabinetVersion(sInputVersion) &&
                (!HasSettingsBlock(sInputVersion) || DoReadDocStateOfVersion(sInputVersion));
    if (read) {
        record.reset(DoReadCabinetState());
        read = record != nullptr && first != nullptr;
    }
    if (read) {
        // The stored pieces go to the first layer, after the current unit's.
        gCurDocument->itsCurLayer = first;
        ScopedGlobal<uint8_t> cabinet(gCabinetOpen, 1);
        ScopedGlobal<uint8_t> symbol(gOpenSymbol, 1);
        read = DoReadObjects();
        gCurDocument->itsCurLayer = savedCurrent;
    }
    if (read)
        DoReadPalettes(sInputVersion);
    ReleaseInputStream();
    if (!read) {
        if (first)
            DeleteObjectsAfter(first, lastBefore);
        if (gCurDocument->itsDocState)
            *gCurDocument->itsDocState = savedSettings;
        return false;
    }
    // Must come before the deletion, since the materials are taken from the pieces themselves.
    AssignTextures(kEveryPart, 0, RGBColor{});
    DeleteEveryObject();
    if (gCurCabinetState) {
        *gCurCabinetState = *record;
        gCabElevation = gCurCabinetState->elevation;
    }
    return true;
}
