#include "engine/fileformats/byte_stream.h"

#include "engine/model/globals.h"
#include "platform/files.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <system_error>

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
    return ReadFrom(gInDataBuffer, &gInDataBufferPos, dest, length);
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

uint64_t GetLength()
{
    return gInDataBuffer.size();
}

uint64_t GetMark()
{
    return gInDataBufferPos;
}

uint64_t StreamBytesLeft()
{
    const std::size_t size = gUseScrap ? gPrivateScrap.size() : gInDataBuffer.size();
    const uint32_t cursor = gUseScrap ? gScrapIndex : gInDataBufferPos;
    return cursor < size ? size - cursor : 0;
}

bool StreamReadFailed()
{
    return gReadFailed;
}

void ClearStreamReadFailure()
{
    gReadFailed = false;
}

void MarkStreamReadFailed()
{
    gReadFailed = true;
}

float SwapFloat(uint32_t bits)
{
    return std::bit_cast<float>(ByteSwap32(bits));
}

bool ReadFileIntoStream(const std::filesystem::path& path)
{
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;

    StreamBytes content;
    content.swap(sSpareInput);
    bool ok = false;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0
        && static_cast<uint64_t>(info.st_size) <= std::numeric_limits<uint32_t>::max()) {
        try {
            const auto size = static_cast<std::size_t>(info.st_size);
            // Too small a room goes first, so that its stale bytes are not
            // copied into the larger one.
            if (size > content.capacity())
                StreamBytes().swap(content);
            content.resize(size);
            ok = true;
        } catch (const std::bad_alloc&) {
        }
    }
    std::size_t got = 0;
    while (ok && got < content.size()) {
        const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        if (n < 0) {
            if (errno != EINTR)
                ok = false;
            continue;
        }
        if (n == 0)
            break;  // the file shrank since it was measured
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!ok) {
        content.swap(sSpareInput);
        return false;
    }
    content.resize(got);

    gInDataBuffer.swap(content);
    gInDataBufferPos = 0;
    gReadFailed = false;
    content.swap(sSpareInput);  // the previous input's room
    return true;
}

bool ReadFileIntoStream(const char* path)
{
    if (!path || !*path)
        return false;
    return ReadFileIntoStream(std::filesystem::path(path));
}

void ReleaseInputStream()
{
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

