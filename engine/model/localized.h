#pragma once
// User-visible texts of the engine: the English text is the source text and
// the key of its translation.

#include <string>

// The text in the user's language, as UTF-8.
std::string Localized(const char* text);
