#include "platform/cadkit/dxf_groups.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace cadkit::dxf {

ValueType TypeOfCode(int c)
{
    if (c == 5 || c == 105 || (c >= 320 && c <= 369) || (c >= 390 && c <= 399) || c == 480 || c == 481 ||
        c == 1005)
        return ValueType::Handle;
    if ((c >= 310 && c <= 319) || c == 1004)
        return ValueType::Binary;
    if ((c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) || (c >= 460 && c <= 469) ||
        (c >= 1010 && c <= 1059))
        return ValueType::Double;
    if ((c >= 60 && c <= 79) || (c >= 170 && c <= 179) || (c >= 270 && c <= 289) || (c >= 370 && c <= 389) ||
        (c >= 400 && c <= 409) || (c >= 1060 && c <= 1070))
        return ValueType::Int16;
    if ((c >= 90 && c <= 99) || (c >= 420 && c <= 459) || c == 1071)
        return ValueType::Int32;
    if (c >= 160 && c <= 169)
        return ValueType::Int64;
    if (c >= 290 && c <= 299)
        return ValueType::Bool;
    return ValueType::String;
}

GroupWriter::GroupWriter(std::string& out, bool binary, bool shortCodes, int precision)
    : out_(out), binary_(binary), shortCodes_(shortCodes), precision_(precision)
{
}

namespace {

// A text file's group code line, right-aligned in three columns, into buf
// (room for 8); returns its end.
char* CodeLine(char* buf, int c)
{
    if (c < 100)
        *buf++ = ' ';
    if (c < 10)
        *buf++ = ' ';
    auto r = std::to_chars(buf, buf + 6, c);
    *r.ptr++ = '\n';
    return r.ptr;
}

}  // namespace

void GroupWriter::code(int c)
{
    if (!binary_) {
        char buf[8];
        out_.append(buf, static_cast<std::size_t>(CodeLine(buf, c) - buf));
        return;
    }
    if (shortCodes_ && c < 255) {
        out_.push_back(static_cast<char>(c));
        return;
    }
    if (shortCodes_)
        out_.push_back(static_cast<char>(255));
    out_.push_back(static_cast<char>(c & 0xFF));
    out_.push_back(static_cast<char>((c >> 8) & 0xFF));
}

namespace {

template <class T>
void AppendLittleEndian(std::string& out, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));  // the build targets little-endian machines only
    out.append(bytes, sizeof(T));
}

// Whole numbers below this have at most `precision` digits, so the general
// form at that precision writes them in full, in fixed notation.
double WholeDigitsLimit(int precision)
{
    constexpr double kLimits[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    return kLimits[precision < 0 ? 0 : precision > 15 ? 15 : precision];
}

}  // namespace

void GroupWriter::string(int c, std::string_view value)
{
    if (!binary_ && value.size() <= 48) {
        // Most values are short names: code and value in one append.
        char buf[64];
        char* p = CodeLine(buf, c);
        std::memcpy(p, value.data(), value.size());
        p += value.size();
        *p++ = '\n';
        out_.append(buf, static_cast<std::size_t>(p - buf));
        return;
    }
    code(c);
    out_.append(value);
    out_.push_back(binary_ ? '\0' : '\n');
}

namespace {

// Room for one real's code line and value line in text.
constexpr std::size_t kRealLine = 56;

// A real's code line and value line in text at `buf` (room for kRealLine);
// returns their end.
char* RealLine(char* buf, int c, double value, int precision)
{
    char* const start = CodeLine(buf, c);
    char* const end = buf + kRealLine;
    // A whole number that the precision shows in full is its digits and
    // ".0", what the general form below writes too, found without the slow
    // rounding to a precision (plans are mostly drawn on whole units).
    if (const double whole = std::trunc(value);
        whole == value && std::fabs(value) < WholeDigitsLimit(precision) && !(value == 0 && std::signbit(value))) {
        auto r = std::to_chars(start, end, static_cast<std::int64_t>(whole));
        std::memcpy(r.ptr, ".0\n", 3);
        return r.ptr + 3;
    }
    // Rounded to fewer digits, a value near the largest double can pass it
    // and no longer read; such values keep every digit.
    const int digits = std::fabs(value) > 1e308 ? 17 : precision;
    auto r = std::to_chars(start, end - 3, value, std::chars_format::general, digits);
    // A whole number keeps a decimal point, as the files always show one.
    const std::size_t n = static_cast<std::size_t>(r.ptr - start);
    const bool hasPoint = std::memchr(start, '.', n) || std::memchr(start, 'e', n) || std::memchr(start, 'n', n);
    if (!hasPoint) {
        std::memcpy(r.ptr, ".0", 2);
        r.ptr += 2;
    }
    *r.ptr++ = '\n';
    return r.ptr;
}

}  // namespace

void GroupWriter::real(int c, double value)
{
    if (binary_) {
        code(c);
        AppendLittleEndian(out_, value);
        return;
    }
    // The code line and the value line go out in one append.
    char buf[kRealLine];
    out_.append(buf, static_cast<std::size_t>(RealLine(buf, c, value, precision_) - buf));
}

void GroupWriter::integer(int c, std::int64_t value)
{
    if (!binary_) {
        char buf[40];
        char* const start = CodeLine(buf, c);
        auto r = std::to_chars(start, buf + sizeof buf - 1, value);
        *r.ptr++ = '\n';
        out_.append(buf, static_cast<std::size_t>(r.ptr - buf));
        return;
    }
    code(c);
    switch (TypeOfCode(c)) {
    case ValueType::Int16: AppendLittleEndian(out_, static_cast<std::int16_t>(value)); return;
    case ValueType::Int32: AppendLittleEndian(out_, static_cast<std::int32_t>(value)); return;
    case ValueType::Int64: AppendLittleEndian(out_, static_cast<std::int64_t>(value)); return;
    case ValueType::Bool: out_.push_back(static_cast<char>(value != 0)); return;
    default: break;
    }
    // A number under a text code of a binary file: its digits as a string.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, static_cast<std::size_t>(r.ptr - buf));
    out_.push_back('\0');
}

void GroupWriter::handle(int c, std::uint64_t value)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
    for (char* p = buf; p < r.ptr; ++p)
        if (*p >= 'a' && *p <= 'f')
            *p = static_cast<char>(*p - 'a' + 'A');
    string(c, std::string_view(buf, r.ptr - buf));
}

void GroupWriter::point(int c, const Point3d& p)
{
    if (binary_) {
        real(c, p.x);
        real(c + 10, p.y);
        real(c + 20, p.z);
        return;
    }
    // Points are most of a drawing's groups: their lines go out in one append.
    char buf[3 * kRealLine];
    char* at = RealLine(buf, c, p.x, precision_);
    at = RealLine(at, c + 10, p.y, precision_);
    at = RealLine(at, c + 20, p.z, precision_);
    out_.append(buf, static_cast<std::size_t>(at - buf));
}

void GroupWriter::point2d(int c, double x, double y)
{
    if (binary_) {
        real(c, x);
        real(c + 10, y);
        return;
    }
    char buf[2 * kRealLine];
    char* at = RealLine(buf, c, x, precision_);
    at = RealLine(at, c + 10, y, precision_);
    out_.append(buf, static_cast<std::size_t>(at - buf));
}

}  // namespace cadkit::dxf
