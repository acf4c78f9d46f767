#pragma once
// The room tool's reading of the host's design. The tool keeps the design's
// layers but none of their objects, and restores from its own data block the
// rooms, sizes and deletion list it left with the design the last time.
//
// The data block is read record by record (a 16-bit tag each) until 601 or
// the end of the data; every length and count in it is checked against the
// bytes the block has left, and a record that does not fit ends the reading
// with what came before it kept. The block never makes the start-up fail.

#include "engine/model/objects.h"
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

// The fixed fields of a room record (603) between its floor number and its
// name, and the fields of one of its points, in file order: the one list
// that the block's reader and writer both follow.
template <class Fields>
void RoomRecordFields(Objex* room, Fields& f)
{
    f.U32(room->objectID);
    f.U16(room->fillColor.red);
    f.U16(room->fillColor.green);
    f.U16(room->fillColor.blue);
    f.F32(room->baseElevation);
    f.I32(room->planBits);
    for (float* param : {&room->param1, &room->param2, &room->param3, &room->param4, &room->param5})
        f.F32(*param);
    f.I32(room->optionFlags);  // shape display flags
    f.Word(room->optionValue);  // edit level
}

// The eight wall values are 0 for the points of a room.
template <class Fields>
void RoomPointFields(Poinz* point, Fields& f)
{
    f.U32(point->pointID);
    f.I16(point->kind);
    f.F32(point->position.x);
    f.F32(point->position.y);
    f.F32(point->position.z);
    for (float* value : {&point->startHeight, &point->pitchA, &point->pitchB, &point->endHeight, &point->heightD})
        f.F32(*value);
    for (int32_t* word : {&point->topStyle, &point->segmentFlags, &point->pointSpareLong})
        f.I32(*word);
}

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
