#pragma once
// Finding the pieces of one part. A piece of a counted part is known by its
// index: its place among the pieces of the same part code on the same layer,
// in list order. A resize places every piece once; while a
// ScopedCabinetPieceIndex lives, the pieces are gathered in one walk of the
// document instead of one walk per piece.

#include <cstdint>
#include <vector>

struct Objex;

// Pieces of the part of every layer: for a counted part the one of the
// index on each layer, for an uncounted one (index -1) all of them.
void FindCabinetPieces(int32_t part, int32_t index, std::vector<Objex*>& out);

// Drops a gathered index: a new piece changes the indices.
void NoteCabinetPieceCreated(Objex* piece);

class ScopedCabinetPieceIndex {
public:
    ScopedCabinetPieceIndex();
    ~ScopedCabinetPieceIndex();
    ScopedCabinetPieceIndex(const ScopedCabinetPieceIndex&) = delete;
    ScopedCabinetPieceIndex& operator=(const ScopedCabinetPieceIndex&) = delete;

private:
    bool outer_;
};
