#pragma once
// Room names in the plan. On the rooms tab each room's name is painted in
// its middle as the plan draws it (DrawRoomText); the merge into walls makes
// one dynamic text object per named room (AddRoomTextObjects). Both put the
// name at the room's centre, along its longer side, never upside down. Every
// text the room tool's plan draws through DrawNormalText stands on a filled
// box, so that names stay legible over lines and fills.

#include "engine/model/records.h"

#include <optional>

struct Layer;
struct Objex;

// Arial, 28 units high, upright.
LOGFONT RoomLabelFont();

// Where a room's name goes: the centre of its first and third points, and
// the angle in degrees along the longer side (the first side when square).
struct RoomLabelPlace {
    float x = 0.0f;
    float z = 0.0f;
    float degrees = 0.0f;
};
// None for an object with fewer than four points.
std::optional<RoomLabelPlace> RoomLabelPlacement(const Objex* room);

// The label width of a measured text width: round(width) × 1.1, truncated,
// with 100 for a width that rounds to 0.
int32_t RoomLabelWidth(double measuredWidth);

// One label per named room of the holding layer, in the rooms' order,
// appended to the floor layer and deselected. The label owns its text and
// its copy of the label font (freed with it).
void AddRoomTextObjects(Layer* floor, Layer* holding);
// Paints the name of a 2D shape at its label place in the label font.
void DrawRoomText(Objex* object);
// DrawNormalText on a box: white when printing, else the colour behind
// dimension texts.
void ChambrinoDrawNormalText(const char* text, float x, float z, float degrees);
