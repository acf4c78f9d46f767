#pragma once
// The overhead garage door (style 503), always shown closed: a flat panel
// filling the opening on the door line and a grid of bars 4.0 plan units
// thick across it, about 24 world units per column and 21 per row, with bars
// half as wide along the edges. The flip flag and the swing angle play no
// part. BuildRectangularDoorFrame calls it once the filler is in place; it
// appends behind the filler and never empties the piece list.

struct AttachmentRecord;
struct Objex;

// Inner vertical bars, inner horizontal bars, the four edge bars, the panel:
// columns + rows + 3 pieces. Another style or a missing input changes nothing.
int BuildGarageDoor(Objex* door, AttachmentRecord* record);
