#include "engine/model/block_room.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
constexpr std::size_t kBlocksPerStretch = BlockRoom::kStretchBytes / BlockRoom::kBlockBytes;
static_assert(kBlocksPerStretch == 32);
constexpr uint32_t kAllFree = ~uint32_t{0};

struct Stretch {
    uintptr_t start;
    uint32_t free;  // a bit for each block not handed out
};

struct Room {
    std::vector<Stretch> stretches;
    std::size_t idle = 0;  // stretches with every block free
};

Room& TheRoom()
{
    static Room room;
    return room;
}

// The first block of a new stretch, or null when the system gives none.
void* NewStretch(Room& room)
{
#if defined(__linux__)
    try {
        room.stretches.reserve(room.stretches.size() + 1);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // Twice the size, so that a whole aligned stretch lies inside.
    const std::size_t asked = 2 * BlockRoom::kStretchBytes;
    void* mapped = ::mmap(nullptr, asked, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const uintptr_t from = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t start = (from + BlockRoom::kStretchBytes - 1) & ~uintptr_t{BlockRoom::kStretchBytes - 1};
    const uintptr_t end = start + BlockRoom::kStretchBytes;
    if (start > from)
        ::munmap(mapped, start - from);
    if (end < from + asked)
        ::munmap(reinterpret_cast<void*>(end), from + asked - end);
#if defined(MADV_HUGEPAGE)
    ::madvise(reinterpret_cast<void*>(start), BlockRoom::kStretchBytes, MADV_HUGEPAGE);
#endif
    room.stretches.push_back({start, kAllFree & ~uint32_t{1}});
    return reinterpret_cast<void*>(start);
#else
    (void)room;
    return nullptr;
#endif
}

// Idle stretches beyond as many as are in use go back to the system.
void ReleaseIdle(Room& room)
{
#if defined(__linux__)
    for (std::size_t i = room.stretches.size(); i-- > 0 && room.idle > room.stretches.size() - room.idle;) {
        if (room.stretches[i].free != kAllFree)
            continue;
        ::munmap(reinterpret_cast<void*>(room.stretches[i].start), BlockRoom::kStretchBytes);
        room.stretches.erase(room.stretches.begin() + static_cast<std::ptrdiff_t>(i));
        --room.idle;
    }
#else
    (void)room;
#endif
}
}  // namespace

void* BlockRoom::Take()
{
    Room& room = TheRoom();
    for (Stretch& stretch : room.stretches) {
        if (stretch.free != 0) {
            if (stretch.free == kAllFree)
                --room.idle;
            const int index = __builtin_ctz(stretch.free);
            stretch.free &= ~(uint32_t{1} << index);
            return reinterpret_cast<void*>(stretch.start + static_cast<uintptr_t>(index) * kBlockBytes);
        }
    }
    if (void* block = NewStretch(room))
        return block;
    return std::aligned_alloc(kBlockBytes, kBlockBytes);
}

void BlockRoom::GiveBack(void* block)
{
    if (!block)
        return;
    Room& room = TheRoom();
    const uintptr_t at = reinterpret_cast<uintptr_t>(block);
    const uintptr_t start = at & ~uintptr_t{kStretchBytes - 1};
    for (Stretch& stretch : room.stretches) {
        if (stretch.start != start)
            continue;
        stretch.free |= uint32_t{1} << ((at - start) / kBlockBytes);
        if (stretch.free == kAllFree) {
            ++room.idle;
            ReleaseIdle(room);
        }
        return;
    }
    std::free(block);
}

std::size_t BlockRoom::Stretches() { return TheRoom().stretches.size(); }

std::size_t BlockRoom::IdleStretches() { return TheRoom().idle; }
