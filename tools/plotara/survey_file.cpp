/*
 * Converts the survey to and from the bytes of a survey file and moves those bytes to and from
 * disk. Writing gathers the legs from the list, lays out the header and records in memory, then
 * replaces the file's contents. Reading runs the other way and parses everything into a separate
 * vector before the current list and line are touched. The order and widths of the fields in
 * SurveyFileBytes and ParseSurveyFile must stay in step.
 */
#include "tools/plotara/survey_file.h"

#include "platform/files.h"
#include "tools/plotara/property_line.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

class LittleEndianOut {
public:
    explicit LittleEndianOut(std::string* out) : out_(out) {}
    // The width written is that of the argument's type, so changing the type of a settings or leg
    // field changes the file format. A float goes out as its 32 bits unchanged.
    template <class T>
    void put(T value)
    {
        using U = std::make_unsigned_t<std::conditional_t<std::is_floating_point_v<T>, int32_t, T>>;
        U bits;
        if constexpr (std::is_floating_point_v<T>)
            bits = std::bit_cast<uint32_t>(value);
        else
            bits = static_cast<U>(value);
        // Lowest byte first, whatever the machine's own order: the 16-bit value 0x0102 is written
        // as 02 01.
        for (std::size_t i = 0; i < sizeof(U); ++i)
            out_->push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
    void bytes(std::string_view text) { out_->append(text); }

private:
    std::string* out_;
};

// Reads from a view without copying, so the bytes must outlive the reader. The position does not
// pass the end, so left() cannot wrap below zero.
class LittleEndianIn {
public:
    explicit LittleEndianIn(std::string_view bytes) : bytes_(bytes) {}
    std::size_t left() const { return bytes_.size() - at_; }
    template <class T>
    bool get(T* value)
    {
        using U = std::make_unsigned_t<std::conditional_t<std::is_floating_point_v<T>, int32_t, T>>;
        // Too few bytes: the value and the position both stay as they were.
        if (left() < sizeof(U))
            return false;
        U bits = 0;
        for (std::size_t i = 0; i < sizeof(U); ++i)
            bits |= static_cast<U>(static_cast<U>(static_cast<uint8_t>(bytes_[at_ + i])) << (8 * i));
        at_ += sizeof(U);
        if constexpr (std::is_floating_point_v<T>)
            *value = std::bit_cast<float>(bits);
        else
            *value = static_cast<T>(bits);
        return true;
    }
    bool skip(std::size_t n)
    {
        if (left() < n)
            return false;
        at_ += n;
        return true;
    }
    std::string_view take(std::size_t n)
    {
        const std::string_view part = bytes_.substr(at_, n);
        at_ += part.size();
        return part;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::string SurveyFileBytes(const SurveySettings& settings, const std::vector<SurveyPoint>& legs)
{
    std::string bytes;
    bytes.reserve(kSurveyFileHeaderSize + 4 + legs.size() * kSurveyLegRecordSize);
    LittleEndianOut out(&bytes);
    // The magic text is preceded by its length and has no terminating zero.
    out.put(static_cast<int32_t>(kSurveyFileMagicV2.size()));
    out.bytes(kSurveyFileMagicV2);
    out.put(static_cast<uint16_t>(settings.coordinateSystem));
    // These four flags must take one byte each, because the reader skips the notation and flags as
    // 2 + 4 bytes.
    out.put(settings.confirmDelete);
    out.put(settings.showPointID);
    out.put(settings.showCoordinate);
    out.put(settings.showSegmentLength);
    out.put(static_cast<int32_t>(legs.size()));
    for (const SurveyPoint& leg : legs) {
        out.put(leg.pointID);
        out.put(leg.degrees);
        out.put(leg.minutes);
        out.put(leg.seconds);
        out.put(leg.meridian);
        // The direction is signed in memory; it is stored as its unsigned 16-bit pattern and cast
        // back when read.
        out.put(static_cast<uint16_t>(leg.lineDirection));
        out.put(leg.length);
    }
    return bytes;
}

bool ParseSurveyFile(std::string_view bytes, std::vector<SurveyPoint>* legs)
{
    LittleEndianIn in(bytes);
    int32_t textLength = 0;
    // The reader's text buffer holds 254 bytes and its terminator.
    if (!in.get(&textLength) || textLength <= 0 || textLength > 254 || in.left() < static_cast<std::size_t>(textLength))
        return false;
    const std::string_view magic = in.take(static_cast<std::size_t>(textLength));
    int version = 0;
    // The whole text is compared, so the shorter version 1 text is not mistaken for the start of
    // the version 2 text.
    if (magic == kSurveyFileMagicV2)
        version = 2;
    else if (magic == kSurveyFileMagicV1)
        version = 1;
    else
        return false;
    // The notation and the four flags are the file's, not the reader's.
    int32_t count = 0;
    // Dividing the bytes left avoids an overflow in count times record size, and it bounds the
    // reserve below. With 40 bytes left, 40 / 18 = 2, so a count of 3 is refused; bytes after the
    // last record are ignored.
    if (!in.skip(2 + 4) || !in.get(&count) || count < 0 ||
        in.left() / kSurveyLegRecordSize < static_cast<std::size_t>(count))
        return false;
    std::vector<SurveyPoint> read;
    read.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        SurveyPoint leg{};
        uint16_t direction = 0;
        // The results of these reads go unchecked because the count test has already shown that
        // all the records are there.
        in.get(&leg.pointID);
        in.get(&leg.degrees);
        in.get(&leg.minutes);
        in.get(&leg.seconds);
        in.get(&leg.meridian);
        in.get(&direction);
        in.get(&leg.length);
        leg.lineDirection = static_cast<int16_t>(direction);
        // Version 1 lengths are in feet: 10 becomes 120 inches.
        if (version == 1)
            leg.length *= 12.0f;
        // The stored ID is read to move past it, then replaced by the position in the list, since
        // table rows are looked up by ID.
        leg.pointID = i;
        read.push_back(leg);
    }
    // Swapped in only at the end, so an earlier return leaves the caller's vector untouched.
    legs->swap(read);
    return true;
}

std::vector<SurveyPoint> CurrentSurveyLegs()
{
    std::vector<SurveyPoint> legs;
    if (gCurSurvey)
        legs.reserve(static_cast<std::size_t>(gCurSurvey->count > 0 ? gCurSurvey->count : 0));
    // Starts after the head, which holds no leg.
    for (const SurveyListNode* node = gSurveyListHead ? gSurveyListHead->next : nullptr; node; node = node->next)
        legs.push_back(node->point);
    return legs;
}

bool WriteSurveyFile(const std::filesystem::path& path, bool /*hideExtension*/)
{
    if (!gCurSurvey || !gSurveyListHead)
        return false;
    return ReplaceFileContents(path, SurveyFileBytes(*gCurSurvey, CurrentSurveyLegs()));
}

bool ReadSurveyFile(const std::filesystem::path& path)
{
    if (!gCurSurvey || !gSurveyListHead)
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return false;
    std::vector<SurveyPoint> legs;
    // The last way to fail before the present survey is cleared.
    if (!ParseSurveyFile(bytes, &legs))
        return false;
    ClearSurveyList(gSurveyListHead);
    RemovePropertyLine();
    // Appended after the last node kept at hand; the line is drawn from
    // the first leg and then rebuilt once, centred once.
    SurveyListNode* last = gSurveyListHead;
    for (const SurveyPoint& leg : legs) {
        SurveyListNode* node = NewSurveyListNode();
        if (!node)
            break;
        node->point = leg;
        // The node goes in at the end, so no later IDs are raised and the numbers from the parser
        // stand. Keeping `last` spares a walk through the list for each leg.
        InsertSurveyListNode(last, node);
        last = node;
    }
    // A file with no legs is valid and leaves an empty survey with no line.
    if (gSurveyListHead->next) {
        PlotAndConnectSurveyPoint(gSurveyListHead->next);
        ReconstructPropertyLine();
    }
    return true;
}
