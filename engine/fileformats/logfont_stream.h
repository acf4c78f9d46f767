#pragma once
// The 60-byte little-endian file form of a font record, shared by the settings
// block and the type data of text objects: five int32, eight single bytes and
// the 32-byte face name.

#include "engine/model/records.h"

#include <cstddef>
#include <cstdint>

constexpr std::size_t kLOGFONTFileSize = 60;

// Writes the record; a null record writes nothing. The face name is written
// up to its terminator and zero-filled to its full length.
void ApplePortWriteLOGFONT(const LOGFONT* font);

// Reads a record into `font`. Answers false, reading nothing and leaving the
// record as it was, for a null record or when fewer than 60 bytes are left.
// The face name read always ends with a terminator.
bool ApplePortReadLOGFONT(LOGFONT* font);
// The record from its 60 bytes at `raw`, as ApplePortReadLOGFONT reads them.
void DecodeLOGFONT(const uint8_t* raw, LOGFONT* font);
