#pragma once
// Storage for the model's many small records (points, objects).
//
// A design holds hundreds of thousands of points and objects, and opening a
// file makes all of them at once and frees the ones of the design it
// replaces. Taken one by one from the general heap they end up scattered, and
// freeing them merges free space record by record. A pool carves records of
// one size from 64 KiB blocks instead: a design read in one go lies in order,
// a record given back returns to its block (and is the next one handed out),
// and a block whose records are all given back goes back to the heap (all but
// the one records are taken from), so a closed design keeps no memory.
//
// Only the model's create and dispose functions use a pool (ownership stays
// with them). Not thread-safe: the model is used from one thread. Under
// AddressSanitizer every record is a plain heap allocation, so that use after
// free and leaks are still found.

#include <cstddef>
#include <cstdint>

class RecordPool {
public:
    // Records are aligned to 8 bytes (each is preceded by its block's address).
    constexpr explicit RecordPool(std::size_t recordSize)
        : slotSize_(kPrefix + (recordSize + kPrefix - 1) / kPrefix * kPrefix),
          capacity_(static_cast<uint32_t>((kBlockBytes - kHeaderBytes) / slotSize_))
    {
    }

    // Room for one record, uninitialised, or null without memory.
    void* Take();
    // Returns a record's room to the pool; null is ignored.
    void GiveBack(void* record);

    // Blocks held (tests look at them).
    std::size_t BlockCount() const { return blocks_; }

    static constexpr std::size_t kBlockBytes = 64 * 1024;

private:
    static constexpr std::size_t kPrefix = 8;
    static constexpr std::size_t kHeaderBytes = 64;
    struct Block;

    void Unlist(Block* block);

    std::size_t slotSize_;
    uint32_t capacity_;  // records a block holds
    Block* current_ = nullptr;  // where records are taken from
    Block* partial_ = nullptr;  // other blocks with room given back
    Block* recent_ = nullptr;   // the one of them a record went back to last
    std::size_t blocks_ = 0;
};

// The pools of points, of objects, of wall trim records and of door and
// window records.
RecordPool& PointPool();
RecordPool& ObjectPool();
RecordPool& TrimRecordPool();
RecordPool& AttachmentRecordPool();
