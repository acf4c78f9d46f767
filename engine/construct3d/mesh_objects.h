#pragma once
// Imported mesh groups in the 3D scene.

struct Objex;

// Builds the plane objects of a mesh group's facet lists. For now the facet
// lists add nothing: the mesh builder comes with the mesh file reader.
void RenderFgProObject(Objex* group);
