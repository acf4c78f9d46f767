#pragma once
// The leaves of the rectangular hinged doors: the six-panel door (and, lying
// in the wall line, the pocket door), the glass door of fifteen lights and the
// half-glass door of nine. The leaf hangs on the end that the flip flag
// chooses (the second point when clear) and turns about it by the swing
// angle; at 0 it closes the opening. BuildRectangularDoorFrame calls these
// after the filler is in place; each appends behind it and never empties the
// piece list. A style the builder does not serve, or a missing input, changes
// nothing.

#include <cstdint>

struct AttachmentRecord;
struct Objex;

// Styles 501 and 510. The pocket door stores 0 in the swing angle first: it
// always lies in the wall, from half a leaf inside the wall to the middle of
// the opening.
int BuildHingedDoor(Objex* door, AttachmentRecord* record);
// Style 508: stiles and two rails around glazing bars.
int BuildHingedGlassDoor(Objex* door, AttachmentRecord* record);
// Style 509: glazing bars above the lock rail, a panel below it.
int BuildHingedHalfGlassDoor(Objex* door, AttachmentRecord* record);
