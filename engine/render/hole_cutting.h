#pragma once
// A face with hole outlines cut once on the CPU: the face minus its holes as
// triangles in the face's plane, so that a compiled scene can draw it without
// marking the holes in the stencil buffer first (in the software renderer
// each change of the stencil and write state costs as much as drawing
// thousands of triangles).
//
// Only what gives the pixels of the stencil path is cut: every polygon of the
// face and every vertex of the holes lies in one plane, and the face's
// texture coordinates follow that plane (so carrying them over to new vertices
// is exact). The triangles carry the face's first normal, which the renderers
// shade by. Anything else answers no triangles and keeps the stencil path.

#include "engine/construct3d/plane_records.h"
#include "engine/model/plane_objects.h"

// The triangles of the face minus all its hole outlines; an empty chain when
// it cannot be cut exactly, and also when nothing is left of the face. The
// caller owns the planes.
PlaneChain CutHolesFromFace(const PlaneObject& face);

// The same, cut on first use and kept with the face (whose polygons and hole
// outlines do not change once it is in the scene); null when it cannot be cut.
const Plane* HolesCutFromFace(PlaneObject& face);
