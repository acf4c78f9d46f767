#include "engine/fileformats/byte_stream.h"

#include "engine/model/globals.h"
#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

StreamBytes gInDataBuffer;
uint32_t gInDataBufferPos = 0;
std::vector<uint8_t> gOutDataBuffer;
uint8_t gUseScrap = 0;
std::vector<uint8_t> gPrivateScrap;
uint32_t gScrapIndex = 0;
int32_t sInputVersion = 0;
int16_t sInputPlatform = 0;
int32_t sWriteVersion = 11200;

namespace byte_stream_detail {
bool gOutBufferIncomplete = false;
uint8_t* gPutAt = nullptr;
uint8_t* gPutEnd = nullptr;
bool gReadFailed = false;
bool gFixedRunsOff = false;
uint32_t gInputUnloaded = 0;
// From some MB the copy of a file costs more than starting a thread to do it
// beside the parse; a piece stays in the processor's cache between its copy
// and its parse, and the largest designs are a few hundred of them.
std::size_t gPiecedInputFrom = std::size_t{4} << 20;
std::size_t gInputPieceBytes = std::size_t{256} << 10;
bool gByteShuffles = [] {
#if DOMISTO_BYTE_SHUFFLES
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") != 0;
#else
    return false;
#endif
}();
}  // namespace byte_stream_detail

using byte_stream_detail::gOutBufferIncomplete;
using byte_stream_detail::gPutAt;
using byte_stream_detail::gPutEnd;
using byte_stream_detail::gInputUnloaded;
using byte_stream_detail::gReadFailed;

namespace {

constexpr int32_t kCurrentWriteVersion = 11200;


// The buffer of a BeginFileWrite write; it keeps its room between writes.
std::vector<uint8_t> sFileBuffer;

// The replacement a BeginFileWriteTo write goes on to whenever the buffer has
// filled a piece of kWritePiece bytes; not started otherwise.
FileReplacement sReplacement;
// Small enough for the piece to stay in the processor's cache between being
// written by the stream and being copied out by the system.
constexpr std::size_t kWritePiece = std::size_t{1} << 20;

// The room of a released input, kept for the next file read so that opening a
// large design again neither faults in fresh pages nor zero-fills them: its
// bytes up to its size are stale but are overwritten by the read.
StreamBytes sSpareInput;
bool sFileWrite = false;

// The file being read in pieces. A reader of its own copies the file into
// the room it was measured into, piece after piece, while the readers of the
// stream parse the pieces before; a take that reaches past the pieces handed
// over (gInDataBuffer's bytes) waits for the next. The room never moves
// while the copy runs, and the copy ends before the room is given up.
class PiecedInput {
public:
    ~PiecedInput() { End(); }

    bool Running() const { return copier_.joinable(); }

    // Starts the copy of the bytes [from, whole) of `fd` into `room`; false
    // (nothing started) when no reader could be started.
    bool Start(int fd, uint8_t* room, uint64_t from, uint64_t whole, uint64_t piece)
    {
        stop_.store(false, std::memory_order_relaxed);
        copied_ = from;
        cutShort_ = false;
        try {
            copier_ = std::thread([this, fd, room, from, whole, piece] { Copy(fd, room, from, whole, piece); });
        } catch (const std::system_error&) {
            return false;
        }
        fd_ = fd;
        room_ = room;
        sCopyRoom = room;
        return true;
    }

    // Waits until the file's bytes up to `end` are in the room or the copy
    // has stopped short of them; answers the bytes copied from the start, and
    // whether the copy stopped short of the measured end.
    struct Copied {
        uint64_t bytes;
        bool cutShort;
    };
    Copied WaitFor(uint64_t end)
    {
        std::unique_lock<std::mutex> hold(lock_);
        copiedSome_.wait(hold, [&] { return copied_ >= end || cutShort_; });
        return {copied_, cutShort_};
    }

    const uint8_t* Room() const { return room_; }

    // Stops the copy where it is and closes the file.
    void End()
    {
        if (copier_.joinable()) {
            stop_.store(true, std::memory_order_relaxed);
            copier_.join();
        }
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        room_ = nullptr;
        sCopyRoom = nullptr;
    }

    // The room a copy runs into; null when none runs. Plain, so that a room
    // freed as the program ends finds it without the copy's state.
    static inline const void* sCopyRoom = nullptr;

private:
    void Copy(int fd, uint8_t* room, uint64_t from, uint64_t whole, uint64_t piece);
    void Publish(uint64_t copied, bool cutShort)
    {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            copied_ = copied;
            cutShort_ = cutShort;
        }
        copiedSome_.notify_all();
    }

    std::thread copier_;
    std::atomic<bool> stop_{false};
    // The bytes of the file in the room from its start, and whether the file
    // ended or failed before its measured end.
    std::mutex lock_;
    std::condition_variable copiedSome_;
    uint64_t copied_ = 0;
    bool cutShort_ = false;
    int fd_ = -1;
    uint8_t* room_ = nullptr;
};
PiecedInput sPieced;
// The piece of the file read in pieces, and its bytes in gInDataBuffer.
uint64_t sPiece = 1;
std::size_t sHandedOver = 0;
// Set once a file read in pieces could not be read to its measured end;
// every read fails from then on until the next input is taken in.
bool sInputLost = false;

void EndPiecedInput()
{
    sPieced.End();
    sInputLost = false;
    gInputUnloaded = 0;
}

// Where in sFileBuffer the value HoldLong reserved is; kNothingHeld when none.
constexpr std::size_t kNothingHeld = static_cast<std::size_t>(-1);
std::size_t sHeldAt = kNothingHeld;

void EndFileWrite()
{
    sFileWrite = false;
    gPutAt = gPutEnd = nullptr;
    sHeldAt = kNothingHeld;
    sReplacement.Abandon();
}

// The end of the room the typed values may fill while a file is written in
// pieces: the piece, or the whole buffer while a value is held (its bytes
// and those after it stay); never before the cursor.
uint8_t* RoomEndWhileReplacing()
{
    const std::size_t room = sHeldAt == kNothingHeld ? std::min(sFileBuffer.size(), kWritePiece) : sFileBuffer.size();
    return std::max(gPutAt, sFileBuffer.data() + room);
}

std::size_t FileBytesWritten() { return sFileWrite && gPutAt ? static_cast<std::size_t>(gPutAt - sFileBuffer.data()) : 0; }

// Hands the bytes written so far to the replacement and starts the buffer
// again; a failed write makes the whole write incomplete.
// A held value and the bytes after it stay, moved to the start.
void PassPieceOn()
{
    const std::size_t used = FileBytesWritten();
    const std::size_t passed = sHeldAt == kNothingHeld ? used : sHeldAt;
    if (!sReplacement.Append(std::string_view(reinterpret_cast<const char*>(sFileBuffer.data()), passed)))
        gOutBufferIncomplete = true;
    std::memmove(sFileBuffer.data(), sFileBuffer.data() + passed, used - passed);
    if (sHeldAt != kNothingHeld)
        sHeldAt = 0;
    gPutAt = sFileBuffer.data() + (used - passed);
    gPutEnd = gOutBufferIncomplete ? gPutAt : RoomEndWhileReplacing();
}

// Appends to the piece being filled, passing it on first when it is full; the
// buffer grows as it would for a whole write, but only up to a piece.
void AppendWhileReplacing(const void* source, std::size_t length)
{
    if (FileBytesWritten() + length > kWritePiece)
        PassPieceOn();
    if (gOutBufferIncomplete)
        return;
    if (length > kWritePiece && sHeldAt == kNothingHeld) {
        // Larger than a piece: straight on.
        if (!sReplacement.Append(std::string_view(static_cast<const char*>(source), length)))
            gOutBufferIncomplete = true;
        return;
    }
    const std::size_t used = FileBytesWritten();
    if (sFileBuffer.size() - used < length) {
        try {
            // Beyond a piece only while a value is held.
            const std::size_t limit = std::max(kWritePiece, used + length);
            sFileBuffer.resize(std::min(std::max(sFileBuffer.size() * 2, used + length), limit));
        } catch (const std::bad_alloc&) {
            gOutBufferIncomplete = true;
            gPutAt = gPutEnd = nullptr;
            return;
        }
    }
    gPutAt = sFileBuffer.data() + used;
    std::memcpy(gPutAt, source, length);
    gPutAt += length;
    gPutEnd = RoomEndWhileReplacing();
}

// Appends to the file buffer, growing it; a buffer that cannot grow makes the
// write incomplete.
void AppendToFileBuffer(const void* source, std::size_t length)
{
    if (sReplacement.Started()) {
        AppendWhileReplacing(source, length);
        return;
    }
    const std::size_t used = FileBytesWritten();
    if (sFileBuffer.size() - used < length) {
        try {
            sFileBuffer.resize(std::max({sFileBuffer.size() * 2, used + length, std::size_t{1} << 16}));
        } catch (const std::bad_alloc&) {
            gOutBufferIncomplete = true;
        } catch (const std::length_error&) {
            gOutBufferIncomplete = true;
        }
        gPutAt = sFileBuffer.data() + used;
        gPutEnd = gOutBufferIncomplete ? gPutAt : sFileBuffer.data() + sFileBuffer.size();
        if (gOutBufferIncomplete)
            return;
    }
    std::memcpy(gPutAt, source, length);
    gPutAt += length;
}

void ResetByteStreamGlobals()
{
    EndPiecedInput();
    StreamBytes().swap(gInDataBuffer);
    StreamBytes().swap(sSpareInput);
    gInDataBufferPos = 0;
    std::vector<uint8_t>().swap(gOutDataBuffer);
    std::vector<uint8_t>().swap(sFileBuffer);
    EndFileWrite();
    gUseScrap = 0;
    std::vector<uint8_t>().swap(gPrivateScrap);
    gScrapIndex = 0;
    sInputVersion = 0;
    sInputPlatform = 0;
    sWriteVersion = kCurrentWriteVersion;
    gReadFailed = false;
    gOutBufferIncomplete = false;
}

[[maybe_unused]] const bool sResetRegistered = RegisterGlobalsReset(&ResetByteStreamGlobals);

// Copies `length` bytes at `*cursor` of `buffer` when they are all there.
template <typename Buffer>
bool ReadFrom(const Buffer& buffer, uint32_t* cursor, void* dest, std::size_t length)
{
    const std::size_t size = buffer.size();
    if (*cursor > size || length > size - *cursor
        || uint64_t{*cursor} + length > std::numeric_limits<uint32_t>::max()) {
        gReadFailed = true;
        return false;
    }
    std::memcpy(dest, buffer.data() + *cursor, length);
    *cursor += static_cast<uint32_t>(length);
    return true;
}

void DropPrivateScrap(std::size_t length)
{
    std::vector<uint8_t>().swap(gPrivateScrap);
    // Keep the index past 0 so that the rest of this copy is dropped too
    // instead of starting a new clipboard with its beginning missing.
    const uint64_t advanced = uint64_t{gScrapIndex} + length;
    gScrapIndex = advanced > std::numeric_limits<uint32_t>::max()
                      ? std::numeric_limits<uint32_t>::max()
                      : static_cast<uint32_t>(advanced);
}

void WriteToScrap(const void* source, std::size_t length)
{
    if (gPrivateScrap.empty() && gScrapIndex != 0) {
        // An earlier part of this copy was lost.
        DropPrivateScrap(length);
        return;
    }
    const uint64_t end = uint64_t{gScrapIndex} + length;
    if (length > std::numeric_limits<uint32_t>::max() || end > std::numeric_limits<uint32_t>::max()) {
        DropPrivateScrap(length);
        return;
    }
    if (end > gPrivateScrap.size()) {
        try {
            gPrivateScrap.resize(end);
        } catch (const std::bad_alloc&) {
            DropPrivateScrap(length);
            return;
        }
    }
    std::memcpy(gPrivateScrap.data() + gScrapIndex, source, length);
    gScrapIndex = static_cast<uint32_t>(end);
}

uint32_t ByteSwap32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

}  // namespace

bool ReadSome(void* dest, std::size_t length)
{
    if (length == 0)
        return true;
    if (!dest)
        return false;
    if (gUseScrap)
        return ReadFrom(gPrivateScrap, &gScrapIndex, dest, length);
    // As ReadFrom, the next piece of a file read in pieces taken in where
    // the bytes reach past those taken in so far.
    const std::size_t size = gInDataBuffer.size();
    const uint32_t at = gInDataBufferPos;
    if (((at > size || length > size - at) && !byte_stream_detail::LoadInputFor(at, length))
        || uint64_t{at} + length > std::numeric_limits<uint32_t>::max()) {
        gReadFailed = true;
        return false;
    }
    std::memcpy(dest, gInDataBuffer.data() + at, length);
    gInDataBufferPos = at + static_cast<uint32_t>(length);
    return true;
}

void WriteSome(const void* source, std::size_t length)
{
    if (length == 0 || !source)
        return;
    if (gUseScrap) {
        WriteToScrap(source, length);
        return;
    }
    if (gOutBufferIncomplete)
        return;
    if (sFileWrite) {
        AppendToFileBuffer(source, length);
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(source);
    try {
        // Most writes are a word or two: a copy into grown room is cheaper
        // than a range insert.
        const std::size_t at = gOutDataBuffer.size();
        gOutDataBuffer.resize(at + length);
        std::memcpy(gOutDataBuffer.data() + at, bytes, length);
    } catch (const std::bad_alloc&) {
        gOutBufferIncomplete = true;
    } catch (const std::length_error&) {
        gOutBufferIncomplete = true;
    }
}

uint64_t StreamBytesLeft()
{
    const uint64_t size = gUseScrap ? gPrivateScrap.size() : GetLength();
    const uint32_t cursor = gUseScrap ? gScrapIndex : gInDataBufferPos;
    return cursor < size ? size - cursor : 0;
}

void ClearStreamReadFailure()
{
    gReadFailed = sInputLost;
}

void MarkStreamReadFailed()
{
    gReadFailed = true;
}

float SwapFloat(uint32_t bits)
{
    return std::bit_cast<float>(ByteSwap32(bits));
}

namespace {

// Reads from `offset` of the file into `to` until `length` bytes are in, the
// file ends or a read fails; answers the bytes read and whether one failed.
struct FileBytesRead {
    std::size_t got = 0;
    bool failed = false;
};
FileBytesRead ReadFileBytes(int fd, uint8_t* to, std::size_t length, uint64_t offset)
{
    FileBytesRead read;
    while (read.got < length) {
        const ssize_t n = ::pread(fd, to + read.got, length - read.got, static_cast<off_t>(offset + read.got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            read.failed = true;
            break;
        }
        if (n == 0)
            break;  // the file shrank since it was measured
        read.got += static_cast<std::size_t>(n);
    }
    return read;
}

void PiecedInput::Copy(int fd, uint8_t* room, uint64_t from, uint64_t whole, uint64_t piece)
{
    uint64_t at = from;
    while (at < whole && !stop_.load(std::memory_order_relaxed)) {
        const auto step = static_cast<std::size_t>(std::min(piece, whole - at));
        const FileBytesRead read = ReadFileBytes(fd, room + at, step, at);
        at += read.got;
        if (read.got < step) {
            Publish(at, true);
            return;
        }
        Publish(at, false);
    }
}

// Takes the file at `path` into gInDataBuffer with the cursor at 0: whole,
// or its first piece, the room for all of it and the copy of the rest under
// way when `inPieces` and the file is large enough.
bool TakeFileIntoStream(const std::filesystem::path& path, bool inPieces)
{
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The input before, if it was read in pieces, taken in whole first: it
    // stays whole if this read fails, and its copy is over.
    byte_stream_detail::LoadInputFor(0, static_cast<std::size_t>(GetLength()));

    StreamBytes content;
    content.swap(sSpareInput);
    bool ok = false;
    std::size_t size = 0;
    const std::size_t piece = std::max<std::size_t>(byte_stream_detail::gInputPieceBytes, 1);
    std::size_t first = 0;  // the bytes taken in now
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0
        && static_cast<uint64_t>(info.st_size) <= std::numeric_limits<uint32_t>::max()) {
        size = static_cast<std::size_t>(info.st_size);
        first = inPieces && size >= byte_stream_detail::gPiecedInputFrom ? std::min(size, piece) : size;
        try {
            // Too small a room goes first, so that its stale bytes are not
            // copied into the larger one.
            if (size > content.capacity())
                StreamBytes().swap(content);
            content.clear();
            content.reserve(size);
            content.resize(first);
            ok = true;
        } catch (const std::bad_alloc&) {
        } catch (const std::length_error&) {
        }
    }
    FileBytesRead read;
    if (ok)
        read = ReadFileBytes(fd, content.data(), first, 0);
    if (!ok || read.failed) {
        ::close(fd);
        content.swap(sSpareInput);
        return false;
    }
    EndPiecedInput();
    bool copying = false;
    if (read.got == first && first < size) {
        copying = sPieced.Start(fd, content.data(), first, size, piece);
        if (!copying) {
            // No reader of its own: the rest now, and a failed read fails
            // as it does whole.
            content.resize(size);
            const FileBytesRead rest = ReadFileBytes(fd, content.data() + first, size - first, first);
            read.got += rest.got;
            read.failed = rest.failed;
        }
    }
    if (!copying)
        ::close(fd);
    if (read.failed) {
        content.swap(sSpareInput);
        return false;
    }
    content.resize(read.got);

    gInDataBuffer.swap(content);
    gInDataBufferPos = 0;
    gReadFailed = false;
    content.swap(sSpareInput);  // the previous input's room
    if (copying) {
        gInputUnloaded = static_cast<uint32_t>(size - first);
        sPiece = piece;
        sHandedOver = first;
    }
    return true;
}

}  // namespace

void StopCopyIntoRoom(const void* room) noexcept
{
    if (room && room == PiecedInput::sCopyRoom)
        EndPiecedInput();
}

bool byte_stream_detail::LoadInputFor(uint32_t at, std::size_t length)
{
    const std::size_t loaded = gInDataBuffer.size();
    if (at <= loaded && length <= loaded - at)
        return true;
    if (gInputUnloaded == 0 || gUseScrap || sInputLost)
        return false;
    // The buffer was replaced some other way: its length is its own.
    if (!sPieced.Running() || gInDataBuffer.data() != sPieced.Room() || loaded != sHandedOver) {
        EndPiecedInput();
        return false;
    }
    const uint64_t whole = loaded + uint64_t{gInputUnloaded};
    if (at > whole || length > whole - at)
        return false;
    // Up to the end of a piece: where the pieces meet does not hang on how
    // far the copy has gone.
    const uint64_t end = at + length;
    const PiecedInput::Copied copied = sPieced.WaitFor(end);
    const uint64_t pieceEnd = std::min(whole, (end + sPiece - 1) / sPiece * sPiece);
    const auto bytes = static_cast<std::size_t>(std::min(copied.bytes, pieceEnd));
    gInDataBuffer.resize(bytes);  // within its room: nothing moves
    sHandedOver = bytes;
    gInputUnloaded = static_cast<uint32_t>(whole - bytes);
    const bool there = at <= bytes && length <= bytes - at;
    if (copied.cutShort && !there) {
        // Shrunk or unreadable: the missing bytes fail every take that
        // reaches them, and the stream stays failed.
        sInputLost = true;
        gReadFailed = true;
    } else if (gInputUnloaded == 0) {
        EndPiecedInput();
    }
    return there;
}

byte_stream_detail::MissingBytes byte_stream_detail::TakeMissingBytes(std::size_t size)
{
    MissingBytes missing{0, false};
    const uint32_t at = gInDataBufferPos;
    if (size > sizeof missing.bits || !LoadInputFor(at, size)) {
        gReadFailed = true;
        return missing;
    }
    std::memcpy(&missing.bits, gInDataBuffer.data() + at, size);
    gInDataBufferPos = at + static_cast<uint32_t>(size);
    missing.taken = true;
    return missing;
}

bool ReadFileIntoStream(const std::filesystem::path& path)
{
    return TakeFileIntoStream(path, false);
}

bool ReadFileIntoStream(const char* path)
{
    if (!path || !*path)
        return false;
    return ReadFileIntoStream(std::filesystem::path(path));
}

bool ReadFileIntoStreamInPieces(const char* path)
{
    if (!path || !*path)
        return false;
    return TakeFileIntoStream(std::filesystem::path(path), true);
}

void ReleaseInputStream()
{
    EndPiecedInput();
    // The larger room stays for the next read; the other is freed.
    if (gInDataBuffer.capacity() > sSpareInput.capacity())
        gInDataBuffer.swap(sSpareInput);
    StreamBytes().swap(gInDataBuffer);
    gInDataBufferPos = 0;
}

void BeginStreamWrite()
{
    gOutDataBuffer.clear();
    gOutBufferIncomplete = false;
    EndFileWrite();
}

void BeginFileWrite()
{
    BeginStreamWrite();
    sFileWrite = true;
    // Never without room while the write runs, so that the typed values can
    // tell this write from a gOutDataBuffer one by gPutEnd alone.
    if (sFileBuffer.empty()) {
        try {
            sFileBuffer.resize(std::size_t{1} << 16);
        } catch (const std::bad_alloc&) {
            gOutBufferIncomplete = true;
        }
    }
    gPutAt = sFileBuffer.data();
    gPutEnd = sFileBuffer.data() + sFileBuffer.size();
}

namespace {

template <typename StartReplacement>
void BeginFileWriteThrough(const std::filesystem::path& path, StartReplacement start)
{
    BeginFileWrite();
    if (gOutBufferIncomplete || path.empty() || !start(path)) {
        sReplacement.Abandon();
        gOutBufferIncomplete = true;
        gPutAt = gPutEnd = nullptr;
        return;
    }
    gPutAt = sFileBuffer.data();
    gPutEnd = sFileBuffer.data() + std::min(sFileBuffer.size(), kWritePiece);
}

}  // namespace

void BeginFileWriteTo(const std::filesystem::path& path, bool privateFile)
{
    BeginFileWriteThrough(path, [&](const std::filesystem::path& target) {
        return sReplacement.Start(target, !privateFile);
    });
}

void BeginSpareFileWrite(const std::filesystem::path& path)
{
    BeginFileWriteThrough(path, [](const std::filesystem::path& target) { return sReplacement.StartInPlace(target); });
}

bool HoldLong()
{
    if (!sFileWrite || gUseScrap || gOutBufferIncomplete || sHeldAt != kNothingHeld)
        return false;
    WriteLong(0);
    if (!gOutBufferIncomplete)
        sHeldAt = FileBytesWritten() - 4;
    return true;
}

void SetHeldLong(int32_t value)
{
    if (sHeldAt == kNothingHeld)
        return;
    if (!gOutBufferIncomplete) {
        const uint32_t bits = byte_stream_detail::BigEndianOrder(static_cast<uint32_t>(value));
        std::memcpy(sFileBuffer.data() + sHeldAt, &bits, sizeof bits);
    }
    sHeldAt = kNothingHeld;
    if (sReplacement.Started() && gPutEnd)
        gPutEnd = RoomEndWhileReplacing();
}

bool FinishFileWrite()
{
    const bool ok = sFileWrite && sReplacement.Started() && !gOutBufferIncomplete
                    && sReplacement.Append(std::string_view(reinterpret_cast<const char*>(sFileBuffer.data()),
                                                            FileBytesWritten()))
                    && sReplacement.Commit();
    BeginStreamWrite();
    return ok;
}

// Hands the output buffer to the file unless it is incomplete, then empties
// it (keeping its room for the next write).
bool WriteStreamToFile(const std::filesystem::path& path)
{
    const std::string_view content =
        sFileWrite ? std::string_view(reinterpret_cast<const char*>(sFileBuffer.data()), FileBytesWritten())
                   : std::string_view(reinterpret_cast<const char*>(gOutDataBuffer.data()), gOutDataBuffer.size());
    const bool ok = !path.empty() && !gOutBufferIncomplete && ReplaceFileContents(path, content);
    BeginStreamWrite();
    return ok;
}

bool StreamWriteIncomplete() { return gOutBufferIncomplete; }

bool WriteStreamToFile(const char* path)
{
    if (!path || !*path) {
        BeginStreamWrite();
        return false;
    }
    return WriteStreamToFile(std::filesystem::path(path));
}

