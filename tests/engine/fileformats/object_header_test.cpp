/*
 * Tests how object headers, points and wall trims are read from records of many versions. Smaller
 * tests build records field by field with ReadRecord, or send live objects through RoundTrip, and
 * check the values filled in for each version. The larger ones compare the fast readers, which
 * take a run of bytes at once, with the value by value reader: result, stream position, identifier
 * counters and object must agree for whole and for cut records. Pools are dirtied beforehand so
 * that a field left unset shows up as a difference.
 */
#include "engine/fileformats/object_header.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/type_data.h"
#include "engine/model/deleting.h"
#include "engine/model/document_lists.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/palettes.h"
#include "engine/model/record_pool.h"
#include "engine/model/type_data.h"
#include "tests/engine/fileformats/every_kind_design.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Reads go into layer, which starts as the first floor. A test that needs another floor changes
// the pointer before it calls the helpers.
class ObjectHeaderTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        document = NewDocument();
        layer = document->itsLayers;
    }
    void TearDown() override
    {
        DeleteDocumentObjects(document);
        EngineTest::TearDown();
    }

    // An object record (header, points, type data) of a version, read into the first floor.
    Objex* ReadRecord(int32_t version, const HeaderFields& header, const std::vector<PointFields>& points,
                      const Bytes& typeData = {})
    {
        // The parts must follow the order of the reader: header, point count, points and then the
        // data of the kind. The version given here shapes the bytes and is also the one they are
        // read at.
        ByteBuilder bytes;
        AppendHeader(bytes, version, header);
        bytes.L(static_cast<int32_t>(points.size()));
        for (const PointFields& p : points)
            AppendPoint(bytes, version, p);
        bytes.Append(typeData);
        SetInput(bytes.bytes, version);
        Objex* object = ReadAnObject(layer, true);
        EXPECT_FALSE(StreamReadFailed());
        // The reader has to stop on the last byte. A field that is missing or read too often for
        // the version would show here.
        EXPECT_EQ(gInDataBufferPos, bytes.bytes.size());
        return object;
    }

    static std::vector<PointFields> Square(float y = 0.0f)
    {
        std::vector<PointFields> points(4);
        const float corners[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
        for (int i = 0; i < 4; ++i) {
            points[i].x = corners[i][0];
            points[i].z = corners[i][1];
            // Each corner lies one unit lower than the one before, so a reader that levels the
            // points can be told from one that keeps them.
            points[i].y = y - static_cast<float>(i);
        }
        return points;
    }

    // The original stays alive during the read, so its identifiers are in use and the copy cannot
    // keep them. The caller deletes the original; the copy belongs to the layer.
    Objex* RoundTrip(Objex* object, int32_t version)
    {
        const Bytes bytes = WriteWith(version, [object] { WriteAnObject(object); });
        ByteBuilder section;
        SetInput(Bytes(bytes.begin() + 2, bytes.end()), version);
        return ReadAnObject(layer, true);
    }

    DocumentModel* document = nullptr;
    Layer* layer = nullptr;
};

// Plain identifiers are stored as they are, while a custom one goes out as -1, a length and its
// path, because its number means something only in its own document.
TEST_F(ObjectHeaderTest, TextureIdentifierForms)
{
    std::string path = "a.png";
    const int32_t custom = NewCustomTextureID(path);
    ASSERT_GE(custom, kFirstCustomTextureID);
    struct Case {
        int32_t id;
        Bytes stored;
    };
    const Case cases[] = {
        {1158, ByteBuilder().L(1158).bytes},
        {0, ByteBuilder().L(0).bytes},
        {-1001, ByteBuilder().L(-1001).bytes},
        {custom, ByteBuilder().L(-1).L(5).Text("a.png").bytes},
        // Custom without a path: no texture, which is what -1 and an empty path read as.
        {custom + 999, ByteBuilder().L(0).bytes},
        {-1, ByteBuilder().L(0).bytes},  // a plain -1 of an old file: no texture
    };
    for (const Case& c : cases)
        EXPECT_EQ(WriteWith(11200, [&c] { WriteTextureID(c.id); }), c.stored) << c.id;

    // Read in another document, the path gets that document's identifier; an
    // identifier without a path reads as 0.
    DocumentModel* other = NewDocument();
    // Four entries in a row: a path of 5 characters, an empty path, a negative length and a plain
    // identifier. The next one can only be read correctly if the one before consumed exactly its
    // own bytes.
    SetInput(ByteBuilder().L(-1).L(5).Text("b.png").L(-1).L(0).L(-1).L(-7).L(1158).bytes, 11200);
    const int32_t read = ReadTextureID();
    EXPECT_GE(read, kFirstCustomTextureID);
    ASSERT_NE(GetCustomTextureIDPath(read), nullptr);
    // The path is what is compared, since the number is given out anew by the reading document.
    EXPECT_STREQ(GetCustomTextureIDPath(read), "b.png");
    EXPECT_EQ(ReadTextureID(), 0);
    EXPECT_EQ(ReadTextureID(), 0);
    EXPECT_EQ(ReadTextureID(), 1158);
    EXPECT_FALSE(StreamReadFailed());
    (void)other;

    // Little-endian form.
    gCurDocument = document;
    // Same three parts as above, with the two numbers stored low byte first.
    EXPECT_EQ(WriteWith(11200, [custom] { WriteStdTextureID(custom); }),
              ByteBuilder().LLe(-1).LLe(5).Text("a.png").bytes);

    // A path longer than what is left fails the stream.
    SetInput(ByteBuilder().L(-1).L(5000).Text("abc").bytes, 11200);
    // The entry claims 5000 characters while only 3 are left, so the result is 0 and the stream is
    // marked as failed.
    EXPECT_EQ(ReadTextureID(), 0);
    EXPECT_TRUE(StreamReadFailed());
}

// Compares paths rather than identifiers, since the path is what the record carries.
TEST_F(ObjectHeaderTest, CustomTextureInASlotTravelsAsItsPath)
{
    std::string path = "grass";
    Objex* o = MakeObject(kRectangleObj, layer);
    o->textureID3 = NewCustomTextureID(path);
    Objex* back = RoundTrip(o, 11200);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(GetCustomTextureIDPath(back->textureID3), nullptr);
    EXPECT_STREQ(GetCustomTextureIDPath(back->textureID3), "grass");
    DeleteObj(o);
}

// A very old wall misses most later fields, so this pins all the values that reading supplies, on
// the object and on each point.
TEST_F(ObjectHeaderTest, WallFromA10300FileGetsItsFillIns)
{
    layer->next->height = 120.0f;
    Layer* second = layer->next;
    // ReadRecord reads into the member layer, so it is redirected to the floor whose height was
    // just set.
    layer = second;
    HeaderFields wall;
    wall.type = kWallObj;
    // This is param2 in the object, and being too small it comes back as 16.
    wall.params[1] = 4.0f;
    // The corners start at -50 and descend to -53; all of them must end at 0.
    std::vector<PointFields> points = Square(-50.0f);
    for (PointFields& p : points) {
        p.leftTrim = 7;
        // Too low for a wall, so each point gets the floor's height of 120 instead.
        p.startHeight = 0.2f;
    }
    Objex* o = ReadRecord(10300, wall, points, ByteBuilder().L(0).bytes);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->textureID, 1700);
    EXPECT_EQ(o->textureID2, 2213);
    EXPECT_EQ(o->textureID3, 2212);
    EXPECT_EQ(o->textureID4, 2213);
    EXPECT_EQ(o->textureID5, 850);
    EXPECT_EQ(o->param2, 16.0f);
    EXPECT_EQ(o->param3, 0.5f);
    EXPECT_EQ(o->param4, 12.0f);
    EXPECT_EQ(o->altColor.red, 1);
    EXPECT_TRUE(o->color3 == Rgb(65535, 65535, 65535));
    EXPECT_EQ(o->planBits, 2);
    EXPECT_EQ(o->baseElevation, 0.0f);
    EXPECT_EQ(o->textureScale1.x, 100);
    int i = 0;
    for (Poinz* p = o->firstPoint; p; p = p->next, ++i) {
        // The flag alternates from point to point: 0, 1, 0, 1.
        EXPECT_EQ(p->dimensionFlipped, i % 2);
        EXPECT_EQ(p->position.y, 0.0f);
        EXPECT_EQ(p->segmentBaseElevation, 96.0f);
        // An empty trim record on each side, as every later version reads
        // for a wall without trim: the stored trim kind is not kept.
        for (intptr_t side : {p->leftTrim, p->rightTrim}) {
            // For walls the side fields hold the address of a trim record in an integer, hence the
            // cast.
            const auto* trim = reinterpret_cast<const TrimRecord*>(side);
            ASSERT_NE(trim, nullptr);
            EXPECT_EQ(trim->baseKind, 0);
            EXPECT_EQ(trim->topKind, 0);
            EXPECT_EQ(trim->slotTextureID[0], 0);
        }
        EXPECT_EQ(p->startHeight, 120.0f);
        EXPECT_EQ(p->pitchA, 10.0f);
        EXPECT_EQ(p->endHeight, 150.0f);
        EXPECT_EQ(p->heightD, 210.0f);
    }
    // The whole read causes a single rebuild, not one for each fill-in.
    EXPECT_EQ(shell.CountCalls("Update3DWall"), 1);
    EXPECT_EQ(shell.CountCalls("UpdateAllWallAttachments"), 1);
}

// The wall's slots 2 to 5 hold 11 to 14, so each expected number names its source. At 10800 the
// trim gets slots 2, 4, 2, 3 and 5; at 10750 the first comes from slot 4 and the second is the
// fixed 2213.
TEST_F(ObjectHeaderTest, WallTrimsBefore10900TakeTheirSlotsFromTheWall)
{
    HeaderFields wall;
    wall.type = kWallObj;
    wall.textureID2 = 11;
    wall.textureID3 = 12;
    wall.textureID4 = 13;
    wall.textureID5 = 14;
    std::vector<PointFields> points = Square();
    for (PointFields& p : points)
        p.leftTrim = 5;
    struct Case {
        int32_t version;
        int32_t slots[5];
    };
    for (const Case& c : {Case{10800, {11, 13, 11, 12, 14}}, Case{10750, {13, 2213, 11, 12, 14}}}) {
        Objex* o = ReadRecord(c.version, wall, points, ByteBuilder().L(0).bytes);
        ASSERT_NE(o, nullptr) << c.version;
        auto* left = reinterpret_cast<TrimRecord*>(o->firstPoint->leftTrim);
        auto* right = reinterpret_cast<TrimRecord*>(o->firstPoint->rightTrim);
        // Both sides must have a record before the slots are compared through the pointers.
        ASSERT_TRUE(left && right) << c.version;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(left->slotTextureID[i], c.slots[i]) << c.version << " slot " << i;
            EXPECT_EQ(right->slotTextureID[i], c.slots[i]) << c.version << " slot " << i;
        }
        // Before 10800 the stored long is the trim's kind.
        EXPECT_EQ(left->baseKind, c.version == 10750 ? 5 : 0);
    }
}

// Headers this old give no usable plan bits, so they follow from the kind: 16 for roofs and
// skylights, 64 for decks, 128 for plants, fences and topographic lines, 2 for a plain rectangle.
TEST_F(ObjectHeaderTest, OldHeadersGetPlanBitsByKind)
{
    struct Case {
        int16_t type;
        int32_t planBits;
    };
    for (const Case& c : {Case{kRoofObj, 16}, Case{kSkylightObj, 16}, Case{kPlantObj, 128}, Case{kFenceObj, 128},
                          Case{kTopoLineObj, 128}, Case{kDeckObj, 64}, Case{kRectangleObj, 2}}) {
        HeaderFields h;
        h.type = c.type;
        for (int32_t version : {10000, 10351}) {
            // Decks keep their attachments from 10351 on.
            const bool deckData = c.type == kDeckObj && version == 10351;
            // The deck's extra long of 0 is needed only at 10351. With it at 10000, or without it
            // at 10351, ReadRecord would find the position off.
            Objex* o = ReadRecord(version, h, Square(), deckData ? ByteBuilder().L(0).bytes : Bytes{});
            ASSERT_NE(o, nullptr) << c.type;
            EXPECT_EQ(o->planBits, c.planBits) << c.type << " at " << version;
            EXPECT_EQ(o->baseElevation, 0.0f);
            EXPECT_EQ(o->followsTerrain, 0);
        }
    }
}

// Slots 2 and 4 have a texture and lose their colour; slot 3 has none and keeps it. Points follow
// the same rule: the first is textured and the second is not, with the same stored colour.
TEST_F(ObjectHeaderTest, OldSlotColoursAreUnsetWhereATextureIsSet)
{
    HeaderFields h;
    h.textureID2 = 5;
    h.textureID4 = 6;
    std::vector<PointFields> points = Square();
    points[0].leftTextureID = 9;
    points[0].left = Rgb(0x0102, 0x0304, 0x0506);
    points[1].left = Rgb(0x0102, 0x0304, 0x0506);
    Objex* o = ReadRecord(10410, h, points);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->color2 == Rgb(65535, 65535, 65535));
    EXPECT_TRUE(o->color3 == Rgb(8, 8, 8));
    EXPECT_TRUE(o->color4 == Rgb(65535, 65535, 65535));
    EXPECT_TRUE(o->firstPoint->leftColor == Rgb(65535, 65535, 65535));
    // Raw colours before 10450 come back as the machine that wrote them kept them.
    EXPECT_TRUE(o->firstPoint->next->leftColor == Rgb(0x0102, 0x0304, 0x0506));
}

// The copy from left to right can be seen on the second point, whose two sides both show 1, 2, 3.
// The first point has a left texture, so its colour is unset as well as copied.
TEST_F(ObjectHeaderTest, RoofPointsBefore10450TakeTheLeftColourOnTheRight)
{
    HeaderFields h;
    h.type = kRoofObj;
    std::vector<PointFields> points = Square();
    points[0].leftTextureID = 3;
    Objex* o = ReadRecord(10400, h, points);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->firstPoint->rightColor == Rgb(65535, 65535, 65535));  // after the unset rule
    EXPECT_TRUE(o->firstPoint->leftColor == Rgb(65535, 65535, 65535));
    EXPECT_TRUE(o->firstPoint->next->rightColor == Rgb(1, 2, 3));
    EXPECT_TRUE(o->firstPoint->next->leftColor == Rgb(1, 2, 3));
}

// The owner is ignored at 10500 and kept at 10700, except for the values 103 and 133, which are
// cleared even there.
TEST_F(ObjectHeaderTest, GroupOwnersByVersion)
{
    HeaderFields group;
    group.type = kGroupObj;
    group.ownerToolID = 111;
    // A group is read with a point count of 0, which must not make it invalid.
    Objex* at10500 = ReadRecord(10500, group, {});
    ASSERT_NE(at10500, nullptr);
    EXPECT_EQ(at10500->ownerToolID, 0);
    Objex* at10700 = ReadRecord(10700, group, {});
    ASSERT_NE(at10700, nullptr);
    EXPECT_EQ(at10700->ownerToolID, 111);
    for (int32_t owner : {103, 133}) {
        group.ownerToolID = owner;
        Objex* o = ReadRecord(10700, group, {});
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->ownerToolID, 0) << owner;
    }
}

// The same object is written at versions on both sides of the boundary: 10800 carries the name and
// 10750 does not. An object without a name must come back with a null pointer, not an empty
// string.
TEST_F(ObjectHeaderTest, NamesByVersion)
{
    Objex* o = MakeObject(kRectangleObj, layer);
    SetObjectName(o, "Pantry");
    Objex* at10800 = RoundTrip(o, 10800);
    ASSERT_NE(at10800, nullptr);
    EXPECT_STREQ(at10800->name, "Pantry");
    Objex* at10750 = RoundTrip(o, 10750);
    ASSERT_NE(at10750, nullptr);
    EXPECT_EQ(at10750->name, nullptr);
    SetObjectName(o, nullptr);
    Objex* none = RoundTrip(o, 11200);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->name, nullptr);
    DeleteObj(o);
}

// Alone, and in a document's read (under its identifier check), where the
// points are read as runs.
TEST_F(ObjectHeaderTest, FloorsFromBefore11200AreFlattened)
{
    // The second pass holds an identifier check for the whole body, which is what makes the reader
    // take the points as runs.
    for (const bool documentRead : {false, true}) {
        std::optional<ScopedIdentifierCheck> identifiers;
        if (documentRead)
            identifiers.emplace();
        for (int16_t type : {kFloorObj, kFloorCutoutObj}) {
            Objex* o = MakeObject(type, layer);
            int i = 0;
            // Heights become 0, -10, -20 and -30, so the last point shows most clearly whether
            // levelling took place.
            for (Poinz* p = o->firstPoint; p; p = p->next)
                p->position.y = -10.0f * static_cast<float>(i++);
            Objex* flat = RoundTrip(o, 11100);
            ASSERT_NE(flat, nullptr);
            for (Poinz* p = flat->firstPoint; p; p = p->next)
                EXPECT_EQ(p->position.y, 0.0f) << type << (documentRead ? " in a document read" : "");
            // At 11200 heights have to survive; the original was not changed by the first trip, so
            // it can be written again.
            Objex* kept = RoundTrip(o, 11200);
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(PointAt(kept, 3)->position.y, -30.0f) << type << (documentRead ? " in a document read" : "");
            DeleteObj(o);
        }
    }
}

// Three versions show two separate steps. At 10500 the stored option 5 and texture 44 are replaced
// by 63 and 0; at 11100 the texture is kept, but param4 and param5 are still set to 75 and 25. At
// 11200 neither replacement happens.
TEST_F(ObjectHeaderTest, FixedComponentFillInsByVersion)
{
    HeaderFields h;
    h.type = 151;
    h.textureID = 44;
    h.optionValue = 5;
    Objex* old = ReadRecord(10500, h, Square());
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->optionValue, 63);
    EXPECT_EQ(old->param2, 80.0f);
    EXPECT_EQ(old->param3, 2.0f);
    EXPECT_EQ(old->textureID, 0);
    EXPECT_EQ(old->altColor.green, 1);
    Objex* mid = ReadRecord(11100, h, Square());
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->param4, 75.0f);
    EXPECT_EQ(mid->param5, 25.0f);
    EXPECT_EQ(mid->textureID, 44);
    Objex* current = ReadRecord(11200, h, Square());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->param4, 2.0f);
    EXPECT_EQ(current->param5, 3.0f);
}

// Read at 10900, the reference is resolved into the entry's colour and scale and the slot becomes
// 0. At 11200 the reference itself is kept.
TEST_F(ObjectHeaderTest, PaletteReferencesResolveOnlyForFilesWithoutPalettes)
{
    PaletteList* entry = GetPaletteEntryFromRefID(1);
    ASSERT_NE(entry, nullptr);
    entry->kind = kPaletteEntryColor;
    entry->color = Rgb(200, 100, 50);
    entry->textureScale = {40, 30};
    Objex* o = MakeObject(kRectangleObj, layer);
    o->textureID2 = PaletteReferenceID(1);
    Objex* at10900 = RoundTrip(o, 10900);
    ASSERT_NE(at10900, nullptr);
    EXPECT_EQ(at10900->textureID2, 0);
    // An 8-bit channel is widened by 257, so 200, 100, 50 become 51400, 25700, 12850.
    EXPECT_TRUE(at10900->color2 == Rgb(200 * 257, 100 * 257, 50 * 257));
    EXPECT_EQ(at10900->textureScale2.x, 40);
    Objex* at11200 = RoundTrip(o, 11200);
    ASSERT_NE(at11200, nullptr);
    EXPECT_EQ(at11200->textureID2, PaletteReferenceID(1));
    DeleteObj(o);
}

// The same record is read three times, each time in another situation: its identifiers free, its
// identifiers taken, and gUpdateID set.
TEST_F(ObjectHeaderTest, IdentifiersOnOpeningPastingAndDrops)
{
    Objex* o = MakeObject(kRectangleObj, layer);
    const uint32_t storedObject = o->objectID;
    const uint32_t storedPoint = o->firstPoint->pointID;
    // The counters are noted after the object was made, so they hold the next identifiers to be
    // given out.
    const uint32_t objects = document->itsDocState->nextObjectID;
    const uint32_t points = document->itsDocState->nextPointID;
    const Bytes bytes = WriteWith(11200, [o] { WriteAnObject(o); });
    // Frees the stored identifiers; otherwise the first read would already have to replace them.
    DeleteObj(o);

    SetInput(Bytes(bytes.begin() + 2, bytes.end()), 11200);
    Objex* opened = ReadAnObject(layer, true);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->objectID, storedObject);
    EXPECT_EQ(opened->firstPoint->pointID, storedPoint);
    // Keeping stored identifiers uses up none, so the counters stand still.
    EXPECT_EQ(document->itsDocState->nextObjectID, objects);
    EXPECT_EQ(document->itsDocState->nextPointID, points);

    // The stored identifiers are now taken: a second read gets fresh ones.
    SetInput(Bytes(bytes.begin() + 2, bytes.end()), 11200);
    Objex* again = ReadAnObject(layer, true);
    ASSERT_NE(again, nullptr);
    // The stored number is taken, so the object gets the counter's value from before.
    EXPECT_EQ(again->objectID, objects);
    EXPECT_NE(again->firstPoint->pointID, storedPoint);

    ScopedGlobal<uint8_t> update(gUpdateID, 1);
    const uint32_t next = document->itsDocState->nextObjectID;
    SetInput(Bytes(bytes.begin() + 2, bytes.end()), 11200);
    Objex* dropped = ReadAnObject(layer, true);
    ASSERT_NE(dropped, nullptr);
    // With gUpdateID set, the new object takes the counter's current value, and the counter then
    // moves on by exactly one.
    EXPECT_EQ(dropped->objectID, next);
    EXPECT_EQ(document->itsDocState->nextObjectID, next + 1);
}

// Records that each reader takes in one run and records that leave that form
// in every way (a trim with a profile or a custom texture, a wall side
// without a record, custom and -1 textures in points, headers and door
// sides, a window of parts, a side profile, names, a group), at the
// versions that have runs. Each is read whole and cut at every length, with
// the runs (with the byte shuffle where the processor has it, and without)
// and value by value: the same answer, the same place in the
// stream, the same counters and the same object (as it saves again).
TEST_F(ObjectHeaderTest, RecordsReadInOneRunAsValueByValueWholeOrCut)
{
    std::string path = "/textures/brick.jpg";
    const int32_t custom = NewCustomTextureID(path);
    ASSERT_GE(custom, kFirstCustomTextureID);
    // Builds a wall of three points with trims on both sides and a door, a window and a component
    // attached in that order. The change callback then alters one aspect, so each wall leaves the
    // plain form in its own way.
    const auto wall = [this](int seed, const auto& change) {
        Objex* o = every_kind::AddTopObject(kWallObj, layer, seed, 3);
        int i = 0;
        for (Poinz* p = o->firstPoint; p; p = p->next, ++i) {
            p->leftTrim = reinterpret_cast<intptr_t>(every_kind::MakeTrim(i, nullptr));
            p->rightTrim = reinterpret_cast<intptr_t>(every_kind::MakeTrim(i + 1, nullptr));
        }
        every_kind::AttachOn(o, every_kind::MakePiece(kDoorObj, layer, seed), 503, 0);
        every_kind::AttachOn(o, every_kind::MakePiece(kWindowObj, layer, seed + 1), 0, 1);
        every_kind::AttachOn(o, every_kind::MakePiece(kComponentObj, layer, seed + 2), 0, 0);
        change(o);
        return o;
    };
    const auto trimOf = [](Objex* o, int point, bool right) {
        Poinz* p = o->firstPoint;
        for (int i = 0; i < point; ++i)
            p = p->next;
        return reinterpret_cast<TrimRecord*>(right ? p->rightTrim : p->leftTrim);
    };
    // Index 0 is the door, 1 the window and 2 the component, following the order of attachment
    // above. The index is not checked, so it has to stay within 0 to 2.
    const auto opening = [](Objex* o, int index) {
        Objex* child = o->firstChild;
        for (int i = 0; i < index; ++i)
            child = child->next;
        return static_cast<AttachmentRecord*>(child->typeData);
    };
    const std::vector<Objex*> objects = {
        wall(1, [](Objex*) {}),
        wall(2, [&](Objex* o) { trimOf(o, 1, false)->baseProfile = every_kind::MakePiece(kClosedPolygonObj, layer, 9);
                                trimOf(o, 1, false)->baseKind = kCustomTrimProfile; }),
        wall(3, [&](Objex* o) { trimOf(o, 2, true)->topProfile = every_kind::MakePiece(kOpenPolygonObj, layer, 5);
                                trimOf(o, 2, true)->topKind = kCustomTrimProfile; }),
        wall(4, [&](Objex* o) { trimOf(o, 0, true)->slotTextureID[3] = custom; }),
        wall(5, [&](Objex* o) { trimOf(o, 2, false)->slotTextureID[4] = -1; }),
        wall(6, [&](Objex* o) {
            // The field is set to 0 in the same step that hands over the record, so the point is
            // left without a trim and not with a stale address.
            DeleteTrimRecord(std::exchange(o->firstPoint->leftTrim, 0));
            o->firstPoint->next->rightTextureID = custom;
            o->firstPoint->next->next->leftTextureID = -1;
        }),
        wall(7, [&](Objex* o) {
            opening(o, 0)->sideTwoTextureID = custom;
            opening(o, 1)->sideOneCustom = 1;  // without its profile
            SetObjectName(o, "Caf\xc3\xa9");
        }),
        wall(8, [&](Objex* o) {
            // The window becomes one made of parts, and the door gets a side profile, so a single
            // wall covers nested objects at two places.
            AttachmentRecord* window = opening(o, 1);
            window->style = 626;
            window->partLists[0] = every_kind::MakePiece(61, layer, 3, o->firstChild->next);
            opening(o, 0)->sideTwoCustom = 1;
            opening(o, 0)->sideTwoProfile = every_kind::MakePiece(kOpenPolygonObj, layer, 4);
            opening(o, 2)->sideOneTextureID = -1;
        }),
        [&] {
            Objex* room = every_kind::AddTopObject(kFloorObj, layer, 10);
            room->textureID3 = custom;
            return room;
        }(),
        [&] {
            Objex* room = every_kind::AddTopObject(kFloorObj, layer, 11);
            room->textureID5 = -1;
            SetObjectName(room, "Kitchen");
            return room;
        }(),
        [&] {
            Objex* roof = every_kind::AddTopObject(kRoofObj, layer, 12);
            every_kind::RoofAttachOn(roof, every_kind::MakePiece(kSkylightObj, layer, 12), 800);
            return roof;
        }(),
        [&] {
            Objex* text = every_kind::AddTopObject(kStandardTextObj, layer, 13, 1);
            text->optionValue = 0;
            text->typeData = every_kind::NewText("K\xc3\xbc" "che");
            return text;
        }(),
        [&] {
            Objex* group = every_kind::AddTopObject(kGroupObj, layer, 14, 0);
            group->ownerToolID = 111;
            Objex* child = MakeObject(kRectangleObj, layer);
            every_kind::Decorate(child, 15);
            AppendChildToObject(child, group);
            return group;
        }(),
        every_kind::AddTopObject(kDimensionObj, layer, 16, 2),
    };
    // Runs after all the changes above and before the first write, so the records hold the settled
    // state.
    for (Objex* o : objects)
        every_kind::SettleObject(o);
    // Keeps the bytes only; the objects they came from are deleted before any of them is read.
    struct Record {
        int32_t version;
        Bytes bytes;
        bool group;  // its members are records of their own, after it
    };
    std::vector<Record> records;
    // The 14 objects at six versions give 84 records.
    for (const int32_t version : {10500, 10800, 10900, 11000, 11100, 11200}) {
        for (Objex* o : objects) {
            const Bytes bytes = WriteWith(version, [o] { WriteAnObject(o); });
            records.push_back({version, Bytes(bytes.begin() + 2, bytes.end()), o->type == kGroupObj});
        }
    }
    // With the originals gone, their stored identifiers are free again, so the reader can keep
    // them.
    DeleteDocumentObjects(document);
    DocState* const settings = document->itsDocState;
    // Starting values for each read, taken once here because the reads move the counters.
    const uint32_t nextObject = settings->nextObjectID;
    const uint32_t nextPoint = settings->nextPointID;

    // All that two ways of reading have to agree on. Comparing the object in its saved form avoids
    // comparing addresses, which differ from read to read.
    struct Outcome {
        bool failed = false;
        uint32_t at = 0;
        uint32_t nextObject = 0;
        uint32_t nextPoint = 0;
        Bytes saved;  // empty without an object
        bool operator==(const Outcome&) const = default;
    };
    const auto read = [&](const Bytes& bytes, int32_t version) {
        // Without this reset, identifiers given out by one read would change the outcome of the
        // next, and equal readers would seem to differ.
        settings->nextObjectID = nextObject;
        settings->nextPointID = nextPoint;
        SetInput(bytes, version);
        // The object is not put on the layer (false), so it has to be deleted at the end of this
        // lambda.
        Objex* object = ReadAnObject(layer, false);
        Outcome outcome{StreamReadFailed(), gInDataBufferPos, settings->nextObjectID, settings->nextPointID, {}};
        // Saved at 11200 whatever version was read, so that fields filled in for old versions are
        // part of the comparison.
        if (object)
            outcome.saved = WriteWith(11200, [object] { WriteAnObject(object); });
        DeleteObj(object);
        return outcome;
    };
    int wholeReads = 0;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const auto& [version, bytes, group] = records[r];
        // The bound is inclusive: length 0 is an empty stream and the last turn is the whole
        // record.
        for (std::size_t length = 0; length <= bytes.size(); ++length) {
            const Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
            const Outcome inRuns = read(cut, version);
            Outcome swapped;
            {
                // The guard lives only in this block, so the next read goes back to the default
                // way.
                ScopedPlainByteSwaps plainSwaps;
                swapped = read(cut, version);
            }
            Outcome valueByValue;
            {
                ScopedValueByValueReads plain;
                valueByValue = read(cut, version);
            }
            // ASSERT ends the test at the first difference, since one fault would otherwise be
            // reported again for a long series of cuts.
            ASSERT_EQ(inRuns, valueByValue) << "record " << r << " (version " << version << ") cut to " << length
                                            << " of " << bytes.size() << " bytes";
            ASSERT_EQ(swapped, valueByValue) << "record " << r << " (version " << version << ") cut to " << length
                                             << ", without the byte shuffle";
            if (length == bytes.size()) {
                EXPECT_FALSE(inRuns.failed) << "record " << r;
                // The reader stops after the group's own record and leaves the members unread, so
                // the position cannot be the end there.
                if (!group) {
                    EXPECT_EQ(inRuns.at, bytes.size()) << "record " << r;
                }
                wholeReads += !inRuns.saved.empty();
            }
        }
    }
    // Guards against a test that passes because every reader refuses: each whole record must
    // really yield an object.
    EXPECT_EQ(wholeReads, static_cast<int>(records.size()));
}

// Every value of a point and of its trim records, its links and its
// object's count and hint, as bytes: two reads made the same points when
// these are the same.
void AppendValues(Bytes* out, const void* value, std::size_t size)
{
    // Copying the bytes compares floats bit by bit, so a NaN equals itself and 0 differs from -0.
    const auto* bytes = static_cast<const uint8_t*>(value);
    out->insert(out->end(), bytes, bytes + size);
}
// Appends one field to a local named out. Going field by field leaves out padding and pointers,
// which may differ between equal points.
#define VALUE(record, field) AppendValues(&out, &(record)->field, sizeof((record)->field))

void AppendTrimValues(Bytes& out, const TrimRecord* trim)
{
    // The leading byte tells a missing record from one that holds zeros.
    out.push_back(trim != nullptr);
    if (!trim)
        return;
    VALUE(trim, baseKind);
    VALUE(trim, topKind);
    // A profile's address differs from read to read, so only its presence goes in. Its content is
    // covered by the saved bytes compared beside these.
    out.push_back(trim->baseProfile != nullptr);
    out.push_back(trim->topProfile != nullptr);
    VALUE(trim, slotTextureID);
    VALUE(trim, slotColor);
    VALUE(trim, slotScale);
}

// A point record holds these and no more: a new field must be read (and
// compared here) as the others.
static_assert(sizeof(Poinz) == 192);

Bytes PointValues(const Objex* object)
{
    Bytes out;
    const Poinz* previous = nullptr;
    int32_t count = 0;
    for (const Poinz* p = object->firstPoint; p; previous = p, p = p->next, ++count) {
        // Checks the links from both sides: each point must name its object as owner and the point
        // visited before it as prev.
        out.push_back(p->owner == object && p->prev == previous);
        VALUE(p, kind);
        VALUE(p, selected);
        VALUE(p, detectable);
        VALUE(p, locked);
        VALUE(p, inTangent);
        VALUE(p, position);
        VALUE(p, outTangent);
        VALUE(p, extraVector);
        VALUE(p, leftTextureID);
        VALUE(p, rightTextureID);
        VALUE(p, textureU);
        VALUE(p, textureV);
        VALUE(p, lengthAlongRing);
        VALUE(p, ringLength);
        VALUE(p, leftColor);
        VALUE(p, rightColor);
        VALUE(p, segmentBaseElevation);
        VALUE(p, topStyle);
        VALUE(p, dimensionMethod);
        VALUE(p, dimensionFlipped);
        VALUE(p, segmentFlags);
        // In a wall these two fields are addresses, so the records behind them are compared; in
        // other kinds they are plain values.
        if (object->type == kWallObj) {
            AppendTrimValues(out, reinterpret_cast<const TrimRecord*>(p->leftTrim));
            AppendTrimValues(out, reinterpret_cast<const TrimRecord*>(p->rightTrim));
        } else {
            VALUE(p, leftTrim);
            VALUE(p, rightTrim);
        }
        VALUE(p, startHeight);
        VALUE(p, pitchA);
        VALUE(p, pitchB);
        VALUE(p, endHeight);
        VALUE(p, heightD);
        VALUE(p, pointSpareLong);
        VALUE(p, pointSpareShort);
        VALUE(p, leftTextureScale);
        VALUE(p, rightTextureScale);
        VALUE(p, pointID);
    }
    VALUE(object, pointCount);
    // After the loop, previous is the last point. The hint may be null, but if it is set it must
    // point there.
    out.push_back(object->lastPointHint == nullptr || object->lastPointHint == previous);
    out.push_back(count == 0 || LastPoint(const_cast<Objex*>(object)) == previous);
    return out;
}
#undef VALUE

// Records taken and given back with every byte set, so that a reader that
// left a value unset would show it.
void SoilPoolRooms(RecordPool& pool, std::size_t size)
{
    std::vector<void*> rooms;
    // All the rooms are taken before any is given back. Returning each at once could hand out the
    // same one again and again.
    for (int i = 0; i < 64; ++i) {
        if (void* room = pool.Take()) {
            // A nonzero pattern is used because a field left unset in zeroed memory could pass for
            // one that was set to 0.
            std::memset(room, 0xA5, size);
            rooms.push_back(room);
        }
    }
    for (void* room : rooms)
        pool.GiveBack(room);
}

// An object's record bytes but for its name's address (`name` holds the name).
struct ObjectBytes {
    Bytes record;
    std::string name;
    bool operator==(const ObjectBytes&) const = default;
};
ObjectBytes BytesOf(Objex* o)
{
    ObjectBytes out{{}, o->name ? o->name : ""};
    // The name is taken out while the record is copied and put back afterwards. Its address would
    // differ between equal objects, so only its text is kept for the comparison.
    char* const name = std::exchange(o->name, nullptr);
    // Copies the whole record, padding included, which is stricter than comparing fields.
    AppendValues(&out.record, o, sizeof(Objex));
    o->name = name;
    return out;
}

// The three ways a header is read: the byte shuffle where the processor has
// it, plain byte swaps, and value by value.
enum class HeaderReads { kShuffled, kSwapped, kValueByValue };
constexpr HeaderReads kEveryHeaderRead[] = {HeaderReads::kShuffled, HeaderReads::kSwapped, HeaderReads::kValueByValue};

// Selects one way of reading for its own lifetime. With kShuffled neither guard is engaged, so the
// default applies.
class ScopedHeaderReads {
public:
    explicit ScopedHeaderReads(HeaderReads reads)
    {
        if (reads == HeaderReads::kSwapped)
            swapped_.emplace();
        if (reads == HeaderReads::kValueByValue)
            valueByValue_.emplace();
    }

private:
    std::optional<ScopedPlainByteSwaps> swapped_;
    std::optional<ScopedValueByValueReads> valueByValue_;
};

// A header read into a fresh object, whose header's fields were left unset,
// leaves every byte of it (padding too) as a read into an object made whole
// first: over versions, kinds (a group, named objects, custom and -1
// textures in the slots, a text), every cut, with the byte shuffle where
// the processor has it, without, and value by value, in rooms that held
// other values before.
TEST_F(ObjectHeaderTest, HeadersReadIntoFreshObjectsAsIntoWholeOnes)
{
    DocState* const settings = document->itsDocState;
    // The rooms are dirtied before each of the two creations, so that both objects start from the
    // same leftovers.
    SoilPoolRooms(ObjectPool(), sizeof(Objex));
    Objex* whole = CreateReadObject(layer);
    ASSERT_NE(whole, nullptr);
    SoilPoolRooms(ObjectPool(), sizeof(Objex));
    Objex* fresh = CreateHeaderReadObject(layer);
    ASSERT_NE(fresh, nullptr);
    // CreateHeaderReadObject leaves the header's fields unset, and this call supplies them. The
    // two steps together must equal what CreateReadObject does in one.
    SetReadObjectHeaderFields(fresh, settings);
    // Each object was given an identifier of its own, which is the one difference that is expected
    // here.
    fresh->objectID = whole->objectID;
    EXPECT_EQ(BytesOf(fresh), BytesOf(whole));
    DeleteObj(whole);
    DeleteObj(fresh);

    std::string path = "/textures/slate.jpg";
    const int32_t custom = NewCustomTextureID(path);
    const std::vector<Objex*> objects = {
        every_kind::AddTopObject(kWallObj, layer, 1, 2),
        [&] {
            Objex* room = every_kind::AddTopObject(kFloorObj, layer, 2);
            room->textureID3 = custom;
            room->textureID5 = -1;
            return room;
        }(),
        [&] {
            Objex* room = every_kind::AddTopObject(kFloorObj, layer, 3);
            SetObjectName(room, "Pantry");
            return room;
        }(),
        [&] {
            Objex* text = every_kind::AddTopObject(kStandardTextObj, layer, 4, 1);
            text->optionValue = 0;
            text->typeData = every_kind::NewText("Hall");
            return text;
        }(),
        [&] {
            Objex* group = every_kind::AddTopObject(kGroupObj, layer, 5, 0);
            group->ownerToolID = 111;
            return group;
        }(),
    };
    for (Objex* o : objects)
        every_kind::SettleObject(o);
    struct Header {
        int32_t version;
        Bytes bytes;
    };
    std::vector<Header> headers;
    // Only the header is written, without tag or points, at seven versions for five objects, which
    // makes 35 headers.
    for (const int32_t version : {10300, 10400, 10450, 10500, 10800, 11000, 11200}) {
        for (Objex* o : objects)
            headers.push_back({version, WriteWith(version, [o] { WriteObjectInfo(o); })});
    }
    DeleteDocumentObjects(document);
    const uint32_t nextObject = settings->nextObjectID;

    struct Outcome {
        bool ok = false;
        bool failed = false;
        uint32_t at = 0;
        uint32_t nextObject = 0;
        ObjectBytes object;
        bool operator==(const Outcome&) const = default;
    };
    const auto read = [&](const Bytes& bytes, int32_t version, bool intoFresh) {
        settings->nextObjectID = nextObject;
        SoilPoolRooms(ObjectPool(), sizeof(Objex));
        SetInput(bytes, version);
        // The pairs belong together: a fresh object is read by ReadNewObjectInfo, which has to
        // deal with fields not yet set, and a whole one by ReadObjectInfo.
        Objex* o = intoFresh ? CreateHeaderReadObject(layer) : CreateReadObject(layer);
        Outcome outcome;
        outcome.ok = intoFresh ? ReadNewObjectInfo(o) : ReadObjectInfo(o);
        outcome.failed = StreamReadFailed();
        outcome.at = gInDataBufferPos;
        outcome.nextObject = settings->nextObjectID;
        // Taken after failed reads too, so the state an object is left in by a cut header must
        // also be the same.
        outcome.object = BytesOf(o);
        DeleteObj(o);
        return outcome;
    };
    for (const HeaderReads reads : kEveryHeaderRead) {
        // The guard spans both reads, so each comparison is between two kinds of object read in
        // the same way.
        const ScopedHeaderReads readsAs(reads);
        for (std::size_t h = 0; h < headers.size(); ++h) {
            const auto& [version, bytes] = headers[h];
            for (std::size_t length = 0; length <= bytes.size(); ++length) {
                const Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
                ASSERT_EQ(read(cut, version, true), read(cut, version, false))
                    << "header " << h << " (version " << version << ") cut to " << length << " of "
                    << bytes.size() << " bytes, reads " << static_cast<int>(reads);
            }
        }
    }
}

// A header read into an object that has a name leaves it the name the
// record holds: none for a record without one, whichever way it is read
// (a fresh object has none to lose).
TEST_F(ObjectHeaderTest, AHeaderWithoutANameTakesAnOldNameAway)
{
    Objex* source = every_kind::AddTopObject(kFloorObj, layer, 3);
    every_kind::SettleObject(source);
    // The record must hold no name, so one that AddTopObject might have given is removed first.
    SetObjectName(source, nullptr);
    const Bytes bytes = WriteWith(11200, [source] { WriteObjectInfo(source); });
    for (const HeaderReads reads : kEveryHeaderRead) {
        SCOPED_TRACE(static_cast<int>(reads));
        const ScopedHeaderReads readsAs(reads);
        Objex* o = CreateReadObject(layer);
        ASSERT_NE(o, nullptr);
        // The old name has to vanish although the record says nothing about it. A reader that acts
        // only when a name is stored would leave it.
        SetObjectName(o, "Pantry");
        SetInput(bytes, 11200);
        EXPECT_TRUE(ReadObjectInfo(o));
        EXPECT_EQ(o->name, nullptr);
        DeleteObj(o);
    }
}

// Points read in a document's read (under its identifier check) come out as
// the value by value reader makes them: over the kinds of point records
// (outside walls, walls with and without trim records, a trim with a
// profile, a custom texture, both amid runs of plain ones), stored
// identifiers (kept, repeated, 0, past the counter, in use elsewhere),
// counters (0, 1, the top), damaged values and counts and every cut of
// every record, and in records that held other values before; with the
// byte shuffle where the processor has it, and without.
TEST_F(ObjectHeaderTest, PointRunsReadAsValueByValueInADocumentRead)
{
    std::string path = "/textures/stone.jpg";
    const int32_t custom = NewCustomTextureID(path);
    constexpr int32_t kDamagedTexture = 19763;     // made -1 (a custom texture) in the bytes
    constexpr int32_t kDamagedKind = 0x00FEDCBA;     // made a profile kind in the bytes
    // Plain walls with a trim on both sides of each point. The cases below remove or change single
    // trims, so an irregular point stands among regular ones.
    const auto wall = [this](int seed, int points) {
        Objex* o = every_kind::AddTopObject(kWallObj, layer, seed, points);
        int i = 0;
        for (Poinz* p = o->firstPoint; p; p = p->next, ++i) {
            p->leftTrim = reinterpret_cast<intptr_t>(every_kind::MakeTrim(i, nullptr));
            p->rightTrim = reinterpret_cast<intptr_t>(every_kind::MakeTrim(i + 1, nullptr));
        }
        return o;
    };
    // Stays on the layer throughout, since it is not among the cases that are deleted. Its point
    // holds identifier 7, so a stored 7 is in use elsewhere.
    Objex* keeper = every_kind::AddTopObject(kRectangleObj, layer, 40);
    keeper->firstPoint->pointID = 7;
    struct Case {
        Objex* object;
        int32_t damaged = 0;  // the value made damaged in the bytes
    };
    std::vector<Case> cases;
    cases.push_back({every_kind::AddTopObject(kFloorObj, layer, 1, 5)});
    cases.push_back({wall(2, 3)});
    {
        Objex* o = wall(3, 4);
        // Point 1 loses its left trim and point 3 its right one, so a run of wall points is broken
        // on each side.
        DeleteTrimRecord(std::exchange(PointAt(o, 1)->leftTrim, 0));
        DeleteTrimRecord(std::exchange(PointAt(o, 3)->rightTrim, 0));
        cases.push_back({o});
    }
    {
        Objex* o = wall(4, 3);
        auto* trim = reinterpret_cast<TrimRecord*>(PointAt(o, 1)->rightTrim);
        trim->baseProfile = every_kind::MakePiece(kClosedPolygonObj, layer, 9);
        trim->baseKind = kCustomTrimProfile;
        reinterpret_cast<TrimRecord*>(PointAt(o, 2)->leftTrim)->slotTextureID[2] = custom;
        cases.push_back({o});
    }
    {
        Objex* o = every_kind::AddTopObject(kClosedPolygonObj, layer, 5, 4);
        PointAt(o, 1)->rightTextureID = custom;
        PointAt(o, 2)->leftTextureID = -1;
        cases.push_back({o});
    }
    {
        Objex* o = every_kind::AddTopObject(kOpenPolygonObj, layer, 6, 6);
        // In turn: a first 5 that can be kept, a repeated 5, a 0, a number far past the counter,
        // the 7 held by keeper, and a 6.
        const uint32_t stored[] = {5, 5, 0, 0x7FFFFFF0u, 7, 6};
        int i = 0;
        for (Poinz* p = o->firstPoint; p; p = p->next)
            p->pointID = stored[i++];
        cases.push_back({o});
    }
    {
        Objex* o = every_kind::AddTopObject(kFloorObj, layer, 7, 4);
        // An ordinary identifier now, so that it is written as a plain long; its four bytes are
        // found and overwritten further down.
        PointAt(o, 2)->leftTextureID = kDamagedTexture;
        cases.push_back({o, kDamagedTexture});
    }
    {
        Objex* o = wall(8, 3);
        reinterpret_cast<TrimRecord*>(PointAt(o, 1)->leftTrim)->baseKind = kDamagedKind;
        cases.push_back({o, kDamagedKind});
    }
    for (const Case& c : cases)
        every_kind::SettleObject(c.object);

    struct Record {
        int32_t version;
        Bytes bytes;
    };
    std::vector<Record> records;
    int damagedRecords = 0;
    for (const int32_t version : {10500, 10900, 11200}) {
        for (const Case& c : cases) {
            Bytes bytes = WriteWith(version, [&c] { WriteAnObject(c.object); });
            // Removes the tag, which ReadAnObject does not read.
            bytes.erase(bytes.begin(), bytes.begin() + 2);
            if (c.damaged != 0) {
                // High byte first, as the record stores its longs: 19763 is 00 00 4D 33.
                const uint8_t value[4] = {static_cast<uint8_t>(c.damaged >> 24), static_cast<uint8_t>(c.damaged >> 16),
                                          static_cast<uint8_t>(c.damaged >> 8), static_cast<uint8_t>(c.damaged)};
                // Where the layout stores the value as it is.
                const auto at = std::search(bytes.begin(), bytes.end(), value, value + 4);
                const int32_t marker = c.damaged == kDamagedKind ? kCustomTrimProfile : -1;
                // Writes the marker in the same byte order. For the texture it is -1, so four FF
                // bytes stand where a path's length and text would have to follow.
                for (int i = 0; at != bytes.end() && i < 4; ++i)
                    at[i] = static_cast<uint8_t>(marker >> (24 - 8 * i));
                // If the value was not found, the record stays as it is and is not counted, which
                // the check at the end would reveal.
                damagedRecords += at != bytes.end();
            }
            records.push_back({version, std::move(bytes)});
        }
    }
    // Counts that are damaged: below 0, past what the bytes can hold.
    for (const int32_t count : {-1, INT32_MIN, 100000, 3}) {
        // Each record has room for two points only. The count of 3 is the subtle case, being just
        // one more than the bytes can hold.
        ByteBuilder bytes;
        AppendHeader(bytes, 11200, HeaderFields{});
        bytes.L(count);
        AppendPoint(bytes, 11200, PointFields{});
        AppendPoint(bytes, 11200, PointFields{});
        records.push_back({11200, bytes.bytes});
    }
    // Frees the identifiers stored in the records; keeper is not in the list and holds on to its
    // 7.
    for (const Case& c : cases)
        DeleteObj(c.object);
    DocState* const settings = document->itsDocState;
    const uint32_t nextObject = settings->nextObjectID;
    const uint32_t nextPoint = settings->nextPointID;

    struct Outcome {
        bool failed = false;
        uint32_t at = 0;
        uint32_t nextObject = 0;
        uint32_t nextPoint = 0;
        Bytes points;
        Bytes saved;  // empty without an object
        bool operator==(const Outcome&) const = default;
    };
    // The counter is a parameter because the reader has to decide which stored point identifiers
    // to keep, and the test tries that with extreme values.
    const auto read = [&](const Bytes& bytes, int32_t version, uint32_t counter) {
        // Both pools are dirtied before each read, so a run that skips a field leaves the pattern
        // where the other reader has a value.
        SoilPoolRooms(PointPool(), sizeof(Poinz));
        SoilPoolRooms(TrimRecordPool(), sizeof(TrimRecord));
        settings->nextObjectID = nextObject;
        settings->nextPointID = counter;
        SetInput(bytes, version);
        Objex* object = nullptr;
        {
            // The check covers the read alone. It has ended before the object is compared and
            // saved.
            ScopedIdentifierCheck identifiers;
            object = ReadAnObject(layer, false);
        }
        Outcome outcome{StreamReadFailed(), gInDataBufferPos, settings->nextObjectID, settings->nextPointID, {}, {}};
        if (object) {
            // This is never empty when there is an object, since the count and two flags are added
            // even without points. The caller uses that to tell whether one was read.
            outcome.points = PointValues(object);
            outcome.saved = WriteWith(11200, [object] { WriteAnObject(object); });
        }
        DeleteObj(object);
        return outcome;
    };
    // Runs the same bytes in all three ways and returns the first outcome, so that the caller can
    // count the objects.
    const auto compare = [&](const Bytes& bytes, int32_t version, uint32_t counter, const std::string& where) {
        const Outcome inRuns = read(bytes, version, counter);
        Outcome swapped;
        {
            ScopedPlainByteSwaps plainSwaps;
            swapped = read(bytes, version, counter);
        }
        Outcome valueByValue;
        {
            ScopedValueByValueReads plain;
            valueByValue = read(bytes, version, counter);
        }
        EXPECT_EQ(inRuns, valueByValue) << where;
        EXPECT_EQ(swapped, valueByValue) << where << " (runs without the byte shuffle)";
        return inRuns;
    };
    int whole = 0;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const auto& [version, bytes] = records[r];
        const std::string where = "record " + std::to_string(r) + " (version " + std::to_string(version) + ")";
        // Besides the ordinary counter, this tries 0, 1 and the two highest values, where handing
        // out further identifiers reaches the end of the range.
        for (const uint32_t counter : {nextPoint, 0u, 1u, UINT32_MAX - 1, UINT32_MAX})
            whole += !compare(bytes, version, counter, where + " counter " + std::to_string(counter)).points.empty();
        // Stops short of the whole length, which the loop above has already covered.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
            compare(cut, version, nextPoint, where + " cut to " + std::to_string(length));
            // The comparisons use EXPECT and would carry on, so the test leaves by itself after
            // the first cut that differs.
            if (HasFailure())
                return;
        }
    }
    EXPECT_GT(whole, 0);
    // Two damaged cases at three versions make 6. A smaller number would mean that a value was not
    // found in the bytes and nothing was damaged.
    EXPECT_EQ(damagedRecords, 6);
}

// With gCabinetOpen set, a rectangle becomes a cabinet piece on the current plan, here 8. Groups
// and imported solids keep their kind and have plan bits of 4.
TEST_F(ObjectHeaderTest, CabinetFilesTurnPiecesIntoCabinetPieces)
{
    document->itsDocState->currentPlan = 8;
    ScopedGlobal<uint8_t> cabinet(gCabinetOpen, 1);
    for (int16_t type : {kRectangleObj, kGroupObj, kImportedSolidObj}) {
        HeaderFields h;
        h.type = type;
        // A group is given no points; the other kinds get the square.
        Objex* o = ReadRecord(11200, h, type == kGroupObj ? std::vector<PointFields>{} : Square());
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->type, type == kRectangleObj ? int16_t{kCabinetPieceObj} : type);
        EXPECT_EQ(o->planBits, type == kRectangleObj ? 8 : 4);
    }
}

// The count promises 100000 points but the bytes hold one. The read must fail as a whole: null
// result, failed stream and nothing on the layer.
TEST_F(ObjectHeaderTest, PointCountsBeyondTheBytesLeftFail)
{
    ByteBuilder bytes;
    HeaderFields h;
    AppendHeader(bytes, 11200, h);
    bytes.L(100000);
    AppendPoint(bytes, 11200, PointFields{});
    SetInput(bytes.bytes, 11200);
    EXPECT_EQ(ReadAnObject(layer, true), nullptr);
    EXPECT_TRUE(StreamReadFailed());
    EXPECT_EQ(layer->firstObject, nullptr);
}

// The stored counts are checked against the points actually read. A count of 9 is corrected to 4,
// and a ring count is kept only if it divides the points evenly: 2 is kept, while 0 and 3 become
// 1.
TEST_F(ObjectHeaderTest, StoredCountsThatDisagreeWithTheListAreReconciled)
{
    HeaderFields h;
    h.pointCount = 9;
    h.ringCount = 0;
    Objex* o = ReadRecord(11200, h, Square());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->pointCount, 4);
    EXPECT_EQ(o->ringCount, 1);
    h.pointCount = 4;
    h.ringCount = 2;
    Objex* rings = ReadRecord(11200, h, Square());
    ASSERT_NE(rings, nullptr);
    EXPECT_EQ(rings->ringCount, 2);
    h.ringCount = 3;
    Objex* uneven = ReadRecord(11200, h, Square());
    ASSERT_NE(uneven, nullptr);
    EXPECT_EQ(uneven->ringCount, 1);
}

// For text, optionValue is an address in memory, so a number from a file must not end up in it.
// Reading has to leave a different value that is not 0.
TEST_F(ObjectHeaderTest, TextObjectsNeverTakeTheStoredFontAddress)
{
    HeaderFields h;
    h.type = kStandardTextObj;
    h.optionValue = 0x12345678;
    ByteBuilder text;
    // The record's own data follows the points, and ReadRecord checks that all of it is consumed.
    text.L(0);
    text.Zeros(60);
    Objex* o = ReadRecord(11200, h, Square(), text.bytes);
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o->optionValue, 0x12345678);
    ASSERT_NE(o->optionValue, 0);
}

}  // namespace
