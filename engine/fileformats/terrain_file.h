#pragma once
// The terrain grid file that the terrain tool writes and a document names in
// terrainFilePath: the height grid of the lot and the topography lines.
//
//   int32 version (8000 or 9000), float spacing, 2 floats lot size, int16 lot
//   size unit, 4 floats lot bounds (left, right, top, bottom), int32 rows,
//   int32 columns, (rows + 1) x (columns + 1) float heights when both counts
//   are above 0; then for 8000 a settings section of 10800 (passed over), for
//   9000 the little-endian version of the object section; then the object
//   section. Big-endian apart from that version.
//
// Reading replaces the document's terrain layer ("TopoLayer", topography
// lines only) and the process-wide grid (terrain_grid.h) as a whole, and only
// when the whole file was read.

#include "engine/model/records.h"

#include <cstdint>
#include <memory>

constexpr int32_t kTerrainFileVersion8000 = 8000;
constexpr int32_t kTerrainFileVersion9000 = 9000;

// The grid part of a terrain file as read, before it is installed.
struct TerrainGridRead {
    float spacing = 0.0f;
    FloatPoint lotSize;
    int16_t lotSizeUnit = 0;
    FloatRect lotBounds;
    int32_t rows = 0;
    int32_t columns = 0;
    std::unique_ptr<float[]> heights;  // null when the file holds no grid
};

// Reads the terrain grid file at the path (repaired as stored paths are) into
// the current document: its terrain layer is deleted first in every case; a
// file read whole gives the new terrain layer, the lot values and the grid.
// Answers 1 on success. Answers 0 without a current document or path, for an
// empty path or a file that cannot be opened (the grid is then made afresh
// from the lot, SetupTopoGrid), and for a file of another version or a
// damaged one, which also shows "Unable to read topography file." and leaves
// the lot values as they were.
int ReadTopoGridFile(const char* path);

// The terrain tool's own settings that a version-8000 file carries after its
// settings section of 10800.
constexpr uint32_t kTerrainToolSettingsBytes = 24;

// Writes the grid part for the current document and the process-wide grid,
// only while sWriteVersion is 8000 or 9000: counts 0 and no heights when
// there is no grid (both counts then become 0).
void DoWriteGrid();

// Reads the grid part at the read position. False, with the read position
// wherever it stopped, when the part is cut short or its counts cannot be a
// grid (too many heights, more than the bytes left, no memory for them).
bool DoReadGrid(TerrainGridRead* grid);

// Puts a grid read into the current document's settings (spacing, lot size
// and unit, lot bounds) and makes it the process-wide grid, counts included.
// A file without heights leaves no grid. Nothing without settings.
void ApplyTerrainGrid(TerrainGridRead& grid);
