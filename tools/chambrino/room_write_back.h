#pragma once
// The room tool's result for the host. The walls and labels of the last
// merge go back as new objects, after instructions to remove what the
// previous update returned; the data block keeps the rooms, the room sizes
// and the list of the objects just returned, so that the next run restores
// the rooms and replaces its earlier result instead of adding to it.
//
// Data block (little-endian): 600, length, version 11000; 602, the 24 sizes,
// the generic room's size, one zero byte, the three floor heights; one 603
// record per room of the holding layers (first floor first, each in its
// order); 604, the count and (type, identifier) of every new object in
// layer and object order; 601. The length counts the bytes from the version
// up to, not including, 601 (GetBBSize).

#include <cstdint>

struct Objex;

// A wall or label of this run: identifier above gStartingObjectID (unsigned),
// type 12 or 144.
bool IsNewRoomResultObject(const Objex* object);

// Deselects everything, writes 310 per deletion-list entry, then per
// document layer 308 with its name and its new objects (plan bits 2 for an
// interior wall or a label, 1 for an exterior wall, in the host's
// numbering), then 500.
void ChambrinoWriteObjectsToHub();
// The data block above; nothing without a current document and settings.
void ChambrinoWriteBlackBoxToHub();
int32_t GetBBSize();

// The write-back of the shared writer, with the walls tab selected first
// when it is not, so that the merge has run before the buffer is made.
bool ChambrinoFileWriteToHub(const char* path, uint32_t toolID);
