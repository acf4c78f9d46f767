#pragma once
// The component tool's versions of the file readers: the design it is handed
// is read without terrain and without 3D (only its own preview wall file gets
// its 3D built), nothing is kept of its tool data, and each drawn outline read
// from a document or definition gets its band.

#include <cstdint>
#include <memory>

struct Layer;
struct Objex;

// Set by the launch around the read of the preview wall file: only then do
// exchange objects get their defaults and 3D built.
extern uint8_t gReadingPreviewWall;

// The replace-on-import option: a definition read from the library first
// clears the design.
extern uint8_t gReplaceDesignOnImport;

// DefinitionEndStopsReading: at the end of a definition, the design is
// cleared when the option is on (every object of the visible, active floors
// that is not locked, attachments too), the definition flag is cleared and
// the reading goes on: the outlines after it go to the current floor.
bool ComponentToolDefinitionEndStopsReading();

// ReadAPlugInObject: unselected; rebuilt only while gReadingPreviewWall.
Objex* ComponentToolReadAPlugInObject(Layer* layer, bool append);

// ReadAnObject: the host's read, and a drawn outline's band built.
Objex* ComponentToolReadAnObject(Layer* layer, bool append);

// StorePlugInData: the tool keeps no data block.
void StoreNoPlugInData(std::unique_ptr<uint8_t[]> data, int32_t length, int32_t toolID);

// PlugInFileRead: the exchange file into the current document, which is
// replaced only by a whole, sound design with the three floors; then the
// first active, visible floor is current, the top view shown, the camera in
// walk mode and the terrain grid spacing 72.0. False, with the document as it
// was, for a missing or unreadable file, a version outside the seven read, a
// damaged file or a missing floor.
bool ComponentToolPlugInFileRead(const char* path, int32_t toolID);
