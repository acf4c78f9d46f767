#pragma once
// Objects of every kind for round-trip tests of the stream family: each
// stored field of an object and its points gets a value of its own, and the
// kinds with type data get their records (trims, attachments, skylights,
// texts, cabinet and mesh data).

#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "tests/engine/fileformats/stream_test_support.h"

#include <cstdint>
#include <string>

// The type codes that need no record of their own.
extern const int16_t kPlainTypes[61];

char* NewText(const std::string& text);
// Gives every stored field of an object and its points a value of its own.
void Decorate(Objex* o, int seed);
TrimRecord* MakeTrim(int seed, Objex* profile);
// A piece owned by a record: linked nowhere, no layer.
Objex* MakePiece(int16_t type, Layer* layer, int seed, Objex* parent = nullptr);
AttachmentRecord* AttachOn(Objex* host, Objex* child, int16_t style, int start);
RoofAttachmentRecord* RoofAttachOn(Objex* roof, Objex* child, int16_t style);

// Prepares an object as the reader leaves it, so that a round trip can be
// compared field by field.
void Settle(Objex* o);
// A decorated object of the type appended to the layer.
Objex* AddTop(int16_t type, Layer* layer, int seed, int points = 4);

// One object of every type code the stream stores, spread over the three
// floors of the source document, none selected. With images, a custom plant
// and a photo too (they need a support root for the plant's folder).
void BuildEveryKind(DocumentModel* source, bool withImages);
