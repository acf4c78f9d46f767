#pragma once
// The fireplace file (".krz"): one fireplace design, little-endian, that the
// tool keeps on its own, apart from the host. Custom textures travel as
// their image paths, so that they survive into another session; palette
// references are written as the textures they stand for.
//
// Reading never changes the design half-way: the whole file is read into a
// scratch record first, every length checked against the bytes left, and
// only a file read whole, with a style of 1 to 5 and finite lengths,
// replaces gCurFireplace (and clears the current layer for the rebuild).
// A file cut short anywhere is refused.

#include <cstdint>

inline constexpr const char* kKRZMagicText = "Velmor! Hearthwise (KRZ) Object File";
inline constexpr int32_t kKRZMagicLength = 36;
// The marker of a texture given by its path.
inline constexpr int32_t kKRZCustomTextureMarker = -1;

// Writes gCurFireplace to the file (beside it first, then renamed over it,
// so a failed write leaves the old file whole). False without a record or
// when the file cannot be made.
bool WriteKRZFile(const char* path);
// Parts of the write: append to the stream's output.
void WriteKRZHeader();
void WriteKRZBody();
void WriteRKZTextureID(int32_t textureID);

// Reads the file into gCurFireplace: false (nothing changed) without a
// document, record or current layer, when the file cannot be opened, its
// magic text differs, or it is damaged or cut short. On success every object
// of the current layer is gone and the record holds the file's design; its
// custom texture paths are registered with the document.
bool ReadKRZFile(const char* path);
// Whether the input's header is the fireplace file's.
bool ReadKRZHeader();
