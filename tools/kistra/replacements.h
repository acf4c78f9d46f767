#pragma once
// The cabinet tool's (Kistra) versions of shared functions, and the slot
// each fills:
//   ObjectFileRead (engine/fileformats/library_object_file.h)  <- ToolObjectFileRead (tools/common)

void InstallKistraReplacements();
