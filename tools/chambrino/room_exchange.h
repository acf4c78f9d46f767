#pragma once
// The room tool's reading of the host's design. The tool keeps the design's
// layers but none of their objects, and restores from its own data block the
// rooms, sizes and deletion list it left with the design the last time.
//
// The data block is read record by record (a 16-bit tag each) until 601 or
// the end of the data; every length and count in it is checked against the
// bytes the block has left, and a record that does not fit ends the reading
// with what came before it kept. The block never makes the start-up fail.

#include "tools/common/host_objects.h"

#include <cstdint>

struct Layer;

// The tool's own records inside its data block (between 600 and 601).
inline constexpr int16_t kRoomTagSizes = 602;
inline constexpr int16_t kRoomTagRoom = 603;
inline constexpr int16_t kRoomTagDeletions = 604;

// Block versions: 11000 is written; 10000 lacks the generic room's size.
inline constexpr int32_t kRoomBlockVersion = 11000;
inline constexpr int32_t kRoomBlockVersionWithoutGeneric = 10000;

// The rooms of each floor while the walls tab shows that floor's walls; they
// are never linked into the document's layer list.
extern Layer* gFirstOriginalLayer;
extern Layer* gSecondOriginalLayer;
extern Layer* gThirdOriginalLayer;
// The holding layer of floor 1, 2 or 3; null for any other number.
Layer* RoomHoldingLayer(int32_t floor);

// gStartingObjectID (tools/common/host_objects.h): the next object identifier
// right after reading; every object made later has a larger one.

// The walls and labels (type, identifier) that the previous update gave the
// host, in the order added; the next update deletes them there.
struct RoomDeletionEntry {
    RoomDeletionEntry* prev;
    uint32_t objectID;
    int16_t objectType;
    RoomDeletionEntry* next;
};
extern RoomDeletionEntry* gRoomWallPointList;
// Appends a zero-filled entry; null when memory runs out.
RoomDeletionEntry* AddDeletionListID(uint32_t objectID, int16_t objectType);
void DeleteDeletionList();

// The object section (DoReadPlugInObjects): the three holding layers are
// made empty, the section is read as the host's reader does, then every
// object of every layer is deleted; the sizes are then loaded from the
// preferences (SetRoomDimensionDefaults).
bool ChambrinoReadPlugInObjects();
// The data block section (DoReadPlugInBlackBox): records 600, 602, 603 and
// 604. Restored rooms keep their stored identifiers; the document's next
// object and point identifiers move past the largest of them so that a room
// drawn later never shares one. Always true.
bool ChambrinoReadPlugInBlackBox(int32_t toolID);
