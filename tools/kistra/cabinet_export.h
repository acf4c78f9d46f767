#pragma once
// The cabinet as a library object file ("qob") for use as a ready-made
// object: the header, the old settings record (704, then its 680 bytes),
// the first layer's record, the current layer's pieces and the end tag.
// Each slab becomes a closed polygon of two rings, its outline at its base
// and again raised by its thickness; solid pieces go through the shared
// object writer; other kinds are left out.

#include <cstdint>

struct DocState;
struct Objex;
struct OBJDocState;

// The old settings record the export writes for the settings: the
// settings' own fields where they are kept, the export's fixed values
// elsewhere; all zero without settings.
OBJDocState CabinetOBJDocState(const DocState* settings);

// One slab: 200, its information and its two rings. A slab without four
// corners is skipped (its rings would not match the count written). The
// colours written come from a copy: the slab stays as it was.
void OBJWriteAnPlaneObject(const Objex* slab);
// The layer record, the current layer's pieces, 400.
void OBJDoWritePlaneObjects();

// The settings section: the length 704 and the record.
void OBJDoWriteCabinetDocState();
// The whole file through the shared object-file frame; false without a
// current document or when the file could not be created (an existing file
// is then left whole).
bool CabinetObjectFileWrite(const char* path);
// Writes the file; a file that cannot be created shows "Unable to export
// the 3D object file.". 0 without a current document, else 1.
int ExportToForgewell(const char* path);
