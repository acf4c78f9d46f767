#pragma once
// A design with one object of every type code the document stream stores,
// every stored field given a value of its own, for round trips of the object
// section and of whole document files.

#include <cstdint>
#include <iterator>
#include <string>

struct AttachmentRecord;
struct DocumentModel;
struct Layer;
struct Objex;
struct RoofAttachmentRecord;
struct TrimRecord;

namespace every_kind {

// A text allocated as the model frees it (length + 5 bytes).
char* NewText(const std::string& text);
// Gives every stored field of an object and its points a value of its own.
void Decorate(Objex* o, int seed);
TrimRecord* MakeTrim(int seed, Objex* profile);
// A piece owned by a record: linked nowhere, no layer.
Objex* MakePiece(int16_t type, Layer* layer, int seed, Objex* parent = nullptr);
AttachmentRecord* AttachOn(Objex* host, Objex* child, int16_t style, int start);
RoofAttachmentRecord* RoofAttachOn(Objex* roof, Objex* child, int16_t style);

// The type codes without type data of their own.
extern const int16_t kPlainTypes[61];

// Prepares an object as the reader leaves it, so that a round trip can be
// compared field by field.
void SettleObject(Objex* o);
// A decorated top-level object appended to the layer.
Objex* AddTopObject(int16_t type, Layer* layer, int seed, int points = 4);

// Fills the document's three floors with one object of every type code.
// With images, also a plant and a photo that need the custom plant folder of
// a test support root.
void BuildEveryKind(DocumentModel* document, bool withImages = true);

}  // namespace every_kind
