#include "engine/fileformats/byte_stream.h"

#include "engine/model/globals.h"
#include "platform/files.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <system_error>
#include <type_traits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::vector<uint8_t> gInDataBuffer;
uint32_t gInDataBufferPos = 0;
std::vector<uint8_t> gOutDataBuffer;
uint8_t gUseScrap = 0;
std::vector<uint8_t> gPrivateScrap;
uint32_t gScrapIndex = 0;
int32_t sInputVersion = 0;
int16_t sInputPlatform = 0;
int32_t sWriteVersion = 11200;

namespace {

constexpr int32_t kCurrentWriteVersion = 11200;

bool sReadFailed = false;
// Set when the output buffer could not hold an append, so that the file is
// not created with part of its content missing.
bool sOutBufferIncomplete = false;

void ResetByteStreamGlobals()
{
    std::vector<uint8_t>().swap(gInDataBuffer);
    gInDataBufferPos = 0;
    std::vector<uint8_t>().swap(gOutDataBuffer);
    gUseScrap = 0;
    std::vector<uint8_t>().swap(gPrivateScrap);
    gScrapIndex = 0;
    sInputVersion = 0;
    sInputPlatform = 0;
    sWriteVersion = kCurrentWriteVersion;
    sReadFailed = false;
    sOutBufferIncomplete = false;
}

[[maybe_unused]] const bool sResetRegistered = RegisterGlobalsReset(&ResetByteStreamGlobals);

// Copies `length` bytes at `*cursor` of `buffer` when they are all there.
bool ReadFrom(const std::vector<uint8_t>& buffer, uint32_t* cursor, void* dest, std::size_t length)
{
    const std::size_t size = buffer.size();
    if (*cursor > size || length > size - *cursor
        || uint64_t{*cursor} + length > std::numeric_limits<uint32_t>::max()) {
        sReadFailed = true;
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

// Typed values are assembled from bytes by shifts, so the file order does not
// depend on the host order.
template <typename T>
bool ReadBigEndian(T* dest)
{
    uint8_t bytes[sizeof(T)];
    if (!ReadSome(bytes, sizeof(T)))
        return false;
    std::make_unsigned_t<T> bits = 0;
    for (uint8_t b : bytes)
        bits = static_cast<std::make_unsigned_t<T>>((bits << 8) | b);
    *dest = static_cast<T>(bits);
    return true;
}

template <typename T>
bool ReadLittleEndian(T* dest)
{
    uint8_t bytes[sizeof(T)];
    if (!ReadSome(bytes, sizeof(T)))
        return false;
    std::make_unsigned_t<T> bits = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
        bits = static_cast<std::make_unsigned_t<T>>((bits << 8) | bytes[i]);
    *dest = static_cast<T>(bits);
    return true;
}

template <typename T>
void WriteBigEndian(T value)
{
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    uint8_t bytes[sizeof(T)];
    for (std::size_t i = sizeof(T); i-- > 0;) {
        bytes[i] = static_cast<uint8_t>(bits);
        bits = static_cast<std::make_unsigned_t<T>>(bits >> 8);
    }
    WriteSome(bytes, sizeof(T));
}

template <typename T>
void WriteLittleEndian(T value)
{
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    uint8_t bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[i] = static_cast<uint8_t>(bits);
        bits = static_cast<std::make_unsigned_t<T>>(bits >> 8);
    }
    WriteSome(bytes, sizeof(T));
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
    if (sOutBufferIncomplete)
        return;
    const auto* bytes = static_cast<const uint8_t*>(source);
    try {
        gOutDataBuffer.insert(gOutDataBuffer.end(), bytes, bytes + length);
    } catch (const std::bad_alloc&) {
        sOutBufferIncomplete = true;
    } catch (const std::length_error&) {
        sOutBufferIncomplete = true;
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
    const std::vector<uint8_t>& buffer = gUseScrap ? gPrivateScrap : gInDataBuffer;
    const uint32_t cursor = gUseScrap ? gScrapIndex : gInDataBufferPos;
    return cursor < buffer.size() ? buffer.size() - cursor : 0;
}

bool StreamReadFailed()
{
    return sReadFailed;
}

void ClearStreamReadFailure()
{
    sReadFailed = false;
}

void MarkStreamReadFailed()
{
    sReadFailed = true;
}

int16_t ReadShort(int16_t* dest)
{
    if (!dest)
        return 0;
    ReadBigEndian(dest);
    return *dest;
}

uint16_t ReadUShort(uint16_t* dest)
{
    if (!dest)
        return 0;
    ReadBigEndian(dest);
    return *dest;
}

int32_t ReadLong(int32_t* dest)
{
    if (!dest)
        return 0;
    ReadBigEndian(dest);
    return *dest;
}

void ReadULong(uint32_t* dest)
{
    if (dest)
        ReadBigEndian(dest);
}

void ReadFloat(float* dest)
{
    uint32_t bits = 0;
    if (dest && ReadBigEndian(&bits))
        *dest = std::bit_cast<float>(bits);
}

void WriteShort(int16_t value)
{
    WriteBigEndian(value);
}

void WriteUShort(uint16_t value)
{
    WriteBigEndian(value);
}

void WriteLong(int32_t value)
{
    WriteBigEndian(value);
}

void WriteULong(uint32_t value)
{
    WriteBigEndian(value);
}

void WriteFloat(float value)
{
    WriteBigEndian(std::bit_cast<uint32_t>(value));
}

float SwapFloat(uint32_t bits)
{
    return std::bit_cast<float>(ByteSwap32(bits));
}

void ReadStdShort(int16_t* dest)
{
    if (dest)
        ReadLittleEndian(dest);
}

void ReadStdUShort(uint16_t* dest)
{
    if (dest)
        ReadLittleEndian(dest);
}

void ReadStdLong(int32_t* dest)
{
    if (dest)
        ReadLittleEndian(dest);
}

void ReadStdULong(uint32_t* dest)
{
    if (dest)
        ReadLittleEndian(dest);
}

void ReadStdFloat(float* dest)
{
    uint32_t bits = 0;
    if (dest && ReadLittleEndian(&bits))
        *dest = std::bit_cast<float>(bits);
}

void WriteStdShort(int16_t value)
{
    WriteLittleEndian(value);
}

void WriteStdUShort(uint16_t value)
{
    WriteLittleEndian(value);
}

void WriteStdLong(int32_t value)
{
    WriteLittleEndian(value);
}

void WriteStdULong(uint32_t value)
{
    WriteLittleEndian(value);
}

void WriteStdFloat(float value)
{
    WriteLittleEndian(std::bit_cast<uint32_t>(value));
}

bool ReadFileIntoStream(const std::filesystem::path& path)
{
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;

    std::vector<uint8_t> content;
    bool ok = false;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0
        && static_cast<uint64_t>(info.st_size) <= std::numeric_limits<uint32_t>::max()) {
        try {
            content.resize(static_cast<std::size_t>(info.st_size));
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
    if (!ok)
        return false;
    content.resize(got);

    gInDataBuffer.swap(content);
    gInDataBufferPos = 0;
    sReadFailed = false;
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
    std::vector<uint8_t>().swap(gInDataBuffer);
    gInDataBufferPos = 0;
}

void BeginStreamWrite()
{
    std::vector<uint8_t>().swap(gOutDataBuffer);
    sOutBufferIncomplete = false;
}

bool WriteStreamToFile(const std::filesystem::path& path)
{
    const bool ok = !path.empty() && !sOutBufferIncomplete && ReplaceFileContents(path, std::string_view(reinterpret_cast<const char*>(gOutDataBuffer.data()), gOutDataBuffer.size()));
    std::vector<uint8_t>().swap(gOutDataBuffer);
    sOutBufferIncomplete = false;
    return ok;
}

bool WriteStreamToFile(const char* path)
{
    if (!path || !*path) {
        std::vector<uint8_t>().swap(gOutDataBuffer);
        sOutBufferIncomplete = false;
        return false;
    }
    return WriteStreamToFile(std::filesystem::path(path));
}
