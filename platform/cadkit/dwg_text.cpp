#include "platform/cadkit/dwg_text.h"

#include <cstdint>

namespace cadkit {

namespace {

// Code points of the bytes 0x80 to 0x9F of code page 1252; 0 where it has none.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t cp) {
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

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string DwgTextFromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    char32_t cp = c;
    size_t length = 1;
    if (c >= 0xF0) cp = c & 0x07, length = 4;
    else if (c >= 0xE0) cp = c & 0x0F, length = 3;
    else if (c >= 0xC0) cp = c & 0x1F, length = 2;
    else if (c >= 0x80) cp = 0xFFFD;  // a stray continuation byte
    for (size_t k = 1; k < length; ++k) {
      if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
        cp = 0xFFFD, length = k;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    i += length;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
      continue;
    }
    bool mapped = false;
    for (int b = 0; b < 32 && !mapped; ++b)
      if (kHighControls[b] == cp) out += static_cast<char>(0x80 + b), mapped = true;
    if (mapped) continue;
    static const char* hex = "0123456789ABCDEF";
    out += "\\U+";
    const char32_t shown = cp > 0xFFFF ? 0xFFFD : cp;
    for (int shift = 12; shift >= 0; shift -= 4) out += hex[(shown >> shift) & 0xF];
  }
  return out;
}

std::string DwgTextToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\' && i + 7 <= text.size() && (text[i + 1] == 'U' || text[i + 1] == 'u') &&
        text[i + 2] == '+') {
      char32_t cp = 0;
      bool ok = true;
      for (size_t k = 3; k < 7; ++k) {
        const int d = HexDigit(text[i + k]);
        ok = ok && d >= 0;
        cp = (cp << 4) | static_cast<char32_t>(d < 0 ? 0 : d);
      }
      if (ok) {
        AppendUtf8(out, cp);
        i += 6;
        continue;
      }
    }
    if (c < 0x80) out += static_cast<char>(c);
    else if (c < 0xA0) AppendUtf8(out, kHighControls[c - 0x80] ? kHighControls[c - 0x80] : 0xFFFD);
    else AppendUtf8(out, c);
  }
  return out;
}

}  // namespace cadkit
