/*
 * Carves fixed-size records out of 64 KiB blocks and takes them back, finding a record's block by
 * masking its address. Take uses the block at hand inline; TakeAny covers the rest, trying in
 * order the loan, the block last given back to, the current block, a listed block and a new one.
 * taking_ sums up that state, so a change to lent_, recent_ or current_ must be followed by Retake
 * or clear taking_. A fresh run parks older blocks on heldBack_ until it ends. Two guard classes
 * open loans and runs, and the record types' operator new and delete draw on the pools.
 */
#include "engine/model/record_pool.h"

#include "engine/model/block_room.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"

#include <span>
#include <cstddef>
#include <cstdlib>
#include <new>

// BlockOf clears the low 16 bits of an address to reach the header, which works only if
// BlockRoom's blocks have this very size.
static_assert(RecordPool::kBlockBytes == BlockRoom::kBlockBytes);
static_assert(alignof(Poinz) <= 8 && alignof(Objex) <= 8 && alignof(TrimRecord) <= 8 &&
              alignof(AttachmentRecord) <= 8 && alignof(LOGFONT) <= 8);

// A block without a prev is the head of the list that listed names, so listed must still be set
// while the links are mended.
void RecordPool::Unlist(Block* block)
{
    if (block->listed == kUnlisted)
        return;
    (block->prev ? block->prev->next : block->listed == kWithRoom ? partial_ : heldBack_) = block->next;
    if (block->next)
        block->next->prev = block->prev;
    block->prev = block->next = nullptr;
    block->listed = kUnlisted;
}

void RecordPool::List(Block* block, uint8_t list)
{
    Block*& head = list == kWithRoom ? partial_ : heldBack_;
    block->prev = nullptr;
    block->next = head;
    if (head)
        head->prev = block;
    head = block;
    block->listed = list;
}

namespace {
void* LinkAt(void* record, std::size_t offset) { return *reinterpret_cast<void**>(static_cast<char*>(record) + offset); }
}  // namespace

bool RecordPool::Lend(void* first, std::size_t linkOffset)
{
    if (lent_ || !first)
        return false;
    lent_ = first;
    lentLink_ = linkOffset;
    // Clears taking_, so the inline Take cannot pass over the loan.
    Retake();
    AskFor(first);
    return true;
}

void RecordPool::EndLoan()
{
    while (void* record = lent_) {
        // The link is read first, since GiveBack may write its free-list link over the record.
        lent_ = LinkAt(record, lentLink_);
        GiveBack(record);
    }
    Retake();
}

#ifdef DOMISTO_POOL_USES_HEAP

bool RecordPool::BeginFreshRun()
{
    if (inRun_)
        return false;
    inRun_ = true;
    return true;
}

void RecordPool::EndFreshRun() { inRun_ = false; }

void* RecordPool::TakeAny()
{
    if (void* record = lent_) {
        lent_ = LinkAt(record, lentLink_);
        return record;
    }
    return ::operator new(slotSize_, std::nothrow);
}

void RecordPool::GiveBackAny(void* record) { ::operator delete(record); }

#else

bool RecordPool::BeginFreshRun()
{
    if (inRun_)
        return false;
    inRun_ = true;
    // Blocks made from here on carry the new number; a block with another one counts as older.
    ++run_;
    recent_ = nullptr;
    // Every block held now is older than the run: its room waits.
    while (Block* block = partial_) {
        Unlist(block);
        List(block, kHeldBack);
    }
    if (Block* block = current_) {
        current_ = nullptr;
        // An empty block goes back now, because GiveBackAnyStep spares it while it is current. A
        // full one goes on no list.
        if (block->live == 0) {
            block->~Block();
            BlockRoom::GiveBack(block);
            --blocks_;
            --sAllBlocks;
        } else if (block->freeList || block->carved < capacity_) {
            List(block, kHeldBack);
        }
    }
    Retake();
    return true;
}

void RecordPool::EndFreshRun()
{
    if (!inRun_)
        return;
    inRun_ = false;
    while (Block* block = heldBack_) {
        Unlist(block);
        List(block, kWithRoom);
    }
}

void* RecordPool::TakeAny()
{
    void* const record = TakeAnyStep();
    Retake();
    return record;
}

void* RecordPool::TakeAnyStep()
{
    static_assert(sizeof(Block) <= kHeaderBytes);
    if (void* record = lent_) {
        lent_ = LinkAt(record, lentLink_);
        if (lent_)
            AskFor(lent_);
        return record;
    }
    // The record given back last is handed out first: a build that frees one
    // piece and makes the next takes room still in the cache.
    if (Block* recent = recent_) {
        void* record = recent->freeList;
        recent->freeList = *static_cast<void**>(record);
        ++recent->live;
        if (!recent->freeList) {
            Unlist(recent);
            recent_ = nullptr;
        }
        return record;
    }
    Block* block = current_;
    if (!block || (!block->freeList && block->carved == capacity_)) {
        if (partial_) {
            block = partial_;
            Unlist(block);
        } else {
            void* room = BlockRoom::Take();
            if (!room)
                return nullptr;
            block = new (room) Block{};
            block->run = run_;
            ++blocks_;
            ++sAllBlocks;
        }
        current_ = block;
    }
    // Without a free list the block still has a slot to carve: it is new, or it passed the test
    // above, or it was listed for its uncarved room.
    if (!block->freeList)
        return Carve(block);
    void* record = block->freeList;
    block->freeList = *static_cast<void**>(record);
    ++block->live;
    if (block->freeList)
        AskFor(block->freeList);
    return record;
}

void RecordPool::GiveBackAny(void* record)
{
    GiveBackAnyStep(record);
    Retake();
}

void RecordPool::GiveBackAnyStep(void* record)
{
    if (!record)
        return;
    Block* block = BlockOf(record);
    AskForLater(block, record);
    // Once the block is gone its record must not be written to, hence the return before the link
    // is stored. The block at hand stays even with 0 live records.
    if (--block->live == 0 && block != current_) {
        if (block == recent_)
            recent_ = nullptr;
        Unlist(block);
        block->~Block();
        BlockRoom::GiveBack(block);
        --blocks_;
        --sAllBlocks;
        return;
    }
    *static_cast<void**>(record) = block->freeList;
    block->freeList = record;
    // With run_ raised from 0 to 1, a record of a block stamped 0 is linked in, but the block
    // waits on heldBack_, where TakeAnyStep does not look.
    if (inRun_ && block->run != run_) {
        // Not taken again before the run ends.
        if (block->listed == kUnlisted)
            List(block, kHeldBack);
        return;
    }
    recent_ = block == current_ ? nullptr : block;
    if (block != current_ && block->listed == kUnlisted)
        List(block, kWithRoom);
}

#endif

// The points are cut from the object before they are lent, so it does not point at room being
// handed out again. If a loan is already open, the object keeps its points.
PointRoomLoan::PointRoomLoan(Objex* object)
{
    if (!object || !object->firstPoint || object->type == kWallObj || PointPool().Lending())
        return;
    NoteModelChanged();
    Poinz* first = object->firstPoint;
    object->firstPoint = nullptr;
    object->lastPointHint = nullptr;
    object->pointCount = 0;
    open_ = PointPool().Lend(first, offsetof(Poinz, next));
}

PointRoomLoan::~PointRoomLoan()
{
    if (open_)
        PointPool().EndLoan();
}

namespace {
// The pools a read fills; the first one's answer opens the run for all.
RecordPool* const kFreshRunPools[] = {&PointPool(), &ObjectPool(), &TrimRecordPool(), &AttachmentRecordPool(),
                                      &FontRecordPool()};
}  // namespace

FreshRecordRoom::FreshRecordRoom()
{
    // A nested guard gets false here, and its destructor then leaves the outer run open.
    open_ = kFreshRunPools[0]->BeginFreshRun();
    if (!open_)
        return;
    for (RecordPool* pool : std::span(kFreshRunPools).subspan(1))
        pool->BeginFreshRun();
}

FreshRecordRoom::~FreshRecordRoom()
{
    if (!open_)
        return;
    for (RecordPool* pool : kFreshRunPools)
        pool->EndFreshRun();
}

// With 192-byte slots, for example, a block holds (65536 - 64) / 192 = 341 records.
constinit RecordPool gPointPool(sizeof(Poinz));
constinit RecordPool gObjectPool(sizeof(Objex));
constinit RecordPool gTrimRecordPool(sizeof(TrimRecord));
constinit RecordPool gAttachmentRecordPool(sizeof(AttachmentRecord));
constinit RecordPool gFontRecordPool(sizeof(LOGFONT));

namespace {
// Never a larger size: nothing derives from a pooled record.
void* PooledRoom(RecordPool& pool, std::size_t size, std::size_t recordSize) noexcept
{
    // A mismatched size yields null, so a larger derived class fails to allocate instead of
    // overrunning its slot.
    return size == recordSize ? pool.Take() : nullptr;
}

// A throwing operator new must not return null: the new expression would construct there without
// checking.
void* RoomOrThrow(void* room)
{
    if (!room)
        throw std::bad_alloc();
    return room;
}
}  // namespace

void* TrimRecord::operator new(std::size_t size)
{
    return RoomOrThrow(PooledRoom(TrimRecordPool(), size, sizeof(TrimRecord)));
}

void* TrimRecord::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return PooledRoom(TrimRecordPool(), size, sizeof(TrimRecord));
}

void TrimRecord::operator delete(void* record) noexcept { TrimRecordPool().GiveBack(record); }

void* AttachmentRecord::operator new(std::size_t size)
{
    return RoomOrThrow(PooledRoom(AttachmentRecordPool(), size, sizeof(AttachmentRecord)));
}

void AttachmentRecord::operator delete(void* record) noexcept { AttachmentRecordPool().GiveBack(record); }

void* LOGFONT::operator new(std::size_t size)
{
    return RoomOrThrow(PooledRoom(FontRecordPool(), size, sizeof(LOGFONT)));
}

// As this form is noexcept, a null from it makes the new expression yield null and skip
// construction.
void* LOGFONT::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return PooledRoom(FontRecordPool(), size, sizeof(LOGFONT));
}

void LOGFONT::operator delete(void* font) noexcept { FontRecordPool().GiveBack(font); }
