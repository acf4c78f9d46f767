#pragma once
// The terrain file (".qto") of the terrain tool: the grid with the plot
// settings, the terrain objects and the tool's settings. Version 9000:
// version, grid, the little-endian object stream version (10800), the object
// section, the settings section; version 8000 (written only for a tool
// started from an exchange file of 8000): version, grid, settings section,
// object section. The host reads the grid and the contour lines of both.
//
// Reading parses the whole file before it changes the document: a damaged
// file or another version shows "Unable to read the topography file." and
// leaves the design, its grid and its settings as they were.

#include <cstdint>

struct DocState;
struct Objex;
struct TopoSettings;

// The length written in front of the settings section; readers ignore it.
constexpr int32_t kTopoSettingsLength = 3792;

// While set, a terrain file's objects are written (only terrain-file objects).
extern uint8_t gSaveTopo;
// While set, a terrain file is imported: only its objects are taken.
extern uint8_t gImportTopoOnly;

// The terrain tool's object streams of version 8000 are those of 10800.
int32_t TerrainObjectStreamVersion(int32_t version);

// The terrain tool's object section writer: the symbol rule while
// gSaveSymbol is set, else the terrain-file rule while gSaveTopo is set.
void TerrainDoWriteObjects();

// The settings section: the length, the padded fields of 10800 of the
// record, the 24 terrain bytes.
void DoWriteTopoDocState80(DocState* record, const TopoSettings& topo);
// Reads a settings section over a copy of `record` (the fields 10800 does not
// carry keep the record's values) and its terrain bytes. False, reading
// nothing, when the section is not all there.
bool DoReadTopoDocState80(DocState* record, TopoSettings* topo);

// Writes the terrain file of the current document; false without one or
// when the file cannot be created (gFileWriteFailed then stays set).
bool TopoFileWrite(const char* path, bool hideExtension);
// Reads a terrain file into the current document: grid, settings and
// objects (onto the current layer, with new IDs); the document keeps its
// terrain file path and ID counters. False, without a message, when the
// file cannot be opened.
bool TopoFileRead(const char* path);
