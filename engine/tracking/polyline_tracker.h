#pragma once
// The outline tracker that the floor, deck, path, fence, railing, fill,
// foundation, roof panel, cutout and free-shape tools share. The press starts
// the outline at its point; after the release the tracker reads the plan
// view's events itself: the mouse shows a rubber band from the last corner
// with its length and dimensions, each click adds a corner, a double click, a
// right or Control click or Escape ends the outline, and a click back on the
// first corner closes it. The calling tracker makes its own object of the
// outline it is handed.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <cstdint>

struct Objex;

// Answers the finished outline (type 8 closed or 9 open, by `closed`) at
// stage 3, else null; null as well when the view went away before the
// outline was finished (nothing is left of it then). `smooth` rounds the
// outline into a curve after each corner and at the end; `kind` is what the
// caller makes of it (54, the foundation perimeter, draws the rubber band 2
// wide). The further byte changes nothing.
Objex* TrackGnrlPoly(int32_t h, int32_t v, float x, float y, float z, int16_t stage, uint8_t smooth, uint8_t closed,
                     uint8_t further, int16_t kind);

// The readout of the rubber band from the last corner to the mouse, on every
// move: the host's shows its length. A tool with a readout of its own reports
// more of the segment.
void HostShowPolylineSegment(const Vector3& last, const Vector3& mouse);
extern Replaceable<void(const Vector3&, const Vector3&)> ShowPolylineSegment;
