#pragma once
// The 3D shape of wall components (bathtubs, showers, receptacles...) comes
// from the built-in 3D symbol of their component code: fresh copies of the
// symbol's pieces in the component's companion list, fitted to the wall. The
// user's materials live in those copies, so a re-fit carries them over piece
// by piece and point by point before the old copies go.

#include "engine/model/records.h"

#include <cstdint>

struct Objex;

// Appends to the parent's companion list a copy, moved by the offset (x by
// floatH, z by floatV), of every piece of the built-in 3D symbol with the
// code and of every child of each piece, each made a deselected symbol piece
// (type 111). Nothing without a current document, parent or offset, or when
// no symbol has the code.
void Attach3DSymbol(Objex* parent, int16_t code, const FloatPoint* offset);

// Re-attaches a wall component's 3D symbol and places it on its wall face:
// scaled to the record's width and depth (bathtubs, spa tubs and showers
// only), turned to the wall, moved out to the face and lifted by the floor
// depth and elevation. A wall dimension keeps its companions untouched.
// Answers 1 when the symbol was re-attached.
int PlaceComponentSymbol(Objex* component);
