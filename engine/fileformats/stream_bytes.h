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
        if (bytes >= kPageStartFrom)
            return static_cast<T*>(::operator new(bytes, std::align_val_t{kPageBytes}));
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* room, std::size_t count) noexcept
    {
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
