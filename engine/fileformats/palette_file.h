#pragma once
// The two stored forms of material palettes: the palette section that ends
// the document stream (all palettes of a document, big-endian; the exchange
// file carries the same section little-endian), and the palette file (the
// sections and entries of one palette, little-endian).
//
// Both go through the process-wide byte stream: the section functions append
// to and read from the stream in progress, the file functions take a whole
// file in or write one out.

#include <cstdint>
#include <filesystem>

struct PaletteList;

enum class PaletteByteOrder { kBigEndian, kLittleEndian };

// Tags of the palette records.
constexpr int32_t kPaletteEntryTag = 620;
constexpr int32_t kPaletteEndTag = 621;
constexpr int32_t kPaletteRecordTag = 622;
constexpr int32_t kPaletteSectionEndTag = 623;

// The version a palette file is written in.
constexpr int32_t kPaletteFileVersion = 10000;

// True for the document versions that carry a palette section (11000, 11100, 11200).
bool DocumentVersionHasPalettes(int32_t version);

// Appends the palette section of the current document's palettes to the
// output buffer. Nothing without a current document.
void WritePaletteSection(PaletteByteOrder order);

// Replaces every palette of the current document with those of the section
// at the read position. Answers false when the section is damaged (cut
// short, a length or count that the data cannot hold, a tag out of place);
// the palettes read so far then stay.
bool ReadPaletteSection(PaletteByteOrder order);

// The document stream's palette section: written and read only for the
// versions that have one; other versions write and read nothing (and the
// reader answers true, leaving the document's palettes as they were). The
// writer needs a current document with settings.
void DoWritePalettes(int32_t version);
bool DoReadPalettes(int32_t version);

// Writes the sections and entries of the current document's active palette
// to a palette file (replacing an existing file only once the new one is
// complete). False without an active palette, or when the file cannot be
// written; the latter is reported in an alert.
bool PaletteFileWrite(const std::filesystem::path& path);

// Reads a palette file into the active palette's sections and into the
// entries from `firstEntry` on. A file that cannot be opened changes nothing
// and answers false; a file of an unknown version or a damaged one changes
// nothing, is reported in an alert and answers false. Without a current
// document or entry list nothing is read and the answer is true; without an
// active palette the answer is false.
bool PaletteFileOpen(const std::filesystem::path& path, PaletteList* firstEntry);
