#pragma once
// The cabinet tool's own files ("kvb"): the host's cabinet-file layout with
// the tool's differences. Big-endian outside the cabinet block:
//
//   int32 version (11000 when written), int16 platform 2, [the document
//   settings block of the versions 10000 to 10410], int32 164, the 158-byte
//   little-endian cabinet block (each switch byte followed by a spare byte
//   that is skipped), the records of every top-level object of the first
//   layer, the tag 400, [the palettes of the version].
//
// Opening takes the settings and the part materials of the stored pieces;
// the caller builds the unit again from the settings.

#include <cstdint>

inline constexpr int32_t kCabinetStateRecordSize = 164;

// True for the versions the tool opens: 10000, 10300, 10350, 10351, 10400,
// 10410 (with a document settings block), 10450, 10800, 11000 (without).
bool IsOpenableCabinetVersion(int32_t version);

// Writes the file through the atomic writer; with a cabinet state its
// elevation takes gCabElevation first. True when the file was created; an
// existing file is left as it was otherwise. False without a current document.
bool SaveCabinet(const char* path);

// Reads the file into gCurCabinetState and the part materials; every
// top-level object is then deleted. A file that cannot be opened, of
// another version or damaged changes nothing: neither the cabinet, its
// pieces nor the document's settings. True on success.
bool OpenCabinet(const char* path);
