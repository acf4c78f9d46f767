/*
 * Builds the source design for round trips: objects of many type codes whose fields take values
 * worked out from a seed, so a swapped or lost field shows up in a comparison. BuildEveryKind runs
 * the helpers in a fixed order. Objects are made, decorated and appended first, then records,
 * texts and fonts replace some of the plain numbers, and a last pass clears selections and
 * recomputes derived geometry. One running seed links the steps, so adding an object in the middle
 * changes the values of those after it. Records and buffers are handed to the objects through raw
 * pointers.
 */
#include "tests/engine/fileformats/every_kind_design.h"

#include "engine/fileformats/type_data.h"
#include "engine/model/bounds.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/support_folders.h"
#include "engine/model/texture_coords.h"
#include "tests/engine/fileformats/stream_test_support.h"

#include <cstring>
#include <string>

namespace every_kind {

char* NewText(const std::string& text)
{
    // The empty parentheses zero the buffer, so the copied text is terminated although memcpy
    // writes no terminator. "Chair" takes 10 bytes: 5 letters and 5 zeros.
    char* buffer = new char[text.size() + 5]();
    std::memcpy(buffer, text.data(), text.size());
    return buffer;
}

// Gives every stored field of an object and its points a value of its own.
void Decorate(Objex* o, int seed)
{
    // Rgb takes 16-bit channels, so the seed is narrowed once here for the colours below.
    const auto s = static_cast<uint16_t>(seed);
    o->altColor = Rgb(s, 7, 8);
    // The remainders keep small codes in range while still varying them: a seed of 7 gives pen
    // style 4, fill pattern 1 and cap direction 3.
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
    // Sets exactly one of the nine lowest bits, so a seed of 10 gives 1 << 1, which is 2.
    o->planBits = 1 << (seed % 9);
    o->param1 = 96.0f + static_cast<float>(seed);
    o->param2 = 16.5f;
    o->param3 = 0.25f * static_cast<float>(seed);
    o->param4 = -2.0f;
    o->param5 = 1e3f;
    o->optionFlags = seed * 3;
    o->optionValue = seed * 5;
    // Named and unnamed objects both occur, since a name is set just for seeds divisible by 3.
    if (seed % 3 == 0)
        SetObjectName(o, ("Object " + std::to_string(seed)).c_str());
    o->explicitUV = static_cast<uint8_t>(seed % 2);
    o->spareFloat = 0.5f * static_cast<float>(seed);
    o->spareLong = -seed;
    // The index goes into several fields below, so points of one object differ from each other and
    // a changed point order is noticed.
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
        // The index sits in the low bits beside the fixed 0x40, so point 3 gets 0x43.
        p->segmentFlags = 0x40 | i;
        // On wall points these two fields hold TrimRecord pointers cast to integers, as
        // BuildEveryKind stores them. A plain number there would be taken for an address, so walls
        // are left out.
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

// A profile switches the base to kCustomTrimProfile; without one the kind is 3 + seed, so
// MakeTrim(1, nullptr) gives 4. The profile pointer is stored as it is, not copied, so each trim
// needs a piece of its own.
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
Objex* MakePiece(int16_t type, Layer* layer, int seed, Objex* parent)
{
    Objex* piece = MakeObject(type, layer);
    Decorate(piece, seed);
    // The layer serves just to make the object. The parent is set as a bare pointer, without
    // entering the piece in the parent's child list; AttachOn and RoofAttachOn do that linking for
    // pieces that become children.
    piece->layer = nullptr;
    piece->parent = parent;
    return piece;
}

// Links the child into the host and gives it a record anchored between two neighbouring host
// points. Both start and start + 1 must exist: the wall below has six points, and its largest
// start is 4.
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
    // The child holds the record from here on. The returned pointer is for filling in further
    // fields, as the window with part lists does, not for deleting.
    child->typeData = record;
    return record;
}

// The roof counterpart of AttachOn: this record is given sizes but no start or end point on the
// host.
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
    // This is the child that carries the record, not the roof it is appended to.
    record->host = child;
    record->sideOneTextureID = 1400;
    record->sideOneScale = {50, 60};
    // Channels above 255 need the full 16 bits, so a path that kept one byte per channel would
    // change 300 to 44.
    record->sideOneColor = Rgb(100, 200, 300);
    record->sideTwoTextureID = 1500;
    record->sideTwoScale = {70, 80};
    record->sideTwoColor = Rgb(400, 500, 600);
    child->typeData = record;
    return record;
}

// The position in this table fixes an object's seed and floor: the rectangle gets seed 1 on the
// first floor, the oval seed 2 on the second. A new entry also changes the size here and in the
// header, and shifts the later seeds.
const int16_t kPlainTypes[61] = {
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

// Works from the final points and fields, so changes to them belong before this call.
void SettleObject(Objex* o)
{
    SetTextureFaceUV(o);
    SetObjectPointLengths(o);
    RecomputeObjectBounds(o);
}

Objex* AddTopObject(int16_t type, Layer* layer, int seed, int points)
{
    // The last argument grows by 15 with the seed, so a seed of 4 passes 60 and no two seeds share
    // a value.
    Objex* o = MakeObject(type, layer, points, static_cast<float>(seed) * 15.0f);
    Decorate(o, seed);
    AppendObjectToLayer(o, layer);
    return o;
}

// One object of every type code the stream stores, spread over the three floors.
void BuildEveryKind(DocumentModel* source, bool withImages)
{
    // The document must already have three layers, because the links are followed without a check.
    Layer* first = source->itsLayers;
    Layer* second = first->next;
    Layer* third = second->next;
    third->height = 120.0f;
    third->active = 0;
    int seed = 1;
    for (int16_t type : kPlainTypes) {
        Layer* layer = seed % 2 ? first : second;
        Objex* o = AddTopObject(type, layer, seed++);
        if (type >= 100 && type <= 108)
            o->subtype = type;
        // A plant with subtype 0 goes without type data here; the one with subtype 153 further
        // down carries an image path.
        if (type == kPlantObj)
            o->subtype = 0;
    }

    // A wall with doors and windows, its points with trims.
    Objex* wall = AddTopObject(kWallObj, first, seed++, 6);
    // Both sides of each point get separate records, so no record or profile has two holders.
    for (Poinz* p = wall->firstPoint; p; p = p->next) {
        p->leftTrim = reinterpret_cast<intptr_t>(MakeTrim(1, nullptr));
        p->rightTrim = reinterpret_cast<intptr_t>(MakeTrim(2, MakePiece(kClosedPolygonObj, first, 90)));
    }
    AttachOn(wall, MakePiece(kDoorObj, first, 40), 503, 2);
    Objex* window = MakePiece(kWindowObj, first, 41);
    AttachmentRecord* custom = AttachOn(wall, window, 626, 3);
    // Chains the parts by hand, as pieces are linked nowhere. The first finds an empty list and
    // becomes its head; the second and third are hung behind the current last one.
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

    Objex* deck = AddTopObject(kDeckObj, second, seed++);
    AttachOn(deck, MakePiece(kDeckStepsObj, second, 44), 0, 1);

    Objex* roof = AddTopObject(kRoofObj, second, seed++);
    // The parts of this skylight get no parent, unlike those of the window above, which name the
    // window.
    Objex* skylight = MakePiece(kSkylightObj, second, 45);
    RoofAttachmentRecord* record = RoofAttachOn(roof, skylight, 806);
    record->partLists[0] = MakePiece(61, second, 58);
    record->partLists[1] = MakePiece(19, second, 59);
    RoofAttachOn(roof, MakePiece(kDormerObj, second, 46), 810);
    Objex* panel = AddTopObject(kRoofPanelObj, third, seed++);
    RoofAttachOn(panel, MakePiece(kSkylightObj, third, 47), 800);

    for (int16_t type : {kDynamicTextObj, kStandardTextObj}) {
        Objex* text = AddTopObject(type, third, seed++);
        text->typeData = NewText("Kitchen " + std::to_string(type));
        auto* font = new LOGFONT();
        font->lfHeight = -18;
        font->lfWeight = 700;
        std::strcpy(font->lfFaceName, "Helvetica");
        // Replaces the number Decorate put here with the address of the font block, so it has to
        // come after AddTopObject.
        text->optionValue = reinterpret_cast<intptr_t>(font);
    }

    Objex* group = AddTopObject(kGroupObj, first, seed++, 0);
    group->ownerToolID = 111;
    for (int16_t type : {kRectangleObj, kOvalObj}) {
        Objex* child = MakeObject(type, first);
        Decorate(child, seed++);
        AppendChildToObject(child, group);
    }

    Objex* cabinet = AddTopObject(kGroupObj, second, seed++, 0);
    cabinet->subtype = kCabinetGroup;
    auto* state = new CabinetState();
    state->angle = 1.5f;
    state->kind = 7;
    state->counterOverhang = 2.5f;
    state->backsplashOn = 1;
    state->applianceCode = -4;
    // The elevation is held both in the group and in its state, and the two must agree. The seed
    // here is 71, so both are 3.25.
    state->elevation = cabinet->baseElevation;
    cabinet->typeData = state;
    for (int i = 0; i < 2; ++i) {
        Objex* piece = MakeObject(kCabinetPieceObj, second);
        Decorate(piece, seed++);
        AppendChildToObject(piece, cabinet);
    }

    Objex* mesh = AddTopObject(kGroupObj, third, seed++, 0);
    mesh->subtype = kMeshGroup;
    auto* data = new MeshData();
    data->name = NewText("Chair");
    data->floatValue = 2.5f;
    data->flags[1] = 1;
    auto* list = new FacetList();
    // The array sizes follow from this count: two vertices need 6 coordinates, 4 texture
    // coordinates and 6 normal components.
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
    // A second list without vertices or arrays covers the empty case and the links between lists.
    data->firstFacetList->next = new FacetList();
    data->firstFacetList->next->prev = data->firstFacetList;
    mesh->typeData = data;

    if (withImages) {
        // Read back with texture identifiers of this session of their own.
        Objex* plant = AddTopObject(kPlantObj, first, seed++);
        plant->subtype = 153;
        // Dereferencing the folder requires that a custom plant folder can be found, hence the
        // switch.
        plant->typeData = NewText(*LocalDomainCustomPlantPath() + "/rose.png");
        Objex* photo = AddTopObject(kPhotoObj, first, seed++);
        photo->sourceObject = NewText("/photos/porch.jpg");
    }

    // Runs last because it derives values from the finished objects. Children are settled just for
    // groups.
    for (Layer* layer = source->itsLayers; layer; layer = layer->next) {
        for (Objex* o = layer->firstObject; o; o = o->next) {
            for (Poinz* p = o->firstPoint; p; p = p->next)
                p->selected = 0;
            SettleObject(o);
            for (Objex* child = o->firstChild; child; child = child->next)
                if (o->type == kGroupObj)
                    SettleObject(child);
            if (o->type == kDynamicTextObj || o->type == kStandardTextObj) {
                // For texts these parameters are the width and depth of the bounds, so they
                // replace Decorate's values once SettleObject has computed the bounds.
                o->param2 = o->bounds3D.floatRight - o->bounds3D.floatLeft;
                o->param3 = o->bounds3D.floatFront - o->bounds3D.floatBack;
            }
        }
    }
}

}  // namespace every_kind
