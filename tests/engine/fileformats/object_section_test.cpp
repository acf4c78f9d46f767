#include "engine/fileformats/object_section.h"
#include "engine/fileformats/object_validity.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/layer_record.h"
#include "engine/fileformats/object_header.h"
#include "engine/fileformats/stream_fields.h"
#include "engine/fileformats/type_data.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/globals.h"
#include "engine/model/document_lists.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/support_folders.h"
#include "engine/model/texture_coords.h"
#include "engine/model/view_state.h"
#include "tests/engine/fileformats/every_kind_design.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace every_kind;

class ObjectSectionTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        source = NewDocument();
        ASSERT_NE(source, nullptr);
    }

    void TearDown() override
    {
        for (DocumentModel* document : read_)
            DeleteDocumentObjects(document);
        DeleteDocumentObjects(source);
        EngineTest::TearDown();
    }

    static void Settle(Objex* o) { SettleObject(o); }

    Objex* AddTop(int16_t type, Layer* layer, int seed, int points = 4)
    {
        return AddTopObject(type, layer, seed, points);
    }

    void BuildEveryKind(bool withImages = true) { every_kind::BuildEveryKind(source, withImages); }

    Bytes WriteSource(int32_t version)
    {
        gCurDocument = source;
        return WriteWith(version, [] { DoWriteObjects(); });
    }

    // A new document without layers, with the source's identifier counters
    // (as its settings block would give them), read from the bytes.
    // With `ok` given, the caller frees the document.
    DocumentModel* ReadIntoNewDocument(const Bytes& bytes, int32_t version, bool* ok = nullptr)
    {
        DocumentModel* target = ok ? CreateDocumentModel() : NewDocument();
        if (!ok)
            read_.push_back(target);
        ClearDocumentLayers();
        target->itsDocState->nextObjectID = source->itsDocState->nextObjectID;
        target->itsDocState->nextPointID = source->itsDocState->nextPointID;
        SetInput(bytes, version);
        const bool read = DoReadObjects();
        if (ok)
            *ok = read;
        else
            EXPECT_TRUE(read);
        return target;
    }

    TempSupportRoot support_;
    std::vector<DocumentModel*> read_;
    DocumentModel* source = nullptr;
};

TEST_F(ObjectSectionTest, EveryKindComesBackFieldByField)
{
    BuildEveryKind();
    const Bytes bytes = WriteSource(11200);
    DocumentModel* target = ReadIntoNewDocument(bytes, 11200);
    EXPECT_EQ(gInDataBufferPos, bytes.size());
    ExpectSameLayers(source->itsLayers, target->itsLayers);
    EXPECT_EQ(target->itsDocState->nextObjectID, source->itsDocState->nextObjectID);
    EXPECT_EQ(target->itsDocState->nextPointID, source->itsDocState->nextPointID);
}

TEST_F(ObjectSectionTest, WritingWhatWasReadGivesTheSameBytes)
{
    BuildEveryKind(false);
    const Bytes bytes = WriteSource(11200);
    DocumentModel* target = ReadIntoNewDocument(bytes, 11200);
    gCurDocument = target;
    const Bytes again = WriteWith(11200, [] { DoWriteObjects(); });
    ASSERT_EQ(again.size(), bytes.size());
    const auto differ = std::mismatch(again.begin(), again.end(), bytes.begin());
    EXPECT_EQ(differ.first, again.end()) << "first difference at " << (differ.first - again.begin());
}

// Stores `value` as the option value of the object's record in the section
// (files from elsewhere may hold anything there, also for a text object).
void StoreOptionValue(Bytes* section, Objex* o, int32_t value)
{
    const Bytes record = WriteWith(11200, [o] { WriteAnObject(o); });
    const auto at = std::search(section->begin(), section->end(), record.begin(), record.end());
    ASSERT_NE(at, section->end());
    // The header ends with the option value, the name, the identifier and 9 bytes.
    const size_t header = WriteWith(11200, [o] { WriteObjectInfo(o); }).size();
    const size_t after = WriteWith(11200, [o] { WriteCountedText(o->name); }).size() + 4 + 9;
    const size_t offset = static_cast<size_t>(at - section->begin()) + 2 + header - after - 4;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ((*section)[offset + i], 0);
        (*section)[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (24 - 8 * i));
    }
}

TEST_F(ObjectSectionTest, EveryPrefixOfADamagedSectionFailsCleanly)
{
    // First in the section, where every cut is tried: a named text whose
    // stored option value is not 0. A cut in its name must not leave that
    // number where the text's font block is freed from.
    Objex* text = AddTop(kStandardTextObj, source->itsLayers, 3);
    text->optionValue = 0;
    text->typeData = NewText("abc");
    SetObjectName(text, "a label");
    BuildEveryKind();
    Bytes bytes = WriteSource(11200);
    StoreOptionValue(&bytes, text, 0x5EED);
    // Every cut ends the read with false and frees what was under way (the
    // sanitizer build checks the freeing).
    for (size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 64) {
        Bytes truncated(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        bool ok = true;
        DocumentModel* target = ReadIntoNewDocument(truncated, 11200, &ok);
        EXPECT_FALSE(ok) << "cut at " << cut;
        FreeDocument(target);
        gCurDocument = source;
    }
}

TEST_F(ObjectSectionTest, CorruptedCountsFailWithoutHugeAllocations)
{
    Layer* layer = source->itsLayers;
    Objex* wall = AddTop(kWallObj, layer, 1);
    AttachOn(wall, MakePiece(kDoorObj, layer, 2), 500, 1);
    Objex* text = AddTop(kStandardTextObj, layer, 3);
    text->optionValue = 0;
    text->typeData = NewText("abc");
    SetObjectName(text, "a label");
    const Bytes bytes = WriteSource(11200);
    // Overwrite each aligned 4-byte run with huge and negative values in turn:
    // point counts, name, text and path lengths, attachment counts all meet
    // them. A count or length that the rest of the section cannot hold fails
    // the read before anything is allocated for it (the sanitizer build
    // stops at a huge allocation); a read that succeeds has taken the whole
    // section and nothing beyond it.
    size_t failed = 0;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 2) {
        for (uint32_t value : {0x7FFFFFF0u, 0xFFFFFFF0u}) {
            Bytes damaged = bytes;
            for (int i = 0; i < 4; ++i)
                damaged[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
            bool ok = true;
            DocumentModel* target = ReadIntoNewDocument(damaged, 11200, &ok);
            if (ok)
                EXPECT_EQ(gInDataBufferPos, damaged.size()) << "damaged at " << at;
            else
                ++failed;
            FreeDocument(target);
            gCurDocument = source;
        }
    }
    EXPECT_GT(failed, 0u);
    // Among them the text's name length.
    const Bytes name = ByteBuilder().L(7).Text("a label").bytes;
    const auto found = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(found, bytes.end());
    for (uint32_t value : {0x7FFFFFF0u, 0xFFFFFFF0u}) {
        Bytes damaged = bytes;
        const size_t at = static_cast<size_t>(found - bytes.begin());
        for (int i = 0; i < 4; ++i)
            damaged[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
        bool ok = true;
        FreeDocument(ReadIntoNewDocument(damaged, 11200, &ok));
        gCurDocument = source;
        EXPECT_FALSE(ok) << std::hex << value;
    }
}

TEST_F(ObjectSectionTest, GroupChildrenAreBracketedAndComeBackAsChildren)
{
    Layer* layer = source->itsLayers;
    Objex* group = AddTop(kGroupObj, layer, 1, 0);
    Objex* a = MakeObject(kRectangleObj, layer);
    Objex* b = MakeObject(kOvalObj, layer);
    AppendChildToObject(a, group);
    AppendChildToObject(b, group);

    const auto record = [](Objex* o) {
        return WriteWith(11200, [o] {
            WriteShort(200);
            WriteObjectInfo(o);
            WriteObjectPoints(o);
            WriteObjectData(o);
        });
    };
    ByteBuilder expected;
    expected.Append(record(group)).S(202).Append(record(a)).Append(record(b)).S(203);
    EXPECT_EQ(WriteWith(11200, [group] { WriteAnObject(group); }), expected.bytes);

    DocumentModel* target = ReadIntoNewDocument(WriteSource(11200), 11200);
    Objex* read = target->itsLayers->firstObject;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->type, kGroupObj);
    EXPECT_EQ(read->next, nullptr);
    ASSERT_EQ(CountList(read->firstChild), 2);
    EXPECT_EQ(read->firstChild->parent, read);
    EXPECT_EQ(read->firstChild->next->type, kOvalObj);
    EXPECT_EQ(read->firstChild->layer, target->itsLayers);
}

TEST_F(ObjectSectionTest, NestedGroupsComeBackAsSiblingsUnderTheOuterGroup)
{
    Layer* layer = source->itsLayers;
    Objex* outer = AddTop(kGroupObj, layer, 1, 0);
    Objex* inner = MakeObject(kGroupObj, layer, 0);
    AppendChildToObject(inner, outer);
    AppendChildToObject(MakeObject(kRectangleObj, layer), inner);
    AppendChildToObject(MakeObject(kOvalObj, layer), inner);

    DocumentModel* target = ReadIntoNewDocument(WriteSource(11200), 11200);
    Objex* read = target->itsLayers->firstObject;
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(CountList(read->firstChild), 3);
    EXPECT_EQ(read->firstChild->type, kGroupObj);
    EXPECT_EQ(read->firstChild->firstChild, nullptr);
}

TEST_F(ObjectSectionTest, CabinetGroupCarriesItsStateAndElevation)
{
    Layer* layer = source->itsLayers;
    Objex* cabinet = AddTop(kGroupObj, layer, 1, 0);
    cabinet->subtype = kCabinetGroup;
    cabinet->baseElevation = 30.0f;
    auto* state = new CabinetState();
    state->kind = 42;
    state->elevation = 0.0f;
    cabinet->typeData = state;
    AppendChildToObject(MakeObject(kCabinetPieceObj, layer), cabinet);

    const Bytes bytes = WriteWith(11200, [cabinet] { WriteAnObject(cabinet); });
    const Bytes head = WriteWith(11200, [cabinet] {
        WriteShort(200);
        WriteObjectInfo(cabinet);
        WriteObjectPoints(cabinet);
        WriteObjectData(cabinet);
    });
    ASSERT_GT(bytes.size(), head.size() + 6 + 158);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    ByteBuilder marks;
    marks.S(206).L(164);
    EXPECT_TRUE(std::equal(marks.bytes.begin(), marks.bytes.end(), bytes.begin() + static_cast<long>(head.size())));
    EXPECT_EQ(bytes[bytes.size() - 2], 0);
    EXPECT_EQ(bytes[bytes.size() - 1], 207);

    DocumentModel* target = ReadIntoNewDocument(WriteSource(11200), 11200);
    Objex* read = target->itsLayers->firstObject;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->subtype, kCabinetGroup);
    EXPECT_EQ(read->baseElevation, 30.0f);
    ASSERT_NE(read->typeData, nullptr);
    EXPECT_EQ(static_cast<CabinetState*>(read->typeData)->kind, 42);
    EXPECT_EQ(static_cast<CabinetState*>(read->typeData)->elevation, 30.0f);
    EXPECT_EQ(CountList(read->firstChild), 1);
}

TEST_F(ObjectSectionTest, OlderVersionsLeaveOutWhatTheyCannotHold)
{
    Layer* layer = source->itsLayers;
    struct Case {
        int16_t type;
        int32_t subtype;
        int32_t firstVersion;
    };
    const Case cases[] = {{kFloorCutoutObj, 51, 11000}, {kGroupObj, 170, 11000}, {kGroupObj, 191, 11200},
                          {kGroupObj, kMeshGroup, 11200}, {kPlantObj, 153, 10750}, {kFloorCutoutObj, 0, 0},
                          {kGroupObj, kCabinetGroup, 0}};
    for (const Case& c : cases) {
        Objex* o = AddTop(c.type, layer, 1, c.type == kGroupObj ? 0 : 4);
        o->subtype = c.subtype;
        if (c.type == kGroupObj)
            AppendChildToObject(MakeObject(kRectangleObj, layer), o);
        for (int32_t version : {10700, 10750, 10800, 10900, 11000, 11100, 11200}) {
            ScopedGlobal<int32_t> at(sWriteVersion, version);
            EXPECT_EQ(ShouldWriteObject(o), version >= c.firstVersion) << c.type << "/" << c.subtype;
        }
        for (int32_t version : {10700, 10750, 10800, 10900, 11000, 11100, 11200}) {
            const Bytes bytes = WriteWith(version, [o] { WriteAnObject(o); });
            EXPECT_EQ(bytes.empty(), version < c.firstVersion) << c.type << "/" << c.subtype << " at " << version;
        }
    }
    Objex* ceilingGroup = AddTop(kGroupObj, layer, 2, 0);
    ceilingGroup->textureID = 185;
    EXPECT_TRUE(WriteWith(11100, [ceilingGroup] { WriteAnObject(ceilingGroup); }).empty());
    EXPECT_FALSE(WriteWith(11200, [ceilingGroup] { WriteAnObject(ceilingGroup); }).empty());
}

TEST_F(ObjectSectionTest, LayerRecordsSetTheViewAndLayersComeBackVisible)
{
    Layer* left = CreateLayer("X_LEFT", 0, 0, nullptr);
    AppendLayerToDocument(left);
    const Bytes bytes = WriteSource(11200);
    DocumentModel* target = ReadIntoNewDocument(bytes, 11200);
    EXPECT_EQ(target->itsDocState->viewOrientation, 3);
    EXPECT_EQ(gYViewAngle, 270.0f);
    EXPECT_EQ(gXViewAngle, 0.0f);
    Layer* last = target->itsLayers;
    while (last->next)
        last = last->next;
    EXPECT_STREQ(last->name, "X_LEFT");
    EXPECT_EQ(last->visible, 1);

    // A section that is only its end tag changes nothing.
    gXViewAngle = 33.0f;
    DocumentModel* empty = ReadIntoNewDocument(ByteBuilder().S(400).bytes, 11200);
    EXPECT_EQ(empty->itsLayers, nullptr);
    EXPECT_EQ(gXViewAngle, 33.0f);
}

TEST_F(ObjectSectionTest, ObjectsBeforeAnyLayerAreReadAndDropped)
{
    Objex* loose = MakeObject(kRectangleObj, source->itsLayers);
    const Bytes record = WriteWith(11200, [loose] { WriteAnObject(loose); });
    DeleteObj(loose);
    ByteBuilder section;
    Layer* named = source->itsLayers;
    section.Append(record).Append(WriteWith(11200, [named] { WriteALayer(named); })).S(400);
    DocumentModel* target = ReadIntoNewDocument(section.bytes, 11200);
    ASSERT_NE(target->itsLayers, nullptr);
    EXPECT_EQ(target->itsLayers->firstObject, nullptr);
}

TEST_F(ObjectSectionTest, ClipboardFormWritesSelectedObjectsAndSkipsToolGroups)
{
    Layer* layer = source->itsLayers;
    Objex* picked = AddTop(kRectangleObj, layer, 1);
    Objex* other = AddTop(kOvalObj, layer, 2);
    Objex* toolGroup = AddTop(kGroupObj, layer, 3, 0);
    toolGroup->ownerToolID = 111;
    Objex* member = MakeObject(kRectangleObj, layer);
    AppendChildToObject(member, toolGroup);
    for (Objex* o : {picked, member})
        for (Poinz* p = o->firstPoint; p; p = p->next)
            p->selected = 1;
    for (Poinz* p = other->firstPoint; p; p = p->next)
        p->selected = 0;

    gUseScrap = 1;
    gPrivateScrap.clear();
    gScrapIndex = 0;
    DoWriteObjects();
    ASSERT_FALSE(gPrivateScrap.empty());

    DocumentModel* target = NewDocument();
    read_.push_back(target);
    const uint32_t before = target->itsDocState->nextObjectID;
    gScrapIndex = 0;
    ClearStreamReadFailure();
    sInputVersion = 11200;
    EXPECT_TRUE(DoReadObjects());
    gUseScrap = 0;
    // Only the selected rectangle arrives; the tool's group goes with its member.
    Layer* current = target->itsCurLayer;
    ASSERT_EQ(CountObjects(current), 1);
    EXPECT_EQ(current->firstObject->type, kRectangleObj);
    // Pasted objects keep the identifiers they were created with.
    EXPECT_GE(current->firstObject->objectID, before);
    EXPECT_EQ(target->itsDocState->viewOrientation, 2);
}

TEST_F(ObjectSectionTest, StoredIdentifiersThatCollideAreReplaced)
{
    Layer* layer = source->itsLayers;
    Objex* a = AddTop(kRectangleObj, layer, 1);
    Objex* b = AddTop(kOvalObj, layer, 2);
    b->objectID = a->objectID;
    b->firstPoint->pointID = a->firstPoint->pointID;
    DocumentModel* target = ReadIntoNewDocument(WriteSource(11200), 11200);
    Objex* ra = target->itsLayers->firstObject;
    Objex* rb = ra->next;
    EXPECT_EQ(ra->objectID, a->objectID);
    EXPECT_NE(rb->objectID, ra->objectID);
    EXPECT_NE(rb->firstPoint->pointID, ra->firstPoint->pointID);
    EXPECT_LT(rb->objectID, target->itsDocState->nextObjectID);
}

// The counters decide which identifiers the check keeps as bits; a counter
// far beyond what the file could hold (a damaged file) keeps the rest in the
// hash. Either way every stored identifier is kept once and a repeat of it,
// or one at or above the counter, gets a fresh one.
TEST_F(ObjectSectionTest, IdentifierChecksHoldWhateverTheCounters)
{
    const struct {
        uint32_t counter;
        uint32_t id;  // stored by the first two objects
    } cases[] = {
        {5'000, 4'000},                  // below the counter: bits
        {4'000'000'000u, 3'900'000'000u},  // beyond the file's room: hash
        {5'000, 7'000},                  // at or above the counter: never kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        gCurDocument = source;
        Layer* layer = source->itsLayers;
        Objex* a = AddTop(kRectangleObj, layer, 1);
        Objex* b = AddTop(kOvalObj, layer, 2);
        Objex* other = AddTop(kLineObj, layer, 3);
        a->objectID = b->objectID = c.id;
        a->firstPoint->pointID = b->firstPoint->pointID = c.id;
        other->objectID = other->firstPoint->pointID = 1;
        source->itsDocState->nextObjectID = source->itsDocState->nextPointID = c.counter;
        DocumentModel* target = ReadIntoNewDocument(WriteSource(11200), 11200);
        Objex* ra = target->itsLayers->firstObject;
        ASSERT_NE(ra, nullptr);
        Objex* rb = ra->next;
        ASSERT_NE(rb, nullptr);
        ASSERT_NE(rb->next, nullptr);
        const bool kept = c.id < c.counter;
        EXPECT_EQ(ra->objectID == c.id, kept);
        EXPECT_EQ(ra->firstPoint->pointID == c.id, kept);
        EXPECT_NE(rb->objectID, ra->objectID);
        EXPECT_NE(rb->firstPoint->pointID, ra->firstPoint->pointID);
        EXPECT_EQ(rb->next->objectID, 1u);
        EXPECT_EQ(rb->next->firstPoint->pointID, 1u);
        for (const Objex* o = ra; o; o = o->next) {
            EXPECT_LT(o->objectID, target->itsDocState->nextObjectID);
            EXPECT_LT(o->firstPoint->pointID, target->itsDocState->nextPointID);
        }
        gCurDocument = source;
        for (Objex* o : {a, b, other})
            DeleteObj(o);
    }
}

TEST_F(ObjectSectionTest, SeveralRecordsPerDocumentKeepTheirOrderAndLayers)
{
    Layer* first = source->itsLayers;
    Layer* second = first->next;
    for (int i = 0; i < 5; ++i)
        AddTop(kRectangleObj, i % 2 ? second : first, i);
    DocumentModel* target = ReadIntoNewDocument(WriteSource(11200), 11200);
    EXPECT_EQ(CountObjects(target->itsLayers), 3);
    EXPECT_EQ(CountObjects(target->itsLayers->next), 2);
    EXPECT_EQ(target->itsLayers->next->firstObject->layer, target->itsLayers->next);
}


// What the texture coordinates and boxes of a read design hold, bit for bit:
// each object's, its children's and its points'.
void ExpectSameFacesBitForBit(const Objex* a, const Objex* b, const std::string& where)
{
    for (; a && b; a = a->next, b = b->next) {
        const std::string at = where + " type " + std::to_string(a->type);
        EXPECT_EQ(a->uvPlane, b->uvPlane) << at;
        EXPECT_EQ(std::memcmp(&a->uvBounds, &b->uvBounds, sizeof a->uvBounds), 0) << at;
        EXPECT_EQ(std::memcmp(&a->uvFrame, &b->uvFrame, sizeof a->uvFrame), 0) << at;
        EXPECT_EQ(std::memcmp(&a->bounds, &b->bounds, sizeof a->bounds), 0) << at;
        EXPECT_EQ(std::memcmp(&a->bounds3D, &b->bounds3D, sizeof a->bounds3D), 0) << at;
        const Poinz *p = a->firstPoint, *q = b->firstPoint;
        for (int i = 0; p && q; p = p->next, q = q->next, ++i) {
            EXPECT_EQ(std::memcmp(&p->position, &q->position, sizeof p->position), 0) << at << " point " << i;
            EXPECT_EQ(std::memcmp(&p->textureU, &q->textureU, sizeof p->textureU), 0) << at << " point " << i;
            EXPECT_EQ(std::memcmp(&p->textureV, &q->textureV, sizeof p->textureV), 0) << at << " point " << i;
        }
        EXPECT_EQ(p == nullptr, q == nullptr) << at;
        ExpectSameFacesBitForBit(a->firstChild, b->firstChild, at + " child");
    }
    EXPECT_EQ(a == nullptr, b == nullptr) << where;
}

// The read takes an object's face extent from the walk that checks its
// points, and projects the points in lanes; the plain steps measure and
// project each point again. Every kind (walls with their doors, windows and
// dimensions, floors, roofs, rooms, texts, groups and their members) comes
// out the same both ways, as do outlines whose lowest value is a zero of
// either sign or is met twice, that are flat on an axis, that span just the
// rounding noise on one, and those whose u or v lands past 0 or 1.
TEST_F(ObjectSectionTest, FaceCoordinatesFromTheCheckingWalkAreThePlainOnes)
{
    BuildEveryKind(false);
    Layer* layer = source->itsLayers;
    const float z = -0.0f;
    const std::vector<Vector3> outlines[] = {
        {{0, 0, 0}, {z, 0, z}, {10, 0, 10}, {z, 0, 5}},
        {{z, 0, z}, {0, 0, 0}, {10, z, 10}},
        {{5, -8, 0}, {5, -8, 20}, {5, 0, 20}, {5, 0, 0}},
        {{0, 0, 0}, {20, 0.004f, 0}, {20, 0, 10}},
        {{7, -3, 9}},
        {{-3, 2, -1e5f}, {1e5f, -2, 3}, {-3, 2, 1e5f}},
        {{0, 0, 0}, {z, 0, 5}, {0, 0, 10}},
        {{0, 0, 0}, {10, 0.005f, 0}, {10, 0, 10}},
    };
    for (const int16_t type : {kFloorObj, kClosedPolygonObj, kRoofObj, kStandardTextObj}) {
        for (const std::vector<Vector3>& outline : outlines) {
            Objex* o = CreateObject(type, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr,
                                    nullptr, layer, nullptr);
            ASSERT_NE(o, nullptr);
            for (const Vector3& v : outline)
                AppendPointToObject(CreatePointAt(v.x, v.y, v.z, o), o);
            AppendObjectToLayer(o, layer);
        }
    }
    const Bytes bytes = WriteSource(11200);
    DocumentModel* measured = ReadIntoNewDocument(bytes, 11200);
    DocumentModel* plain = nullptr;
    {
        ScopedPlainFaceExtents steps;
        plain = ReadIntoNewDocument(bytes, 11200);
    }
    const Layer *a = measured->itsLayers, *b = plain->itsLayers;
    for (; a && b; a = a->next, b = b->next)
        ExpectSameFacesBitForBit(a->firstObject, b->firstObject, std::string("layer ") + a->name);
    EXPECT_EQ(a == nullptr, b == nullptr);
}

// A tool's read of an object may move its points after the host's read has
// checked them: their coordinates are then measured from where they are.
Objex* ReadMovedAlong(Layer* layer, bool append)
{
    Objex* object = HostReadAnObject(layer, append);
    for (Poinz* p = object ? object->firstPoint : nullptr; p; p = p->next)
        p->position.x = p->position.x * 3.0f + 40.0f;
    return object;
}

TEST_F(ObjectSectionTest, FaceCoordinatesFollowPointsAToolsReadMoves)
{
    for (int i = 0; i < 4; ++i)
        AddTop(i % 2 ? kFloorObj : kClosedPolygonObj, source->itsLayers, i + 1);
    const Bytes bytes = WriteSource(11200);
    ScopedReplacement<Objex*(Layer*, bool)> moved(ReadAnObject, &ReadMovedAlong);
    DocumentModel* target = ReadIntoNewDocument(bytes, 11200);
    gCurDocument = target;
    int checked = 0;
    for (Objex* o = target->itsLayers->firstObject; o; o = o->next, ++checked) {
        std::vector<float> read;
        for (const Poinz* p = o->firstPoint; p; p = p->next)
            read.insert(read.end(), {p->textureU, p->textureV});
        const FloatRect bounds = o->uvBounds;
        SetTextureFaceUV(o);
        EXPECT_EQ(std::memcmp(&bounds, &o->uvBounds, sizeof bounds), 0) << checked;
        auto at = read.begin();
        for (const Poinz* p = o->firstPoint; p && at != read.end(); p = p->next, at += 2) {
            EXPECT_EQ(at[0], p->textureU) << checked;
            EXPECT_EQ(at[1], p->textureV) << checked;
        }
    }
    EXPECT_EQ(checked, 4);
}

// A point coordinate that is not a number or beyond a million either way
// makes an object invalid, as the three comparisons say, at the edges too;
// the values after the position do not count.
TEST_F(ObjectSectionTest, PointCoordinatesBeyondAMillionOrNotANumberMakeAnObjectInvalid)
{
    gCurDocument = source;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float million = 1000000.0f;
    for (const float value : {0.0f, -0.0f, 1.0f, -1.0f, million, -million, std::nextafter(million, inf),
                              std::nextafter(-million, -inf), std::nextafter(million, 0.0f), inf, -inf, nan, -nan,
                              std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()}) {
        const bool plain = std::isnan(value) || value > million || value < -million;
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(testing::Message() << value << ", axis " << axis);
            Objex* object = CreateObject(kLineObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 6, 0, FloatRect{}, nullptr,
                                         nullptr, nullptr, nullptr, nullptr);
            ASSERT_NE(object, nullptr);
            AppendPointToObject(CreatePointAt(1.0f, 2.0f, 3.0f, object), object);
            Vector3 at{1.0f, 2.0f, 3.0f};
            (axis == 0 ? at.x : axis == 1 ? at.y : at.z) = value;
            AppendPointToObject(CreatePointAt(at.x, at.y, at.z, object), object);
            for (Poinz* p = object->firstPoint; p; p = p->next)
                p->outTangent.x = nan;
            EXPECT_EQ(IsObjectPointValuesInvalid(object), plain);
            // The walk that also measures the extent answers the same, and
            // measures only what it finds valid.
            FaceExtent extent{};
            bool measured = true;
            EXPECT_EQ(IsObjectPointValuesInvalid(object, &extent, &measured), plain);
            EXPECT_EQ(measured, !plain);
            // Reversed, the odd point is the first one.
            std::swap(object->firstPoint->position, object->firstPoint->next->position);
            EXPECT_EQ(IsObjectPointValuesInvalid(object, &extent, &measured), plain);
            DeleteObj(object);
        }
    }
}

}  // namespace
