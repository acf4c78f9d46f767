#include "engine/fileformats/attachments.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/object_header.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/stream_fields.h"
#include "engine/fileformats/stream_tags.h"
#include "engine/fileformats/type_data.h"
#include "engine/model/type_data.h"
#include "engine/model/linked_lists.h"
#include "engine/model/objects.h"
#include "engine/model/palettes.h"
#include "engine/model/deleting.h"
#include "engine/model/groups_floors.h"
#include "engine/model/selection.h"
#include "engine/model/view_layers.h"

#include <cstddef>
#include <tuple>

namespace {

// Part lists of a custom door or window that the reader fills, by part type.
constexpr int kFramePartList = 0;    // type 61
constexpr int kOtherPartList = 1;
constexpr int kOpeningPartList = 2;  // type 128

// The part list of a custom skylight that holds parts of this type, or -1.
int RoofAttachmentPartListOfType(int16_t type)
{
    switch (type) {
    case 61: return 0;
    case 19: return 1;
    case 128: return 2;
    case 158: return 3;
    case 165: return 4;
    default: return -1;
    }
}

bool IsWallOrDeck(const Objex* o) { return o && (o->type == kWallObj || o->type == kDeckObj); }
bool IsRoofOrPanel(const Objex* o) { return o && (o->type == kRoofObj || o->type == kRoofPanelObj); }

void DeleteList(Objex* first)
{
    while (first) {
        Objex* next = first->next;
        first->prev = nullptr;
        first->next = nullptr;
        first->parent = nullptr;
        DeleteObj(first);
        first = next;
    }
}

// Frees the objects a record read for nothing holds.
void DiscardAttachmentObjects(AttachmentRecord* record)
{
    for (Objex*& list : record->partLists) {
        DeleteList(list);
        list = nullptr;
    }
    DeleteObj(record->sideOneProfile);
    DeleteObj(record->sideTwoProfile);
    record->sideOneProfile = nullptr;
    record->sideTwoProfile = nullptr;
}

void DiscardRoofAttachmentObjects(RoofAttachmentRecord* record)
{
    for (Objex*& list : record->partLists) {
        DeleteList(list);
        list = nullptr;
    }
}

// Reads objects up to `endTag`: each tag 200 introduces one object record;
// other tags are passed over. `take` receives each object read. A dimension
// label is never stored as a record, so no part or profile list can write
// one back: a damaged file's is dropped here (a side would otherwise keep
// it as its profile, and save a custom flag with an empty profile).
template <typename Take>
bool ReadObjectsUntil(int16_t endTag, Layer* layer, Take take)
{
    int16_t tag = 0;
    ReadShort(&tag);
    while (!StreamReadFailed() && tag != endTag) {
        if (tag == kObjectTag) {
            Objex* object = ReadAnObject(layer, false);
            if (StreamReadFailed()) {
                DeleteObj(object);
                return false;
            }
            if (object && object->type == kDimensionLabelObj) {
                DeleteObj(object);
                object = nullptr;
            }
            if (object) {
                object->layer = nullptr;
                take(object);
            }
        }
        ReadShort(&tag);
    }
    return !StreamReadFailed();
}

void WriteParts(Objex* const* lists, int count, int16_t startTag, int16_t endTag)
{
    WriteShort(startTag);
    for (int i = 0; i < count; ++i) {
        for (Objex* part = lists[i]; part; part = part->next)
            WriteObjectGroup(part, false);
    }
    WriteShort(endTag);
}

int32_t ResolveSide(int32_t id, RGBColor* color, ShortPoint* scale)
{
    if (sWriteVersion >= 11000 || !IsTextureAPalette(id))
        return id;
    const RGBColor c = GetPaletteRGBColor(id);
    *color = {static_cast<uint16_t>(c.red * 257), static_cast<uint16_t>(c.green * 257),
              static_cast<uint16_t>(c.blue * 257)};
    *scale = GetPaletteTextureScale(id);
    return GetPaletteTextureID(id);
}

void WriteSide(uint8_t custom, int32_t* textureID, ShortPoint* scale, RGBColor* color, Objex* profile)
{
    const uint8_t stored = (custom && profile) ? 1 : 0;
    WriteByte(stored);
    WriteTextureID(ResolveSide(*textureID, color, scale));
    WriteShortPoint(*scale);
    WriteColor(*color);
    if (stored) {
        WriteShort(kProfileStartTag);
        WriteObjectGroup(profile, false);
        WriteShort(kProfileEndTag);
    }
}

// Several profile objects before the closing tag: the last one is kept.
bool ReadSide(uint8_t* custom, int32_t* textureID, ShortPoint* scale, RGBColor* color, Objex** profile,
              Layer* layer)
{
    ReadByte(custom);
    *textureID = ReadTextureID();
    ReadShortPoint(scale);
    ReadColor(color);
    if (StreamReadFailed())
        return false;
    if (!*custom)
        return true;
    return ReadProfileObjects(profile, layer);
}

}  // namespace

bool ReadProfileObjects(Objex** profile, Layer* layer)
{
    int16_t tag = 0;
    ReadShort(&tag);  // opening tag
    return ReadObjectsUntil(kProfileEndTag, layer, [profile](Objex* object) {
        DeleteObj(*profile);
        *profile = object;
    });
}

AttachmentRecord* AttachmentRecordOf(const Objex* attachment)
{
    if (!attachment || !attachment->typeData || !IsWallOrDeck(attachment->parent) ||
        !CarriesAttachmentRecord(attachment->type))
        return nullptr;
    return static_cast<AttachmentRecord*>(attachment->typeData);
}

RoofAttachmentRecord* RoofAttachmentRecordOf(const Objex* attachment)
{
    if (!attachment || !attachment->typeData || !IsRoofOrPanel(attachment->parent) ||
        (attachment->type != kSkylightObj && attachment->type != kDormerObj))
        return nullptr;
    return static_cast<RoofAttachmentRecord*>(attachment->typeData);
}

int32_t AnchorIndex(const Objex* host, const Poinz* point)
{
    if (!host || !point)
        return 0;
    int32_t index = 0;
    for (const Poinz* p = host->firstPoint; p; p = p->next, ++index) {
        if (p == point)
            return index;
    }
    return 0;
}

Poinz* AnchorPoint(const Objex* host, int32_t index)
{
    if (!host)
        return nullptr;
    if (index >= 0) {
        int32_t i = 0;
        for (Poinz* p = host->firstPoint; p; p = p->next, ++i) {
            if (i == index)
                return p;
        }
    }
    return host->firstPoint;
}

// ---- current form ----

namespace {
// The record as one run: the fixed fields and both sides, without parts or
// profiles.
constexpr std::size_t kAttachmentRun = 2 + 2 + 4 + 4 + 5 * 4 + 3 * 4 + 1 + 4 + 3 * 2 + 4;
constexpr std::size_t kAttachmentSideRun = 1 + 4 + 4 + 6;

// The run's fields in file order, for both directions: the anchors, the
// reserved values, the sides' custom flags and identifiers as stored, the
// others in place.
template <typename Run, typename Record, typename Value, typename Flag>
void AttachmentFields(Run& run, Record* r, Value* anchors, Value* reserved, Flag* customs, Value* ids)
{
    run.Short(&r->attachType);
    run.Short(&r->style);
    run.Long(&anchors[0]);
    run.Long(&anchors[1]);
    run.Float(&r->startDistance);
    run.Float(&r->endDistance);
    run.Float(&r->width);
    run.Float(&r->height);
    run.Float(&r->elevation);
    for (int i = 0; i < 3; ++i)
        run.Long(&reserved[i]);
    run.Byte(&r->flipped);
    run.Float(&r->swingAngle);
    run.Short(&r->swingCode);
    run.Short(&r->verticalDividers);
    run.Short(&r->horizontalDividers);
    run.Float(&r->trimWidth);
    run.Byte(&customs[0]);
    run.Long(&ids[0]);
    RunShortPoint(run, &r->sideOneScale);
    RunColor(run, &r->sideOneColor);
    run.Byte(&customs[1]);
    run.Long(&ids[1]);
    RunShortPoint(run, &r->sideTwoScale);
    RunColor(run, &r->sideTwoColor);
}

// The record in one run, in the layouts from 11000 on (no palette reference
// to resolve) when it has no parts and no side profile and both sides'
// identifiers are plain numbers; nothing is written otherwise. Flattened,
// so that the run's cursor stays in a register (a byte stored through it
// could otherwise be the cursor itself).
[[gnu::flatten]] bool WriteAttachmentAsOneRun(const AttachmentRecord* r, bool anchored, const Objex* host)
{
    if (sWriteVersion < 11000 || r->style == kCustomDoorStyle || r->style == kCustomWindowStyle
        || (r->sideOneCustom && r->sideOneProfile) || (r->sideTwoCustom && r->sideTwoProfile)
        || !IsPlainTextureID(r->sideOneTextureID) || !IsPlainTextureID(r->sideTwoTextureID))
        return false;
    uint8_t* const at = PutFixedRun(kAttachmentRun + 2 * kAttachmentSideRun);
    if (!at)
        return false;
    BigEndianPutRun run(at);
    const int32_t anchors[2] = {anchored ? AnchorIndex(host, r->startPoint) : 0,
                                anchored ? AnchorIndex(host, r->endPoint) : 0};
    const int32_t reserved[3] = {};
    const uint8_t customs[2] = {};
    const int32_t ids[2] = {PlainTextureID(r->sideOneTextureID), PlainTextureID(r->sideTwoTextureID)};
    AttachmentFields(run, r, anchors, reserved, customs, ids);
    return true;
}

#if DOMISTO_BYTE_SHUFFLES
// The run's values after its leading shorts and anchors in five shuffles,
// for the reader built for them: each group of values the record keeps one
// after another in one. The bytes between them in the record (padding) come
// out 0, as the record's other padding is.
[[gnu::target("ssse3")]] inline void ShuffleAttachmentRun(const uint8_t* at, AttachmentRecord* r)
{
    using byte_stream_detail::ShuffleBytes;
    using byte_stream_detail::ShuffleOrderOf;
    using V = byte_stream_detail::ShuffledValue;
    constexpr std::size_t kFlipped = 44;  // the values before it: shorts, anchors, sizes, reserved
    constexpr std::size_t kSideOne = kAttachmentRun;
    constexpr std::size_t kSideTwo = kAttachmentRun + kAttachmentSideRun;
    static_assert(offsetof(AttachmentRecord, endDistance) == offsetof(AttachmentRecord, startDistance) + 4
                  && offsetof(AttachmentRecord, width) == offsetof(AttachmentRecord, startDistance) + 8
                  && offsetof(AttachmentRecord, height) == offsetof(AttachmentRecord, startDistance) + 12
                  && offsetof(AttachmentRecord, elevation) == offsetof(AttachmentRecord, startDistance) + 16);
    static_assert(offsetof(AttachmentRecord, swingCode) == offsetof(AttachmentRecord, swingAngle) + 4
                  && offsetof(AttachmentRecord, verticalDividers) == offsetof(AttachmentRecord, swingAngle) + 6
                  && offsetof(AttachmentRecord, horizontalDividers) == offsetof(AttachmentRecord, swingAngle) + 8
                  && offsetof(AttachmentRecord, trimWidth) == offsetof(AttachmentRecord, swingAngle) + 12
                  && offsetof(AttachmentRecord, partLists) >= offsetof(AttachmentRecord, swingAngle) + 16);
    // A side from the two bytes before its identifier (padding after its
    // custom flag) to the end of its colour.
    const auto sideFits = [](std::size_t custom, std::size_t id, std::size_t scale, std::size_t color) {
        return id >= custom + 3 && scale == id + 4 && color == id + 8 && color + 6 == id + 14;
    };
    static_assert(sideFits(offsetof(AttachmentRecord, sideOneCustom), offsetof(AttachmentRecord, sideOneTextureID),
                           offsetof(AttachmentRecord, sideOneScale), offsetof(AttachmentRecord, sideOneColor))
                  && offsetof(AttachmentRecord, sideOneProfile) >= offsetof(AttachmentRecord, sideOneTextureID) + 14);
    static_assert(sideFits(offsetof(AttachmentRecord, sideTwoCustom), offsetof(AttachmentRecord, sideTwoTextureID),
                           offsetof(AttachmentRecord, sideTwoScale), offsetof(AttachmentRecord, sideTwoColor))
                  && offsetof(AttachmentRecord, sideTwoProfile) >= offsetof(AttachmentRecord, sideTwoTextureID) + 14);
    auto* const record = reinterpret_cast<uint8_t*>(r);
    constexpr V kFourSizes[] = {{0, 0, 4}, {4, 4, 4}, {8, 8, 4}, {12, 12, 4}};
    // The sizes in two groups of four that overlap, both within the run.
    ShuffleBytes<ShuffleOrderOf(kFourSizes)>(at + 12, record + offsetof(AttachmentRecord, startDistance));
    ShuffleBytes<ShuffleOrderOf(kFourSizes)>(at + 16, record + offsetof(AttachmentRecord, endDistance));
    r->flipped = at[kFlipped];
    constexpr V kSwing[] = {{0, 0, 4}, {4, 4, 2}, {6, 6, 2}, {8, 8, 2}, {10, 12, 4}};
    ShuffleBytes<ShuffleOrderOf(kSwing)>(at + kFlipped + 1, record + offsetof(AttachmentRecord, swingAngle));
    constexpr V kSide[] = {{2, 2, 4}, {6, 6, 2}, {8, 8, 2}, {10, 10, 2}, {12, 12, 2}, {14, 14, 2}};
    r->sideOneCustom = at[kSideOne];
    ShuffleBytes<ShuffleOrderOf(kSide)>(at + kSideOne - 1, record + offsetof(AttachmentRecord, sideOneTextureID) - 2);
    r->sideTwoCustom = at[kSideTwo];
    ShuffleBytes<ShuffleOrderOf(kSide)>(at + kSideTwo - 1, record + offsetof(AttachmentRecord, sideTwoTextureID) - 2);
}
#endif

// The record as one run, as WriteAttachmentAsOneRun writes it (the layout
// is the same in every version this form is read from): when it has no
// parts, no side profile and no texture path. Answers false,
// having read nothing, otherwise (and after a failed read). With the
// shuffle's run, in the reader built for it.
template <typename Run>
[[gnu::always_inline]] inline bool ReadAttachmentAsOneRunWith(AttachmentRecord* r)
{
    if (byte_stream_detail::gReadFailed)
        return false;
    const FixedRunBytes bytes = FixedRunBytesLeft();
    constexpr std::size_t kLength = kAttachmentRun + 2 * kAttachmentSideRun;
    if (bytes.left < kLength)
        return false;
    const int16_t style = BigEndianShortAt(bytes.at + 2);
    if (style == kCustomDoorStyle || style == kCustomWindowStyle)
        return false;
    for (const std::size_t side : {kAttachmentRun, kAttachmentRun + kAttachmentSideRun}) {
        if (bytes.at[side] != 0 || BigEndianLongAt(bytes.at + side + 1) == kCustomTextureMarker)
            return false;
    }
    TakeFixedRunBytes(bytes, kLength);
    const uint8_t* const at = bytes.at;
    Run run(at);
    int32_t anchors[2];
#if DOMISTO_BYTE_SHUFFLES
    if constexpr (Run::kShuffles) {
        run.Short(&r->attachType);
        run.Short(&r->style);
        run.Long(&anchors[0]);
        run.Long(&anchors[1]);
        ShuffleAttachmentRun(at, r);
    } else
#endif
    {
        int32_t reserved[3];
        uint8_t customs[2];
        int32_t ids[2];
        AttachmentFields(run, r, anchors, reserved, customs, ids);
        r->sideOneCustom = customs[0];
        r->sideTwoCustom = customs[1];
        r->sideOneTextureID = ids[0];
        r->sideTwoTextureID = ids[1];
    }
    r->startPoint = reinterpret_cast<Poinz*>(static_cast<intptr_t>(anchors[0]));
    r->endPoint = reinterpret_cast<Poinz*>(static_cast<intptr_t>(anchors[1]));
    return true;
}

[[gnu::noinline]] bool ReadAttachmentByFields(AttachmentRecord* r, Objex* owner, Layer* layer);

// The record in one run, or field by field when it is not one. Flattened,
// so that the run's cursor stays in a register and a plain door's or
// window's read sets up no frame; the field-by-field form is out of line.
[[gnu::flatten]] bool ReadAttachmentSwapped(AttachmentRecord* r, Objex* owner, Layer* layer)
{
    return ReadAttachmentAsOneRunWith<BigEndianRun>(r) || ReadAttachmentByFields(r, owner, layer);
}

#if DOMISTO_BYTE_SHUFFLES
[[gnu::flatten, gnu::target("ssse3")]] bool ReadAttachmentShuffled(AttachmentRecord* r, Objex* owner, Layer* layer)
{
    return ReadAttachmentAsOneRunWith<BigEndianShuffleRun>(r) || ReadAttachmentByFields(r, owner, layer);
}
#endif
}  // namespace

void WriteObjectAttachment(AttachmentRecord* record, const Objex* host)
{
    AttachmentRecord zero{};
    AttachmentRecord* r = record ? record : &zero;
    if (WriteAttachmentAsOneRun(r, record != nullptr, host))
        return;
    WriteShort(r->attachType);
    WriteShort(r->style);
    WriteLong(record ? AnchorIndex(host, r->startPoint) : 0);
    WriteLong(record ? AnchorIndex(host, r->endPoint) : 0);
    WriteFloat(r->startDistance);
    WriteFloat(r->endDistance);
    WriteFloat(r->width);
    WriteFloat(r->height);
    WriteFloat(r->elevation);
    for (int i = 0; i < 3; ++i)
        WriteLong(0);
    WriteByte(r->flipped);
    WriteFloat(r->swingAngle);
    WriteShort(r->swingCode);
    WriteShort(r->verticalDividers);
    WriteShort(r->horizontalDividers);
    WriteFloat(r->trimWidth);
    if (r->style == kCustomDoorStyle || r->style == kCustomWindowStyle)
        WriteParts(r->partLists, kAttachmentPartLists, kPartsStartTag, kPartsEndTag);
    WriteSide(r->sideOneCustom, &r->sideOneTextureID, &r->sideOneScale, &r->sideOneColor, r->sideOneProfile);
    WriteSide(r->sideTwoCustom, &r->sideTwoTextureID, &r->sideTwoScale, &r->sideTwoColor, r->sideTwoProfile);
}

namespace {
// The record field by field: the form with parts, profiles or a texture
// path. Kept out of line, so that the one-run read of every plain door and
// window sets up no frame for it. A null owner reads parts for nothing.
[[gnu::noinline]] bool ReadAttachmentByFields(AttachmentRecord* r, Objex* owner, Layer* layer)
{
    ReadShort(&r->attachType);
    ReadShort(&r->style);
    int32_t start = 0, end = 0;
    ReadLong(&start);
    ReadLong(&end);
    r->startPoint = reinterpret_cast<Poinz*>(static_cast<intptr_t>(start));
    r->endPoint = reinterpret_cast<Poinz*>(static_cast<intptr_t>(end));
    ReadFloat(&r->startDistance);
    ReadFloat(&r->endDistance);
    ReadFloat(&r->width);
    ReadFloat(&r->height);
    ReadFloat(&r->elevation);
    for (int i = 0; i < 3; ++i) {
        int32_t reserved = 0;
        ReadLong(&reserved);
    }
    ReadByte(&r->flipped);
    ReadFloat(&r->swingAngle);
    ReadShort(&r->swingCode);
    ReadShort(&r->verticalDividers);
    ReadShort(&r->horizontalDividers);
    ReadFloat(&r->trimWidth);
    bool ok = !StreamReadFailed();
    if (ok && (r->style == kCustomDoorStyle || r->style == kCustomWindowStyle)) {
        int16_t tag = 0;
        ReadShort(&tag);  // opening tag
        ok = ReadObjectsUntil(kPartsEndTag, layer, [r, owner](Objex* part) {
            part->parent = owner;
            const int list = part->type == 61    ? kFramePartList
                             : part->type == 128 ? kOpeningPartList
                                                 : kOtherPartList;
            AppendRecord(r->partLists[list], part);
        });
    }
    ok = ok && ReadSide(&r->sideOneCustom, &r->sideOneTextureID, &r->sideOneScale, &r->sideOneColor,
                        &r->sideOneProfile, layer);
    ok = ok && ReadSide(&r->sideTwoCustom, &r->sideTwoTextureID, &r->sideTwoScale, &r->sideTwoColor,
                        &r->sideTwoProfile, layer);
    return ok;
}

// The record into `r`, of `owner` (null: parts read for nothing).
bool ReadAttachmentInto(AttachmentRecord* r, Objex* owner, Layer* layer)
{
#if DOMISTO_BYTE_SHUFFLES
    if (ByteShufflesOn())
        return ReadAttachmentShuffled(r, owner, layer);
#endif
    return ReadAttachmentSwapped(r, owner, layer);
}

// A record read for nothing, into a scratch record (large, so made only here).
[[gnu::noinline]] bool ReadDroppedAttachment(Layer* layer)
{
    AttachmentRecord scratch{};
    const bool ok = ReadAttachmentInto(&scratch, nullptr, layer);
    DiscardAttachmentObjects(&scratch);
    return ok;
}
}  // namespace

bool ReadObjectAttachment(AttachmentRecord* record, Objex* attachment, Layer* layer)
{
    if (!record || !attachment || !layer)
        return ReadDroppedAttachment(layer);
    return ReadAttachmentInto(record, attachment, layer);
}

KeptAttachmentReader ReaderOfKeptAttachments()
{
#if DOMISTO_BYTE_SHUFFLES
    if (ByteShufflesOn())
        return &ReadAttachmentShuffled;
#endif
    return &ReadAttachmentSwapped;
}

// ---- old form ----

void ApplePortWritePaddedObjectAttachment75(const AttachmentRecord* record, const Objex* host)
{
    const AttachmentRecord zero{};
    const AttachmentRecord* r = record ? record : &zero;
    WriteStdShort(r->attachType);
    WriteStdShort(r->style);
    WriteStdLong(record ? AnchorIndex(host, r->startPoint) : 0);
    WriteStdLong(record ? AnchorIndex(host, r->endPoint) : 0);
    WriteStdFloat(r->startDistance);
    WriteStdFloat(r->endDistance);
    WriteStdFloat(r->width);
    WriteStdFloat(r->height);
    WriteStdFloat(r->elevation);
    for (int i = 0; i < 3; ++i)
        WriteStdLong(0);
    WriteByte(r->flipped);
    WriteByte(0);
    WriteStdFloat(r->swingAngle);
    WriteStdShort(r->swingCode);
    WriteStdShort(r->verticalDividers);
    WriteStdShort(r->horizontalDividers);
    WriteStdFloat(r->trimWidth);
}

bool ApplePortReadPaddedObjectAttachment75(AttachmentRecord* record)
{
    AttachmentRecord scratch{};
    AttachmentRecord* r = record ? record : &scratch;
    ReadStdShort(&r->attachType);
    ReadStdShort(&r->style);
    int32_t start = 0, end = 0;
    ReadStdLong(&start);
    ReadStdLong(&end);
    r->startPoint = reinterpret_cast<Poinz*>(static_cast<intptr_t>(start));
    r->endPoint = reinterpret_cast<Poinz*>(static_cast<intptr_t>(end));
    ReadStdFloat(&r->startDistance);
    ReadStdFloat(&r->endDistance);
    ReadStdFloat(&r->width);
    ReadStdFloat(&r->height);
    ReadStdFloat(&r->elevation);
    for (int i = 0; i < 3; ++i) {
        int32_t reserved = 0;
        ReadStdLong(&reserved);
    }
    ReadByte(&r->flipped);
    uint8_t pad = 0;
    ReadByte(&pad);
    ReadStdFloat(&r->swingAngle);
    ReadStdShort(&r->swingCode);
    ReadStdShort(&r->verticalDividers);
    ReadStdShort(&r->horizontalDividers);
    ReadStdFloat(&r->trimWidth);
    return !StreamReadFailed();
}

void WriteObjectAttachment75(const AttachmentRecord* record, const Objex* host)
{
    ApplePortWritePaddedObjectAttachment75(record, host);
}

bool ReadObjectAttachment75(AttachmentRecord* record, Objex* attachment)
{
    if (!ApplePortReadPaddedObjectAttachment75(record))
        return false;
    if (record && attachment && (attachment->type == kDoorObj || attachment->type == kWindowObj)) {
        record->sideOneColor = attachment->penColor;
        record->sideTwoColor = attachment->penColor;
        record->sideOneTextureID = attachment->textureID;
        record->sideTwoTextureID = attachment->textureID;
        record->sideOneScale = attachment->textureScale1;
        record->sideTwoScale = attachment->textureScale1;
    }
    return true;
}

// ---- roof attachments ----

void WriteRoofAttachment(RoofAttachmentRecord* record)
{
    RoofAttachmentRecord zero{};
    RoofAttachmentRecord* r = record ? record : &zero;
    WriteShort(r->attachType);
    WriteShort(r->style);
    WriteFloat(r->width);
    WriteFloat(r->height);
    WriteFloat(r->trimWidth);
    WriteFloat(r->extraFloat);
    WriteLong(r->extraLong);
    WriteByte(r->extraBytes[0]);
    WriteByte(r->extraBytes[1]);
    WriteLong(0);
    WriteLong(0);
    if (r->attachType == kSkylightObj && r->style == kCustomSkylightStyle)
        WriteParts(r->partLists, kRoofAttachmentPartLists, kSkylightPartsStartTag, kSkylightPartsEndTag);
    WriteTextureID(ResolveSide(r->sideOneTextureID, &r->sideOneColor, &r->sideOneScale));
    WriteShortPoint(r->sideOneScale);
    WriteColor(r->sideOneColor);
    WriteTextureID(ResolveSide(r->sideTwoTextureID, &r->sideTwoColor, &r->sideTwoScale));
    WriteShortPoint(r->sideTwoScale);
    WriteColor(r->sideTwoColor);
}

bool ReadRoofAttachment(RoofAttachmentRecord* record, Objex* attachment, Layer* layer)
{
    RoofAttachmentRecord scratch{};
    const bool keep = record && attachment;
    RoofAttachmentRecord* r = keep ? record : &scratch;
    ReadShort(&r->attachType);
    ReadShort(&r->style);
    ReadFloat(&r->width);
    ReadFloat(&r->height);
    ReadFloat(&r->trimWidth);
    ReadFloat(&r->extraFloat);
    ReadLong(&r->extraLong);
    ReadByte(&r->extraBytes[0]);
    ReadByte(&r->extraBytes[1]);
    for (int i = 0; i < 2; ++i) {
        int32_t reserved = 0;
        ReadLong(&reserved);
    }
    bool ok = !StreamReadFailed();
    if (ok && r->attachType == kSkylightObj && r->style == kCustomSkylightStyle) {
        int16_t tag = 0;
        ReadShort(&tag);  // opening tag
        ok = ReadObjectsUntil(kSkylightPartsEndTag, layer, [r](Objex* part) {
            const int list = RoofAttachmentPartListOfType(part->type);
            if (list < 0) {
                DeleteObj(part);
                return;
            }
            AppendRecord(r->partLists[list], part);
        });
    }
    if (ok) {
        r->sideOneTextureID = ReadTextureID();
        ReadShortPoint(&r->sideOneScale);
        ReadColor(&r->sideOneColor);
        r->sideTwoTextureID = ReadTextureID();
        ReadShortPoint(&r->sideTwoScale);
        ReadColor(&r->sideTwoColor);
        ok = !StreamReadFailed();
    }
    if (keep)
        r->host = attachment;
    else
        DiscardRoofAttachmentObjects(&scratch);
    return ok;
}

// ---- anchors in place ----

void WallAttachmentsHdlToIndex(Objex* attachment, Objex* host)
{
    if (!IsWallOrDeck(host) || !attachment || !attachment->typeData || !CarriesAttachmentRecord(attachment->type))
        return;
    auto* r = static_cast<AttachmentRecord*>(attachment->typeData);
    r->startPoint = reinterpret_cast<Poinz*>(static_cast<intptr_t>(AnchorIndex(host, r->startPoint)));
    r->endPoint = reinterpret_cast<Poinz*>(static_cast<intptr_t>(AnchorIndex(host, r->endPoint)));
}

void WallAttachmentsIndexToHdl(Objex* attachment, Objex* host)
{
    if (!IsWallOrDeck(host) || !attachment || !attachment->typeData || !CarriesAttachmentRecord(attachment->type))
        return;
    auto* r = static_cast<AttachmentRecord*>(attachment->typeData);
    const auto index = [](const Poinz* p) {
        const intptr_t value = reinterpret_cast<intptr_t>(p);
        return value < 0 || value > INT32_MAX ? int32_t{-1} : static_cast<int32_t>(value);
    };
    r->startPoint = AnchorPoint(host, index(r->startPoint));
    r->endPoint = AnchorPoint(host, index(r->endPoint));
}

void AllWallAttachmentsHdlToIndex(Objex* host)
{
    if (!host)
        return;
    for (Objex* child = host->firstChild; child; child = child->next)
        WallAttachmentsHdlToIndex(child, host);
}

void AllWallAttachmentsIndexToHdl(Objex* host) { WallAttachmentsIndexToHdlFrom(host ? host->firstChild : nullptr, host); }

Poinz* AttachmentAnchors::PointOfLongHost(intptr_t value) const
{
    return AnchorPoint(host_, value < 0 || value > INT32_MAX ? int32_t{-1} : static_cast<int32_t>(value));
}

void WallAttachmentsIndexToHdlFrom(Objex* first, Objex* host)
{
    if (!IsWallOrDeck(host))
        return;
    const AttachmentAnchors anchors(host);
    for (Objex* child = first; child; child = child->next) {
        if (child->typeData && CarriesAttachmentRecord(child->type))
            anchors.Turn(static_cast<AttachmentRecord*>(child->typeData));
    }
}
