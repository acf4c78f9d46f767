#pragma once
// The roof tool's versions of shared functions, and the slot each fills:
//   SelectedObject (engine/model/dispatch.h)  <- TeguloSelectedObject

#include <cstdint>

struct Objex;

// Walls stay where they are under the mirror flips, the nudges, the move and
// the rotation, so the roofs can be fitted to them.
void TeguloSelectedObject(Objex* object, uint8_t onlySelected, int32_t command, intptr_t parameter);

// Fills every slot above with the roof tool's version.
void InstallTeguloReplacements();
