#pragma once
// The built-in 2D and 3D symbols of electrical, plumbing, lighting and HVAC
// components: one document file per component code and dimension, loaded
// into two lists that live for the whole process. Each entry is an object
// record used as a holder: its type is the component code and its children
// are the objects of its file.

#include <cstdint>

struct Layer;
struct Objex;

// Number of entries of each list.
constexpr int kSymbolListLength = 51;

extern Objex* gSymbol2DList;
extern Objex* gSymbol3DList;

// Build the list from the built-in symbol folder: one entry per component
// code, in the list's order, whether or not its file can be read; a missing
// or unreadable file leaves its entry without children. Called once per
// process when the first document is created. The objects read belong to the
// entries alone: they keep no layer of the document they were read in.
void Load3DSymbolList();
void Load2DSymbolList();

// The entry of a component code, or null.
Objex* FindSymbolListEntry(Objex* list, int16_t code);

// Reads one symbol file into the entry. 1 on success; 0 without a current
// document, entry or path, when the file cannot be opened, when its version
// is not a document version, or when it is damaged (the entry then keeps no
// objects of it).
int Symbol2DFileRead(const char* path, Objex* entry);

// Reads the object section of a symbol file into the entry; false when it is
// damaged.
bool DoReadSymbol2DObjects(Objex* entry);

// Reads one object record (after its tag 200) on the layer. With attach, an
// object that is not a group takes the entry's code and becomes the entry's
// last child. Null for a missing layer, entry or current document, when
// memory runs out, or when the record is cut short.
Objex* ReadASymbol2DObject(Layer* layer, bool attach, Objex* entry);
