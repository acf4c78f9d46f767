#pragma once
// The room tool's versions of shared functions, and the slot each fills:
//   CorrectReadDocState (engine/fileformats/settings_block.h)  <- ChambrinoCorrectReadDocState
//   KeyFileWrite (engine/fileformats/document_file.h)  <- ToolKeyFileWrite (tools/common)
//   ReadAPlugInObject (engine/fileformats/exchange_objects.h)  <- ToolReadAPlugInObject (tools/common)

#include "engine/fileformats/slots.h"

// The readers add the Floor plan bit 1 where the host adds the Detail bit.
void ChambrinoCorrectReadDocState(DocState* record, DocStateReadGroup group);

// Fills every slot above with the room tool's version.
void InstallChambrinoReplacements();
