/*
 * Converts between Mac OS Roman bytes and Unicode, as QString or UTF-8. Bytes below 0x80 are the
 * same on both sides; the rest go through one table, read by index for decoding and through a map
 * built from it for encoding. The UTF-8 functions pass through QString and the other two, except
 * that plain ASCII is copied as it is when decoding.
 */
#include "platform/mac_roman.h"

#include <array>
#include <unordered_map>

namespace {
// Indexed by the byte minus 0x80, so the order of the entries is the encoding: byte 0x80 is the
// first entry, 0x00C4.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Built from kUpperHalf on the first call and kept, so the two directions cannot drift apart.
const std::unordered_map<char16_t, char>& ReverseTable()
{
    static const auto table = [] {
        std::unordered_map<char16_t, char> map;
        for (size_t i = 0; i < kUpperHalf.size(); ++i)
            map.emplace(kUpperHalf[i], static_cast<char>(0x80 + i));
        return map;
    }();
    return table;
}
}  // namespace

QString MacRomanToUnicode(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.append(byte < 0x80 ? QChar(byte) : QChar(kUpperHalf[byte - 0x80]));
    }
    return text;
}

std::string UnicodeToMacRoman(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    const auto& reverse = ReverseTable();
    // Works on single UTF-16 units without composing them: 'e' followed by the combining accent
    // U+0301 gives "e?", while U+00E9 gives one byte.
    for (QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (unit < 0x80) {
            bytes.push_back(static_cast<char>(unit));
            continue;
        }
        auto found = reverse.find(unit);
        if (found != reverse.end()) {
            bytes.push_back(found->second);
        } else if (!ch.isLowSurrogate()) {
            bytes.push_back('?');  // one '?' for a surrogate pair, too
        }
    }
    return bytes;
}

std::string MacRomanToUtf8(std::string_view bytes)
{
    // Most texts are plain ASCII, whose bytes are the same in both.
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return MacRomanToUnicode(bytes).toStdString();
    }
    return std::string(bytes);
}

// Malformed UTF-8 becomes U+FFFD in the QString, which the table lacks, and so ends as '?'.
std::string Utf8ToMacRoman(std::string_view utf8)
{
    return UnicodeToMacRoman(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}
