#pragma once
// What the content panel's entry commands do to the library on disk and to
// the current document: where an entry's files lie, removing them, and
// storing a colour picked for a document colour entry.

#include "shell/library/sym_entry.h"

#include <QString>

#include <optional>
#include <string>

// The full path of one of an entry's stored paths: custom window, door and
// trim paths are kept relative to their component folders, custom textures
// relative to the custom texture folder, every other kind in full. Nothing
// for an absent path or an unknown folder.
std::optional<std::string> ResolvedEntryPath(int16_t entryType, const EntryText& path);

// Removes the entry's data, info and (when it has one) preview file. A file
// that cannot be removed is passed over; false when the entry lacks its
// data or info path.
bool DeleteEntryFiles(const SymEntryInfo& entry);

// The delete question for an entry of this kind ("Are you sure you want to
// delete this object?" ...); empty for a kind that cannot be deleted.
QString DeleteEntryQuestion(int16_t entryType);

// A colour's components (0 to 1) on the 0 to 255 scale, truncated.
struct ColorBytes {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint32_t tableValue() const { return red | (uint32_t{green} << 8) | (uint32_t{blue} << 16); }
};
ColorBytes ColorBytesFromComponents(double red, double green, double blue);

// Stores the colour in the current document's colour table at the entry's
// colour index and in the entry itself, when the category is one of the six
// document colour categories (library types 2 to 7) and the index is one of
// the table's 72 slots. False (nothing changed) otherwise or without a document.
bool StoreDocumentColor(SymEntryInfo& entry, int16_t categoryLibraryType, ColorBytes color);

// When the custom texture (by its path relative to the custom texture
// folder) is one the current document uses: drops the cached custom
// textures, rebuilds the 3D scene and redraws the plan. True when it was.
bool ReloadCustomTexturesIfUsed(const std::string& relativePath);
