// The room tool's reading of the host's design: a file written by the host's
// own writer, with the tool's data block appended as the host hands it back.

#include "tools/chambrino/room_exchange.h"
#include "tools/chambrino/room_kinds.h"

#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/document_lists.h"
#include "engine/model/replaceable.h"
#include "tests/engine/fileformats/exchange_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace exchange_test;

// Feeds the exchange reader a host file with a hand-built tool block behind it and checks what
// arrives in the holding layers, the default sizes and the deletion list. RoomBytes, SizesBytes
// and DeletionBytes each make one record, Join strings them together and Block frames the result.
// RoomReadTest writes the host part once in SetUp; Read then stores it with a block and runs the
// reader through the two replaced slots. Sizes, holding layers and deletions are globals, so
// TearDown resets what a test may leave behind. RoomRecord is both the source of the bytes and the
// expectation.
struct RoomRecord {
    int32_t floor;
    uint32_t id;
    RGBColor fill;
    std::string name;
    std::vector<Vector3> points;
    uint32_t firstPointID = 0;
};

// The order and widths here are the format. After the 2-byte tag come 50 fixed bytes, then a
// 4-byte name length, the name, a 4-byte point count and 50 bytes for each point. StopCases
// damages records at offsets counted from this layout, so a change here must be carried over
// there.
Bytes RoomBytes(const RoomRecord& room)
{
    Bytes b;
    PutShort(&b, kRoomTagRoom);
    PutLong(&b, room.floor);
    PutLong(&b, static_cast<int32_t>(room.id));
    // The cast keeps the 16 bits of a channel: 0xC8C8 is negative as a short but must come back
    // unchanged.
    PutShort(&b, static_cast<int16_t>(room.fill.red));
    PutShort(&b, static_cast<int16_t>(room.fill.green));
    PutShort(&b, static_cast<int16_t>(room.fill.blue));
    PutFloat(&b, -2.0f);  // base elevation
    PutLong(&b, 1);       // plan bits
    // The five values differ, 0 to 4, so a shifted field shows: the restore test expects param5 to
    // be 4.
    for (int i = 0; i < 5; ++i)
        PutFloat(&b, static_cast<float>(i));
    PutLong(&b, 0);  // shape display flags
    PutLong(&b, 1);  // edit level
    PutText(&b, room.name);
    PutLong(&b, static_cast<int32_t>(room.points.size()));
    // Points are numbered upwards from the first: a room of four starting at 9001 uses up to 9004,
    // which is why the next room in the restore test starts at 9005.
    uint32_t pointID = room.firstPointID;
    for (const Vector3& p : room.points) {
        PutLong(&b, static_cast<int32_t>(pointID++));
        PutShort(&b, 0);
        PutFloat(&b, p.x);
        PutFloat(&b, p.y);
        PutFloat(&b, p.z);
        for (int i = 0; i < 5; ++i)
            PutFloat(&b, 0);
        for (int i = 0; i < 3; ++i)
            PutLong(&b, 0);
    }
    return b;
}

// 602 with width 100 + i and height 200 + i for the i-th size of the block.
Bytes SizesBytes(bool withGeneric)
{
    Bytes b;
    PutShort(&b, kRoomTagSizes);
    // The generic room's size is the last of the 13. Leaving it out gives the form the version
    // 10000 test reads, and the places of the other twelve stay the same.
    const int count = withGeneric ? 13 : 12;
    for (int i = 0; i < count; ++i) {
        PutFloat(&b, 100.0f + static_cast<float>(i));
        PutFloat(&b, 200.0f + static_cast<float>(i));
    }
    // These 13 bytes close the record. Records carry no length of their own, so the reader has to
    // pass over exactly this much to meet the next tag.
    b.push_back(0);
    for (int i = 0; i < 3; ++i)
        PutFloat(&b, 96.0f);
    return b;
}

// A 4-byte count, then 6 bytes for each entry: the object type as a short and the identifier as a
// long.
Bytes DeletionBytes(std::initializer_list<std::pair<int16_t, uint32_t>> entries)
{
    Bytes b;
    PutShort(&b, kRoomTagDeletions);
    PutLong(&b, static_cast<int32_t>(entries.size()));
    for (const auto& [type, id] : entries) {
        PutShort(&b, type);
        PutLong(&b, static_cast<int32_t>(id));
    }
    return b;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// 600, the length of what follows up to 601, the block version, the records, 601.
Bytes Block(int32_t version, const Bytes& records)
{
    Bytes b;
    PutShort(&b, kExTagBlock);
    // The 4 counts the version. The 600 tag, the length itself and the closing 601 are not
    // counted, so a block without records has length 4.
    PutLong(&b, static_cast<int32_t>(4 + records.size()));
    PutLong(&b, version);
    b.insert(b.end(), records.begin(), records.end());
    PutShort(&b, kExTagBlockEnd);
    return b;
}

const std::vector<Vector3> kSquare = {{0, 0, 0}, {288, 0, 0}, {288, 0, 288}, {0, 0, 288}};

class RoomReadTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // The unit system has to be set before the write, because the tests read the design back
        // from the file.
        document->itsDocState->unitSystem = 3;
        // Floor counts from 0 here, while RoomHoldingLayer and the floor in a room record count
        // from 1. The walls give the host file something that the read must not leave on the
        // floors.
        for (int floor = 0; floor < 3; ++floor)
            AddWall(Floor(floor));
        DeletePlugInDataList();
        ASSERT_TRUE(PlugInFileWrite(FilePath().c_str(), 129, 0, 12000));
        hostFile_ = FileBytes(FilePath());
        // Taken after the document is complete, so a test can tell whether reading rooms moved the
        // counter.
        nextObjectID_ = document->itsDocState->nextObjectID;
    }
    void TearDown() override
    {
        // The deletion list and the preferences are globals that tests fill or change; without
        // this the next test would start with them.
        DeleteDeletionList();
        gRoomSizePreferences = RegisteredRoomSizePreferences();
        ExchangeTest::TearDown();
    }

    // Writes the whole file anew on each call, so blocks never pile up. Without an argument the
    // file ends after the host's part, as on a first run of the tool.
    bool Read(const Bytes& block = {})
    {
        PutFile(FilePath(), Join({hostFile_, block}));
        return PlugInFileRead(FilePath().c_str(), 129);
    }

    // Takes floors 1 to 3. A missing holding layer gives an empty list, and the pointers still
    // belong to the layer.
    static std::vector<const Objex*> Rooms(int floor)
    {
        std::vector<const Objex*> rooms;
        for (const Objex* o = RoomHoldingLayer(floor) ? RoomHoldingLayer(floor)->firstObject : nullptr; o; o = o->next)
            rooms.push_back(o);
        return rooms;
    }
    static int DeletionCount()
    {
        int count = 0;
        for (const RoomDeletionEntry* e = gRoomWallPointList; e; e = e->next)
            ++count;
        return count;
    }

    // As members these fill the slots before SetUp runs and hold them until after TearDown, so
    // each read in a test goes through the room tool's functions.
    ScopedReplacement<bool()> objects_{DoReadPlugInObjects, &ChambrinoReadPlugInObjects};
    ScopedReplacement<bool(int32_t)> block_{DoReadPlugInBlackBox, &ChambrinoReadPlugInBlackBox};
    Bytes hostFile_;
    uint32_t nextObjectID_ = 0;
};

TEST_F(RoomReadTest, AFirstRunKeepsTheFloorsEmptyWithThePreferenceSizes)
{
    // A value no preference has, so the 288 expected below can only come from the read setting it
    // again.
    gDefaultGarageWidth = 1;
    ASSERT_TRUE(Read());
    int layers = 0;
    for (const Layer* layer = document->itsLayers; layer; layer = layer->next, ++layers)
        EXPECT_EQ(layer->firstObject, nullptr) << layer->name;
    EXPECT_EQ(layers, 3);
    for (int floor = 1; floor <= 3; ++floor) {
        ASSERT_NE(RoomHoldingLayer(floor), nullptr);
        EXPECT_TRUE(Rooms(floor).empty());
        EXPECT_EQ(RoomHoldingLayer(floor)->visible, 0);
        EXPECT_EQ(RoomHoldingLayer(floor)->active, 0);
        // The holding layers stand outside the document's own list, which must still have its
        // three floors.
        for (const Layer* layer = document->itsLayers; layer; layer = layer->next)
            EXPECT_NE(layer, RoomHoldingLayer(floor));
    }
    EXPECT_STREQ(RoomHoldingLayer(2)->name, "Second Original");
    EXPECT_EQ(gDefaultGenericRoomWidth, 144);
    EXPECT_EQ(gDefaultGenericRoomHeight, 144);
    EXPECT_EQ(gDefaultGarageWidth, 288);
    EXPECT_EQ(gDefaultGarageHeight, 264);
    EXPECT_EQ(DeletionCount(), 0);
}

TEST_F(RoomReadTest, AMetricDesignTakesTheMetricPreferences)
{
    document->itsDocState->unitSystem = 4;
    // The host file from SetUp was written with unit system 3, so it is written again after the
    // change. The sizes expected are centimetres turned into inches: 370 / 2.54 is about 145.67.
    ASSERT_TRUE(PlugInFileWrite(FilePath().c_str(), 129, 0, 12000));
    hostFile_ = FileBytes(FilePath());
    ASSERT_TRUE(Read());
    EXPECT_FLOAT_EQ(gDefaultGenericRoomWidth, 370.0f / 2.54f);
    EXPECT_FLOAT_EQ(gDefaultGarageHeight, 670.0f / 2.54f);
}

TEST_F(RoomReadTest, RestoresRoomsSizesAndDeletionsOfAVersion11000Block)
{
    // The points of the two rooms get separate numbers, and the high colour bytes would show a
    // lost sign bit.
    const RoomRecord kitchen{2, 7001, {0xC8C8, 0x2828, 0xC8C8}, "Kitchen", kSquare, 9001};
    const RoomRecord hall{2, 7002, {0xC0C0, 0, 0}, "Hallway", kSquare, 9005};
    ASSERT_TRUE(Read(Block(11000, Join({SizesBytes(true), RoomBytes(kitchen), RoomBytes(hall),
                                        DeletionBytes({{12, 501}, {144, 502}})}))));
    const std::vector<const Objex*> rooms = Rooms(2);
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_TRUE(Rooms(1).empty());
    EXPECT_TRUE(Rooms(3).empty());
    // Rooms must arrive in the order of the block, so each is compared with the record at its own
    // place.
    for (std::size_t i = 0; i < 2; ++i) {
        const RoomRecord& stored = i == 0 ? kitchen : hall;
        const Objex* room = rooms[i];
        EXPECT_EQ(room->objectID, stored.id);
        EXPECT_STREQ(room->name, stored.name.c_str());
        EXPECT_EQ(room->fillColor.red, stored.fill.red);
        EXPECT_EQ(room->fillColor.green, stored.fill.green);
        EXPECT_EQ(room->fillColor.blue, stored.fill.blue);
        EXPECT_EQ(room->type, 29);
        EXPECT_EQ(room->subtype, 1);
        EXPECT_EQ(room->closed, 1);
        EXPECT_EQ(room->penWidth, 8.0f);
        EXPECT_EQ(room->penStyle, 6);
        EXPECT_EQ(room->fillPattern, 3);
        EXPECT_EQ(room->baseElevation, -2.0f);
        EXPECT_EQ(room->param5, 4.0f);
        EXPECT_EQ(room->optionValue, 1);
        ASSERT_EQ(room->pointCount, 4);
        EXPECT_EQ(room->firstPoint->pointID, stored.firstPointID);
        EXPECT_EQ(room->firstPoint->next->position.x, 288.0f);
    }
    // The block's order: Living Room first, the generic room last.
    EXPECT_EQ(gDefaultLivingWidth, 100);
    // The numbers name the place in the block: 201 is the height of size 1, 111 the width of size
    // 11 and 112 that of size 12.
    EXPECT_EQ(gDefaultHallwayHeight, 201);
    EXPECT_EQ(gDefaultGarageWidth, 111);
    EXPECT_EQ(gDefaultGenericRoomWidth, 112);
    EXPECT_EQ(gDefaultGenericRoomHeight, 212);
    ASSERT_EQ(DeletionCount(), 2);
    EXPECT_EQ(gRoomWallPointList->objectType, 12);
    EXPECT_EQ(gRoomWallPointList->objectID, 501u);
    EXPECT_EQ(gRoomWallPointList->next->objectType, 144);
    EXPECT_EQ(gRoomWallPointList->next->prev, gRoomWallPointList);
}

TEST_F(RoomReadTest, ARoomDrawnLaterNeverTakesARestoredIdentifier)
{
    // Above the document's counter, so the read has to raise it. The room's points run from 80000
    // to 80003, and the point counter must pass the last one.
    const uint32_t high = nextObjectID_ + 50;
    ASSERT_TRUE(Read(Block(11000, RoomBytes({1, high, {}, "Room", kSquare, 80000}))));
    EXPECT_EQ(Rooms(1).front()->objectID, high);
    EXPECT_GT(document->itsDocState->nextObjectID, high);
    EXPECT_GT(document->itsDocState->nextPointID, 80003u);
}

TEST_F(RoomReadTest, RestoringRoomsDrawsNoIdentifiers)
{
    // With an identifier as low as 3 there is no reason to raise the counter, so any change would
    // mean that creating the room drew a new one.
    ASSERT_TRUE(Read(Block(11000, RoomBytes({1, 3, {}, "Room", kSquare, 1}))));
    EXPECT_EQ(document->itsDocState->nextObjectID, nextObjectID_);
}

TEST_F(RoomReadTest, AVersion10000BlockLeavesTheGenericRoomItsPreferenceSize)
{
    // Index 0 is the generic room. The altered 150 shows that its size comes from the preferences
    // and not from the block.
    gRoomSizePreferences.imperialWidths[0] = 150;
    // The room after the sizes is part of the check: a reader expecting 13 pairs would take 8
    // bytes too many and miss the room's tag.
    ASSERT_TRUE(Read(Block(10000, Join({SizesBytes(false), RoomBytes({1, 7001, {}, "Room", kSquare})}))));
    EXPECT_EQ(gDefaultGenericRoomWidth, 150);
    EXPECT_EQ(gDefaultGenericRoomHeight, 144);
    EXPECT_EQ(gDefaultGarageHeight, 211);
    EXPECT_EQ(Rooms(1).size(), 1u);
}

// Each block ends the reading at the record that cannot be used; what came
// before it stays, and the start-up never fails on the block.
struct StopCase {
    const char* what;
    Bytes block;
    // Counted on floor 2, where the usable rooms of these cases lie.
    std::size_t roomsKept;
    int deletions;
};

// The parameter is an index into StopCases, which the test builds when it runs.
class RoomBlockStopTest : public RoomReadTest, public ::testing::WithParamInterface<int> {};

std::vector<StopCase> StopCases()
{
    const Bytes room = RoomBytes({2, 7001, {}, "Kitchen", kSquare});
    const Bytes second = RoomBytes({2, 7002, {}, "Bedroom", kSquare});
    const Bytes deletions = DeletionBytes({{12, 501}});
    Bytes cutName = second;
    // Two bytes of tag, 50 fixed bytes and the 4-byte name length lead to the name, of which three
    // letters remain.
    cutName.resize(2 + 54 + 3);  // inside the name
    Bytes cutPoints = second;
    cutPoints.resize(cutPoints.size() - 10);  // inside the last point
    Bytes bigName = second;
    bigName[2 + 50] = 0x7F;  // a name length near 2^31
    bigName[2 + 50 + 3] = 0x7F;
    Bytes bigCount = second;
    // The count stands after the name, at 2 + 54 + 7 = 63, lowest byte first. Setting byte 66 to
    // 0x10 turns 4 into 268435460, and setting it to 0xFF gives -16777212.
    const std::size_t countAt = 2 + 54 + std::strlen("Bedroom");
    bigCount[countAt + 3] = 0x10;  // a point count far past the data
    Bytes negativeCount = second;
    negativeCount[countAt + 3] = 0xFF;
    Bytes floorFour = RoomBytes({4, 7003, {}, "Office", kSquare});
    Bytes longBlock = Block(11000, Join({room, deletions}));
    longBlock[5] = 0x40;  // a 600 length past the data
    // Length 0 leaves no room even for the 4-byte version, so nothing of the block is used.
    Bytes emptyBlock;
    PutShort(&emptyBlock, kExTagBlock);
    PutLong(&emptyBlock, 0);
    PutShort(&emptyBlock, kExTagBlockEnd);
    Bytes unknown;
    PutShort(&unknown, 777);  // an unknown tag is passed over, nothing skipped
    // A room or deletion list placed after the bad record shows whether reading stopped there:
    // with floor 4 in second place, the good room and the deletions behind it are not taken.
    return {
        {"whole", Block(11000, Join({room, second, deletions})), 2, 1},
        {"unknown tag", Block(11000, Join({unknown, room, deletions})), 1, 1},
        {"version 9999", Block(9999, Join({room, deletions})), 0, 0},
        {"floor 4", Block(11000, Join({room, floorFour, second, deletions})), 1, 0},
        {"cut in the name", Block(11000, Join({room, cutName})), 1, 0},
        {"cut in a point", Block(11000, Join({room, cutPoints})), 1, 0},
        {"name past the data", Block(11000, Join({room, bigName, deletions})), 1, 0},
        {"count past the data", Block(11000, Join({room, bigCount, deletions})), 1, 0},
        {"negative point count", Block(11000, Join({room, negativeCount, deletions})), 1, 0},
        {"600 length past the data", longBlock, 0, 0},
        {"length 0", emptyBlock, 0, 0},
        {"cut in the 604", [&] {
             // The record is 18 bytes and loses 5, which leaves the first entry whole and one byte
             // of the second. The expected count is 0, so a list that is cut gives no entries at
             // all.
             Bytes cut = DeletionBytes({{12, 501}, {144, 502}});
             cut.resize(cut.size() - 5);
             return Block(11000, Join({room, cut}));
         }(), 1, 0},
    };
}

TEST_P(RoomBlockStopTest, StopsCleanly)
{
    // Copied by value, because the vector is a temporary that is gone after this statement; a
    // reference into it would dangle.
    const StopCase c = StopCases()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Read(c.block));
    EXPECT_EQ(Rooms(2).size(), c.roomsKept);
    EXPECT_EQ(DeletionCount(), c.deletions);
}

// The range must match the number of entries in StopCases: an added case does not run until the 12
// is raised, and too high a number indexes past the end.
INSTANTIATE_TEST_SUITE_P(Blocks, RoomBlockStopTest, ::testing::Range(0, 12));

TEST_F(RoomReadTest, OnlyTheSevenExchangeVersionsAreRead)
{
    // Works on a copy and skips Read, which would write the undamaged bytes. 6000 is 0x1770, so
    // bytes 4 and 5 become 0x70 and 0x17.
    Bytes file = hostFile_;
    // The version follows the 4-byte owner document in the header.
    file[4] = 6000 & 0xFF;
    file[5] = 6000 >> 8;
    PutFile(FilePath(), file);
    EXPECT_FALSE(PlugInFileRead(FilePath().c_str(), 129));
}

}  // namespace
