#pragma once
// Named material palettes of a document.
//
// A palette is a fixed grid of 150 entries in 15 sections of 10; each entry
// holds a colour, a built-in texture or a custom texture with a texture
// scale. A surface refers to an entry through a texture identifier from -1999
// to -1001 (entry |identifier + 1000|), looked up in the document's active
// palette whenever it is needed, so that changing an entry changes every
// surface that uses it.
//
// The palettes of a document hang on DocumentModel::itsPaletteList and are
// freed with the document. Records are plain and linked both ways; create and
// free them only through the functions below.

#include "engine/model/records.h"

#include <cstdint>
#include <string_view>

struct DocumentModel;

constexpr int32_t gTotalPaletteSections = 15;
constexpr int32_t gTotalPaletteEntries = 150;
constexpr int32_t gPalettesPerGroup = 10;  // entries per section

constexpr int kPaletteNameSize = 128;
constexpr int kPaletteSectionNameSize = 64;

// Entry kinds.
enum PaletteEntryKind : int16_t {
    kPaletteEntryEmpty = 0,
    kPaletteEntryColor = 4,
    kPaletteEntryTexture = 5,
    kPaletteEntryCustomTexture = 9,
};

struct PaletteList {
    PaletteList* prev;
    int32_t refNumber;       // 1 to 150 by position
    int16_t kind;            // PaletteEntryKind
    int32_t textureID;       // built-in texture (kind 5)
    ShortPoint textureScale; // percent
    uint16_t auxValues[3];   // carried through copies and files, never interpreted
    RGBColor color;          // 8-bit components 0-255 (kind 4)
    char* texturePath;       // owned; kind 9: the custom texture's stored path; null for none
    char* label;             // owned; carried, never interpreted; null for none
    PaletteList* next;
};

struct DocPaletteList {
    DocPaletteList* prev;
    char name[kPaletteNameSize];
    char sectionNames[gTotalPaletteSections][kPaletteSectionNameSize];
    uint8_t sectionCollapsed[gTotalPaletteSections];  // 1 collapsed, 0 expanded
    uint8_t active;
    PaletteList* firstEntry;
    DocPaletteList* next;
};

// ---- records ----

// A new entry with the defaults: empty, scale 100 %, colour and aux values 255.
PaletteList* CreatePaletteListEntry(int32_t refNumber);
// Frees an entry and its texts (not linked anywhere any more).
void DisposePaletteListEntry(PaletteList* entry);

// A new palette in no list: "Default Palette", not active, sections "Group 1"
// to "Group 15" expanded, 150 default entries. Null when memory runs out; an
// entry that cannot be had shortens the list.
DocPaletteList* CreateDocPaletteList();
// Frees a palette with its entries (not linked anywhere any more).
void DisposeDocPaletteList(DocPaletteList* palette);

// Appends a new default entry to the palette; the entry, or null.
PaletteList* AddPaletteListEntry(DocPaletteList* palette, int32_t refNumber);

// Replaces an entry text with a copy of `text`; an empty or null text leaves
// none. A copy that cannot be had leaves none.
void SetPaletteEntryText(char** field, const char* text);
// The same for a text of known length: its bytes up to the first zero byte.
void SetPaletteEntryText(char** field, std::string_view text);
// Copies a name into a fixed field of `size` bytes, cut to size - 1 characters.
void SetPaletteFixedText(char* field, int size, const char* text);

// ---- references ----

// True for -1999 to -1001.
bool IsTextureAPalette(int32_t textureID);
// The texture identifier that a palette reference names: -(refNumber) - 1000.
constexpr int32_t PaletteReferenceID(int32_t refNumber) { return -refNumber - 1000; }

// Lookups in the current document's active palette: the first palette of the
// document whose active byte is set.
DocPaletteList* GetActiveDocPaletteList();
PaletteList* GetCurrentPaletteList();
PaletteList* GetPaletteEntryFromRefID(int32_t refNumber);

// A non-reference comes back unchanged; a reference gives the entry's
// built-in texture (kind 5), the custom texture identifier of its path
// (kind 9), else 0.
int32_t GetPaletteTextureID(int32_t textureID);
// The entry's 8-bit colour (not scaled) for a reference to a colour entry;
// 255, 255, 255 otherwise.
RGBColor GetPaletteRGBColor(int32_t textureID);
// The entry's scale for a reference to an existing entry; 100, 100 otherwise.
ShortPoint GetPaletteTextureScale(int32_t textureID);

// ---- management; all need a current document ----

// Appends a new palette (see CreateDocPaletteList) to the current document's
// palettes; the palette, or null.
DocPaletteList* AddNewDocPaletteList();
// Unlinks the palette from the current document's palettes and frees it.
void DeleteDocPalette(DocPaletteList* palette);
// Frees every palette of the current document.
void DeleteAllDocPalettes();
// Frees every palette of a document; registered to run when a document goes away.
void DisposeDocumentPalettes(DocumentModel* document);

// Sets the active byte of each palette with this name and clears it on all others.
void SetActiveDocPaletteListByName(const char* name);
DocPaletteList* GetDocPaletteListByName(const char* name);
bool DoesPaletteNameExists(const char* name);

// Copies kind, colour, texture and scale and new copies of both texts;
// refNumber and auxValues of the destination stay.
void CopyPaletteListEntry(const PaletteList* source, PaletteList* destination);
// Copies the source into the active palette's entry of that number and clears
// what its kind does not use. Answers the kind (0 when there is no such entry).
int16_t UpdateCurPaletteListEntry(int32_t refNumber, const PaletteList* source);
// Copies the active palette into the palette of that name (made when there is
// none). With makeActive the copy becomes the active palette. False without an
// active palette or when a palette cannot be made.
bool CopyCurrentPalette(const char* name, bool makeActive);
// Whether the section of an entry is expanded in the active palette; a section
// outside 0 to 14, or no active palette, counts as expanded.
bool IsPaletteGroupExpanded(int32_t refNumber);

