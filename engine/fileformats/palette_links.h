#pragma once
// Palette references of objects (texture identifiers -1999 to -1001) in two
// situations: objects pasted into another document, whose references point
// into the palette of the document they came from, and objects that use an
// entry of the active palette that has just changed.
//
// A copy keeps a snapshot of the source document's active palette, the
// clipboard palette. A paste into another document turns each reference into
// the material it stood for, looked up in that snapshot, and links it again
// to an entry of the target's active palette that holds the same material.
//
// The texture slots that can hold a reference: the object's five slots, both
// sides of every point, the five slots of a wall point's two trim records,
// the two slots of the attachment record of each child of a wall (when the
// wall has its 3D object), and the two slots of the record of each skylight
// and dormer of a roof or roof panel (when it has its 3D pieces).

#include "engine/model/records.h"

#include <cstdint>

struct DocPaletteList;
struct Objex;

// The clipboard palette: "ClipBoard Palette", never active, in no document;
// none until the first copy from a document with an active palette.
extern DocPaletteList* gClipBoardPalette;
// Set by a paste into a document other than the one copied from, cleared by a
// paste into that one.
extern uint8_t gUnlinkClipBoardFromPalette;
// Set together with the flag above; nothing clears it.
extern uint8_t gLinkClipBoardToCurPalette;

// Replaces the clipboard palette with a copy of the current document's active
// palette (none when it has no active palette).
void CreateClipBoardPaletteList();

// The lookups of the active palette, done in the clipboard palette (whatever
// its active byte). Without a clipboard palette a reference gives texture 0,
// white and 100, 100; an identifier that is no reference gives itself, white
// and 100, 100. Colours are the 8-bit palette values.
int32_t GetClipBoardPaletteTextureID(int32_t textureID);
RGBColor GetClipBoardPaletteRGBColor(int32_t textureID);
ShortPoint GetClipBoardPaletteTextureScale(int32_t textureID);

// Turns every reference of the object and of everything below it into the
// clipboard palette's texture, colour and scale, and relinks it to a matching
// entry of the active palette while gLinkClipBoardToCurPalette is set. A
// non-group object then gets its texture coordinates, point lengths and 3D
// pieces rebuilt (not re-rendered). Called by the clipboard reader for each
// object it reads.
void ConvertObjPaletteLinksToActual(Objex* object);

// The reference number of the first entry of the active palette, before its
// first empty entry, that holds the texture (built-in or custom) or, for
// texture 0, the colour (16-bit components); 0 for none.
int32_t FindTextureOrColorInPalette(int32_t textureID, RGBColor color);

// When the 3D scene has plane objects: rebuilds and re-renders the object and
// each object below it (groups excepted) that refers to the entry.
void UpdatePalettedObjectFromPaletteEntry(Objex* object, int32_t refNumber);
// The same for every top-level object of the current document, with the 3D
// view's status showing the work.
void UpdateAllPalettedObjectsFromPaletteEntry(int32_t refNumber);
// The same for every entry of the active palette that is not a colour.
void UpdateAllPalettedObjectsFromPaletteList();

// Whether a plane object of the 3D scene is drawn with the entry's reference
// (its first texture for plane kind 6, its second otherwise).
bool IsPaletteLoaded(int32_t refNumber);
// Whether the scene uses any entry of the active palette.
bool IsAnyPaletteLoaded();
