// The fireplace tool's result file: written by the shared FileWriteToHub
// with the fireplace's two sections, read back byte by byte here and merged
// by the host's reader into a host design.

#include "tests/tools/flarion/fireplace_build_fixture.h"
#include "tools/flarion/fireplace_hub.h"

#include "engine/fileformats/exchange_read_result.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "tools/common/tool_result.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// A plain little-endian reader of the file's bytes, apart from the engine's.
struct Bytes {
    std::vector<unsigned char> data;
    std::size_t at = 0;
    int64_t take(int size, bool isSigned)
    {
        uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= static_cast<uint64_t>(data.at(at + i)) << (8 * i);
        at += static_cast<std::size_t>(size);
        if (isSigned && (value >> (8 * size - 1)))
            value |= ~uint64_t{0} << (8 * size);
        return static_cast<int64_t>(value);
    }
    int16_t tag() { return static_cast<int16_t>(take(2, true)); }
    int32_t int32() { return static_cast<int32_t>(take(4, true)); }
    uint32_t uint32() { return static_cast<uint32_t>(take(4, false)); }
    std::string text()
    {
        const int32_t length = int32();
        std::string s(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at) + length);
        at += static_cast<std::size_t>(length);
        return s;
    }
};

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes{std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {})};
}

// The block at the end of the file: its length, count and record identifiers.
struct Block {
    int32_t length = 0;
    int32_t count = 0;
    std::vector<uint32_t> ids;
    bool endsWith601 = false;
};

Block BlockAtEnd(Bytes bytes, std::size_t records)
{
    Block block;
    bytes.at = bytes.data.size() - (2 + 4 + 4 + kFireplaceStreamSize * records + 2);
    if (bytes.tag() != 600)
        return block;
    block.length = bytes.int32();
    block.count = bytes.int32();
    for (std::size_t i = 0; i < records; ++i) {
        const std::size_t start = bytes.at;
        block.ids.push_back(bytes.uint32());  // the record opens with its fireplace identifier
        bytes.at = start + kFireplaceStreamSize;
    }
    block.endsWith601 = bytes.tag() == 601;
    return block;
}

FireplaceState Stored(uint32_t id)
{
    FireplaceState state{};
    SetSingleFireplaceDefaults(&state);
    state.style = 1;
    state.fireplaceID = id;
    return state;
}

class FireplaceHubTest : public FireplaceBuildTest {
protected:
    void SetUp() override
    {
        FireplaceBuildTest::SetUp();
        ClearFirePlugState();
        gPlugInputVersion = 9000;
        gPlugInputPlatform = 2;
        Defaults(&SetSingleFireplaceDefaults).style = 1;
        Build();
        ASSERT_NE(doc->itsCurLayer->firstObject, nullptr);
        path_ = folder_.filePath(QStringLiteral("data.azf")).toStdString();
    }
    void TearDown() override
    {
        ClearFirePlugState();
        gPlugInputVersion = 0;
        gPlugInputPlatform = 0;
        FireplaceBuildTest::TearDown();
    }

    bool write()
    {
        ScopedReplacement<void()> objects(DoWriteObjectsToHub, &FireplaceWriteObjectsToHub);
        ScopedReplacement<void()> block(DoWriteBlackBoxToHub, &FireplaceWriteBlackBoxToHub);
        return FileWriteToHub(path_.c_str(), 111);
    }

    // The one group the result leaves on the tool's current layer.
    Objex* group() const
    {
        Objex* first = doc->itsCurLayer->firstObject;
        return first && first->type == kGroupObj && !first->next ? first : nullptr;
    }

    QTemporaryDir folder_;
    std::string path_;
};

TEST_F(FireplaceHubTest, AnEditedFireplaceReplacesItsGroupAndKeepsTheOtherRecords)
{
    gFirePlugState.floorNumber = 2;
    gFirePlugState.planBits = 6;
    gFirePlugState.editedFireplaceID = 57;
    gFirePlugState.hostFireplaceIDs = {12, 57};
    gFirePlugState.storedStates = {Stored(12), Stored(57), Stored(33)};
    gFirePlugState.placementElevation = 10.0f;
    ASSERT_TRUE(write());
    EXPECT_FALSE(gFileWriteFailed);

    Objex* fireplace = group();
    ASSERT_NE(fireplace, nullptr);
    EXPECT_EQ(fireplace->subtype, 111);
    EXPECT_EQ(fireplace->capDirection, 1);  // the style
    EXPECT_EQ(fireplace->baseElevation, 10.0f);
    EXPECT_EQ(fireplace->planBits, 6);
    EXPECT_EQ(gCurFireplace->fireplaceID, fireplace->objectID);

    Bytes bytes = ReadBytes(path_);
    EXPECT_EQ(bytes.uint32(), 111u);
    EXPECT_EQ(bytes.int32(), 9000);
    EXPECT_EQ(bytes.tag(), 2);  // the platform as read
    EXPECT_EQ(bytes.tag(), 310);
    EXPECT_EQ(bytes.uint32(), 57u);
    EXPECT_EQ(bytes.tag(), 308);
    EXPECT_EQ(bytes.text(), "Second Floor");
    EXPECT_EQ(bytes.tag(), 300);
    // The record 33 names a fireplace the host no longer has; 57's gives way.
    const Block block = BlockAtEnd(bytes, 2);
    EXPECT_EQ(block.length, 892);
    EXPECT_EQ(block.count, 2);
    EXPECT_EQ(block.ids, (std::vector<uint32_t>{12, fireplace->objectID}));
    EXPECT_TRUE(block.endsWith601);
    Bytes end = bytes;
    end.at = bytes.data.size() - (2 + 4 + 4 + 2 * kFireplaceStreamSize + 2) - 2;
    EXPECT_EQ(end.tag(), 500);

    // The host's reader takes the group onto its second floor, in place of 57.
    const uint32_t returned = fireplace->objectID;
    DocumentModel* tool = gCurDocument;
    DocumentModel* host = CreateDocumentModel();
    ASSERT_NE(host, nullptr);
    Layer* second = GetLayerFromName("Second Floor");
    ASSERT_NE(second, nullptr);
    Objex* old = CreateObject(kRectangleObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                              nullptr, second, nullptr);
    AppendPointToObject(CreatePointAt(0, 0, 0, old), old);
    AppendObjectToLayer(old, second);
    old->objectID = 57;
    ASSERT_TRUE(PlugOutFileRead(path_.c_str()));
    ASSERT_NE(second->firstObject, nullptr);
    EXPECT_EQ(second->firstObject->type, kGroupObj);
    EXPECT_EQ(second->firstObject->subtype, 111);
    EXPECT_EQ(second->firstObject->objectID, returned);
    EXPECT_EQ(second->firstObject->next, nullptr);
    DisposeDocumentModel(host);
    gCurDocument = tool;
}

TEST_F(FireplaceHubTest, AFirstFireplaceIsTurnedAboutItsCentreThenCentredOnThePlacement)
{
    Objex* first = doc->itsCurLayer->firstObject;
    float left = 1e9f, right = -1e9f, back = 1e9f, front = -1e9f;
    for (Objex* o = first; o; o = o->next) {
        UpdateObjectBounds(o);
        left = std::min(left, o->bounds3D.floatLeft);
        right = std::max(right, o->bounds3D.floatRight);
        back = std::min(back, o->bounds3D.floatBack);
        front = std::max(front, o->bounds3D.floatFront);
    }
    gFirePlugState.floorNumber = 1;
    gFirePlugState.placementAngle = 90.0f;
    gFirePlugState.centerH = 100.0f;
    gFirePlugState.centerD = -40.0f;
    ASSERT_TRUE(write());
    Objex* fireplace = group();
    ASSERT_NE(fireplace, nullptr);
    EXPECT_EQ(fireplace->plantAge, 90.0f);  // the group's angle field
    const Float3DRect& b = fireplace->bounds3D;
    EXPECT_NEAR((b.floatLeft + b.floatRight) / 2, 100.0f, 1e-2);
    EXPECT_NEAR((b.floatBack + b.floatFront) / 2, -40.0f, 1e-2);
    // A quarter turn swaps the width and the depth.
    EXPECT_NEAR(b.floatRight - b.floatLeft, front - back, 1e-2);
    EXPECT_NEAR(b.floatFront - b.floatBack, right - left, 1e-2);

    Bytes bytes = ReadBytes(path_);
    bytes.at = 10;
    EXPECT_EQ(bytes.tag(), 308);
    EXPECT_EQ(bytes.text(), "First Floor");
    EXPECT_EQ(bytes.tag(), 300);
    const Block block = BlockAtEnd(bytes, 1);
    EXPECT_EQ(block.length, 448);
    EXPECT_EQ(block.count, 1);
    EXPECT_TRUE(block.endsWith601);
}

TEST_F(FireplaceHubTest, WithoutAHostFloorOnlyTheEndAndTheBlockAreWritten)
{
    gFirePlugState.floorNumber = 0;
    gFirePlugState.editedFireplaceID = 57;
    ASSERT_TRUE(write());
    Bytes bytes = ReadBytes(path_);
    EXPECT_EQ(bytes.data.size(), 10u + 2 + (2 + 4 + 4 + kFireplaceStreamSize + 2));
    bytes.at = 10;
    EXPECT_EQ(bytes.tag(), 500);
    EXPECT_EQ(BlockAtEnd(bytes, 1).count, 1);
    // The pieces stay as they were built.
    EXPECT_EQ(group(), nullptr);
}

TEST_F(FireplaceHubTest, NoDocumentOrNoFolderWritesNothing)
{
    const ScopedGlobal<DocumentModel*> none(gCurDocument, nullptr);
    EXPECT_FALSE(FileWriteToHub(path_.c_str(), 111));
    EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(FireplaceHubTest, AFileThatCannotBeCreatedLeavesTheFailureSet)
{
    const std::string missing = folder_.filePath(QStringLiteral("gone/data.azf")).toStdString();
    EXPECT_FALSE(FileWriteToHub(missing.c_str(), 111));
    EXPECT_TRUE(gFileWriteFailed);
    gFileWriteFailed = false;
}

}  // namespace
