#pragma once
// A grid over the kept boxes of one layer's top-level objects, so that a
// redraw of a small part of a large plan visits only the objects whose boxes
// come near that part, in the layer's order.
//
// The drawing code builds the index with its own test of each object: whether
// it may be passed over when its box misses what is drawn (then it goes into
// the grid cell of its box's centre, and the cell's box grows to hold it), and
// whether another walk of the drawing needs it (it is marked). Every object
// the test does not pass is visited always.
//
// The index never answers from an old state: every change the model makes to
// a list of objects or points, to an object's children or pieces, and every
// new measure of an object's box goes through NoteModelChanged, and an index
// built before the last such change is built again on its next use. Points
// moved in place count when the object's box is measured again, as every
// transform and rebuild ends; the redraw trusts that box already. A grid that
// stays valid for the redraws between edits is what saves the time; an edit
// costs one walk of the layer at the next redraw, as a redraw did before.

#include "engine/model/records.h"

#include <cstdint>
#include <memory>
#include <vector>

struct Layer;
struct Objex;

// Counts the model's changes; see NoteModelChanged.
extern uint64_t gModelChangeStamp;

// Called by every function that changes a list of objects or points, an
// object's links or its box: the layers' box indexes are built again before
// they are used next. Cheap: no record is read.
inline void NoteModelChanged() { ++gModelChangeStamp; }

struct LayerBoxIndex {
    struct Cell {
        // The union of its objects' boxes as the builder's test gave them.
        Vector3 low;
        Vector3 high;
        std::vector<uint32_t> members;  // positions in objects, ascending
    };
    std::vector<Objex*> objects;   // the layer's top-level objects, in order
    std::vector<uint32_t> always;  // positions of those not passed, ascending
    std::vector<uint32_t> marked;  // positions of those marked, ascending
    std::vector<Cell> cells;       // the cells that hold objects, block by block
    // Up to kBlockSide × kBlockSide neighbouring cells: a block whose box
    // misses what is drawn answers for all of its cells at once.
    struct Block {
        Vector3 low;   // the union of its cells' boxes
        Vector3 high;
        uint32_t firstCell = 0;  // its cells, contiguous in cells
        uint32_t cellCount = 0;
    };
    static constexpr int64_t kBlockSide = 8;
    std::vector<Block> blocks;

    // What a user of the index keeps beside it, made from the same state of
    // the layer: dropped whenever the index is built again, so that it is
    // never older than the index.
    struct Companion {
        virtual ~Companion() = default;
    };
    mutable std::unique_ptr<Companion> companion;

    // What it was built from.
    uint64_t builtAt = 0;
    int64_t key = 0;
    uint8_t (*test)(const Objex*, Vector3*, Vector3*) = nullptr;
    bool built = false;
};

// What the builder's test answers for one object.
enum BoxIndexClass : uint8_t {
    kBoxIndexPassable = 1,  // low and high are set to a box that holds all it draws
    kBoxIndexMarked = 2,
};
using BoxIndexTest = uint8_t (*)(const Objex* object, Vector3* low, Vector3* high);

// The layer's index for the test and a key of what the test reads besides the
// object (the shown plans), built again first when the model changed since,
// or when it was built for another test or key. Null without a layer or when
// the memory cannot be had.
const LayerBoxIndex* CurrentLayerBoxIndex(Layer* layer, int64_t key, BoxIndexTest test);

// Frees a layer's index (the layer's deleter calls it).
void DisposeLayerBoxIndex(LayerBoxIndex* index);

// How many times an index was built, for the tests that check it is kept.
uint64_t LayerBoxIndexBuildCount();
