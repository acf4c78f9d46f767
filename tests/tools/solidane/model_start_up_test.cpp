// The scale-model template tool's hold on the host's design: its settings
// block read with bounds and written back as the 30-byte result, the design
// reduced to walls, roofs and roof panels, and the walls given the sheet's
// thickness at the model scale.

#include "tools/solidane/model_start_up.h"
#include "tools/solidane/replacements.h"
#include "tests/tools/solidane/restore_slots.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/object_section.h"
#include "tools/solidane/templates.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/document_lists.h"
#include "engine/model/groups_floors.h"
#include "tests/engine/fileformats/exchange_test_support.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/construct3d/slots.h"
#include "engine/model/slots.h"
#include "engine/openings3d/slots.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_text.h"
#include "engine/render/slots.h"
#include "engine/fileformats/tool_result_merge.h"
#include "engine/model/document_lists.h"
#include "tools/common/tool_result.h"

#include <cmath>
#include <limits>

namespace {

using namespace exchange_test;

// A data block section: the blocks, each 600, its length, its bytes, then 601.
Bytes Section(const std::vector<Bytes>& blocks)
{
    // PutShort writes two bytes and PutLong four, so a block's length sits at byte 2 of its entry
    // and its data at byte 6. A section of one 10-byte block comes to 2 + 4 + 10 + 2 = 18 bytes.
    Bytes section;
    for (const Bytes& block : blocks) {
        PutShort(&section, 600);
        PutLong(&section, static_cast<int32_t>(block.size()));
        section.insert(section.end(), block.begin(), block.end());
    }
    PutShort(&section, 601);
    return section;
}

// Builds the tool's 10-byte block: version at byte 0, scale code at 4, thickness at 6. The fields
// are packed with no padding, so the float lies off its natural alignment and has to be put and
// read byte by byte. The checks further down use the same offsets.
Bytes Settings(int32_t version, int16_t code, float thickness)
{
    Bytes block;
    PutLong(&block, version);
    PutShort(&block, code);
    PutFloat(&block, thickness);
    return block;
}

// Starts each test from scale code 3 and a thickness of 18, values that none of the blocks read
// here carry. A result of 3 or 18 therefore means that the reader left that setting alone.
class SolidaneStartUpTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the scale below is written through document, which
        // this class does not make itself.
        ExchangeTest::SetUp();
        // Thickness is held in points, 72 to the inch, so 18 is a quarter inch.
        gMaterialThickness = 18.0f;
        document->itsDocState->planScaleIndex = 3;
    }
    void TearDown() override
    {
        // These are globals and outlive the test's document; a value left here would reach the
        // next test.
        gMaterialThickness = 18.0f;
        gPlugInputVersion = 0;
        gPlugInputPlatform = 0;
        ExchangeTest::TearDown();
    }
    int16_t code() const { return document->itsDocState->planScaleIndex; }
};

// Feeds the reader one section per case. The return value tells whether the section could be
// walked to its end, not whether a setting was taken: a block of another version, a short one and
// a bad thickness still give true, and just the overrunning length gives false.
TEST_F(SolidaneStartUpTest, OnlyASoundSettingsBlockOfItsVersionIsTaken)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Bytes section;
        bool ok;
        int16_t code;
        float thickness;
    };
    // Cutting the block to 8 bytes keeps the version and scale code whole and loses half the
    // thickness. Section records the length as 8, so the framing stays right, and the block is
    // passed over whole: even its readable scale code is not taken.
    Bytes shortBlock = Settings(12000, 12, 24.0f);
    shortBlock.resize(8);
    Bytes pastTheData = Section({Settings(12000, 12, 24.0f)});
    // Byte 2 is the low byte of the length. It goes from 10 to 40 while just 12 bytes follow the
    // length field, 10 of the block and 2 of the closing 601.
    pastTheData[2] = 40;  // a length past what follows
    // The settings of one block are judged apart: where the thickness is refused, the scale code
    // 12 beside it is still taken. 72 is accepted and 72.5 refused, so the upper bound belongs to
    // the range.
    const Case cases[] = {
        {"a version-12000 block", Section({Settings(12000, 12, 24.0f)}), true, 12, 24.0f},
        {"another version, then the scan stops at 601", Section({Settings(11000, 9, 30.0f)}), true, 3, 18.0f},
        {"the last sound block wins", Section({Settings(12000, 12, 24.0f), Settings(11000, 9, 30.0f)}), true, 12,
         24.0f},
        {"a block under 10 bytes", Section({shortBlock}), true, 3, 18.0f},
        {"a length past the data", pastTheData, false, 3, 18.0f},
        {"a thickness not finite", Section({Settings(12000, 12, nan)}), true, 12, 18.0f},
        {"a thickness under a sheet's", Section({Settings(12000, 12, 4.0f)}), true, 12, 18.0f},
        {"a thickness over a sheet's", Section({Settings(12000, 12, 72.5f)}), true, 12, 18.0f},
        {"the sheet's bounds themselves", Section({Settings(12000, 12, 72.0f)}), true, 12, 72.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both settings are reset in each pass, since a refused value leaves them as they were and
        // the 24 of an earlier case would otherwise show up as a failure here.
        gMaterialThickness = 18.0f;
        document->itsDocState->planScaleIndex = 3;
        Feed(c.section);
        // This call does the reading, so it has to stay ahead of the checks on the settings.
        EXPECT_EQ(SolidaneReadPlugInBlackBox(kSolidaneAuxletID), c.ok);
        EXPECT_EQ(code(), c.code);
        EXPECT_EQ(gMaterialThickness, c.thickness);
        EXPECT_EQ(document->itsPlugIns, nullptr);  // nothing kept in the document's list
    }
}

// The 30 bytes are 4 + 4 + 2 for the header, 2 for the 500 marker, and the 18 of a section holding
// one 10-byte block.
TEST_F(SolidaneStartUpTest, UpdateWritesThirtyBytes)
{
    // Chosen to differ from the block's own 12000, so that the version at offset 4 and the one at
    // offset 18 cannot be mistaken for each other.
    gPlugInputVersion = 11000;
    gPlugInputPlatform = 2;
    document->itsDocState->planScaleIndex = 12;
    gMaterialThickness = 24.0f;
    ScopedReplacement<void()> block(DoWriteBlackBoxToHub, &SolidaneWriteBlackBoxToHub);
    ASSERT_TRUE(FileWriteToHub(FilePath().c_str(), kSolidaneAuxletID));
    const Bytes bytes = FileBytes(FilePath());
    // An assertion rather than an expectation, because the reads below go up to byte 29 and need
    // them all to be there.
    ASSERT_EQ(bytes.size(), 30u);
    EXPECT_EQ(LongAt(bytes, 0), 108);
    EXPECT_EQ(LongAt(bytes, 4), 11000);
    EXPECT_EQ(ShortAt(bytes, 8), 2);
    EXPECT_EQ(ShortAt(bytes, 10), 500);
    EXPECT_EQ(ShortAt(bytes, 12), 600);
    EXPECT_EQ(LongAt(bytes, 14), 10);
    EXPECT_EQ(LongAt(bytes, 18), 12000);
    EXPECT_EQ(ShortAt(bytes, 22), 12);
    EXPECT_EQ(FloatAt(bytes, 24), 24.0f);
    EXPECT_EQ(ShortAt(bytes, 28), 601);

    // What it wrote, read back by the tool, gives the same settings.
    document->itsDocState->planScaleIndex = 3;
    // Scale and thickness go back to their starting values first; without that the read could do
    // nothing and the checks would still pass.
    gMaterialThickness = 18.0f;
    // Offset 12 skips the 10-byte header and the 500, leaving the run from 600 to 601 that the
    // reader takes, the same form Section builds.
    Feed(Bytes(bytes.begin() + 12, bytes.end()));
    ASSERT_TRUE(SolidaneReadPlugInBlackBox(kSolidaneAuxletID));
    EXPECT_EQ(code(), 12);
    EXPECT_EQ(gMaterialThickness, 24.0f);
}

// Follows the block from the tool's result file into the design's own list. The host stores the
// settings as bytes under the tool's ID and does not apply them to its own scale.
TEST_F(SolidaneStartUpTest, TheHostKeepsTheWrittenSettingsWithTheDesign)
{
    Objex* wall = AddWall(Floor(0));
    gPlugInputVersion = 12000;
    gPlugInputPlatform = 2;
    document->itsDocState->planScaleIndex = 15;
    gMaterialThickness = 36.0f;
    {
        // The inner scope ends the replacement before the merge, so the merge runs without the
        // tool's writer in the slot.
        ScopedReplacement<void()> block(DoWriteBlackBoxToHub, &SolidaneWriteBlackBoxToHub);
        ASSERT_TRUE(FileWriteToHub(FilePath().c_str(), kSolidaneAuxletID));
    }
    // Unlike the 15 just written, so a merge that copied the tool's scale into the design would be
    // caught by the last check.
    document->itsDocState->planScaleIndex = 3;
    const ToolResultMerge merge = MergeToolResult(document, FilePath(), kSolidaneAuxletID, "Solidane", {});
    ASSERT_TRUE(merge.merged);
    const PlugInData* kept = nullptr;
    for (const PlugInData* d = document->itsPlugIns; d; d = d->next) {
        if (d->toolID == kSolidaneAuxletID)
            kept = d;
    }
    ASSERT_NE(kept, nullptr);
    // The length is settled before the bytes are copied, as the offsets read below reach byte 9.
    ASSERT_EQ(kept->length, 10);
    const Bytes data(kept->data, kept->data + kept->length);
    EXPECT_EQ(LongAt(data, 0), 12000);
    EXPECT_EQ(ShortAt(data, 4), 15);
    EXPECT_EQ(FloatAt(data, 6), 36.0f);
    // The tool sends no objects: the design's wall stays, its scale too.
    EXPECT_EQ(Floor(0)->firstObject, wall);
    EXPECT_EQ(code(), 3);
}

// Takes the opposite way: a block already kept in the design is written to the exchange file and
// read from it by the tool. The design still has scale 3 and thickness 18 from SetUp, so 15 and 36
// can come from nowhere but the block.
TEST_F(SolidaneStartUpTest, TheHostsExchangeFileBringsTheSettingsBack)
{
    ScopedReplacement<bool(int32_t)> reader(DoReadPlugInBlackBox, &SolidaneReadPlugInBlackBox);
    // With the tool's replacement in this slot, the test has to call HostStorePlugInData by name
    // to get the block into the design.
    ScopedReplacement<void(std::unique_ptr<uint8_t[]>, int32_t, int32_t)> store(StorePlugInData, &NoStorePlugInData);
    AddWall(Floor(0));
    const Bytes settings = Settings(12000, 15, 36.0f);
    auto data = std::make_unique<uint8_t[]>(settings.size());
    std::memcpy(data.get(), settings.data(), settings.size());
    // The buffer's ownership passes with the move. The length is taken from the vector, which the
    // move does not touch.
    HostStorePlugInData(std::move(data), static_cast<int32_t>(settings.size()), kSolidaneAuxletID);
    ASSERT_TRUE(PlugInFileWrite(FilePath().c_str(), kSolidaneAuxletID, 11000, 11000));

    ASSERT_TRUE(PlugInFileRead(FilePath().c_str(), kSolidaneAuxletID));
    // This is the version the file was written with; the 12000 inside the block is a separate
    // number.
    EXPECT_EQ(gPlugInputVersion, 11000);
    EXPECT_EQ(code(), 15);
    EXPECT_EQ(gMaterialThickness, 36.0f);
}

TEST_F(SolidaneStartUpTest, WallsTakeTheSheetAtTheModelScale)
{
    Objex* wall = AddWall(Floor(0));
    Floor(1)->visible = 0;
    Objex* hidden = AddWall(Floor(1));  // a hidden floor's walls too
    const std::pair<int16_t, float> cases[] = {{9, 12.0f}, {12, 5.625f}, {15, 21.75f}, {20, 9.0f}};
    for (const auto& [scale, thickness] : cases) {
        SCOPED_TRACE(scale);
        document->itsDocState->planScaleIndex = scale;
        // Run again on walls it has already changed: the width must come from the sheet afresh,
        // since scaling the previous width would go wrong from the second case on.
        AdjustWallMaterialThickness();
        EXPECT_FLOAT_EQ(wall->penWidth, thickness);
        EXPECT_FLOAT_EQ(hidden->penWidth, thickness);
    }
}

// Besides the three kinds in its name, the reduction leaves locked objects and whatever stands on
// a hidden floor. The two unlocked rectangles on the visible first and second floors are the ones
// that go.
TEST_F(SolidaneStartUpTest, OnlyWallsRoofsAndRoofPanelsStay)
{
    Layer* first = Floor(0);
    Objex* wall = AddWall(first);
    // The door hangs below the wall as its child and is not in the floor's own list, so it is
    // checked through firstChild at the end.
    AddMember(wall, kDoorObj, 1, 0);
    Objex* roof = AddObject(kRoofObj, first, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, true);
    Objex* panel = AddObject(kRoofPanelObj, first, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, true);
    AddObject(kRectangleObj, first, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    AddObject(kRectangleObj, Floor(1), {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    Objex* locked = AddObject(kRectangleObj, first, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    for (Poinz* p = locked->firstPoint; p; p = p->next)
        p->locked = 1;
    Floor(2)->visible = 0;
    Objex* onHidden = AddObject(kRectangleObj, Floor(2), {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);

    DeleteAllButWallsAndRoofs();
    std::vector<Objex*> left;
    for (Layer* layer = document->itsLayers; layer; layer = layer->next) {
        for (Objex* o = layer->firstObject; o; o = o->next)
            left.push_back(o);
    }
    // Compares pointers in list order, so the survivors must be the same objects in their old
    // sequence, not copies.
    EXPECT_EQ(left, (std::vector<Objex*>{wall, roof, panel, locked, onHidden}));
    ASSERT_NE(wall->firstChild, nullptr);
    EXPECT_EQ(wall->firstChild->type, kDoorObj);
}

// Reads a design from a document file through the tool's own object reader, which numbers the
// walls, and then expects the reduction and the sheet's thickness to have been applied as well.
TEST_F(SolidaneStartUpTest, ADocumentFileIsNumberedAfreshAndReduced)
{
    Objex* wall = AddWall(Floor(0));
    AddObject(kRectangleObj, Floor(0), {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true);
    ASSERT_TRUE(WriteDocumentFile(FilePath("design.dom").c_str(), 11200));
    (void)wall;
    ScopedReplacement<Objex*(Layer*, bool)> numbered(ReadAnObject, &SolidaneReadAnObject);
    document->itsDocState->planScaleIndex = 9;
    gTemplateCounter = 77;  // left from an earlier read
    ASSERT_EQ(SolidaneKeyFileRead(FilePath("design.dom").c_str()), 1);
    Objex* read = Floor(0)->firstObject;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->type, kWallObj);
    // The three-point rectangle object written after the wall is gone, so the reduction ran as
    // part of the read.
    EXPECT_EQ(read->next, nullptr);
    // The numbering began again in spite of the 77 left in the counter.
    EXPECT_EQ(TemplateIDOf(read->firstPoint), 10);
    // Worked out from the scale in force after the read, so the check does not depend on whether
    // that scale is the 9 set above.
    EXPECT_FLOAT_EQ(read->penWidth, 18.0f / 72.0f * WallThicknessFactor(document->itsDocState->planScaleIndex));

    // A file it cannot open changes nothing.
    EXPECT_EQ(SolidaneKeyFileRead(FilePath("missing.dom").c_str()), 0);
    // The same pointer as before: the failed read did not clear the design first.
    EXPECT_EQ(Floor(0)->firstObject, read);
}

// Installs the whole set of replacements, then checks both which function each slot holds and, for
// undo, saved state and stored blocks, what a call through it does.
TEST_F(SolidaneStartUpTest, TheToolKeepsNoUndoNorOtherToolsBlocks)
{
    InstallSolidaneReplacements();
    EXPECT_EQ(DoReadPlugInBlackBox.Current(), &SolidaneReadPlugInBlackBox);
    EXPECT_EQ(DoWriteBlackBoxToHub.Current(), &SolidaneWriteBlackBoxToHub);
    EXPECT_EQ(DoUndo.Current(), &NoUndoStep);
    EXPECT_EQ(DoRedo.Current(), &NoUndoStep);
    EXPECT_EQ(StoreUndo("Move"), 0);
    // Reports success with 1 although no file is written, as the next check shows.
    EXPECT_EQ(SaveState(FilePath("state.dat").c_str()), 1);
    EXPECT_FALSE(std::filesystem::exists(FilePath("state.dat")));
    StorePlugInData(std::make_unique<uint8_t[]>(4), 4, 111);
    EXPECT_EQ(document->itsPlugIns, nullptr);
    // A braced list in a range loop must hold a single type, so slots of different signatures need
    // loops of their own.
    for (auto* slot : {&DoUndo, &DoRedo})
        slot->Restore();
    for (auto* slot : {&CreateMoulding, &CreatePaneling})
        slot->Restore();
    EXPECT_EQ(KeyFileRead.Current(), &SolidaneKeyFileRead);
    EXPECT_EQ(ReadAnObject.Current(), &SolidaneReadAnObject);
    EXPECT_EQ(ReadAPlugInObject.Current(), &SolidaneReadAPlugInObject);
    // The builders of what a template has no part of, and the texture naming.
    EXPECT_EQ(BuildAttachmentFrame.Current(), &SolidaneBuildAttachmentFrame);
    EXPECT_EQ(BuildCustomTrimPlanes.Current(), &SolidaneBuildCustomTrimPlanes);
    EXPECT_EQ(RenderFgProObject.Current(), &SolidaneRenderFgProObject);
    std::string name;
    ASSERT_TRUE(GetTextureFileNameFromID(12, name));
    EXPECT_EQ(name, "TEMPLATE/T3.QTX");
    EXPECT_EQ(WallFaceMaterialsTaken.Current(), &SolidaneWallFaceMaterialsTaken);
    // The slots are shared by the whole test program, so they are handed back before another test
    // runs.
    RestoreSolidaneSlots();
}

}  // namespace
