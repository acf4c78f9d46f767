/*
 * Tests for the stream form of door, window and skylight records and for the anchor points that
 * tie a record to its wall. In memory an anchor is a pointer to a wall point; in the stream it is
 * that point's index, so the same pointer field holds a plain number between reading a record and
 * resolving it against its host. Most tests hang a record on a six-point wall, write it for a
 * chosen stream version, read the bytes back and compare fields, byte counts and final stream
 * position. The readers and writers share one global input buffer and position, so input has to be
 * set before each read.
 */
#include "engine/fileformats/attachments.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/object_header.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/type_data.h"
#include "engine/model/deleting.h"
#include "engine/model/record_pool.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Gives each test a fresh document holding one wall of six points, valid indices 0 to 5. Tests
// reach the attachment they made through the wall's child list.
class AttachmentsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        document = NewDocument();
        layer = document->itsLayers;
        wall = MakeObject(kWallObj, layer, 6);
        AppendObjectToLayer(wall, layer);
    }
    // The document's objects go before the base teardown, the reverse of the order in SetUp.
    // Objects a test makes without linking them to the wall are deleted by that test.
    void TearDown() override
    {
        DeleteDocumentObjects(document);
        EngineTest::TearDown();
    }

    // Adds a child of the given type to the wall and hangs a new record on it through typeData.
    // The caller gets the record to adjust, but it stays with the child and tests do not delete
    // it. The first call in a test makes the child that wall->firstChild then names.
    AttachmentRecord* Attach(int16_t type, int16_t style, Poinz* start, Poinz* end)
    {
        Objex* child = MakeObject(type, layer);
        child->penColor = Rgb(11, 22, 33);
        child->textureID = 1501;
        child->textureScale1 = {75, 50};
        AppendChildToObject(child, wall);
        auto* record = new AttachmentRecord();
        record->attachType = type;
        record->style = style;
        record->startPoint = start;
        record->endPoint = end;
        record->width = 30.0f;
        child->typeData = record;
        return record;
    }

    // Round trip of the wall with its attachments, as opposed to WriteObjectAttachment, which
    // handles one record. It also checks that the read took exactly the bytes written, so a field
    // skipped or read twice shows up even where its value is not compared.
    Objex* ReadWallBack(int32_t version)
    {
        const Bytes bytes = WriteWith(version, [this] { WriteAnObject(wall); });
        // WriteAnObject puts two bytes in front that ReadAnObject does not take, so reading starts
        // at the third byte. Left in, they would shift every later field by two.
        SetInput(Bytes(bytes.begin() + 2, bytes.end()), version);
        Objex* read = ReadAnObject(layer, true);
        EXPECT_FALSE(StreamReadFailed());
        EXPECT_EQ(gInDataBufferPos, gInDataBuffer.size());
        return read;
    }

    DocumentModel* document = nullptr;
    Layer* layer = nullptr;
    Objex* wall = nullptr;
};

TEST_F(AttachmentsTest, DoorOnTheThirdAndFourthPointsTravelsAsIndices)
{
    AttachmentRecord* door = Attach(kDoorObj, 500, PointAt(wall, 2), PointAt(wall, 3));
    const Bytes record = WriteWith(11200, [this, door] { WriteObjectAttachment(door, wall); });
    // Bytes 0 to 3 are the type and style, two bytes each; the start and end indices follow as
    // four bytes each, hence the range 4 to 12.
    EXPECT_EQ(Bytes(record.begin() + 4, record.begin() + 12), ByteBuilder().L(2).L(3).bytes);
    // Writing leaves the record as it was.
    EXPECT_EQ(door->startPoint, PointAt(wall, 2));

    // Both stream versions must end with real pointers, and these must be points of the wall read
    // back, not of the wall that was written.
    for (int32_t version : {10750, 11200}) {
        Objex* back = ReadWallBack(version);
        ASSERT_NE(back, nullptr);
        ASSERT_NE(back->firstChild, nullptr);
        const auto* read = static_cast<AttachmentRecord*>(back->firstChild->typeData);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->startPoint, PointAt(back, 2)) << version;
        EXPECT_EQ(read->endPoint, PointAt(back, 3)) << version;
        EXPECT_EQ(read->width, 30.0f);
        EXPECT_EQ(back->firstChild->parent, back);
    }
}

TEST_F(AttachmentsTest, AnchorsOutsideTheWallComeBackOnItsFirstPoint)
{
    // This second wall is never put in the layer or under the first one, so its points cannot be
    // found on the host and the test has to delete it itself.
    Objex* other = MakeObject(kWallObj, layer);
    Attach(kWindowObj, 600, other->firstPoint, other->firstPoint->next);
    const Bytes bytes = WriteWith(11200, [this] { WriteObjectAttachment(AttachmentRecordOf(wall->firstChild), wall); });
    // A point that is not on the host is written as index 0, which is why both anchors resolve to
    // the first point afterwards.
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 12), ByteBuilder().L(0).L(0).bytes);
    Objex* back = ReadWallBack(11200);
    ASSERT_NE(back, nullptr);
    const auto* read = static_cast<AttachmentRecord*>(back->firstChild->typeData);
    EXPECT_EQ(read->startPoint, back->firstPoint);
    EXPECT_EQ(read->endPoint, back->firstPoint);
    DeleteObj(other);
}

TEST_F(AttachmentsTest, IndicesInPlaceAndBack)
{
    AttachmentRecord* door = Attach(kDoorObj, 500, PointAt(wall, 4), PointAt(wall, 5));
    AllWallAttachmentsHdlToIndex(wall);
    // The conversion is in place: the pointer field now holds the number 4 and must not be
    // dereferenced until the indices are turned back.
    EXPECT_EQ(reinterpret_cast<intptr_t>(door->startPoint), 4);
    EXPECT_EQ(reinterpret_cast<intptr_t>(door->endPoint), 5);
    AllWallAttachmentsIndexToHdl(wall);
    EXPECT_EQ(door->startPoint, PointAt(wall, 4));
    // The wall has points 0 to 5, so index 40 is past its end and falls back to the first point.
    door->startPoint = reinterpret_cast<Poinz*>(intptr_t{40});
    WallAttachmentsIndexToHdl(wall->firstChild, wall);
    EXPECT_EQ(door->startPoint, wall->firstPoint);
    // Hosts of other kinds are left alone.
    wall->type = kFloorObj;
    // Had the floor been treated as a host, the first point would have become index 0, a null
    // pointer. The field still naming the point shows that nothing was converted.
    WallAttachmentsHdlToIndex(wall->firstChild, wall);
    EXPECT_EQ(door->startPoint, wall->firstPoint);
    wall->type = kWallObj;
}

// The indices of all a host's attachments turned in one walk give the
// points the turn of each one by one gives: indices inside, outside and past
// the host, hosts of no points and of more points than the walk holds,
// children with no record, and a host of another kind.
TEST_F(AttachmentsTest, IndicesTurnedTogetherAreThoseTurnedOneByOne)
{
    struct Case {
        int16_t host;
        int points;
        bool recordless;
    };
    // Each case is a host type, its point count, and whether a child without a record is added.
    // Counts 32, 33 and 70 pair with the indices below: 31 is the last point of 32, while 32 is
    // one past it yet the last point of 33.
    const Case cases[] = {{kWallObj, 6, false}, {kWallObj, 2, true}, {kDeckObj, 5, false}, {kWallObj, 0, false},
                          {kWallObj, 32, false}, {kWallObj, 33, false}, {kWallObj, 70, false}, {kFloorObj, 4, false}};
    // Taken in pairs as start and end, these twelve values give six children. INT32_MAX + 1 does
    // not fit in 32 bits, so a conversion that narrowed the index would turn it into a different
    // number.
    const intptr_t indices[] = {0, 1, 2, 5, 31, 32, 33, 69, 70, -1, intptr_t{INT32_MAX} + 1, 400};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.host) + " of " + std::to_string(c.points));
        // Two identical hosts are built, one for the single walk and one for the child-by-child
        // calls, since each conversion overwrites the indices it starts from.
        Objex* hosts[2];
        for (Objex*& host : hosts) {
            host = MakeObject(c.host, layer, c.points);
            for (std::size_t i = 0; i + 1 < std::size(indices); i += 2) {
                Objex* child = MakeObject(kDoorObj, layer, 2);
                auto* record = new AttachmentRecord();
                record->startPoint = reinterpret_cast<Poinz*>(indices[i]);
                record->endPoint = reinterpret_cast<Poinz*>(indices[i + 1]);
                child->typeData = record;
                AppendChildToObject(child, host);
            }
            if (c.recordless)
                AppendChildToObject(MakeObject(kLineObj, layer, 2), host);
        }
        // Both conversions start at the second child. The first child, with indices 0 and 1, must
        // therefore keep its raw numbers on both hosts, which shows that the walk does not reach
        // back before the child it is given.
        WallAttachmentsIndexToHdlFrom(hosts[0]->firstChild->next, hosts[0]);
        for (Objex* child = hosts[1]->firstChild->next; child; child = child->next)
            WallAttachmentsIndexToHdl(child, hosts[1]);
        // A point of the host by its place, or what is still held as an index.
        const auto place = [](const Objex* host, const Poinz* p) {
            intptr_t i = 0;
            for (const Poinz* q = host->firstPoint; q; q = q->next, ++i) {
                if (q == p)
                    return std::pair{true, i};
            }
            return std::pair{false, reinterpret_cast<intptr_t>(p)};
        };
        for (const Objex *a = hosts[0]->firstChild, *b = hosts[1]->firstChild; a && b; a = a->next, b = b->next) {
            const auto* ra = static_cast<const AttachmentRecord*>(a->typeData);
            const auto* rb = static_cast<const AttachmentRecord*>(b->typeData);
            // A child without a record must sit at the same place in both lists; it has nothing to
            // compare and is skipped.
            ASSERT_EQ(ra == nullptr, rb == nullptr);
            if (!ra)
                continue;
            EXPECT_EQ(place(hosts[0], ra->startPoint), place(hosts[1], rb->startPoint));
            EXPECT_EQ(place(hosts[0], ra->endPoint), place(hosts[1], rb->endPoint));
        }
        for (Objex* host : hosts) {
            // Indices left in place are no points to free.
            for (Objex* child = host->firstChild; child; child = child->next) {
                if (auto* record = static_cast<AttachmentRecord*>(child->typeData))
                    record->startPoint = record->endPoint = nullptr;
            }
            DeleteObj(host);
        }
    }
}

// The one-run read (with the byte shuffle and without, and through the reader
// chosen for a host's records) leaves every byte of a record, padding too, as
// the field-by-field read does, takes as many bytes, and fails alike on a
// record cut short.
TEST_F(AttachmentsTest, ARecordReadInOneRunIsTheRecordReadFieldByField)
{
    // 59 bytes come first, then 15 for each side: a flag byte and 14 more. So 59 + 2 * 15 = 89,
    // side one's flag is at 59 and side two's at 59 + 15 = 74.
    constexpr std::size_t kRun = 89;  // a record without parts, profiles or texture paths
    // Bytes of every value at each place of the run, with the sides' custom
    // flags clear and no custom style, so that the run is taken.
    uint32_t seed = 12345;
    // A fixed seed makes a failure repeatable. The seed is captured by reference, so each call
    // carries on the sequence and gives different bytes. The byte comes from bits 16 to 23 because
    // the lowest bits of such a generator repeat after short cycles.
    const auto noise = [&seed](std::size_t count) {
        Bytes bytes(count);
        for (uint8_t& b : bytes) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<uint8_t>(seed >> 16);
        }
        bytes[2] = 0x01;  // style 0x01xx: no custom one
        bytes[59] = bytes[74] = 0;
        return bytes;
    };
    AttachmentRecord* door = Attach(kDoorObj, 501, PointAt(wall, 4), PointAt(wall, 5));
    door->flipped = 1;
    // Records are compared as bytes, so the sign of -0.0f counts here, though a float comparison
    // would treat it as equal to 0.0f.
    door->swingAngle = -0.0f;
    door->swingCode = -3;
    door->horizontalDividers = 7;
    door->elevation = 1e-30f;
    door->trimWidth = 3.5f;
    door->sideOneTextureID = 1501;
    door->sideTwoScale = {-1, 32767};
    door->sideTwoColor = Rgb(65535, 1, 256);
    AttachmentRecord* custom = Attach(kWindowObj, kCustomWindowStyle, wall->firstPoint, wall->firstPoint->next);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Order matters: the checks after the loop use entry 0, the written door, and entry 3, the
    // noise with 16 bytes to spare.
    std::vector<Case> cases = {
        {"a door as written", WriteWith(11200, [door, this] { WriteObjectAttachment(door, wall); })},
        {"a custom window as written", WriteWith(11200, [custom, this] { WriteObjectAttachment(custom, wall); })},
        {"noise", noise(kRun)},
        {"noise followed by more", noise(kRun + 16)},
        {"noise with all bits set", Bytes(kRun, 0xFF)},
    };
    // The last entry is still the one with all bits set, so this has to run before more cases are
    // added. It clears the style's high byte to 1 and both side flags, as noise() does.
    cases.back().bytes[2] = 0x01;
    cases.back().bytes[59] = cases.back().bytes[74] = 0;
    for (int i = 0; i < 3; ++i)
        cases.push_back({"more noise", noise(kRun + static_cast<std::size_t>(i))});
    Bytes withMarker = noise(kRun);
    std::memset(withMarker.data() + 75, 0xFF, 4);  // a texture path follows: not one run
    cases.push_back({"a side texture path cut off", withMarker});

    // What one read left behind: the record's raw bytes, the stream position, the return value and
    // the stream's failure flag. The defaulted comparison makes two reads equal only if all four
    // agree.
    struct Outcome {
        Bytes record;
        uint32_t at = 0;
        bool ok = false;
        bool failed = false;
        bool operator==(const Outcome&) const = default;
    };
    Objex* attachment = MakeObject(kDoorObj, layer);
    // Runs one reader over the bytes from a clean start. Part lists are freed and nulled before
    // the record is copied, since heap addresses would differ between reads that are otherwise
    // alike. Anchors are still indices at this point, so they compare by value.
    const auto read = [&](const Bytes& bytes, KeptAttachmentReader reader = &ReadObjectAttachment) {
        SetInput(bytes, 11200);
        AttachmentRecord record;
        ZeroRecord(&record);  // padding too, as a new record is
        Outcome outcome;
        outcome.ok = reader(&record, attachment, layer);
        for (Objex*& list : record.partLists) {
            DeleteObjectList(list);
            list = nullptr;
        }
        outcome.record.assign(reinterpret_cast<const uint8_t*>(&record),
                              reinterpret_cast<const uint8_t*>(&record) + sizeof record);
        outcome.at = gInDataBufferPos;
        outcome.failed = StreamReadFailed();
        return outcome;
    };
    for (const Case& c : cases) {
        // Each case is tried at every length from empty to complete, so the input ends once at
        // each byte boundary. For 89 bytes that is 90 lengths.
        for (std::size_t length = 0; length <= c.bytes.size(); ++length) {
            const Bytes cut(c.bytes.begin(), c.bytes.begin() + static_cast<long>(length));
            const Outcome shuffled = read(cut);
            ASSERT_EQ(read(cut, ReaderOfKeptAttachments()), shuffled) << c.what << " cut to " << length;
            Outcome swapped;
            {
                // The setting lasts until the closing brace. The reader is asked for again inside
                // it, so the choice is also made while the setting is in force.
                ScopedPlainByteSwaps plainSwaps;
                swapped = read(cut);
                ASSERT_EQ(read(cut, ReaderOfKeptAttachments()), swapped) << c.what << " cut to " << length;
            }
            Outcome byFields;
            {
                ScopedValueByValueReads plain;
                byFields = read(cut);
            }
            ASSERT_EQ(shuffled, byFields) << c.what << " cut to " << length;
            ASSERT_EQ(swapped, byFields) << c.what << " cut to " << length << ", without the byte shuffle";
        }
    }
    // The comparisons above would also hold if every read failed alike. These two checks pin down
    // that a complete door is accepted and that, with 16 more bytes available, a read stops after
    // 89.
    EXPECT_TRUE(read(cases[0].bytes).ok);
    EXPECT_EQ(read(cases[3].bytes).at, kRun);
    DeleteObj(attachment);
}

TEST_F(AttachmentsTest, CustomWindowPartsAndSideProfiles)
{
    AttachmentRecord* window = Attach(kWindowObj, 626, wall->firstPoint, wall->firstPoint->next);
    Objex* owner = wall->firstChild;
    Objex** tail = &window->partLists[0];
    for (int i = 0; i < 3; ++i) {
        Objex* part = MakeObject(61, layer);
        part->layer = nullptr;
        part->parent = owner;
        // The last part is looked up before the new one is linked through tail, so it is the true
        // predecessor and not the part itself.
        part->prev = i ? LastObjectInList(window->partLists[0]) : nullptr;
        *tail = part;
        tail = &part->next;
    }
    window->partLists[4] = MakeObject(128, layer);  // read back into the opening list
    window->partLists[4]->layer = nullptr;
    window->sideOneCustom = 1;
    window->sideOneProfile = MakeObject(kOpenPolygonObj, layer);
    window->sideOneProfile->layer = nullptr;
    window->sideTwoCustom = 1;  // marked custom without a profile

    const Bytes bytes = WriteWith(11200, [window, this] { WriteObjectAttachment(window, wall); });
    ASSERT_GE(bytes.size(), 61u);
    // The part tags begin straight after the 59 leading bytes. A tag is two bytes with the high
    // byte first, so 212 shows as 0 and then 212.
    EXPECT_EQ(bytes[59], 0);
    EXPECT_EQ(bytes[60], 212);

    Objex* back = ReadWallBack(11200);
    ASSERT_NE(back, nullptr);
    const auto* read = static_cast<AttachmentRecord*>(back->firstChild->typeData);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(CountList(read->partLists[0]), 3);
    // The type-128 part was stored in list 4 but comes back in list 2, so the list it was written
    // from is not kept.
    EXPECT_EQ(CountList(read->partLists[2]), 1);
    EXPECT_EQ(read->partLists[4], nullptr);
    EXPECT_EQ(read->partLists[0]->parent, back->firstChild);
    EXPECT_EQ(read->partLists[0]->layer, nullptr);
    EXPECT_EQ(read->sideOneCustom, 1);
    ASSERT_NE(read->sideOneProfile, nullptr);
    EXPECT_EQ(read->sideOneProfile->type, kOpenPolygonObj);
    // Side two was flagged custom with no profile to write, so the flag reads back as 0 instead of
    // promising a shape that is absent.
    EXPECT_EQ(read->sideTwoCustom, 0);
    EXPECT_EQ(read->sideTwoProfile, nullptr);

    // A plain window writes no part tags: 59 bytes, then the two sides.
    window->style = 600;
    // The profile still hangs on side one, but with the flag clear it is not written. The expected
    // size is 59 + 30 = 89 bytes.
    window->sideOneCustom = 0;
    const Bytes plain = WriteWith(11200, [window, this] { WriteObjectAttachment(window, wall); });
    EXPECT_EQ(plain.size(), 59u + 2 * (1 + 4 + 4 + 6));
}

TEST_F(AttachmentsTest, SeveralSideProfilesKeepTheLast)
{
    AttachmentRecord* window = Attach(kWindowObj, 600, wall->firstPoint, wall->firstPoint->next);
    window->sideOneCustom = 1;
    window->sideOneProfile = MakeObject(kOpenPolygonObj, layer);
    window->sideOneProfile->layer = nullptr;
    Bytes bytes = WriteWith(11200, [window, this] { WriteObjectAttachment(window, wall); });
    // Put a second profile record (a closed polygon) before the closing tag.
    Objex* second = MakeObject(kClosedPolygonObj, layer);
    // The two leading bytes that ReadWallBack strips stay on here, because the record is inserted
    // into a run of tagged records.
    const Bytes extra = WriteWith(11200, [second] { WriteAnObject(second); });
    DeleteObj(second);
    // Counted from the end: side two is plain and takes 15 bytes, and the two-byte closing tag of
    // side one's profile stands just before it. The check for 211 confirms the place before
    // anything is inserted.
    const size_t closing = bytes.size() - (1 + 4 + 4 + 6) - 2;
    ASSERT_EQ(bytes[closing + 1], 211);
    bytes.insert(bytes.begin() + static_cast<long>(closing), extra.begin(), extra.end());
    SetInput(bytes, 11200);
    Objex* attachment = MakeObject(kWindowObj, layer);
    AttachmentRecord read{};
    EXPECT_TRUE(ReadObjectAttachment(&read, attachment, layer));
    ASSERT_NE(read.sideOneProfile, nullptr);
    EXPECT_EQ(read.sideOneProfile->type, kClosedPolygonObj);
    EXPECT_EQ(gInDataBufferPos, bytes.size());
    DeleteObj(read.sideOneProfile);
    DeleteObj(attachment);
}

// Pins the older layout byte for byte, then reads the same bytes into a window and with no record
// at all.
TEST_F(AttachmentsTest, OldFormIsSixtyLittleEndianBytes)
{
    AttachmentRecord* door = Attach(kDoorObj, 501, PointAt(wall, 1), PointAt(wall, 2));
    door->flipped = 1;
    door->swingAngle = 1.5f;
    door->swingCode = 4;
    door->trimWidth = 3.0f;
    ByteBuilder expected;
    // The first nine fields take 32 bytes: two shorts, two longs for the indices, and five floats,
    // the third being the width. The next line adds 28: three longs, two single bytes, a float,
    // three shorts and a float.
    expected.SLe(kDoorObj).SLe(501).LLe(1).LLe(2).FLe(0).FLe(0).FLe(30.0f).FLe(0).FLe(0);
    expected.LLe(0).LLe(0).LLe(0).B(1).B(0).FLe(1.5f).SLe(4).SLe(0).SLe(0).FLe(3.0f);
    ASSERT_EQ(expected.bytes.size(), 60u);
    EXPECT_EQ(WriteWith(10750, [door, this] { WriteObjectAttachment75(door, wall); }), expected.bytes);

    // A window read from the old form takes its side trims from the window itself.
    SetInput(expected.bytes, 10750);
    // The 60 bytes carry no texture, scale or colour for the sides, so distinctive values are set
    // on the object to show where the reader takes them from.
    Objex* window = MakeObject(kWindowObj, layer);
    window->penColor = Rgb(9, 8, 7);
    window->textureID = 1234;
    window->textureScale1 = {40, 60};
    AttachmentRecord read{};
    EXPECT_TRUE(ReadObjectAttachment75(&read, window));
    // No wall is passed to this reader, so the anchor is left as index 1 in the pointer field.
    EXPECT_EQ(reinterpret_cast<intptr_t>(read.startPoint), 1);
    EXPECT_EQ(read.swingCode, 4);
    EXPECT_EQ(read.sideOneTextureID, 1234);
    EXPECT_EQ(read.sideTwoTextureID, 1234);
    EXPECT_TRUE(read.sideTwoColor == Rgb(9, 8, 7));
    EXPECT_EQ(read.sideOneScale.x, 40);
    EXPECT_EQ(read.sideTwoScale.y, 60);
    DeleteObj(window);

    // Without a record the 60 bytes are still consumed.
    SetInput(expected.bytes, 10750);
    EXPECT_TRUE(ReadObjectAttachment75(nullptr, nullptr));
    EXPECT_EQ(gInDataBufferPos, 60u);
}

// Three parts are written from one list and must be sorted by type on reading: 19 into list 1 and
// 165 into list 4. The type-70 part is kept nowhere, yet its bytes are consumed, as the final
// position shows.
TEST_F(AttachmentsTest, CustomSkylightPartsGoToTheListOfTheirType)
{
    auto* record = new RoofAttachmentRecord();
    record->attachType = kSkylightObj;
    record->style = 806;
    for (int16_t type : {19, 70, 165}) {
        Objex* part = MakeObject(type, layer);
        part->layer = nullptr;
        // Each part goes in at the front, so the list runs 165, 70, 19.
        part->next = record->partLists[0];
        record->partLists[0] = part;
    }
    const Bytes bytes = WriteWith(11200, [record] { WriteRoofAttachment(record); });
    SetInput(bytes, 11200);
    Objex* skylight = MakeObject(kSkylightObj, layer);
    RoofAttachmentRecord read{};
    EXPECT_TRUE(ReadRoofAttachment(&read, skylight, layer));
    EXPECT_EQ(gInDataBufferPos, bytes.size());
    EXPECT_EQ(read.host, skylight);
    ASSERT_NE(read.partLists[1], nullptr);
    EXPECT_EQ(read.partLists[1]->type, 19);
    ASSERT_NE(read.partLists[4], nullptr);
    EXPECT_EQ(read.partLists[4]->type, 165);
    EXPECT_EQ(read.partLists[0], nullptr);  // the type-70 part is dropped
    for (Objex* list : read.partLists)
        DeleteObj(list);
    // The next part is saved and the link cut before each deletion, so the walk never reads from a
    // deleted part. This list belongs to a record that hangs on no object, so the test clears up
    // both.
    for (Objex* part = record->partLists[0]; part;) {
        Objex* next = part->next;
        part->next = nullptr;
        DeleteObj(part);
        part = next;
    }
    delete record;
    DeleteObj(skylight);
}

TEST_F(AttachmentsTest, RecordsWithoutAnOwnerAreReadAndThrownAway)
{
    AttachmentRecord* window = Attach(kWindowObj, 626, wall->firstPoint, wall->firstPoint->next);
    window->partLists[0] = MakeObject(61, layer);
    window->partLists[0]->layer = nullptr;
    const Bytes bytes = WriteWith(11200, [window, this] { WriteObjectAttachment(window, wall); });
    SetInput(bytes, 11200);
    // With no record to fill, the custom part must still be read through, or the position would
    // stop short of the end.
    EXPECT_TRUE(ReadObjectAttachment(nullptr, nullptr, layer));
    EXPECT_EQ(gInDataBufferPos, bytes.size());
    // Truncated, the reader fails and frees what it read.
    SetInput(Bytes(bytes.begin(), bytes.end() - 3), 11200);
    // Three bytes are missing from side two, the last thing in the stream, so the failure comes
    // after the custom part has already been read.
    Objex* attachment = MakeObject(kWindowObj, layer);
    AttachmentRecord read{};
    EXPECT_FALSE(ReadObjectAttachment(&read, attachment, layer));
    for (Objex* list : read.partLists)
        DeleteObj(list);
    DeleteObj(attachment);
}

}  // namespace
