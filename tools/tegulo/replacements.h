#pragma once
// The roof tool's versions of shared functions, and the slot each fills:
//   SelectedObject (engine/model/dispatch.h)  <- TeguloSelectedObject
//   DrawPointKeyEntryHandle (engine/plan/selection_handles.h)  <- TeguloDrawPointKeyEntryHandle
//   KeyFileWrite (engine/fileformats/document_file.h)  <- ToolKeyFileWrite (tools/common)

#include <cstdint>

struct Objex;
struct Poinz;

// Walls stay where they are under the mirror flips, the nudges, the move and
// the rotation, so the roofs can be fitted to them.
void TeguloSelectedObject(Objex* object, uint8_t onlySelected, int32_t command, intptr_t parameter);

// The key-entry tool marks no point that has no owner or lies on a wall, and
// such a point leaves the red-green alternation where it was.
void TeguloDrawPointKeyEntryHandle(Poinz* point);

// Fills every slot above with the roof tool's version.
void InstallTeguloReplacements();
