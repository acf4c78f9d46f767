#pragma once
// The bi-fold door (style 511): two leaves half as wide as the opening, shown
// half folded. The first turns 45 degrees out of the door line about the
// first point; the second hangs on its far edge at a right angle and comes
// back to the door line, so the pair stands as a V on the side that the flip
// flag chooses. BuildRectangularDoorFrame calls it once the filler is in
// place; it appends behind the filler and never empties the piece list.

struct AttachmentRecord;
struct Objex;

// Fourteen pieces: each leaf's two stiles, four rails and panel. Stores 45
// degrees in the record's swing angle first, whatever it held. Another style
// or a missing input changes nothing, the swing angle included.
int BuildBiFoldDoor(Objex* door, AttachmentRecord* record);
