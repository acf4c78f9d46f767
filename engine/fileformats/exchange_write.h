#pragma once
// The host writes the current document into the exchange file that an add-on
// tool reads at start-up.

#include <cstdint>

struct Objex;
struct Layer;

// Set by the launch of the professional-edition tool of the other product for
// the duration of the write: only selected objects are written then.
extern bool gLaunchingFgPro;

// Writes the whole file for the tool: the version is the descriptor's
// "FileVersion" below 12000 when it is one of the seven exchange versions,
// otherwise 12000 (the lowest version is not used). True when the file was
// created; an existing file at the path stays as it was on failure.
bool PlugInFileWrite(const char* path, int32_t toolID, int32_t minFileVersion, int32_t fileVersion);

// The object section with its closing 500.
void DoWritePlugInObjects();
// Whether the object belongs in the file at sWriteVersion.
bool ShouldWritePlugInObject(Objex* object);
// The object's record, its group brackets and its members, recursively.
void WriteAPlugInObject(Objex* object);
// The tool data block of the tool, when the document holds one: tag 600, its
// length and bytes. Answers whether a block was written.
bool DoWritePlugInBlackBox(int32_t toolID);
