#pragma once
// The document model as the engine sees it: the layers, the settings record and
// the per-document lists. The shell's document class owns one and makes it
// current (gCurDocument); the engine reaches the design only through it.

#include "engine/model/records.h"

#include <cstdint>

struct DocState;
struct Layer;
struct PlugInData;
struct LiveViewsList;
struct CustomTextureIDList;
struct DocPaletteList;

struct DocumentModel {
    Layer* itsLayers;      // first layer; owned
    Layer* itsCurLayer;    // current layer (one of itsLayers)
    Layer* itsCur2DLayer;  // current plan view layer, or null
    Layer* itsTopoLayer;   // terrain layer, or null
    DocState* itsDocState; // owned
    PlugInData* itsPlugIns;
    CustomTextureIDList* itsCustomTextureList;
    LiveViewsList* itsLiveViews;
    DocPaletteList* itsPaletteList;
    uint8_t itsVRVisible;    // the virtual ruler is shown
    FloatPoint itsVRStartPt; // the ruler's ends, (-144, 0) and (144, 0) in a new document
    FloatPoint itsVREndPt;
    int32_t itsMaximumPlantAge;  // the largest plant growth stage the plan tool palette offers (23)
    int32_t itsDocID;      // random, below 2^24, unique among open documents
    // Slots of the undo snapshot ring (1 to gTotalUndos); -1 in all three
    // while the ring is empty.
    int32_t itsFirstUndo;  // oldest snapshot that can be restored
    int32_t itsLastUndo;   // newest snapshot, the end of the redo range
    int32_t itsCurrentUndo;  // snapshot of the present state
};

extern DocumentModel* gCurDocument;

// The settings record of the current document; null without one. Inline:
// every object read and built asks for it, several times.
inline DocState* CurrentDocState() { return gCurDocument ? gCurDocument->itsDocState : nullptr; }

// Makes a new document model and makes it current: a fresh document identifier,
// the layers "First Floor" (visible, active, current), "Second Floor" and
// "Third Floor", the settings record with its defaults (metric defaults when
// the new-plan unit choice is metric), the active "Default Palette" and an
// empty data block for every installed add-on tool. Null when memory runs out.
// The undo ring starts empty: the model cannot write snapshots itself, so its
// creator calls InitializeUndo (engine/fileformats/undo_snapshots.h) next, or
// uses CreateDocumentModelWithUndo there.
DocumentModel* CreateDocumentModel();

// Frees a document model and everything it owns. When it was current,
// gCurDocument becomes null.
void DisposeDocumentModel(DocumentModel* document);

// Exchanges everything two models hold (layers, settings and every list) but
// keeps what makes each one itself: its identifier and its undo ring, and its
// terrain layer, which no document stream holds. A file
// is read into a fresh model that is swapped in only once the read succeeded.
void SwapDocumentContent(DocumentModel* a, DocumentModel* b);

// Other owners of per-document lists (tool data, saved views, palettes...)
// register how to free their list when a document goes away.
using DocumentListDisposer = void (*)(DocumentModel*);
bool RegisterDocumentListDisposer(DocumentListDisposer disposer);

// True when an open document model has this identifier, or when one of the
// registered checks knows it in use elsewhere (the undo snapshots of another
// running copy of the program).
bool IsDocumentIDInUse(int32_t docID);
using DocumentIDInUseCheck = bool (*)(int32_t docID);
bool RegisterDocumentIDInUseCheck(DocumentIDInUseCheck check);
// The open document model with this identifier, or null.
DocumentModel* FindOpenDocument(int32_t docID);
