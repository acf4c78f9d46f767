#pragma once
// The cabinet going back to the host: every piece gathered into one cabinet
// group that owns a copy of the settings, turned by the cabinet's angle
// about the unit's centre (the plan origin), then moved onto the old
// cabinet's plan centre with its plan bits, or, for a new cabinet, set at
// the working elevation the host sent. The host's old cabinet is named for removal after
// the layers. No undo is kept in this tool.

#include <cstdint>

// The object section (DoWriteObjectsToHub): for every layer 308 and its
// name, then its top-level objects, the pieces of a written group as cabinet
// pieces; 310 and the old cabinet's ID when one is replaced; 500.
void KistraWriteObjectsToHub();

// The result file written without deselecting (the shared write-back of the
// terrain tool). When it could not be written the tool keeps running: the
// unit is built again from its settings so that the user may still work on
// it. True when the file was created.
bool KistraFileWriteToHub(const char* path, uint32_t toolID);

// The cabinet's pieces made afresh from gCurCabinetState: everything on the
// layers is deleted first. Nothing without a cabinet.
void RebuildCabinet();
