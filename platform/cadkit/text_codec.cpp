/*
 * Converts text between a drawing file's code page and UTF-8, with \U+XXXX escapes for characters
 * the code page lacks. DecodeCodePageText reads Windows-1252 and UTF-8 by itself; CodePageDecoder
 * passes other code pages through iconv first and hands it the result as UTF-8, so escapes are
 * decoded in one place. EncodeCodePageText goes the other way, to Windows-1252 alone, using the
 * same table for 0x80 to 0x9F. NameSpelling puts names through the encoder and remembers the
 * results. A CodePageDecoder reads Windows-1252 until setCodePage has found another code page.
 */
#include "platform/cadkit/text_codec.h"

#include <iconv.h>

#include <cerrno>

#include <string>

namespace cadkit {

namespace {

// Code points 0x80 to 0x9F of Windows-1252; the rest of its upper half is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// The first byte's high bits tell the length and each later byte carries six bits: 0x20AC becomes
// E2 82 AC. Surrogates are not checked for, so a caller joins a pair before calling.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string DecodeCodePageText(std::string_view raw, bool utf8)
{
    std::string out;
    out.reserve(raw.size());
    char16_t pendingHigh = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        // An escape is seven characters long, so its last digit, at i + 6, must still lie inside
        // the text.
        if (c == '\\' && i + 6 < raw.size() && (raw[i + 1] == 'U' || raw[i + 1] == 'u') && raw[i + 2] == '+') {
            int a = HexDigit(raw[i + 3]), b = HexDigit(raw[i + 4]), d = HexDigit(raw[i + 5]), e = HexDigit(raw[i + 6]);
            // With a bad digit the escape is no escape: control falls through and the backslash is
            // copied like any other character.
            if (a >= 0 && b >= 0 && d >= 0 && e >= 0) {
                char32_t unit = static_cast<char32_t>(a << 12 | b << 8 | d << 4 | e);
                i += 6;
                if (unit >= 0xD800 && unit < 0xDC00) {
                    // A high half writes nothing until the low half arrives in the very next
                    // escape: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A low
                    // half with no high half before it is dropped.
                    pendingHigh = static_cast<char16_t>(unit);
                    continue;
                }
                if (unit >= 0xDC00 && unit < 0xE000) {
                    if (pendingHigh)
                        AppendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
                    pendingHigh = 0;
                    continue;
                }
                AppendUtf8(out, unit);
                pendingHigh = 0;
                continue;
            }
        }
        // Ordinary text after a high half breaks the pair, so that half is dropped and cannot join
        // a later one.
        pendingHigh = 0;
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 || utf8)
            out += c;
        else if (byte < 0xA0)
            AppendUtf8(out, kCp1252High[byte - 0x80]);
        else
            AppendUtf8(out, byte);
    }
    return out;
}


std::string EncodeCodePageText(std::string_view utf8, bool* replaced)
{
    std::string out;
    out.reserve(utf8.size());
    auto escape = [&out](char32_t unit) {
        static const char* hex = "0123456789ABCDEF";
        out += "\\U+";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += hex[(unit >> shift) & 0xF];
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char32_t cp = c;
        std::size_t length = 1;
        if (c >= 0xF0)
            cp = c & 0x07, length = 4;
        else if (c >= 0xE0)
            cp = c & 0x0F, length = 3;
        else if (c >= 0xC0)
            cp = c & 0x1F, length = 2;
        else if (c >= 0x80)
            cp = 0xFFFD;  // a stray continuation byte
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
                // A sequence cut short becomes one U+FFFD and ends before the byte that broke it,
                // which is then read afresh: E2 82 41 gives U+FFFD and 'A'.
                cp = 0xFFFD, length = k;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += length;
        // From 0xA0 to 0xFF the byte equals the code point. 0x80 to 0x9F are left out because
        // Windows-1252 puts other characters there; those control codes end up as escapes or '_'.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        bool mapped = false;
        // The position in the table gives the byte: 0x20AC at index 0 becomes 0x80. 0xFFFD marks
        // bytes without a character, so it must not match one of them.
        for (int b = 0; b < 32 && !mapped; ++b)
            if (kCp1252High[b] == cp && cp != 0xFFFD)
                out += static_cast<char>(0x80 + b), mapped = true;
        if (mapped)
            continue;
        if (replaced) {
            out += '_';
            *replaced = true;
        } else if (cp > 0xFFFF && cp <= 0x10FFFF) {  // a surrogate pair, as the decoder takes it
            escape(0xD800 + ((cp - 0x10000) >> 10));
            escape(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            escape(cp > 0x10FFFF ? 0xFFFD : cp);
        }
    }
    return out;
}

// The map is keyed by the name alone, so a name is reported once, under the table of its first
// call. The returned reference stays good while the object lives, since an unordered_map does not
// move its elements when it grows.
const std::string& NameSpelling::operator()(const std::string& utf8, const char* table)
{
    auto [it, added] = spelled_.try_emplace(utf8);
    if (added) {
        std::string line(utf8);
        for (char& c : line)
            if (static_cast<unsigned char>(c) < 0x20)
                c = ' ';  // a name is one line
        bool replaced = false;
        it->second = EncodeCodePageText(line, &replaced);
        if (replaced)
            renamed_.push_back(std::string(table) + " \"" + utf8 + "\" as \"" + it->second + "\"");
    }
    return it->second;
}

CodePageDecoder::~CodePageDecoder()
{
    if (iconv_)
        iconv_close(static_cast<iconv_t>(iconv_));
}

void CodePageDecoder::setCodePage(std::string_view name)
{
    if (iconv_)
        iconv_close(static_cast<iconv_t>(iconv_));
    // Cleared before the name is looked at, so an unknown name or a failed iconv_open leaves
    // Windows-1252 and not a closed handle.
    iconv_ = nullptr;
    std::string number;
    if (name.size() > 5 && (name.substr(0, 5) == "ANSI_" || name.substr(0, 5) == "ansi_"))
        number = std::string(name.substr(5));
    static const char* const kKnown[] = {"1250", "1251", "1253", "1254", "1255", "1256", "1257", "1258",
                                         "874",  "932",  "936",  "949",  "950"};
    for (const char* known : kKnown)
        if (number == known) {
            iconv_t cd = iconv_open("UTF-8", ("CP" + number).c_str());
            if (cd != reinterpret_cast<iconv_t>(-1))
                iconv_ = cd;
        }
}

// Although const, this changes the state inside the shared iconv handle, so calls on one decoder
// must not overlap. The UTF-8 setting wins over any code page.
std::string CodePageDecoder::decode(std::string_view raw) const
{
    if (utf8_ || !iconv_)
        return DecodeCodePageText(raw, utf8_);
    bool ascii = true;
    for (char c : raw)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return DecodeCodePageText(raw, false);
    // The bytes through iconv, by pieces that fill its buffer (the escapes
    // are ASCII and pass as they stand), then the escapes decoded.
    auto cd = static_cast<iconv_t>(iconv_);
    std::string out;
    out.reserve(raw.size() * 2);
    std::string_view rest = raw;
    // Puts the handle back in its initial state, so nothing from an earlier text carries over.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (!rest.empty()) {
        char buffer[512];
        char* in = const_cast<char*>(rest.data());
        std::size_t inLeft = rest.size();
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        std::size_t result = iconv(cd, &in, &inLeft, &to, &toLeft);
        // errno is read here, before the flushing call below can change it. A full buffer is no
        // error: the loop goes on with the bytes that are left.
        const bool full = result == static_cast<std::size_t>(-1) && errno == E2BIG;
        if (inLeft == 0)
            iconv(cd, nullptr, nullptr, &to, &toLeft);  // a character held back for what might combine with it
        out.append(buffer, static_cast<std::size_t>(to - buffer));
        rest.remove_prefix(rest.size() - inLeft);
        // What remains is an invalid byte or a character cut off at the end. Dropping one byte
        // each time guarantees that the loop ends.
        if (result == static_cast<std::size_t>(-1) && !full && !rest.empty()) {
            out += "\xEF\xBF\xBD";  // a byte the code page does not define
            rest.remove_prefix(1);
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    // Escapes are decoded only after the conversion, because in code pages such as 932 the second
    // byte of a character can be 0x5C, the backslash.
    return DecodeCodePageText(out, true);
}

}  // namespace cadkit
