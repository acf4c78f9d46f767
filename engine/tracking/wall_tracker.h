#pragma once
// The wall tools' tracker (7050 to 7053 and the retaining wall tool 7507):
// one press, drag and release in the plan becomes a new straight wall, a
// segment added to a free end of a wall, two walls merged into one, or a wall
// closed into a ring. A drag that starts on a wall segment starts the new wall
// perpendicular to it at its face and shows the distances to the nearest
// walls either side while it slides; a click on a segment selects its two
// points. The typed-length tools (7051, 7053) open the length sheet for the
// segment just drawn.
//
// Called by the tracking cycle (tracking_cycle.h) with the view point, the
// evaluated plan point and the stage.

#include <cstdint>

void TrackWall(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
