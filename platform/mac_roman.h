#pragma once
// 8-bit texts in the suite's files are Mac OS Roman. Qt 6 has no codec for it,
// so the upper half of the table is kept here.

#include <QString>

#include <string>
#include <string_view>

QString MacRomanToUnicode(std::string_view bytes);

// Characters that Mac OS Roman cannot hold become '?'.
std::string UnicodeToMacRoman(const QString& text);

// UTF-8 <-> Mac OS Roman for the engine's 8-bit texts.
std::string MacRomanToUtf8(std::string_view bytes);
std::string Utf8ToMacRoman(std::string_view utf8);
