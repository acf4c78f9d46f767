#pragma once
// Text in the files' code page, Windows-1252 here, and UTF-8 in the kit.
// Characters the code page lacks travel as \U+XXXX escapes (a surrogate pair
// for those beyond 0xFFFF), which readers of both formats turn back into the
// character.

#include <string>
#include <string_view>

namespace cadkit {

// UTF-8 of a file's text: bytes in the code page unless `utf8`, escapes decoded.
std::string DecodeCodePageText(std::string_view raw, bool utf8);
// A file's text in the code page from UTF-8.
std::string EncodeCodePageText(std::string_view utf8);

}  // namespace cadkit
