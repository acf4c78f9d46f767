// The three directions of the exchange file in one process: the host writes
// the file for a tool, the tool reads it, the host merges the tool's result.

#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_read_common.h"
#include "engine/fileformats/exchange_read_result.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_write.h"

#include "engine/fileformats/exchange_settings.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/deleting.h"
#include "engine/model/document_lists.h"
#include "engine/model/globals.h"
#include "engine/model/palettes.h"
#include "engine/model/selection.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "tests/engine/fileformats/exchange_test_support.h"
#include "tests/support/fuzz_seeds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using namespace exchange_test;

// Counts the objects directly on the layer; members of groups and walls are left out, and a null
// layer counts as 0.
int CountObjects(const Layer* layer)
{
    int count = 0;
    for (const Objex* o = layer ? layer->firstObject : nullptr; o; o = o->next)
        ++count;
    return count;
}

// Adds up the floors, for tests where an object may have landed on another floor than the first.
int CountAllObjects(const DocumentModel* document)
{
    int count = 0;
    for (const Layer* layer = document->itsLayers; layer; layer = layer->next)
        count += CountObjects(layer);
    return count;
}

// Plays the tool's side without a tool. Result assembles a file in memory from the records its
// body writes, WriteToolObject supplies those records from short-lived objects, and Merge puts the
// bytes on disk and lets the host read them into the current document. BlockOf and SetBlock reach
// the tool data of whichever document is current, so switching gCurDocument changes what they see.
class ExchangeFileTest : public ExchangeTest {
protected:
    // A tool's result: the header, then what `body` writes, then 500 and the blocks.
    Bytes Result(uint32_t toolID, int32_t version, const std::function<void()>& body,
                 const std::vector<std::string>& blocks = {})
    {
        // The record writers called from the body take no version argument, so the version and the
        // peer tool are set before the first byte is written.
        sWriteVersion = version;
        SetExchangePeerTool(static_cast<int32_t>(toolID));
        BeginStreamWrite();
        DoWritePlugOutHeader(toolID, version, 2);
        body();
        WriteStdShort(kExTagEnd);
        for (const std::string& block : blocks) {
            WriteStdShort(kExTagBlock);
            WriteExchangeText(block);
        }
        // The end mark belongs to the block list. Without blocks the file ends at the 500.
        if (!blocks.empty())
            WriteStdShort(kExTagBlockEnd);
        return Written();
    }

    // Returns the reader's verdict instead of asserting it, so tests can expect either outcome. A
    // copy of the file is also handed on as a fuzz seed.
    bool Merge(const Bytes& file)
    {
        PutFile(FilePath(), file);
        KeepFuzzSeedFile("exchange_result", FilePath());
        return PlugOutFileRead(FilePath().c_str());
    }

    // An object made for the occasion and written as a 300 record.
    void WriteToolObject(int16_t type, uint32_t id, std::initializer_list<Vector3> points = {{0, 0, 0}, {10, 0, 0}},
                         const std::function<void(Objex*)>& adjust = nullptr,
                         const std::function<void(Objex*)>& beforeDelete = nullptr)
    {
        // The object is made without a layer, so it stays out of the design. The given number
        // replaces the one it got, adjust runs before the record is written, and beforeDelete runs
        // after it, for objects that must be changed back before they can be freed.
        Objex* object = NewObject(type, nullptr, points);
        object->objectID = id;
        if (adjust)
            adjust(object);
        WritePlugInObjectRecord(object);
        if (beforeDelete)
            beforeDelete(object);
        DeleteObj(object);
    }

    // Writes the pieces of a file one by one and notes where each ends.
    static void Mark(std::vector<std::size_t>* ends) { ends->push_back(gOutDataBuffer.size()); }

    // The block the current document holds for the tool.
    static std::string BlockOf(int32_t toolID)
    {
        // Gives the first block with the tool's number. A missing block and one without data both
        // come back as an empty string.
        for (const PlugInData* b = gCurDocument->itsPlugIns; b; b = b->next) {
            if (b->toolID == toolID && b->data)
                return std::string(reinterpret_cast<const char*>(b->data), static_cast<std::size_t>(b->length));
        }
        return {};
    }

    void SetBlock(int32_t toolID, const std::string& bytes)
    {
        // The bytes are copied without a terminator, and the buffer's ownership passes to the
        // document. The length is taken from the string, as the buffer itself does not know it.
        std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
        std::memcpy(data.get(), bytes.data(), bytes.size());
        StorePlugInData(std::move(data), static_cast<int32_t>(bytes.size()), toolID);
    }
};

// ---- host writes, tool reads ----

TEST_F(ExchangeFileTest, AToolReadsTheHostsDesignBack)
{
    Objex* wall = AddWall(Floor(0));
    Objex* door = AddMember(wall, kDoorObj, 500, 1);
    Objex* group = AddObject(kGroupObj, Floor(1), {});
    Objex* member = NewObject(kLineObj, nullptr, {{0, 0, 0}, {5, 0, 5}});
    AppendChildToObject(member, group);
    Floor(2)->height = 120.0f;
    DocState* s = document->itsDocState;
    // Moves the counters well past the numbers in use, so that a counter carried by the file can
    // be told from one worked out from the objects read.
    s->nextObjectID += 100;
    s->nextPointID += 100;
    const uint32_t nextObject = s->nextObjectID;
    SetBlock(111, "fireplace state");

    // One host design goes through several versions. The writer may choose another version than
    // the one asked for, so the checks compare with ChooseExchangeWriteVersion and not with the
    // loop value.
    for (int32_t fileVersion : {5000, 7500, 8000, 9000, 10000, 11000, 13000}) {
        SCOPED_TRACE(fileVersion);
        ASSERT_TRUE(PlugInFileWrite(FilePath().c_str(), 111, 0, fileVersion));
        KeepFuzzSeedFile("exchange_to_tool", FilePath());
        const Bytes file = FileBytes(FilePath());
        EXPECT_EQ(LongAt(file, 4), ChooseExchangeWriteVersion(fileVersion));

        // The tool's own document: one it made at start-up.
        DocumentModel* host = gCurDocument;
        // NewDocument makes its document the current one, and PlugInFileRead fills the current
        // document. The host pointer has to be saved before this.
        DocumentModel* tool = NewDocument();
        ASSERT_TRUE(PlugInFileRead(FilePath().c_str(), 111));
        EXPECT_EQ(gAuxletOwnerDocumentID, host->itsDocID);
        EXPECT_EQ(gPlugInputVersion, ChooseExchangeWriteVersion(fileVersion));
        EXPECT_STREQ(tool->itsLayers->name, "First Floor");
        EXPECT_EQ(tool->itsLayers->next->next->height, 120.0f);
        EXPECT_EQ(tool->itsDocState->nextObjectID, nextObject);
        const Objex* readWall = tool->itsLayers->firstObject;
        ASSERT_NE(readWall, nullptr);
        // Object and point numbers must survive the trip, because a tool's result names host
        // objects by number.
        EXPECT_EQ(readWall->objectID, wall->objectID);
        EXPECT_EQ(readWall->firstPoint->next->pointID, wall->firstPoint->next->pointID);
        ASSERT_NE(readWall->firstChild, nullptr);
        EXPECT_EQ(readWall->firstChild->objectID, door->objectID);
        const Objex* readGroup = tool->itsLayers->next->firstObject;
        ASSERT_NE(readGroup, nullptr);
        ASSERT_NE(readGroup->firstChild, nullptr);
        EXPECT_EQ(readGroup->firstChild->objectID, member->objectID);
        EXPECT_EQ(readGroup->firstChild->parent, readGroup);
        EXPECT_EQ(BlockOf(111), "fireplace state");  // in the tool's document
        EXPECT_EQ(tool->itsDocState->cameraMode, 1);
        EXPECT_GE(shell.CountCalls("ViewTop"), 1);
        // The next pass writes the current document again, so the host must be back in place.
        gCurDocument = host;
    }
}

TEST_F(ExchangeFileTest, ObjectsAVersionCannotHoldAreLeftOutWithTheirMembers)
{
    Objex* ceiling = AddObject(kGroupObj, Floor(0), {});
    ceiling->textureID = kCeilingObj;
    AppendChildToObject(NewObject(kLineObj, nullptr, {{0, 0, 0}, {1, 0, 0}}), ceiling);
    Objex* cutout = AddObject(kFloorCutoutObj, Floor(0), {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    cutout->subtype = 51;
    Objex* plant = AddObject(kPlantObj, Floor(0), {{0, 0, 0}});
    plant->subtype = 153;
    // The counts rise as newer versions can hold more of the three objects. The 0 at version 5000
    // also covers the line inside the group: had it been written without its group, it would count
    // as an object of the layer.
    const struct {
        int32_t version;
        int objects;
    } cases[] = {{5000, 0}, {7500, 1}, {10000, 2}, {11000, 2}, {12000, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        ASSERT_TRUE(PlugInFileWrite(FilePath().c_str(), 111, 0, c.version));
        DocumentModel* host = gCurDocument;
        DocumentModel* tool = NewDocument();
        ASSERT_TRUE(PlugInFileRead(FilePath().c_str(), 111));
        EXPECT_EQ(CountObjects(tool->itsLayers), c.objects);
        gCurDocument = host;
    }
}

TEST_F(ExchangeFileTest, GroupBracketsAndOnlySelectedObjectsForTheProfessionalTool)
{
    // Two shapes of group are sent. The outer one holds a nested group with a line, and the loose
    // one holds an object of type 102 and a line. On the tool's first floor this gives four
    // objects: outer, loose and the two former members of loose.
    Objex* outer = AddObject(kGroupObj, Floor(0), {});
    Objex* nested = NewObject(kGroupObj, nullptr, {});
    AppendChildToObject(nested, outer);
    AppendChildToObject(NewObject(kLineObj, nullptr, {{0, 0, 0}, {1, 0, 0}}), nested);
    Objex* loose = AddObject(kGroupObj, Floor(0), {});
    AppendChildToObject(NewObject(102, nullptr, {{0, 0, 0}}), loose);
    AppendChildToObject(NewObject(kLineObj, nullptr, {{0, 0, 0}, {2, 0, 0}}), loose);

    ASSERT_TRUE(PlugInFileWrite(FilePath().c_str(), 111, 0, 12000));
    DocumentModel* host = gCurDocument;
    DocumentModel* tool = NewDocument();
    ASSERT_TRUE(PlugInFileRead(FilePath().c_str(), 111));
    // The nested group comes back empty, its member one of the outer group.
    const Objex* readOuter = tool->itsLayers->firstObject;
    ASSERT_NE(readOuter, nullptr);
    ASSERT_NE(readOuter->firstChild, nullptr);
    EXPECT_EQ(readOuter->firstChild->type, kGroupObj);
    EXPECT_EQ(readOuter->firstChild->firstChild, nullptr);
    ASSERT_NE(readOuter->firstChild->next, nullptr);
    EXPECT_EQ(readOuter->firstChild->next->type, kLineObj);
    // The group without brackets is followed by its members as objects of the layer.
    EXPECT_EQ(CountObjects(tool->itsLayers), 4);
    gCurDocument = host;

    // The chosen line is on the second floor and is the one selected object, so the count over the
    // floors drops to 1 if the selection is respected.
    Objex* chosen = AddObject(kLineObj, Floor(1), {{0, 0, 0}, {4, 0, 0}});
    SelectObj(chosen, 1, 0);
    {
        // The flag matters for the write. The scope puts the old value back before the file is
        // read.
        ScopedGlobal<bool> launching(gLaunchingFgPro, true);
        ASSERT_TRUE(PlugInFileWrite(FilePath().c_str(), 133, 0, 12000));
    }
    tool = NewDocument();
    ASSERT_TRUE(PlugInFileRead(FilePath().c_str(), 133));
    EXPECT_EQ(CountAllObjects(tool), 1);
    gCurDocument = host;
}

TEST_F(ExchangeFileTest, ToolDataBlocks)
{
    // A write for tool 102 also sends the block of tool 101. Both arrive as the block of 102, own
    // block first.
    SetBlock(102, "own");
    SetBlock(101, "companion");
    ASSERT_TRUE(PlugInFileWrite(FilePath().c_str(), 102, 0, 12000));
    DocumentModel* host = gCurDocument;
    NewDocument();
    ASSERT_TRUE(PlugInFileRead(FilePath().c_str(), 102));
    EXPECT_EQ(BlockOf(102), "companion");  // the second block replaces the first
    gCurDocument = host;

    // A tool without a block of its own gets nothing after the 500.
    ASSERT_TRUE(PlugInFileWrite(FilePath().c_str(), 119, 0, 5000));
    const Bytes file = FileBytes(FilePath());
    // The last two bytes being the 500 shows that neither a block nor a block end mark follows.
    EXPECT_EQ(ShortAt(file, file.size() - 2), kExTagEnd);
}

TEST_F(ExchangeFileTest, PaletteSurfacesAreWrittenWithTheEntrysColour)
{
    PaletteList* entry = GetPaletteEntryFromRefID(1);
    entry->kind = kPaletteEntryColor;
    entry->color = {200, 100, 50};
    Objex* wall = AddWall(Floor(0));
    // A texture number of -1001 refers to palette entry 1, counted down from -1000.
    wall->textureID = -1001;
    ASSERT_TRUE(PlugInFileWrite(FilePath().c_str(), 111, 0, 9000));
    // The write changes the host's own wall, so nothing is read back here. Each 8-bit channel is
    // widened by 257, so 200 becomes 51400, 100 becomes 25700 and 50 becomes 12850.
    EXPECT_EQ(wall->fillColor, (RGBColor{51400, 25700, 12850}));
    EXPECT_EQ(wall->penColor, (RGBColor{51400, 25700, 12850}));
}

TEST_F(ExchangeFileTest, ToolReaderChoosesTheFloorAndTheView)
{
    // With the first floor inactive and the second active, the reader has to pick the second as
    // current layer and not simply the first in the list.
    Floor(0)->active = 0;
    Floor(1)->active = 1;
    Layer* side = CreateLayer("X_LEFT", 0, 0, nullptr);
    AppendLayerToDocument(side);
    document->itsDocState->terrainFilePath[0] = '\0';
    ASSERT_TRUE(PlugInFileWrite(FilePath().c_str(), 111, 0, 10000));
    KeepFuzzSeedFile("exchange_to_tool", FilePath());
    DocumentModel* host = gCurDocument;
    DocumentModel* tool = NewDocument();
    ASSERT_TRUE(PlugInFileRead(FilePath().c_str(), 111));
    EXPECT_STREQ(tool->itsCurLayer->name, "Second Floor");
    EXPECT_EQ(GetLayerFromName("X_LEFT")->visible, 1);  // made visible whatever the file says
    // These angles and the orientation are what the reader sets for a design with an X_LEFT layer.
    EXPECT_EQ(gXViewAngle, 0.0f);
    EXPECT_EQ(gYViewAngle, 270.0f);
    EXPECT_EQ(tool->itsDocState->viewOrientation, 3);
    EXPECT_EQ(tool->itsDocState->terrainGridSpacing, 72.0f);
    gCurDocument = host;
}

TEST_F(ExchangeFileTest, ToolReaderFailures)
{
    // Missing floors: read, but refused.
    DeleteLayer(Floor(2));
    // Makes sure two floors are left, since the refusal below depends on the third being absent.
    ASSERT_EQ(document->itsLayers->next->next, nullptr);
    ASSERT_TRUE(PlugInFileWrite(FilePath().c_str(), 111, 0, 12000));
    DocumentModel* host = gCurDocument;
    DocumentModel* tool = NewDocument();
    EXPECT_FALSE(PlugInFileRead(FilePath().c_str(), 111));
    // The refusal comes after the floors were read, so a false result does not mean that the
    // tool's document is unchanged.
    EXPECT_STREQ(tool->itsLayers->next->name, "Second Floor");
    EXPECT_EQ(tool->itsLayers->next->next, nullptr);
    EXPECT_FALSE(PlugInFileRead(FilePath("missing.azf").c_str(), 111));

    // An unknown version leaves the tool's document untouched.
    Bytes file = FileBytes(FilePath());
    // The version starts at byte 4 with its low byte first: 0x1C and 0x25 make 0x251C, which is
    // 9500. The two higher bytes are already 0.
    file[4] = 0x1C;
    file[5] = 0x25;  // 9500
    PutFile(FilePath(), file);
    DocumentModel* fresh = NewDocument();
    Layer* before = fresh->itsLayers;
    EXPECT_FALSE(PlugInFileRead(FilePath().c_str(), 111));
    // The same layer object must still be there, which shows that the version is checked before
    // the old layers are replaced.
    EXPECT_EQ(fresh->itsLayers, before);
    gCurDocument = host;
}

TEST_F(ExchangeFileTest, UnreadableTerrainFileIsForgotten)
{
    std::strcpy(document->itsDocState->terrainFilePath, "/nowhere/site.qto");
    // A spacing of 36 is sent so that the 72 found afterwards must come from the reader and not
    // from the file.
    document->itsDocState->terrainGridSpacing = 36.0f;
    ASSERT_TRUE(PlugInFileWrite(FilePath().c_str(), 118, 0, 12000));
    DocumentModel* host = gCurDocument;
    DocumentModel* tool = NewDocument();
    ASSERT_TRUE(PlugInFileRead(FilePath().c_str(), 118));
    EXPECT_EQ(tool->itsTopoLayer, nullptr);
    EXPECT_STREQ(tool->itsDocState->terrainFilePath, "");
    EXPECT_EQ(tool->itsDocState->terrainGridSpacing, 72.0f);
    gCurDocument = host;
}

TEST_F(ExchangeFileTest, DamagedHostFilesFailCleanly)
{
    Objex* wall = AddWall(Floor(0));
    AddMember(wall, kDoorObj, 500, 1);
    AddObject(kStandardTextObj, Floor(1), {{0, 0, 0}});
    SetBlock(111, "state");
    ASSERT_TRUE(PlugInFileWrite(FilePath().c_str(), 111, 0, 9000));
    KeepFuzzSeedFile("exchange_to_tool", FilePath());
    const Bytes whole = FileBytes(FilePath());
    // Writes the settings once more on their own to learn their length. Added to the 34 bytes
    // before them, this gives the offset where the settings end. The host must still be current
    // here.
    sWriteVersion = 9000;
    BeginStreamWrite();
    DoWritePlugInDocState();
    const std::size_t settingsEnd = 34 + gOutDataBuffer.size();
    DocumentModel* host = gCurDocument;
    // A file cut inside its header or settings is refused; one cut later is
    // read as far as it goes, and refused unless it still holds the floors.
    // Every cut in the header and from the end of the settings on, every
    // seventh in between (the settings section has tests of its own).
    for (std::size_t cut = 0; cut < whole.size(); cut += (cut < 64 || cut + 64 > settingsEnd) ? 1 : 7) {
        PutFile(FilePath(), Bytes(whole.begin(), whole.begin() + cut));
        DocumentModel* tool = CreateDocumentModel();
        const bool read = PlugInFileRead(FilePath().c_str(), 111);
        if (cut < settingsEnd) {
            EXPECT_FALSE(read) << cut;
        } else if (read) {
            // A shortened file may pass when the cut falls behind the floors, but then the third
            // floor has to exist.
            EXPECT_NE(GetLayerFromName("Third Floor"), nullptr);
        }
        // The host becomes current before the tool's document is disposed of, so gCurDocument does
        // not point to a freed document.
        gCurDocument = host;
        DisposeDocumentModel(tool);
    }
}

TEST_F(ExchangeFileTest, CabinetGroupsTravelWithTheirState)
{
    Objex* cabinet = AddObject(kGroupObj, Floor(0), {});
    cabinet->subtype = kCabinetGroup;
    // Just the group gets the elevation. The state is left without it, so the 30 found there later
    // proves the copy made by the write.
    cabinet->baseElevation = 30.0f;
    auto* state = new CabinetState();
    state->kind = 7;
    state->drawerTrimElevation = 2.5f;
    cabinet->typeData = state;
    Objex* piece = NewObject(kCabinetPieceObj, nullptr, {{0, -5, 0}, {24, -5, 0}, {24, -5, 24}});
    piece->baseElevation = 6.0f;
    AppendChildToObject(piece, cabinet);
    InstallFileFormatHooks();
    ASSERT_TRUE(PlugInFileWrite(FilePath().c_str(), 131, 0, 12000));
    KeepFuzzSeedFile("exchange_to_tool", FilePath());
    EXPECT_EQ(state->elevation, 30.0f);  // copied into the state before writing
    DocumentModel* host = gCurDocument;
    DocumentModel* tool = NewDocument();
    ASSERT_TRUE(PlugInFileRead(FilePath().c_str(), 131));
    const Objex* read = tool->itsLayers->firstObject;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->subtype, kCabinetGroup);
    EXPECT_EQ(read->baseElevation, 30.0f);
    const auto* readState = static_cast<const CabinetState*>(read->typeData);
    ASSERT_NE(readState, nullptr);
    EXPECT_EQ(readState->kind, 7);
    EXPECT_EQ(readState->drawerTrimElevation, 2.5f);
    // The piece read is lowered by its base elevation, which becomes 0.
    const Objex* readPiece = read->firstChild;
    ASSERT_NE(readPiece, nullptr);
    EXPECT_EQ(readPiece->type, kCabinetPieceObj);
    EXPECT_EQ(readPiece->baseElevation, 0.0f);
    // The base elevation is converted with the tool document's own scale. The lift must be above
    // 0, or the points would look right without having been lowered.
    const float lift = ConvertWorldToScreen(6.0f, tool->itsDocState, false);
    ASSERT_GT(lift, 0.0f);
    for (const Poinz* p = readPiece->firstPoint; p; p = p->next)
        EXPECT_FLOAT_EQ(p->position.y, -5.0f - lift);
    // The reader lowers the piece by itself; the shell must not be asked to do it as well.
    EXPECT_EQ(shell.CountCalls("AdjustTheCabinetObjectElevation"), 0);
    gCurDocument = host;
}

// The host's merge lowers a cabinet piece of a tool's result the same way.
TEST_F(ExchangeFileTest, AMergedCabinetPieceIsLoweredByItsBaseElevation)
{
    InstallFileFormatHooks();
    // The result names no layer, so the piece goes to the current one, which is therefore set
    // first.
    document->itsCurLayer = Floor(0);
    const Bytes file = Result(131, 12000, [&] {
        WriteToolObject(kCabinetPieceObj, 950, {{0, -5, 0}, {24, -5, 0}, {24, -5, 24}},
                        [](Objex* piece) { piece->baseElevation = 6.0f; });
    });
    ASSERT_TRUE(Merge(file));
    const Objex* piece = GetObjectFromObjectID(950);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->baseElevation, 0.0f);
    // Expects the same arithmetic as in the tool's reader: a corner at -5 ends at -5 minus the
    // converted 6.
    const float lift = ConvertWorldToScreen(6.0f, document->itsDocState, false);
    for (const Poinz* p = piece->firstPoint; p; p = p->next)
        EXPECT_FLOAT_EQ(p->position.y, -5.0f - lift);
}

TEST_F(ExchangeFileTest, MalformedRecordsOfAResultAreDroppedWithoutLeaks)
{
    const Bytes file = Result(111, 12000, [&] {
        // A wall whose member is a line: the member's record is read and dropped.
        WriteToolObject(kWallObj, 800, {{0, 0, 0}, {10, 0, 0}}, [this](Objex* wall) {
            Objex* line = NewObject(kLineObj, nullptr, {{1, 0, 0}, {2, 0, 0}});
            AppendChildToObject(line, wall);
            auto* record = new AttachmentRecord();
            // A style with parts makes the dropped record own a further object, so freeing the
            // record alone would not be enough.
            record->style = 626;  // with parts
            record->partLists[0] = NewObject(61, nullptr, {{0, 0, 0}});
            line->typeData = record;
        }, [](Objex* wall) {
            // A line does not own a record: free it as a door would.
            Objex* line = wall->firstChild;
            line->type = kDoorObj;
        });
        // A cabinet state after a line: dropped; the line still takes what
        // follows up to 307.
        WriteToolObject(kLineObj, 801);
        WriteStdShort(kExTagCabinetBegin);
        DoWritePlugInCabinetState(nullptr);
        WriteToolObject(kLineObj, 802);
        WriteStdShort(kExTagCabinetEnd);
    });
    ASSERT_TRUE(Merge(file));
    const Objex* wall = GetObjectFromObjectID(800);
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(wall->firstChild, nullptr);
    // The wall and its line are merged; what is lost is the line's record.
    EXPECT_EQ(wall->firstChild->typeData, nullptr);
    const Objex* line = GetObjectFromObjectID(801);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->typeData, nullptr);
    EXPECT_NE(line->subtype, kCabinetGroup);
    ASSERT_NE(line->firstChild, nullptr);
    // The bracket still works without a cabinet: 802, written between the two cabinet tags,
    // becomes a member of 801.
    EXPECT_EQ(line->firstChild->objectID, 802u);
}

// ---- host reads a tool's result ----

TEST_F(ExchangeFileTest, ResultOfAnUnknownVersionIsRefusedWithAnAlert)
{
    // The wall is there so that a refused file can be told from a merged one: the count must stay
    // at 1.
    AddWall(Floor(0));
    const Bytes file = Result(111, 8500, [&] { WriteToolObject(kWallObj, 900); });
    EXPECT_FALSE(Merge(file));
    EXPECT_TRUE(shell.ShowedAlert("Unable to load the Auxlet Exchange file."));
    EXPECT_EQ(CountObjects(Floor(0)), 1);
}

TEST_F(ExchangeFileTest, ResultRecordsGoWhereTheToolSays)
{
    // One host object for each case: a wall to replace, a line on the third floor to remove, and a
    // wall whose door is named although it is a member.
    Objex* hostWall = AddWall(Floor(0));
    Objex* other = AddObject(kLineObj, Floor(2), {{0, 0, 0}, {3, 0, 0}});
    Objex* withDoor = AddWall(Floor(0));
    Objex* door = AddMember(withDoor, kDoorObj, 500, 1);
    document->itsCurLayer = Floor(0);

    const auto layerName = [](const char* name) {
        WriteStdShort(kExTagLayerName);
        WriteExchangeText(name);
    };
    const auto named = [](int16_t tag, uint32_t id) {
        WriteStdShort(tag);
        WriteStdULong(id);
    };
    const Bytes file = Result(111, 9000, [&] {
        // A layer name steers the object after it, so 901 lands on the second floor. An unknown
        // name falls back to the current layer, here the first floor, which takes 902.
        layerName("Second Floor");
        WriteToolObject(kWallObj, 901);
        layerName("No Such Floor");
        WriteToolObject(kLineObj, 902);
        named(kExTagReplace, hostWall->objectID);
        WriteToolObject(kWallObj, 903);
        named(kExTagRemove, other->objectID);
        WriteToolObject(kLineObj, 904);
        named(kExTagReplace, door->objectID);  // members are not searched
        WriteToolObject(kLineObj, 905);
    });
    // Taken before the merge, because the merge deletes the wall the pointer refers to.
    const uint32_t hostWallID = hostWall->objectID;
    ASSERT_TRUE(Merge(file));
    EXPECT_EQ(Floor(1)->firstObject->objectID, 901u);
    EXPECT_EQ(GetObjectFromObjectID(hostWallID), nullptr);
    EXPECT_EQ(CountObjects(Floor(2)), 0);
    // First Floor: the wall with the door, then 902, 903 (on the replaced wall's
    // layer), 904 and 905 (current layer).
    std::vector<uint32_t> ids;
    for (const Objex* o = Floor(0)->firstObject; o; o = o->next)
        ids.push_back(o->objectID);
    EXPECT_EQ(ids, (std::vector<uint32_t>{withDoor->objectID, 902, 903, 904, 905}));
    // The same door is still in place: a number that belongs to a member matches nothing, so the
    // replace record just let 905 onto the current layer.
    EXPECT_EQ(withDoor->firstChild, door);
}

TEST_F(ExchangeFileTest, PendingReplacesAndRemovalsAreSettledAtTheEnd)
{
    Objex* a = AddObject(kLineObj, Floor(0), {{0, 0, 0}, {1, 0, 0}});
    Objex* b = AddObject(kLineObj, Floor(0), {{0, 0, 0}, {2, 0, 0}});
    Objex* c = AddObject(kLineObj, Floor(0), {{0, 0, 0}, {3, 0, 0}});
    // The numbers are copied out first, since b is freed by the merge and must not be read
    // afterwards.
    const uint32_t ids[] = {a->objectID, b->objectID, c->objectID};
    const Bytes file = Result(111, 12000, [&] {
        WriteStdShort(kExTagReplace);  // a replace displaced before its object: removes nothing
        WriteStdULong(ids[0]);
        WriteStdShort(kExTagRemove);   // removed at the end
        WriteStdULong(ids[1]);
        WriteStdShort(kExTagReplace);  // a replace with no object after it: removes nothing
        WriteStdULong(ids[2]);
    });
    ASSERT_TRUE(Merge(file));
    EXPECT_NE(GetObjectFromObjectID(ids[0]), nullptr);
    EXPECT_EQ(GetObjectFromObjectID(ids[1]), nullptr);
    EXPECT_NE(GetObjectFromObjectID(ids[2]), nullptr);
    EXPECT_EQ(CountObjects(Floor(0)), 2);
}

TEST_F(ExchangeFileTest, ToolGroupsAreMarkedAsTheTools)
{
    // The group gets the tool's number in the first case alone. Tools 133 and 103 leave no mark,
    // and neither does a mesh group or a subtype of 0.
    const struct {
        uint32_t tool;
        int32_t subtype;
        intptr_t owner;
    } cases[] = {{111, 5, 111}, {133, 5, 0}, {111, kMeshGroup, 0}, {111, 0, 0}, {103, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        const Bytes file = Result(c.tool, 12000, [&] {
            WriteToolObject(kGroupObj, 0, {}, [&](Objex* o) { o->subtype = c.subtype; });
            WriteStdShort(kExTagGroupBegin);
            WriteToolObject(kLineObj, 0);
            WriteStdShort(kExTagGroupEnd);
        });
        ASSERT_TRUE(Merge(file));
        // Merged objects are appended, so the newest group is the last one on the layer, although
        // earlier cases left theirs there.
        const Objex* group = LastObjectInList(document->itsCurLayer->firstObject);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->ownerToolID, c.owner);
        EXPECT_NE(group->firstChild, nullptr);
        // The flag is still set when the merge returns, and it follows the tool number in the
        // file's header.
        EXPECT_EQ(gReadingFgProFile, c.tool == 133);
    }

    // A group closed with no members is deleted again.
    const int before = CountObjects(document->itsCurLayer);
    // The group is read, opened and closed without a member, so the count must be the same as
    // before.
    ASSERT_TRUE(Merge(Result(111, 12000, [&] {
        WriteToolObject(kGroupObj, 0, {});
        WriteStdShort(kExTagGroupBegin);
        WriteStdShort(kExTagGroupEnd);
    })));
    EXPECT_EQ(CountObjects(document->itsCurLayer), before);
    // A group opened again after that has no object to be: no group opens,
    // and its member goes on the layer.
    ASSERT_TRUE(Merge(Result(111, 12000, [&] {
        WriteToolObject(kGroupObj, 0, {});
        WriteStdShort(kExTagGroupBegin);
        WriteStdShort(kExTagGroupEnd);
        WriteStdShort(kExTagGroupBegin);
        WriteToolObject(kRectangleObj, 0);
        WriteStdShort(kExTagGroupEnd);
    })));
    EXPECT_EQ(CountObjects(document->itsCurLayer), before + 1);
    EXPECT_EQ(LastObjectInList(document->itsCurLayer->firstObject)->type, kRectangleObj);
}

// Members of a mesh group lose their option value, except a text, whose
// value is its font block (a fuzzer found the font lost and leaked).
TEST_F(ExchangeFileTest, ATextInAMeshGroupKeepsItsFont)
{
    ASSERT_TRUE(Merge(Result(111, 12000, [&] {
        // The subtype is set before the record is written, so the reader knows the group as a mesh
        // before its members arrive.
        WriteToolObject(kGroupObj, 700, {}, [](Objex* o) { o->subtype = kMeshGroup; });
        WriteStdShort(kExTagGroupBegin);
        WriteToolObject(kStandardTextObj, 701, {{0, 0, 0}});
        // A value of 9 is sent so that the 0 found later shows it was cleared. The text's value
        // must instead stay non-zero, as it holds the font.
        WriteToolObject(kLineObj, 702, {{0, 0, 0}, {1, 0, 0}}, [](Objex* o) { o->optionValue = 9; });
        WriteStdShort(kExTagGroupEnd);
    })));
    const Objex* text = GetObjectFromObjectID(701);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->optionValue, 0);
    const Objex* line = GetObjectFromObjectID(702);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->optionValue, 0);
}

// Results the fuzzers found (tests/data/fuzz/exchange_result/): each, and
// every cut of it, merges or is refused without harm (the sanitizer build
// checks for leaks and stray memory).
TEST_F(ExchangeFileTest, ResultsTheFuzzersFoundMergeOrFailCleanly)
{
    const char* data = std::getenv("DOMISTO_TEST_DATA");
    ASSERT_NE(data, nullptr) << "DOMISTO_TEST_DATA names tests/data (ctest sets it)";
    const std::filesystem::path folder = std::filesystem::path(data) / "fuzz" / "exchange_result";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    // Gives the results a design with something in it to act on.
    AddWall(Floor(0));
    // The document is not renewed between files or cuts, so each result meets whatever the earlier
    // ones left behind.
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        const Bytes whole = FileBytes(entry.path());
        // The step grows with the size: one byte at a time below 64, then about a sixty-fourth of
        // the length, such as 11 bytes at 640. This keeps long files affordable. The verdict is
        // ignored because merging and refusing are both acceptable.
        for (std::size_t size = 0; size <= whole.size(); size += 1 + size / 64)
            Merge(Bytes(whole.begin(), whole.begin() + static_cast<long>(size)));
    }
}

// Both readers share the group brackets: a 302 opens only the object read
// just before it. One they deleted is forgotten, and so is one before an
// earlier bracket: the objects that follow go on the layer.
TEST_F(ExchangeFileTest, TheGroupReaderOpensOnlyTheObjectJustRead)
{
    ExchangeGroupReader groups;
    Objex* group = NewObject(kGroupObj, Floor(0), {});
    // ObjectRead marks the group as the last object read, which is what the next OpenGroup looks
    // for.
    groups.ObjectRead(group);
    ASSERT_EQ(groups.OpenGroup(), group);
    // Passing false leaves the group alive although it is empty; it is used again below.
    EXPECT_EQ(groups.CloseGroup(false), group);
    EXPECT_EQ(groups.OpenGroup(), nullptr);  // nothing was read since the 303
    EXPECT_FALSE(groups.InGroup());
    // An opening bracket that found no object still needs its closing one, or the bracket would
    // stay pending for the steps that follow.
    groups.CloseGroup(true);
    groups.ObjectRead(group);
    // Deleting through the reader makes it forget the object too, so the next bracket cannot open
    // a freed group.
    groups.Delete(group);
    EXPECT_EQ(groups.OpenGroup(), nullptr);
    EXPECT_FALSE(groups.InGroup());
    Objex* member = NewObject(kLineObj, Floor(0), {{0, 0, 0}, {1, 0, 0}});
    // A bracket is pending here but has no group, so the line is placed on the layer and keeps no
    // parent.
    EXPECT_TRUE(groups.Place(member, Floor(0)));
    EXPECT_EQ(member->parent, nullptr);
    groups.Delete(member);
    EXPECT_EQ(groups.CloseGroup(true), nullptr);
}

// A result that reopens a group it left empty (dropped at its 303): the
// rectangle after the second 302 is merged onto the layer.
TEST_F(ExchangeFileTest, AResultThatReopensADroppedEmptyGroupKeepsWhatFollows)
{
    const std::filesystem::path file = std::filesystem::path(std::getenv("DOMISTO_TEST_DATA")) / "fuzz" /
                                       "exchange_result" / "empty-group-reopened.azf";
    const Bytes bytes = FileBytes(file);
    ASSERT_FALSE(bytes.empty()) << file;
    document->itsCurLayer = Floor(0);
    ASSERT_TRUE(Merge(bytes));
    // The rectangle is looked for on each floor, and a surviving empty group on one of them would
    // fail the test.
    int rectangles = 0;
    for (const Layer* layer = document->itsLayers; layer; layer = layer->next) {
        for (const Objex* o = layer->firstObject; o; o = o->next) {
            EXPECT_NE(o->type, kGroupObj);
            // The comparison adds 1 for a rectangle and 0 for another type.
            rectangles += o->type == kRectangleObj;
        }
    }
    EXPECT_EQ(rectangles, 1);
}

// A plain -1 texture number (old documents hold it) written bare would read
// as the custom texture marker: it travels as no texture.
TEST_F(ExchangeFileTest, APlainMinusOneTextureTravelsAsNoTexture)
{
    Objex* line = AddObject(kLineObj, Floor(0), {{0, 0, 0}, {4, 0, 0}});
    // Two surfaces of an object and the document's background are covered, as the number is stored
    // in the object records and in the settings.
    line->textureID = line->textureID2 = -1;
    document->itsDocState->backgroundTextureID = -1;
    ASSERT_TRUE(PlugInFileWrite(FilePath().c_str(), 111, 0, 12000));
    DocumentModel* host = gCurDocument;
    DocumentModel* tool = NewDocument();
    ASSERT_TRUE(PlugInFileRead(FilePath().c_str(), 111));
    const Objex* read = tool->itsLayers->firstObject;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->textureID, 0);
    EXPECT_EQ(read->textureID2, 0);
    EXPECT_EQ(tool->itsDocState->backgroundTextureID, 0);
    gCurDocument = host;
}

TEST_F(ExchangeFileTest, CountersEndAboveEveryIdentifierAfterAMerge)
{
    // Both files are built before the counter is set, so the objects made for them cannot disturb
    // the starting values below.
    const Bytes file500 = Result(111, 12000, [&] { WriteToolObject(kLineObj, 500); });
    const Bytes file600 = Result(111, 12000, [&] { WriteToolObject(kLineObj, 600); });
    document->itsDocState->nextObjectID = 120;
    ASSERT_TRUE(Merge(file500));
    // The counter was behind: an object numbered 500 lifts it from 120 to 501, the next free
    // number.
    EXPECT_EQ(document->itsDocState->nextObjectID, 501u);
    document->itsDocState->nextObjectID = 900;
    ASSERT_TRUE(Merge(file600));
    // The counter was already past 600, so the merge must not pull it back to 601.
    EXPECT_EQ(document->itsDocState->nextObjectID, 900u);
}

TEST_F(ExchangeFileTest, AResultObjectNeverSharesAnIdentifierWithOneThatStays)
{
    Objex* host = AddObject(kLineObj, Floor(0), {{0, 0, 0}, {1, 0, 0}});
    ASSERT_TRUE(Merge(Result(111, 12000, [&] {
        // The tool's object claims the number of a host line that is not replaced, and its first
        // point does the same with a point number.
        WriteToolObject(kLineObj, host->objectID, {{0, 0, 0}, {1, 0, 0}},
                        [&](Objex* o) { o->firstPoint->pointID = host->firstPoint->pointID; });
    })));
    const Objex* merged = LastObjectInList(Floor(0)->firstObject);
    // The host line keeps its numbers; the newcomer has to get fresh ones, and the counter must
    // end above them.
    ASSERT_NE(merged, host);
    EXPECT_NE(merged->objectID, host->objectID);
    EXPECT_NE(merged->firstPoint->pointID, host->firstPoint->pointID);
    EXPECT_GT(document->itsDocState->nextObjectID, merged->objectID);
}

TEST_F(ExchangeFileTest, TheToolsBlockStaysWithTheDocument)
{
    SetBlock(119, "old");
    // The body writes nothing, so the file holds just a header, the 500 and the block list. A
    // result without objects still has to update the block.
    ASSERT_TRUE(Merge(Result(119, 12000, [] {}, {"new roof"})));
    EXPECT_EQ(BlockOf(119), "new roof");
}

TEST_F(ExchangeFileTest, ReplacedObjectsGiveTheirPaletteReferencesBack)
{
    PaletteList* entry = GetPaletteEntryFromRefID(4);
    entry->kind = kPaletteEntryTexture;
    entry->textureID = 1700;
    Objex* wall = AddWall(Floor(0));
    // -1004 refers to palette entry 4, which stands for texture 1700.
    wall->textureID2 = -1004;
    const uint32_t id = wall->objectID;
    // In the first pass the tool returns 1700 and the merge turns it back into -1004. The second
    // pass replaces that merged wall, again with 1700, and from version 10000 on the number is
    // kept as sent.
    for (int32_t version : {9000, 10000}) {
        SCOPED_TRACE(version);
        const Bytes file = Result(111, version, [&] {
            WriteStdShort(kExTagReplace);
            // After the first pass the original wall is gone, so the last object on the floor, the
            // wall merged before, is named instead.
            WriteStdULong(GetObjectFromObjectID(id) ? id : LastObjectInList(Floor(0)->firstObject)->objectID);
            WriteToolObject(kWallObj, 0, {{0, 0, 0}, {50, 0, 0}},
                            [](Objex* o) { o->textureID2 = 1700; });  // what the reference stood for
        });
        ASSERT_TRUE(Merge(file));
        const Objex* merged = LastObjectInList(Floor(0)->firstObject);
        ASSERT_NE(merged, nullptr);
        EXPECT_EQ(merged->textureID2, version < 10000 ? -1004 : 1700);
    }
}

TEST_F(ExchangeFileTest, ADamagedResultLeavesTheDesignAsItWas)
{
    Objex* a = AddWall(Floor(0));
    AddObject(kLineObj, Floor(1), {{0, 0, 0}, {1, 0, 0}});
    SetBlock(111, "kept");
    const uint32_t aID = a->objectID;
    // Offsets at which a record has just ended. The first mark comes right after the header, as
    // the body starts there.
    std::vector<std::size_t> ends;
    const Bytes whole = Result(111, 12000, [&] {
        Mark(&ends);
        WriteStdShort(kExTagRemove);
        WriteStdULong(aID);
        Mark(&ends);
        WriteStdShort(kExTagLayerName);
        WriteExchangeText("Second Floor");
        Mark(&ends);
        WriteToolObject(kWallObj, 700, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
        Mark(&ends);
        WriteToolObject(kGroupObj, 702, {});
        Mark(&ends);
        WriteStdShort(kExTagGroupBegin);
        Mark(&ends);
        WriteToolObject(kLineObj, 701);
        Mark(&ends);
        WriteStdShort(kExTagGroupEnd);
        Mark(&ends);
    }, {"replaced"});
    // The tags behind the body are written by Result, out of reach of Mark, so these two ends are
    // worked out: 2 bytes for the 500, then 2 for the block tag and 12 for its text, which is 4
    // more than the 8 letters of "replaced".
    ends.push_back(ends.back() + 2);       // after 500
    ends.push_back(ends.back() + 2 + 12);  // after the block, before 601
    // Read after the file is built, since making its objects may use up numbers.
    const uint32_t counter = document->itsDocState->nextObjectID;
    // A cut between two records is a short file, read as far as it goes; a cut
    // inside a record or a block is damage.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        // Cuts at these offsets give a file that is short but well formed, which is not what this
        // test is about.
        if (std::find(ends.begin(), ends.end(), cut) != ends.end())
            continue;
        SCOPED_TRACE(cut);
        PutFile(FilePath(), Bytes(whole.begin(), whole.begin() + cut));
        // Forgets the alert of the previous cut, so that the one checked below belongs to this
        // one.
        shell.Clear();
        ASSERT_FALSE(PlugOutFileRead(FilePath().c_str()));
        EXPECT_TRUE(shell.ShowedAlert("Unable to load the Auxlet Exchange file."));
        // Compares the pointer and not just the number: the wall must be the same object, although
        // the file's first record asks for its removal.
        ASSERT_EQ(GetObjectFromObjectID(aID), a);
        ASSERT_EQ(CountObjects(Floor(0)), 1);
        ASSERT_EQ(CountObjects(Floor(1)), 1);
        ASSERT_EQ(BlockOf(111), "kept");
        ASSERT_EQ(document->itsDocState->nextObjectID, counter);
    }
    ASSERT_TRUE(Merge(whole));
    EXPECT_EQ(GetObjectFromObjectID(aID), nullptr);
    EXPECT_EQ(CountObjects(Floor(1)), 3);
    EXPECT_EQ(BlockOf(111), "replaced");
}

}  // namespace
