#pragma once
// The dimensions of a clicked wall segment: clicking a segment whose two
// points are selected measures, on each side of the wall, from the click's
// foot on the wall line straight across to the nearest other wall of the
// current layer. The sides so found are kept and drawn once in red on the
// next redraw of the plan view, then forgotten; the next click (or a point
// selection) sends what is still kept to the overlay and forgets it too.
//
// A side holds (-32000, -32000) in both points while nothing is kept; it
// counts as kept when any coordinate is above -30000.

#include "engine/model/records.h"
#include "engine/model/view_rects.h"

#include <cstdint>

struct Objex;
struct Poinz;

extern FloatPoint gSelectedWallSegmentStartPtSideA;
extern FloatPoint gSelectedWallSegmentEndPtSideA;
extern FloatPoint gSelectedWallSegmentStartPtSideB;
extern FloatPoint gSelectedWallSegmentEndPtSideB;

// Finds and keeps (draws nothing) the two sides for a click at the view
// point on the wall segment A-B; only when both points are selected. A side
// whose far point lies 10 or less, or 30000 or more, from the foot keeps what
// it held.
void DrawDimensionWallSegmentSelection(Objex* wall, Poinz* a, Poinz* b, POINT mouse);

// The far end of a side: from the foot F at right angles to the segment's
// angle t (+90 degrees with the side flag, -90 without; that angle goes to
// *angle) to the nearest other wall of the current layer, or 32000 away when
// none is crossed. False (outputs untouched) without a wall or current layer.
bool GetWallDimensionPoint(Objex* wall, Poinz* a, Poinz* b, FloatPoint foot, FloatPoint* far, uint8_t side,
                           float* angle, float t);

// Draws the kept sides in red into the plan painter and forgets them.
void ApplePortDrawDimensionWallSegmentSelection();

// Sends the kept sides to the overlay and forgets them; answers whether side
// A was kept.
bool ClearDimensionWallSegmentSelection();
