/*
 * Restores the room tool's saved state from a tagged data block and keeps it apart from the
 * design's own layers. ChambrinoReadPlugInObjects makes three holding layers, one per floor, and
 * then runs the host's reader; ChambrinoReadPlugInBlackBox reads the block and needs those layers
 * to be there. Its records fill the room sizes, the rooms on the holding layers and the deletion
 * list. The record readers check the room left in the block before they take bytes, and the first
 * record that cannot be used ends the reading.
 */
#include "tools/chambrino/room_exchange.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/stream_fields.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "tools/chambrino/room_kinds.h"

#include <algorithm>
#include <new>

// The holding layers are owned here and are null until ChambrinoReadPlugInObjects makes them, and
// again after a reset.
Layer* gFirstOriginalLayer = nullptr;
Layer* gSecondOriginalLayer = nullptr;
Layer* gThirdOriginalLayer = nullptr;
RoomDeletionEntry* gRoomWallPointList = nullptr;

namespace {

constexpr const char* kHoldingLayerNames[] = {"First Original", "Second Original", "Third Original"};
// Holds the addresses of the globals, so a loop over indexes 0 to 2 (floors 1 to 3) can replace
// the layers themselves.
Layer** const kHoldingLayers[] = {&gFirstOriginalLayer, &gSecondOriginalLayer, &gThirdOriginalLayer};

// Fixed parts of a room record after its floor number, and of one point.
constexpr uint64_t kRoomFieldsSize = 4 + 3 * 2 + 4 + 4 + 5 * 4 + 4 + 4 + 4;
// Comes to 50 bytes. It must match what RoomPointFields reads, because the check of a whole point
// list relies on it.
constexpr uint64_t kRoomPointSize = 4 + 2 + 3 * 4 + 5 * 4 + 3 * 4;
constexpr uint64_t kDeletionEntrySize = 2 + 4;

void DisposeHoldingLayers()
{
    for (Layer** layer : kHoldingLayers) {
        if (*layer)
            DisposeLayer(*layer);
        *layer = nullptr;
    }
}

void ResetRoomExchangeGlobals()
{
    DisposeHoldingLayers();
    DeleteDeletionList();
    gStartingObjectID = 0;
}

[[maybe_unused]] const bool sResetRegistered = RegisterGlobalsReset(&ResetRoomExchangeGlobals);

// The reading position inside the data block: records must end by `end`.
struct BlockCursor {
    uint64_t end = 0;
    // Compares with the bytes left instead of adding count to the mark, so a huge count cannot
    // wrap around. The first test keeps the subtraction from going below zero.
    bool Has(uint64_t count) const { return GetMark() <= end && count <= end - GetMark(); }
};

void ReadRoomSizes(int32_t blockVersion)
{
    // The block version without the generic kind stores one size fewer; the last kind in
    // kRoomBlockSizeOrder then keeps the size it has.
    const int stored = blockVersion == kRoomBlockVersionWithoutGeneric ? kRoomKindCount - 1 : kRoomKindCount;
    for (int i = 0; i < stored; ++i) {
        const RoomKind& kind = kRoomKinds[kRoomBlockSizeOrder[i]];
        *kind.width = ReadStdFloatValue();
        *kind.height = ReadStdFloatValue();
    }
    // Read only to move past it, as the floor heights below start after this byte.
    uint8_t reserved = 0;
    ReadSome(&reserved, 1);
    for (int floor = 0; floor < 3; ++floor)
        ReadStdFloatValue();  // floor heights: the design's layers have their own
}

// The highest identifiers met while reading, from which the document's counters are raised
// afterwards.
struct RestoredIDs {
    uint32_t maxObjectID = 0;
    uint32_t maxPointID = 0;
};

// Reads the fields of a record in the block's byte order.
struct FieldReader {
    void U32(uint32_t& v) { ReadStdULong(&v); }
    void U16(uint16_t& v) { ReadStdUShort(&v); }
    void I16(int16_t& v) { ReadStdShort(&v); }
    void I32(int32_t& v) { v = ReadStdLongValue(); }
    void F32(float& v) { v = ReadStdFloatValue(); }
    // Takes four bytes in the block even where intptr_t is wider.
    void Word(intptr_t& v) { v = ReadStdLongValue(); }
};

// A point that cannot be made still has its bytes read.
Poinz* ReadRoomPoint(Objex* room)
{
    Poinz* point = CreatePoint(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, room);
    Poinz scratch{};
    FieldReader reader;
    RoomPointFields(point ? point : &scratch, reader);
    return point;
}

// One 603 record after its tag. False when it does not fit in the block (or
// names no floor, or memory runs out): the reading stops.
bool ReadRoomRecord(const BlockCursor& block, RestoredIDs* restored)
{
    if (!block.Has(4))
        return false;
    // A floor outside 1 to 3, or a holding layer that was not made, gives null and ends the
    // reading.
    Layer* holding = RoomHoldingLayer(ReadStdLongValue());
    if (!holding || !block.Has(kRoomFieldsSize))
        return false;
    const RGBColor black{0, 0, 0};
    Objex* room = CreateObject(29, 1, 1, black, black, 8.0f, 6, 3, FloatRect{}, nullptr, nullptr, nullptr, holding,
                               nullptr);
    if (!room)
        return false;
    room->subtype = 1;
    FieldReader reader;
    RoomRecordFields(room, reader);
    const int32_t nameLength = ReadStdLongValue();
    // The extra 4 covers the point count after the name, which is read below without a check of
    // its own: a name of 12 bytes needs 16.
    if (nameLength < 0 || !block.Has(static_cast<uint64_t>(nameLength) + 4)) {
        DeleteObj(room);
        return false;
    }
    room->name = nameLength > 0 ? ReadTextBytes(nameLength, 5) : nullptr;
    const int32_t pointCount = ReadStdLongValue();
    // Checks the whole list before the first point is made; 3 points need 150 bytes. The product
    // is taken in 64 bits, so no count can overflow it.
    if (pointCount < 0 || !block.Has(static_cast<uint64_t>(pointCount) * kRoomPointSize)) {
        DeleteObj(room);
        return false;
    }
    restored->maxObjectID = std::max(restored->maxObjectID, room->objectID);
    for (int32_t i = 0; i < pointCount; ++i) {
        Poinz* point = ReadRoomPoint(room);
        if (!point) {
            DeleteObj(room);
            return false;
        }
        AppendPointToObject(point, room);
        restored->maxPointID = std::max(restored->maxPointID, point->pointID);
    }
    RecomputeObjectBounds(room);
    // The room joins the layer only once it is complete, so a record that fails halfway leaves no
    // partial room there.
    AppendObjectToLayer(room, holding);
    return true;
}

bool ReadDeletionList(const BlockCursor& block)
{
    if (!block.Has(4))
        return false;
    const int32_t count = ReadStdLongValue();
    if (count < 0 || !block.Has(static_cast<uint64_t>(count) * kDeletionEntrySize))
        return false;
    // The old list is dropped only after the new count is known to fit. If memory runs out later,
    // the entries added so far stay.
    DeleteDeletionList();
    for (int32_t i = 0; i < count; ++i) {
        int16_t type = 0;
        uint32_t objectID = 0;
        ReadStdShort(&type);
        ReadStdULong(&objectID);
        if (!AddDeletionListID(objectID, type))
            return false;
    }
    return true;
}

// Reads the records until 601, the end of the block, or a record that cannot
// be used; the cursor then stands anywhere inside the block.
void ReadRoomRecords(RestoredIDs* restored)
{
    // Until a block tag is read, the limit is the end of the whole data.
    BlockCursor block{GetLength()};
    int32_t blockVersion = 0;
    for (;;) {
        if (!block.Has(2))
            return;
        int16_t tag = 0;
        ReadStdShort(&tag);
        switch (tag) {
        case kExTagBlockEnd: return;
        case kExTagBlock: {
            if (!block.Has(4))
                return;
            const int32_t length = ReadStdLongValue();
            // 0 or less: no saved state.
            if (length < 4 || !block.Has(static_cast<uint64_t>(length)))
                return;
            // The length includes the version number, so the end has to be taken before that is
            // read. With the mark at 100 and a length of 54 the block ends at 154, leaving 50
            // bytes for records.
            block.end = GetMark() + static_cast<uint64_t>(length);
            blockVersion = ReadStdLongValue();
            if (blockVersion != kRoomBlockVersion && blockVersion != kRoomBlockVersionWithoutGeneric)
                return;
            break;
        }
        case kRoomTagSizes: {
            const uint64_t sizes = blockVersion == kRoomBlockVersionWithoutGeneric ? kRoomKindCount - 1 : kRoomKindCount;
            // Each size is a width and a height of 4 bytes, followed by the reserved byte and
            // three floor heights. The sum must stay in step with ReadRoomSizes, which checks
            // nothing itself.
            if (!block.Has(sizes * 8 + 1 + 3 * 4))
                return;
            ReadRoomSizes(blockVersion);
            break;
        }
        case kRoomTagRoom:
            if (!ReadRoomRecord(block, restored))
                return;
            break;
        case kRoomTagDeletions:
            if (!ReadDeletionList(block))
                return;
            break;
        default: break;  // unknown: the next two bytes are the next tag
        }
    }
}

}  // namespace

Layer* RoomHoldingLayer(int32_t floor)
{
    return floor >= 1 && floor <= 3 ? *kHoldingLayers[floor - 1] : nullptr;
}

// Appends at the end, so the list keeps the order of the file. Null means memory ran out.
RoomDeletionEntry* AddDeletionListID(uint32_t objectID, int16_t objectType)
{
    auto* entry = new (std::nothrow) RoomDeletionEntry{};
    if (!entry)
        return nullptr;
    entry->objectID = objectID;
    entry->objectType = objectType;
    RoomDeletionEntry* last = gRoomWallPointList;
    while (last && last->next)
        last = last->next;
    entry->prev = last;
    if (last)
        last->next = entry;
    else
        gRoomWallPointList = entry;
    return entry;
}

void DeleteDeletionList()
{
    while (gRoomWallPointList) {
        // The link is saved first because the entry is gone after the delete.
        RoomDeletionEntry* next = gRoomWallPointList->next;
        delete gRoomWallPointList;
        gRoomWallPointList = next;
    }
}

bool ChambrinoReadPlugInObjects()
{
    // Layers left from an earlier read go first, so rooms of two designs do not mix.
    DisposeHoldingLayers();
    for (int i = 0; i < 3; ++i)
        *kHoldingLayers[i] = CreateLayer(kHoldingLayerNames[i], 0, 0, nullptr);
    const bool ok = HostDoReadPlugInObjects();
    if (gCurDocument) {
        // Empties the document's layers but leaves the layers themselves in the list. This also
        // runs when the host's reader reports a failure.
        for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
            DeleteLayerObjects(layer);
    }
    SetRoomDimensionDefaults();
    return ok;
}

// Returns true in every case: a block that breaks off does not fail the read, and what was
// restored before that point is kept.
bool ChambrinoReadPlugInBlackBox(int32_t)
{
    if (!gCurDocument || !gCurDocument->itsDocState)
        return true;
    DocState* settings = gCurDocument->itsDocState;
    // Restored records keep their identifiers and draw none of their own.
    const uint32_t nextObjectID = settings->nextObjectID;
    const uint32_t nextPointID = settings->nextPointID;
    RestoredIDs restored;
    ReadRoomRecords(&restored);
    // Never goes below the saved counter: at 40, a highest restored identifier of 57 gives 58,
    // while one of 12 leaves 40.
    settings->nextObjectID = std::max(nextObjectID, restored.maxObjectID + 1);
    settings->nextPointID = std::max(nextPointID, restored.maxPointID + 1);
    return true;
}
