#pragma once
// What the component tool does to the design at start-up, below the shell:
// the preview wall read from the program's wall file onto a layer of its own
// (never linked into the document), the host's objects dropped, the tool's
// display settings forced, and the workspace (the casing boundary) set for
// the build and the design's units.
//
// The wall file is an exchange file of version 5000 (little-endian): the
// header, a settings block read into a scratch record (only its text font is
// kept, as the global text font), then tags up to 500: one layer record and
// the first object record after it. Every length in it is checked against
// the bytes left; a file cut anywhere gives no preview wall and the start
// goes on.

#include "engine/model/records.h"

#include <cstdint>
#include <vector>

struct DocState;
struct Layer;

// The layer "WallLayer" holding the preview wall (gPreviewWallObject, its
// first object); null until a wall file was read.
extern Layer* gWallLayer;
// The workspace of the design, centred on the origin, in plan coordinates.
extern FloatRect gCasingSize;

// 1 when the preview wall was read; 0 without a current document, for a file
// that cannot be opened, a version other than 5000, a file without a layer or
// whose first object is not a sound wall. A wall read before is freed first.
int TempWallFileRead(const char* path);
// The same over the file's bytes (the program's resource).
int TempWallDataRead(std::vector<uint8_t> bytes);
// Frees the preview wall and its layer.
void DisposePreviewWall();

// Deletes every object of every layer of the current document.
void DeleteAllDesignObjects();

// The settings the tool forces on the host's design: the Detail plan alone,
// its colour, the 3D background, no callouts, automatic dimensions, no trace
// image, the light, no sun, shadow quality 5, a small text font, controlled
// navigation, and the grid by the user's preferences.
void ApplyComponentToolSettings(DocState* settings, bool showGrid, int16_t gridStyle);

// Grid and snap spacings and the casing boundary for the build and the
// design's units (imperial: also the plan extents). Nothing without settings.
void InitializeBoundarySize();
