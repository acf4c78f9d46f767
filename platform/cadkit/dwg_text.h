#pragma once
// Text in R14 and 2000 DWG files is in the drawing's code page, ANSI_1252
// here; characters it lacks travel as \U+XXXX escapes, which readers of
// the format turn back into the character.

#include <string>
#include <string_view>

namespace cadkit {

std::string DwgTextFromUtf8(std::string_view utf8);
std::string DwgTextToUtf8(std::string_view text);

}  // namespace cadkit
