// The room tool's result through the shared writer, read back by the host's
// reader in the same process: the objects, the data block and its length,
// a later run that removes every room, and the round trip through the
// host's next exchange file.

#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_read_result.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/document_lists.h"
#include "engine/model/type_data.h"
#include "tests/tools/chambrino/room_fixture.h"
#include "tools/chambrino/room_start_up.h"
#include "tools/chambrino/room_write_back.h"
#include "tools/common/tool_result.h"

#include <QTemporaryDir>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace {

using Bytes = std::vector<uint8_t>;
using Returned = std::vector<std::pair<int16_t, uint32_t>>;

// Reads the whole file without translating any bytes. A file that cannot be opened gives an empty
// vector.
Bytes FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Puts four bytes together, lowest first. The top byte is widened to unsigned before its shift, so
// a value with the high bit set does not overflow a signed int. There is no range check: at + 3
// must lie inside the bytes.
int32_t Le32(const Bytes& b, size_t at)
{
    return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
}
int16_t Le16(const Bytes& b, size_t at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); }

// The 308 record of a layer name: tag, length, characters.
bool HasLayerRecord(const Bytes& b, const char* name)
{
    // The tag in file order, low byte first: 0x0134 is 256 + 52 = 308.
    Bytes record = {0x34, 0x01};
    const auto n = static_cast<uint32_t>(std::strlen(name));
    // The length is four bytes, low byte first, and counts the characters only. No terminating
    // zero is part of the record.
    for (int i = 0; i < 4; ++i)
        record.push_back(static_cast<uint8_t>(n >> (8 * i)));
    record.insert(record.end(), name, name + n);
    return std::search(b.begin(), b.end(), record.begin(), record.end()) != b.end();
}

class RoomWriteBackTest : public RoomDocumentTest {
protected:
    void SetUp() override
    {
        RoomDocumentTest::SetUp();
        gPlugInputVersion = 12000;
        path = folder.filePath(QStringLiteral("data.azf")).toStdString();
        SetUpRoomToolDocState(false, 0);
    }

    // The current document's new walls and labels in layer and object order.
    static Returned Made()
    {
        // The order matters, since the tests compare this list entry by entry with the written
        // block, the removals and the deletion list.
        Returned made;
        for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
            for (Objex* o = layer->firstObject; o; o = o->next) {
                if (IsNewRoomResultObject(o))
                    made.emplace_back(o->type, o->objectID);
            }
        }
        return made;
    }

    // The data block of a written file: from the version to the end tag.
    static Bytes Block(const Bytes& file, int32_t length)
    {
        // The file closes with a two-byte end tag, and the block is the length bytes just before
        // it. The length must be the one the file was written with, or the slice starts in the
        // wrong place.
        const size_t end = file.size() - 2;
        return Bytes(file.begin() + static_cast<std::ptrdiff_t>(end - static_cast<size_t>(length)),
                     file.begin() + static_cast<std::ptrdiff_t>(end));
    }

    // Reads the result into the host's design with the host's versions.
    bool ReadAsHost(DocumentModel* host)
    {
        // The tool and the host share one process, so the engine slots and the current document
        // are switched to the host for the read and back again afterwards. The result is kept in a
        // local so that the switch back also happens when the read fails.
        DocumentModel* tool = gCurDocument;
        RestoreChambrinoEngineSlots();
        gCurDocument = host;
        const bool read = PlugOutFileRead(path.c_str());
        gCurDocument = tool;
        InstallChambrinoReplacements();
        return read;
    }

    QTemporaryDir folder;
    std::string path;
};

TEST_F(RoomWriteBackTest, AFirstRunOnTheRoomsTabReturnsTheMergedWallsAndLabels)
{
    AddRoom(first, {0, 0, 144, 144, "Kitchen"});
    AddRoom(first, {144, 0, 144, 144, "Den"});
    ASSERT_EQ(RoomSelectedTab(), 0);
    ASSERT_TRUE(FileWriteToHub(path.c_str(), 129));
    EXPECT_EQ(RoomSelectedTab(), 1) << "the merge ran first";
    const Returned made = Made();
    // Two adjoining rooms give one outer wall, one interior wall and two labels.
    ASSERT_EQ(made.size(), 4u);
    for (const Objex* o : Objects(first)) {
        if (o->type == kWallObj)
            EXPECT_EQ(o->planBits, o->subtype == 0 ? 2 : 1);
        else
            EXPECT_EQ(o->planBits, 2);
    }

    const Bytes file = FileBytes(path);
    // The first record's tag is at offset 10. Removals would come before the layer names, so
    // finding a layer name there means that none were written.
    EXPECT_EQ(Le16(file, 10), kExTagLayerName) << "no removals on a first run";
    for (const char* name : {"First Floor", "Second Floor", "Third Floor"})
        EXPECT_TRUE(HasLayerRecord(file, name)) << name;
    const int32_t length = GetBBSize();
    const Bytes block = Block(file, length);
    ASSERT_EQ(Le16(file, file.size() - 2), kExTagBlockEnd);
    // Counted back from the end of the file: two bytes of end tag, the block, four bytes of
    // length, then two bytes of block tag.
    EXPECT_EQ(Le32(file, file.size() - 2 - length - 4), length);
    EXPECT_EQ(Le16(file, file.size() - 2 - length - 6), kExTagBlock);
    EXPECT_EQ(Le32(block, 0), 11000);
    // The list closes the block: a two-byte tag, a four-byte count and six bytes for each entry,
    // two for the type and four for the ID. Four entries make 6 + 24 = 30 bytes, so the list
    // starts 30 bytes before the end.
    const size_t list = block.size() - 6 * made.size() - 6;
    ASSERT_EQ(Le16(block, list), kRoomTagDeletions);
    ASSERT_EQ(Le32(block, list + 2), 4);
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(Le16(block, list + 6 + 6 * i), made[i].first);
        EXPECT_EQ(static_cast<uint32_t>(Le32(block, list + 8 + 6 * i)), made[i].second);
    }

    DocumentModel* host = NewDocument();
    // ReadAsHost treats the current document as the tool's and returns to it, so it has to be the
    // tool's document here.
    gCurDocument = doc;
    ASSERT_TRUE(ReadAsHost(host));
    gCurDocument = host;
    const Layer* hostFloor = GetLayerFromName("First Floor");
    int walls = 0, interior = 0, labels = 0;
    for (const Objex* o = hostFloor->firstObject; o; o = o->next) {
        walls += o->type == kWallObj;
        interior += o->type == kWallObj && o->subtype == 0;
        labels += o->type == kDynamicTextObj;
    }
    EXPECT_EQ(walls, 2);
    // Subtype 0 marks the interior wall, so the other of the two is the outer one.
    EXPECT_EQ(interior, 1);
    EXPECT_EQ(labels, 2);
    const PlugInData* kept = host->itsPlugIns;
    while (kept && kept->toolID != 129)
        kept = kept->next;
    ASSERT_NE(kept, nullptr) << "the host keeps the room block";
    ASSERT_EQ(kept->length, length);
    // The host must hand the block back unchanged on the next run, so it is compared byte for
    // byte.
    EXPECT_EQ(Bytes(kept->data, kept->data + kept->length), block);
    gCurDocument = doc;
}

TEST_F(RoomWriteBackTest, TheLengthCountsNamesOfAnyLength)
{
    // The three rooms cover a null name, one character and 255 characters.
    const std::string longName(255, 'n');
    AddRoom(first, {0, 0, 100, 100, nullptr});
    AddRoom(first, {300, 0, 100, 100, "A"});
    AddRoom(GetLayerFromName("Third Floor"), {0, 0, 100, 100, longName.c_str()});
    ASSERT_TRUE(FileWriteToHub(path.c_str(), 129));
    const int32_t length = GetBBSize();
    const int32_t news = static_cast<int32_t>(Made().size());
    // A block has 123 fixed bytes, then for each room 56 + name + 4 + 200, then the list of new
    // objects. A null name counts as 0. Here the rooms take 260 + 261 + 515 = 1036 bytes, so the
    // total is 123 + 1036 + 6 = 1165 plus 6 for each new wall or label.
    EXPECT_EQ(length, 123 + (56 + 0 + 4 + 200) + (56 + 1 + 4 + 200) + (56 + 255 + 4 + 200) + 6 + 6 * news);
    const Bytes file = FileBytes(path);
    EXPECT_EQ(Le32(file, file.size() - 2 - length - 4), length);
    EXPECT_EQ(Le32(file, file.size() - 2 - length), 11000);
}

TEST_F(RoomWriteBackTest, TheNextRunRestoresTheRoomsAndRemovingThemRemovesTheHostsWalls)
{
    AddRoom(first, {0, 0, 144, 144, "Kitchen"});
    AddRoom(first, {144, 0, 144, 144, "Den"});
    ASSERT_TRUE(FileWriteToHub(path.c_str(), 129));
    const Returned made = Made();
    const Bytes firstBlock = Block(FileBytes(path), GetBBSize());
    DocumentModel* host = NewDocument();
    gCurDocument = doc;
    ASSERT_TRUE(ReadAsHost(host));

    // The host's next exchange file, read by the tool as at start-up.
    SelectRoomTab(0);
    // The host's own functions must be in the slots while it writes, and the tool's are installed
    // again before the tool reads.
    RestoreChambrinoEngineSlots();
    gCurDocument = host;
    ASSERT_TRUE(PlugInFileWrite(path.c_str(), 129, 0, 12000));
    InstallChambrinoReplacements();
    // A fresh document stands for the next run, so the rooms found below can only have come
    // through the file.
    DocumentModel* tool = NewDocument();
    gCurDocument = tool;
    ASSERT_TRUE(PlugInFileRead(path.c_str(), 129));
    SetUpRoomToolDocState(false, 0);
    SetUpActiveTabLayer(0);
    Layer* floor = GetLayerFromName("First Floor");
    tool->itsCurLayer = floor;
    ShowWallsTabPlans(tool->itsDocState);
    const std::vector<Objex*> rooms = Objects(floor);
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_STREQ(rooms[0]->name, "Kitchen");
    EXPECT_STREQ(rooms[1]->name, "Den");
    // Den began at x = 144 and is 144 wide, so its second point belongs at 288.
    EXPECT_FLOAT_EQ(rooms[1]->firstPoint->next->position.x, 288.0f);
    Returned deletions;
    // The block's list of new objects comes back as the list of things to delete: what the last
    // run made is what this run has to replace. Type, ID and order must all match.
    for (const RoomDeletionEntry* e = gRoomWallPointList; e; e = e->next)
        deletions.emplace_back(e->objectType, e->objectID);
    EXPECT_EQ(deletions, made);

    // Unchanged, the block says the same up to its list of new objects.
    ASSERT_TRUE(FileWriteToHub(path.c_str(), 129));
    const Bytes again = Block(FileBytes(path), GetBBSize());
    ASSERT_EQ(again.size(), firstBlock.size());
    // The same 30 bytes for four entries are left out at the end, because rebuilt walls and labels
    // need not have the old IDs.
    const size_t list = again.size() - 6 * made.size() - 6;
    EXPECT_TRUE(std::equal(again.begin(), again.begin() + static_cast<std::ptrdiff_t>(list), firstBlock.begin()));

    // Every room removed: the previous walls and labels go in the host.
    SelectRoomTab(0);
    DeleteLayerObjects(floor);
    ASSERT_TRUE(FileWriteToHub(path.c_str(), 129));
    const Bytes file = FileBytes(path);
    // Removal records come first in the file, from offset 10, each with a two-byte tag and a
    // four-byte ID. The four of them are at offsets 10, 16, 22 and 28, in the order the objects
    // were made.
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(Le16(file, 10 + 6 * i), kExTagRemove);
        EXPECT_EQ(static_cast<uint32_t>(Le32(file, 12 + 6 * i)), made[i].second);
    }
    const Bytes block = Block(file, GetBBSize());
    // That is 129 bytes, where the final 6 are the list's tag and a count of zero.
    EXPECT_EQ(static_cast<int32_t>(block.size()), 123 + 6) << "no room records, an empty list";
    EXPECT_EQ(Le16(block, block.size() - 6), kRoomTagDeletions);
    EXPECT_EQ(Le32(block, block.size() - 4), 0);
    ASSERT_TRUE(ReadAsHost(host));
    gCurDocument = host;
    // The host still held the walls and labels of the first run, so an empty floor shows that the
    // removals were carried out.
    EXPECT_EQ(GetLayerFromName("First Floor")->firstObject, nullptr);
    gCurDocument = tool;
}

TEST_F(RoomWriteBackTest, AFileThatCannotBeCreatedIsAFailure)
{
    AddRoom(first, {0, 0, 144, 144, "Kitchen"});
    // The subfolder was never made, so opening the file for writing has to fail. The failure must
    // show both in the return value and in gFileWriteFailed.
    const std::string nowhere = folder.filePath(QStringLiteral("missing/data.azf")).toStdString();
    EXPECT_FALSE(FileWriteToHub(nowhere.c_str(), 129));
    EXPECT_TRUE(gFileWriteFailed);
}

// Uses no fixture, so the test installs the room forms itself and takes them out again before it
// ends.
TEST(ChambrinoReplacements, TheWriteBackAndUndoSlotsTakeTheRoomForms)
{
    InstallChambrinoReplacements();
    EXPECT_EQ(FileWriteToHub.Current(), &ChambrinoFileWriteToHub);
    EXPECT_EQ(DoWriteObjectsToHub.Current(), &ChambrinoWriteObjectsToHub);
    EXPECT_EQ(DoWriteBlackBoxToHub.Current(), &ChambrinoWriteBlackBoxToHub);
    RestoreChambrinoEngineSlots();
    EXPECT_FALSE(FileWriteToHub.IsReplaced());
}

}  // namespace
