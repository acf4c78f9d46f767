#pragma once
// A tool program reads the exchange file that the host wrote for it: the
// host's design replaces the tool's current document.

#include "engine/model/replaceable.h"

#include <cstdint>

struct Layer;

// The exchange version and platform of the file a tool received; its reply
// carries both.
extern int32_t gPlugInputVersion;
extern int16_t gPlugInputPlatform;

// Reads the file into the current document: settings, saved views, palettes,
// layers, objects and the tool's data block (stored under `toolID`). False
// without a document, for a file that cannot be read, a version outside the
// seven (the document untouched), a damaged file, or a design without the
// three floor layers (the document then holds what was read).
bool HostPlugInFileRead(const char* path, int32_t toolID);
// The same up to the terrain: the design read, the current floor chosen, the
// top view. The host's reader then reads the document's terrain file; the
// terrain tool reads it with its own reader later.
bool ReadPlugInDesign(const char* path, int32_t toolID);
// The component tool reads no terrain and builds no 3D scene.
extern Replaceable<bool(const char*, int32_t)> PlugInFileRead;

// Takes the file in and reads its header: true, with the rest of the file
// waiting in the input stream, for one of the seven exchange versions; false
// (nothing kept) for a file that cannot be read or another version.
bool BeginPlugInFileRead(const char* path, int32_t toolID);
// The rest of the file after BeginPlugInFileRead, as every reader takes it:
// the settings (and the version and platform kept for the reply), the layers
// and objects in place of the document's, the tool's data block; then the
// first visible and active of the three floors is the current layer. False
// for a damaged file or a design without the three floors. Nothing is redrawn.
bool ReadPlugInFileBody(int32_t toolID);

// The object section: layers, objects and groups until tag 500. True when the
// section ended at its 500; false when the data ran out or was damaged first.
// The fireplace tool also notes the fireplaces it finds.
bool HostDoReadPlugInObjects();
extern Replaceable<bool()> DoReadPlugInObjects;
// A layer record after tag 200, appended to the document and made visible.
Layer* ReadAPlugInLayer();
// The tool data block section: every block is stored under `toolID`, each
// replacing the one before. False when a block is longer than the data. The
// fireplace tool reads its records from it instead.
bool HostDoReadPlugInBlackBox(int32_t toolID);
extern Replaceable<bool(int32_t)> DoReadPlugInBlackBox;
