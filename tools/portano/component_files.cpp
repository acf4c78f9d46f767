#include "tools/portano/component_files.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_read_common.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_settings.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/scratch_model.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "tools/portano/component_outlines.h"

#include <new>
#include <utility>
#include <vector>

uint8_t gReadingPreviewWall = 0;

namespace {

void ResetFileGlobals() { gReadingPreviewWall = 0; }
[[maybe_unused]] const bool sRegistered = RegisterGlobalsReset(&ResetFileGlobals);

constexpr const char* kFloorNames[] = {"First Floor", "Second Floor", "Third Floor"};

bool HasAllFloors()
{
    for (const char* name : kFloorNames)
        if (!GetLayerFromName(name))
            return false;
    return true;
}

void ChooseFirstOpenFloor()
{
    for (const char* name : kFloorNames) {
        Layer* floor = GetLayerFromName(name);
        if (floor && floor->active && floor->visible) {
            gCurDocument->itsCurLayer = floor;
            return;
        }
    }
}

// Reads the sections after the header into the current (fresh) model. A file
// cut short fails: the objects must end at their 500 and a block section that
// began at its 601; the blocks themselves are dropped.
bool ReadExchangeSections()
{
    if (!DoReadPlugInDocState())
        return false;
    gPlugInputVersion = sInputVersion;
    if (!DoReadPlugInObjects() || ExchangeReadDamaged())
        return false;
    std::vector<std::vector<uint8_t>> blocks;
    bool unclosed = false;
    return ReadPlugInBlocks(&blocks, &unclosed) && !unclosed && HasAllFloors();
}

}  // namespace

Objex* ComponentToolReadAPlugInObject(Layer* layer, bool append)
{
    return ReadPlugInObjectByRules(layer, append, {.select = false, .rebuild3D = gReadingPreviewWall != 0});
}

Objex* ComponentToolReadAnObject(Layer* layer, bool append)
{
    Objex* object = HostReadAnObject(layer, append);
    if (object && object->type == kDetailShapeObj)
        UpdateWindowGrill(object);
    return object;
}

void StoreNoPlugInData(std::unique_ptr<uint8_t[]>, int32_t, int32_t) {}

bool ComponentToolPlugInFileRead(const char* path, int32_t toolID)
{
    DocumentModel* const target = gCurDocument;
    if (!target || !path || !ReadFileIntoStream(path))
        return false;
    BeginExchangeRead();
    SetExchangePeerTool(toolID);
    if (!DoReadPlugInHeader() || !IsExchangeVersion(sInputVersion)) {
        ReleaseInputStream();
        return false;
    }
    ScratchModel fresh(new (std::nothrow) DocumentModel());
    if (!fresh) {
        ReleaseInputStream();
        return false;
    }
    fresh->itsDocID = target->itsDocID;
    fresh->itsFirstUndo = fresh->itsLastUndo = fresh->itsCurrentUndo = -1;
    // Custom textures named by the file belong to the running program and stay
    // registered with the document whatever the outcome.
    fresh->itsCustomTextureList = target->itsCustomTextureList;
    bool read = false;
    {
        ScopedGlobal<DocumentModel*> current(gCurDocument, fresh.get());
        read = ReadExchangeSections();
        ReleaseInputStream();
    }
    CustomTextureIDList* const textures = fresh->itsCustomTextureList;
    fresh->itsCustomTextureList = nullptr;
    if (read) {
        SwapDocumentContent(target, fresh.get());
        // Versions before saved views and palettes keep the document's own.
        if (!target->itsLiveViews)
            std::swap(target->itsLiveViews, fresh->itsLiveViews);
        if (!target->itsPaletteList)
            std::swap(target->itsPaletteList, fresh->itsPaletteList);
        // The tool keeps no data block: the document keeps its own list.
        std::swap(target->itsPlugIns, fresh->itsPlugIns);
    }
    target->itsCustomTextureList = textures;
    fresh->itsCustomTextureList = nullptr;
    if (!read) {
        Refresh();
        return false;
    }
    ChooseFirstOpenFloor();
    gShellServices.ViewTop();
    DocState* settings = target->itsDocState;
    settings->cameraMode = kWalkThrough;
    settings->terrainGridSpacing = 72.0f;
    Refresh();
    return true;
}
