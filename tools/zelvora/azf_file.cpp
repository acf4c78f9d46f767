/*
 * Walks the host's exchange stream as a long run of tagged, fixed-order fields, keeps the few
 * design values the tool needs, and reads or writes the tool's own block that follows. ReadAZFFile
 * loads the bytes and ReadAZFBytes takes them in stream order: header, document settings, live
 * views, palettes, objects, block. StreamWalker and the block reader share one ZLVByteReader, so
 * its position is the only link between sections, and a wrong field width anywhere misplaces
 * everything after it. Results go to globals such as gZLVState and gAZFHeader. WriteAZFBytes later
 * builds the answer from those same globals, so a read has to come first for the version and
 * platform to be the host's.
 */
#include "tools/zelvora/azf_file.h"

#include "tools/zelvora/zlv_tables.h"

#include <QFile>

#include <algorithm>
#include <cstring>

// Filled by ReadAZFBytes; WriteAZFBytes echoes its version and platform back to the host.
AZFHeader gAZFHeader;

namespace {

constexpr int32_t kVersion11000 = 11000;
constexpr int32_t kVersion12000 = 12000;
constexpr std::size_t kHeaderTextLimit = 260;
// Objects inside objects (trim, attachments): deeper than any design goes.
constexpr int kMaxNesting = 32;
// A cabinet group's settings as the host writes them: a length word and the
// padded record.
constexpr std::size_t kCabinetStateBytes = 4 + 158;

// Restarted by each ReadAZFBytes call and counted up during the walk, so it describes the latest
// read only, including one that failed part way.
AZFReadTrace sTrace;

// A field list compiled once: runs of fixed-width fields become one skip,
// so a walk over millions of fields costs little more than copying them.
struct FieldStep {
    // A kSkip step carries its width in bytes. Text and texture steps carry 0, because their
    // length is known only once the stream is read.
    enum Kind : uint8_t { kSkip, kText, kTexture } kind;
    uint32_t bytes;
};
struct FieldPlan {
    // The plans are constant-evaluated, so a field list that needs more than 24 steps fails to
    // compile instead of overrunning the array.
    FieldStep steps[24];
    int count = 0;
};

// b (i8), h (i16), i (i32), f (f32), t (text), x (texture id), each with an
// optional count before it.
constexpr FieldPlan CompileFields(const char* fields)
{
    // Digits build up a repeat count that the next letter uses up, and fixed widths add to one run
    // until a text or texture breaks it. "2b4fh5f37h" becomes a single skip of 2 + 16 + 2 + 20 +
    // 74 = 114 bytes, while "2i2bt2i2bt" becomes skip 10, text, skip 10, text.
    FieldPlan plan{};
    int count = 0;
    uint32_t run = 0;
    const auto flush = [&] {
        if (run > 0) {
            plan.steps[plan.count++] = FieldStep{FieldStep::kSkip, run};
            run = 0;
        }
    };
    for (const char* c = fields; *c; ++c) {
        if (*c >= '0' && *c <= '9') {
            count = count * 10 + (*c - '0');
            continue;
        }
        // A letter without a count stands for one field; a written count of 0 would also give one.
        const int n = count > 0 ? count : 1;
        count = 0;
        switch (*c) {
        case 'b': run += static_cast<uint32_t>(n); break;
        case 'h': run += static_cast<uint32_t>(2 * n); break;
        case 'i':
        case 'f': run += static_cast<uint32_t>(4 * n); break;
        default:
            // The pending run is flushed first so that the steps stay in stream order.
            for (int k = 0; k < n; ++k) {
                flush();
                plan.steps[plan.count++] = FieldStep{*c == 't' ? FieldStep::kText : FieldStep::kTexture, 0};
            }
            break;
        }
    }
    // Fixed fields at the end of the list have no text or texture after them to flush their run.
    flush();
    return plan;
}

// Every use has its own lambda and therefore its own static plan, built at compile time; the
// argument has to be a string literal.
#define ZLV_FIELDS(list) ([]() -> const FieldPlan& { static constexpr FieldPlan plan = CompileFields(list); return plan; }())

// One walk of the host stream.
class StreamWalker {
public:
    // Holds the caller's reader by reference, so the caller carries on exactly where the walk
    // stopped. The version must already have been read, since it decides the field lists.
    StreamWalker(ZLVByteReader& in, int32_t version) : in_(in), v12_(version >= kVersion12000) {}

    bool ok() const { return !in_.failed(); }

    void Consume(const FieldPlan& plan)
    {
        // Checking ok() before every step stops the plan at the first failed read, so later steps
        // don't act on meaningless lengths.
        for (int k = 0; k < plan.count && ok(); ++k) {
            const FieldStep& step = plan.steps[k];
            if (step.kind == FieldStep::kSkip)
                in_.Skip(step.bytes);
            else if (step.kind == FieldStep::kText)
                SkipText();
            else
                SkipTexture();
        }
    }

    void SkipText()
    {
        int32_t n = 0;
        // A zero or negative length means that no text bytes follow the length word.
        if (in_.ReadI32(&n) && n > 0)
            in_.Skip(static_cast<std::size_t>(n));
    }

    std::string ReadText(std::size_t limit)
    {
        int32_t n = 0;
        if (!in_.ReadI32(&n) || n <= 0)
            return {};
        // The length is checked against the rest of the stream before the string is allocated, so
        // a damaged length word can't ask for up to 2 GB. The oversized skip then leaves the
        // reader to report the failure.
        if (static_cast<std::size_t>(n) > in_.remaining()) {
            in_.Skip(static_cast<std::size_t>(n));
            return {};
        }
        std::string text(static_cast<std::size_t>(n), '\0');
        in_.ReadSome(text.data(), text.size());
        // All n bytes have been consumed before the trim, so a text over the limit loses its tail
        // but the stream position stays right.
        if (text.size() > limit)
            text.resize(limit);
        return text;
    }

    void SkipTexture()
    {
        // A texture is a 4-byte id, and only the id -1 is followed by a text.
        if (in_.I32() == -1)
            SkipText();
    }

    // A count of items of at least minBytes each: never more than the rest
    // of the stream could hold.
    int32_t Count(std::size_t minBytes)
    {
        int32_t n = in_.I32();
        if (n <= 0)
            return 0;
        // Dividing the remainder avoids overflow in n * minBytes. With 5000 bytes left and items
        // of at least 100, a count of 51 or more is refused. The skip past the end is there to
        // fail the reader, so a refused count differs from a real zero, which lets the walk
        // continue.
        if (static_cast<std::size_t>(n) > in_.remaining() / std::max<std::size_t>(minBytes, 1)) {
            in_.Skip(in_.remaining() + 1);
            return 0;
        }
        return n;
    }

    // ---- settings ----
    bool ReadDocState(float* shading, int16_t* sunBrightness, float* lightIntensity, float* trueNorth,
                      bool* adjustBackground)
    {
        // The tag's two bytes are consumed even when they don't match. The outputs are assigned
        // only after the whole section has been read, so the caller's values stay untouched on a
        // false return.
        if (in_.I16() != 100 || !ok())
            return false;
        Consume(ZLV_FIELDS("2b4fh5f37h"));
        Consume(ZLV_FIELDS("2i2bt2i2bt"));
        Consume(ZLV_FIELDS("hfhf3h4f3hx5hx3h5f"));
        Consume(ZLV_FIELDS("216h"));
        Consume(ZLV_FIELDS("fhtb2f3b3fi"));
        float shadingValue = 0.0f;
        in_.ReadF32(&shadingValue);
        Consume(ZLV_FIELDS("11ibf5ibibf2ib2fh"));
        int16_t brightness = 0;
        in_.ReadI16(&brightness);
        Consume(ZLV_FIELDS("f"));
        float intensity = 0.0f;
        in_.ReadF32(&intensity);
        Consume(ZLV_FIELDS("ft3i8fib6h"));
        float north = 0.0f;
        in_.ReadF32(&north);
        int8_t adjust = 0;
        in_.ReadI8(&adjust);
        Consume(ZLV_FIELDS("4b3hihb6h"));
        // From here on the layout depends on the version: 12000 adds 6 + 8 + 4 + 16 + 1 = 35 bytes
        // at the end of the section.
        if (v12_)
            Consume(ZLV_FIELDS("3h2fi4fb"));
        if (!ok())
            return false;
        *shading = shadingValue;
        *sunBrightness = brightness;
        *lightIntensity = intensity;
        *trueNorth = north;
        *adjustBackground = adjust != 0;
        return true;
    }

    void ReadLiveViews()
    {
        // Each view starts with a text, whose length word alone takes 4 bytes.
        const int32_t n = Count(4);
        for (int32_t i = 0; i < n && ok(); ++i) {
            Consume(ZLV_FIELDS("thb9fihibibhbhbhfb2fh2fb"));
            if (v12_)
                Consume(ZLV_FIELDS("i2fb2f"));
        }
    }

    void ReadPalettes()
    {
        // The leading number only tells whether palettes follow. The list itself is bounded by its
        // tags, opened by 622 and closed by 623.
        if (in_.I32() <= 0 || !ok())
            return;
        int32_t tag = in_.I32();
        if (tag != 622)
            return;
        while (tag != 623 && !in_.atEnd() && ok()) {
            Consume(ZLV_FIELDS("bt"));
            // A name is one byte and a text, so at least 1 + 4 = 5 bytes.
            const int32_t names = Count(5);
            for (int32_t k = 0; k < names && ok(); ++k)
                Consume(ZLV_FIELDS("bt"));
            const int32_t entries = in_.I32();
            if (entries > 0) {
                tag = in_.I32();
                // The tag is read one step ahead: each pass consumes the entry that the previous
                // tag announced, then fetches the next tag. Tag 621 closes the entries, and at
                // most 150 are read.
                for (int32_t read = 0; read < entries && read < 150 && tag != 621 && !in_.atEnd() && ok();
                     ++read) {
                    Consume(ZLV_FIELDS("i4hi5htt"));
                    tag = in_.I32();
                }
            }
            // Fetches the tag that decides whether another palette follows. After a list of
            // entries, it replaces the 621 that ended them.
            tag = in_.I32();
        }
    }

    // ---- objects ----
    // True when the section ended with its end tag.
    bool ReadBody()
    {
        while (!in_.atEnd() && ok()) {
            const int16_t tag = in_.I16();
            if (!ok())
                return false;
            // Tag 500 is the only successful way out; running out of bytes or a failed read gives
            // false, which ReadAZFBlackBox needs to tell a complete design from a cut one.
            if (tag == 500)
                return true;
            // Tags 302, 303 and 307 stand alone with no data behind them. An unknown tag is
            // counted and passed over by its two bytes, and the walk tries the next two as a tag.
            if (tag == 300)
                ReadObject(0);
            else if (tag == 306)
                in_.Skip(kCabinetStateBytes);
            else if (tag == 200)
                Consume(ZLV_FIELDS("tbbf"));
            else if (tag != 302 && tag != 303 && tag != 307)
                ++sTrace.strayTags;
        }
        return false;
    }

    struct Info {
        int16_t type = 0;
        int32_t subtype = 0;
    };

    // Only the type and subtype are kept, as they decide which data follows the points.
    // Attachments begin with the same record, so ReadAttachedList uses this too.
    Info ReadObjectInfo()
    {
        Info info;
        in_.I32();
        in_.ReadI16(&info.type);
        in_.ReadI32(&info.subtype);
        Consume(ZLV_FIELDS("2b9hf3hibhx2h8fhf"));
        for (int k = 0; k < 4 && ok(); ++k)
            Consume(ZLV_FIELDS("x5h"));
        Consume(ZLV_FIELDS("fbi5f2iti"));
        if (v12_)
            Consume(ZLV_FIELDS("bfi"));
        return info;
    }

    void ReadObjectPoints(const Info& info, int depth)
    {
        // A point is at least 111 bytes.
        const int32_t n = Count(100);
        for (int32_t i = 0; i < n && ok(); ++i) {
            Consume(ZLV_FIELDS("ihib12fx5hx5h5f2h5fi"));
            // Points of type 12 carry two trim records between two 16-bit fields; points of other
            // types have two 32-bit fields in that place.
            if (info.type == 12) {
                Consume(ZLV_FIELDS("h"));
                ReadTrimData(depth);
                ReadTrimData(depth);
                Consume(ZLV_FIELDS("h"));
            } else {
                Consume(ZLV_FIELDS("2i"));
            }
        }
    }

    void ReadTrimData(int depth)
    {
        for (int k = 0; k < 2 && ok(); ++k) {
            // The value 65536 marks a filled slot. Its second 16-bit word is either 211, meaning
            // no object inside, or the start tag of an object, which is then read along with the
            // closing tag behind it.
            if (in_.I32() == 65536) {
                in_.I16();
                if (in_.I16() != 211) {
                    ReadObject(depth + 1);
                    in_.I16();
                }
            }
        }
        for (int k = 0; k < 5 && ok(); ++k)
            Consume(ZLV_FIELDS("x5h"));
    }

    void ReadObject(int depth)
    {
        // Every loop of the recursion, through trims or nested lists, comes back here with depth +
        // 1, so this one test bounds the stack. Depths 0 to 32 are read; at 33 the skip past the
        // end makes the whole walk fail.
        if (depth > kMaxNesting) {
            in_.Skip(in_.remaining() + 1);
            return;
        }
        // Counts top-level and nested objects, but not attachments, which are read without passing
        // through here.
        ++sTrace.objects;
        const Info info = ReadObjectInfo();
        ReadObjectPoints(info, depth);
        ReadObjectData(info, depth);
    }

    void ReadAttachedList(int depth, int16_t wanted, bool roof)
    {
        const int32_t n = Count(2);
        for (int32_t i = 0; i < n && ok(); ++i) {
            // An item with another tag uses up one of the n turns and only its own two bytes.
            if (in_.I16() != wanted)
                continue;
            const Info info = ReadObjectInfo();
            ReadObjectPoints(info, depth);
            if (roof)
                ReadRoofAttachment(info, depth);
            else
                ReadWallAttachment(depth);
        }
    }

    void ReadObjectData(const Info& info, int depth)
    {
        // Types without a case have nothing after their points. A type that does carry data needs
        // a case here, or its bytes would be taken for the tags that follow.
        switch (info.type) {
        case 12:
            ReadAttachedList(depth, 301, false);
            break;
        case 14:
        case 57:
            ReadAttachedList(depth, 214, true);
            break;
        case 51:
            ReadAttachedList(depth, 304, false);
            break;
        case 28:
            if (info.subtype == 153)
                SkipText();
            break;
        case 130:
            SkipText();
            break;
        case 144:
        case 145:
            // The host's texts carry their font record after the text.
            Consume(ZLV_FIELDS("t5i8b"));
            // These 32 bytes follow the text and its 5 * 4 + 8 = 28 bytes of fixed fields.
            in_.Skip(32);
            break;
        case 1000:
            if (info.subtype == 194)
                ReadFacetData();
            break;
        default:
            break;
        }
    }

    void ReadNested(int depth, int16_t endTag)
    {
        // The first word is dropped unchecked. After it, any tag other than endTag is taken as the
        // start of an object.
        in_.I16();
        while (ok() && !in_.atEnd()) {
            if (in_.I16() == endTag || !ok())
                return;
            ReadObject(depth + 1);
        }
    }

    void ReadWallAttachment(int depth)
    {
        in_.I16();
        const int16_t kind = in_.I16();
        Consume(ZLV_FIELDS("2i5f3ibf3hf"));
        if (kind == 512 || kind == 626)
            ReadNested(depth, 213);
        // Two sides follow, each with a flag, a texture and five 16-bit values. The side's nested
        // list is present only when its flag is set, and it comes after the texture.
        for (int k = 0; k < 2 && ok(); ++k) {
            int8_t flag = 0;
            in_.ReadI8(&flag);
            Consume(ZLV_FIELDS("x5h"));
            if (flag != 0)
                ReadNested(depth, 211);
        }
    }

    void ReadRoofAttachment(const Info& info, int depth)
    {
        in_.I16();
        const int16_t kind = in_.I16();
        Consume(ZLV_FIELDS("4fibb2i"));
        // Here info describes the attachment itself, not the object that carries it.
        if (info.type == 160 && kind == 806)
            ReadNested(depth, 216);
        Consume(ZLV_FIELDS("x5hx5h"));
    }

    void ReadFacetData()
    {
        Consume(ZLV_FIELDS("itfbb"));
        while (ok() && !in_.atEnd()) {
            // Tag 651 ends the groups; any other tag opens one, made of a counted list of 32-byte
            // items and a fixed tail.
            if (in_.I16() == 651 || !ok())
                return;
            const int32_t n = Count(32);
            if (n > 0) {
                in_.Skip(static_cast<std::size_t>(n) * 32);
            }
            Consume(ZLV_FIELDS("x5hf3i"));
        }
    }

private:
    ZLVByteReader& in_;
    // Set for version 12000 and above, where several records have extra fields at their end.
    bool v12_;
};

ZLVLocationRecord DesignRecord(const ZLVState& s)
{
    // The search stops one short of the buffer's end, so a name without a terminator gives the
    // buffer size minus one. The record takes longitude before latitude; both are floats, so the
    // compiler would not notice a swap.
    const std::size_t length = std::find(s.city.begin(), s.city.end() - 1, '\0') - s.city.begin();
    return ZLVLocationRecord(s.countryCode, std::string_view(s.city.data(), length), s.longitude, s.latitude,
                             s.UTCOffsetID, s.DSTRuleID);
}

void TakeFromDatabase(ZLVState& s, const ZLVLocationRecord& record)
{
    // The country and city stay as the design has them; only the position and the two time rule
    // ids are replaced.
    s.latitude = record.latitude();
    s.longitude = record.longitude();
    s.UTCOffsetID = record.UTCOffsetID();
    s.DSTRuleID = record.DSTRuleID();
}

}  // namespace

QByteArray WriteZLVBlock(const ZLVState& s)
{
    // Field order and padding must match ReadZLVBlock step by step, and the total must equal
    // kZLVBlockSize, which WriteAZFBytes puts in front as the length. The time starts at byte 4 +
    // 1 + 1 = 6 and the country code at 6 + 16 + 2 = 24.
    ZLVByteWriter out;
    out.WriteI32(kZLVBlockID);
    out.WriteI8(s.useDST ? 1 : 0);
    out.WriteZeros(1);
    const ZLVSystemTime& t = s.localTime;
    for (uint16_t field : {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds})
        out.WriteU16(field);
    out.WriteZeros(2);
    out.WriteI16(s.countryCode);
    out.WriteSome(s.city.data(), s.city.size());
    out.WriteF32(s.longitude);
    out.WriteF32(s.latitude);
    out.WriteI16(s.UTCOffsetID);
    out.WriteI16(s.DSTRuleID);
    out.WriteI8(s.adjustLighting ? 1 : 0);
    out.WriteZeros(1);
    for (const ZLVCurve* curve : {&s.sceneBrightness, &s.shadowContrast, &s.shadingIntensity}) {
        for (int16_t value : *curve)
            out.WriteI16(value);
    }
    out.WriteZeros(2);
    return out.bytes();
}

bool ReadZLVBlock(ZLVByteReader& in, ZLVState& s)
{
    // The size and the id are both checked before anything is stored, so a block refused for
    // either reason leaves s unchanged.
    if (in.remaining() < static_cast<std::size_t>(kZLVBlockSize))
        return false;
    int32_t id = 0;
    in.ReadI32(&id);
    if (id != kZLVBlockID)
        return false;
    int8_t flag = 0;
    in.ReadI8(&flag);
    s.useDST = flag != 0;
    in.Skip(1);
    ZLVSystemTime& t = s.localTime;
    for (uint16_t* field : {&t.year, &t.month, &t.dayOfWeek, &t.day, &t.hour, &t.minute, &t.second, &t.milliseconds})
        in.ReadU16(field);
    in.Skip(2);
    in.ReadI16(&s.countryCode);
    in.ReadSome(s.city.data(), s.city.size());
    // A name without its terminator keeps 49 bytes.
    s.city.back() = '\0';
    in.ReadF32(&s.longitude);
    in.ReadF32(&s.latitude);
    in.ReadI16(&s.UTCOffsetID);
    in.ReadI16(&s.DSTRuleID);
    in.ReadI8(&flag);
    s.adjustLighting = flag != 0;
    in.Skip(1);
    for (ZLVCurve* curve : {&s.sceneBrightness, &s.shadowContrast, &s.shadingIntensity}) {
        for (int16_t& value : *curve)
            in.ReadI16(&value);
    }
    in.Skip(2);
    return !in.failed();
}

namespace {

// Expects gZLVState to hold the place just read from the file, and brings it and the database into
// line. Without a database the design's values stand.
void ReconcileWithDatabase(const AZFReadContext& context)
{
    ZLVState& s = gZLVState;
    ZLVLocationDatabase* database = context.database;
    if (!database)
        return;
    const ZLVLocationRecord design = DesignRecord(s);
    ZLVLocationRecord* stored = database->DuplicateRecordExistsInDB(design.city(), s.countryCode);
    if (!stored) {
        database->AddLocationToDB(design);
        return;
    }
    if (AreRecordsEqual(*stored, design))
        return;
    // Policy 0 keeps the database's values and 1 the design's; any other policy asks the caller.
    // With no way to ask, the choice becomes -1 and both sides stay as they are, different or not.
    int choice = s.DBOverridePolicy;
    if (choice != 0 && choice != 1)
        choice = context.askImport ? context.askImport(*stored, design) : -1;
    if (choice == 0) {
        TakeFromDatabase(s, *stored);
    } else if (choice == 1) {
        // stored points into the database's own table, so these setters change the live record,
        // and the write then saves it.
        stored->setLatitude(design.latitude());
        stored->setLongitude(design.longitude());
        stored->setUTCOffsetID(design.UTCOffsetID());
        stored->setDSTRuleID(design.DSTRuleID());
        database->WriteZLVDatabase();
    }
}

// The country is used directly as the table index, so it must be a valid one; the callers here
// pass the default country. The result points into the database's list and lasts only as long as
// that entry does.
const ZLVLocationRecord* FirstPlaceOf(const AZFReadContext& context, int16_t country)
{
    if (!context.database)
        return nullptr;
    const auto& list = context.database->table()[static_cast<std::size_t>(country)];
    return list.empty() ? nullptr : &list.front();
}

bool ReadAZFBlackBox(ZLVByteReader& in, const AZFReadContext& context, bool bodyEnded)
{
    // The host writes no block at all for a design that never used the tool;
    // a stream cut short inside its objects is no such design.
    if (in.atEnd() && bodyEnded) {
        InitializeZLVState(FirstPlaceOf(context, kZLVDefaultCountry), context.now);
        return true;
    }
    if (in.I16() != 600 || in.failed())
        return false;
    int32_t length = 0;
    if (!in.ReadI32(&length))
        return false;
    // An empty block means defaults as well, but its closing 601 is still required below.
    if (length <= 0) {
        InitializeZLVState(FirstPlaceOf(context, kZLVDefaultCountry), context.now);
    } else {
        if (static_cast<std::size_t>(length) > in.remaining())
            return false;
        // The start is kept so that the end of the block can be worked out from its length. If the
        // length is 8 more than ReadZLVBlock consumes, 8 bytes are skipped and the closing tag is
        // read from the right place.
        const std::size_t start = in.position();
        if (!ReadZLVBlock(in, gZLVState))
            return false;
        // A longer block from a later version: its end is where the length says.
        in.Skip(start + static_cast<std::size_t>(length) - in.position());
        // Both calls work on the state that ReadZLVBlock has just filled, so they can't move above
        // it.
        SynchronizeWithClock(gZLVState, context.now);
        ReconcileWithDatabase(context);
    }
    return in.I16() == 601 && !in.failed();
}

}  // namespace

const AZFReadTrace& LastAZFReadTrace() { return sTrace; }

bool ReadAZFBytes(const QByteArray& bytes, const AZFReadContext& context)
{
    sTrace = AZFReadTrace{};
    sTrace.size = static_cast<std::size_t>(bytes.size());
    ZLVByteReader in(bytes);
    AZFHeader header;
    in.ReadI32(&header.ownerDocumentID);
    in.ReadI32(&header.version);
    in.ReadI16(&header.platform);
    StreamWalker walker(in, header.version);
    header.text1 = walker.ReadText(kHeaderTextLimit);
    header.text2 = walker.ReadText(kHeaderTextLimit);
    if (in.failed())
        return false;
    // Stored before the version test, so a file of an unsupported version still leaves its header
    // and owner id in the globals.
    gAZFHeader = header;
    gAuxletOwnerDocumentID = header.ownerDocumentID;
    if (header.version != kVersion11000 && header.version != kVersion12000)
        return false;
    float shading = 0.0f;
    int16_t brightness = 0;
    float intensity = 0.0f;
    float north = 0.0f;
    bool adjust = false;
    sTrace.docStateTagFound = walker.ReadDocState(&shading, &brightness, &intensity, &north, &adjust);
    // Without the settings section, the design globals keep their earlier values and the walk goes
    // on.
    if (sTrace.docStateTagFound) {
        gDesignShadingIntensity = shading;
        gDesignSunBrightness = brightness;
        gDesign3DLightIntensity = intensity;
        gTrueNorth = north;
        gDesignAdjustBackgroundLighting = adjust;
    }
    walker.ReadLiveViews();
    walker.ReadPalettes();
    const bool bodyEnded = walker.ReadBody();
    // One check covers all three sections above, because their loops simply stop when the reader
    // fails.
    if (in.failed())
        return false;
    const bool read = ReadAZFBlackBox(in, context, bodyEnded);
    sTrace.endPosition = in.position();
    return read;
}

bool ReadAZFFile(const QString& path, const AZFReadContext& context)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    return ReadAZFBytes(bytes, context);
}

QByteArray WriteAZFBytes(const ZLVLocationRecord* selected)
{
    ZLVState& s = gZLVState;
    // Copies the chosen place into gZLVState, so building the bytes also changes the shared state.
    // With null, the state is written as it stands.
    if (selected) {
        s.countryCode = selected->countryCode();
        s.city = selected->cityBuffer();
        s.longitude = selected->longitude();
        s.latitude = selected->latitude();
        s.DSTRuleID = selected->DSTRuleID();
        s.UTCOffsetID = selected->UTCOffsetID();
    }
    ZLVByteWriter out;
    out.WriteI32(kZLVAuxletID);
    out.WriteI32(gAZFHeader.version);
    out.WriteI16(gAZFHeader.platform);
    // The end-of-objects tag follows the platform directly: the answer has no header texts,
    // settings or objects, so it isn't a stream that ReadAZFBytes could walk. Before the block
    // come 4 + 4 + 2 + 2 + 2 + 4 = 18 bytes, and the closing tag adds 2.
    out.WriteI16(500);
    out.WriteI16(600);
    out.WriteI32(kZLVBlockSize);
    const QByteArray block = WriteZLVBlock(s);
    out.WriteSome(block.constData(), static_cast<std::size_t>(block.size()));
    out.WriteI16(601);
    return out.bytes();
}

bool WriteAZFFile(const QString& path, const ZLVLocationRecord* selected, QString* error)
{
    // The bytes are built before the file is touched, so gZLVState takes over the selected place
    // even when the write fails.
    return WriteFileAtomically(path, WriteAZFBytes(selected), error);
}
