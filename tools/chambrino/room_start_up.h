#pragma once
// The room tool's start-up on the host's design, after the exchange file was
// read: the document settings of the rooms tab (the rooms come back to their
// floors through SetUpActiveTabLayer, room_merge.h).

#include <cstdint>

struct Layer;

// The floor a layer is by its name: 1, 2 or 3 for "First Floor", "Second
// Floor" and "Third Floor", 0 for any other layer or none (the active-floor
// pop-up then selects no item).
int FloorNumberOfLayer(const Layer* layer);

// Notes gStartingObjectID and sets the settings the rooms tab and new rooms
// use: plan bit 1 current and shown, snap to grid, dimensions shown, edit
// level 1, the grid preferences, and grid spacings of 12 and 6 inches for an
// imperial design, 50 and 25 cm otherwise.
void SetUpRoomToolDocState(bool showGrid, int16_t gridStyle);
