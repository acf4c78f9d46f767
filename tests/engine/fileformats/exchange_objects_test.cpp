/*
 * Sends drawing objects through the exchange record writers and back through the reader, and
 * compares the result with the source or with known byte offsets. WriteRecord and ReadRecord carry
 * a whole tagged record; other tests call the part writers for info, points and data directly to
 * measure or inspect one section. The layout depends on the version, held in the globals
 * sWriteVersion and sInputVersion, so it has to be set before writing or reading. The later tests
 * cover what older versions leave out, how identifiers are kept, and how damaged input is refused.
 */
#include "engine/fileformats/exchange_objects.h"

#include "engine/model/document_lists.h"
#include "engine/model/selection.h"
#include "engine/model/text_font.h"
#include "tests/engine/fileformats/exchange_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace exchange_test;

class ExchangeObjectsTest : public ExchangeTest {
protected:
    Bytes WriteRecord(Objex* object, int32_t version)
    {
        // The writers take the version from this global, and it stays set for later direct calls
        // to them.
        sWriteVersion = version;
        BeginStreamWrite();
        WritePlugInObjectRecord(object);
        return Written();
    }

    // Reads a record written by WriteRecord (its tag first) into a new object
    // on `layer`, appended to it.
    Objex* ReadRecord(const Bytes& bytes, int32_t version, Layer* layer)
    {
        Feed(bytes);
        // No header precedes a lone record, so the version it was written with has to be supplied
        // by hand before the object is read.
        sInputVersion = version;
        // The tag comes back as an optional, so input too short for a tag fails this test just as
        // a wrong tag does.
        if (ReadExchangeTag() != std::optional<int16_t>(kExTagObject))
            return nullptr;
        return ReadAPlugInObject(layer, true);
    }

    // Walks both point lists in step and stops at the end of the shorter one. The two null checks
    // after the loop then catch a list with points left over.
    static void ExpectSamePoints(const Objex* a, const Objex* b)
    {
        const Poinz* p = a->firstPoint;
        const Poinz* q = b->firstPoint;
        for (; p && q; p = p->next, q = q->next) {
            EXPECT_EQ(p->pointID, q->pointID);
            EXPECT_EQ(p->kind, q->kind);
            EXPECT_EQ(p->position.x, q->position.x);
            EXPECT_EQ(p->position.z, q->position.z);
            EXPECT_EQ(p->outTangent.y, q->outTangent.y);
            EXPECT_EQ(p->leftTextureID, q->leftTextureID);
            EXPECT_EQ(p->rightColor, q->rightColor);
            EXPECT_EQ(p->pitchB, q->pitchB);
            EXPECT_EQ(p->segmentFlags, q->segmentFlags);
        }
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(q, nullptr);
    }

    // Compares the fields common to the object kinds, then the points. The layer is left out,
    // because source and copy are placed on different floors.
    static void ExpectSameInfo(const Objex* a, const Objex* b)
    {
        EXPECT_EQ(a->objectID, b->objectID);
        EXPECT_EQ(a->type, b->type);
        EXPECT_EQ(a->subtype, b->subtype);
        EXPECT_EQ(a->closed, b->closed);
        EXPECT_EQ(a->fillColor, b->fillColor);
        EXPECT_EQ(a->altColor, b->altColor);
        EXPECT_EQ(a->penWidth, b->penWidth);
        EXPECT_EQ(a->ringCount, b->ringCount);
        EXPECT_EQ(a->pointCount, b->pointCount);
        EXPECT_EQ(a->textureID, b->textureID);
        EXPECT_EQ(a->uvFrame.floatRight, b->uvFrame.floatRight);
        EXPECT_EQ(a->textureID5, b->textureID5);
        EXPECT_EQ(a->color4, b->color4);
        EXPECT_EQ(a->baseElevation, b->baseElevation);
        EXPECT_EQ(a->planBits, b->planBits);
        EXPECT_EQ(a->param5, b->param5);
        EXPECT_EQ(a->optionFlags, b->optionFlags);
        ExpectSamePoints(a, b);
    }

    // Gives an object distinctive values in every carried field.
    static void Decorate(Objex* o, uint32_t seed)
    {
        // With the seed 17 used below, the subtype becomes 3, the texture 117 and the first fill
        // component 17. The fractions used here are exact in binary, so the float fields can be
        // compared with EXPECT_EQ.
        o->subtype = int32_t(seed % 7);
        o->fillColor = {uint16_t(seed), 2, 3};
        o->altColor = {4, uint16_t(seed), 6};
        o->penWidth = 2.5f;
        o->textureID = int32_t(100 + seed);
        o->uvFrame.floatRight = 9.5f;
        o->textureID5 = 1500;
        o->color4 = {7, 8, 9};
        o->baseElevation = 12.0f;
        o->planBits = 2;
        o->param5 = 0.25f;
        o->optionFlags = 3;
        o->explicitUV = 1;
        o->spareFloat = 1.5f;
        for (Poinz* p = o->firstPoint; p; p = p->next) {
            p->kind = 2;
            p->outTangent.y = -3.0f;
            p->leftTextureID = 1200;
            p->rightColor = {10, 20, 30};
            p->pitchB = 0.75f;
            p->segmentFlags = 5;
        }
    }
};

TEST_F(ExchangeObjectsTest, RecordsOfEveryKindReadBack)
{
    Layer* first = Floor(0);
    // One row of the round trip: make builds the source on the first floor, and check looks at
    // data that only this kind has. A null check means the shared comparison is enough.
    struct Kind {
        const char* name;
        std::function<Objex*()> make;
        std::function<void(const Objex* source, const Objex* read)> check;
    };
    const Kind kinds[] = {
        {"polygon", [&] { return AddObject(kClosedPolygonObj, first, {{0, 0, 0}, {5, 0, 0}, {5, 0, 5}}, true); },
         nullptr},
        {"wall with a door and trims",
         [&] {
             Objex* wall = AddWall(first);
             // The last argument is the position of the wall point where the door starts, so it
             // runs from the third point to the fourth, as the check expects.
             AddMember(wall, kDoorObj, 500, 2);
             // The point holds its trims as a plain value, so they are cast back to TrimRecord
             // before use.
             auto* trim = reinterpret_cast<TrimRecord*>(wall->firstPoint->leftTrim);
             trim->baseKind = 7;
             trim->slotTextureID[4] = 1234;
             trim->slotColor[4] = {1, 2, 3};
             return wall;
         },
         [](const Objex* source, const Objex* read) {
             ASSERT_NE(read->firstChild, nullptr);
             // What typeData points at depends on the object's type: an AttachmentRecord for a
             // door or window, characters for a text, MeshData for a mesh group, a
             // RoofAttachmentRecord for a skylight. A cast must match the type it is made for.
             const auto* record = static_cast<const AttachmentRecord*>(read->firstChild->typeData);
             ASSERT_NE(record, nullptr);
             // The anchor comes back on the point at the same position.
             EXPECT_EQ(record->startPoint, read->firstPoint->next->next);
             EXPECT_EQ(record->endPoint, read->firstPoint->next->next->next);
             EXPECT_EQ(record->width, 36.0f);
             EXPECT_EQ(read->firstChild->pointCount, 2);
             EXPECT_EQ(read->firstChild->objectID, source->firstChild->objectID);
             const auto* trim = reinterpret_cast<const TrimRecord*>(read->firstPoint->leftTrim);
             ASSERT_NE(trim, nullptr);
             EXPECT_EQ(trim->baseKind, 7);
             EXPECT_EQ(trim->slotTextureID[4], 1234);
             EXPECT_EQ(trim->slotColor[4], (RGBColor{1, 2, 3}));
         }},
        {"text",
         [&] {
             Objex* text = AddObject(kStandardTextObj, first, {{0, 0, 0}, {10, 0, 0}, {10, 0, 5}, {0, 0, 5}});
             text->typeData = CopyText("Kitchen");
             auto* font = new LOGFONT(gTextFontInfo);
             // Changed from the copied default so that a reader falling back on gTextFontInfo
             // would be noticed.
             font->lfWeight = 700;
             // For a text, optionValue carries the address of its font record, not a number.
             text->optionValue = reinterpret_cast<intptr_t>(font);
             return text;
         },
         [](const Objex*, const Objex* read) {
             EXPECT_STREQ(static_cast<const char*>(read->typeData), "Kitchen");
             const auto* font = reinterpret_cast<const LOGFONT*>(read->optionValue);
             ASSERT_NE(font, nullptr);
             EXPECT_EQ(font->lfWeight, 700);
             EXPECT_STREQ(font->lfFaceName, "Arial");
         }},
        {"mesh group",
         [&] {
             Objex* group = AddObject(kGroupObj, first, {});
             group->subtype = kMeshGroup;
             auto* mesh = new MeshData();
             mesh->name = new char[16]();
             std::strcpy(mesh->name, "chair");
             auto* facet = new FacetList();
             // One vertex needs three position floats, two texture coordinates and three normal
             // components. All three arrays are supplied because a facet with one missing is
             // written with a count of 0, as a later test shows.
             facet->vertexCount = 1;
             facet->vertices = new float[3]{1, 2, 3};
             facet->texCoords = new float[2]{0.5f, 0.25f};
             facet->normals = new float[3]{0, -1, 0};
             facet->longValues[2] = 42;
             mesh->firstFacetList = facet;
             group->typeData = mesh;
             return group;
         },
         [](const Objex*, const Objex* read) {
             const auto* mesh = static_cast<const MeshData*>(read->typeData);
             ASSERT_NE(mesh, nullptr);
             EXPECT_STREQ(mesh->name, "chair");
             ASSERT_NE(mesh->firstFacetList, nullptr);
             EXPECT_EQ(mesh->firstFacetList->vertexCount, 1);
             EXPECT_EQ(mesh->firstFacetList->vertices[2], 3.0f);
             EXPECT_EQ(mesh->firstFacetList->normals[1], -1.0f);
             EXPECT_EQ(mesh->firstFacetList->longValues[2], 42);
         }},
        {"roof with a custom skylight",
         [&] {
             Objex* roof = AddObject(kRoofObj, first, {{0, 0, 0}, {50, 0, 0}, {50, 0, 50}, {0, 0, 50}}, true);
             // NewObject does not put the skylight in the layer's list; it joins the drawing as a
             // child of the roof.
             Objex* skylight = NewObject(kSkylightObj, first, {{1, 0, 1}, {2, 0, 1}, {2, 0, 2}});
             AppendChildToObject(skylight, roof);
             auto* record = new RoofAttachmentRecord();
             record->attachType = kSkylightObj;
             record->style = 806;
             record->extraFloat = 30.0f;
             Objex* part = NewObject(kOpeningPiece19Obj, nullptr, {{0, 0, 0}});
             // The part is reached through partLists and is not appended to the skylight's
             // children, so its parent has to be set by hand. It also belongs to no layer, which
             // the check expects of the copy too.
             part->parent = skylight;
             SelectObj(part, 1, 0);  // parts come back selected, as everything read
             record->partLists[1] = part;
             record->host = skylight;
             skylight->typeData = record;
             return roof;
         },
         [this](const Objex*, const Objex* read) {
             ASSERT_NE(read->firstChild, nullptr);
             const auto* record = static_cast<const RoofAttachmentRecord*>(read->firstChild->typeData);
             ASSERT_NE(record, nullptr);
             // A pointer cannot travel in the file, so the reader has to aim host at the new
             // skylight and not at the source.
             EXPECT_EQ(record->host, read->firstChild);
             ASSERT_NE(record->partLists[1], nullptr);
             EXPECT_EQ(record->partLists[1]->parent, read->firstChild);
             EXPECT_EQ(record->partLists[1]->layer, nullptr);
             // The shell's calls are cleared just before the record is written, so this counts one
             // write and one read.
             EXPECT_EQ(shell.CountCalls("CreateCustomSkylightSymbols"), 1);
         }},
        {"group with an owner",
         [&] {
             Objex* group = AddObject(kGroupObj, first, {});
             group->ownerToolID = 111;
             return group;
         },
         [](const Objex*, const Objex* read) { EXPECT_EQ(read->ownerToolID, 111); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Objex* source = kind.make();
        Decorate(source, 17);
        // Decorate has just set the subtype to 3, which would turn the mesh group into an ordinary
        // one. The first letter of the row's name tells the two kinds of group apart here, so a
        // new group row must not start with m unless it holds a mesh.
        if (source->type == kGroupObj)
            source->subtype = kind.name[0] == 'm' ? kMeshGroup : 5;
        if (source->type == kWallObj)
            source->subtype = 0;
        SelectObj(source, 1, 0);  // as the reader leaves what it read
        shell.Clear();
        const Bytes bytes = WriteRecord(source, 12000);
        Objex* read = ReadRecord(bytes, 12000, Floor(1));
        ASSERT_NE(read, nullptr);
        EXPECT_FALSE(ExchangeReadDamaged());
        // The reader must take exactly the bytes the writer produced; a remainder would throw off
        // whatever record came next.
        EXPECT_EQ(ExchangeBytesRemaining(), 0u);
        ExpectSameInfo(source, read);
        EXPECT_EQ(read->explicitUV, 1);
        EXPECT_EQ(read->spareFloat, 1.5f);
        // Reading onto the other floor shows that the layer comes from the caller and not from the
        // source object.
        EXPECT_EQ(read->layer, Floor(1));
        if (kind.check)
            kind.check(source, read);
        // Written again, the object gives the same record.
        const Bytes again = WriteRecord(read, 12000);
        // The position is used only in the failure message. Both ends are passed so that records
        // of different lengths can be compared without running past the shorter one.
        const auto diff = std::mismatch(again.begin(), again.end(), bytes.begin(), bytes.end());
        EXPECT_TRUE(again == bytes) << "first difference at " << (diff.first - again.begin()) << " of "
                                    << bytes.size();
    }
}

TEST_F(ExchangeObjectsTest, OldVersionsWriteOnlyPlainDoorsAndWindowsInTheShortForm)
{
    Objex* wall = AddWall(Floor(0));
    AddMember(wall, kWindowObj, 626, 0);             // custom window: left out
    Objex* door = AddMember(wall, kDoorObj, 500, 1);  // plain door: written
    AddMember(wall, kWindowObj, 600, 2, false);      // no type data: left out
    sWriteVersion = 7500;
    BeginStreamWrite();
    WritePlugInObjectInfo(door);
    WritePlugInObjectPoints(door);
    // The door's info and points are written alone to learn their size, which gives the offset of
    // its attachment data in the wall's output below.
    const std::size_t doorBytes = Written().size();
    BeginStreamWrite();
    WritePlugInObjectData(wall);
    const Bytes data = Written();
    // The count has to match the members really written, so the three added here give 1 and not 3.
    EXPECT_EQ(LongAt(data, 0), 1);
    EXPECT_EQ(ShortAt(data, 4), kExTagWallMember);
    // A four-byte count, a two-byte tag, the door's info and points, and 60 bytes of attachment in
    // the short form.
    ASSERT_EQ(data.size(), 4 + 2 + doorBytes + 60);
    // The attachment begins at 6 + doorBytes, and its second long names a wall point by position,
    // here the 1 given to AddMember. The reader turns such a position back into a pointer.
    EXPECT_EQ(LongAt(data, 6 + doorBytes + 4), 1);  // the start point's position

    Objex* read = ReadRecord(WriteRecord(wall, 7500), 7500, Floor(0));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->firstChild, nullptr);
    EXPECT_EQ(read->firstChild->next, nullptr);
    const auto* record = static_cast<const AttachmentRecord*>(read->firstChild->typeData);
    EXPECT_EQ(record->attachType, kDoorObj);
    // The short form's reader gives doors their own material as side trims.
    EXPECT_EQ(record->sideOneTextureID, read->firstChild->textureID);
    EXPECT_EQ(record->sideTwoColor, read->firstChild->penColor);
}

TEST_F(ExchangeObjectsTest, WallTrimsByVersion)
{
    // A single point keeps the offsets below fixed.
    Objex* wall = AddObject(kWallObj, Floor(0), {{0, 0, 0}});
    auto* trim = reinterpret_cast<TrimRecord*>(wall->firstPoint->leftTrim);
    // This kind says that the trim has its own profile object. It is written as such only with a
    // profile beside it, and at 7500 it becomes 0 even then.
    trim->baseKind = 65536;
    trim->baseProfile = NewObject(kOpenPolygonObj, nullptr, {{0, 0, 0}, {1, 0, 1}});
    trim->topKind = 65536;  // no profile: written as 0
    // A point at 8000 is 135 bytes before its trims.
    for (int32_t version : {8000, 9000}) {
        SCOPED_TRACE(version);
        sWriteVersion = version;
        BeginStreamWrite();
        WritePlugInObjectPoints(wall);
        const Bytes bytes = Written();
        // Four bytes of point count, then the 135 bytes of the point itself.
        const std::size_t at = 4 + 135;
        EXPECT_EQ(ShortAt(bytes, at), kExTagTrimBegin);
        EXPECT_EQ(LongAt(bytes, at + 2), 65536);
        EXPECT_EQ(ShortAt(bytes, at + 6), kExTagProfileBegin);
        // The profile is a complete object record with its own tag, so reading a wall can lead to
        // reading further objects inside it.
        EXPECT_EQ(ShortAt(bytes, at + 8), kExTagObject);
        // After the profile record and 211: the top kind, then surfaces from 9000 on.
        BeginStreamWrite();
        WritePlugInObjectRecord(trim->baseProfile);
        // Measured by writing the profile alone at the same version, since its size changes with
        // the version too.
        const std::size_t profile = Written().size();
        // Past the trim tag (2) and base kind (4), the begin mark (2), the profile, and the end
        // mark (2).
        const std::size_t afterProfile = at + 6 + 2 + profile + 2;
        EXPECT_EQ(ShortAt(bytes, afterProfile - 2), kExTagProfileEnd);
        EXPECT_EQ(LongAt(bytes, afterProfile), 0);
        // From 9000 on, five surfaces of 14 bytes follow the top kind, 70 bytes in all; at 8000
        // there are none, and the right trim starts straight after the top kind.
        const std::size_t surfaces = version >= 9000 ? 5 * 14 : 0;
        EXPECT_EQ(LongAt(bytes, afterProfile + 4 + surfaces), 0);  // the right trim's base kind
        EXPECT_EQ(ShortAt(bytes, bytes.size() - 2), kExTagTrimEnd);
    }
    // At 7500 the two base kinds stand alone, a custom one as 0.
    sWriteVersion = 7500;
    BeginStreamWrite();
    WritePlugInObjectPoints(wall);
    const Bytes old = Written();
    // The last eight bytes are the two base kinds, left one first, so this reads the left trim's
    // 65536 written as 0.
    EXPECT_EQ(LongAt(old, old.size() - 8), 0);
}

TEST_F(ExchangeObjectsTest, IncompleteFacetsAndEmptySkylightPartsKeepTheirMarks)
{
    Objex* group = AddObject(kGroupObj, Floor(0), {});
    group->subtype = kMeshGroup;
    auto* mesh = new MeshData();
    // The facet claims four vertices but is given no normals, which makes it incomplete.
    auto* facet = new FacetList();
    facet->vertexCount = 4;
    facet->vertices = new float[12]();
    facet->texCoords = new float[8]();
    mesh->firstFacetList = facet;
    group->typeData = mesh;
    sWriteVersion = 12000;
    BeginStreamWrite();
    WritePlugInObjectData(group);
    Bytes bytes = Written();
    // 8000, the empty name, the float, two bytes, then 650 and a count of 0.
    EXPECT_EQ(LongAt(bytes, 0), 8000);
    // The bytes before it add up to 14: the 8000 (4), the length of the empty name (4), the float
    // (4) and two single bytes.
    EXPECT_EQ(ShortAt(bytes, 14), kExTagFacet);
    // The count is 0 although the facet says 4, so a reader will not look for vertices that were
    // not written.
    EXPECT_EQ(LongAt(bytes, 16), 0);
    EXPECT_EQ(ShortAt(bytes, bytes.size() - 2), kExTagFacetEnd);

    Objex* skylight = AddObject(kSkylightObj, Floor(0), {});
    auto* record = new RoofAttachmentRecord();
    record->attachType = kSkylightObj;
    record->style = 806;
    skylight->typeData = record;
    BeginStreamWrite();
    WritePlugInRoofAttachment(skylight);
    bytes = Written();
    // Begin and end marks stand next to each other at 34 and 36: with no parts nothing lies
    // between them, but the pair is still written.
    EXPECT_EQ(ShortAt(bytes, 34), kExTagSkylightPartsBegin);
    EXPECT_EQ(ShortAt(bytes, 36), kExTagSkylightPartsEnd);
}

TEST_F(ExchangeObjectsTest, OwnerToolTravelsWithGroupsOnly)
{
    Objex* group = AddObject(kGroupObj, Floor(0), {});
    Objex* line = AddObject(kLineObj, Floor(0), {{0, 0, 0}, {1, 0, 0}});
    // The line gets an owner too, to show that the record carries 0 for an object that is not a
    // group.
    line->ownerToolID = 55;
    for (intptr_t owner : {111, 103, 133}) {
        SCOPED_TRACE(owner);
        group->ownerToolID = owner;
        Objex* read = ReadRecord(WriteRecord(group, 9000), 9000, Floor(0));
        ASSERT_NE(read, nullptr);
        // Of the three owners only 111 survives the trip; 103 and 133 come back as 0.
        EXPECT_EQ(read->ownerToolID, owner == 111 ? 111 : 0);
    }
    sWriteVersion = 9000;
    BeginStreamWrite();
    WritePlugInObjectInfo(line);
    const Bytes info = Written();
    // The owner is the last long of the info section.
    EXPECT_EQ(LongAt(info, info.size() - 4), 0);
}

TEST_F(ExchangeObjectsTest, ReadersFillInWhatTheVersionLacks)
{
    // A record at 7500 lacks these fence values, so the reader takes them from the document being
    // read into. The three settings differ so that a mix-up shows: setting292 goes to param3 and
    // setting291 to param4, the reverse of their numbering.
    document->itsDocState->setting289 = 1.0f;
    document->itsDocState->setting291 = 4.0f;
    document->itsDocState->setting292 = 3.0f;
    Objex* fence = AddObject(kFenceObj, Floor(0), {{0, 0, 0}, {10, 0, 0}});
    Objex* read = ReadRecord(WriteRecord(fence, 7500), 7500, Floor(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->param1, 1.0f);
    EXPECT_EQ(read->param3, 3.0f);  // from 292
    EXPECT_EQ(read->param4, 4.0f);  // from 291
    EXPECT_EQ(read->textureID4, 2200);

    Objex* wall = AddWall(Floor(0));
    wall->param1 = 0.2f;
    wall->param2 = 4.0f;
    // Set on the floor the wall is read onto, because the reader takes the wall's new param1 from
    // there. The source's 0.2 and 4 are both replaced, by this 110 and by 16.
    Floor(1)->height = 110.0f;
    read = ReadRecord(WriteRecord(wall, 9000), 9000, Floor(1));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->param1, 110.0f);
    EXPECT_EQ(read->param2, 16.0f);

    // The text gets no string or font here, so the reader has to provide both: a placeholder and a
    // copy of the default font's height.
    Objex* text = AddObject(kDynamicTextObj, Floor(0), {{0, 0, 0}});
    read = ReadRecord(WriteRecord(text, 9000), 9000, Floor(0));
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(static_cast<const char*>(read->typeData), "(empty)");
    EXPECT_EQ(reinterpret_cast<const LOGFONT*>(read->optionValue)->lfHeight, gTextFontInfo.lfHeight);

    // Two rounds show that the number moves on with each photo read: 20000 for the first, 20001
    // for the second. The photo's first point receives the same number as the object.
    for (int i = 0; i < 2; ++i) {
        Objex* photo = AddObject(kPhotoObj, Floor(0), {{0, 0, 0}});
        photo->sourceObject = CopyText("/pictures/front.jpg");
        read = ReadRecord(WriteRecord(photo, 9000), 9000, Floor(0));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->textureID2, 20000 + i);
        EXPECT_EQ(read->firstPoint->rightTextureID, 20000 + i);
    }
}

TEST_F(ExchangeObjectsTest, IdentifiersComeFromTheFileAndCountersStay)
{
    Objex* line = AddObject(kLineObj, Floor(0), {{0, 0, 0}, {1, 0, 0}});
    // The source line stays in the document, so 57 and 58 are already in use when the record is
    // read. The reader keeps the file's numbers even so, and takes none from the counters.
    line->objectID = 57;
    line->firstPoint->pointID = 58;
    document->itsDocState->nextObjectID = 120;
    document->itsDocState->nextPointID = 130;
    Objex* read = ReadRecord(WriteRecord(line, 12000), 12000, Floor(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->objectID, 57u);
    EXPECT_EQ(read->firstPoint->pointID, 58u);
    EXPECT_EQ(document->itsDocState->nextObjectID, 120u);
    EXPECT_EQ(document->itsDocState->nextPointID, 130u);
}

TEST_F(ExchangeObjectsTest, DamagedRecordsFailCleanlyAtEveryCut)
{
    Objex* wall = AddWall(Floor(0));
    AddMember(wall, kDoorObj, 500, 1);
    // The custom window gets a part and a side profile below, so the cuts also fall inside objects
    // nested in a member of the wall.
    Objex* window = AddMember(wall, kWindowObj, 626, 2);
    auto* record = static_cast<AttachmentRecord*>(window->typeData);
    record->partLists[0] = NewObject(61, nullptr, {{0, 0, 0}, {1, 0, 0}});
    record->partLists[0]->parent = window;
    record->sideOneCustom = 1;
    record->sideOneProfile = NewObject(kOpenPolygonObj, nullptr, {{0, 0, 0}, {2, 0, 0}});
    const Bytes bytes = WriteRecord(wall, 12000);
    // Taken after the source is built, so that any later change could only come from the failed
    // reads.
    const uint32_t counter = document->itsDocState->nextObjectID;
    // Starts at 2 to keep the tag whole, since with less ReadRecord would return before reading an
    // object. It ends one byte short of the full record, so every piece tried is incomplete.
    for (std::size_t cut = 2; cut < bytes.size(); ++cut) {
        Objex* read = ReadRecord(Bytes(bytes.begin(), bytes.begin() + cut), 12000, Floor(1));
        ASSERT_EQ(read, nullptr) << cut;
        EXPECT_TRUE(ExchangeReadDamaged());
    }
    // A failed read must leave nothing behind: no half-built wall on the layer and no numbers used
    // up over the whole run of cuts.
    EXPECT_EQ(Floor(1)->firstObject, nullptr);
    EXPECT_EQ(document->itsDocState->nextObjectID, counter);

    // Counts that cannot fit the data.
    Bytes lying = bytes;
    BeginStreamWrite();
    sWriteVersion = 12000;
    WritePlugInObjectInfo(wall);
    // The point count follows the info section, which is measured here; the 2 is for the tag that
    // WritePlugInObjectInfo does not write.
    const std::size_t pointCountAt = 2 + Written().size();
    // The count has its lowest byte first, so this sets the highest one and claims over two
    // billion points. The value stays positive, so it must be refused for not fitting the bytes
    // left and not for its sign.
    lying[pointCountAt + 3] = 0x7F;
    EXPECT_EQ(ReadRecord(lying, 12000, Floor(1)), nullptr);
    EXPECT_TRUE(ExchangeReadDamaged());
}

TEST_F(ExchangeObjectsTest, ProfilesNestedWithoutEndAreRefused)
{
    // Each wall's trim profile is another wall with a trim profile.
    Objex* inner = nullptr;
    // Builds from the inside out: every new wall takes the one before it as its trim profile,
    // giving 40 walls in one another.
    for (int depth = 0; depth < 40; ++depth) {
        Objex* wall = NewObject(kWallObj, nullptr, {{0, 0, 0}});
        if (inner) {
            auto* trim = reinterpret_cast<TrimRecord*>(wall->firstPoint->leftTrim);
            trim->baseKind = 65536;
            trim->baseProfile = inner;
        }
        inner = wall;
    }
    // Only the outermost wall joins a layer; the others are reached through the trims.
    AppendObjectToLayer(inner, Floor(0));
    // No count is altered here, so the depth of the nesting must itself be treated as damage.
    // Without such a limit, nested records could make the reader call itself until the stack ran
    // out.
    EXPECT_EQ(ReadRecord(WriteRecord(inner, 12000), 12000, Floor(1)), nullptr);
    EXPECT_TRUE(ExchangeReadDamaged());
}

}  // namespace
