/*
 * Reads the terrain grid file and writes its grid part: lot values, counts and heights. Reading
 * and writing share one field list, so their order cannot drift apart. A read gathers the grid in
 * a temporary record, deals with the part that depends on the version, reads the topography lines
 * into a new layer, and only then installs lot values and grid. If a step fails, the new layer is
 * removed, the settings keep their values and the grid is set up afresh.
 */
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

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

namespace {

// The fields of the grid part in file order; one list for reading and writing.
template <typename Io>
void GridFields(TerrainGridRead& grid, Io& io)
{
    // The order of these calls is the file layout, 38 bytes in all. Moving a line changes it for
    // reader and writer together and makes existing files unreadable.
    io.Float(grid.spacing);
    io.Float(grid.lotSize.floatH);
    io.Float(grid.lotSize.floatV);
    io.Short(grid.lotSizeUnit);
    io.Float(grid.lotBounds.floatLeft);
    io.Float(grid.lotBounds.floatRight);
    io.Float(grid.lotBounds.floatTop);
    io.Float(grid.lotBounds.floatBottom);
    io.Long(grid.rows);
    io.Long(grid.columns);
}

struct GridReader {
    void Float(float& value) { ReadFloat(&value); }
    void Short(int16_t& value) { ReadShort(&value); }
    void Long(int32_t& value) { ReadLong(&value); }
};

// Has the same method names as the reader so that the shared list can call either; the values are
// taken by reference for that reason alone and are not changed.
struct GridWriter {
    void Float(float& value) { WriteFloat(value); }
    void Short(int16_t& value) { WriteShort(value); }
    void Long(int32_t& value) { WriteLong(value); }
};

}  // namespace

void DoWriteGrid()
{
    const DocState* settings = CurrentDocState();
    if (!settings || (sWriteVersion != kTerrainFileVersion8000 && sWriteVersion != kTerrainFileVersion9000))
        return;
    // Installing no grid brings both counts to 0, so the fields written below agree with the
    // missing heights.
    if (!gTopographyGrid)
        InstallTopoGrid(nullptr, 0, 0);
    TerrainGridRead grid;
    grid.spacing = settings->terrainGridSpacing;
    grid.lotSize = settings->lotSizeFeet;
    grid.lotSizeUnit = settings->lotSizeUnit;
    grid.lotBounds = settings->lotBounds;
    grid.rows = gTopoRowCnt;
    grid.columns = gTopoColumnCnt;
    GridWriter writer;
    GridFields(grid, writer);
    // The test comes after the fields, so a file without a grid still holds its counts, from which
    // a reader knows that no heights follow.
    if (!gTopographyGrid || gTopoRowCnt <= 0 || gTopoColumnCnt <= 0)
        return;
    // The heights go big-endian in runs: a grid holds hundreds of thousands.
    const uint64_t count = TopoGridHeightCount(gTopoRowCnt, gTopoColumnCnt);
    // Holds 4096 heights at a time, to avoid a second buffer as large as the grid. A count of
    // 10000 goes out in runs of 4096, 4096 and 1808.
    uint32_t words[4096];
    for (uint64_t done = 0; done < count;) {
        const uint64_t run = std::min<uint64_t>(count - done, std::size(words));
        for (uint64_t i = 0; i < run; ++i)
            words[i] = byte_stream_detail::BigEndianOrder(std::bit_cast<uint32_t>(gTopographyGrid[done + i]));
        WriteSome(words, run * sizeof(uint32_t));
        done += run;
    }
}

bool DoReadGrid(TerrainGridRead* grid)
{
    if (!grid)
        return false;
    GridReader reader;
    GridFields(*grid, reader);
    // Heights left in the record from an earlier use are dropped, so null after a good read does
    // mean a file without a grid.
    grid->heights.reset();
    if (StreamReadFailed())
        return false;
    if (grid->rows <= 0 || grid->columns <= 0)
        return true;
    const uint64_t count = TopoGridHeightCount(grid->rows, grid->columns);
    // Checked before the memory is requested, so damaged counts cannot ask for more than the file
    // could fill. Counts of 2 and 3 mean 3 x 4 = 12 heights, or 48 bytes. Dividing the bytes left,
    // instead of multiplying the count, avoids an overflow.
    if (count == 0 || count > StreamBytesLeft() / sizeof(float))
        return false;
    // The nothrow form answers null when memory runs out, which is reported like a damaged file
    // and not thrown.
    grid->heights.reset(new (std::nothrow) float[count]);
    if (!grid->heights)
        return false;
    float* heights = grid->heights.get();
    // Decoded straight from the file's bytes in one pass.
    if (const uint8_t* run = TakeFixedRun(count * sizeof(float))) {
        for (uint64_t i = 0; i < count; ++i) {
            uint32_t word;
            // The run may start at any byte address, so the word is copied out instead of being
            // read through a float pointer. The bytes are swapped as an integer, before they are
            // treated as a float.
            std::memcpy(&word, run + 4 * i, sizeof word);
            word = byte_stream_detail::BigEndianOrder(word);
            std::memcpy(heights + i, &word, sizeof word);
        }
        return true;
    }
    // When no direct run is given, the heights are read singly and the failure state is checked
    // once at the end.
    for (uint64_t i = 0; i < count; ++i)
        ReadFloat(&heights[i]);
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
    // The release hands the array over to the process-wide grid, so the record no longer holds
    // heights afterwards.
    if (grid.heights)
        InstallTopoGrid(grid.heights.release(), grid.rows, grid.columns);
    else
        InstallTopoGrid(nullptr, 0, 0);
}

namespace {

// A version-8000 file names no version for its object section, so the read uses this one.
constexpr int32_t kTerrain8000ObjectVersion = 10800;

bool PassOverToolSettings()
{
    uint8_t bytes[kTerrainToolSettingsBytes];
    return StreamBytesLeft() >= sizeof bytes && ReadSome(bytes, sizeof bytes);
}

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
    // The layer is set in the document before the objects are read, so DeleteTopoLayer can find it
    // if the read fails.
    gCurDocument->itsTopoLayer = layer;
    bool read = false;
    {
        // These three values hold for this block only; the inner braces end them before the layer
        // is cleaned up or deleted.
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
        // Taken before the object may be deleted, because its link cannot be read afterwards.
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
    // A copy, since the repair of the path changes the string in place.
    std::string file(path);
    Validate512Pathname(file);
    DeleteTopoLayer();
    if (file.empty() || !ReadFileIntoStream(file)) {
        SetupTopoGrid();
        return 0;
    }
    int32_t version = 0;
    ReadLong(&version);
    // From here on each step runs only while the earlier ones succeeded, so all outcomes meet at
    // one place that releases the stream.
    bool sound = !StreamReadFailed() && (version == kTerrainFileVersion8000 || version == kTerrainFileVersion9000);
    TerrainGridRead grid;
    int32_t objectVersion = kTerrain8000ObjectVersion;
    if (sound)
        sound = DoReadGrid(&grid);
    // The terrain tool's settings section holds its own bytes after those of 10800.
    if (sound && version == kTerrainFileVersion8000)
        sound = DoReadTemplateDocState80() && PassOverToolSettings();
    if (sound && version == kTerrainFileVersion9000) {
        ReadStdLong(&objectVersion);
        sound = !StreamReadFailed() && IsReadableDocumentVersion(objectVersion);
    }
    // The lines are read before the grid is applied, so damage in them leaves the lot values
    // untouched.
    if (sound)
        sound = ReadTopoLayer(objectVersion);
    ReleaseInputStream();
    if (!sound) {
        ShowTerrainAlert(file);
        SetupTopoGrid();
        return 0;
    }
    // The stream is already released here; the record owns its heights and does not depend on it.
    ApplyTerrainGrid(grid);
    return 1;
}
