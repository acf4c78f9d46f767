#pragma once
// The 3D object file (".qob") of the tools that build one design in their
// 3D view and export all of it: the current layer's record, then every
// top-level object of that layer written as a closed polygon (its members
// follow as plain pieces, without group brackets) and given its own type
// back at once. Other layers and the selection play no part. The tools
// install it in the ObjectFileWrite slot (library_object_file.h).

// False when there is no current document or current layer, or the file
// could not be created; an existing file at the path is then left whole.
bool CurrentLayerObjectFileWrite(const char* path);

// The frame every tool's object file shares: the header, then the tool's
// settings section and object section into a fresh buffer, written to the
// path through the atomic writer. False when the file could not be created.
bool WriteObjectFileSections(const char* path, void (*settings)(), void (*objects)());

// The object section of that file.
void CurrentLayerOBJDoWriteObjects();
