#pragma once
// Copy and paste of drawing objects through the program's private clipboard
// (gPrivateScrap of the byte stream), not the system's. A copy writes the
// selected objects of every layer as an object section of the current format;
// a paste reads them back into the current document, selected, with
// identifiers of their own, and moves them into view. The clipboard serves
// every document of the process and lives until the next copy, so the same
// content can be pasted many times, each paste shifted further.
//
// The edit commands of the shell call these: Copy (and Cut, before it deletes
// the selection) when the plan view allows an edit, Paste when there is a
// clipboard layer and clipboard content. Mirroring copies and pastes with
// gMirroring set.

#include "engine/model/replaceable.h"

#include <cstdint>

struct Layer;

// The current layer of the document at the last copy. Only whether there was
// one is asked; the record is never followed, as its document may be gone.
extern Layer* gClipboardLayer;
// Its name; a paste looks the layer up by it.
extern char gClipboardLayerName[256];
// The identifier (itsDocID) of the document copied from; kNoClipboardDocument
// before the first copy and after that document went away.
extern int32_t gClipboardDocID;
constexpr int32_t kNoClipboardDocument = -1;
// Distance by which the next paste is shifted along both plan axes: 0 after a
// copy, 36 more after every paste.
extern float gPasteOffset;
constexpr float kPasteOffsetStep = 36.0f;
// Set by the mirror command around its internal copy and paste: the pasted
// copy stays where the original is.
extern uint8_t gMirroring;

// Copies the selection of the current document. Nothing without a current
// document with settings.
void DoCopyObjects();

// Pastes the clipboard into the current document: onto the floor the objects
// were copied from when the document has a layer of that name (telling the
// user when that is not the current floor, which stays current), else onto
// the current layer. Nothing without a current document with settings or
// without clipboard content. The terrain tool brings its terrain up to date
// before the 3D scene is rebuilt when a pasted topography line moved.
void HostDoPasteObjects();
extern Replaceable<void()> DoPasteObjects;
