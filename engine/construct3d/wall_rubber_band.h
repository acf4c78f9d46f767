#pragma once
// The rubber band of a wall segment dragged sideways by the move tool: the
// moved segment and the segments that join it, each a filled band of the
// wall's thickness on the current plan view's overlay.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"

struct ClickInfo;
struct Objex;

// The new plan positions (floatH x, floatV z) of the moved segment's ends,
// set by the move tracker; a coordinate of kUnsetSegmentEnd is not set yet.
constexpr float kUnsetSegmentEnd = -999999.0f;
extern FloatPoint gTranslateWallSegPt1;
extern FloatPoint gTranslateWallSegPt2;

// Adds one filled transform element to the overlay and draws into it the
// bands from the neighbour before the hit segment to its new start, the
// segment itself, and from its new end to the neighbour after.
void DrawTranslatedWallObject(Objex* wall, const ClickInfo* click);

// Appends one band from (x1, z1) to (x2, z2) of the thickness (plan units)
// to the overlay's most recent transform element, with square ends.
void DrawTranslatedWall(float x1, float y1, float z1, float x2, float y2, float z2, float thickness);

// The band width (plan units) of a moved object: the host draws a wall's
// thickness; the room tool draws a 2D shape at half its pen width.
float HostTranslatedBandWidth(const Objex* object);
float RoomToolTranslatedBandWidth(const Objex* object);
extern Replaceable<float(const Objex*)> TranslatedBandWidth;
