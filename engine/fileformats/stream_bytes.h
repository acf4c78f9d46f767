#pragma once
// The room the byte stream takes a file into.
//
// A large room starts on a page boundary. The system copies a file into it
// page by page, and where the target lies a few bytes further into its page
// than the source does (the heap's own large blocks start 16 bytes in), each
// load of the copy waits on the store just before it to the same place in a
// page: the copy of a large design ran at half speed.
//
// Bytes a resize adds are not zeroed: the stream's reader writes every byte
// it keeps before anything reads it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Ends the copy of a file read in pieces that runs into `room`, if one does:
// a room is never given up while a copy still writes into it.
void StopCopyIntoRoom(const void* room) noexcept;

template <typename T>
struct StreamRoomAllocator {
    using value_type = T;

    static constexpr std::size_t kPageBytes = 4096;
    // Smaller rooms come from the heap as any: a page boundary would cost
    // them more room than they hold, and their copy is short.
    static constexpr std::size_t kPageStartFrom = 64 * 1024;

    StreamRoomAllocator() = default;
    template <typename U>
    constexpr StreamRoomAllocator(const StreamRoomAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        const std::size_t bytes = count * sizeof(T);
        if (bytes >= kPageStartFrom) {
            T* room = static_cast<T*>(::operator new(bytes, std::align_val_t{kPageBytes}));
            AskForLargePages(room, bytes);
            return room;
        }
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* room, std::size_t count) noexcept
    {
        StopCopyIntoRoom(room);
        if (count * sizeof(T) >= kPageStartFrom)
            ::operator delete(room, std::align_val_t{kPageBytes});
        else
            ::operator delete(room);
    }

    // Default-initialised: a byte added by a resize keeps whatever the room held.
    template <typename U>
    void construct(U* at) noexcept
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(static_cast<Args&&>(args)...);
    }

private:
    // A room of several large pages is asked for in them before the copy
    // first touches it: the copy and the reader then cross a few pages
    // instead of thousands. Only a hint; the room is the same.
    static void AskForLargePages(T* room, std::size_t bytes)
    {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
        const uintptr_t from = (reinterpret_cast<uintptr_t>(room) + kLargePage - 1) & ~(kLargePage - 1);
        const uintptr_t to = (reinterpret_cast<uintptr_t>(room) + bytes) & ~(kLargePage - 1);
        if (to > from)
            ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
        (void)room;
        (void)bytes;
#endif
    }

public:
    friend constexpr bool operator==(const StreamRoomAllocator&, const StreamRoomAllocator&) noexcept { return true; }
};

// The bytes of the stream's file input, set from and compared with plain byte
// vectors.
class StreamBytes : public std::vector<uint8_t, StreamRoomAllocator<uint8_t>> {
public:
    using Base = std::vector<uint8_t, StreamRoomAllocator<uint8_t>>;
    using Base::Base;
    using Base::operator=;

    StreamBytes& operator=(const std::vector<uint8_t>& bytes)
    {
        assign(bytes.begin(), bytes.end());
        return *this;
    }
    friend bool operator==(const StreamBytes& held, const std::vector<uint8_t>& bytes)
    {
        return held.size() == bytes.size() && (held.empty() || std::memcmp(held.data(), bytes.data(), held.size()) == 0);
    }
};
