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

    // Records out of use but not given back, linked through the pointer at
    // `linkOffset` in each: Take hands them out in that order before any other
    // room until EndLoan gives back those left. They stay counted in their
    // blocks meanwhile. One loan at a time: false (and nothing lent) while
    // one is open.
    bool Lend(void* first, std::size_t linkOffset);
    void EndLoan();
    bool Lending() const { return lent_ != nullptr; }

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
    void* lent_ = nullptr;      // the next record on loan
    std::size_t lentLink_ = 0;
    std::size_t blocks_ = 0;
};

struct Objex;

// While one lives, the points taken off an object are the room the next
// points are made in, in the object's order; those not used go back to the
// pool at its end. A piece made again where an old one was writes over the
// old one's points, each line touched once, instead of freeing them record by
// record and taking them back. The points' values are not kept: a point made
// in this room is made as in any other. Walls' points own trim records and
// are freed as usual.
class PointRoomLoan {
public:
    explicit PointRoomLoan(Objex* object);
    ~PointRoomLoan();
    PointRoomLoan(const PointRoomLoan&) = delete;
    PointRoomLoan& operator=(const PointRoomLoan&) = delete;

private:
    bool open_ = false;
};

// The pools of points, of objects and of wall trim records.
RecordPool& PointPool();
RecordPool& ObjectPool();
RecordPool& TrimRecordPool();
