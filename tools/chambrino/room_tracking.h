#pragma once
// Drawing and dragging rooms: the room tool's dispatcher of its tools, its
// point evaluation and move tracker, the room tracker of the thirteen
// Add-room tools, and the width and height of a drawn room.
//
// A room is stamped at its template size around the pointer, or dragged
// from a corner or from its centre, by the three draw-method switches. Room
// sizes are inches; a room of w inches spans 2w plan units at the standard
// plan scale, so a template's half size in plan units is its size in inches.
//
// The room's sides are dragged as wall sides are (the walls are made from
// them later), and a drag of an Add-room tool keeps the room square as the
// rectangle tool does.

#include "engine/model/view_rects.h"

#include <cstdint>
#include <optional>
#include <string_view>

struct ClickInfo;
struct Objex;

// The draw method (bytes): 0 stamps the template size, 1 drags the size.
// gLockRectTool and gCenterRectTool (engine/tracking) give the square lock
// and the press as the centre of a dragged room.
extern uint8_t gManualRoomSizing;

// The draw-method pop-up's tags: 16 the template size (the other switches
// kept); 0 corner, 1 centre, 2 corner locked, 3 centre locked. Any other
// tag changes nothing.
void SetRoomDrawMethod(int32_t tag);

// The tracker of the Add-room tools 7940-7952 at a constrained plan point;
// the room goes into the current layer when the mouse goes up.
void TrackRoom(float x, float y, float z, int16_t stage);

// The shared dispatch with 7940-7952 going to TrackRoom (TrackObject).
void ChambrinoTrackObject(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
// The square lock for the Add-room tools after the grid, and the wall
// side's rule for a room pressed with the Selection tool (EvaluatePoint).
void ChambrinoEvaluatePoint(POINT point, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit,
                            uint8_t unzoom);
// The shared move with rooms dragged as walls (TrackTranslate).
void ChambrinoTrackTranslate(float x, float y, float z, int16_t stage);
// "Add Kitchen" and the others after a room tool's run (UndoNameAfterTracking).
std::optional<std::string_view> ChambrinoUndoNameAfterTracking(int16_t tool, bool hit, bool filletMade);

// The world lengths of the first two edges, the one nearer the plan's x
// direction as the width. False, nothing written, without a document, its
// settings, the room, an output, or four points.
bool GetRoomWidthAndHeight(const Objex* room, float* width, float* height);
// The edges along the changed size re-centred at twice the value (plan
// units), each keeping its midpoint and direction. Nothing for a room of
// fewer than four points.
void SetRoomWidthAndOrHeight(Objex* room, float width, float height, bool changeWidth, bool changeHeight);
