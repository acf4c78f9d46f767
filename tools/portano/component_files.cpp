/*
 * Reads definitions, document objects and exchange files by the tool's rules. An exchange file is
 * read into a scratch model that stands in as the current document, and its outcome is handed to
 * FinishScratchRead together with the target, so a failed read doesn't work on the open design.
 * The two option flags steer the readers: one turns on the 3D build for exchange objects, the
 * other clears the design at the end of a definition. Both must be set before the read begins.
 */
#include "tools/portano/component_files.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_read_common.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_settings.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/scratch_model.h"
#include "engine/fileformats/template_file.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/top_level_commands.h"
#include "tools/portano/component_outlines.h"

#include <new>
#include <utility>
#include <vector>

uint8_t gReadingPreviewWall = 0;
uint8_t gReplaceDesignOnImport = 0;

namespace {

void ResetFileGlobals()
{
    gReadingPreviewWall = 0;
    gReplaceDesignOnImport = 0;
}
// The initialiser does the registering when the program starts; the value itself is not read.
[[maybe_unused]] const bool sRegistered = RegisterGlobalsReset(&ResetFileGlobals);

constexpr const char* kFloorNames[] = {"First Floor", "Second Floor", "Third Floor"};

bool HasAllFloors()
{
    for (const char* name : kFloorNames)
        if (!GetLayerFromName(name))
            return false;
    return true;
}

// If no floor is both active and visible, the current layer stays as it is.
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
    // Set before the objects are read, so that their readers see this file's version.
    gPlugInputVersion = sInputVersion;
    if (!DoReadPlugInObjects() || ExchangeReadDamaged())
        return false;
    std::vector<std::vector<uint8_t>> blocks;
    bool unclosed = false;
    // The floor names are looked up last, while the scratch model is still current, so it is the
    // file's floors that are tested.
    return ReadPlugInBlocks(&blocks, &unclosed) && !unclosed && HasAllFloors();
}

}  // namespace

bool ComponentToolDefinitionEndStopsReading()
{
    if (gReplaceDesignOnImport && gCurDocument) {
        Layer* layers = gCurDocument->itsLayers;
        SelectAllLayers(layers, kSelect, 0);
        TopLevelObjectAllLayers(layers, kDeleteObjectsCommand, 0);
        // A second pass with the delete key command, limited to selected objects, takes what the
        // top-level delete left selected.
        SelectedObjectAllLayers(layers, 1, kDeleteKeyCommand, 0);
        SelectAllLayers(layers, kDeselect, 0);
    }
    // Cleared whether or not the design was, so that the outlines that follow are no longer read
    // as part of the definition.
    gReadingAttachmentDefinition = 0;
    return false;
}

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

// The unnamed parameter owns the block, so it is freed when the call ends.
void StoreNoPlugInData(std::unique_ptr<uint8_t[]>, int32_t, int32_t) {}

bool ComponentToolPlugInFileRead(const char* path, int32_t toolID)
{
    DocumentModel* const target = gCurDocument;
    if (!target || !BeginPlugInFileRead(path, toolID))
        return false;
    ScratchModel fresh = NewScratchModelFor(*target);
    if (!fresh) {
        // Once the file has been opened, both this early way out and the normal one must release
        // the input stream.
        ReleaseInputStream();
        return false;
    }
    bool read = false;
    {
        // The section readers and the floor test go through gCurDocument, so pointing it at the
        // scratch model keeps them off the target.
        ScopedGlobal<DocumentModel*> current(gCurDocument, fresh.get());
        read = ReadExchangeSections();
        ReleaseInputStream();
    }
    FinishScratchRead(target, fresh.get(), read, [&] {
        // Versions before saved views and palettes keep the document's own;
        // the tool keeps no data block, so the document keeps its own list.
        if (!target->itsLiveViews)
            std::swap(target->itsLiveViews, fresh->itsLiveViews);
        if (!target->itsPaletteList)
            std::swap(target->itsPaletteList, fresh->itsPaletteList);
        std::swap(target->itsPlugIns, fresh->itsPlugIns);
    });
    if (!read) {
        Refresh();
        return false;
    }
    // Has to follow the finished read, when the target holds the new floors and is current again.
    ChooseFirstOpenFloor();
    gShellServices.ViewTop();
    DocState* settings = target->itsDocState;
    settings->cameraMode = kWalkThrough;
    settings->terrainGridSpacing = 72.0f;
    Refresh();
    return true;
}
