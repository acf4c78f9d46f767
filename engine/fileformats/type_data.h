#pragma once
// The third part of every object record of the document stream: what only
// some kinds carry (attachments of walls, decks and roofs, texts and fonts,
// imported meshes, image paths), the trim data of wall segment sides, and the
// conversions that the reader applies to old documents.
//
// Readers answer false when the stream is damaged or cut short
// (StreamReadFailed() is then set); what they built stays with the object, so
// that freeing the object frees it.

#include <cstddef>
#include <cstdint>
#include <string>

struct Layer;
struct Objex;
struct Poinz;
struct TrimRecord;

// Kind of a trim side whose shape is a profile object of its own; also the
// marker of a wall point side that carries trim data.
constexpr int32_t kCustomTrimProfile = 65536;
// Style of a custom skylight made of parts.
constexpr int16_t kCustomSkylightStyle = 806;

void WriteObjectData(Objex* object);
// `layer` is the layer of the object being read; attachment objects are made on it.
bool ReadObjectData(Objex* object, Layer* layer);

// A null record writes the kinds 0 and 0 and zero slots. The reader given no
// record reads the block and deletes the profile objects it finds.
void WriteTrimData(const TrimRecord* trim);
bool ReadTrimData(TrimRecord* trim);
// The bytes WriteTrimData writes for the record when they are a fixed-size
// run (the current layout, no profile objects, no texture paths), so that a
// record writer can take them into a run of its own; 0 otherwise. A null
// record is never a run. PutTrimRun writes those bytes at `at`.
std::size_t TrimRunSize(const TrimRecord* trim);
void PutTrimRun(uint8_t* at, const TrimRecord* trim);
// The reader's side is in trim_run.h.

// Text data of types 144 and 145, and the old text data of type 200.
bool ReadEnhancedTextData(Objex* object);
bool ReadTextData(Objex* object);

// Deck steps that 10350 files keep in a deck's points, for the segment from `from` to `to`.
void UpdateDeckSteps(Objex* deck, Poinz* from, Poinz* to);

// Moves every object of the old floor view layers onto their floor layers.
void ConvertOldTextBlockLayers();

// The part of a custom plant path below its "CustomPlants" folder, with '/'
// for every backslash; the whole path when it names no such folder.
std::string ConvertAbsolutePlantPathToRelative(const std::string& path);
