#pragma once
// Deep copies of objects. A copy gets fresh object and point identifiers and its
// own copies of everything the source owns; what the source only points to is
// not copied.

#include "engine/model/records.h"

#include <cstdint>

struct Objex;

// Why a copy is made.
constexpr int32_t kDuplicateCommand = 5006;           // plain duplicate; every internal caller
constexpr int32_t kDuplicateFlipVerticalCommand = 5008;  // copy flipped about a vertical line
constexpr int32_t kDuplicateFlipCommand = 5138;       // copy flipped about a horizontal line
constexpr int32_t kDuplicateWithoutChildrenCommand = 5329;

// The copy, or null (memory, or a member of a tool-owned group without the
// bypass switch). The offset moves x by floatH and z by floatV. The copy goes
// after previousSibling, else becomes newParent's first child, else is appended
// to the source's layer when appendToLayer is set, else stays unlinked.
Objex* DuplicateObject(Objex* source, Objex* newParent, Objex* previousSibling, FloatPoint offset,
                       bool appendToLayer, int32_t command);
// The same copy with its bounds left as the source's (moved by the offset),
// for builders that change the copy's points and measure it once when done.
Objex* DuplicateObjectUnmeasured(Objex* source, Objex* newParent, Objex* previousSibling, FloatPoint offset,
                                 bool appendToLayer, int32_t command);
void DuplicateObjectData(Objex* source, Objex* copy);
void DuplicateObjectPoints(Objex* source, Objex* copy, FloatPoint offset, uint8_t selected);
// A deep copy of a wall point's trim record, or 0.
intptr_t DuplicateTrimRecord(intptr_t trim);

// The running program's photo texture identifier, which then counts on, on
// every picture surface of a plant or photo (its texture slots 2 to 4 and its
// points' sides): a copied or read photo is a texture of its own for the
// session.
void GivePhotoTextureIDs(Objex* object);
