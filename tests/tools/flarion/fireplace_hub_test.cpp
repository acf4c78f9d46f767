// The fireplace tool's result file: written by the shared FileWriteToHub
// with the fireplace's two sections, read back byte by byte here and merged
// by the host's reader into a host design.

#include "tests/tools/flarion/fireplace_build_fixture.h"
#include "tools/flarion/fireplace_hub.h"
#include "tools/flarion/fireplace_start_up.h"

#include "engine/fileformats/exchange_read_result.h"
#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/document_lists.h"
#include "tools/common/shared_versions.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "tools/common/tool_result.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// A plain little-endian reader of the file's bytes, apart from the engine's.
struct Bytes {
    std::vector<unsigned char> data;
    std::size_t at = 0;
    // Builds the value from the low byte up, then moves the cursor on. For a signed read with the
    // top bit set, the bits above are filled with ones: FF FF gives 0xFFFF and then -1. Sizes of 2
    // and 4 are used; at 8 the filling shift would be as wide as the type. Reading past the end
    // throws, through at().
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
        // A text is a four-byte length and then that many characters, with no closing zero.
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
    // Works on its own copy of the bytes, so the caller's cursor stays where it was. If the
    // opening tag is not found, the empty block goes back with endsWith601 false, and the checks
    // on it fail.
    Block block;
    // Counts back from the end: tag 600, length, count, the records, tag 601. With two records of
    // 444 bytes that is 2 + 4 + 4 + 888 + 2 = 900 bytes. The number of records must be known
    // beforehand, since the count can only be read once the start is found.
    bytes.at = bytes.data.size() - (2 + 4 + 4 + kFireplaceStreamSize * records + 2);
    if (bytes.tag() != 600)
        return block;
    block.length = bytes.int32();
    block.count = bytes.int32();
    for (std::size_t i = 0; i < records; ++i) {
        const std::size_t start = bytes.at;
        block.ids.push_back(bytes.uint32());  // the record opens with its fireplace identifier
        // Moves from the start of the record, not from behind the identifier, so the next round
        // lands on the next record.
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
        // These two stand for what reading a host file would have left; the writer puts them into
        // the header of the result.
        gPlugInputVersion = 9000;
        gPlugInputPlatform = 2;
        Defaults(&SetSingleFireplaceDefaults).style = 1;
        Build();
        ASSERT_NE(doc->itsCurLayer->firstObject, nullptr);
        path_ = folder_.filePath(QStringLiteral("data.azf")).toStdString();
    }
    void TearDown() override
    {
        // The plug-in state and the input globals outlive the fixture, so they are cleared again
        // for the next test.
        ClearFirePlugState();
        gPlugInputVersion = 0;
        gPlugInputPlatform = 0;
        FireplaceBuildTest::TearDown();
    }

    bool write()
    {
        // The shared writer reaches the fireplace's sections through these two hooks. They are
        // replaced only while this call runs, so a test that calls FileWriteToHub directly does
        // not get them from here.
        ScopedReplacement<void()> objects(DoWriteObjectsToHub, &FireplaceWriteObjectsToHub);
        ScopedReplacement<void()> block(DoWriteBlackBoxToHub, &FireplaceWriteBlackBoxToHub);
        return FileWriteToHub(path_.c_str(), 111);
    }

    // The one group the result leaves on the tool's current layer.
    Objex* group() const
    {
        Objex* first = doc->itsCurLayer->firstObject;
        // Null unless the layer holds exactly one object and that is a group, so ungrouped pieces
        // also give null.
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
    // Three cases in one write: 12 is still in the host and its record is kept, 57 is being edited
    // and is replaced, and 33 has a record but no fireplace in the host.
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
    // The record and its group must carry the same identifier, as that is how a later session
    // finds the record of a selected group.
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
    // The length covers the count and the records but not itself or the tags: 4 + 2 * 444 = 892.
    EXPECT_EQ(block.length, 892);
    EXPECT_EQ(block.count, 2);
    EXPECT_EQ(block.ids, (std::vector<uint32_t>{12, fireplace->objectID}));
    EXPECT_TRUE(block.endsWith601);
    Bytes end = bytes;
    // Steps back over the whole block and two bytes more, to the tag that must stand directly
    // before it.
    end.at = bytes.data.size() - (2 + 4 + 4 + 2 * kFireplaceStreamSize + 2) - 2;
    EXPECT_EQ(end.tag(), 500);

    // The host's reader takes the group onto its second floor, in place of 57.
    const uint32_t returned = fireplace->objectID;
    // Kept because the host part works through the current document; it is put back after the host
    // is disposed of, so that teardown finds the tool's own.
    DocumentModel* tool = gCurDocument;
    DocumentModel* host = CreateDocumentModel();
    ASSERT_NE(host, nullptr);
    Layer* second = GetLayerFromName("Second Floor");
    ASSERT_NE(second, nullptr);
    // A plain rectangle is enough as the old fireplace, because it is the identifier 57 given to
    // it below that the reader must match.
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
    // With the new group first and nothing after it, the old object must be gone and not merely
    // pushed down the list.
    EXPECT_EQ(second->firstObject->next, nullptr);
    DisposeDocumentModel(host);
    gCurDocument = tool;
}

TEST_F(FireplaceHubTest, AFirstFireplaceIsTurnedAboutItsCentreThenCentredOnThePlacement)
{
    Objex* first = doc->itsCurLayer->firstObject;
    // The extremes start far outside any real size, so the first object sets all four. They are
    // measured before the write, which groups and moves the pieces.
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
    // The header is 4 + 4 + 2 = 10 bytes. No fireplace is being edited, so the floor tag follows
    // at once, without the tag 310 and its identifier.
    bytes.at = 10;
    EXPECT_EQ(bytes.tag(), 308);
    EXPECT_EQ(bytes.text(), "First Floor");
    EXPECT_EQ(bytes.tag(), 300);
    const Block block = BlockAtEnd(bytes, 1);
    // One record: 4 + 444 = 448.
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
    // The header, the tag 500 and a block with one record: 10 + 2 + 456 = 468 bytes. Although 57
    // is set as edited, there is no room for a tag 310 or a floor name.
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
    // The flag is a global and stays set after the failure, so it is cleared here for the tests
    // that follow.
    gFileWriteFailed = false;
}

}  // namespace

// ---- reading the host's design ----

namespace {

// A host design written by the host's writer for the tool, read back by
// the tool's readers into a tool document.
class FireplaceReadTest : public FireplaceBuildTest {
protected:
    void SetUp() override
    {
        FireplaceBuildTest::SetUp();
        ClearFirePlugState();
        path_ = folder_.filePath(QStringLiteral("data.azf")).toStdString();
    }
    void TearDown() override
    {
        ClearFirePlugState();
        FireplaceBuildTest::TearDown();
    }

    // A fireplace group of two squares at (x, z) on the layer.
    static Objex* Fireplace(Layer* layer, uint32_t id, float x, float z, bool selected, Objex* parent = nullptr)
    {
        // The elevation of 3 and the angle of 30 set below are the values the reading tests expect
        // back as the placement.
        Objex* group = CreateObject(kGroupObj, 0, 0, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                                    parent, layer, nullptr);
        group->subtype = kFireplaceGroupSubtype;
        group->objectID = id;
        group->baseElevation = 3.0f;
        group->plantAge = 30.0f;
        Objex* last = nullptr;
        for (int i = 0; i < 2; ++i) {
            Objex* square = CreateObject(kRectangleObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr,
                                         nullptr, group, layer, nullptr);
            // The squares are 10 and 20 wide and share the corner (x, z). For a fireplace at (40,
            // 60) the points run from 40 to 60 and from 60 to 80, with the centre at (50, 70).
            const float side = 10.0f + 10.0f * i;
            for (const auto& [dx, dz] : {std::pair{0.f, 0.f}, {side, 0.f}, {side, side}, {0.f, side}})
                AppendPointToObject(CreatePointAt(x + dx, 0, z + dz, square), square);
            // The square's bounds are needed first, because the group's own, updated at the end,
            // are taken over its children.
            UpdateObjectBounds(square);
            (last ? last->next : group->firstChild) = square;
            if (last)
                square->prev = last;
            last = square;
            // Only the points of the first square are marked, neither the group nor the second
            // square. The reader must therefore treat a fireplace as selected when just a part of
            // it is.
            if (selected && i == 0)
                for (Poinz* p = square->firstPoint; p; p = p->next)
                    p->selected = 1;
        }
        if (parent) {
            // A nested group goes to the front of its parent's children, so groups added one after
            // another stand in reverse order. The caller still has to put the parent on the layer.
            group->next = parent->firstChild;
            parent->firstChild = group;
        } else {
            AppendObjectToLayer(group, layer);
        }
        UpdateObjectBounds(group);
        return group;
    }

    // The block the tool wrote last time: the count, then the records.
    static void StoreBlock(int32_t count, const std::vector<FireplaceState>& records)
    {
        // The length follows from the records passed in and not from count, so a test can store a
        // count that disagrees with the data.
        const int32_t length = static_cast<int32_t>(4 + kFireplaceStreamSize * records.size());
        BeginStreamWrite();
        WriteStdLong(count);
        for (const FireplaceState& record : records)
            WriteFireplaceState(&record);
        auto bytes = std::make_unique<uint8_t[]>(static_cast<std::size_t>(length));
        // The shared output buffer is copied before it is emptied; the copy is then handed over to
        // the host's store under the plug-in number 111. Call this before handOver, which writes
        // the host's file.
        std::memcpy(bytes.get(), gOutDataBuffer.data(), static_cast<std::size_t>(length));
        gOutDataBuffer.clear();
        HostStorePlugInData(std::move(bytes), length, 111);
    }

    // The host writes its design at 9000, the tool reads it into its own.
    bool handOver()
    {
        if (!PlugInFileWrite(path_.c_str(), 111, 9000, 9000))
            return false;
        // The host's design has been written from the current document; from here on the tool's
        // document must be current, or the file would be read back into the host.
        gCurDocument = doc;
        // The replaced hooks send the shared reader's work to the tool's own readers, and they
        // stay in place until this method returns.
        ScopedReplacement<bool()> objects(DoReadPlugInObjects, &FireplaceReadPlugInObjects);
        ScopedReplacement<bool(int32_t)> block(DoReadPlugInBlackBox, &FireplaceReadPlugInBlackBox);
        ScopedReplacement<Objex*(Layer*, bool)> unselected(ReadAPlugInObject, &ToolReadAPlugInObject);
        if (!HostPlugInFileRead(path_.c_str(), 111))
            return false;
        // Runs only after the whole file has been read, since it needs both the objects and the
        // stored records to find the edited fireplace and empty the design.
        TakeFireplaceDesignFromHost();
        return true;
    }

    DocumentModel* host()
    {
        // Remembered so that TearDownHost can dispose of it. Layers and objects fetched from the
        // host must not be used after that.
        host_ = CreateDocumentModel();
        return host_;
    }
    void TearDownHost()
    {
        if (host_)
            DisposeDocumentModel(host_);
        gCurDocument = doc;
    }

    QTemporaryDir folder_;
    std::string path_;
    DocumentModel* host_ = nullptr;
};

TEST_F(FireplaceReadTest, TheFirstSelectedFireplaceIsEditedAndTheDesignEmptied)
{
    ASSERT_NE(host(), nullptr);
    Layer* first = GetLayerFromName("First Floor");
    Layer* second = GetLayerFromName("Second Floor");
    // (The shared reader shows every layer it reads: activity tells.)
    first->active = 0;
    second->active = 1;
    Fireplace(first, 12, -100, -100, false);
    Objex* edited = Fireplace(second, 57, 40, 60, true);
    Fireplace(second, 58, 200, 200, true);  // selected too, but later in the file
    // Copied by value, because the host and its objects are gone by the time the centre is
    // compared.
    const Float3DRect b = edited->bounds3D;
    StoreBlock(2, {Stored(12), Stored(57)});
    ASSERT_TRUE(handOver());
    TearDownHost();

    EXPECT_EQ(gPlugInputVersion, 9000);
    // The list holds each host fireplace in file order, selected or not. 58 is in it although no
    // record was stored for it.
    EXPECT_EQ(gFirePlugState.hostFireplaceIDs, (std::vector<uint32_t>{12, 57, 58}));
    EXPECT_EQ(gFirePlugState.editedFireplaceID, 57);
    EXPECT_FLOAT_EQ(gFirePlugState.centerH, (b.floatLeft + b.floatRight) * 0.5f);
    EXPECT_FLOAT_EQ(gFirePlugState.centerD, (b.floatBack + b.floatFront) * 0.5f);
    EXPECT_EQ(gFirePlugState.placementElevation, 3.0f);
    EXPECT_EQ(gFirePlugState.placementAngle, 30.0f);
    EXPECT_EQ(gFirePlugState.floorNumber, 2);
    ASSERT_EQ(gFirePlugState.storedStates.size(), 2u);
    ASSERT_NE(StoredEditedFireplace(), nullptr);
    EXPECT_EQ(StoredEditedFireplace()->fireplaceID, 57u);
    // The tool starts empty, on the first floor.
    EXPECT_STREQ(doc->itsCurLayer->name, "First Floor");
    EXPECT_TRUE(doc->itsCurLayer->active && doc->itsCurLayer->visible);
    for (Layer* layer = doc->itsLayers; layer; layer = layer->next)
        EXPECT_EQ(layer->firstObject, nullptr) << layer->name;
    // The edited fireplace is built again from its record, turned as it stood.
    ASSERT_TRUE(RebuildEditedFireplace());
    EXPECT_NE(doc->itsCurLayer->firstObject, nullptr);
    EXPECT_EQ(gCurFireplace->rotationAngle, 30.0f);
    EXPECT_EQ(gCurFireplace->fireplaceID, 57u);
}

TEST_F(FireplaceReadTest, NestedFireplacesAreListedAndNothingSelectedMeansANewOne)
{
    ASSERT_NE(host(), nullptr);
    Layer* first = GetLayerFromName("First Floor");
    Objex* outer = CreateObject(kGroupObj, 0, 0, RGBColor{}, RGBColor{}, 1.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                                nullptr, first, nullptr);
    outer->objectID = 70;
    Fireplace(first, 71, 0, 0, false, outer);
    Fireplace(first, 72, 50, 0, false, outer);
    AppendObjectToLayer(outer, first);
    UpdateObjectBounds(outer);
    ASSERT_TRUE(handOver());
    TearDownHost();
    std::vector<uint32_t> ids = gFirePlugState.hostFireplaceIDs;
    // Nested groups come back in the order of the child list, here 72 before 71, and the test is
    // about which are listed, not their order.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<uint32_t>{71, 72}));
    EXPECT_EQ(gFirePlugState.editedFireplaceID, 0);
    EXPECT_EQ(StoredEditedFireplace(), nullptr);
    EXPECT_EQ(gFirePlugState.floorNumber, 1);
}

TEST_F(FireplaceReadTest, ACountBeyondTheBlockReadsOnlyTheWholeRecordsItHolds)
{
    ASSERT_NE(host(), nullptr);
    Fireplace(GetLayerFromName("First Floor"), 57, 0, 0, true);
    FireplaceState damaged = Stored(57);
    damaged.style = 9;
    // The count claims a million records, but the block is 4 + 444 bytes long and holds one. The
    // reader has to go by the length, or it would run past the end of the data.
    StoreBlock(1000000, {damaged});
    ASSERT_TRUE(handOver());
    TearDownHost();
    ASSERT_EQ(gFirePlugState.storedStates.size(), 1u);
    EXPECT_EQ(gFirePlugState.editedFireplaceID, 57);
    // A damaged record is not edited; it goes back as it came.
    EXPECT_EQ(StoredEditedFireplace(), nullptr);
}

}  // namespace

namespace {

// The host's design may come in with any 3D settings; the tool shows the
// fireplace the same way every time.
TEST_F(FireplaceHubTest, TheToolsOwnViewSettingsReplaceTheHosts)
{
    DocState* settings = CurrentDocState();
    // Each value set here differs from the one expected afterwards, so a setting left untouched
    // fails its check.
    settings->renderStyle = kClearViewStyle;
    settings->setting189 = 1;
    settings->cameraMode = kFlyAround;
    settings->setting316 = 1;
    settings->setting190 = 1;
    settings->background3DStyle = 10;
    settings->sunShadowQuality = 5;
    std::strcpy(settings->terrainFilePath, "site.trn");
    // Six different numbers, so that a mix-up of the two colours or of their channels would show
    // in the red and blue checked below.
    const RGBColor sky{1, 2, 3};
    const RGBColor ground{4, 5, 6};
    ForceFireplaceToolSettings(settings, sky, ground);
    EXPECT_EQ(settings->renderStyle, kSolidStyle);
    EXPECT_EQ(settings->setting189, 0);
    EXPECT_EQ(settings->cameraMode, kWalkThrough);
    EXPECT_EQ(settings->setting316, 0);
    EXPECT_EQ(settings->setting190, 0);
    EXPECT_EQ(settings->background3DStyle, 7);
    EXPECT_EQ(settings->sunShadowQuality, -1);
    EXPECT_EQ(settings->lightBrightness, 100);
    EXPECT_FLOAT_EQ(settings->sunAzimuth, 45.0f);
    EXPECT_FLOAT_EQ(settings->sunElevation, 20.0f);
    EXPECT_STREQ(settings->terrainFilePath, "");
    EXPECT_EQ(settings->background3DColor.red, 1);
    EXPECT_EQ(settings->lotColor.blue, 6);
    EXPECT_EQ(settings->backgroundTextureID, 0);
    EXPECT_EQ(settings->lotTextureID, 0);
}

}  // namespace
