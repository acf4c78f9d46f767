/*
 * Writes and reads the data that follows the header and points of an object record, and checks how
 * it comes back under several file versions. Current records are made from live objects and sent
 * through the writer and the reader; older ones are put together byte by byte with ByteBuilder,
 * AppendHeader and AppendPoint. The input stream is global: SetInput fills it and sets the
 * version, and gInDataBufferPos shows afterwards how far the reader got. Objects that a test makes
 * as a source are deleted by that test, while TearDown deletes what belongs to the document.
 */
#include "engine/fileformats/type_data.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/object_header.h"
#include "engine/fileformats/object_section.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/deleting.h"
#include "engine/model/document_lists.h"
#include "engine/model/support_folders.h"
#include "engine/model/text_font.h"
#include "engine/model/units.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// Makes heap text for an object to own: the tests delete the object and not the text. The buffer
// is zeroed and 5 bytes longer than the text, so the copy, which brings no terminator along, is
// still terminated.
char* NewText(const std::string& text)
{
    char* buffer = new char[text.size() + 5]();
    std::memcpy(buffer, text.data(), text.size());
    return buffer;
}

class TypeDataTest : public EngineTest {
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

    // Writes the object in the given version and reads it back in the same one. The result is a
    // second object in the fixture's layer; the source is left to the caller.
    Objex* RoundTrip(Objex* object, int32_t version)
    {
        const Bytes bytes = WriteWith(version, [object] { WriteAnObject(object); });
        // The writer puts two bytes in front of the header which ReadAnObject does not expect, so
        // the input starts behind them. Records made by Record begin directly with the header for
        // the same reason.
        SetInput(Bytes(bytes.begin() + 2, bytes.end()), version);
        Objex* read = ReadAnObject(layer, true);
        EXPECT_FALSE(StreamReadFailed());
        // A reader that stops too early reports no failure by itself. The position has to be at
        // the end as well, or the next record of a real file would be read from the wrong byte.
        EXPECT_EQ(gInDataBufferPos, gInDataBuffer.size());
        return read;
    }

    // Bytes of an object record of a version, then the type data given.
    Bytes Record(int32_t version, const HeaderFields& header, const Bytes& typeData, int points = 4)
    {
        ByteBuilder bytes;
        AppendHeader(bytes, version, header);
        bytes.L(points);
        for (int i = 0; i < points; ++i) {
            PointFields p;
            // With the usual four points this gives (0, 0), (10, 0), (0, 10) and (10, 10) in x and
            // z, so the object has a width and a depth that are not zero.
            p.x = static_cast<float>(10 * (i % 2));
            p.z = static_cast<float>(10 * (i / 2));
            AppendPoint(bytes, version, p);
        }
        bytes.Append(typeData);
        return bytes.bytes;
    }

    DocumentModel* document = nullptr;
    Layer* layer = nullptr;
    TempSupportRoot support_;
};

TEST_F(TypeDataTest, TextWithoutTextReadsAsEmptyInTheDefaultFont)
{
    Objex* text = MakeObject(kDynamicTextObj, layer);
    auto* font = new LOGFONT();
    font->lfHeight = -40;
    text->optionValue = reinterpret_cast<intptr_t>(font);
    const Bytes bytes = WriteWith(11200, [text] { WriteObjectData(text); });
    // Four bytes of text length and 60 of font: 4 for the height, then 16, 8 and 32 for the face
    // name. The font is written even when there is no text.
    ASSERT_EQ(bytes.size(), 4u + 60u);
    EXPECT_EQ(bytes[3], 0);  // length 0

    Objex* back = RoundTrip(text, 11200);
    ASSERT_NE(back, nullptr);
    // The reader puts a visible placeholder in for the missing text. The font that was written,
    // with its height of -40, is given up together with it and the default font is used.
    EXPECT_STREQ(static_cast<char*>(back->typeData), "(empty)");
    const auto* backFont = reinterpret_cast<LOGFONT*>(back->optionValue);
    ASSERT_NE(backFont, nullptr);
    EXPECT_EQ(backFont->lfHeight, gTextFontInfo.lfHeight);
    EXPECT_STREQ(backFont->lfFaceName, "Arial");
    DeleteObj(text);
}

TEST_F(TypeDataTest, TextKeepsItsFontAndTakesItsFrameSize)
{
    Objex* text = MakeObject(kStandardTextObj, layer);
    // The last two bytes are one accented letter in UTF-8. The text is 14 bytes long and has 13
    // characters, so a length counted in characters would cut it.
    text->typeData = NewText("Living room \xC3\xA9");
    auto* font = new LOGFONT();
    font->lfHeight = -40;
    std::strcpy(font->lfFaceName, "Courier");
    text->optionValue = reinterpret_cast<intptr_t>(font);
    Objex* back = RoundTrip(text, 11200);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(static_cast<char*>(back->typeData), "Living room \xC3\xA9");
    EXPECT_STREQ(reinterpret_cast<LOGFONT*>(back->optionValue)->lfFaceName, "Courier");
    // The reader sets param2 and param3 from the bounds of the object it has just built: the width
    // from left to right and the depth from back to front.
    EXPECT_EQ(back->param2, std::fabs(back->bounds3D.floatRight - back->bounds3D.floatLeft));
    EXPECT_EQ(back->param3, std::fabs(back->bounds3D.floatFront - back->bounds3D.floatBack));
    DeleteObj(text);
}

TEST_F(TypeDataTest, OldTextBecomesStandardText)
{
    struct Case {
        int16_t alignment;
        int32_t flags;
        std::string text;
    };
    // An alignment of -1 becomes flag 2, 1 stays 1, and the unknown 7 falls back to 0. The case
    // without text also shows that its stored font is replaced by the default one.
    for (const Case& c : {Case{-1, 2, "North"}, Case{1, 1, ""}, Case{7, 0, "x"}}) {
        HeaderFields h;
        h.type = 200;
        // The parameter is given a value so that the 0 expected in param1 proves that the
        // conversion clears it.
        h.params[0] = 5.0f;
        ByteBuilder data;
        data.L(static_cast<int32_t>(c.text.size())).Text(c.text).L(3).Zeros(3).S(c.alignment);
        // The font takes the same 60 bytes as in current files: height, 16 bytes, 8 bytes and the
        // face name, here 5 letters filled up with 27 zeros.
        data.LLe(-12).Zeros(16).Zeros(8).Text("Times").Zeros(32 - 5);
        SetInput(Record(10700, h, data.bytes), 10700);
        Objex* o = ReadAnObject(layer, true);
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(StreamReadFailed());
        EXPECT_EQ(o->type, kStandardTextObj);
        EXPECT_EQ(o->param1, 0.0f);
        EXPECT_EQ(o->optionFlags, c.flags);
        EXPECT_STREQ(static_cast<char*>(o->typeData), c.text.empty() ? "(empty)" : c.text.c_str());
        const auto* font = reinterpret_cast<LOGFONT*>(o->optionValue);
        ASSERT_NE(font, nullptr);
        EXPECT_STREQ(font->lfFaceName, c.text.empty() ? "Arial" : "Times");
    }
}

TEST_F(TypeDataTest, PlantPathsAreCutBelowTheirFolder)
{
    struct Case {
        const char* stored;
        const char* relative;
    };
    // The cut comes after the last folder of that name, in either case of letters and with either
    // kind of slash, and backslashes in the rest are turned. A path without the folder, or one
    // that ends with its name and has nothing below it, comes back unchanged.
    const Case cases[] = {
        {"C:\\Users\\Bob\\CustomPlants\\Trees\\Oak.png", "Trees/Oak.png"},
        {"/Users/Shared/customplants/Fern.jpg", "Fern.jpg"},
        {"/a/CustomPlants/b/CustomPlants/c.png", "c.png"},
        {"/plants/Rose.png", "/plants/Rose.png"},
        {"/a/CustomPlants", "/a/CustomPlants"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertAbsolutePlantPathToRelative(c.stored), c.relative) << c.stored;
}

TEST_F(TypeDataTest, CustomPlantPathsJoinTheLocalPlantFolder)
{
    const std::string folder = *LocalDomainCustomPlantPath();
    struct Case {
        std::string stored;
        std::string read;  // empty: no path kept
    };
    // A path is first cut below the plant folder and then joined to the local one. Where the rest
    // climbs out with ".." or is empty, no path is kept. The two texts with a zero byte need an
    // explicit length, since a plain literal would stop there: the path ends at the zero, so
    // "Oak.png", zero, "x" reads as Oak.png and a leading zero leaves nothing.
    const Case cases[] = {
        {"C:\\Users\\Bob\\CustomPlants\\Trees\\Oak.png", folder + "/Trees/Oak.png"},
        {"Rose.png", folder + "/Rose.png"},
        {"/x/CustomPlants/../../etc/passwd", ""},
        {"", ""},
        // Kept whole, turned all the same: what reading the saved path gives.
        {"Trees\\Oak.png", folder + "/Trees/Oak.png"},
        {"..\\..\\etc\\passwd", ""},
        // Already below this machine's folder: the part below it stays, also
        // where it names the folder again.
        {"/a/CustomPlants", folder + "/a/CustomPlants"},
        {folder + "/a/CustomPlants", folder + "/a/CustomPlants"},
        {folder + "/Trees/CustomPlants/Oak.png", folder + "/Trees/CustomPlants/Oak.png"},
        {folder + "/", ""},
        // Naming only the folder, or below it after more than one '/': read
        // as the saved path will read again.
        {"\\", ""},
        {"/", ""},
        {"x/CustomPlants//Oak.png", folder + "/Oak.png"},
        {folder + "//Oak.png", folder + "/Oak.png"},
        {std::string("\0Oak.png", 8), ""},
        {std::string("Oak.png\0x", 9), folder + "/Oak.png"},
    };
    int reads = 0;
    for (const Case& c : cases) {
        HeaderFields h;
        h.type = kPlantObj;
        h.subtype = 153;
        // Taken anew for each case, because every read raises the counter by one, also the second
        // read below and those that keep no path.
        const int32_t photoID = gCurrentPhotoTextureID;
        SetInput(Record(10750, h, ByteBuilder().L(static_cast<int32_t>(c.stored.size())).Text(c.stored).bytes), 10750);
        Objex* o = ReadAnObject(layer, true);
        ++reads;
        ASSERT_NE(o, nullptr) << c.stored;
        EXPECT_EQ(o->typeData ? std::string(static_cast<char*>(o->typeData)) : std::string(), c.read) << c.stored;
        EXPECT_EQ(o->textureID2, photoID);
        EXPECT_EQ(o->firstPoint->rightTextureID, photoID);
        EXPECT_EQ(gCurrentPhotoTextureID, photoID + 1);
        // What a save writes reads back as itself, so a design saved again
        // is the same.
        if (!c.read.empty()) {
            SetInput(Record(10750, h, ByteBuilder().L(static_cast<int32_t>(c.read.size())).Text(c.read).bytes), 10750);
            Objex* again = ReadAnObject(layer, true);
            ++reads;
            ASSERT_NE(again, nullptr) << c.read;
            EXPECT_EQ(again->typeData ? std::string(static_cast<char*>(again->typeData)) : std::string(), c.read);
        }
    }
    // The shell is told about plants without a path too: 16 cases, of which the 9 with a path are
    // read twice, make 25 calls.
    EXPECT_EQ(shell.CountCalls("CreateUserPlantInfo"), reads);
}

TEST_F(TypeDataTest, PhotosGetATextureIdentifierEach)
{
    Objex* photo = MakeObject(kPhotoObj, layer);
    photo->sourceObject = NewText("/pics/house.jpg");
    // The identifier is handed out on reading and does not come from the file. Two reads of the
    // same photo therefore get first and first + 1, and do not share a texture.
    const int32_t first = gCurrentPhotoTextureID;
    Objex* a = RoundTrip(photo, 11200);
    Objex* b = RoundTrip(photo, 11200);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->textureID3, first);
    EXPECT_EQ(b->textureID3, first + 1);
    EXPECT_STREQ(static_cast<char*>(b->sourceObject), "/pics/house.jpg");
    DeleteObj(photo);
}

TEST_F(TypeDataTest, RoofAttachmentsFrom10900On)
{
    Objex* roof = MakeObject(kRoofObj, layer);
    Objex* skylight = MakeObject(kSkylightObj, layer);
    AppendChildToObject(skylight, roof);
    auto* record = new RoofAttachmentRecord();
    record->attachType = kSkylightObj;
    record->style = 800;
    skylight->typeData = record;
    // Versions before 10900 have no place for roof attachments, so not even a count is written.
    const Bytes at10800 = WriteWith(10800, [roof] { WriteObjectData(roof); });
    EXPECT_TRUE(at10800.empty());
    const Bytes at10900 = WriteWith(10900, [roof] { WriteObjectData(roof); });
    ASSERT_GE(at10900.size(), 6u);
    // Four bytes of count and the two-byte number 214 come before the attachment itself.
    EXPECT_EQ(Bytes(at10900.begin(), at10900.begin() + 6), ByteBuilder().L(1).S(214).bytes);

    Objex* back = RoundTrip(roof, 10900);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(CountList(back->firstChild), 1);
    // The host is left unset in the source record. The reader fills it in, and it has to point at
    // the child just read.
    EXPECT_EQ(static_cast<RoofAttachmentRecord*>(back->firstChild->typeData)->host, back->firstChild);
    // A plain skylight gets its top and bottom filler pieces.
    EXPECT_EQ(shell.CountCalls("CreateSkylightFillerPlane"), 2);
    // RoundTrip also checks that the input is used up, so the reader must know as well that this
    // version has no count, and must not look for one.
    Objex* old = RoundTrip(roof, 10800);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->firstChild, nullptr);
    DeleteObj(roof);
}

TEST_F(TypeDataTest, WallWithoutAttachmentsWritesCountZero)
{
    Objex* wall = MakeObject(kWallObj, layer);
    // The count is written even when it is 0. The reader expects it in this version and would
    // otherwise take the bytes of the next record for it.
    EXPECT_EQ(WriteWith(11200, [wall] { WriteObjectData(wall); }), ByteBuilder().L(0).bytes);
    DeleteObj(wall);
}

TEST_F(TypeDataTest, TrimData)
{
    auto* trim = new TrimRecord();
    // A custom kind means something only together with a profile object. Without one it is written
    // as 0, as the first long of the expected bytes shows, while the top kind 12 goes out
    // unchanged.
    trim->baseKind = kCustomTrimProfile;  // without a profile
    trim->topKind = 12;
    trim->slotTextureID[0] = 5;
    ByteBuilder expected;
    expected.S(208).L(0).L(12);
    // Five texture slots follow the two kinds, and unused ones are written as zeros, so the length
    // does not depend on how many are in use.
    for (int i = 0; i < 5; ++i)
        expected.L(i == 0 ? 5 : 0).S(0).S(0).Color(0, 0, 0);
    expected.S(209);
    EXPECT_EQ(WriteWith(11200, [trim] { WriteTrimData(trim); }), expected.bytes);
    // Version 10800 has no slots: the end mark 209 comes directly after the two kinds.
    EXPECT_EQ(WriteWith(10800, [trim] { WriteTrimData(trim); }), ByteBuilder().S(208).L(0).L(12).S(209).bytes);
    // No record at all still gives the full layout, so a reader needs no special case for it.
    EXPECT_EQ(WriteWith(11200, [] { WriteTrimData(nullptr); }).size(), expected.bytes.size());

    // A profile object travels inside 210 ... 211; without a record it is read and dropped.
    trim->baseProfile = MakeObject(kClosedPolygonObj, layer);
    // A profile belongs to the trim and not to a layer. The reader has to leave its layer empty in
    // the same way.
    trim->baseProfile->layer = nullptr;
    const Bytes withProfile = WriteWith(11200, [trim] { WriteTrimData(trim); });
    SetInput(withProfile, 11200);
    TrimRecord read{};
    EXPECT_TRUE(ReadTrimData(&read));
    ASSERT_NE(read.baseProfile, nullptr);
    EXPECT_EQ(read.baseProfile->type, kClosedPolygonObj);
    EXPECT_EQ(read.baseProfile->layer, nullptr);
    EXPECT_EQ(read.topKind, 12);
    EXPECT_EQ(gInDataBufferPos, withProfile.size());
    DeleteObj(read.baseProfile);
    // The same bytes are read once more without a record to fill. The profile must still be
    // consumed to its end, or the data behind it would be read from the wrong position.
    SetInput(withProfile, 11200);
    EXPECT_TRUE(ReadTrimData(nullptr));
    EXPECT_EQ(gInDataBufferPos, withProfile.size());
    DeleteObj(trim->baseProfile);
    delete trim;
}

TEST_F(TypeDataTest, MeshGroups)
{
    Objex* mesh = MakeObject(kGroupObj, layer, 0);
    mesh->subtype = kMeshGroup;
    // A mesh group without mesh data still writes a complete, empty block up to its end mark.
    EXPECT_EQ(WriteWith(11200, [mesh] { WriteObjectData(mesh); }),
              ByteBuilder().L(8000).L(0).F(0.0f).B(0).B(0).S(651).bytes);

    auto* data = new MeshData();
    data->name = NewText("Sofa");
    auto* list = new FacetList();
    // The arrays hold 3 coordinates, 2 texture coordinates and 3 normal components per vertex, so
    // their lengths must fit this count.
    list->vertexCount = 1;
    list->vertices = new float[3]{1, 2, 3};
    list->texCoords = new float[2]{0.5f, 0.25f};
    list->normals = new float[3]{0, 1, 0};
    list->textureID = 77;
    data->firstFacetList = list;
    auto* bare = new FacetList();  // a list without arrays
    // The list claims 5 vertices but has no arrays. It is written with a count of 0, since the
    // reader would otherwise wait for the data of 5 vertices; it comes back with 0 and no arrays,
    // still linked behind the first list.
    bare->vertexCount = 5;
    bare->prev = list;
    list->next = bare;
    mesh->typeData = data;

    Objex* back = RoundTrip(mesh, 11200);
    ASSERT_NE(back, nullptr);
    const auto* read = static_cast<MeshData*>(back->typeData);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->name, "Sofa");
    ASSERT_NE(read->firstFacetList, nullptr);
    EXPECT_EQ(read->firstFacetList->vertexCount, 1);
    EXPECT_EQ(read->firstFacetList->vertices[2], 3.0f);
    EXPECT_EQ(read->firstFacetList->texCoords[1], 0.25f);
    EXPECT_EQ(read->firstFacetList->textureID, 77);
    ASSERT_NE(read->firstFacetList->next, nullptr);
    EXPECT_EQ(read->firstFacetList->next->vertexCount, 0);
    EXPECT_EQ(read->firstFacetList->next->vertices, nullptr);
    EXPECT_EQ(read->firstFacetList->next->prev, read->firstFacetList);
    DeleteObj(mesh);
}

TEST_F(TypeDataTest, OldDimensionRecordGivesALabelAndIsDropped)
{
    HeaderFields dimension;
    dimension.type = kDimensionObj;
    dimension.subtype = 0;
    HeaderFields label;
    label.type = kDimensionLabelObj;
    ByteBuilder data;
    // The old dimension carries a whole label object inside its own data: a two-byte number, a
    // header, four points, and then the label's record with its font.
    data.S(300);
    AppendHeader(data, 10700, label);
    data.L(4);
    for (int i = 0; i < 4; ++i) {
        PointFields p;
        p.x = static_cast<float>(i);
        AppendPoint(data, 10700, p);
    }
    // The 12 comes back as the font size and the -10 as the font height. The font again takes 4 +
    // 16 + 8 + 32 bytes.
    data.S(3).S(12).B(1).LLe(-10).Zeros(16).Zeros(8).Zeros(32);
    data.L(786440).F(1.0f).F(2.0f);
    SetInput(Record(10700, dimension, data.bytes), 10700);
    Objex* o = ReadAnObject(layer, true);
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(StreamReadFailed());
    EXPECT_EQ(gInDataBufferPos, gInDataBuffer.size());
    // The stored subtype is 0; the reader replaces it with the type of the object.
    EXPECT_EQ(o->subtype, kDimensionObj);
    EXPECT_EQ(o->typeData, nullptr);
    // The dimension and its label come back grouped.
    ASSERT_NE(o->parent, nullptr);
    EXPECT_EQ(o->parent->type, kGroupObj);
    EXPECT_EQ(o->parent->layer, layer);
    // Only the group is a top-level object of the layer. The dimension and the label are siblings
    // inside it, which is why the label is found through o->next.
    EXPECT_EQ(CountObjects(layer), 1);
    Objex* readLabel = o->next;
    ASSERT_NE(readLabel, nullptr);
    EXPECT_EQ(readLabel->type, kDimensionLabelObj);
    const auto* record = static_cast<DimensionLabelRecord*>(readLabel->typeData);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->fontSize, 12);
    EXPECT_EQ(record->font.lfHeight, -10);
    EXPECT_EQ(record->owner, nullptr);

    // Dimensions are written without a record and say so by their subtype.
    Objex* current = MakeObject(kAngleDimensionObj, layer);
    current->subtype = 0;
    Objex* back = RoundTrip(current, 11200);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->subtype, kAngleDimensionObj);
    DeleteObj(current);
}

// Acts as a shell that really creates deck steps. The replaced hook records the call as usual and
// then hangs a steps object with an empty attachment record below the deck, so that the reader has
// a child whose sizes and dividers it can fill in.
class DeckStepShell : public RecordingHooks {
public:
    void Install() override
    {
        // The base class has to install its table first, because it would otherwise overwrite the
        // replaced entry.
        RecordingHooks::Install();
        gConstructionHooks.AddDeckSteps = [](Objex* deck, Poinz* a, Poinz* b) {
            kRecordingConstructionHooks.AddDeckSteps(deck, a, b);
            Objex* steps = MakeObject(kDeckStepsObj, deck->layer);
            steps->typeData = new AttachmentRecord();
            AppendChildToObject(steps, deck);
            return 1;
        };
    }
};

TEST_F(TypeDataTest, DeckStepsOf10350FilesComeFromTheDeckPoints)
{
    DeckStepShell steps;
    steps.Install();
    HeaderFields deck;
    deck.type = kDeckObj;
    deck.closed = 1;
    ByteBuilder bytes;
    AppendHeader(bytes, 10350, deck);
    bytes.L(3);
    for (int i = 0; i < 3; ++i) {
        PointFields p;
        p.x = static_cast<float>(100 * i);
        p.z = static_cast<float>(i == 2 ? 100 : 0);
        // The flags of a point describe the segment that starts there. Point 1 has none, so the
        // segment from 1 to 2 gets no steps.
        p.segmentFlags = i == 1 ? 0 : (4 | 8);  // steps after points 0 and 2, vertical dividers
        p.pitchA = 36.0f;
        p.pitchB = 7.0f;
        AppendPoint(bytes, 10350, p);
    }
    SetInput(bytes.bytes, 10350);
    Objex* o = ReadAnObject(layer, true);
    // The fixture's hooks go back in before the first assertion that can end the test, since a
    // global table must not keep using the local shell. The calls of this read stay recorded in
    // steps.
    shell.Install();
    ASSERT_NE(o, nullptr);
    // Segments 0-1 and, closing the deck, 2-0.
    EXPECT_EQ(steps.CountCalls("AddDeckSteps"), 2);
    ASSERT_EQ(CountList(o->firstChild), 2);
    const auto* record = static_cast<AttachmentRecord*>(o->firstChild->typeData);
    // The step width comes from pitchA and the height from pitchB of the point, both converted
    // from world to screen units.
    EXPECT_EQ(record->width, ConvertWorldToScreen(36.0f, document->itsDocState, false));
    EXPECT_EQ(record->height, ConvertWorldToScreen(7.0f, document->itsDocState, false));
    EXPECT_EQ(record->verticalDividers, 1);
    EXPECT_EQ(record->horizontalDividers, 0);
}

TEST_F(TypeDataTest, OldFloorViewLayersMoveOntoTheirFloors)
{
    Layer* view = CreateLayer("X_TOP_SECOND_FLOOR", 1, 0, nullptr);
    AppendLayerToDocument(view);
    Objex* note = MakeObject(kStandardTextObj, view);
    // The order of adding matters: the note must still come before the shape after the move.
    AppendObjectToLayer(note, view);
    Objex* shape = MakeObject(kDetailShapeObj, view);
    AppendObjectToLayer(shape, view);
    ConvertOldTextBlockLayers();
    EXPECT_EQ(view->firstObject, nullptr);
    // The second floor is the layer behind the first in a new document. Both objects move there,
    // not just the text, and their layer pointers follow; a pointer left at the old view would no
    // longer fit the list they are in.
    Layer* second = layer->next;
    EXPECT_EQ(second->firstObject, note);
    EXPECT_EQ(note->next, shape);
    EXPECT_EQ(shape->layer, second);
}

}  // namespace
