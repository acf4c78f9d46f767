/*
 * Writes and reads the terrain file, whose two versions hold the same parts in a different order.
 * Writing fills a stream with version, grid, objects and settings, then saves it in one go.
 * Reading collects grid and settings in a TopoFileContent, while the objects go straight onto the
 * current layer and are taken out again if a later part fails. Only after all parts have been read
 * are settings and grid installed. Scoped globals carry the stream versions and the object filter
 * to the shared readers and writers.
 */
#include "tools/terravel/terrain/topo_file.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/settings_block.h"
#include "engine/fileformats/side_file_support.h"
#include "engine/fileformats/terrain_file.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/model/terrain_grid.h"
#include "engine/model/texture_info.h"
#include "tools/common/tool_result.h"
#include "tools/terravel/terrain/plot_extent.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/terrain_settings.h"

#include <cstring>
#include <optional>
#include <string>

uint8_t gSaveTopo = 0;
uint8_t gImportTopoOnly = 0;

namespace {

void ResetTopoFileGlobals()
{
    gSaveTopo = 0;
    gImportTopoOnly = 0;
}

const bool sRegistered = RegisterGlobalsReset(&ResetTopoFileGlobals);

constexpr int32_t kObjectStreamVersion = 10800;

// The 24 terrain bytes in file order, little-endian; one list for both ways.
template <typename Io>
void TopoSettingsFields(TopoSettings& topo, Io& io)
{
    // The order here is the file format, so a field moved or added changes what existing files
    // mean. The sizes add up to 24: two floats make 8, five flags and a pad 14, two floats 22, the
    // last flag and its pad 24.
    io.Float(topo.topoGenerationQuality);
    io.Float(topo.topoReserved1);
    io.Byte(topo.generateWhenNeeded);
    io.Byte(topo.traceStretchHorizontal);
    io.Byte(topo.traceStretchVertical);
    io.Byte(topo.traceFlipHorizontal);
    io.Byte(topo.traceFlipVertical);
    io.Pad();
    io.Float(topo.topoReserved2);
    io.Float(topo.topoReserved3);
    io.Byte(topo.showTopoElevations);
    io.Pad();
}

struct TopoWriter {
    // The parameters are non-const only because the shared field list also serves TopoReader,
    // which fills them.
    void Float(float& value) { WriteStdFloat(value); }
    void Byte(uint8_t& value) { WriteSome(&value, 1); }
    void Pad()
    {
        const uint8_t zero = 0;
        WriteSome(&zero, 1);
    }
};

struct TopoReader {
    void Float(float& value) { ReadStdFloat(&value); }
    void Byte(uint8_t& value) { ReadSome(&value, 1); }
    void Pad()
    {
        uint8_t ignored = 0;
        ReadSome(&ignored, 1);
    }
};

bool KeepForTopoFile(const Objex* object) { return CanObjectBeSaveToTopoFile(object); }

void WriteTopoObjects()
{
    // Two globals steer the object writer: gSaveTopo picks the terrain-file filter, and version
    // 8000 is turned into 10800 by TerrainObjectStreamVersion. Both go back to their former values
    // on return.
    ScopedGlobal<uint8_t> topo(gSaveTopo, 1);
    ScopedGlobal<int32_t> version(sWriteVersion, kTerrainFileVersion8000);
    DoWriteObjects();
}

// What a whole file holds before anything of it is installed.
struct TopoFileContent {
    TerrainGridRead grid;
    DocState settings;
    TopoSettings topo;
};

void ShowUnreadableAlert(const std::string& path)
{
    AlertRequest alert;
    alert.message = Localized("Unable to read the topography file.");
    alert.informative = TextWithPath(
        Localized("The file '%s' might be damaged or created with a more recent version of Velmor! Terravel"), path);
    alert.buttons = {Localized("OK")};
    gShellServices.Alert(alert);
}

// The objects of the section onto the current layer with new IDs, and how to
// take them out again.
class TopoObjectsRead {
public:
    // Remembers the layer's last object and both ID counters before reading, which is all Undo
    // needs, because the new objects come after that one. The caller must have checked that there
    // is a document.
    bool Read(int32_t streamVersion)
    {
        layer_ = gCurDocument->itsCurLayer;
        // Failing here leaves started_ false, so Undo has nothing to do.
        if (!layer_ || !IsReadableDocumentVersion(streamVersion))
            return false;
        before_ = LastObjectInList(layer_->firstObject);
        nextObject_ = gCurDocument->itsDocState->nextObjectID;
        nextPoint_ = gCurDocument->itsDocState->nextPointID;
        // Set before the read itself, so that a section that breaks off halfway can still be
        // undone.
        started_ = true;
        ScopedGlobal<uint8_t> open(gOpenSymbol, 1);
        ScopedGlobal<uint8_t> ids(gUpdateID, 1);
        ScopedGlobal<int32_t> version(sInputVersion, streamVersion);
        return DoReadObjects() && !StreamReadFailed();
    }
    // Every object read is deleted and the counters put back.
    void Undo()
    {
        if (!started_)
            return;
        // A null before_ means the layer was empty, so everything now in it came from the file.
        Objex* object = before_ ? before_->next : layer_->firstObject;
        while (object) {
            // The next pointer is taken first because the object is gone after DeleteObj.
            Objex* next = object->next;
            DeleteObj(object);
            object = next;
        }
        gCurDocument->itsDocState->nextObjectID = nextObject_;
        gCurDocument->itsDocState->nextPointID = nextPoint_;
    }

private:
    bool started_ = false;
    Layer* layer_ = nullptr;
    Objex* before_ = nullptr;
    uint32_t nextObject_ = 0;
    uint32_t nextPoint_ = 0;
};

// The document's own values that a terrain file never replaces.
void KeepDocumentFields(DocState& read, const DocState& own)
{
    std::memcpy(read.terrainFilePath, own.terrainFilePath, sizeof read.terrainFilePath);
    // The counters in own have already moved on for the objects just read. Older ones, or those
    // from the file, could give out an ID twice.
    read.nextObjectID = own.nextObjectID;
    read.nextPointID = own.nextPointID;
    read.backgroundTextureID = own.backgroundTextureID;
    std::memcpy(read.backgroundTexturePath, own.backgroundTexturePath, sizeof read.backgroundTexturePath);
    read.lotTextureID = own.lotTextureID;
    std::memcpy(read.lotTexturePath, own.lotTexturePath, sizeof read.lotTexturePath);
}

// The corrections of the shared reader of 10800, without its lot and
// background colours and its shadow and display resets, with the older
// readers' guards on the stud spacing and the wall scale.
void CorrectReadTopoDocState(DocState& s)
{
    s.detailPlanMask |= kDetailPlanBit;
    s.cutAwayLevel = 0;
    s.setting224 = 0;
    s.showFraming = 0;
    s.setting166 = 0;
    s.setting149 = 0;
    s.curvedWallSegmentLength = 42.0f;
    // Spacings under 6 are replaced, not raised to the limit: 5.9 becomes 16, while 6 stays 6.
    if (s.studSpacing < 6.0f)
        s.studSpacing = 16.0f;
    if (s.setting160 <= 0.0f)
        s.setting160 = 1.0f;
    s.documentDirty = 0;
}

}  // namespace

int32_t TerrainObjectStreamVersion(int32_t version)
{
    return version == kTerrainFileVersion8000 ? kObjectStreamVersion : version;
}

void TerrainDoWriteObjects()
{
    ScopedGlobal<int32_t> version(sWriteVersion, TerrainObjectStreamVersion(sWriteVersion));
    // The symbol rule wins when both flags are set.
    DoWriteObjectsWhere(gSaveSymbol ? &IsObjectWrittenToSymbol : gSaveTopo ? &KeepForTopoFile : nullptr);
}

void DoWriteTopoDocState80(DocState* record, const TopoSettings& topo)
{
    if (!record)
        return;
    const DocState written = DocStateForWriting(record);
    WriteLong(kTopoSettingsLength);
    ApplePortWritePaddedDocState80(&written);
    // The field list takes a non-const reference, so it works on a copy of the caller's settings.
    TopoSettings copy = topo;
    TopoWriter writer;
    TopoSettingsFields(copy, writer);
}

bool DoReadTopoDocState80(DocState* record, TopoSettings* topo)
{
    // The size is checked before the first byte is read: 4 for the length, the padded record, then
    // the terrain bytes.
    if (!record || !topo || StreamBytesLeft() < 4 + kPaddedDocState80Size + kTerrainToolSettingsBytes)
        return false;
    int32_t length = 0;
    ReadLong(&length);
    // A failure from here on can leave the targets partly filled, so callers pass copies rather
    // than the live settings.
    if (!ApplePortReadPaddedDocState80(record))
        return false;
    TopoReader reader;
    TopoSettingsFields(*topo, reader);
    return !StreamReadFailed();
}

bool TopoFileWrite(const char* path, bool /*hideExtension: no such attribute here*/)
{
    const int32_t version =
        gPlugInputVersion == kTerrainFileVersion8000 ? kTerrainFileVersion8000 : kTerrainFileVersion9000;
    ScopedGlobal<int32_t> writeVersion(sWriteVersion, version);
    // Set first and cleared only at the very end, so each early return leaves the failure
    // recorded.
    gFileWriteFailed = true;
    if (!gCurDocument || !gCurDocument->itsDocState || !path)
        return false;
    BeginFileWrite();
    WriteLong(version);
    DoWriteGrid();
    // In version 8000 the settings come before the objects and no object stream version is stored;
    // the reader branches the same way.
    if (version == kTerrainFileVersion8000) {
        DoWriteTopoDocState80(gCurDocument->itsDocState, gTopoSettings);
        WriteTopoObjects();
    } else {
        WriteStdLong(kObjectStreamVersion);
        WriteTopoObjects();
        DoWriteTopoDocState80(gCurDocument->itsDocState, gTopoSettings);
    }
    if (!WriteStreamToFile(path))
        return false;
    gFileWriteFailed = false;
    return true;
}

bool TopoFileRead(const char* path)
{
    if (!gCurDocument || !gCurDocument->itsDocState || !path)
        return false;
    std::string file(path);
    Validate512Pathname(file);
    if (file.empty() || !ReadFileIntoStream(file))
        return false;
    DocState& own = *gCurDocument->itsDocState;
    auto parsed = std::make_unique<TopoFileContent>();
    // Starting from the live values keeps the fields that the file does not carry.
    parsed->settings = own;
    parsed->topo = gTopoSettings;
    int32_t version = 0;
    ReadLong(&version);
    bool sound = !StreamReadFailed() && (version == kTerrainFileVersion8000 || version == kTerrainFileVersion9000);
    if (sound) {
        // The file version applies only to the grid; the object reader sets its own stream
        // version.
        ScopedGlobal<int32_t> inputVersion(sInputVersion, version);
        sound = DoReadGrid(&parsed->grid);
    }
    TopoObjectsRead objects;
    if (sound && version == kTerrainFileVersion8000) {
        // If the settings fail, the objects are not read at all, and Undo then finds nothing
        // started.
        sound = DoReadTopoDocState80(&parsed->settings, &parsed->topo) &&
                objects.Read(TerrainObjectStreamVersion(kTerrainFileVersion8000));
    } else if (sound) {
        int32_t objectVersion = 0;
        ReadStdLong(&objectVersion);
        // Here the objects come first, so damaged settings after a good object section still cause
        // the new objects to be removed.
        sound = !StreamReadFailed() && objects.Read(TerrainObjectStreamVersion(objectVersion)) &&
                DoReadTopoDocState80(&parsed->settings, &parsed->topo);
    }
    if (!sound)
        objects.Undo();
    // The stream is released before the outcome is tested, so success and failure both give it
    // back.
    ReleaseInputStream();
    if (!sound) {
        ShowUnreadableAlert(file);
        return false;
    }
    // An import keeps only the objects, which are already on the layer; the grid and settings that
    // were read are dropped.
    if (!gImportTopoOnly) {
        CorrectReadTopoDocState(parsed->settings);
        // Must run before the assignment to own below, which would otherwise overwrite the values
        // to be kept.
        KeepDocumentFields(parsed->settings, own);
        own = parsed->settings;
        gTopoSettings = parsed->topo;
        // A file can hold any float: a quality of 12 becomes 10, which keeps the sweep step at 0.5
        // degrees.
        gTopoSettings.topoGenerationQuality = ClampTopoQuality(gTopoSettings.topoGenerationQuality);
        // A grid part without cells keeps the grid there is, counts and all.
        TerrainGridRead& grid = parsed->grid;
        own.terrainGridSpacing = grid.spacing;
        own.lotSizeFeet = grid.lotSize;
        own.lotSizeUnit = grid.lotSizeUnit;
        own.lotBounds = grid.lotBounds;
        // release() hands the height array over to InstallTopoGrid, so parsed no longer frees it.
        if (grid.heights)
            InstallTopoGrid(grid.heights.release(), grid.rows, grid.columns);
    }
    // Cleared before the rebuild, because TerrainRenderAllLayers may generate a grid that is still
    // marked out of date.
    gTopoGridNeedsUpdate = 0;
    Refresh();
    gRenderHooks.RenderAllLayers();
    return true;
}
