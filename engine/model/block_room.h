#pragma once
// The room of the record pools' blocks (record_pool.h), in stretches of one
// large page each.
//
// A large design's records lie in thousands of blocks over tens of MB, and the
// walks over it (a read's measure of its walls, the freeing of the design it
// replaces) reach a new page every few records: with the system's small pages
// most of those steps wait on the address translation too. A stretch is asked
// for in large pages before anything touches it.
//
// A stretch whose blocks are all given back is kept while no more stretches
// are idle than are in use: an open frees the replaced design just after
// reading the new one, and the next open takes that room again without the
// system clearing it afresh. The others go back to the system, so that once
// nothing is in use nothing is held. Where no stretch can be had, a block is
// the heap's, aligned all the same. Main thread only, as the pools.

#include <cstddef>

class BlockRoom {
public:
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    static constexpr std::size_t kStretchBytes = std::size_t{2} << 20;

    // Room for one block, aligned to its size, or null without memory.
    static void* Take();
    // Returns a block Take gave; null is ignored.
    static void GiveBack(void* block);

    // Stretches held, and those of them with no block in use (tests look at them).
    static std::size_t Stretches();
    static std::size_t IdleStretches();
};
