#pragma once
// Rectangular doors and windows: the opening filler, a closed grey box through
// the wall that is always the first piece, then the leaf or the separator bars
// that the style shows inside it; and the extrusion of a flat outline through
// the wall that shaped frames and sills are made with.
//
// Only BuildRectangularDoorFrame empties the piece list, and only once the new
// filler exists, so a failed rebuild never leaves an opening without its
// filler first.

#include "engine/model/records.h"

struct AttachmentRecord;
struct Objex;

// Replaces the piece list with the filler, then adds the leaf or the
// separators by style. Nothing without the parent wall, the document settings,
// the current layer, the record or the two points; when the filler cannot be
// made the old pieces stay and nothing is built.
int BuildRectangularDoorFrame(Objex* opening);

// Appends the horizontal bars (bottom to top), then the vertical bars (from A
// toward D) that divide the opening between the corners A (first point end,
// bottom), B (first point end, top), C (second point end, top) and D (second
// point end, bottom) into equal rows and columns.
int BuildWindowSeparators(Objex* opening, AttachmentRecord* record, const Vector3* a, const Vector3* b,
                          const Vector3* c, const Vector3* d);

// A two-ring solid of the outline and a copy of it moved by (-dx, 0, -dz): a
// closed outline gives a closed solid (type 8, end faces and texture
// coordinates), an open one an open sheet (type 9, neither). The result takes
// the outline's type and parent and is linked nowhere; the outline is deleted
// in either case. Null without the document settings or a layer, and then the
// outline stays.
Objex* Construct3DTrim(Objex* outline, float dx, float dz);

// A sill slab below the opening, reaching past both ends by the trim width and
// 3.0 plan units beyond both wall faces.
int BuildWindowSill(Objex* opening, int16_t style);

// A slab 0.5 plan units thick on the floor of the opening across the wall,
// kept clear of the trim at both ends.
int BuildRectangularWindow(Objex* opening, Objex* wall, AttachmentRecord* record);
