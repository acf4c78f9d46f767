#include "engine/fileformats/object_section.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/layer_record.h"
#include "engine/fileformats/object_header.h"
#include "engine/fileformats/type_data.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/globals.h"
#include "engine/model/document_lists.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/support_folders.h"
#include "engine/model/texture_coords.h"
#include "engine/model/view_state.h"
#include "tests/engine/fileformats/stream_test_support.h"
#include "tests/engine/model/temp_content.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

char* NewText(const std::string& text)
{
    char* buffer = new char[text.size() + 5]();
    std::memcpy(buffer, text.data(), text.size());
    return buffer;
}

// Gives every stored field of an object and its points a value of its own.
void Decorate(Objex* o, int seed)
{
    const auto s = static_cast<uint16_t>(seed);
    o->altColor = Rgb(s, 7, 8);
    o->penStyle = static_cast<int16_t>(2 + seed % 5);
    o->fillPattern = static_cast<int16_t>(seed % 3);
    o->capped = static_cast<uint8_t>(seed % 2);
    o->capDirection = static_cast<int16_t>(seed % 4);
    o->textureID = 100 + seed;
    o->plantAge = 1.5f + static_cast<float>(seed);
    o->textureID2 = 200 + seed;
    o->textureID3 = 300 + seed;
    o->textureID4 = 400 + seed;
    o->textureID5 = 500 + seed;
    o->color2 = Rgb(s, 2, 20);
    o->color3 = Rgb(s, 3, 30);
    o->color4 = Rgb(s, 4, 40);
    o->color5 = Rgb(s, 5, 50);
    o->baseElevation = 3.25f * static_cast<float>(seed % 7);
    o->followsTerrain = static_cast<uint8_t>(seed % 2);
    o->textureScale1 = {11, 12};
    o->textureScale2 = {21, 22};
    o->textureScale3 = {31, 32};
    o->textureScale4 = {41, 42};
    o->textureScale5 = {51, static_cast<int16_t>(seed)};
    o->planBits = 1 << (seed % 9);
    o->param1 = 96.0f + static_cast<float>(seed);
    o->param2 = 16.5f;
    o->param3 = 0.25f * static_cast<float>(seed);
    o->param4 = -2.0f;
    o->param5 = 1e3f;
    o->optionFlags = seed * 3;
    o->optionValue = seed * 5;
    if (seed % 3 == 0)
        SetObjectName(o, ("Object " + std::to_string(seed)).c_str());
    o->explicitUV = static_cast<uint8_t>(seed % 2);
    o->spareFloat = 0.5f * static_cast<float>(seed);
    o->spareLong = -seed;
    int i = 0;
    for (Poinz* p = o->firstPoint; p; p = p->next, ++i) {
        p->kind = static_cast<int16_t>(i);
        p->detectable = static_cast<uint8_t>(i % 2);
        p->locked = static_cast<uint8_t>((i + 1) % 2);
        p->inTangent = {0.5f, 0.0f, -0.5f};
        p->outTangent = {0.0f, 0.0f, static_cast<float>(i) * 0.125f};
        p->extraVector = {1.0f, 2.0f, static_cast<float>(seed)};
        p->leftTextureID = 1000 + i;
        p->rightTextureID = 2000 + seed;
        p->leftColor = Rgb(10, static_cast<uint16_t>(i), 12);
        p->rightColor = Rgb(13, 14, static_cast<uint16_t>(seed));
        p->segmentBaseElevation = 7.0f;
        p->topStyle = i;
        p->dimensionMethod = 2;
        p->dimensionFlipped = static_cast<int16_t>(i % 2);
        p->segmentFlags = 0x40 | i;
        if (o->type != kWallObj) {
            p->leftTrim = 77 + i;
            p->rightTrim = -3;
        }
        p->startHeight = 90.0f;
        p->pitchA = 6.0f;
        p->pitchB = 8.0f;
        p->endHeight = 100.0f;
        p->heightD = 110.0f;
        p->leftTextureScale = {61, 62};
        p->rightTextureScale = {63, static_cast<int16_t>(i)};
    }
}

TrimRecord* MakeTrim(int seed, Objex* profile)
{
    auto* trim = new TrimRecord();
    trim->baseKind = profile ? kCustomTrimProfile : 3 + seed;
    trim->topKind = 9;
    trim->baseProfile = profile;
    for (int i = 0; i < 5; ++i) {
        trim->slotTextureID[i] = 700 + i + seed;
        trim->slotColor[i] = Rgb(1, static_cast<uint16_t>(i), 3);
        trim->slotScale[i] = {static_cast<int16_t>(90 + i), 80};
    }
    return trim;
}

// A piece owned by a record: linked nowhere, no layer.
Objex* MakePiece(int16_t type, Layer* layer, int seed, Objex* parent = nullptr)
{
    Objex* piece = MakeObject(type, layer);
    Decorate(piece, seed);
    piece->layer = nullptr;
    piece->parent = parent;
    return piece;
}

AttachmentRecord* AttachOn(Objex* host, Objex* child, int16_t style, int start)
{
    AppendChildToObject(child, host);
    auto* record = new AttachmentRecord();
    record->attachType = child->type;
    record->style = style;
    record->startPoint = PointAt(host, start);
    record->endPoint = PointAt(host, start + 1);
    record->startDistance = 12.0f;
    record->endDistance = 30.0f;
    record->width = 36.0f;
    record->height = 80.0f;
    record->elevation = 2.0f;
    record->flipped = 1;
    record->swingAngle = 1.25f;
    record->swingCode = 4;
    record->verticalDividers = 2;
    record->horizontalDividers = 3;
    record->trimWidth = 3.5f;
    record->sideOneTextureID = 1200;
    record->sideOneScale = {100, 90};
    record->sideOneColor = Rgb(9, 8, 7);
    record->sideTwoTextureID = 1300;
    record->sideTwoScale = {80, 70};
    record->sideTwoColor = Rgb(6, 5, 4);
    child->typeData = record;
    return record;
}

RoofAttachmentRecord* RoofAttachOn(Objex* roof, Objex* child, int16_t style)
{
    AppendChildToObject(child, roof);
    auto* record = new RoofAttachmentRecord();
    record->attachType = child->type;
    record->style = style;
    record->width = 24.0f;
    record->height = 48.0f;
    record->trimWidth = 2.0f;
    record->extraFloat = 45.0f;
    record->extraLong = 17;
    record->extraBytes[0] = 1;
    record->extraBytes[1] = 0;
    record->host = child;
    record->sideOneTextureID = 1400;
    record->sideOneScale = {50, 60};
    record->sideOneColor = Rgb(100, 200, 300);
    record->sideTwoTextureID = 1500;
    record->sideTwoScale = {70, 80};
    record->sideTwoColor = Rgb(400, 500, 600);
    child->typeData = record;
    return record;
}

constexpr int16_t kPlainTypes[] = {
    kRectangleObj, kOvalObj, kMultigonObj, kArcObj, kLineObj, kClosedPolygonObj, kOpenPolygonObj, kSolidObj,
    kSolid2Obj, kFloorObj, kImportedSolidObj, kDoorObj, kWindowObj, kOpeningPiece18Obj, kOpeningPiece19Obj,
    kOpeningPiece20Obj, kPropertyLineObj, kPathwayObj, kEdgingObj, kFenceObj, kFillObj, kGroundFillObj,
    kPlantObj, kDetailShapeObj, kTopoLineObj, kLibraryPiece2DObj, kRoofFace32Obj, kRoofFace35Obj,
    kStaircaseObj, kRoofFace41Obj, kRailingObj, kFloorCutoutObj, kSkirtingObj, kDeckStepsObj, kComponentObj,
    kLotSlopeArrowObj, kAngleDimensionObj, kDiameterDimensionObj, kDimensionObj, kLeaderObj,
    kStiffenerBeamObj, kPierObj, kStrandObj, kAirDuctObj, kSprinklerObj, kOpeningPiece128Obj,
    kFoundationSlopeObj, kSlopeLotSectionObj, kExcavationObj, kCabinetPieceObj, kPerimeterDimensionObj,
    kOffsetDimensionZObj, kOffsetDimensionXObj, kLengthDimensionObj, kAccessoryObj, kCustomAttachmentPieceObj,
    kSkylightObj, kDormerObj, kCeilingObj, kWallCapObj, kOpeningPiece900Obj};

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

    // Prepares an object as the reader leaves it, so that a round trip can be
    // compared field by field.
    static void Settle(Objex* o)
    {
        SetTextureFaceUV(o);
        SetObjectPointLengths(o);
        RecomputeObjectBounds(o);
    }

    Objex* AddTop(int16_t type, Layer* layer, int seed, int points = 4)
    {
        Objex* o = MakeObject(type, layer, points, static_cast<float>(seed) * 15.0f);
        Decorate(o, seed);
        AppendObjectToLayer(o, layer);
        return o;
    }

    // One object of every type code the stream stores, spread over the three floors.
    void BuildEveryKind(bool withImages = true)
    {
        Layer* first = source->itsLayers;
        Layer* second = first->next;
        Layer* third = second->next;
        third->height = 120.0f;
        third->active = 0;
        int seed = 1;
        for (int16_t type : kPlainTypes) {
            Layer* layer = seed % 2 ? first : second;
            Objex* o = AddTop(type, layer, seed++);
            if (type >= 100 && type <= 108)
                o->subtype = type;
            if (type == kPlantObj)
                o->subtype = 0;
        }

        // A wall with doors and windows, its points with trims.
        Objex* wall = AddTop(kWallObj, first, seed++, 6);
        for (Poinz* p = wall->firstPoint; p; p = p->next) {
            p->leftTrim = reinterpret_cast<intptr_t>(MakeTrim(1, nullptr));
            p->rightTrim = reinterpret_cast<intptr_t>(MakeTrim(2, MakePiece(kClosedPolygonObj, first, 90)));
        }
        AttachOn(wall, MakePiece(kDoorObj, first, 40), 503, 2);
        Objex* window = MakePiece(kWindowObj, first, 41);
        AttachmentRecord* custom = AttachOn(wall, window, 626, 3);
        for (int i = 0; i < 3; ++i) {
            Objex* part = MakePiece(61, first, 50 + i, window);
            part->prev = LastObjectInList(custom->partLists[0]);
            if (part->prev)
                part->prev->next = part;
            else
                custom->partLists[0] = part;
        }
        custom->partLists[1] = MakePiece(62, first, 55, window);
        custom->partLists[2] = MakePiece(128, first, 56, window);
        custom->sideOneCustom = 1;
        custom->sideOneProfile = MakePiece(kOpenPolygonObj, first, 57);
        AttachOn(wall, MakePiece(kComponentObj, first, 42), 0, 0);
        AttachOn(wall, MakePiece(kAccessoryObj, first, 43), 0, 4);

        Objex* deck = AddTop(kDeckObj, second, seed++);
        AttachOn(deck, MakePiece(kDeckStepsObj, second, 44), 0, 1);

        Objex* roof = AddTop(kRoofObj, second, seed++);
        Objex* skylight = MakePiece(kSkylightObj, second, 45);
        RoofAttachmentRecord* record = RoofAttachOn(roof, skylight, 806);
        record->partLists[0] = MakePiece(61, second, 58);
        record->partLists[1] = MakePiece(19, second, 59);
        RoofAttachOn(roof, MakePiece(kDormerObj, second, 46), 810);
        Objex* panel = AddTop(kRoofPanelObj, third, seed++);
        RoofAttachOn(panel, MakePiece(kSkylightObj, third, 47), 800);

        for (int16_t type : {kDynamicTextObj, kStandardTextObj}) {
            Objex* text = AddTop(type, third, seed++);
            text->typeData = NewText("Kitchen " + std::to_string(type));
            auto* font = new LOGFONT();
            font->lfHeight = -18;
            font->lfWeight = 700;
            std::strcpy(font->lfFaceName, "Helvetica");
            text->optionValue = reinterpret_cast<intptr_t>(font);
        }

        Objex* group = AddTop(kGroupObj, first, seed++, 0);
        group->ownerToolID = 111;
        for (int16_t type : {kRectangleObj, kOvalObj}) {
            Objex* child = MakeObject(type, first);
            Decorate(child, seed++);
            AppendChildToObject(child, group);
        }

        Objex* cabinet = AddTop(kGroupObj, second, seed++, 0);
        cabinet->subtype = kCabinetGroup;
        auto* state = new CabinetState();
        state->value1 = 1.5f;
        state->value2 = 7;
        state->values3To17[14] = 2.5f;
        state->value18 = 1;
        state->value39 = -4;
        state->baseElevation = cabinet->baseElevation;
        cabinet->typeData = state;
        for (int i = 0; i < 2; ++i) {
            Objex* piece = MakeObject(kCabinetPieceObj, second);
            Decorate(piece, seed++);
            AppendChildToObject(piece, cabinet);
        }

        Objex* mesh = AddTop(kGroupObj, third, seed++, 0);
        mesh->subtype = kMeshGroup;
        auto* data = new MeshData();
        data->name = NewText("Chair");
        data->floatValue = 2.5f;
        data->flags[1] = 1;
        auto* list = new FacetList();
        list->vertexCount = 2;
        list->vertices = new float[6]{1, 2, 3, 4, 5, 6};
        list->texCoords = new float[4]{0, 1, 1, 0};
        list->normals = new float[6]{0, 1, 0, 0, -1, 0};
        list->textureID = 1234;
        list->shortValues[1] = 5;
        list->color = Rgb(1, 1, 1);
        list->floatValue = 0.75f;
        list->longValues[2] = -9;
        data->firstFacetList = list;
        data->firstFacetList->next = new FacetList();
        data->firstFacetList->next->prev = data->firstFacetList;
        mesh->typeData = data;

        if (withImages) {
            // Read back with texture identifiers of this session of their own.
            Objex* plant = AddTop(kPlantObj, first, seed++);
            plant->subtype = 153;
            plant->typeData = NewText(*LocalDomainCustomPlantPath() + "/rose.png");
            Objex* photo = AddTop(kPhotoObj, first, seed++);
            photo->sourceObject = NewText("/photos/porch.jpg");
        }

        for (Layer* layer = source->itsLayers; layer; layer = layer->next) {
            for (Objex* o = layer->firstObject; o; o = o->next) {
                for (Poinz* p = o->firstPoint; p; p = p->next)
                    p->selected = 0;
                Settle(o);
                for (Objex* child = o->firstChild; child; child = child->next)
                    if (o->type == kGroupObj)
                        Settle(child);
                if (o->type == kDynamicTextObj || o->type == kStandardTextObj) {
                    o->param2 = o->bounds3D.floatRight - o->bounds3D.floatLeft;
                    o->param3 = o->bounds3D.floatFront - o->bounds3D.floatBack;
                }
            }
        }
    }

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

TEST_F(ObjectSectionTest, EveryPrefixOfADamagedSectionFailsCleanly)
{
    BuildEveryKind();
    const Bytes bytes = WriteSource(11200);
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
    const Bytes bytes = WriteSource(11200);
    // Overwrite each aligned 4-byte run with huge and negative values in turn:
    // point counts, name, text and path lengths, attachment counts all meet them.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 2) {
        for (uint32_t value : {0x7FFFFFF0u, 0xFFFFFFF0u}) {
            Bytes damaged = bytes;
            for (int i = 0; i < 4; ++i)
                damaged[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
            bool ok = true;
            DocumentModel* target = ReadIntoNewDocument(damaged, 11200, &ok);
            FreeDocument(target);
            gCurDocument = source;
        }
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
    state->value2 = 42;
    state->baseElevation = 0.0f;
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
    EXPECT_EQ(static_cast<CabinetState*>(read->typeData)->value2, 42);
    EXPECT_EQ(static_cast<CabinetState*>(read->typeData)->baseElevation, 30.0f);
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

}  // namespace
