#pragma once
// Arched openings and arched doors (styles 504 to 507): the filler is a solid
// whose outline has an arched head of 19 points, pushed through the wall and
// 2.1 plan units beyond both faces; styles 506 and 507 then hang a hinged leaf
// with an arched top in it, turned by the swing angle about a pivot 3.0 inside
// the hinge end.

#include <cstdint>

struct AttachmentRecord;
struct Objex;

// Replaces the piece list with the arched filler of the style's head
// (semicircular for 504 and 506, half as high for 505 and 507), then builds
// the leaf when the record's style has one. Nothing without the wall, the
// settings, the current layer, the record or the two points; when the filler
// cannot be made the old pieces stay and no leaf is built. Answers 1 when the
// pieces were replaced.
int BuildArchedDoorFrame(Objex* door, int16_t style);

// Appends the arched leaf of a record of style 506 or 507: four rails, four
// centre stile parts (the last up to the inner arch), the arch-topped panel
// and the arched frame of the stiles and head.
int BuildHingedArchDoor(Objex* door, AttachmentRecord* record);
