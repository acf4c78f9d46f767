/*
 * Writes the room tool's result into the host's exchange stream: removals and new objects in one
 * part, and in the other a data block from which the next run can restore the rooms. Both parts
 * read the current document and use one test for what counts as new. The block's length is written
 * before its contents, so GetBBSize has to match the block writer byte for byte. The walls tab
 * must be selected before the shared writer starts, since the merge creates the objects that are
 * returned.
 */
#include "tools/chambrino/room_write_back.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "tools/chambrino/room_exchange.h"
#include "tools/chambrino/room_kinds.h"
#include "tools/chambrino/room_merge.h"
#include "tools/common/tool_result.h"

#include <cstring>

namespace {

constexpr const char* kFloorNames[] = {"First Floor", "Second Floor", "Third Floor"};
// Block version, 602, the sizes, the generic room, the reserved byte and the
// floor heights.
constexpr int32_t kFixedBlockSize = 4 + 2 + 96 + 8 + 1 + 12;
// A room record before its name, the point count, one point.
constexpr int32_t kRoomRecordHead = 56;
// Has to equal the bytes RoomPointFields sends through FieldWriter, or the block's length is
// wrong.
constexpr int32_t kRoomPointSize = 50;
// The host's plan bits of what the room tool returns.
constexpr int32_t kHostFoundationPlan = 1;
constexpr int32_t kHostFloorPlan = 2;

int32_t NameLength(const Objex* room) { return room->name ? static_cast<int32_t>(std::strlen(room->name)) : 0; }

int32_t CountPoints(const Objex* object)
{
    int32_t count = 0;
    for (const Poinz* p = object->firstPoint; p; p = p->next)
        ++count;
    return count;
}

// The size, the count and the list of new objects all use this walk, which keeps them in
// agreement. It needs a current document.
template <class Visit>
void ForEachNewObject(Visit visit)
{
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        for (Objex* object = layer->firstObject; object; object = object->next) {
            if (IsNewRoomResultObject(object))
                visit(object);
        }
    }
}

// Writes the fields of a record in the block's byte order.
struct FieldWriter {
    void U32(uint32_t v) { WriteStdULong(v); }
    void U16(uint16_t v) { WriteStdUShort(v); }
    void I16(int16_t v) { WriteStdShort(v); }
    void I32(int32_t v) { WriteStdLong(v); }
    void F32(float v) { WriteStdFloat(v); }
    // Only the low 32 bits are written, however wide a pointer is.
    void Word(intptr_t v) { WriteStdLong(static_cast<int32_t>(v)); }
};

void WriteRoomRecord(Objex* room, int32_t floor)
{
    FieldWriter writer;
    WriteStdShort(kRoomTagRoom);
    WriteStdLong(floor);
    RoomRecordFields(room, writer);
    // The name goes out as its length and then its bytes, with no terminator. A missing name is
    // length 0 and no bytes.
    const int32_t nameLength = NameLength(room);
    WriteStdLong(nameLength);
    if (nameLength > 0)
        WriteSome(room->name, static_cast<size_t>(nameLength));
    WriteStdLong(CountPoints(room));
    for (Poinz* p = room->firstPoint; p; p = p->next)
        RoomPointFields(p, writer);
}

}  // namespace

bool IsNewRoomResultObject(const Objex* object)
{
    // The comparison is strict: with a starting identifier of 500, object 500 is old and 501 is
    // new.
    return object && (object->type == kWallObj || object->type == kDynamicTextObj) &&
           object->objectID > gStartingObjectID;
}

void ChambrinoWriteObjectsToHub()
{
    // Even without a document the end tag is written, so the reader finds a finished stream.
    if (!gCurDocument) {
        WriteStdShort(kExTagEnd);
        return;
    }
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    for (const RoomDeletionEntry* entry = gRoomWallPointList; entry; entry = entry->next) {
        WriteStdShort(kExTagRemove);
        WriteStdULong(entry->objectID);
    }
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
        // Each layer's name is written, even if none of its objects is new.
        WriteStdShort(kExTagLayerName);
        WriteAPlugOutLayerName(layer);
        for (Objex* object = layer->firstObject; object; object = object->next) {
            if (!IsNewRoomResultObject(object))
                continue;
            const bool floorPlan = object->type == kDynamicTextObj || object->subtype == 0;
            // This changes the object in the document too, not just the written copy. Any wall
            // subtype other than 0 counts as exterior.
            object->planBits = floorPlan ? kHostFloorPlan : kHostFoundationPlan;
            WriteAPlugInObject(object);
        }
    }
    WriteStdShort(kExTagEnd);
}

int32_t GetBBSize()
{
    int32_t size = kFixedBlockSize;
    for (int floor = 1; floor <= 3; ++floor) {
        // A room with a four-letter name and four points takes 56 + 4 + 4 + 4 * 50 = 264 bytes. A
        // missing holding layer adds nothing.
        const Layer* holding = RoomHoldingLayer(floor);
        for (const Objex* room = holding ? holding->firstObject : nullptr; room; room = room->next)
            size += kRoomRecordHead + NameLength(room) + 4 + kRoomPointSize * CountPoints(room);
    }
    // The deletions tag and the count, 2 + 4 bytes, are there even for an empty list. Each entry
    // then adds 2 for the type and 4 for the identifier.
    size += 6;
    if (gCurDocument)
        ForEachNewObject([&size](const Objex*) { size += 6; });
    return size;
}

void ChambrinoWriteBlackBoxToHub()
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return;
    WriteStdShort(kExTagBlock);
    WriteStdLong(GetBBSize());
    WriteStdLong(kRoomBlockVersion);
    WriteStdShort(kRoomTagSizes);
    // The list must supply thirteen rows, as 13 pairs of four-byte floats make up the 96 + 8 bytes
    // in kFixedBlockSize.
    for (int row : kRoomBlockSizeOrder) {
        WriteStdFloat(*kRoomKinds[row].width);
        WriteStdFloat(*kRoomKinds[row].height);
    }
    const uint8_t reserved = 0;
    WriteSome(&reserved, 1);
    for (const char* name : kFloorNames) {
        const Layer* layer = GetLayerFromName(name);
        // A missing floor layer still writes a height, 96, so the block keeps its fixed layout.
        WriteStdFloat(layer ? layer->height : 96.0f);
    }
    for (int floor = 1; floor <= 3; ++floor) {
        const Layer* holding = RoomHoldingLayer(floor);
        for (Objex* room = holding ? holding->firstObject : nullptr; room; room = room->next)
            WriteRoomRecord(room, floor);
    }
    WriteStdShort(kRoomTagDeletions);
    int32_t count = 0;
    // Counted in a pass of its own, because the count precedes the entries.
    ForEachNewObject([&count](const Objex*) { ++count; });
    WriteStdLong(count);
    ForEachNewObject([](const Objex* object) {
        WriteStdShort(object->type);
        WriteStdULong(object->objectID);
    });
    WriteStdShort(kExTagBlockEnd);
}

bool ChambrinoFileWriteToHub(const char* path, uint32_t toolID)
{
    if (RoomSelectedTab() != 1)
        SelectRoomTab(1);
    return HostFileWriteToHub(path, toolID);
}
