#pragma once
// The host reads the result a tool wrote back into the exchange file and
// merges it into the current document: new objects go into the layers the
// tool names, host objects named by identifier are replaced or removed,
// groups the tool made are marked as the tool's, and the tool's data block
// stays with the document.
//
// The whole file is read before anything of the design changes: a damaged
// file leaves the design as it was.

#include <cstdint>

struct Layer;
struct Objex;

// Set while the result of the professional-edition tool of the other product
// (133) is merged, and left set for the shell's use after the read.
extern bool gReadingFgProFile;

// Reads and merges a returned file. False without a document, for a file that
// cannot be read (nothing shown), a version outside the seven or a damaged file
// (both shown in an alert sheet); the document is then unchanged.
bool PlugOutFileRead(const char* path);

// The layer a 308 record names (after its tag): the document layer of that
// name, or null.
Layer* ReadAPlugOutLayerName();
// The top-level host object a 309 or 310 record names (after its tag), or
// null. The object stays in place; the merge takes it out.
Objex* ReadAndLocatePlugOutObjectID();
