#pragma once
// The object section of the document stream: layers and objects as a sequence
// of 16-bit tags, each followed by its payload.
//
//   100 layer record   200 object record   202/203 children of a group
//   206 cabinet state ... 207 children of a cabinet group   400 end
//
// One writer and one reader serve the document file, the undo snapshots, the
// clipboard (gUseScrap), cabinet files and the objects of terrain files.
// Writers write at sWriteVersion, readers read at sInputVersion.

#include "engine/model/replaceable.h"

#include <cstdint>

struct Layer;
struct Objex;

// Mode flags of the reader and writer, set by a caller around one call.
extern uint8_t gOpenSymbol;        // objects go to the current (or terrain) layer and are selected
extern uint8_t gReadingTopoLayer;  // with gOpenSymbol: objects go to the terrain layer
extern uint8_t gCabinetOpen;       // pieces read become cabinet pieces
extern uint8_t gUpdateID;          // stored object and point identifiers are ignored

// While set, a symbol is being saved: only selected objects that are not
// empty groups are written.
extern uint8_t gSaveSymbol;

// Writes the object section of the current document: each layer record (not
// for the clipboard) and the top-level objects that `keep` accepts (all for
// null), then the end tag.
void DoWriteObjectsWhere(bool (*keep)(const Objex*));
// The symbol rule of gSaveSymbol.
bool IsObjectWrittenToSymbol(const Objex* object);
// The host's section: every object, or the symbol rule while gSaveSymbol is
// set. The terrain tool writes only terrain objects into its terrain file.
void HostDoWriteObjects();
extern Replaceable<void()> DoWriteObjects;
// Reads an object section into the current document. Answers false, without
// reading, when there is no current document or settings record, and false
// when the section is damaged or ends before its end tag; the objects read
// completely before the damage stay where they were put, the one under way
// is freed.
bool DoReadObjects();

// Writes one object group: the object's record, its children and their
// brackets. Nothing for null or for an object the target version cannot hold.
void WriteAnObject(Objex* object);
// The same without the clipboard's selection filter: parts and profiles
// inside attachment and trim records are written with their owner.
void WriteObjectGroup(Objex* object, bool selectionFilter);

// Reads one object record (the payload of tag 200) into a new object; with
// `append` the object is linked at the end of the layer, otherwise the caller
// links it. Null when the object is dropped, when memory runs out, when the
// stream is damaged (StreamReadFailed() is then set), or when there is no
// layer: the record is then still read and thrown away.
Objex* HostReadAnObject(Layer* layer, bool append);
// The component tool builds each drawn outline's band as it is read.
extern Replaceable<Objex*(Layer*, bool)> ReadAnObject;

// False for an object that the target version cannot hold, and for null.
bool ShouldWriteObject(const Objex* object);
