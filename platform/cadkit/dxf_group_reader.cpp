/*
 * Splits DXF data, in its text or its binary form, into groups of a code and a value, and turns
 * those values into numbers on request. The constructor settles the format once, and next() then
 * moves one shared read position forward by a whole group per call. Binary values are decoded
 * while reading, by the type that belongs to their code, whereas text values stay as characters
 * until RealOf or IntOf parses them. Malformed input ends in a BadFile error, so a false result
 * from next() just means the data has run out.
 */
#include "platform/cadkit/dxf_group_reader.h"

#include "platform/cadkit/error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace cadkit::dxf {

namespace {

[[noreturn]] void Damaged(const std::string& what) { throw Error(ErrorCode::BadFile, what); }

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

template <class T>
T LittleEndian(const char* p)
{
    T value;
    // A value can start at any byte offset, so it is copied out rather than read through a cast
    // pointer, which could be misaligned.
    std::memcpy(&value, p, sizeof(T));  // the build targets little-endian machines only
    return value;
}

}  // namespace

GroupReader::GroupReader(std::span<const std::uint8_t> bytes)
    : data_(reinterpret_cast<const char*>(bytes.data()), bytes.size())
{
    // substr clamps to the data's length, so a file shorter than the sentinel compares unequal and
    // is taken as text.
    if (data_.substr(0, kBinarySentinel.size()) == kBinarySentinel) {
        binary_ = true;
        pos_ = kBinarySentinel.size();
        // Files before R13 give each group code one byte: the first group
        // (0, "SECTION") then has its name right after the code byte.
        shortCodes_ = data_.size() > pos_ + 1 && data_[pos_ + 1] != '\0';
    } else if (data_.substr(0, 3) == "\xEF\xBB\xBF") {
        // Skips the UTF-8 byte order mark, which would otherwise be parsed as part of the first
        // group code and rejected.
        pos_ = 3;
    }
}

bool GroupReader::next(Group& group)
{
    // A held-back group goes out first and is cleared, so it is delivered once and the read
    // position stays put.
    if (pending_) {
        group = *pending_;
        pending_.reset();
        return true;
    }
    return binary_ ? nextBinary(group) : nextText(group);
}

std::string_view GroupReader::line()
{
    const char* start = data_.data() + pos_;
    const void* nl = std::memchr(start, '\n', data_.size() - pos_);
    std::size_t len = nl ? static_cast<const char*>(nl) - start : data_.size() - pos_;
    // Steps past the newline, or exactly to the end if the last line has none: for "0\nEOF" the
    // position goes 0, 2, 5.
    pos_ += nl ? len + 1 : len;
    std::string_view l(start, len);
    if (!l.empty() && l.back() == '\r')
        l.remove_suffix(1);
    return l;
}

bool GroupReader::nextText(Group& group)
{
    // Blank lines after the last group end the data.
    while (pos_ < data_.size()) {
        std::size_t lineStart = pos_;
        std::string_view codeText = Trimmed(line());
        if (codeText.empty()) {
            if (pos_ >= data_.size())
                return false;
            Damaged("empty group code line");
        }
        int code = 0;
        auto r = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
        // The end pointer check refuses trailing characters, so "10x" fails instead of passing as
        // 10.
        if (r.ec != std::errc() || r.ptr != codeText.data() + codeText.size() || code < 0 || code > 1071)
            Damaged("bad group code at byte " + std::to_string(lineStart));
        if (pos_ >= data_.size())
            Damaged("the file ends inside a group");
        group.code = code;
        // Kept untrimmed apart from the line ending, since spaces may belong to a text value.
        group.text = line();
        // The numeric fields are not reset here; this flag makes RealOf and IntOf parse the text
        // instead of reading them.
        group.binary = false;
        return true;
    }
    return false;
}

bool GroupReader::nextBinary(Group& group)
{
    std::size_t left = data_.size() - pos_;
    if (left == 0)
        return false;
    const char* p = data_.data() + pos_;
    int code;
    if (shortCodes_) {
        code = static_cast<unsigned char>(p[0]);
        pos_ += 1;
        // 255 announces a two-byte code: bytes FF E8 03 give 1000. The check wants 3 because left
        // still counts the 255 itself.
        if (code == 255) {
            if (left < 3)
                Damaged("the file ends inside a group code");
            code = LittleEndian<std::uint16_t>(p + 1);
            pos_ += 2;
        }
    } else {
        if (left < 2)
            Damaged("the file ends inside a group code");
        code = LittleEndian<std::uint16_t>(p);
        pos_ += 2;
    }
    group = Group{};
    group.code = code;
    group.binary = true;
    // Both are taken again now that the code is consumed. need() advances pos_ but leaves p at the
    // start of the value.
    p = data_.data() + pos_;
    left = data_.size() - pos_;
    auto need = [&](std::size_t n) {
        if (left < n)
            Damaged("the file ends inside a value");
        pos_ += n;
    };
    switch (TypeOfCode(code)) {
    case ValueType::Double:
        need(8);
        group.real = LittleEndian<double>(p);
        break;
    case ValueType::Int16:
        need(2);
        group.integer = LittleEndian<std::int16_t>(p);
        break;
    case ValueType::Int32:
        need(4);
        group.integer = LittleEndian<std::int32_t>(p);
        break;
    case ValueType::Int64:
        need(8);
        group.integer = LittleEndian<std::int64_t>(p);
        break;
    case ValueType::Bool:
        need(1);
        group.integer = static_cast<unsigned char>(p[0]);
        break;
    case ValueType::Binary: {
        need(1);
        std::size_t n = static_cast<unsigned char>(p[0]);
        // need(1) has already ensured left is at least 1, so this subtraction cannot wrap around.
        if (left - 1 < n)
            Damaged("the file ends inside binary data");
        group.text = std::string_view(p + 1, n);
        pos_ += n;
        break;
    }
    case ValueType::String:
    case ValueType::Handle: {
        const void* end = std::memchr(p, '\0', left);
        if (!end)
            Damaged("the file ends inside a text value");
        std::size_t n = static_cast<const char*>(end) - p;
        group.text = std::string_view(p, n);
        // The terminating zero is consumed but kept out of the text; an empty string still takes
        // one byte.
        pos_ += n + 1;
        break;
    }
    }
    return true;
}

double RealOf(const Group& g)
{
    if (g.binary) {
        ValueType type = TypeOfCode(g.code);
        if (type == ValueType::Double) {
            if (!std::isfinite(g.real))
                Damaged("a number that is not finite (group " + std::to_string(g.code) + ")");
            return g.real;
        }
        if (type != ValueType::String && type != ValueType::Handle && type != ValueType::Binary)
            return static_cast<double>(g.integer);
    }
    std::string_view s = Trimmed(g.text);
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double value = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars also parses "inf" and "nan", hence the finiteness test.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(value))
        Damaged("bad number \"" + std::string(g.text.substr(0, 40)) + "\" (group " + std::to_string(g.code) + ")");
    return value;
}

std::int64_t IntOf(const Group& g)
{
    if (g.binary) {
        ValueType type = TypeOfCode(g.code);
        if (type == ValueType::Double) {
            double real = RealOf(g);
            // 9e18 lies just below the 64-bit limit of about 9.22e18, which keeps the cast
            // defined. The cast drops any fraction, so 2.7 becomes 2.
            if (std::fabs(real) > 9e18)
                Damaged("whole number out of range (group " + std::to_string(g.code) + ")");
            return static_cast<std::int64_t>(real);
        }
        if (type != ValueType::String && type != ValueType::Handle && type != ValueType::Binary)
            return g.integer;
    }
    std::string_view s = Trimmed(g.text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    std::int64_t value = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    // "70.0" stops at the point, fails this test, and is read again as a real, giving 70. "70.5"
    // is then refused for its fraction.
    if (!s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size())
        return value;
    // Some writers put a decimal point in whole numbers.
    double real = RealOf(g);
    if (real != std::trunc(real) || std::fabs(real) > 9e18)
        Damaged("bad whole number \"" + std::string(g.text.substr(0, 40)) + "\" (group " + std::to_string(g.code) + ")");
    return static_cast<std::int64_t>(real);
}

}  // namespace cadkit::dxf
