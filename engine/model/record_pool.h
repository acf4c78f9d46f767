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
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define DOMISTO_POOL_USES_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOMISTO_POOL_USES_HEAP 1
#endif
#endif

class RecordPool {
public:
    // Records are aligned to 8 bytes. A record's block is found from its
    // address alone (blocks are aligned to their size): nothing is kept
    // beside a record, so a point fills its three lines exactly and letting
    // a record go reads none of its own lines.
    constexpr explicit RecordPool(std::size_t recordSize)
        : slotSize_(SlotSize(recordSize)),
          capacity_(static_cast<uint32_t>((kBlockBytes - kHeaderBytes) / slotSize_)),
          askLines_(static_cast<uint32_t>(AskLines(slotSize_))),
          aheadBytes_(kAheadSlots * slotSize_)
    {
    }

    // Room for one record, uninitialised, or null without memory.
    [[gnu::always_inline]] void* Take()
    {
#ifndef DOMISTO_POOL_USES_HEAP
        // A read takes record after record from the block at hand: popped
        // from the records given back to it (those of the design an open
        // replaced), or carved from its fresh room. Those steps inline, what
        // TakeAny would do in that state (no loan open, nothing given back
        // to another block since).
        if (Block* block = taking_) {
            if (void* record = block->freeList) {
                block->freeList = *static_cast<void**>(record);
                ++block->live;
                if (block->freeList)
                    AskFor(block->freeList);
                return record;
            }
            if (block->carved < capacity_)
                return Carve(block);
        }
#endif
        return TakeAny();
    }
    // Returns a record's room to the pool; null is ignored.
    void GiveBack(void* record) { GiveBackAsking<0>(record); }
    // GiveBack for a record of this pool's type, whose size then counts the
    // lines asked for ahead where it is compiled: a design's dispose gives
    // back all its records so, and looking the count up cost a jump each.
    // (A record of another size would only aim the hint wrong.)
    template <typename Record>
    [[gnu::always_inline]] void GiveBackRecord(Record* record)
    {
        static_assert(!std::is_void_v<Record>);
        GiveBackAsking<SlotSize(sizeof(Record))>(record);
    }

    // The room of a record of a design freed whole (DeleteDesignObjects),
    // let go without writing into it: its block's count drops, and the
    // block goes back whole with its last record. Such a design's records
    // lie in blocks of their own (a read takes them in a fresh run), and
    // linking each one for reuse would write a line of every record of a
    // large design only for its block to go back. Where a block holds
    // records of others too, the room stays out of use until they go as
    // well. The block at hand is given back to as usual (it is never given
    // back whole while it is at hand). kAskAhead: what DesignAsksAhead()
    // said when the design began to go, asked once for all its records.
    template <bool kAskAhead, typename Record>
    [[gnu::always_inline]] void LetGoRecord(Record* record)
    {
        static_assert(!std::is_void_v<Record>);
#ifndef DOMISTO_POOL_USES_HEAP
        if (record) {
            Block* block = BlockOf(record);
            if (block->live > 1 && block != current_) {
                if constexpr (kAskAhead)
                    AskRecordLater<SlotSize(sizeof(Record))>(block, record);
                --block->live;
                return;
            }
        }
#endif
        GiveBackRecord(record);
    }

    // Records out of use but not given back, linked through the pointer at
    // `linkOffset` in each: Take hands them out in that order before any other
    // room until EndLoan gives back those left. They stay counted in their
    // blocks meanwhile. One loan at a time: false (and nothing lent) while
    // one is open.
    bool Lend(void* first, std::size_t linkOffset);
    void EndLoan();
    bool Lending() const { return lent_ != nullptr; }

    // While a run is open, records are taken only from blocks made during
    // it; room given back to older blocks waits until the run ends. A design
    // read while the one it replaces is still held then lies in blocks of its
    // own, and freeing the old design releases the old blocks whole. Without
    // runs, each read would fill the holes the design before left among the
    // old one's records: the blocks shared by two designs would never empty,
    // one more each read, and every later read would take its records from
    // scattered free lists. One run at a time: false while one is open.
    bool BeginFreshRun();
    void EndFreshRun();

    // Whether records given back ask for the lines of those given back after
    // them (AskForLater): while the pools hold few blocks together, their
    // records stay in the cache.
    static bool AsksAhead() { return sAllBlocks >= kAskAheadFromBlocks; }
    // AsksAhead for all the records of a design freed whole, asked before
    // the first goes. The pools then hold it and the design that replaced
    // it, and hold fewer blocks as it goes: where the two hold twice the
    // blocks AsksAhead asks from, it would ask for most of its records.
    static bool DesignAsksAhead() { return sAllBlocks >= 2 * kAskAheadFromBlocks; }

    // Blocks held, by this pool and by all pools together (tests look at them).
    std::size_t BlockCount() const { return blocks_; }
    static std::size_t AllBlockCount() { return sAllBlocks; }

    static constexpr std::size_t kBlockBytes = 64 * 1024;

private:
    static constexpr std::size_t kAlign = 8;
    static constexpr std::size_t kHeaderBytes = 64;

    // The header of a block; the slots follow it, one record each.
    struct Block {
        Block* prev;
        Block* next;
        void* freeList;  // records given back, linked through their first word
        uint32_t carved;  // slots carved so far
        uint32_t live;
        uint32_t run;  // the fresh run it was made in
        uint8_t listed;  // which list of blocks with room given back it is on
    };
    // Block::listed: on none, on partial_, on heldBack_.
    static constexpr uint8_t kUnlisted = 0;
    static constexpr uint8_t kWithRoom = 1;
    static constexpr uint8_t kHeldBack = 2;

    static constexpr std::size_t SlotSize(std::size_t recordSize)
    {
        return (recordSize + kAlign - 1) / kAlign * kAlign;
    }
    // The record's size in lines where every slot starts a line (the header
    // fills one), else one line more, since such a record seldom does.
    static constexpr std::size_t AskLines(std::size_t slotSize)
    {
        static_assert(kHeaderBytes % 64 == 0);
        return slotSize % 64 == 0 ? slotSize / 64 : (slotSize + 63) / 64 + 1;
    }
    // The block a record was taken from (BlockRoom gives blocks aligned to
    // their size, and a record never starts a block: its header does).
    [[gnu::always_inline]] static Block* BlockOf(const void* record)
    {
        return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(record) & ~uintptr_t{kBlockBytes - 1});
    }

    void* TakeAny();
    void GiveBackAny(void* record);
    // TakeAny's and GiveBackAny's steps, before the Retake that follows them.
    void* TakeAnyStep();
    void GiveBackAnyStep(void* record);
    // Freeing a design gives back record after record of blocks already
    // listed with room (never the block at hand): that step inline, what
    // GiveBackAny would do in that state. kSlot is the record's slot size
    // where the caller knows it, 0 for this pool's. No lambda or call for
    // the ask ahead: one that only prefetches counts as free of effects,
    // and the compiler drops it before inlining it.
    template <std::size_t kSlot>
    [[gnu::always_inline]] void GiveBackAsking(void* record)
    {
#ifndef DOMISTO_POOL_USES_HEAP
        if (record) {
            Block* block = BlockOf(record);
            if (block->listed == kWithRoom && block->live > 1) {
                if constexpr (kSlot == 0)
                    AskForLater(block, record);
                else
                    AskForLaterSized<kSlot>(block, record);
                --block->live;
                *static_cast<void**>(record) = block->freeList;
                block->freeList = record;
                recent_ = block;
                taking_ = nullptr;
                return;
            }
        }
#endif
        GiveBackAny(record);
    }
    // The next slot never handed out of a block with room for it.
    void* Carve(Block* block)
    {
        char* slot = reinterpret_cast<char*>(block) + kHeaderBytes + block->carved * slotSize_;
        ++block->carved;
        ++block->live;
        return slot;
    }
    void Unlist(Block* block);
    void List(Block* block, uint8_t list);
    // A block's free list runs through records given back long ago, out of
    // the cache: the next one (all its lines) is asked for while the one
    // taken before it is filled (AskLines of them).
    // Unrolled: a loop over the lines cost more than the pop.
    // Always inline: a call doing nothing but prefetches counts as free of
    // effects, and the compiler drops it where it is not inlined early.
    [[gnu::always_inline]] void AskFor(const void* record) const
    {
        const char* const bytes = static_cast<const char*>(record);
        switch (askLines_) {
        default:
            for (uint32_t line = 8; line < askLines_; ++line)
                __builtin_prefetch(bytes + line * 64, 1);
            [[fallthrough]];
        case 8: __builtin_prefetch(bytes + 7 * 64, 1); [[fallthrough]];
        case 7: __builtin_prefetch(bytes + 6 * 64, 1); [[fallthrough]];
        case 6: __builtin_prefetch(bytes + 5 * 64, 1); [[fallthrough]];
        case 5: __builtin_prefetch(bytes + 4 * 64, 1); [[fallthrough]];
        case 4: __builtin_prefetch(bytes + 3 * 64, 1); [[fallthrough]];
        case 3: __builtin_prefetch(bytes + 2 * 64, 1); [[fallthrough]];
        case 2: __builtin_prefetch(bytes + 64, 1); [[fallthrough]];
        case 1: __builtin_prefetch(bytes, 1);
        }
    }

    // A design is freed in the order it was made in, which is the order its
    // records were carved from their blocks: the record kAheadSlots on in the
    // block is freed soon after this one, and its lines are asked for now.
    // The walks that free a design follow links to records out of the cache,
    // one wait each, where this asks for them far enough ahead. Only a hint:
    // a record out of that order costs a prefetch of lines no one reads.
    // The pools share the cache: while they hold fewer blocks together,
    // their records stay in it, and there the prefetches would only cost
    // their instructions. Counted over all pools, since the records of a
    // small pool (the trims, the doors) are pushed out by the others'.
    [[gnu::always_inline]] void AskForLater(const Block* block, const void* record) const
    {
        if (sAllBlocks < kAskAheadFromBlocks)
            return;
        const char* const later = static_cast<const char*>(record) + aheadBytes_;
        if (later < reinterpret_cast<const char*>(block) + kBlockBytes)
            AskFor(later);
    }
    // AskForLater for records in slots of kSlot bytes: the same lines.
    template <std::size_t kSlot>
    [[gnu::always_inline]] static void AskForLaterSized(const Block* block, const void* record)
    {
        if (AsksAhead())
            AskRecordLater<kSlot>(block, record);
    }
    // Its asks, whatever the pools hold.
    template <std::size_t kSlot>
    [[gnu::always_inline]] static void AskRecordLater(const Block* block, const void* record)
    {
        const char* const later = static_cast<const char*>(record) + kAheadSlots * kSlot;
        if (later < reinterpret_cast<const char*>(block) + kBlockBytes) {
            [&]<std::size_t... Line>(std::index_sequence<Line...>) __attribute__((always_inline)) {
                (__builtin_prefetch(later + Line * 64, 1), ...);
            }(std::make_index_sequence<AskLines(kSlot)>{});
        }
    }
    static constexpr std::size_t kAheadSlots = 8;
    static constexpr std::size_t kAskAheadFromBlocks = 128;
    // Blocks held by all pools.
    static inline std::size_t sAllBlocks = 0;

    std::size_t slotSize_;
    uint32_t capacity_;  // records a block holds
    uint32_t askLines_;  // lines AskFor asks for
    std::size_t aheadBytes_;  // how far on AskForLater asks
    // The block at hand while no loan is open and no record went back to
    // another: Take's own step takes from it (null: TakeAny decides). Set
    // again (Retake) wherever one of the three changes.
    void Retake() { taking_ = !lent_ && !recent_ ? current_ : nullptr; }
    Block* taking_ = nullptr;
    Block* current_ = nullptr;  // where records are taken from
    Block* partial_ = nullptr;  // other blocks with room given back
    Block* recent_ = nullptr;   // the one of them a record went back to last
    Block* heldBack_ = nullptr;  // blocks older than the open run, with room
    uint32_t run_ = 0;           // the run open, or the last one
    bool inRun_ = false;
    void* lent_ = nullptr;      // the next record on loan
    std::size_t lentLink_ = 0;
    std::size_t blocks_ = 0;
};

// Zeroes a record's bytes with 16-byte stores one after another. Zeroing
// it as value-initialisation does compiles to a string store, whose start-up
// cost a record of a few hundred bytes does not pay back and which is slower
// still on room out of the cache (the records a replaced design gave back).
template <typename Record>
[[gnu::always_inline]] inline void ZeroRecord(Record* record)
{
    static_assert(std::is_trivially_copyable_v<Record> && sizeof(Record) >= 16);
    constexpr std::size_t kSize = sizeof(Record);
    using Chunk = unsigned char __attribute__((vector_size(16)));
    unsigned char* const bytes = reinterpret_cast<unsigned char*>(record);
    const Chunk zero{};
    [&]<std::size_t... Chunks>(std::index_sequence<Chunks...>) __attribute__((always_inline)) {
        (std::memcpy(bytes + Chunks * 16, &zero, 16), ...);
    }(std::make_index_sequence<kSize / 16>{});
    if constexpr (kSize % 16 != 0)
        std::memcpy(bytes + kSize - 16, &zero, 16);  // the tail, overlapping the last chunk
}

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

// A fresh run (RecordPool::BeginFreshRun) of the model's pools below while
// it lives: a design read aside takes no room among the records of the
// design it replaces.
class FreshRecordRoom {
public:
    FreshRecordRoom();
    ~FreshRecordRoom();
    FreshRecordRoom(const FreshRecordRoom&) = delete;
    FreshRecordRoom& operator=(const FreshRecordRoom&) = delete;

private:
    bool open_ = false;
};

// The pools of points, of objects, of wall trim records, of door and
// window records and of texts' fonts. Made in record_pool.cpp, which knows
// the records' sizes; found here without a call, as the read and the
// dispose ask for them for every object.
extern constinit RecordPool gPointPool;
extern constinit RecordPool gObjectPool;
extern constinit RecordPool gTrimRecordPool;
extern constinit RecordPool gAttachmentRecordPool;
extern constinit RecordPool gFontRecordPool;
inline RecordPool& PointPool() { return gPointPool; }
inline RecordPool& ObjectPool() { return gObjectPool; }
inline RecordPool& TrimRecordPool() { return gTrimRecordPool; }
inline RecordPool& AttachmentRecordPool() { return gAttachmentRecordPool; }
inline RecordPool& FontRecordPool() { return gFontRecordPool; }
