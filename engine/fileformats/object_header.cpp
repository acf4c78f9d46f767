#include "engine/fileformats/object_header.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/stream_fields.h"
#include "engine/fileformats/trim_run.h"
#include "engine/fileformats/type_data.h"
#include "engine/model/type_data.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/palettes.h"
#include "engine/model/point_appender.h"
#include "engine/model/document_lists.h"
#include "engine/model/support_folders.h"
#include "platform/mac_roman.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace {

// ---- texture slots ----

struct TextureSlot {
    int32_t* id;
    RGBColor* color;
    ShortPoint* scale;
};

// Slots 1 to 5 of an object; slot 1's colour is the fill colour (the pen
// colour goes with it when a palette sets it).
TextureSlot ObjectSlot(Objex* o, int slot)
{
    switch (slot) {
    case 1: return {&o->textureID, &o->fillColor, &o->textureScale1};
    case 2: return {&o->textureID2, &o->color2, &o->textureScale2};
    case 3: return {&o->textureID3, &o->color3, &o->textureScale3};
    case 4: return {&o->textureID4, &o->color4, &o->textureScale4};
    default: return {&o->textureID5, &o->color5, &o->textureScale5};
    }
}

RGBColor PaletteColor(int32_t reference)
{
    const RGBColor c = GetPaletteRGBColor(reference);
    return {static_cast<uint16_t>(c.red * 257), static_cast<uint16_t>(c.green * 257),
            static_cast<uint16_t>(c.blue * 257)};
}

// Files below 11000 have no palette section: a palette reference is written
// as its entry's texture, and the slot takes the entry's colour and scale.
int32_t ResolvePaletteForWrite(int32_t id, RGBColor* color, RGBColor* secondColor, ShortPoint* scale)
{
    if (!IsTextureAPalette(id))
        return id;
    const RGBColor c = PaletteColor(id);
    *color = c;
    if (secondColor)
        *secondColor = c;
    *scale = GetPaletteTextureScale(id);
    return GetPaletteTextureID(id);
}

inline int32_t ResolveForWrite(int32_t id, RGBColor* color, RGBColor* secondColor, ShortPoint* scale)
{
    return sWriteVersion >= 11000 ? id : ResolvePaletteForWrite(id, color, secondColor, scale);
}

// ---- identifiers ----

// A set of identifiers: a bit per identifier below a limit set once, and a
// flat hash (open addressing, linear probing) for the others. The identifiers
// a read keeps all lie below the document's counters, so a limit at the
// counters puts nearly all of them in the bits: hundreds of thousands of
// inserts then cost a bit test each, with no growing and no probing.
class IdentifierSet {
public:
    // Keeps the identifiers below `limit` as bits from now on; called on an
    // empty set.
    void KeepDenseBelow(uint32_t limit)
    {
        denseWords_.assign((std::size_t{limit} + 63) / 64, 0);
        denseLimit_ = static_cast<uint32_t>(std::min<std::size_t>(denseWords_.size() * 64, UINT32_MAX));
    }

    void Insert(uint32_t id) { InsertNew(id); }

    // Inserts `id` and answers true when it was not there yet. The bit step
    // inline, the rest apart: every record read asks.
    [[gnu::always_inline]] bool InsertNew(uint32_t id)
    {
        if (id < denseLimit_) [[likely]] {
            uint64_t& word = denseWords_[id >> 6];
            const uint64_t bit = uint64_t{1} << (id & 63);
            const bool added = (word & bit) == 0;
            word |= bit;
            return added;
        }
        return InsertNewAbove(id);
    }

    // Takes the lowest identifier from 1 up that is not in the set. Nothing
    // leaves the set, so the search goes on from where the last one ended.
    uint32_t TakeLowestFree()
    {
        while (!InsertNew(lowestFree_))
            ++lowestFree_;
        return lowestFree_++;
    }

private:
    [[gnu::noinline]] bool InsertNewAbove(uint32_t id)
    {
        if (id == 0) {
            const bool added = !hasZero_;
            hasZero_ = true;
            return added;
        }
        // At most half full, so that probes stay short.
        if ((count_ + 1) * 2 > slots_.size())
            Grow();
        std::size_t i = SlotOf(id);
        while (slots_[i] != 0 && slots_[i] != id)
            i = (i + 1) & mask_;
        if (slots_[i] != 0)
            return false;
        slots_[i] = id;
        ++count_;
        return true;
    }

    std::size_t SlotOf(uint32_t id) const
    {
        // Fibonacci hashing of the identifier's block of 16 spreads the
        // blocks, while the 16 of a block share a cache line: a file's
        // identifiers mostly come in runs of consecutive ones.
        const std::size_t block = static_cast<std::size_t>((uint64_t{id >> 4} * 0x9E3779B97F4A7C15ull) >> shift_);
        return ((block << 4) | (id & 15u)) & mask_;
    }

    void Grow()
    {
        const std::size_t size = slots_.empty() ? 1024 : slots_.size() * 2;
        std::vector<uint32_t> old(size, 0);
        old.swap(slots_);
        mask_ = size - 1;
        shift_ = 64 - std::countr_zero(size);
        count_ = 0;
        for (uint32_t id : old) {
            if (id != 0)
                Insert(id);
        }
    }

    std::vector<uint64_t> denseWords_;  // bit (id % 64) of word id / 64
    uint32_t denseLimit_ = 0;
    std::vector<uint32_t> slots_;  // 0 marks an empty slot
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t count_ = 0;
    bool hasZero_ = false;
    uint32_t lowestFree_ = 1;
};

struct IdentifierSets {
    IdentifierSet objects;
    IdentifierSet points;
};

IdentifierSets* sActiveSets = nullptr;

void CollectIdentifiers(const Objex* object, IdentifierSets* sets, int depth);

void CollectList(const Objex* first, IdentifierSets* sets, int depth)
{
    for (const Objex* o = first; o; o = o->next)
        CollectIdentifiers(o, sets, depth);
}

bool IsWallAttachmentChild(const Objex* o)
{
    return o->parent && (o->parent->type == kWallObj || o->parent->type == kDeckObj) &&
           IsAttachmentType(o->type) && o->type != kRoofArrowObj;
}

bool IsRoofAttachmentChild(const Objex* o)
{
    return o->parent && (o->parent->type == kRoofObj || o->parent->type == kRoofPanelObj) &&
           (o->type == kSkylightObj || o->type == kDormerObj);
}

void CollectIdentifiers(const Objex* object, IdentifierSets* sets, int depth)
{
    if (!object || depth > 64)
        return;
    sets->objects.Insert(object->objectID);
    for (const Poinz* p = object->firstPoint; p; p = p->next) {
        sets->points.Insert(p->pointID);
        if (object->type == kWallObj) {
            for (intptr_t side : {p->leftTrim, p->rightTrim}) {
                if (const auto* trim = reinterpret_cast<const TrimRecord*>(side)) {
                    CollectIdentifiers(trim->baseProfile, sets, depth + 1);
                    CollectIdentifiers(trim->topProfile, sets, depth + 1);
                }
            }
        }
    }
    CollectList(object->firstChild, sets, depth + 1);
    // A wall's footing holds identifiers even while the wall owes it.
    CollectList(object->type == kWallObj ? WallFootingOutline(object) : object->firstCompanion, sets, depth + 1);
    if (object->typeData && IsWallAttachmentChild(object)) {
        const auto* record = static_cast<const AttachmentRecord*>(object->typeData);
        for (const Objex* list : record->partLists)
            CollectList(list, sets, depth + 1);
        CollectIdentifiers(record->sideOneProfile, sets, depth + 1);
        CollectIdentifiers(record->sideTwoProfile, sets, depth + 1);
    } else if (object->typeData && IsRoofAttachmentChild(object)) {
        const auto* record = static_cast<const RoofAttachmentRecord*>(object->typeData);
        for (const Objex* list : record->partLists)
            CollectList(list, sets, depth + 1);
    }
}

void CollectDocumentIdentifiers(IdentifierSets* sets)
{
    if (!gCurDocument)
        return;
    for (const Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next)
        CollectList(layer->firstObject, sets, 0);
}

// The identifier a record gets when the one stored cannot be kept.
[[gnu::noinline]] uint32_t DrawFreeIdentifier(uint32_t* counter, IdentifierSet* inUse)
{
    // A counter at the top of its range (a damaged file may hold any) has
    // nothing left above it. Counting on would hand out the top value, which
    // the next open refuses as not below the counter, and wrap to 0; the
    // lowest free identifier keeps the design the same when opened again.
    if (*counter == UINT32_MAX)
        return inUse->TakeLowestFree();
    const uint32_t id = DrawIdentifier(counter);
    inUse->Insert(id);
    return id;
}

// Inline, the drawing apart: every record read keeps its stored one.
inline uint32_t AcceptIdentifier(uint32_t stored, uint32_t* counter, IdentifierSet* inUse)
{
    if (stored != 0 && stored < *counter && inUse->InsertNew(stored)) [[likely]]
        return stored;
    return DrawFreeIdentifier(counter, inUse);
}

// Settles an identifier read from the stream: `*id` holds the one drawn at creation.
inline void SettleIdentifierIn(IdentifierSets* sets, uint32_t stored, uint32_t* id, uint32_t* counter, bool objects)
{
    auto* inUse = objects ? &sets->objects : &sets->points;
    if (gUseScrap || gUpdateID) {
        inUse->Insert(*id);
        return;
    }
    if (*id != 0)  // a counter at 0 would hand out 0 again
        GiveBackIdentifier(counter, *id);
    *id = AcceptIdentifier(stored, counter, inUse);
}

// Outside any guard: the identifiers in use collected for this call alone.
[[gnu::noinline]] void SettleIdentifierAlone(uint32_t stored, uint32_t* id, uint32_t* counter, bool objects)
{
    IdentifierSets local;
    CollectDocumentIdentifiers(&local);
    SettleIdentifierIn(&local, stored, id, counter, objects);
}

// Inline, with the collecting form apart, as it runs for every record read.
inline void SettleIdentifier(uint32_t stored, uint32_t* id, uint32_t* counter, bool objects)
{
    if (sActiveSets) [[likely]] {
        SettleIdentifierIn(sActiveSets, stored, id, counter, objects);
        return;
    }
    SettleIdentifierAlone(stored, id, counter, objects);
}

void NoteDrawnIdentifier(uint32_t id, bool objects)
{
    if (sActiveSets)
        (objects ? sActiveSets->objects : sActiveSets->points).Insert(id);
}

// ---- header pieces ----

void WriteFloatRectLE(const FloatRect& r)
{
    WriteStdFloat(r.floatTop);
    WriteStdFloat(r.floatLeft);
    WriteStdFloat(r.floatBottom);
    WriteStdFloat(r.floatRight);
}

void ReadFloatRectLE(FloatRect* r)
{
    ReadStdFloat(&r->floatTop);
    ReadStdFloat(&r->floatLeft);
    ReadStdFloat(&r->floatBottom);
    ReadStdFloat(&r->floatRight);
}

void WriteSlotID(int32_t id, bool asTid)
{
    if (asTid)
        WriteTextureID(id);
    else
        WriteLong(id);
}

int32_t ReadSlotID(bool asTid)
{
    if (asTid)
        return ReadTextureID();
    int32_t id = 0;
    ReadLong(&id);
    return id;
}

int32_t PlanBitsOfType(int16_t type)
{
    switch (type) {
    case kRoofObj:
    case kRoofFace32Obj:
    case 33:
    case 34:
    case kRoofFace35Obj:
    case kRoofFace41Obj:
    case kSkylightObj:
    case kDormerObj:
        return 16;
    case kDeckObj:
    case kDeckStepsObj:
        return 64;
    default:
        if ((type >= 21 && type <= 28) || type == kTopoLineObj)
            return 128;
        return 2;
    }
}

bool IsFixedComponentForHeader(const Objex* o)
{
    return (o->type >= 79 && o->type <= 82) || (o->type >= 146 && o->type <= 152) ||
           (o->type == kComponentObj && o->subtype == 83);
}

constexpr uint64_t MinPointRecordSize(int32_t v)
{
    uint64_t size = 2 + 3 + 48 + 8 + 16 + 12;
    if (StreamVersionFrom(v, 10300))
        size += 16;
    if (StreamVersionFrom(v, 10350))
        size += 8;
    if (StreamVersionFrom(v, 10400))
        size += 20;
    if (StreamVersionFrom(v, 10450))
        size += 8;
    if (StreamVersionFrom(v, 10500))
        size += 4;
    return size;
}

// Before 10450 the side colours were stored in the byte order of the machine
// that wrote them; they are taken as little-endian, as that machine kept them.
void ReadRawColors(Poinz* p)
{
    uint8_t raw[12] = {};
    if (!ReadSome(raw, sizeof raw))
        return;
    auto at = [&raw](int i) { return static_cast<uint16_t>(raw[2 * i] | (raw[2 * i + 1] << 8)); };
    p->leftColor = {at(0), at(1), at(2)};
    p->rightColor = {at(3), at(4), at(5)};
}

void WriteRawColors(const Poinz* p)
{
    const uint16_t values[6] = {p->leftColor.red,  p->leftColor.green,  p->leftColor.blue,
                                p->rightColor.red, p->rightColor.green, p->rightColor.blue};
    for (uint16_t v : values)
        WriteStdUShort(v);
}

// ---- points ----

void WriteTrimSide(const Objex* object, intptr_t side)
{
    const int32_t v = sWriteVersion;
    if (object->type != kWallObj || v < 10300) {
        WriteLong(static_cast<int32_t>(side));
        return;
    }
    const auto* trim = reinterpret_cast<const TrimRecord*>(side);
    if (v >= 10800) {
        WriteLong(trim ? kCustomTrimProfile : 0);
        if (trim)
            WriteTrimData(trim);
        return;
    }
    WriteLong(trim ? trim->baseKind : 0);
}

// Reads one side's trim field; for walls the trim record is made here.
bool ReadTrimSide(const Objex* object, intptr_t* side)
{
    const int32_t v = sInputVersion;
    int32_t value = 0;
    ReadLong(&value);
    if (object->type != kWallObj) {
        *side = value;
        return true;
    }
    TrimRecord* trim = new (std::nothrow) TrimRecord();
    *side = reinterpret_cast<intptr_t>(trim);
    if (!trim)
        return true;  // the side stays without a record
    if (StreamVersionFrom(v, 10800)) {
        if (value == kCustomTrimProfile)
            return ReadTrimData(trim);
        return true;
    }
    trim->baseKind = value;
    return true;
}

void FillTrimSlotsFromWall(Objex* wall, Poinz* p)
{
    const bool from10800 = StreamVersionFrom(sInputVersion, 10800);
    const int fromSlot[5] = {from10800 ? 2 : 4, from10800 ? 4 : 0, 2, 3, 5};
    for (intptr_t side : {p->leftTrim, p->rightTrim}) {
        auto* trim = reinterpret_cast<TrimRecord*>(side);
        if (!trim)
            continue;
        for (int i = 0; i < 5; ++i) {
            if (fromSlot[i] == 0) {
                trim->slotTextureID[i] = 2213;
                trim->slotColor[i] = kUnsetColor;
                trim->slotScale[i] = kFullScale;
                continue;
            }
            const TextureSlot s = ObjectSlot(wall, fromSlot[i]);
            trim->slotTextureID[i] = *s.id;
            trim->slotColor[i] = *s.color;
            trim->slotScale[i] = *s.scale;
        }
    }
}

// ---- the fixed-size runs of the point and header records ----
// Each list names a run's fields in file order, once for both directions: with
// a BigEndianRun it reads them, with a BigEndianPutRun it writes them.

namespace {

// A point's kind, flags and four vectors.
constexpr std::size_t kPointLeadingRun = 2 + 3 + 12 * 4;
template <typename Run>
void PointLeadingFields(Run& run, Poinz* p)
{
    run.Short(&p->kind);
    run.Byte(&p->selected);
    run.Byte(&p->detectable);
    run.Byte(&p->locked);
    static_assert(sizeof(Vector3) == 12 && offsetof(Poinz, position) == offsetof(Poinz, inTangent) + 12
                  && offsetof(Poinz, outTangent) == offsetof(Poinz, inTangent) + 24
                  && offsetof(Poinz, extraVector) == offsetof(Poinz, inTangent) + 36);
    run.template Longs<12>(&p->inTangent);
}

// Texture placement, colours, segment style and flags, in the versions that
// have them all.
constexpr std::size_t kPointMiddleRun = 4 * 4 + 2 * 6 + 12 + 4;
template <typename Run>
void PointMiddleFields(Run& run, Poinz* p)
{
    // Consecutive in the record as here: four floats, two colours, a float,
    // a long, two shorts and a long, taken as 22 words with the 32-bit
    // values at words 0, 2, 4, 6, 14, 16 and 20.
    static_assert(offsetof(Poinz, ringLength) == offsetof(Poinz, textureU) + 12
                  && offsetof(Poinz, leftColor) == offsetof(Poinz, textureU) + 16
                  && offsetof(Poinz, rightColor) == offsetof(Poinz, textureU) + 22
                  && offsetof(Poinz, segmentBaseElevation) == offsetof(Poinz, textureU) + 28
                  && offsetof(Poinz, topStyle) == offsetof(Poinz, textureU) + 32
                  && offsetof(Poinz, dimensionMethod) == offsetof(Poinz, textureU) + 36
                  && offsetof(Poinz, dimensionFlipped) == offsetof(Poinz, textureU) + 38
                  && offsetof(Poinz, segmentFlags) == offsetof(Poinz, textureU) + 40);
    constexpr uint64_t kPairs = 1u << 0 | 1u << 2 | 1u << 4 | 1u << 6 | 1u << 14 | 1u << 16 | 1u << 20;
    static_assert(2 * 22 == kPointMiddleRun);
    run.template Mixed<22, kPairs>(&p->textureU);
}

// Outside walls the trim sides are plain numbers, so that the sides and the
// closing run make one run.
constexpr std::size_t kPointSidesRun = 4 * 4;
template <typename Run, typename Side>
void PointSidesFields(Run& run, Poinz* p, Side* left, Side* right)
{
    run.Long(left);
    run.Float(&p->startHeight);
    run.Float(&p->pitchA);
    run.Long(right);
}

// Slopes, heights, texture scales and the identifier as stored.
constexpr std::size_t kPointClosingRun = 3 * 4 + 2 * 4 + 4;
template <typename Run, typename Id>
void PointClosingFields(Run& run, Poinz* p, Id* stored)
{
    run.Float(&p->pitchB);
    run.Float(&p->endHeight);
    run.Float(&p->heightD);
    RunShortPoint(run, &p->leftTextureScale);
    RunShortPoint(run, &p->rightTextureScale);
    run.ULong(stored);
}

}  // namespace

// The whole point record as one run, in the layouts from 10500 on when both
// identifiers are plain numbers and, on a wall, both sides' trim records
// are runs themselves (from 10900); nothing is written otherwise.
// Flattened, so that the run's cursor stays in a register: each byte stored
// through it could otherwise be the cursor itself, and is read back.
[[gnu::flatten]] bool WritePointAsOneRun(const Objex* object, Poinz* p, int32_t leftID, int32_t rightID)
{
    const int32_t v = sWriteVersion;
    if (v < 10500 || !IsPlainTextureID(leftID) || !IsPlainTextureID(rightID))
        return false;
    const bool wall = object->type == kWallObj;
    const auto* leftTrim = wall ? reinterpret_cast<const TrimRecord*>(p->leftTrim) : nullptr;
    const auto* rightTrim = wall ? reinterpret_cast<const TrimRecord*>(p->rightTrim) : nullptr;
    const std::size_t leftBytes = leftTrim ? TrimRunSize(leftTrim) : 0;
    const std::size_t rightBytes = rightTrim ? TrimRunSize(rightTrim) : 0;
    if (wall && (v < 10900 || (leftTrim && !leftBytes) || (rightTrim && !rightBytes)))
        return false;
    constexpr std::size_t kBeforeSides = kPointLeadingRun + 2 * 4 + kPointMiddleRun;
    uint8_t* const at = PutFixedRun(kBeforeSides + kPointSidesRun + leftBytes + rightBytes + kPointClosingRun);
    if (!at)
        return false;
    BigEndianPutRun run(at);
    PointLeadingFields(run, p);
    const int32_t ids[] = {PlainTextureID(leftID), PlainTextureID(rightID)};
    run.Long(&ids[0]);
    run.Long(&ids[1]);
    PointMiddleFields(run, p);
    if (!wall) {
        const int32_t left = static_cast<int32_t>(p->leftTrim);
        const int32_t right = static_cast<int32_t>(p->rightTrim);
        PointSidesFields(run, p, &left, &right);
        PointClosingFields(run, p, &p->pointID);
        return true;
    }
    // A wall side is the trim marker and its record, or 0 without one; the
    // records go in at their places between the side fields.
    const int32_t sides[] = {leftTrim ? kCustomTrimProfile : 0, rightTrim ? kCustomTrimProfile : 0};
    run.Long(&sides[0]);
    uint8_t* const leftAt = at + kBeforeSides + 4;
    if (leftTrim)
        PutTrimRun(leftAt, leftTrim);
    BigEndianPutRun between(leftAt + leftBytes);
    between.Float(&p->startHeight);
    between.Float(&p->pitchA);
    between.Long(&sides[1]);
    uint8_t* const rightAt = leftAt + leftBytes + 3 * 4;
    if (rightTrim)
        PutTrimRun(rightAt, rightTrim);
    BigEndianPutRun closing(rightAt + rightBytes);
    PointClosingFields(closing, p, &p->pointID);
    return true;
}

void WritePoint(Objex* object, Poinz* p)
{
    const int32_t v = sWriteVersion;
    // The texture identifiers are resolved first: a palette reference sets
    // the colour and scale written after them.
    const int32_t leftID = ResolveForWrite(p->leftTextureID, &p->leftColor, nullptr, &p->leftTextureScale);
    const int32_t rightID = ResolveForWrite(p->rightTextureID, &p->rightColor, nullptr, &p->rightTextureScale);
    if (WritePointAsOneRun(object, p, leftID, rightID))
        return;
    // Fixed-size runs, as the reader takes them, each written in one piece
    // when the buffer has room; value by value otherwise. Identifiers below
    // the custom ones are plain numbers and go with the leading run.
    const bool plainIDs = leftID < kFirstCustomTextureID && rightID < kFirstCustomTextureID;
    if (uint8_t* at = plainIDs ? PutFixedRun(kPointLeadingRun + 2 * 4) : nullptr) {
        BigEndianPutRun run(at);
        PointLeadingFields(run, p);
        const int32_t ids[] = {PlainTextureID(leftID), PlainTextureID(rightID)};
        run.Long(&ids[0]);
        run.Long(&ids[1]);
    } else {
        WriteShort(p->kind);
        WriteByte(p->selected);
        WriteByte(p->detectable);
        WriteByte(p->locked);
        for (const Vector3* vec : {&p->inTangent, &p->position, &p->outTangent, &p->extraVector}) {
            WriteFloat(vec->x);
            WriteFloat(vec->y);
            WriteFloat(vec->z);
        }
        WriteTextureID(leftID);
        WriteTextureID(rightID);
    }
    uint8_t* const middle = v >= 10450 ? PutFixedRun(kPointMiddleRun) : nullptr;
    if (middle) {
        BigEndianPutRun run(middle);
        PointMiddleFields(run, p);
    } else {
        WriteFloat(p->textureU);
        WriteFloat(p->textureV);
        WriteFloat(p->lengthAlongRing);
        WriteFloat(p->ringLength);
        if (v >= 10450) {
            WriteColor(p->leftColor);
            WriteColor(p->rightColor);
        } else {
            WriteRawColors(p);
        }
        if (v >= 10400) {
            WriteFloat(p->segmentBaseElevation);
            WriteLong(p->topStyle);
            WriteShort(p->dimensionMethod);
            WriteShort(p->dimensionFlipped);
        }
    }
    // Outside walls the sides and the closing run make one run, as the reader
    // takes them.
    uint8_t* const sides = middle && object->type != kWallObj && v >= 10500
                               ? PutFixedRun(kPointSidesRun + kPointClosingRun)
                               : nullptr;
    if (sides) {
        BigEndianPutRun run(sides);
        const int32_t left = static_cast<int32_t>(p->leftTrim);
        const int32_t right = static_cast<int32_t>(p->rightTrim);
        PointSidesFields(run, p, &left, &right);
    } else {
        if (v >= 10300) {
            if (!middle)
                WriteLong(p->segmentFlags);
            WriteTrimSide(object, p->leftTrim);
            WriteFloat(p->startHeight);
            WriteFloat(p->pitchA);
        }
        if (v >= 10350)
            WriteTrimSide(object, p->rightTrim);
    }
    uint8_t* const closing = sides ? sides + kPointSidesRun : v >= 10500 ? PutFixedRun(kPointClosingRun) : nullptr;
    if (closing) {
        BigEndianPutRun run(closing);
        PointClosingFields(run, p, &p->pointID);
        return;
    }
    if (v >= 10350)
        WriteFloat(p->pitchB);
    if (v >= 10400) {
        WriteFloat(p->endHeight);
        WriteFloat(p->heightD);
    }
    if (v >= 10450) {
        WriteShortPoint(p->leftTextureScale);
        WriteShortPoint(p->rightTextureScale);
    }
    if (v >= 10500)
        WriteULong(p->pointID);
}

// The whole point record as one run, as WritePointAsOneRun writes it: in the
// layouts from 10500 on when both texture identifiers are plain numbers and,
// on a wall (from 10900), each side's trim record is a run itself.
constexpr std::size_t kPointBeforeSides = kPointLeadingRun + 2 * 4 + kPointMiddleRun;
// The record of a point outside walls, and the least a wall's can be.
constexpr std::size_t kPlainPointRun = kPointBeforeSides + kPointSidesRun + kPointClosingRun;

// Whether the record at `at`, with at least kPlainPointRun bytes there, has
// plain texture identifiers (a custom one is followed by its path).
inline bool PointTexturesArePlainAt(const uint8_t* at)
{
    return BigEndianLongAt(at + kPointLeadingRun) != kCustomTextureMarker
           && BigEndianLongAt(at + kPointLeadingRun + 4) != kCustomTextureMarker;
}

#if DOMISTO_BYTE_SHUFFLES
// A point's kind and flags in one shuffle, for the reader built for it: the
// bytes after them up to the vectors come out 0, and those of the first
// vector that the shuffle reaches are the vectors' to write after it.
[[gnu::target("ssse3")]] inline void ShuffleKindAndFlags(const uint8_t* at, Poinz* p)
{
    using V = byte_stream_detail::ShuffledValue;
    static_assert(offsetof(Poinz, selected) == offsetof(Poinz, kind) + 2
                  && offsetof(Poinz, detectable) == offsetof(Poinz, kind) + 3
                  && offsetof(Poinz, locked) == offsetof(Poinz, kind) + 4
                  && offsetof(Poinz, inTangent) <= offsetof(Poinz, kind) + 16
                  && offsetof(Poinz, inTangent) + 12 * 4 >= offsetof(Poinz, kind) + 16);
    constexpr V kFields[] = {{0, 0, 2}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}};
    byte_stream_detail::ShuffleBytes<byte_stream_detail::ShuffleOrderOf(kFields)>(
        at, reinterpret_cast<uint8_t*>(p) + offsetof(Poinz, kind));
}
#endif

template <typename Run>
inline void DecodePointLeadingAndMiddle(Run& run, Poinz* p)
{
#if DOMISTO_BYTE_SHUFFLES
    if constexpr (Run::kShuffles) {
        const uint8_t* const at = run.At();
        ShuffleKindAndFlags(at, p);
        Run vectors(at + 5);
        vectors.template Longs<12>(&p->inTangent);
        run = vectors;
    } else {
        PointLeadingFields(run, p);
    }
#else
    PointLeadingFields(run, p);
#endif
    run.Long(&p->leftTextureID);
    run.Long(&p->rightTextureID);
    PointMiddleFields(run, p);
}

#if DOMISTO_BYTE_SHUFFLES
// The heights and scales of a point in the reader built for the shuffle:
// the start heights from `heights` (the two values after the left side),
// the closing values from `closing`, in three shuffles where the field
// lists take ten values one by one. The spare values no record holds come
// out 0, and the identifier as stored lands on pointID, which the reader
// sets after.
[[gnu::target("ssse3")]] inline void ShuffleHeightsAndScales(const uint8_t* heights, const uint8_t* closing, Poinz* p,
                                                           uint32_t* stored)
{
    using byte_stream_detail::ShuffleBytes;
    using byte_stream_detail::ShuffleOrderOf;
    using V = byte_stream_detail::ShuffledValue;
    static_assert(offsetof(Poinz, pitchA) == offsetof(Poinz, startHeight) + 4
                  && offsetof(Poinz, pitchB) == offsetof(Poinz, startHeight) + 8
                  && offsetof(Poinz, endHeight) == offsetof(Poinz, pitchB) + 4
                  && offsetof(Poinz, heightD) == offsetof(Poinz, pitchB) + 8
                  && offsetof(Poinz, pointSpareLong) == offsetof(Poinz, pitchB) + 12
                  && offsetof(Poinz, pointSpareShort) == offsetof(Poinz, pitchB) + 16
                  && offsetof(Poinz, leftTextureScale) == offsetof(Poinz, pointSpareShort) + 2
                  && offsetof(Poinz, rightTextureScale) == offsetof(Poinz, pointSpareShort) + 6
                  && offsetof(Poinz, pointID) == offsetof(Poinz, pointSpareShort) + 12
                  && offsetof(Poinz, next) == offsetof(Poinz, pointSpareShort) + 16);
    static_assert(kPointClosingRun == 24);
    auto* const record = reinterpret_cast<uint8_t*>(p);
    // In this order: each store's last bytes fall where the next one goes.
    constexpr V kHeights[] = {{0, 0, 4}, {4, 4, 4}};
    ShuffleBytes<ShuffleOrderOf(kHeights)>(heights, record + offsetof(Poinz, startHeight));
    constexpr V kPitches[] = {{0, 0, 4}, {4, 4, 4}, {8, 8, 4}};
    ShuffleBytes<ShuffleOrderOf(kPitches)>(closing, record + offsetof(Poinz, pitchB));
    // Taken from the closing run's last 16 bytes, not past its end.
    constexpr V kScales[] = {{4, 2, 2}, {6, 4, 2}, {8, 6, 2}, {10, 8, 2}, {12, 12, 4}};
    ShuffleBytes<ShuffleOrderOf(kScales)>(closing + 8, record + offsetof(Poinz, pointSpareShort));
    *stored = static_cast<uint32_t>(BigEndianLongAt(closing + 20));
}
#endif

// The record outside walls, from `at` (kPlainPointRun bytes).
template <typename Run = BigEndianRun>
inline void DecodePlainPointRun(const uint8_t* at, Poinz* p, uint32_t* stored)
{
    Run run(at);
    DecodePointLeadingAndMiddle(run, p);
#if DOMISTO_BYTE_SHUFFLES
    if constexpr (Run::kShuffles) {
        const uint8_t* const sides = at + kPointBeforeSides;
        p->leftTrim = BigEndianLongAt(sides);
        p->rightTrim = BigEndianLongAt(sides + 12);
        ShuffleHeightsAndScales(sides + 4, sides + kPointSidesRun, p, stored);
        return;
    }
#endif
    int32_t left = 0;
    int32_t right = 0;
    PointSidesFields(run, p, &left, &right);
    p->leftTrim = left;
    p->rightTrim = right;
    PointClosingFields(run, p, stored);
}

// Where a wall point's pieces lie in its run: a side is the trim marker and
// its record, or another number (which the plain reader passes over)
// without one.
struct WallPointRun {
    std::size_t leftAt = 0;  // the left record, if any
    std::size_t between = 0;  // the values between the sides' records
    std::size_t rightAt = 0;
    std::size_t closing = 0;
    std::size_t size = 0;
    bool leftRecord = false;
    bool rightRecord = false;
};

// The layout of a wall point record with both sides' records, the most
// common.
constexpr WallPointRun kWallPointWithBothRecords = [] {
    WallPointRun l;
    l.leftAt = kPointBeforeSides + 4;
    l.leftRecord = true;
    l.between = l.leftAt + kTrimRun;
    l.rightAt = l.between + 3 * 4;
    l.rightRecord = true;
    l.closing = l.rightAt + kTrimRun;
    l.size = l.closing + kPointClosingRun;
    return l;
}();

// Whether the wall point record at `at` (`left` bytes there, at least
// kPlainPointRun) in a layout from 10900 on is one run with both sides'
// records, laid out as kWallPointWithBothRecords: as WallPointRunAt would
// find, in fewer steps.
inline bool IsWallPointRunWithBothRecordsAt(const uint8_t* at, std::size_t left)
{
    constexpr WallPointRun l = kWallPointWithBothRecords;
    return left >= l.size && BigEndianLongAt(at + kPointBeforeSides) == kCustomTrimProfile
           && BigEndianLongAt(at + l.between + 2 * 4) == kCustomTrimProfile && IsTrimRunAt(at + l.leftAt, kTrimRun)
           && IsTrimRunAt(at + l.rightAt, kTrimRun);
}

// The layout of the wall point record at `at` (`left` bytes there, at least
// kPlainPointRun) in a layout from 10900 on; false when it is not one run.
inline bool WallPointRunAt(const uint8_t* at, std::size_t left, WallPointRun* layout)
{
    WallPointRun& l = *layout;
    l.leftAt = kPointBeforeSides + 4;
    l.leftRecord = BigEndianLongAt(at + kPointBeforeSides) == kCustomTrimProfile;
    if (l.leftRecord && !IsTrimRunAt(at + l.leftAt, left - l.leftAt))
        return false;
    const std::size_t leftBytes = l.leftRecord ? kTrimRun : 0;
    l.between = l.leftAt + leftBytes;
    l.rightAt = l.between + 3 * 4;
    if (left < l.rightAt)
        return false;
    l.rightRecord = BigEndianLongAt(at + l.between + 2 * 4) == kCustomTrimProfile;
    if (l.rightRecord && !IsTrimRunAt(at + l.rightAt, left - l.rightAt))
        return false;
    const std::size_t rightBytes = l.rightRecord ? kTrimRun : 0;
    l.closing = l.rightAt + rightBytes;
    l.size = l.closing + kPointClosingRun;
    return left >= l.size;
}

// A wall side's trim record: the run in the file, or none (all zero).
template <typename Run>
inline void TakeTrimSide(const uint8_t* at, bool inFile, TrimRecord* trim)
{
    if (inFile)
        TakeTrimRunAt<Run>(at, trim);
    else
        *trim = TrimRecord{};
}

// A wall point's record from `at`, laid out as `layout` says, with a trim
// record for each side, whose values it sets, every one.
template <typename Run = BigEndianRun>
inline void DecodeWallPointRun(const uint8_t* at, const WallPointRun& layout, Poinz* p, TrimRecord* leftTrim,
                               TrimRecord* rightTrim, uint32_t* stored)
{
    Run run(at);
    DecodePointLeadingAndMiddle(run, p);
    p->leftTrim = reinterpret_cast<intptr_t>(leftTrim);
    p->rightTrim = reinterpret_cast<intptr_t>(rightTrim);
    TakeTrimSide<Run>(at + layout.leftAt, layout.leftRecord, leftTrim);
    TakeTrimSide<Run>(at + layout.rightAt, layout.rightRecord, rightTrim);
#if DOMISTO_BYTE_SHUFFLES
    if constexpr (Run::kShuffles) {
        ShuffleHeightsAndScales(at + layout.between, at + layout.closing, p, stored);
        return;
    }
#endif
    Run sides(at + layout.between);
    sides.Float(&p->startHeight);
    sides.Float(&p->pitchA);
    Run last(at + layout.closing);
    PointClosingFields(last, p, stored);
}

// The point record where it is one run. Answers false, having read nothing,
// where it is not (and after a failed read, so that the plain reader fails
// where it always did). Flattened as the writer.
[[gnu::flatten]] bool ReadPointAsOneRun(const Objex* object, Poinz* p, int32_t v, uint32_t* stored)
{
    if (!StreamVersionFrom(v, 10500) || byte_stream_detail::gReadFailed)
        return false;
    const FixedRunBytes bytes = FixedRunBytesLeft();
    if (bytes.left < kPlainPointRun || !PointTexturesArePlainAt(bytes.at))
        return false;
    if (object->type != kWallObj) {
        DecodePlainPointRun(TakeFixedRun(kPlainPointRun), p, stored);
        return true;
    }
    WallPointRun layout;
    if (!StreamVersionFrom(v, 10900) || !WallPointRunAt(bytes.at, bytes.left, &layout))
        return false;
    TrimRecord* const leftTrim = new (std::nothrow) TrimRecord();
    TrimRecord* const rightTrim = new (std::nothrow) TrimRecord();
    if (!leftTrim || !rightTrim) {
        delete leftTrim;
        delete rightTrim;
        return false;
    }
    DecodeWallPointRun(TakeFixedRun(layout.size), layout, p, leftTrim, rightTrim, stored);
    return true;
}

// The point record value by value where it is not one run; false when a
// trim record could not be read.
bool ReadPointInParts(Objex* object, Poinz* p, int32_t v, uint32_t* storedID)
{
    // The fixed-size runs of a point are each checked once and decoded in
    // place; a run that is not all there is read value by value, as it
    // always was, so that a short stream fails the same way.
    if (const uint8_t* at = TakeFixedRun(kPointLeadingRun)) {
        BigEndianRun run(at);
        PointLeadingFields(run, p);
    } else {
        ReadShort(&p->kind);
        ReadByte(&p->selected);
        ReadByte(&p->detectable);
        ReadByte(&p->locked);
        for (Vector3* vec : {&p->inTangent, &p->position, &p->outTangent, &p->extraVector}) {
            ReadFloat(&vec->x);
            ReadFloat(&vec->y);
            ReadFloat(&vec->z);
        }
    }
    p->leftTextureID = ReadTextureID();
    p->rightTextureID = ReadTextureID();
    const uint8_t* middle = StreamVersionFrom(v, 10450) ? TakeFixedRun(kPointMiddleRun) : nullptr;
    if (middle) {
        BigEndianRun run(middle);
        PointMiddleFields(run, p);
    } else {
        ReadFloat(&p->textureU);
        ReadFloat(&p->textureV);
        ReadFloat(&p->lengthAlongRing);
        ReadFloat(&p->ringLength);
        if (StreamVersionFrom(v, 10450)) {
            ReadColor(&p->leftColor);
            ReadColor(&p->rightColor);
        } else {
            ReadRawColors(p);
        }
        if (StreamVersionFrom(v, 10400)) {
            ReadFloat(&p->segmentBaseElevation);
            ReadLong(&p->topStyle);
            ReadShort(&p->dimensionMethod);
            ReadShort(&p->dimensionFlipped);
        }
    }
    const bool wall = object->type == kWallObj;
    const uint8_t* sides = middle && !wall && StreamVersionFrom(v, 10500)
                               ? TakeFixedRun(kPointSidesRun + kPointClosingRun)
                               : nullptr;
    if (sides) {
        BigEndianRun run(sides);
        int32_t left = 0;
        int32_t right = 0;
        PointSidesFields(run, p, &left, &right);
        p->leftTrim = left;
        p->rightTrim = right;
    } else {
        if (StreamVersionFrom(v, 10300)) {
            if (!middle)
                ReadLong(&p->segmentFlags);
            if (!ReadTrimSide(object, &p->leftTrim))
                return false;
            ReadFloat(&p->startHeight);
            ReadFloat(&p->pitchA);
        }
        if (StreamVersionFrom(v, 10350)) {
            if (!ReadTrimSide(object, &p->rightTrim))
                return false;
        } else if (wall && v == 10300) {
            p->rightTrim = reinterpret_cast<intptr_t>(new (std::nothrow) TrimRecord());
        }
    }
    uint32_t& stored = *storedID;
    const uint8_t* closing =
        sides ? sides + kPointSidesRun : StreamVersionFrom(v, 10500) ? TakeFixedRun(kPointClosingRun) : nullptr;
    if (closing) {
        BigEndianRun run(closing);
        PointClosingFields(run, p, &stored);
    } else {
        if (StreamVersionFrom(v, 10350))
            ReadFloat(&p->pitchB);
        if (StreamVersionFrom(v, 10400)) {
            ReadFloat(&p->endHeight);
            ReadFloat(&p->heightD);
        }
        if (StreamVersionFrom(v, 10450)) {
            ReadShortPoint(&p->leftTextureScale);
            ReadShortPoint(&p->rightTextureScale);
        }
        if (StreamVersionFrom(v, 10500))
            ReadULong(&stored);
    }
    return true;
}

// Kept out of ReadObjectPoints, which is flattened for its runs.
[[gnu::noinline]] bool ReadPoint(Objex* object, Poinz* p, DocState* settings)
{
    const int32_t v = sInputVersion;
    const bool wall = object->type == kWallObj;
    uint32_t stored = 0;
    if (!ReadPointAsOneRun(object, p, v, &stored) && !ReadPointInParts(object, p, v, &stored))
        return false;
    if (StreamVersionFrom(v, 10500)) {
        SettleIdentifier(stored, &p->pointID, &settings->nextPointID, false);
    } else {
        NoteDrawnIdentifier(p->pointID, false);
    }
    if (StreamReadFailed())
        return false;

    if (StreamVersionIn(v, 10000, 10410)) {
        if (p->leftTextureID != 0)
            p->leftColor = kUnsetColor;
        if (p->rightTextureID != 0)
            p->rightColor = kUnsetColor;
    }
    if (wall && !StreamVersionFrom(v, 10900))
        FillTrimSlotsFromWall(object, p);
    if (object->type == kRoofObj && StreamVersionIn(v, 10000, 10410)) {
        p->rightColor = p->leftColor;
        if (p->leftTextureID != 0)
            p->leftColor = kUnsetColor;
    }
    return true;
}

// The points of ReadPointRuns from `at` on, walls' (`kWall`) or others', up to
// `stated` of them: where the next one starts (after the last one read), `*read`
// counted on. `next` is the point counter's copy the identifiers are drawn from.
// The bytes up to `end` hold `stated` - `*read` records of kPlainPointRun bytes.
template <typename Run, bool kWall>
[[gnu::always_inline]] inline const uint8_t* ReadPointRunsOf(PointAppender& appender, const uint8_t* at,
                                                           const uint8_t* end, int32_t stated, int32_t* read,
                                                           uint32_t* next, IdentifierSet* inUse)
{
    int32_t count = *read;
    for (; count < stated; ++count) {
        // Outside walls every record is kPlainPointRun bytes, and the count's
        // check found room for all of them.
        const auto left = static_cast<std::size_t>(end - at);
        if ((kWall && left < kPlainPointRun) || !PointTexturesArePlainAt(at))
            break;
        uint32_t stored = 0;
        Poinz* p = nullptr;
        std::size_t size = kPlainPointRun;
        if constexpr (!kWall) {
            p = appender.Append();
            if (!p)
                break;
            DecodePlainPointRun<Run>(at, p, &stored);
        } else {
            // The decode inline twice: once for the common layout, whose
            // offsets are then known at build time, and once for any.
            const auto decode = [&appender, at, &p, &stored](const WallPointRun& layout) {
                TrimRecord* const leftTrim = appender.TakeTrimRecord();
                TrimRecord* const rightTrim = appender.TakeTrimRecord();
                p = leftTrim && rightTrim ? appender.Append() : nullptr;
                if (!p) {
                    delete leftTrim;
                    delete rightTrim;
                    return false;
                }
                DecodeWallPointRun<Run>(at, layout, p, leftTrim, rightTrim, &stored);
                return true;
            };
            if (IsWallPointRunWithBothRecordsAt(at, left)) {
                if (!decode(kWallPointWithBothRecords))
                    break;
                size = kWallPointWithBothRecords.size;
            } else {
                WallPointRun layout;
                if (!WallPointRunAt(at, left, &layout) || !decode(layout))
                    break;
                size = layout.size;
            }
        }
        // The values no record holds, as a new point has them (the shuffles
        // write them 0).
        if constexpr (!Run::kShuffles) {
            p->pointSpareLong = 0;
            p->pointSpareShort = 0;
        }
        p->pointID = AcceptIdentifier(stored, next, inUse);
        at += size;
    }
    *read = count;
    return at;
}

// Reads the count and then the points from the first on whose records are
// each one run straight into fresh records that nothing else writes, and
// answers how many it read: it stops before the first that is not one run,
// and where memory runs out, for ReadPoint to read on as always. Answers -1,
// having read nothing, where it does not apply or the count does not fit
// (ReadCheckedCount then fails as always). Only where none of ReadPoint's
// checks and adjustments after the run applies, so the points come out the
// same. Inline in the flattened readers of ReadObjectPoints, so that the
// cursor stays in a register; `Run` is their kind of swap. `known`: the
// input's bytes as FixedRunBytesLeft answers them, where a header read as
// one run of the current version just before has them (no read failed since
// then); null otherwise.
template <typename Run>
[[gnu::always_inline]] inline int32_t ReadPointRuns(Objex* object, DocState* settings, const int32_t v, int32_t* count,
                                                   const FixedRunBytes* known)
{
    const bool wall = object->type == kWallObj;
    if (gUpdateID || !sActiveSets)
        return -1;
    // The current version asked first: the version table's test costs more.
    if (!known && ((v != 11200 && !StreamVersionFrom(v, wall ? 10900 : 10500)) || byte_stream_detail::gReadFailed))
        return -1;
    const FixedRunBytes bytes = known ? *known : FixedRunBytesLeft();
    if (bytes.left < 4)
        return -1;
    // The count's check, as ReadCheckedCount makes it for these layouts.
    static_assert(MinPointRecordSize(10500) == kPlainPointRun && MinPointRecordSize(11200) == kPlainPointRun);
    const int32_t stated = BigEndianLongAt(bytes.at);
    if (stated < 0 || static_cast<uint64_t>(stated) * kPlainPointRun > bytes.left - 4)
        return -1;
    *count = stated;
    IdentifierSet* const inUse = &sActiveSets->points;
    // AppendNewPoint draws an identifier that the settling gives back, but
    // from 0 the counter moves on all the same: before the first point's
    // identifier, which only a point read reaches. Kept apart from the
    // counter while the points are read, which the records' stores could
    // otherwise be.
    uint32_t next = settings->nextPointID != 0 ? settings->nextPointID : 1;
    const uint8_t* const end = bytes.at + bytes.left;
    int32_t read = 0;
    const uint8_t* at = bytes.at + 4;
    {
        PointAppender appender(object);
        at = wall ? ReadPointRunsOf<Run, true>(appender, at, end, stated, &read, &next, inUse)
                  : ReadPointRunsOf<Run, false>(appender, at, end, stated, &read, &next, inUse);
    }
    if (read > 0)
        settings->nextPointID = next;
    TakeFixedRunBytes(bytes, static_cast<std::size_t>(at - bytes.at));
    return read;
}

}  // namespace

// ---- texture identifiers ----

namespace {
// The path of a custom texture in the file's letters; empty for any other
// identifier, and for a custom one without a path.
std::string StoredTexturePath(int32_t textureID)
{
    const char* path = textureID >= kFirstCustomTextureID ? GetCustomTextureIDPath(textureID) : nullptr;
    return path ? Utf8ToMacRoman(path) : std::string();
}

// The plain number stored for an identifier without a path. A custom one
// without a path reads back as no texture (0), so it is written as 0.
int32_t PlainStoredID(int32_t textureID)
{
    return textureID >= kFirstCustomTextureID ? 0 : PlainTextureID(textureID);
}
}  // namespace

void WriteTextureID(int32_t textureID)
{
    if (IsPlainTextureID(textureID)) {
        WriteLong(PlainTextureID(textureID));
        return;
    }
    const std::string bytes = StoredTexturePath(textureID);
    if (bytes.empty()) {
        WriteLong(PlainStoredID(textureID));
        return;
    }
    WriteLong(kCustomTextureMarker);
    WriteLong(static_cast<int32_t>(bytes.size()));
    WriteSome(bytes.data(), bytes.size());
}

namespace {
int32_t RegisterReadPath(int32_t length)
{
    if (length <= 0)
        return 0;
    char* path = ReadTextBytes(length, 5);
    if (!path)
        return 0;
    const int32_t id = NewCustomTextureID(path);
    delete[] path;
    return id;
}
}  // namespace

int32_t ReadTextureID()
{
    int32_t value = 0;
    ReadLong(&value);
    if (value != kCustomTextureMarker)
        return value;
    int32_t length = 0;
    ReadLong(&length);
    return RegisterReadPath(length);
}

void WriteStdTextureID(int32_t textureID)
{
    if (IsPlainTextureID(textureID)) {
        WriteStdLong(PlainTextureID(textureID));
        return;
    }
    const std::string bytes = StoredTexturePath(textureID);
    if (bytes.empty()) {
        WriteStdLong(PlainStoredID(textureID));
        return;
    }
    WriteStdLong(kCustomTextureMarker);
    WriteStdLong(static_cast<int32_t>(bytes.size()));
    WriteSome(bytes.data(), bytes.size());
}

int32_t ReadStdTextureID()
{
    int32_t value = 0;
    ReadStdLong(&value);
    if (value != kCustomTextureMarker)
        return value;
    int32_t length = 0;
    ReadStdLong(&length);
    return RegisterReadPath(length);
}

// ---- header ----

namespace {
// The header's fixed-size runs, as the point's above. Style: flags,
// colours, pen, counts and cap.
constexpr std::size_t kStyleRun = 2 + 3 * 6 + 4 + 3 * 2 + 4 + 1 + 2;
template <typename Run>
void StyleFields(Run& run, Objex* o)
{
    run.Byte(&o->closed);
    run.Byte(&o->visible);
    static_assert(sizeof(RGBColor) == 6 && offsetof(Objex, altColor) == offsetof(Objex, fillColor) + 6
                  && offsetof(Objex, penColor) == offsetof(Objex, fillColor) + 12);
    run.template Shorts<9>(&o->fillColor);
    run.Float(&o->penWidth);
    run.Short(&o->penStyle);
    run.Short(&o->fillPattern);
    run.Short(&o->ringCount);
    run.Long(&o->pointCount);
    run.Byte(&o->capped);
    run.Short(&o->capDirection);
}

// Texture frame: the two little-endian rectangles, the plane, the plant's age
// and the subtype as stored.
constexpr std::size_t kTextureFrameRun = 2 * 16 + 2 + 4 + 4;
template <typename Run, typename Subtype>
void TextureFrameFields(Run& run, Objex* o, Subtype* subtype)
{
    RunStdRect(run, &o->uvBounds);
    RunStdRect(run, &o->uvFrame);
    run.Short(&o->uvPlane);
    run.Float(&o->plantAge);
    run.Long(subtype);
}

// Colour, texture scales, plan bits, parameters and options (the option
// value as stored).
constexpr std::size_t kParameterRun = 6 + 5 * 4 + 4 + 5 * 4 + 4 + 4;
template <typename Run, typename Option>
void ParameterFields(Run& run, Objex* o, Option* optionValue)
{
    // The colour and the five scales, then the plan bits, the five
    // parameters and the option flags: consecutive in the record as here.
    static_assert(sizeof(ShortPoint) == 4 && offsetof(Objex, textureScale2) == offsetof(Objex, color5) + 6
                  && offsetof(Objex, textureScale3) == offsetof(Objex, color5) + 10
                  && offsetof(Objex, textureScale4) == offsetof(Objex, color5) + 14
                  && offsetof(Objex, textureScale5) == offsetof(Objex, color5) + 18
                  && offsetof(Objex, textureScale1) == offsetof(Objex, color5) + 22);
    run.template Shorts<13>(&o->color5);
    static_assert(offsetof(Objex, param1) == offsetof(Objex, planBits) + 4
                  && offsetof(Objex, param5) == offsetof(Objex, planBits) + 20
                  && offsetof(Objex, optionFlags) == offsetof(Objex, planBits) + 24);
    run.template Longs<7>(&o->planBits);
    run.Long(optionValue);
}

// The identifier as stored and the fields of the newest version after it.
constexpr std::size_t kClosingRun = 4 + 1 + 4 + 4;
template <typename Run, typename Id>
void ClosingFields(Run& run, Objex* o, Id* stored)
{
    run.ULong(stored);
    run.Byte(&o->explicitUV);
    run.Float(&o->spareFloat);
    run.Long(&o->spareLong);
}
}  // namespace

namespace {
// The slot identifiers (slots 2 to 5, as stored) and colours between the
// texture frame and the parameters, in the layouts from 10500 on.
constexpr std::size_t kSlotsRun = 4 + 4 + 6 + 6 + 4 + 1 + 4 + 6 + 4;
template <typename Run, typename Id>
void SlotsFields(Run& run, Objex* o, Id* ids)
{
    run.Long(&ids[0]);
    run.Long(&ids[1]);
    RunColor(run, &o->color2);
    RunColor(run, &o->color3);
    run.Float(&o->baseElevation);
    run.Byte(&o->followsTerrain);
    run.Long(&ids[2]);
    RunColor(run, &o->color4);
    run.Long(&ids[3]);
}

// The header up to its name as one run, in the layouts from 10800 on when
// every slot identifier is a plain number; nothing is written otherwise.
// `ids` are the resolved slot identifiers (1 to 5). Flattened as the point's.
[[gnu::flatten]] bool WriteHeaderAsOneRun(Objex* o, const int32_t* ids, int32_t subtype, int32_t optionValue)
{
    const int32_t v = sWriteVersion;
    if (v < 10800)
        return false;
    const int32_t first = v >= 11000 ? o->textureID : ids[1];
    if (!IsPlainTextureID(first))
        return false;
    for (int slot = 2; slot <= 5; ++slot) {
        if (!IsPlainTextureID(ids[slot]))
            return false;
    }
    const bool group = o->type == kGroupObj;
    uint8_t* const at = PutFixedRun(2 + (group ? 4 : 0) + kStyleRun + 4 + kTextureFrameRun + kSlotsRun + kParameterRun);
    if (!at)
        return false;
    BigEndianPutRun run(at);
    run.Short(&o->type);
    const int32_t owner = static_cast<int32_t>(o->ownerToolID);
    if (group)
        run.Long(&owner);
    StyleFields(run, o);
    const int32_t stored[6] = {0,
                               PlainTextureID(first),
                               PlainTextureID(ids[2]),
                               PlainTextureID(ids[3]),
                               PlainTextureID(ids[4]),
                               PlainTextureID(ids[5])};
    run.Long(&stored[1]);
    TextureFrameFields(run, o, &subtype);
    SlotsFields(run, o, &stored[2]);
    ParameterFields(run, o, &optionValue);
    return true;
}

#if DOMISTO_BYTE_SHUFFLES
// The header's values from its style up to its parameters, from `style`,
// in the reader built for the shuffle: six shuffles, the texture frame as
// it is (little-endian, as the host) and two values one by one, where the
// field lists take some fifty. The padding between the values it reaches
// comes out 0.
[[gnu::target("ssse3")]] inline void ShuffleHeaderFields(const uint8_t* style, Objex* o)
{
    using byte_stream_detail::ShuffleBytes;
    using byte_stream_detail::ShuffleOrderOf;
    using V = byte_stream_detail::ShuffledValue;
    static_assert(std::endian::native == std::endian::little);
    static_assert(kStyleRun == 37 && kTextureFrameRun == 42 && kSlotsRun == 39);
    static_assert(offsetof(Objex, visible) == offsetof(Objex, closed) + 1
                  && offsetof(Objex, fillColor) == offsetof(Objex, closed) + 2
                  && offsetof(Objex, penColor) == offsetof(Objex, closed) + 14
                  && offsetof(Objex, penWidth) == offsetof(Objex, closed) + 22
                  && offsetof(Objex, penStyle) == offsetof(Objex, closed) + 26
                  && offsetof(Objex, fillPattern) == offsetof(Objex, closed) + 28
                  && offsetof(Objex, bounds) == offsetof(Objex, closed) + 30);
    static_assert(offsetof(Objex, pointCount) == offsetof(Objex, ringCount) + 4
                  && offsetof(Objex, capped) == offsetof(Objex, ringCount) + 8
                  && offsetof(Objex, capDirection) == offsetof(Objex, ringCount) + 10
                  && offsetof(Objex, textureID) == offsetof(Objex, ringCount) + 12
                  && offsetof(Objex, uvBounds) == offsetof(Objex, ringCount) + 16
                  && offsetof(Objex, uvFrame) == offsetof(Objex, uvBounds) + 16 && sizeof(FloatRect) == 16);
    static_assert(offsetof(Objex, textureID2) == offsetof(Objex, subtype) + 4
                  && offsetof(Objex, textureID3) == offsetof(Objex, subtype) + 8
                  && offsetof(Objex, color2) == offsetof(Objex, subtype) + 12
                  && offsetof(Objex, color3) == offsetof(Objex, subtype) + 18
                  && offsetof(Objex, baseElevation) == offsetof(Objex, subtype) + 24
                  && offsetof(Objex, followsTerrain) == offsetof(Objex, subtype) + 28
                  && offsetof(Objex, textureID4) == offsetof(Objex, subtype) + 32
                  && offsetof(Objex, color4) == offsetof(Objex, subtype) + 36
                  && offsetof(Objex, textureID5) == offsetof(Objex, subtype) + 44
                  && offsetof(Objex, color5) == offsetof(Objex, subtype) + 48);
    auto* const record = reinterpret_cast<uint8_t*>(o);
    const auto field = [record](std::size_t offset) { return record + offset; };
    // The flags and the colours, then the last colours and the pen: the
    // second rewrites the first's last word with the same value.
    constexpr V kFlagsAndColours[] = {{0, 0, 1},  {1, 1, 1},  {2, 2, 2},   {4, 4, 2},
                                      {6, 6, 2},  {8, 8, 2},  {10, 10, 2}, {12, 12, 2}, {14, 14, 2}};
    ShuffleBytes<ShuffleOrderOf(kFlagsAndColours)>(style, field(offsetof(Objex, closed)));
    constexpr V kPen[] = {{0, 0, 2}, {2, 2, 2}, {4, 4, 2}, {6, 8, 4}, {10, 12, 2}, {12, 14, 2}};
    ShuffleBytes<ShuffleOrderOf(kPen)>(style + 14, field(offsetof(Objex, closed) + 14));
    // The counts, the cap and the first texture.
    constexpr V kCounts[] = {{0, 0, 2}, {2, 4, 4}, {6, 8, 1}, {7, 10, 2}, {9, 12, 4}};
    ShuffleBytes<ShuffleOrderOf(kCounts)>(style + 28, field(offsetof(Objex, ringCount)));
    const uint8_t* const frame = style + kStyleRun + 4;
    std::memcpy(field(offsetof(Objex, uvBounds)), frame, 2 * sizeof(FloatRect));
    o->uvPlane = BigEndianShortAt(frame + 32);
    o->plantAge = std::bit_cast<float>(BigEndianLongAt(frame + 34));
    // The subtype and the slots: identifiers and colours.
    const uint8_t* const subtype = frame + 38;
    constexpr V kSlotsA[] = {{0, 0, 4}, {4, 4, 4}, {8, 8, 4}, {12, 12, 2}, {14, 14, 2}};
    ShuffleBytes<ShuffleOrderOf(kSlotsA)>(subtype, field(offsetof(Objex, subtype)));
    constexpr V kSlotsB[] = {{0, 0, 2}, {2, 2, 2}, {4, 4, 2}, {6, 6, 2}, {8, 8, 4}, {12, 12, 1}};
    ShuffleBytes<ShuffleOrderOf(kSlotsB)>(subtype + 16, field(offsetof(Objex, subtype) + 16));
    constexpr V kSlotsC[] = {{0, 0, 4}, {4, 4, 2}, {6, 6, 2}, {8, 8, 2}, {10, 12, 4}};
    ShuffleBytes<ShuffleOrderOf(kSlotsC)>(subtype + 29, field(offsetof(Objex, textureID4)));
}

// The header's parameters (ParameterFields) from `at` in the reader built
// for the shuffle, in four shuffles of its own: the field lists' groups stay
// calls where they are taken in. The second shuffle of each pair rewrites
// the last values of the first with the same values.
[[gnu::target("ssse3")]] inline void ShuffleParameterFields(const uint8_t* at, Objex* o, int32_t* optionValue)
{
    using byte_stream_detail::ShuffleBytes;
    using byte_stream_detail::ShuffleOrderOf;
    using V = byte_stream_detail::ShuffledValue;
    static_assert(kParameterRun == 13 * 2 + 7 * 4 + 4);
    auto* const record = reinterpret_cast<uint8_t*>(o);
    constexpr V kShorts[] = {{0, 0, 2},   {2, 2, 2},   {4, 4, 2},   {6, 6, 2},
                             {8, 8, 2},   {10, 10, 2}, {12, 12, 2}, {14, 14, 2}};
    ShuffleBytes<ShuffleOrderOf(kShorts)>(at, record + offsetof(Objex, color5));
    ShuffleBytes<ShuffleOrderOf(kShorts)>(at + 10, record + offsetof(Objex, color5) + 10);
    constexpr V kLongs[] = {{0, 0, 4}, {4, 4, 4}, {8, 8, 4}, {12, 12, 4}};
    ShuffleBytes<ShuffleOrderOf(kLongs)>(at + 26, record + offsetof(Objex, planBits));
    ShuffleBytes<ShuffleOrderOf(kLongs)>(at + 38, record + offsetof(Objex, planBits) + 12);
    *optionValue = BigEndianLongAt(at + 54);
}
#endif

// How much of the header ReadHeaderAsOneRun took.
enum class HeaderRun { kNone, kUpToName, kWhole };

// ReadHeaderAsOneRunWith's steps for a group (`kGroup`, with the owner's
// number after the type) or any other object, with the run's offsets known
// at build time.
template <typename Run, bool kGroup, bool kFresh>
[[gnu::always_inline]] inline HeaderRun ReadHeaderRunOf(const FixedRunBytes& bytes, Objex* o, const DocState* settings,
                                                        int32_t v, int32_t* optionValue, uint32_t* stored,
                                                        FixedRunBytes* rest)
{
    constexpr std::size_t firstID = 2 + (kGroup ? 4 : 0) + kStyleRun;
    constexpr std::size_t secondID = firstID + 4 + kTextureFrameRun;
    constexpr std::size_t length = secondID + kSlotsRun + kParameterRun;
    if (bytes.left < length)
        return HeaderRun::kNone;
    // The five texture identifiers, each a plain number (asked one by one:
    // a loop over a list of them cost more than the asking).
    const uint8_t* const at = bytes.at;
    const auto custom = [at](std::size_t id) { return BigEndianLongAt(at + id) == kCustomTextureMarker; };
    if (custom(firstID) || custom(secondID) || custom(secondID + 4) || custom(secondID + 4 + 4 + 6 + 6 + 4 + 1) ||
        custom(secondID + kSlotsRun - 4))
        return HeaderRun::kNone;
    // Most objects have no name (a length of 0 or less).
    const bool whole = v == 11200 && bytes.left >= length + 4 + kClosingRun && BigEndianLongAt(at + length) <= 0;
    const std::size_t taken = whole ? length + 4 + kClosingRun : length;
    TakeFixedRunBytes(bytes, taken);
    // The shuffles of a whole run write every byte of the header's fields,
    // padding too; the plain swaps and a run that stops at the name do not.
    if constexpr (kFresh) {
        if (!Run::kShuffles || !whole)
            SetReadObjectHeaderFields(o, settings);
    }
    Run run(at);
    run.Short(&o->type);
    if constexpr (kGroup) {
        int32_t owner = 0;
        run.Long(&owner);
        o->ownerToolID = (owner == 103 || owner == 133) ? 0 : owner;
    }
#if DOMISTO_BYTE_SHUFFLES
    if constexpr (Run::kShuffles) {
        const uint8_t* const style = run.At();
        ShuffleHeaderFields(style, o);
        ShuffleParameterFields(style + kStyleRun + 4 + kTextureFrameRun + kSlotsRun, o, optionValue);
    }
#endif
    if constexpr (!Run::kShuffles) {
        StyleFields(run, o);
        run.Long(&o->textureID);
        TextureFrameFields(run, o, &o->subtype);
        int32_t ids[4];
        SlotsFields(run, o, ids);
        o->textureID2 = ids[0];
        o->textureID3 = ids[1];
        o->textureID4 = ids[2];
        o->textureID5 = ids[3];
        ParameterFields(run, o, optionValue);
    }
    if (!whole)
        return HeaderRun::kUpToName;
    *rest = {at + taken, bytes.left - taken};
    // A fresh object has no name (CreateHeaderReadObject zeroes it).
    if constexpr (!kFresh) {
        if (o->name)
            SetObjectName(o, nullptr);
    }
    Run closing(at + length + 4);
    ClosingFields(closing, o, stored);
    return HeaderRun::kWhole;
}

// The header up to its parameters as one run, as WriteHeaderAsOneRun writes
// it: in the layouts from 10800 on when every slot identifier is a plain
// number; in the current layout, with no name, the name's length and the
// closing values too (the identifier as stored in `*stored`). Answers
// kNone, having read nothing, otherwise (and after a failed read).
// Inline in ReadObjectInfo's flattened forms, one for each kind of swap.
// `kFresh`: the header's fields of `o` are unset (CreateHeaderReadObject)
// and set here where a run is read; not where it answers kNone. After a
// whole run, `*rest` holds the input's bytes that follow it.
template <typename Run, bool kFresh>
[[gnu::always_inline]] inline HeaderRun ReadHeaderAsOneRunWith(Objex* o, const DocState* settings, int32_t v,
                                                            int32_t* optionValue, uint32_t* stored,
                                                            FixedRunBytes* rest)
{
    // The current version asked first: the version table's test costs more.
    if ((v != 11200 && !StreamVersionFrom(v, 10800)) || byte_stream_detail::gReadFailed)
        return HeaderRun::kNone;
    const FixedRunBytes bytes = FixedRunBytesLeft();
    if (bytes.left < 2)
        return HeaderRun::kNone;
    if (BigEndianShortAt(bytes.at) == kGroupObj)
        return ReadHeaderRunOf<Run, true, kFresh>(bytes, o, settings, v, optionValue, stored, rest);
    return ReadHeaderRunOf<Run, false, kFresh>(bytes, o, settings, v, optionValue, stored, rest);
}

// The header up to its parameters where it is not one run: each of its
// fixed-size runs is checked once and decoded in place, and a run that is not
// all there is read value by value, as always, so that a short stream fails
// the same way.
// Kept out of ReadObjectInfo's flattened forms.
[[gnu::noinline]] void ReadHeaderInParts(Objex* o, int32_t v, int32_t* optionValue)
{
    const auto from = [v](int32_t first) { return StreamVersionFrom(v, first); };
    ReadShort(&o->type);
    if (o->type == kGroupObj && from(10700)) {
        int32_t owner = 0;
        ReadLong(&owner);
        o->ownerToolID = (owner == 103 || owner == 133) ? 0 : owner;
    }
    if (const uint8_t* at = TakeFixedRun(kStyleRun)) {
        BigEndianRun run(at);
        StyleFields(run, o);
    } else {
        ReadByte(&o->closed);
        ReadByte(&o->visible);
        ReadColor(&o->fillColor);
        ReadColor(&o->altColor);
        ReadColor(&o->penColor);
        ReadFloat(&o->penWidth);
        ReadShort(&o->penStyle);
        ReadShort(&o->fillPattern);
        ReadShort(&o->ringCount);
        ReadLong(&o->pointCount);
        ReadByte(&o->capped);
        ReadShort(&o->capDirection);
    }
    o->textureID = ReadSlotID(from(10800));
    if (const uint8_t* at = from(10300) ? TakeFixedRun(kTextureFrameRun) : nullptr) {
        BigEndianRun run(at);
        TextureFrameFields(run, o, &o->subtype);
    } else {
        ReadFloatRectLE(&o->uvBounds);
        ReadFloatRectLE(&o->uvFrame);
        ReadShort(&o->uvPlane);
        ReadFloat(&o->plantAge);
        if (from(10300))
            ReadLong(&o->subtype);
    }
    if (from(10300)) {
        o->textureID2 = ReadSlotID(from(10500));
        o->textureID3 = ReadSlotID(from(10500));
        ReadColor(&o->color2);
        ReadColor(&o->color3);
        if (from(10400)) {
            ReadFloat(&o->baseElevation);
            ReadByte(&o->followsTerrain);
            o->textureID4 = ReadSlotID(from(10500));
            ReadColor(&o->color4);
        }
        const uint8_t* parameters = nullptr;
        if (from(10450)) {
            o->textureID5 = ReadTextureID();
            parameters = TakeFixedRun(kParameterRun);
        }
        if (parameters) {
            BigEndianRun run(parameters);
            ParameterFields(run, o, optionValue);
        } else {
            if (from(10450)) {
                ReadColor(&o->color5);
                for (ShortPoint* s : {&o->textureScale2, &o->textureScale3, &o->textureScale4,
                                      &o->textureScale5, &o->textureScale1})
                    ReadShortPoint(s);
            }
            if (from(10400))
                ReadLong(&o->planBits);
            ReadFloat(&o->param1);
            ReadFloat(&o->param2);
            ReadFloat(&o->param3);
            ReadFloat(&o->param4);
            if (from(10400))
                ReadFloat(&o->param5);
            ReadLong(&o->optionFlags);
            ReadLong(optionValue);
        }
    }
}

// The name: none (the most common) straight from the file's bytes. Kept
// out of ReadObjectInfo's flattened forms.
[[gnu::noinline]] bool ReadObjectName(Objex* o)
{
    const FixedRunBytes bytes = FixedRunBytesLeft();
    if (bytes.left >= 4 && !byte_stream_detail::gReadFailed && BigEndianLongAt(bytes.at) <= 0) {
        TakeFixedRun(4);
        if (o->name)
            SetObjectName(o, nullptr);
        return true;
    }
    std::string name;
    if (!ReadCountedText(&name))
        return false;
    SetObjectName(o, name.empty() ? nullptr : name.c_str());
    return true;
}

// The name and what follows it.
void WriteHeaderClosing(Objex* o)
{
    const int32_t v = sWriteVersion;
    if (v >= 10800)
        WriteCountedText(o->name);
    if (uint8_t* at = v == 11200 ? PutFixedRun(kClosingRun) : nullptr) {
        BigEndianPutRun run(at);
        ClosingFields(run, o, &o->objectID);
        return;
    }
    if (v >= 10500)
        WriteULong(o->objectID);
    if (v == 11200) {
        WriteByte(o->explicitUV);
        WriteFloat(o->spareFloat);
        WriteLong(o->spareLong);
    }
}
}  // namespace

void WriteObjectInfo(Objex* o)
{
    if (!o)
        return;
    const int32_t v = sWriteVersion;
    int32_t ids[6] = {};
    for (int slot = 1; slot <= 5; ++slot) {
        const TextureSlot s = ObjectSlot(o, slot);
        ids[slot] = ResolveForWrite(*s.id, s.color, slot == 1 ? &o->penColor : nullptr, s.scale);
    }
    const bool dimension = o->type >= 100 && o->type <= 108;
    // No old dimension record is ever written, so the subtype says so.
    const int32_t subtype = dimension ? o->type : o->subtype;
    // Text objects keep their font block's address here; it means nothing in a file.
    const int32_t optionValue = IsTextType(o->type) ? 0 : static_cast<int32_t>(o->optionValue);
    if (WriteHeaderAsOneRun(o, ids, subtype, optionValue)) {
        WriteHeaderClosing(o);
        return;
    }

    WriteShort(o->type);
    if (o->type == kGroupObj && v >= 10700)
        WriteLong(static_cast<int32_t>(o->ownerToolID));
    // The fixed-size runs, as the reader takes them, each written in one
    // piece when the buffer has room; value by value otherwise.
    if (uint8_t* at = PutFixedRun(kStyleRun)) {
        BigEndianPutRun run(at);
        StyleFields(run, o);
    } else {
        WriteByte(o->closed);
        WriteByte(o->visible);
        WriteColor(o->fillColor);
        WriteColor(o->altColor);
        WriteColor(o->penColor);
        WriteFloat(o->penWidth);
        WriteShort(o->penStyle);
        WriteShort(o->fillPattern);
        WriteShort(o->ringCount);
        WriteLong(o->pointCount);
        WriteByte(o->capped);
        WriteShort(o->capDirection);
    }
    WriteSlotID(v >= 11000 ? o->textureID : ids[1], v >= 10800);
    if (uint8_t* at = v >= 10300 ? PutFixedRun(kTextureFrameRun) : nullptr) {
        BigEndianPutRun run(at);
        TextureFrameFields(run, o, &subtype);
    } else {
        WriteFloatRectLE(o->uvBounds);
        WriteFloatRectLE(o->uvFrame);
        WriteShort(o->uvPlane);
        WriteFloat(o->plantAge);
        if (v < 10300)
            return;
        WriteLong(subtype);
    }
    WriteSlotID(ids[2], v >= 10500);
    WriteSlotID(ids[3], v >= 10500);
    WriteColor(o->color2);
    WriteColor(o->color3);
    if (v >= 10400) {
        WriteFloat(o->baseElevation);
        WriteByte(o->followsTerrain);
        WriteSlotID(ids[4], v >= 10500);
        WriteColor(o->color4);
    }
    uint8_t* parameters = nullptr;
    if (v >= 10450) {
        WriteSlotID(ids[5], true);
        parameters = PutFixedRun(kParameterRun);
    }
    if (parameters) {
        BigEndianPutRun run(parameters);
        ParameterFields(run, o, &optionValue);
    } else {
        if (v >= 10450) {
            WriteColor(o->color5);
            for (const ShortPoint* s : {&o->textureScale2, &o->textureScale3, &o->textureScale4,
                                        &o->textureScale5, &o->textureScale1})
                WriteShortPoint(*s);
        }
        if (v >= 10400)
            WriteLong(o->planBits);
        WriteFloat(o->param1);
        WriteFloat(o->param2);
        WriteFloat(o->param3);
        WriteFloat(o->param4);
        if (v >= 10400)
            WriteFloat(o->param5);
        WriteLong(o->optionFlags);
        WriteLong(optionValue);
    }
    WriteHeaderClosing(o);
}

namespace {
// What ReadObjectInfo does after the header's values up to the name: the
// name and the closing values where the run did not take them, the
// identifier, and what older versions need. Inline in its forms.
[[gnu::always_inline]] inline bool SettleHeaderRead(Objex* o, DocState* settings, const int32_t v, const HeaderRun run,
                                                    const int32_t optionValue, uint32_t* storedID)
{
    const auto from = [v](int32_t first) { return StreamVersionFrom(v, first); };
    uint32_t& stored = *storedID;
    if (from(10300)) {
        // A text object's stored value was its font block's address; the
        // object frees that field as a font block, so the number never
        // reaches it, not even when the read stops below. (The type is asked
        // only of a value other than 0, which most objects store.)
        o->optionValue = optionValue != 0 && !IsTextType(o->type) && o->type != kOldTextObj ? optionValue : 0;
        if (run != HeaderRun::kWhole && from(10800) && !ReadObjectName(o))
            return false;
        const uint8_t* closing = run != HeaderRun::kWhole && v == 11200 ? TakeFixedRun(kClosingRun) : nullptr;
        if (closing) {
            BigEndianRun values(closing);
            ClosingFields(values, o, &stored);
        } else if (run != HeaderRun::kWhole && from(10500)) {
            ReadULong(&stored);
        }
        if (from(10500)) {
            SettleIdentifier(stored, &o->objectID, &settings->nextObjectID, true);
        } else {
            NoteDrawnIdentifier(o->objectID, true);
        }
        if (v == 11200 && !closing && run != HeaderRun::kWhole) {
            ReadByte(&o->explicitUV);
            ReadFloat(&o->spareFloat);
            ReadLong(&o->spareLong);
        }
    } else {
        NoteDrawnIdentifier(o->objectID, true);
    }
    if (byte_stream_detail::gReadFailed)
        return false;

    if (StreamVersionIn(v, 10000, 10410)) {
        if (o->textureID2 != 0)
            o->color2 = kUnsetColor;
        if (o->textureID3 != 0)
            o->color3 = kUnsetColor;
        if (o->textureID4 != 0)
            o->color4 = kUnsetColor;
    }
    // Read as the writer stores it, so that a design comes back the same.
    // A run holds no identifier that PlainTextureID turns (none is the
    // custom marker).
    static_assert(kCustomTextureMarker == -1);
    if (run == HeaderRun::kNone) {
        for (int slot = 1; slot <= 5; ++slot)
            *ObjectSlot(o, slot).id = PlainTextureID(*ObjectSlot(o, slot).id);
    }
    if (!from(10400)) {
        o->baseElevation = 0.0f;
        o->followsTerrain = 0;
        o->planBits = PlanBitsOfType(o->type);
    }
    if (IsFixedComponentForHeader(o)) {
        if (StreamVersionIn(v, 10700, 11100)) {
            o->param4 = 75.0f;
            o->param5 = 25.0f;
        } else if (IsKnownStreamVersion(v) && v < 10700) {
            o->optionFlags = 0;
            o->optionValue = 63;
            o->param2 = 80.0f;
            o->param3 = 2.0f;
            o->textureID = 0;
            if (o->type >= 150 && o->type <= 152)
                o->altColor.green = 1;
        }
    }
    // The flag first, on its own: the compiler would otherwise test the
    // type before it.
    if (gCabinetOpen) [[unlikely]] {
        if (o->type != kGroupObj && o->type != kImportedSolidObj) {
            o->type = kCabinetPieceObj;
            o->planBits = settings->currentPlan;
        }
    }
    return true;
}

// The header's read, with the run's reader one with it; flattened in each
// of its forms below. `kFresh`: into an object from CreateHeaderReadObject.
// Where the header was one whole run and is read, `*rest` holds the
// input's bytes after it (nothing else reads on before the answer); its
// `at` stays null otherwise.
template <typename Run, bool kFresh>
[[gnu::always_inline]] inline bool ReadObjectInfoFrom(Objex* o, DocState* settings, const int32_t v,
                                                      FixedRunBytes* rest)
{
    int32_t optionValue = 0;
    uint32_t stored = 0;
    const HeaderRun run = ReadHeaderAsOneRunWith<Run, kFresh>(o, settings, v, &optionValue, &stored, rest);
    if (run == HeaderRun::kNone) {
        if constexpr (kFresh)
            SetReadObjectHeaderFields(o, settings);
        ReadHeaderInParts(o, v, &optionValue);
    }
    // The rest once for a whole run, whose version is the current one, so
    // that its version tests come out at build time, and once for any.
    if (run == HeaderRun::kWhole)
        return SettleHeaderRead(o, settings, 11200, HeaderRun::kWhole, optionValue, &stored);
    return SettleHeaderRead(o, settings, v, run, optionValue, &stored);
}

template <typename Run, bool kFresh>
[[gnu::always_inline]] inline bool ReadObjectInfoWith(Objex* o)
{
    DocState* settings = CurrentDocState();
    if (!settings || !o)
        return true;
    FixedRunBytes rest;
    return ReadObjectInfoFrom<Run, kFresh>(o, settings, sInputVersion, &rest);
}

// Not inlined, so that ReadObjectInfo stays a plain jump to either form.
template <bool kFresh>
[[gnu::flatten, gnu::noinline]] bool ReadObjectInfoSwapped(Objex* o)
{
    return ReadObjectInfoWith<BigEndianRun, kFresh>(o);
}

#if DOMISTO_BYTE_SHUFFLES
template <bool kFresh>
[[gnu::flatten, gnu::target("ssse3")]] bool ReadObjectInfoShuffled(Objex* o)
{
    return ReadObjectInfoWith<BigEndianShuffleRun, kFresh>(o);
}
#endif

template <bool kFresh>
bool ReadObjectInfoOf(Objex* o)
{
#if DOMISTO_BYTE_SHUFFLES
    if (ByteShufflesOn())
        return ReadObjectInfoShuffled<kFresh>(o);
#endif
    return ReadObjectInfoSwapped<kFresh>(o);
}
}  // namespace

bool ReadObjectInfo(Objex* o) { return ReadObjectInfoOf<false>(o); }

bool ReadNewObjectInfo(Objex* o) { return ReadObjectInfoOf<true>(o); }

// ---- points ----

void WriteObjectPoints(Objex* object)
{
    if (!object)
        return;
    // A point list is walked once where the count can be set after it: the
    // walk asks for each next record while it writes the one at hand.
    if (HoldLong()) {
        int32_t count = 0;
        for (Poinz* p = object->firstPoint; p; p = p->next, ++count) {
            const char* next = reinterpret_cast<const char*>(p->next);
            for (std::size_t line = 0; next && line < sizeof(Poinz); line += 64)
                __builtin_prefetch(next + line);
            WritePoint(object, p);
        }
        SetHeldLong(count);
        return;
    }
    // Otherwise the count walk meets each point first: it asks for the whole
    // record, so that the writes after it find it at hand.
    int32_t count = 0;
    for (const Poinz* p = object->firstPoint; p; p = p->next) {
        const char* record = reinterpret_cast<const char*>(p);
        for (std::size_t line = 0; line < sizeof(Poinz); line += 64)
            __builtin_prefetch(record + line);
        ++count;
    }
    WriteLong(count);
    for (Poinz* p = object->firstPoint; p; p = p->next)
        WritePoint(object, p);
}

namespace {
// The points' read, with the runs' reader one with it so that it shares its
// checks; flattened in each of its two forms below.
// `known`: as ReadPointRuns takes it.
template <typename Run>
[[gnu::always_inline]] inline bool ReadObjectPointsFrom(Objex* object, DocState* settings, const int32_t v,
                                                        const FixedRunBytes* known = nullptr)
{
    int32_t count = 0;
    int32_t read = ReadPointRuns<Run>(object, settings, v, &count, known);
    if (read < 0) {
        if (!ReadCheckedCount(&count, MinPointRecordSize(v), false))
            return false;
        read = 0;
    }
    // Every point read as a run in the current version: none of the older
    // versions' adjustments below applies.
    if (read == count && v == 11200)
        return true;
    const bool deck10350 = object->type == kDeckObj && v == 10350;
    Poinz* previous = nullptr;
    for (int32_t i = read; i < count; ++i) {
        // Linked at once, so that the object frees it with everything else
        // when the read fails half way.
        Poinz* p = AppendNewPoint(object);
        if (!p) {
            MarkStreamReadFailed();
            return false;
        }
        if (!ReadPoint(object, p, settings))
            return false;
        if (deck10350 && previous)
            UpdateDeckSteps(object, previous, p);
        previous = p;
    }
    if (deck10350 && object->closed && count > 1)
        UpdateDeckSteps(object, previous, object->firstPoint);
    if ((object->type == kFloorObj || object->type == kFloorCutoutObj) && !StreamVersionFrom(v, 11200) &&
        object->firstPoint) {
        const float y = object->firstPoint->position.y;
        for (Poinz* p = object->firstPoint; p; p = p->next)
            p->position.y = y;
    }
    return true;
}

template <typename Run>
[[gnu::always_inline]] inline bool ReadObjectPointsWith(Objex* object)
{
    DocState* settings = CurrentDocState();
    if (!settings || !object)
        return true;
    return ReadObjectPointsFrom<Run>(object, settings, sInputVersion);
}

[[gnu::flatten, gnu::noinline]] bool ReadObjectPointsSwapped(Objex* object)
{
    return ReadObjectPointsWith<BigEndianRun>(object);
}

#if DOMISTO_BYTE_SHUFFLES
[[gnu::flatten, gnu::target("ssse3")]] bool ReadObjectPointsShuffled(Objex* object)
{
    return ReadObjectPointsWith<BigEndianShuffleRun>(object);
}
#endif
}  // namespace

bool ReadObjectPoints(Objex* object)
{
#if DOMISTO_BYTE_SHUFFLES
    if (ByteShufflesOn())
        return ReadObjectPointsShuffled(object);
#endif
    return ReadObjectPointsSwapped(object);
}

namespace {
// ReadNewObjectInfoAndPoints's steps, flattened in each of its two forms
// below: the header's and the points' reads in one frame.
template <typename Run>
[[gnu::always_inline]] inline bool ReadNewObjectInfoAndPointsWith(Objex* object, int16_t* storedRings,
                                                                  int32_t* storedPoints)
{
    // The document and the version asked once for both; where the header
    // was one whole run, the points' read starts from the bytes after it.
    DocState* const settings = CurrentDocState();
    const int32_t v = sInputVersion;
    FixedRunBytes rest;
    const bool ok = !settings || ReadObjectInfoFrom<Run, true>(object, settings, v, &rest);
    *storedRings = object->ringCount;
    *storedPoints = object->pointCount;
    object->ringCount = 0;
    object->pointCount = 0;
    return ok && (!settings || ReadObjectPointsFrom<Run>(object, settings, v, rest.at ? &rest : nullptr));
}

[[gnu::flatten, gnu::noinline]] bool ReadNewObjectInfoAndPointsSwapped(Objex* object, int16_t* storedRings,
                                                                       int32_t* storedPoints)
{
    return ReadNewObjectInfoAndPointsWith<BigEndianRun>(object, storedRings, storedPoints);
}

#if DOMISTO_BYTE_SHUFFLES
[[gnu::flatten, gnu::target("ssse3")]] bool ReadNewObjectInfoAndPointsShuffled(Objex* object, int16_t* storedRings,
                                                                               int32_t* storedPoints)
{
    return ReadNewObjectInfoAndPointsWith<BigEndianShuffleRun>(object, storedRings, storedPoints);
}
#endif
}  // namespace

bool ReadNewObjectInfoAndPoints(Objex* object, int16_t* storedRings, int32_t* storedPoints)
{
#if DOMISTO_BYTE_SHUFFLES
    if (ByteShufflesOn())
        return ReadNewObjectInfoAndPointsShuffled(object, storedRings, storedPoints);
#endif
    return ReadNewObjectInfoAndPointsSwapped(object, storedRings, storedPoints);
}

// ---- identifier guard ----

ScopedIdentifierCheck::ScopedIdentifierCheck() : owner_(sActiveSets == nullptr)
{
    if (!owner_)
        return;
    sActiveSets = new IdentifierSets();
    // The bits reach the document's counters, but never take more room than
    // the input left to read (a damaged file may hold any counter).
    if (const DocState* settings = CurrentDocState()) {
        const uint64_t room = std::max<uint64_t>(StreamBytesLeft() * 8, uint64_t{1} << 16);
        sActiveSets->objects.KeepDenseBelow(static_cast<uint32_t>(std::min<uint64_t>(settings->nextObjectID, room)));
        sActiveSets->points.KeepDenseBelow(static_cast<uint32_t>(std::min<uint64_t>(settings->nextPointID, room)));
    }
    CollectDocumentIdentifiers(sActiveSets);
}

ScopedIdentifierCheck::~ScopedIdentifierCheck()
{
    if (!owner_)
        return;
    delete sActiveSets;
    sActiveSets = nullptr;
}
