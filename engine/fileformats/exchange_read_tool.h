#pragma once
// A tool program reads the exchange file that the host wrote for it: the
// host's design replaces the tool's current document.

#include "engine/model/replaceable.h"

#include <cstdint>

struct Layer;

// The exchange version of the file a tool received; the version of its reply.
extern int32_t gPlugInputVersion;

// Reads the file into the current document: settings, saved views, palettes,
// layers, objects and the tool's data block (stored under `toolID`). False
// without a document, for a file that cannot be read, a version outside the
// seven (the document untouched), a damaged file, or a design without the
// three floor layers (the document then holds what was read).
bool HostPlugInFileRead(const char* path, int32_t toolID);
// The component tool reads no terrain and builds no 3D scene.
extern Replaceable<bool(const char*, int32_t)> PlugInFileRead;

// Takes the file in and reads its header: true, with the rest of the file
// waiting in the input stream, for one of the seven exchange versions; false
// (nothing kept) for a file that cannot be read or another version.
bool BeginPlugInFileRead(const char* path, int32_t toolID);

// The object section: layers, objects and groups until tag 500. True when the
// section ended at its 500; false when the data ran out or was damaged first.
bool DoReadPlugInObjects();
// A layer record after tag 200, appended to the document and made visible.
Layer* ReadAPlugInLayer();
// The tool data block section: every block is stored under `toolID`, each
// replacing the one before. False when a block is longer than the data.
bool DoReadPlugInBlackBox(int32_t toolID);
