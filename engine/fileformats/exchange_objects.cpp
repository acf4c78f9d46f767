/*
 * Turns drawing objects into exchange records and back. A record is an info block, a point list
 * and data that depends on the object's type; walls, decks and roofs nest members there, and
 * trims, doors and skylights nest whole object records, so reading recurses. Most fields carry no
 * tag or length, so each writer and its reader must agree on order and version limits, taken from
 * sWriteVersion and sInputVersion. New pieces are mostly linked to their owner before they are
 * filled, so deleting the outer object after damage releases them too.
 */
#include "engine/fileformats/exchange_objects.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/cabinet_state.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_textures.h"
#include "engine/fileformats/object_header.h"
#include "engine/fileformats/stream_fields.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/conversion.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/duplicating.h"
#include "engine/model/globals.h"
#include "engine/model/library_hooks.h"
#include "engine/model/linked_lists.h"
#include "engine/model/objects.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/text_font.h"
#include "engine/fileformats/object_validity.h"
#include "engine/model/deleting.h"
#include "engine/model/document_lists.h"
#include "engine/model/groups_floors.h"
#include "engine/model/palettes.h"
#include "engine/model/type_data.h"

#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

// Nested parts and profiles are read through this slot as well, so a replacement function takes
// effect at each depth and not just for top-level objects.
constinit Replaceable<Objex*(Layer*, bool)> ReadAPlugInObject(&HostReadAPlugInObject);

namespace {

// Decides whether version 8000 info blocks carry one extra long. It must hold the same tool when
// such a block is written and when it is read, or the fields after it shift by four bytes.
int32_t sExchangePeerTool = 0;
// Depth of object records being read inside other records (profiles, parts);
// a file cannot make the reader recurse without end.
int sReadDepth = 0;
// An object is refused when 32 records are already open around it; the refusal marks the file
// damaged.
constexpr int kMaxReadDepth = 32;

void ResetExchangeObjectGlobals()
{
    sExchangePeerTool = 0;
    sReadDepth = 0;
}

[[maybe_unused]] const bool sResetRegistered = RegisterGlobalsReset(&ResetExchangeObjectGlobals);

constexpr RGBColor kWhite{65535, 65535, 65535};
// As a trim kind this value announces that a bracketed profile follows in the stream; other kinds
// stand alone.
constexpr int32_t kCustomProfileKind = 65536;
constexpr int16_t kCustomSkylightStyle = 806;
// Part lists of a custom door or window that the reader fills by part type.
constexpr int kExFramePartList = 0;
constexpr int kExOtherPartList = 1;
constexpr int kExOpeningPartList = 2;
constexpr RGBColor kBlack{0, 0, 0};
constexpr int16_t kPlantPictureSubtype = 153;
constexpr int32_t kMeshRecordMark = 8000;
constexpr int32_t kCabinetStateSize = 164;
// The smallest point record: identifiers, kind, flags, vectors, two surfaces,
// lengths, heights and the two trim longs.
constexpr uint64_t kMinPointRecordBytes = 143;
// An entry is at least its 2-byte tag, so a member count above half the bytes left is refused.
constexpr uint64_t kMinMemberBytes = 2;

void WriteRect(const FloatRect& r)
{
    WriteStdFloat(r.floatTop);
    WriteStdFloat(r.floatLeft);
    WriteStdFloat(r.floatBottom);
    WriteStdFloat(r.floatRight);
}

void ReadRect(FloatRect* r)
{
    ReadStdFloat(&r->floatTop);
    ReadStdFloat(&r->floatLeft);
    ReadStdFloat(&r->floatBottom);
    ReadStdFloat(&r->floatRight);
}

void WriteVector(const Vector3& v)
{
    WriteStdFloat(v.x);
    WriteStdFloat(v.y);
    WriteStdFloat(v.z);
}

void ReadVector(Vector3* v)
{
    ReadStdFloat(&v->x);
    ReadStdFloat(&v->y);
    ReadStdFloat(&v->z);
}

// An object as the readers make it before its record fills it in.
Objex* NewReadObject(Layer* layer)
{
    // The values are placeholders. CreateObject also draws an object identifier, which
    // ReadPlugInObjectInfo or DiscardRecord gives back later.
    return CreateObject(0, 1, 1, kWhite, kBlack, 1.0f, 6, 0, FloatRect{}, nullptr, nullptr, nullptr, layer,
                        nullptr);
}


bool IsPlantPicture(const Objex* object)
{
    return object->type == kPlantObj && object->subtype == kPlantPictureSubtype;
}

// The kinds whose type data is an attachment record.
bool OwnsAttachmentRecord(int16_t type)
{
    return type == kDoorObj || type == kWindowObj || type == kDeckStepsObj || type == kComponentObj
           || type == kAccessoryObj;
}

// Frees a record read for an object of the wrong kind, with the parts and
// profiles it holds, through an object of a kind that owns such a record.
void DiscardRecord(int16_t carrierType, void* record)
{
    // The record arrives as a void pointer, so the carrier type has to match what it really is: a
    // door for an AttachmentRecord, a skylight for a RoofAttachmentRecord. A wrong pairing would
    // have the record freed as another type.
    Objex* carrier = NewReadObject(nullptr);
    if (!carrier)
        return;  // the record's parts are lost with it
    if (DocState* settings = CurrentDocState())
        GiveBackIdentifier(&settings->nextObjectID, carrier->objectID);  // the carrier's
    carrier->type = carrierType;
    carrier->typeData = record;
    DeleteObj(carrier);
}

// Position of a point in its object's point list, counted from 0; 0 when the
// point is not there.
int32_t PointPosition(const Objex* owner, const Poinz* point)
{
    // In a list A, B, C the position of C is 2. A null owner, a null point and a point of another
    // object give 0, the same answer as the first point.
    int32_t index = 0;
    for (const Poinz* walk = owner ? owner->firstPoint : nullptr; walk; walk = walk->next, ++index) {
        if (walk == point)
            return index;
    }
    return 0;
}

Poinz* PointAtPosition(Objex* owner, int32_t position)
{
    // The reverse of PointPosition. A position past the end falls back to the first point, so 5 in
    // a list of three gives the first, and so does a negative number. An owner without points
    // gives null.
    Poinz* walk = owner ? owner->firstPoint : nullptr;
    for (int32_t index = 0; walk && index < position; ++index)
        walk = walk->next;
    return walk ? walk : (owner ? owner->firstPoint : nullptr);
}

// Makes an object read inside another record a part of `owner`, held only by
// the owner's record.
void AdoptPart(Objex* part, Objex* owner)
{
    part->layer = nullptr;
    part->parent = owner;
}

// Reads object records up to `endTag`, handing each to `take`; other tags are
// passed over.
template <typename Take>
void ReadRecordsUntil(int16_t endTag, Layer* layer, Take take)
{
    for (;;) {
        const std::optional<int16_t> tag = ReadExchangeTag();
        if (!tag) {
            MarkExchangeDamaged();  // the record ends inside its own brackets
            return;
        }
        if (*tag == endTag)
            return;
        // Just the two bytes of the tag are passed over; the next two bytes are then taken as a
        // tag.
        if (*tag != kExTagObject)
            continue;
        Objex* object = ReadAPlugInObject(layer, false);
        if (!object)
            return;  // damaged: the caller sees it
        // Ownership passes to the callback here, which has to keep, link or delete the object.
        take(object);
    }
}

// A profile between 210 and 211: the last record read is kept.
Objex* ReadPlugInProfile()
{
    Objex* profile = nullptr;
    // The opening tag is consumed without a look at its value; the loop below looks for the
    // closing one.
    ReadExchangeTag();  // 210
    ReadRecordsUntil(kExTagProfileEnd, gCurDocument ? gCurDocument->itsCurLayer : nullptr, [&](Objex* read) {
        // An earlier record would have no owner once `profile` is overwritten, so it is deleted
        // first.
        if (profile)
            DeleteObj(profile);
        profile = read;
        profile->layer = nullptr;
    });
    // The profile is handed back even when the stream became damaged after it was read, so the
    // caller can store it and have it freed with its owner. Null means that no record was kept.
    return profile;
}

void WritePlugInProfile(Objex* profile)
{
    // A null profile would leave an empty pair of brackets, so the callers test for one before
    // they come here.
    WriteStdShort(kExTagProfileBegin);
    WritePlugInObjectRecord(profile);
    WriteStdShort(kExTagProfileEnd);
}

// Text objects keep a font record in optionValue.
LOGFONT* TextFont(const Objex* object)
{
    // For text types optionValue is a pointer stored as an integer; for other types it is a plain
    // number, so the type must be tested before the cast.
    return IsTextType(object->type) ? reinterpret_cast<LOGFONT*>(object->optionValue) : nullptr;
}

void WriteFontRecord(const LOGFONT& f)
{
    WriteStdLong(f.lfHeight);
    WriteStdLong(f.lfWidth);
    WriteStdLong(f.lfEscapement);
    WriteStdLong(f.lfOrientation);
    WriteStdLong(f.lfWeight);
    for (uint8_t b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision,
                      f.lfQuality, f.lfPitchAndFamily})
        WriteByte(b);
    // The whole array is written, including what follows the terminator, which gives the font
    // record a fixed length.
    WriteSome(f.lfFaceName, sizeof f.lfFaceName);
}

void ReadFontRecord(LOGFONT* f)
{
    ReadStdLong(&f->lfHeight);
    ReadStdLong(&f->lfWidth);
    ReadStdLong(&f->lfEscapement);
    ReadStdLong(&f->lfOrientation);
    ReadStdLong(&f->lfWeight);
    for (uint8_t* b : {&f->lfItalic, &f->lfUnderline, &f->lfStrikeOut, &f->lfCharSet, &f->lfOutPrecision,
                       &f->lfClipPrecision, &f->lfQuality, &f->lfPitchAndFamily})
        ReadSome(b, 1);
    ReadSome(f->lfFaceName, sizeof f->lfFaceName);
    // The file's bytes need not contain a terminator, so the last one is forced to zero.
    f->lfFaceName[sizeof f->lfFaceName - 1] = '\0';
}

// Gives a text object its text and a copy of its font; an empty text becomes
// "(empty)" in the application's text font.
void SetReadText(Objex* object, const std::string& text, const LOGFONT& font)
{
    // A text that starts with a zero byte counts as empty too, because CopyText receives it as a C
    // string and would see nothing.
    const bool empty = text.empty() || text[0] == '\0';
    delete[] static_cast<char*>(object->typeData);
    object->typeData = CopyText(empty ? "(empty)" : text.c_str());
    // This delete relies on ReadPlugInObjectInfo having set optionValue to 0 for text types; a
    // number taken from the file would otherwise be freed as a pointer.
    delete reinterpret_cast<LOGFONT*>(object->optionValue);
    // If this allocation fails optionValue becomes 0, and WritePlugInObjectData then falls back to
    // gTextFontInfo.
    LOGFONT* copy = new (std::nothrow) LOGFONT(empty ? gTextFontInfo : font);
    object->optionValue = reinterpret_cast<intptr_t>(copy);
}

// ---- writing pieces ----

void WriteMeshRecord(const Objex* group)
{
    // A group without mesh data still gets a complete record: the mark, an empty name, zeros and
    // the closing tag.
    const MeshData* mesh = static_cast<const MeshData*>(group->typeData);
    WriteStdLong(kMeshRecordMark);
    WriteExchangeString(mesh ? mesh->name : nullptr);
    WriteStdFloat(mesh ? mesh->floatValue : 0.0f);
    WriteByte(mesh ? mesh->flags[0] : 0);
    WriteByte(mesh ? mesh->flags[1] : 0);
    for (const FacetList* facet = mesh ? mesh->firstFacetList : nullptr; facet; facet = facet->next) {
        WriteStdShort(kExTagFacet);
        // A facet that lacks an array is written with a count of 0 but keeps its texture, colour
        // and other values, so the record has the shape the reader expects. A complete facet of 4
        // vertices writes 12, 8 and 12 floats.
        const bool complete = facet->vertexCount > 0 && facet->vertices && facet->texCoords && facet->normals;
        const int32_t count = complete ? facet->vertexCount : 0;
        WriteStdLong(count);
        for (int32_t i = 0; i < count * 3; ++i)
            WriteStdFloat(facet->vertices[i]);
        for (int32_t i = 0; i < count * 2; ++i)
            WriteStdFloat(facet->texCoords[i]);
        for (int32_t i = 0; i < count * 3; ++i)
            WriteStdFloat(facet->normals[i]);
        WriteExchangeTexture(facet->textureID);
        WriteStdShort(facet->shortValues[0]);
        WriteStdShort(facet->shortValues[1]);
        WriteExchangeColor(facet->color);
        WriteStdFloat(facet->floatValue);
        for (int32_t value : facet->longValues)
            WriteStdLong(value);
    }
    // Facets have no count in front of them; this tag is what ends the reader's loop.
    WriteStdShort(kExTagFacetEnd);
}

void WriteMembersOf(Objex* parent)
{
    const bool deck = parent->type == kDeckObj;
    // Below version 8000 a wall writes just the members that the older attachment form can
    // describe. Decks are exempt and write all their members, though in that same older form.
    const bool onlyPlain = sWriteVersion < 8000 && !deck;
    int32_t count = 0;
    // The count uses the same test as the loop that writes. The reader takes exactly this many
    // entries, so a member counted but skipped would make it consume what follows as members.
    for (Objex* member = parent->firstChild; member; member = member->next) {
        if (!onlyPlain || IsPlugInWallMemberWritten75(member))
            ++count;
    }
    WriteStdLong(count);
    for (Objex* member = parent->firstChild; member; member = member->next) {
        if (onlyPlain && !IsPlugInWallMemberWritten75(member))
            continue;
        // A member is its tag, info, points and attachment. WritePlugInObjectData is not called
        // for it, so its own children do not travel.
        WriteStdShort(deck ? kExTagDeckMember : kExTagWallMember);
        WritePlugInObjectInfo(member);
        WritePlugInObjectPoints(member);
        // ReadAttachmentMembers picks between the two attachment forms at the same limit, 8000.
        if (sWriteVersion >= 8000)
            WritePlugInObjectAttachment(member);
        else
            WritePlugInObjectAttachment75(member);
    }
}

void WriteRoofMembersOf(Objex* roof)
{
    const auto isRoofMember = [](const Objex* m) { return m->type == kSkylightObj || m->type == kDormerObj; };
    // Children of other types are left out, and the count has to leave them out as well to match
    // the entries below.
    int32_t count = 0;
    for (Objex* member = roof->firstChild; member; member = member->next)
        count += isRoofMember(member) ? 1 : 0;
    WriteStdLong(count);
    for (Objex* member = roof->firstChild; member; member = member->next) {
        if (!isRoofMember(member))
            continue;
        WriteStdShort(kExTagRoofMember);
        WritePlugInObjectInfo(member);
        WritePlugInObjectPoints(member);
        WritePlugInRoofAttachment(member);
    }
}

// ---- reading pieces ----

// Positions of the anchors of one member, turned into points once all members
// of the parent are read.
struct PendingAnchor {
    // Points to a record that a member already owns through its type data; nothing is freed
    // through this pointer.
    AttachmentRecord* record;
    int32_t start;
    int32_t end;
};

void ReadMeshRecord(Objex* group)
{
    ReadStdLongValue();  // 8000
    // When memory runs out the rest of the record is still read and dropped, so that the stream
    // ends up behind it.
    MeshData* mesh = new (std::nothrow) MeshData();
    std::optional<std::string> name = ReadExchangeString();
    if (mesh && name && !name->empty()) {
        // The array is zero-filled and longer than the name, so the copy ends in a terminator:
        // "abc" gets 13 bytes, of which 3 are copied.
        mesh->name = new (std::nothrow) char[name->size() + 10]();
        if (mesh->name)
            std::memcpy(mesh->name, name->data(), name->size());
    }
    const float floatValue = ReadStdFloatValue();
    const uint8_t flag0 = ReadByte();
    const uint8_t flag1 = ReadByte();
    if (mesh) {
        mesh->floatValue = floatValue;
        mesh->flags[0] = flag0;
        mesh->flags[1] = flag1;
    }
    // The record becomes the group's type data at once, so that whatever was
    // read is freed with the group should the rest be damaged.
    group->typeData = mesh;
    FacetList* last = nullptr;
    for (;;) {
        const std::optional<int16_t> tag = ReadExchangeTag();
        if (!tag) {
            MarkExchangeDamaged();
            return;
        }
        if (*tag == kExTagFacetEnd)
            return;
        // Vertex positions, texture coordinates and normals: 8 floats a vertex.
        const std::optional<int32_t> count = ReadExchangeCount(8 * 4);
        if (!count)
            return;
        FacetList* facet = new (std::nothrow) FacetList();
        const std::size_t n = static_cast<std::size_t>(*count);
        if (facet && n > 0) {
            facet->vertices = new (std::nothrow) float[n * 3];
            facet->texCoords = new (std::nothrow) float[n * 2];
            facet->normals = new (std::nothrow) float[n * 3];
        }
        const bool arrays = facet && facet->vertices && facet->texCoords && facet->normals;
        // The floats are consumed even without arrays to hold them. For 3 vertices the three loops
        // read 9, 6 and 9 floats, which is 96 bytes, or the 32 bytes a vertex used in the count
        // check.
        for (std::size_t i = 0; i < n * 3; ++i)
            arrays ? ReadStdFloat(&facet->vertices[i]) : (void)ReadStdFloatValue();
        for (std::size_t i = 0; i < n * 2; ++i)
            arrays ? ReadStdFloat(&facet->texCoords[i]) : (void)ReadStdFloatValue();
        for (std::size_t i = 0; i < n * 3; ++i)
            arrays ? ReadStdFloat(&facet->normals[i]) : (void)ReadStdFloatValue();
        // Takes the remaining fields when the facet could not be allocated, so that the same reads
        // serve both cases.
        FacetList scratch{};
        FacetList* target = facet ? facet : &scratch;
        // The count stays 0 unless all three arrays exist, so nobody walks a missing one.
        target->vertexCount = arrays ? *count : 0;
        target->textureID = ReadExchangeTexture();
        ReadStdShort(&target->shortValues[0]);
        ReadStdShort(&target->shortValues[1]);
        ReadExchangeColor(&target->color);
        ReadStdFloat(&target->floatValue);
        for (int32_t& value : target->longValues)
            ReadStdLong(&value);
        if (!facet)
            continue;
        // Some of the arrays may have been allocated before another failed. They are dropped
        // together, which leaves the facet with no vertices and null pointers.
        if (!arrays) {
            delete[] facet->vertices;
            delete[] facet->texCoords;
            delete[] facet->normals;
            facet->vertices = facet->texCoords = facet->normals = nullptr;
        }
        if (!mesh) {
            delete facet;
            continue;
        }
        // Appending at the tail keeps the facets in file order and links them in both directions.
        facet->prev = last;
        if (last)
            last->next = facet;
        else
            mesh->firstFacetList = facet;
        last = facet;
    }
}

// Reads the members of a wall or deck: `count` entries, each a tag and, for
// the member tag, a member record.
void ReadAttachmentMembers(Objex* parent, Layer* layer)
{
    const std::optional<int32_t> count = ReadExchangeCount(kMinMemberBytes);
    if (!count)
        return;
    const int16_t memberTag = parent->type == kDeckObj ? kExTagDeckMember : kExTagWallMember;
    // The anchors arrive as point positions and are kept here until the loop is over.
    std::vector<PendingAnchor> anchors;
    for (int32_t i = 0; i < *count && !ExchangeReadDamaged(); ++i) {
        const std::optional<int16_t> tag = ReadExchangeTag();
        if (!tag) {
            MarkExchangeDamaged();
            break;
        }
        if (*tag != memberTag)
            continue;  // counts as one of the entries
        Objex* member = NewReadObject(layer);
        if (!member) {
            MarkExchangeDamaged();
            break;
        }
        ReadPlugInObjectInfo(member);
        // The info block carries a point count of its own. It is cleared because the count builds
        // up again as the points are appended.
        member->pointCount = 0;
        ReadPlugInObjectPoints(member);
        member->firstChild = nullptr;
        // Linked before its record is read, so that the member is deleted along with the parent if
        // the rest turns out damaged.
        AppendChildToObject(member, parent);
        // The record becomes the member's type data at once when the member is
        // of a kind that owns one, so that it goes with the parent should the
        // rest be damaged; any other member's record is read and dropped.
        AttachmentRecord* record = new (std::nothrow) AttachmentRecord();
        const bool owned = record && OwnsAttachmentRecord(member->type);
        if (owned)
            member->typeData = record;
        // Stands in when the record could not be allocated; the bytes must be consumed for the
        // next entry to line up.
        AttachmentRecord scratch{};
        if (sInputVersion >= 8000)
            ReadPlugInObjectAttachment(record ? record : &scratch, member, layer);
        else
            ReadPlugInObjectAttachment75(record ? record : &scratch, member);
        if (record && !owned) {
            DiscardRecord(kDoorObj, record);
            record = nullptr;
        }
        // Until now the two point fields hold numbers, not addresses, and these casts take the
        // numbers back out. A discarded record is null by this time and is left out.
        if (record)
            anchors.push_back({record, static_cast<int32_t>(reinterpret_cast<intptr_t>(record->startPoint)),
                               static_cast<int32_t>(reinterpret_cast<intptr_t>(record->endPoint))});
        UpdateObjectBounds(member);
    }
    // The parent's points must have been read already, as ReadPlugInObjectByRules does. The loop
    // also runs after damage, so the records in the list do not keep a number where a pointer
    // belongs.
    for (const PendingAnchor& anchor : anchors) {
        anchor.record->startPoint = PointAtPosition(parent, anchor.start);
        anchor.record->endPoint = PointAtPosition(parent, anchor.end);
    }
}

void ReadRoofMembers(Objex* roof, Layer* layer)
{
    // The number counts entries, as for walls: one with a tag other than 214 uses up a turn and
    // adds no member.
    const std::optional<int32_t> count = ReadExchangeCount(kMinMemberBytes);
    if (!count)
        return;
    for (int32_t i = 0; i < *count && !ExchangeReadDamaged(); ++i) {
        const std::optional<int16_t> tag = ReadExchangeTag();
        if (!tag) {
            MarkExchangeDamaged();
            break;
        }
        if (*tag != kExTagRoofMember)
            continue;
        Objex* member = NewReadObject(layer);
        if (!member) {
            MarkExchangeDamaged();
            break;
        }
        ReadPlugInObjectInfo(member);
        member->pointCount = 0;
        ReadPlugInObjectPoints(member);
        // The custom skylight branch below takes its centre from these bounds, so they are worked
        // out from the points first.
        UpdateObjectBounds(member);
        member->firstChild = nullptr;
        AppendChildToObject(member, roof);
        RoofAttachmentRecord* record = new (std::nothrow) RoofAttachmentRecord();
        const bool owned = record && (member->type == kSkylightObj || member->type == kDormerObj);
        if (owned)
            member->typeData = record;
        RoofAttachmentRecord scratch{};
        // The record is filled after it has become the type data of a skylight or dormer, so parts
        // read into it are released with the member.
        ReadPlugInRoofAttachment(record ? record : &scratch, member, layer);
        if (record && !owned) {
            DiscardRecord(kSkylightObj, record);
            record = nullptr;
        }
        // Going on takes a live record, an undamaged stream and a skylight attachment; dormers are
        // finished at this point.
        if (!record || ExchangeReadDamaged() || record->attachType != kSkylightObj)
            continue;
        // A custom skylight gets its symbols at the middle of the member's bounds: left 10 and
        // right 30 give 20. Other styles get two filler planes, one call for each flag value.
        if (record->style == kCustomSkylightStyle) {
            const FloatRect& b = member->bounds;
            gConstructionHooks.CreateCustomSkylightSymbols(member, (b.floatLeft + b.floatRight) / 2.0f,
                                                   (b.floatTop + b.floatBottom) / 2.0f, record->extraFloat);
        } else {
            gConstructionHooks.CreateSkylightFillerPlane(member, 1);
            gConstructionHooks.CreateSkylightFillerPlane(member, 0);
        }
    }
}

// The values that older files lack, then the 3D form of the object just read.
void RebuildReadObject(Objex* object, Layer* layer)
{
    if (object->type == kWallObj) {
        // The negated comparison also catches a value that is not a number. A wall with 0.3 takes
        // the layer's height, and one with 0.5 or more keeps its own.
        if (!(object->param1 >= 0.5f) && layer)  // rounds to 0 or less
            object->param1 = layer->height;
        // Written as a negation for the same reason: 5 becomes 16, while 6 stays.
        if (!(object->param2 >= 6.0f))
            object->param2 = 16.0f;
    } else if (object->type == kFenceObj && sInputVersion < 8000) {
        SetFenceDefaults(object, CurrentDocState());
    }
    // Comes last because the 3D form has to be built from the values filled in above.
    Rebuild3D(object, Rebuild3DReason::kRead);
}

}  // namespace

// ---- peer tool ----

void SetExchangePeerTool(int32_t toolID) { sExchangePeerTool = toolID; }
int32_t ExchangePeerTool() { return sExchangePeerTool; }

bool IsFixedComponentType(int16_t type)
{
    return type == 68 || type == 69 || type == 71 || type == 72 || (type >= 79 && type <= 82) || type == 88
           || type == 98 || type == 110 || (type >= 117 && type <= 123) || (type >= 146 && type <= 152);
}

bool IsPlugInWallMemberWritten75(Objex* member)
{
    // Type data is cast without a look at the member's type, so this is meant for children that
    // hold an attachment record or nothing; without one the answer is false.
    const AttachmentRecord* record = member ? static_cast<const AttachmentRecord*>(member->typeData) : nullptr;
    if (!record)
        return false;
    // The older form has no room for part lists or profiles, so doors and windows in the custom
    // styles are left out.
    return (record->attachType == kDoorObj && record->style != kCustomDoorStyle)
           || (record->attachType == kWindowObj && record->style != kCustomWindowStyle);
}

// ---- writing ----

void WritePlugInObjectRecord(Objex* object)
{
    if (!object)
        return;
    // The tag is consumed by whoever looks for records; the object reader starts at the info
    // block. Info has to come first, since its type decides how the points and the data are read.
    WriteStdShort(kExTagObject);
    WritePlugInObjectInfo(object);
    WritePlugInObjectPoints(object);
    WritePlugInObjectData(object);
}

void WritePlugInObjectInfo(Objex* o)
{
    if (!o)
        return;
    // Slot 1 of a palette reference shows the entry's colour in fill and pen.
    if (IsTextureAPalette(o->textureID)) {
        // This updates the object itself and not just the output, and it has to happen before the
        // colours and the scale are written below.
        RefreshPaletteSurface(o->textureID, &o->penColor, &o->textureScale1);
        o->fillColor = o->penColor;
    }
    // The block has no inner tags or lengths. A field added, moved or given another version limit
    // here needs the same change in ReadPlugInObjectInfo, or the fields after it are misread.
    const int32_t v = sWriteVersion;
    WriteStdULong(o->objectID);
    WriteStdShort(o->type);
    WriteStdLong(o->subtype);
    WriteByte(o->closed);
    if (v >= 9000)
        WriteByte(o->visible);
    WriteExchangeColor(o->fillColor);
    WriteExchangeColor(o->altColor);
    WriteExchangeColor(o->penColor);
    WriteStdFloat(o->penWidth);
    WriteStdShort(o->penStyle);
    WriteStdShort(o->fillPattern);
    WriteStdShort(o->ringCount);
    // The object readers clear this number again; the count that governs reading is the one in
    // front of the point list.
    WriteStdLong(o->pointCount);
    WriteByte(o->capped);
    WriteStdShort(o->capDirection);
    WriteExchangeTexture(o->textureID);
    WriteExchangeScale(o->textureScale1);
    WriteRect(o->uvBounds);
    WriteRect(o->uvFrame);
    WriteStdShort(o->uvPlane);
    WriteStdFloat(o->plantAge);
    WriteExchangeSurface(o->textureID2, &o->textureScale2, &o->color2);
    WriteExchangeSurface(o->textureID3, &o->textureScale3, &o->color3);
    WriteExchangeSurface(o->textureID4, &o->textureScale4, &o->color4);
    WriteExchangeSurface(o->textureID5, &o->textureScale5, &o->color5);
    WriteStdFloat(o->baseElevation);
    WriteByte(o->followsTerrain);
    WriteStdLong(o->planBits);
    for (float param : {o->param1, o->param2, o->param3, o->param4, o->param5})
        WriteStdFloat(param);
    WriteStdLong(o->optionFlags);
    // A text object's option value is its font record, which travels in the type data.
    WriteStdLong(IsTextType(o->type) ? 0 : static_cast<int32_t>(o->optionValue));
    if (v >= 8000)
        WriteExchangeString(o->name);
    // Applies to version 8000 exactly. From 12000 on the same field is written at the end of the
    // block, so it goes out at most once.
    if (v == 8000 && sExchangePeerTool == kToolOtherProductPro)
        WriteStdLong(o->spareLong);
    // The long is present for each type to keep the layout even, but just groups put an owner in
    // it.
    if (v >= 9000)
        WriteStdLong(o->type == kGroupObj ? static_cast<int32_t>(o->ownerToolID) : 0);
    if (v >= 12000) {
        WriteByte(o->explicitUV);
        WriteStdFloat(o->spareFloat);
        WriteStdLong(o->spareLong);
    }
}

void WritePlugInObjectPoints(Objex* object)
{
    if (!object)
        return;
    // Counted by walking the list, so the number matches the records written below whatever
    // pointCount says.
    int32_t count = 0;
    for (const Poinz* point = object->firstPoint; point; point = point->next)
        ++count;
    WriteStdLong(count);
    const bool wall = object->type == kWallObj;
    for (Poinz* p = object->firstPoint; p; p = p->next) {
        WriteStdULong(p->pointID);
        WriteStdShort(p->kind);
        WriteStdLong(p->topStyle);
        WriteByte(p->selected);
        WriteVector(p->inTangent);
        WriteVector(p->position);
        WriteVector(p->outTangent);
        WriteVector(p->extraVector);
        WriteExchangeSurface(p->leftTextureID, &p->leftTextureScale, &p->leftColor);
        WriteExchangeSurface(p->rightTextureID, &p->rightTextureScale, &p->rightColor);
        for (float value : {p->textureU, p->textureV, p->lengthAlongRing, p->ringLength})
            WriteStdFloat(value);
        WriteStdFloat(p->segmentBaseElevation);
        WriteStdShort(p->dimensionMethod);
        WriteStdShort(p->dimensionFlipped);
        for (float value : {p->startHeight, p->pitchA, p->pitchB, p->endHeight, p->heightD})
            WriteStdFloat(value);
        WriteStdLong(p->segmentFlags);
        // The trim fields are pointers to records for walls and plain numbers for other objects,
        // so they are cast for walls alone.
        TrimRecord* left = wall ? reinterpret_cast<TrimRecord*>(p->leftTrim) : nullptr;
        TrimRecord* right = wall ? reinterpret_cast<TrimRecord*>(p->rightTrim) : nullptr;
        if (wall && sWriteVersion >= 8000) {
            WriteStdShort(kExTagTrimBegin);
            WritePlugInTrimData(left);
            WritePlugInTrimData(right);
            WriteStdShort(kExTagTrimEnd);
        } else if (wall) {
            // The older form has one long a side, the base kind. A custom profile cannot be
            // expressed there and becomes 0.
            for (const TrimRecord* trim : {left, right})
                WriteStdLong(trim && trim->baseKind != kCustomProfileKind ? trim->baseKind : 0);
        } else {
            WriteStdLong(static_cast<int32_t>(p->leftTrim));
            WriteStdLong(static_cast<int32_t>(p->rightTrim));
        }
    }
}

void WritePlugInTrimData(TrimRecord* trim)
{
    // A side without a trim is written as a zeroed record, so the reader finds both sides between
    // the tags.
    TrimRecord none{};
    TrimRecord* t = trim ? trim : &none;
    // Base first, then top; the reader takes them in this order.
    for (auto [kind, profile] : {std::pair{t->baseKind, t->baseProfile}, std::pair{t->topKind, t->topProfile}}) {
        if (kind == kCustomProfileKind && profile) {
            WriteStdLong(kCustomProfileKind);
            WritePlugInProfile(profile);
        } else {
            // The reader expects a profile after 65536, so a custom kind that has no profile is
            // written as 0.
            WriteStdLong(kind == kCustomProfileKind ? 0 : kind);
        }
    }
    if (sWriteVersion >= 9000) {
        for (int slot = 0; slot < 5; ++slot)
            WriteExchangeSurface(t->slotTextureID[slot], &t->slotScale[slot], &t->slotColor[slot]);
    }
}

void WritePlugInObjectData(Objex* object)
{
    if (!object)
        return;
    // The type picks the form, and types without a branch write nothing. ReadPlugInObjectData must
    // choose the same form for the same type and version.
    switch (object->type) {
    case kWallObj:
    case kDeckObj: WriteMembersOf(object); return;
    case kRoofObj:
    case kRoofPanelObj:
        // Below 9000 not even a member count is written, and the reader skips the section by the
        // same test.
        if (sWriteVersion >= 9000)
            WriteRoofMembersOf(object);
        return;
    case kDynamicTextObj:
    case kStandardTextObj: {
        WriteExchangeString(static_cast<const char*>(object->typeData));
        // A text object without a font record uses the application's text font, so the record is
        // present in the file either way.
        const LOGFONT* font = TextFont(object);
        WriteFontRecord(font ? *font : gTextFontInfo);
        return;
    }
    case kPhotoObj: WriteExchangeString(static_cast<const char*>(object->sourceObject)); return;
    default: break;
    }
    if (IsPlantPicture(object) && sWriteVersion != 5000)
        WriteExchangeString(static_cast<const char*>(object->typeData));
    else if (IsMeshGroup(object))
        WriteMeshRecord(object);
}

namespace {

// The fields that both forms of the attachment record start with, up to the
// flipped byte; a member without a record writes zeros and no anchors.
void WriteAttachmentRecordHead(const AttachmentRecord* r, Objex* parent, bool hasRecord)
{
    WriteStdShort(r->attachType);
    WriteStdShort(r->style);
    // Addresses mean nothing in a file, so an anchor is stored as its position in the parent's
    // point list. A member anchored at the third point writes 2.
    WriteStdLong(hasRecord ? PointPosition(parent, r->startPoint) : 0);
    WriteStdLong(hasRecord ? PointPosition(parent, r->endPoint) : 0);
    for (float value : {r->startDistance, r->endDistance, r->width, r->height, r->elevation})
        WriteStdFloat(value);
    // Three longs hold their place as zeros; both readers read three longs here and drop them.
    for (int i = 0; i < 3; ++i)
        WriteStdLong(0);
    WriteByte(r->flipped);
}

void WriteAttachmentRecordSwing(const AttachmentRecord* r)
{
    WriteStdFloat(r->swingAngle);
    WriteStdShort(r->swingCode);
    WriteStdShort(r->verticalDividers);
    WriteStdShort(r->horizontalDividers);
    WriteStdFloat(r->trimWidth);
}

}  // namespace

void WritePlugInObjectAttachment(Objex* member)
{
    AttachmentRecord none{};
    AttachmentRecord* r = member && member->typeData ? static_cast<AttachmentRecord*>(member->typeData) : &none;
    WriteAttachmentRecordHead(r, member ? member->parent : nullptr, r != &none);
    WriteAttachmentRecordSwing(r);
    if (r->style == kCustomDoorStyle || r->style == kCustomWindowStyle) {
        WriteStdShort(kExTagPartsBegin);
        // The part lists are written one after another with nothing between them. The reader sorts
        // the parts again by type, so which list a part was in is not stored.
        for (Objex* list : r->partLists) {
            for (Objex* part = list; part; part = part->next)
                WritePlugInObjectRecord(part);
        }
        WriteStdShort(kExTagPartsEnd);
    }
    // The byte promises a profile after the surface. A side that is marked custom but has no
    // profile is therefore written as 0.
    const bool oneCustom = r->sideOneCustom && r->sideOneProfile;
    WriteByte(oneCustom ? 1 : 0);
    WriteExchangeSurface(r->sideOneTextureID, &r->sideOneScale, &r->sideOneColor);
    if (oneCustom)
        WritePlugInProfile(r->sideOneProfile);
    const bool twoCustom = r->sideTwoCustom && r->sideTwoProfile;
    WriteByte(twoCustom ? 1 : 0);
    WriteExchangeSurface(r->sideTwoTextureID, &r->sideTwoScale, &r->sideTwoColor);
    if (twoCustom)
        WritePlugInProfile(r->sideTwoProfile);
}

void WritePlugInObjectAttachment75(Objex* member)
{
    AttachmentRecord none{};
    const AttachmentRecord* r =
        member && member->typeData ? static_cast<const AttachmentRecord*>(member->typeData) : &none;
    WriteAttachmentRecordHead(r, member ? member->parent : nullptr, r != &none);
    WriteByte(0);  // the old form pads the flipped byte
    WriteAttachmentRecordSwing(r);
}

void WritePlugInRoofAttachment(Objex* member)
{
    RoofAttachmentRecord none{};
    RoofAttachmentRecord* r =
        member && member->typeData ? static_cast<RoofAttachmentRecord*>(member->typeData) : &none;
    WriteStdShort(r->attachType);
    WriteStdShort(r->style);
    for (float value : {r->width, r->height, r->trimWidth, r->extraFloat})
        WriteStdFloat(value);
    WriteStdLong(r->extraLong);
    WriteByte(r->extraBytes[0]);
    WriteByte(r->extraBytes[1]);
    WriteStdLong(0);
    WriteStdLong(0);
    // Just custom skylights have a parts section; for other records the surfaces follow directly,
    // and the reader decides by the same two fields.
    if (r->attachType == kSkylightObj && r->style == kCustomSkylightStyle) {
        WriteStdShort(kExTagSkylightPartsBegin);
        for (Objex* list : r->partLists) {
            for (Objex* part = list; part; part = part->next)
                WritePlugInObjectRecord(part);
        }
        WriteStdShort(kExTagSkylightPartsEnd);
    }
    WriteExchangeSurface(r->sideOneTextureID, &r->sideOneScale, &r->sideOneColor);
    WriteExchangeSurface(r->sideTwoTextureID, &r->sideTwoScale, &r->sideTwoColor);
}

void DoWritePlugInCabinetState(CabinetState* state)
{
    CabinetState none{};
    // The size goes in front of the state, and a null state is written as a zeroed one so the
    // record is complete.
    WriteStdLong(kCabinetStateSize);
    ApplePortWritePaddedCabinetState(state ? state : &none);
}

// ---- reading ----

void ReadPlugInObjectInfo(Objex* o)
{
    if (!o)
        return;
    // The version must have been taken from the file's header already, since it decides which
    // fields are present.
    const int32_t v = sInputVersion;
    uint32_t id = 0;
    ReadStdULong(&id);
    // Give back the identifier drawn when the object was made for the reader.
    if (DocState* settings = CurrentDocState())
        GiveBackIdentifier(&settings->nextObjectID, o->objectID);
    o->objectID = id;
    ReadStdShort(&o->type);
    ReadStdLong(&o->subtype);
    ReadSome(&o->closed, 1);
    // For older versions the value from NewReadObject stays.
    if (v >= 9000)
        ReadSome(&o->visible, 1);
    ReadExchangeColor(&o->fillColor);
    ReadExchangeColor(&o->altColor);
    ReadExchangeColor(&o->penColor);
    ReadStdFloat(&o->penWidth);
    ReadStdShort(&o->penStyle);
    ReadStdShort(&o->fillPattern);
    ReadStdShort(&o->ringCount);
    ReadStdLong(&o->pointCount);
    ReadSome(&o->capped, 1);
    ReadStdShort(&o->capDirection);
    o->textureID = ReadExchangeTexture();
    ReadExchangeScale(&o->textureScale1);
    ReadRect(&o->uvBounds);
    ReadRect(&o->uvFrame);
    ReadStdShort(&o->uvPlane);
    ReadStdFloat(&o->plantAge);
    ReadExchangeSurface(&o->textureID2, &o->textureScale2, &o->color2);
    ReadExchangeSurface(&o->textureID3, &o->textureScale3, &o->color3);
    ReadExchangeSurface(&o->textureID4, &o->textureScale4, &o->color4);
    ReadExchangeSurface(&o->textureID5, &o->textureScale5, &o->color5);
    ReadStdFloat(&o->baseElevation);
    ReadSome(&o->followsTerrain, 1);
    ReadStdLong(&o->planBits);
    for (float* param : {&o->param1, &o->param2, &o->param3, &o->param4, &o->param5})
        ReadStdFloat(param);
    ReadStdLong(&o->optionFlags);
    // Read before the type is looked at, because the four bytes are in the stream either way.
    const int32_t optionValue = ReadStdLongValue();
    // A text object's option value becomes its font record when the type data is read.
    o->optionValue = IsTextType(o->type) || o->type == kOldTextObj ? 0 : optionValue;
    if (v >= 8000) {
        std::optional<std::string> name = ReadExchangeString();
        SetObjectName(o, name && !name->empty() ? name->c_str() : nullptr);
    }
    if (v == 8000 && sExchangePeerTool == kToolOtherProductPro)
        ReadStdLong(&o->spareLong);
    if (v >= 9000) {
        // Tools 103 and 133 stand for no owner and become 0; another number, such as 102, is kept.
        // For objects other than groups the long is read and dropped.
        const int32_t owner = ReadStdLongValue();
        if (o->type == kGroupObj)
            o->ownerToolID = (owner == kToolUnownedGroups || owner == kToolOtherProductPro) ? 0 : owner;
    }
    if (v >= 12000) {
        ReadSome(&o->explicitUV, 1);
        ReadStdFloat(&o->spareFloat);
        ReadStdLong(&o->spareLong);
    }
}

void ReadPlugInObjectPoints(Objex* object)
{
    if (!object)
        return;
    // Bounds the loop by the data: 1430 bytes left admit at most 10 points of 143 bytes.
    const std::optional<int32_t> count = ReadExchangeCount(kMinPointRecordBytes);
    if (!count)
        return;
    DocState* settings = CurrentDocState();
    const bool wall = object->type == kWallObj;
    for (int32_t i = 0; i < *count && !ExchangeReadDamaged(); ++i) {
        Poinz* p = CreatePointAt(0, 0, 0, object);
        if (!p) {
            MarkExchangeDamaged();
            return;
        }
        // Linked at once, so that it is freed with the object whatever follows.
        AppendPointToObject(p, object);
        // The identifier drawn by CreatePointAt is given back, because the one in the file
        // replaces it in the next read.
        if (settings)
            GiveBackIdentifier(&settings->nextPointID, p->pointID);
        ReadStdULong(&p->pointID);
        ReadStdShort(&p->kind);
        ReadStdLong(&p->topStyle);
        ReadSome(&p->selected, 1);
        ReadVector(&p->inTangent);
        ReadVector(&p->position);
        ReadVector(&p->outTangent);
        ReadVector(&p->extraVector);
        ReadExchangeSurface(&p->leftTextureID, &p->leftTextureScale, &p->leftColor);
        ReadExchangeSurface(&p->rightTextureID, &p->rightTextureScale, &p->rightColor);
        for (float* value : {&p->textureU, &p->textureV, &p->lengthAlongRing, &p->ringLength})
            ReadStdFloat(value);
        ReadStdFloat(&p->segmentBaseElevation);
        ReadStdShort(&p->dimensionMethod);
        ReadStdShort(&p->dimensionFlipped);
        for (float* value : {&p->startHeight, &p->pitchA, &p->pitchB, &p->endHeight, &p->heightD})
            ReadStdFloat(value);
        ReadStdLong(&p->segmentFlags);
        // Outside walls the two longs are plain numbers and are stored as they come.
        if (!wall) {
            p->leftTrim = ReadStdLongValue();
            p->rightTrim = ReadStdLongValue();
            continue;
        }
        TrimRecord* left = new (std::nothrow) TrimRecord();
        TrimRecord* right = new (std::nothrow) TrimRecord();
        // Stored in the point before they are filled, so that profiles read into them have an
        // owner if the stream breaks off.
        p->leftTrim = reinterpret_cast<intptr_t>(left);
        p->rightTrim = reinterpret_cast<intptr_t>(right);
        if (sInputVersion >= 8000) {
            ReadExchangeTag();  // 208
            // Without a trim record the bytes are still read into a local one. It does not outlive
            // the block, so profiles read into it are deleted by hand.
            TrimRecord scratch{};
            ReadPlugInTrimData(left ? left : &scratch);
            if (!left && scratch.baseProfile)
                DeleteObj(scratch.baseProfile);
            if (!left && scratch.topProfile)
                DeleteObj(scratch.topProfile);
            TrimRecord scratch2{};
            ReadPlugInTrimData(right ? right : &scratch2);
            if (!right && scratch2.baseProfile)
                DeleteObj(scratch2.baseProfile);
            if (!right && scratch2.topProfile)
                DeleteObj(scratch2.topProfile);
            ReadExchangeTag();  // 209
        } else {
            // Both longs are read before the null tests, which keeps the stream in step when an
            // allocation failed. The top kind is absent from this form and keeps its initial
            // value.
            const int32_t leftKind = ReadStdLongValue();
            const int32_t rightKind = ReadStdLongValue();
            if (left)
                left->baseKind = leftKind;
            if (right)
                right->baseKind = rightKind;
        }
    }
}

void ReadPlugInTrimData(TrimRecord* trim)
{
    if (!trim)
        return;
    trim->baseKind = ReadStdLongValue();
    // Kind 65536 means that a bracketed profile comes before the top kind; with kind 0 the top
    // kind follows at once. The damage test avoids looking for a profile in a broken stream.
    if (trim->baseKind == kCustomProfileKind && !ExchangeReadDamaged())
        trim->baseProfile = ReadPlugInProfile();
    trim->topKind = ReadStdLongValue();
    if (trim->topKind == kCustomProfileKind && !ExchangeReadDamaged())
        trim->topProfile = ReadPlugInProfile();
    // The five surfaces exist from 9000 on; for older files the slots keep the values of a new
    // record.
    if (sInputVersion >= 9000) {
        for (int slot = 0; slot < 5; ++slot)
            ReadExchangeSurface(&trim->slotTextureID[slot], &trim->slotScale[slot], &trim->slotColor[slot]);
    }
}

void ReadPlugInObjectData(Objex* object, Layer* layer)
{
    if (!object || ExchangeReadDamaged())
        return;
    // The type was set by the info block, so that has to be read first. Types without a branch
    // have no data in the stream.
    switch (object->type) {
    case kWallObj:
    case kDeckObj: ReadAttachmentMembers(object, layer); return;
    case kRoofObj:
    case kRoofPanelObj:
        if (sInputVersion >= 9000)
            ReadRoofMembers(object, layer);
        return;
    case kDynamicTextObj:
    case kStandardTextObj: ReadPlugInEnhancedTextData(object); return;
    case kOldTextObj: ReadPlugInTextData(object); return;
    case kPhotoObj: {
        std::optional<std::string> path = ReadExchangeString();
        if (path && !path->empty()) {
            object->sourceObject = CopyText(path->c_str());
            GivePhotoTextureIDs(object);
        }
        return;
    }
    default: break;
    }
    // The path ends up in typeData, where ReadPlugInObjectByRules picks it up afterwards to create
    // the plant information.
    if (IsPlantPicture(object) && sInputVersion != 5000) {
        std::optional<std::string> path = ReadExchangeString();
        if (path && !path->empty())
            object->typeData = CopyText(path->c_str());
        GivePhotoTextureIDs(object);
    } else if (IsMeshGroup(object)) {
        ReadMeshRecord(object);
    }
}

void ReadPlugInEnhancedTextData(Objex* object)
{
    if (!object || !CurrentDocState())
        return;
    std::optional<std::string> text = ReadExchangeString();
    LOGFONT font{};
    ReadFontRecord(&font);
    // On damage the object is left without text and font, and ReadPlugInObjectByRules deletes it.
    if (!ExchangeReadDamaged())
        SetReadText(object, text.value_or(std::string()), font);
}

void ReadPlugInTextData(Objex* object)
{
    if (!object)
        return;
    // Old text objects become standard ones while they are read, so a later write uses the
    // standard text form.
    object->type = kStandardTextObj;
    object->param1 = 0.0f;
    std::optional<std::string> text = ReadExchangeString();
    // A counted block that is not used. With one byte as the minimum, the count cannot exceed the
    // bytes left, so the jump stays inside the data.
    const std::optional<int32_t> skipped = ReadExchangeCount(1);
    if (skipped)
        gInDataBufferPos += static_cast<uint32_t>(*skipped);
    const int16_t alignment = ReadStdShortValue();
    // Alignment -1 becomes 2, 1 stays 1, and other values become 0.
    object->optionFlags = alignment == -1 ? 2 : (alignment == 1 ? 1 : 0);
    LOGFONT font{};
    ReadFontRecord(&font);
    if (!ExchangeReadDamaged())
        SetReadText(object, text.value_or(std::string()), font);
}

void ReadPlugInObjectAttachment(AttachmentRecord* r, Objex* member, Layer* layer)
{
    if (!r)
        return;
    r->attachType = ReadStdShortValue();
    r->style = ReadStdShortValue();
    // Positions for now; the reader of the members turns them into points.
    r->startPoint = reinterpret_cast<Poinz*>(static_cast<intptr_t>(ReadStdLongValue()));
    r->endPoint = reinterpret_cast<Poinz*>(static_cast<intptr_t>(ReadStdLongValue()));
    for (float* value : {&r->startDistance, &r->endDistance, &r->width, &r->height, &r->elevation})
        ReadStdFloat(value);
    for (int i = 0; i < 3; ++i)
        ReadStdLongValue();
    r->frameList = nullptr;
    r->chainPrev = r->chainNext = nullptr;
    ReadSome(&r->flipped, 1);
    ReadStdFloat(&r->swingAngle);
    ReadStdShort(&r->swingCode);
    ReadStdShort(&r->verticalDividers);
    ReadStdShort(&r->horizontalDividers);
    ReadStdFloat(&r->trimWidth);
    // The section is present for the two custom styles alone, the same test the writer makes.
    if (r->style == kCustomDoorStyle || r->style == kCustomWindowStyle) {
        ReadExchangeTag();  // 212
        ReadRecordsUntil(kExTagPartsEnd, layer, [&](Objex* part) {
            AdoptPart(part, member);
            // Type 61 goes to list 0, kOpeningPiece128Obj to list 2 and the rest to list 1, so no
            // part is dropped here.
            const int list = part->type == 61 ? kExFramePartList
                             : (part->type == kOpeningPiece128Obj ? kExOpeningPartList : kExOtherPartList);
            AppendRecord(r->partLists[list], part);
        });
    }
    // Gathers pointers to the fields of one side, so that a single loop can read both sides in
    // file order.
    struct Side {
        uint8_t* custom;
        int32_t* texture;
        ShortPoint* scale;
        RGBColor* colour;
        Objex** profile;
    };
    for (const Side& side : {Side{&r->sideOneCustom, &r->sideOneTextureID, &r->sideOneScale, &r->sideOneColor,
                                  &r->sideOneProfile},
                             Side{&r->sideTwoCustom, &r->sideTwoTextureID, &r->sideTwoScale, &r->sideTwoColor,
                                  &r->sideTwoProfile}}) {
        ReadSome(side.custom, 1);
        ReadExchangeSurface(side.texture, side.scale, side.colour);
        // The profile comes after the surface, and just when the side's byte is not 0.
        if (*side.custom && !ExchangeReadDamaged()) {
            *side.profile = ReadPlugInProfile();
            if (*side.profile)
                AdoptPart(*side.profile, member);
        }
    }
}

void ReadPlugInObjectAttachment75(AttachmentRecord* r, Objex* member)
{
    if (!r)
        return;
    // The older record has a fixed size: 45 bytes up to the flipped byte, 1 byte of padding and 14
    // bytes from the swing angle to the trim width.
    if (!ExchangeBytesLeft(60)) {
        MarkExchangeDamaged();
        return;
    }
    r->attachType = ReadStdShortValue();
    r->style = ReadStdShortValue();
    r->startPoint = reinterpret_cast<Poinz*>(static_cast<intptr_t>(ReadStdLongValue()));
    r->endPoint = reinterpret_cast<Poinz*>(static_cast<intptr_t>(ReadStdLongValue()));
    for (float* value : {&r->startDistance, &r->endDistance, &r->width, &r->height, &r->elevation})
        ReadStdFloat(value);
    for (int i = 0; i < 3; ++i)
        ReadStdLongValue();
    ReadSome(&r->flipped, 1);
    ReadByte();
    ReadStdFloat(&r->swingAngle);
    ReadStdShort(&r->swingCode);
    ReadStdShort(&r->verticalDividers);
    ReadStdShort(&r->horizontalDividers);
    ReadStdFloat(&r->trimWidth);
    if (member && (member->type == kDoorObj || member->type == kWindowObj)) {
        // The older form has no side surfaces, so doors and windows take both from the member
        // itself. Its info block must have been read by then.
        r->sideOneTextureID = r->sideTwoTextureID = member->textureID;
        r->sideOneColor = r->sideTwoColor = member->penColor;
        r->sideOneScale = r->sideTwoScale = member->textureScale1;
    }
}

void ReadPlugInRoofAttachment(RoofAttachmentRecord* r, Objex* member, Layer* layer)
{
    if (!r)
        return;
    r->attachType = ReadStdShortValue();
    r->style = ReadStdShortValue();
    for (float* value : {&r->width, &r->height, &r->trimWidth, &r->extraFloat})
        ReadStdFloat(value);
    ReadStdLong(&r->extraLong);
    ReadSome(&r->extraBytes[0], 1);
    ReadSome(&r->extraBytes[1], 1);
    ReadStdLongValue();
    ReadStdLongValue();
    r->host = member;
    if (r->attachType == kSkylightObj && r->style == kCustomSkylightStyle && !ExchangeReadDamaged()) {
        ReadExchangeTag();  // 215
        ReadRecordsUntil(kExTagSkylightPartsEnd, layer, [&](Objex* part) {
            // Unlike door and window parts, skylight parts of an unknown type are dropped. The -1
            // must not reach partLists as an index, so such a part is deleted and the callback
            // ends.
            int list = -1;
            switch (part->type) {
            case 61: list = 0; break;
            case kOpeningPiece19Obj: list = 1; break;
            case kOpeningPiece128Obj: list = 2; break;
            case kCustomAttachmentPieceObj: list = 3; break;
            case 165: list = 4; break;
            default: break;
            }
            if (list < 0) {
                DeleteObj(part);
                return;
            }
            AdoptPart(part, member);
            AppendRecord(r->partLists[list], part);
        });
    }
    ReadExchangeSurface(&r->sideOneTextureID, &r->sideOneScale, &r->sideOneColor);
    ReadExchangeSurface(&r->sideTwoTextureID, &r->sideTwoScale, &r->sideTwoColor);
}

CabinetState* DoReadPlugInCabinetState()
{
    constexpr uint64_t kRecordBytes = 162;
    if (!ExchangeBytesLeft(kRecordBytes)) {
        MarkExchangeDamaged();
        return nullptr;
    }
    CabinetState* state = new (std::nothrow) CabinetState();
    // If the state cannot be allocated the bytes are read into this one and null is returned with
    // no damage mark, whereas data that is too short does set the mark.
    CabinetState scratch{};
    CabinetState& s = state ? *state : scratch;
    ReadStdLongValue();  // 164
    ApplePortReadPaddedCabinetState(&s);
    return state;
}

// The empty braces give the default rules; callers that need others use ReadPlugInObjectByRules
// directly.
Objex* HostReadAPlugInObject(Layer* layer, bool append) { return ReadPlugInObjectByRules(layer, append, {}); }

// Builds one object in a fixed order: info, points, bounds, type data, then selection, 3D form and
// a final check of the points. The tag must already be consumed. Null is returned without a
// document, on damage, when nesting is too deep or when the point values are invalid.
Objex* ReadPlugInObjectByRules(Layer* layer, bool append, PlugInObjectReadRules rules)
{
    if (ExchangeReadDamaged() || !CurrentDocState())
        return nullptr;
    if (sReadDepth >= kMaxReadDepth) {
        MarkExchangeDamaged();
        return nullptr;
    }
    // The destructor lowers the depth again on each return path below, the early ones included.
    struct DepthGuard {
        DepthGuard() { ++sReadDepth; }
        ~DepthGuard() { --sReadDepth; }
    } depth;

    Objex* object = NewReadObject(layer);
    if (!object) {
        MarkExchangeDamaged();
        return nullptr;
    }
    ReadPlugInObjectInfo(object);
    // Set aside while the points are appended, then judged against the number really read: 12
    // points in 3 rings keep 3, 10 points in 3 rings become 1. Testing for at least 1 first also
    // avoids a division by zero.
    const int16_t ringCount = object->ringCount;
    object->ringCount = 0;
    object->pointCount = 0;
    ReadPlugInObjectPoints(object);
    // The count is the number of points read; a ring count that cannot divide
    // it becomes one ring.
    object->ringCount = (ringCount >= 1 && (object->pointCount == 0 || object->pointCount % ringCount == 0))
                            ? ringCount
                            : 1;
    // Points cut short end the read here, before type data is looked for in a broken stream.
    if (ExchangeReadDamaged()) {
        DeleteObj(object);
        return nullptr;
    }
    // Ordinary plants, and plants in version 5000 files, are identified by the left texture of
    // their first point. Picture plants wait until their path has been read below.
    if (object->type == kPlantObj && object->firstPoint
        && (sInputVersion == 5000 || object->subtype != kPlantPictureSubtype))
        object->plantInfo = gLibraryHooks.CreatePlantInfo(object->firstPoint->leftTextureID);
    if (append)
        AppendObjectToLayer(object, layer);
    UpdateObjectBounds(object);
    ReadPlugInObjectData(object, layer);
    if (ExchangeReadDamaged()) {
        DeleteObj(object);
        return nullptr;
    }
    if (rules.select)
        SelectObj(object, 1, 0);
    // Has to follow the type data, which holds the path that this call is given.
    if (IsPlantPicture(object) && sInputVersion != 5000)
        object->plantInfo = gLibraryHooks.CreateUserPlantInfo(static_cast<const char*>(object->typeData));
    if (rules.rebuild3D)
        RebuildReadObject(object, layer);
    // Null here does not mean a damaged file: the record was read to its end and the stream stands
    // right behind it.
    if (IsObjectPointValuesInvalid(object)) {
        DeleteObj(object);
        return nullptr;
    }
    return object;
}
