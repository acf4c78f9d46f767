#include "engine/fileformats/terrain_file.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/settings_block.h"
#include "engine/fileformats/side_file_support.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/terrain_grid.h"
#include "engine/model/texture_info.h"

#include <QCoreApplication>

#include <new>
#include <string>

bool DoReadGrid(TerrainGridRead* grid)
{
    if (!grid)
        return false;
    ReadFloat(&grid->spacing);
    ReadFloat(&grid->lotSize.floatH);
    ReadFloat(&grid->lotSize.floatV);
    ReadShort(&grid->lotSizeUnit);
    ReadFloat(&grid->lotBounds.floatLeft);
    ReadFloat(&grid->lotBounds.floatRight);
    ReadFloat(&grid->lotBounds.floatTop);
    ReadFloat(&grid->lotBounds.floatBottom);
    ReadLong(&grid->rows);
    ReadLong(&grid->columns);
    grid->heights.reset();
    if (StreamReadFailed())
        return false;
    if (grid->rows <= 0 || grid->columns <= 0)
        return true;
    const uint64_t count = TopoGridHeightCount(grid->rows, grid->columns);
    if (count == 0 || count > StreamBytesLeft() / sizeof(float))
        return false;
    grid->heights.reset(new (std::nothrow) float[count]);
    if (!grid->heights)
        return false;
    for (uint64_t i = 0; i < count; ++i)
        ReadFloat(&grid->heights[i]);
    return !StreamReadFailed();
}

void ApplyTerrainGrid(TerrainGridRead& grid)
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    settings->terrainGridSpacing = grid.spacing;
    settings->lotSizeFeet = grid.lotSize;
    settings->lotSizeUnit = grid.lotSizeUnit;
    settings->lotBounds = grid.lotBounds;
    if (grid.heights)
        InstallTopoGrid(grid.heights.release(), grid.rows, grid.columns);
    else
        InstallTopoGrid(nullptr, 0, 0);
}

namespace {

constexpr int32_t kTerrain8000ObjectVersion = 10800;

void ShowTerrainAlert(const std::string& path)
{
    const std::string informative = TextWithPath(
        Localized("The file '%s' might be damaged or created with a more recent version of Velmor! Terravel"), path);
    ShowAlert(Localized("Unable to read topography file."), informative);
}

void DeleteTopoLayer()
{
    if (Layer* layer = gCurDocument->itsTopoLayer)
        DeleteLayer(layer);  // clears the reference too
}

// The object section of the file into a new terrain layer, which keeps only
// its topography lines, none selected. False when the section is damaged; the
// layer is then gone again.
bool ReadTopoLayer(int32_t objectVersion)
{
    Layer* layer = CreateLayer("TopoLayer", 1, 1, nullptr);
    if (!layer)
        return true;  // no room for the lines; the grid still counts
    gCurDocument->itsTopoLayer = layer;
    bool read = false;
    {
        ScopedGlobal<uint8_t> topo(gReadingTopoLayer, 1);
        ScopedGlobal<uint8_t> open(gOpenSymbol, 1);
        ScopedGlobal<int32_t> version(sInputVersion, objectVersion);
        read = DoReadObjects();
    }
    if (!read) {
        DeleteTopoLayer();
        return false;
    }
    for (Objex* object = layer->firstObject; object;) {
        Objex* next = object->next;
        if (object->type != kTopoLineObj)
            DeleteObj(object);
        object = next;
    }
    SelectLayer(layer, kDeselect, 0);
    return true;
}

}  // namespace

int ReadTopoGridFile(const char* path)
{
    if (!gCurDocument || !path)
        return 0;
    std::string file(path);
    Validate512Pathname(file);
    DeleteTopoLayer();
    if (file.empty() || !ReadFileIntoStream(file)) {
        SetupTopoGrid();
        return 0;
    }
    int32_t version = 0;
    ReadLong(&version);
    bool sound = !StreamReadFailed() && (version == kTerrainFileVersion8000 || version == kTerrainFileVersion9000);
    TerrainGridRead grid;
    int32_t objectVersion = kTerrain8000ObjectVersion;
    if (sound)
        sound = DoReadGrid(&grid);
    if (sound && version == kTerrainFileVersion8000)
        sound = DoReadTemplateDocState80();
    if (sound && version == kTerrainFileVersion9000) {
        ReadStdLong(&objectVersion);
        sound = !StreamReadFailed() && IsReadableDocumentVersion(objectVersion);
    }
    if (sound)
        sound = ReadTopoLayer(objectVersion);
    ReleaseInputStream();
    if (!sound) {
        ShowTerrainAlert(file);
        SetupTopoGrid();
        return 0;
    }
    ApplyTerrainGrid(grid);
    return 1;
}
