#pragma once
// Small field helpers shared by the readers and writers of the document
// stream: the list of readable versions, the bytes left in the stream in use,
// counted 8-bit texts and colour triples.

#include "engine/fileformats/byte_stream.h"
#include "engine/model/records.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

// The document stream versions the readers accept, oldest first.
constexpr int32_t kStreamVersions[] = {10000, 10300, 10350, 10351, 10400, 10410, 10450, 10500,
                                       10700, 10701, 10750, 10800, 10900, 11000, 11100, 11200};

// The versions as bits from the oldest on, so that the question costs a
// compare and a bit test: it is asked for many fields of every record read.
inline constexpr int32_t kOldestStreamVersion = kStreamVersions[0];
inline constexpr uint32_t kStreamVersionSpan =
    static_cast<uint32_t>(kStreamVersions[std::size(kStreamVersions) - 1] - kOldestStreamVersion) + 1;
inline constexpr auto kStreamVersionBits = [] {
    std::array<uint64_t, (kStreamVersionSpan + 63) / 64> bits{};
    for (int32_t version : kStreamVersions) {
        const auto at = static_cast<uint32_t>(version - kOldestStreamVersion);
        bits[at / 64] |= uint64_t{1} << (at % 64);
    }
    return bits;
}();

// These run for every field of every record read, hence inline.
constexpr bool IsKnownStreamVersion(int32_t version)
{
    const uint32_t at = static_cast<uint32_t>(version) - static_cast<uint32_t>(kOldestStreamVersion);
    return at < kStreamVersionSpan && ((kStreamVersionBits[at / 64] >> (at % 64)) & 1) != 0;
}
// True when the version is one the readers know and is at least `first`:
// "from `first` on" in the layouts.
constexpr bool StreamVersionFrom(int32_t version, int32_t first)
{
    return version >= first && IsKnownStreamVersion(version);
}
// True when the version is one the readers know and lies in [first, last].
constexpr bool StreamVersionIn(int32_t version, int32_t first, int32_t last)
{
    return version >= first && version <= last && IsKnownStreamVersion(version);
}

// Bytes left to read in the buffer the stream reads from (the file buffer, or
// the clipboard while gUseScrap is set). Inline, as the two below: every
// record read asks.
inline uint64_t BytesLeft()
{
    const uint64_t size = gUseScrap ? gPrivateScrap.size() : GetLength();
    const uint32_t cursor = gUseScrap ? gScrapIndex : gInDataBufferPos;
    return cursor < size ? size - cursor : 0;
}

// True when `count` items of `itemSize` bytes each can still be in the stream.
// A negative count never fits.
inline bool CountFits(int64_t count, uint64_t itemSize)
{
    if (count < 0)
        return false;
    if (itemSize == 0)
        return true;
    return static_cast<uint64_t>(count) <= BytesLeft() / itemSize;
}

// Reads a 32-bit count of items of at least `itemSize` bytes each. A count
// that cannot fit in the bytes left marks the stream failed and answers false;
// with `allowNegative` a negative count reads as 0, else it fails too.
inline bool ReadCheckedCount(int32_t* count, uint64_t itemSize, bool allowNegative)
{
    *count = 0;
    ReadLong(count);
    if (byte_stream_detail::gReadFailed)
        return false;
    if (*count < 0 && allowNegative)
        *count = 0;
    if (!CountFits(*count, itemSize)) {
        *count = 0;
        MarkStreamReadFailed();
        return false;
    }
    return true;
}

// A counted 8-bit text of the stream: a 32-bit length, then that many bytes of
// Mac OS Roman without terminator. The reader answers false (stream marked
// failed) when the length runs past the end; a length of 0 or less reads as
// an empty text.
bool ReadCountedText(std::string* utf8);
void WriteCountedText(const char* utf8);

// `length` bytes of Mac OS Roman read into a new zero-terminated UTF-8 buffer
// of its length + `extra` bytes (new[]); null when the bytes are not there
// (stream marked failed) or memory runs out.
char* ReadTextBytes(int32_t length, std::size_t extra);
// A copy of a UTF-8 text in a new buffer of its length + `extra` bytes (new[]).
char* CopyText(const std::string& utf8, std::size_t extra);

// Colour triples, short points and bytes, inline like the values they are
// made of.
inline void WriteColor(const RGBColor& color)
{
    WriteUShort(color.red);
    WriteUShort(color.green);
    WriteUShort(color.blue);
}

inline void ReadColor(RGBColor* color)
{
    ReadUShort(&color->red);
    ReadUShort(&color->green);
    ReadUShort(&color->blue);
}

inline void WriteShortPoint(const ShortPoint& point)
{
    WriteShort(point.x);
    WriteShort(point.y);
}

inline void ReadShortPoint(ShortPoint* point)
{
    ReadShort(&point->x);
    ReadShort(&point->y);
}

inline void WriteByte(uint8_t value)
{
    const uint8_t bytes[1] = {value};
    byte_stream_detail::Put(bytes);
}

inline void ReadByte(uint8_t* value)
{
    if (value)
        byte_stream_detail::TakeValue(value);
}

// The byte read; 0 when the stream has failed.
inline uint8_t ReadByte()
{
    uint8_t value = 0;
    ReadByte(&value);
    return value;
}

// A colour triple and a short point among the values of a fixed-size run (a
// BigEndianRun reads into them, a BigEndianPutRun writes them).
template <typename Run, typename Color>
inline void RunColor(Run& run, Color* color)
{
    run.UShort(&color->red);
    run.UShort(&color->green);
    run.UShort(&color->blue);
}

template <typename Run, typename Point>
inline void RunShortPoint(Run& run, Point* point)
{
    run.Short(&point->x);
    run.Short(&point->y);
}

// Written out value by value rather than as loops over lists of fields, so
// that the run's cursor stays in a register.
template <typename Run, typename Vector>
inline void RunVector(Run& run, Vector* vector)
{
    run.Float(&vector->x);
    run.Float(&vector->y);
    run.Float(&vector->z);
}

// A rectangle of little-endian ("Std") floats among the big-endian values.
template <typename Run, typename Rect>
inline void RunStdRect(Run& run, Rect* rect)
{
    run.StdFloat(&rect->floatTop);
    run.StdFloat(&rect->floatLeft);
    run.StdFloat(&rect->floatBottom);
    run.StdFloat(&rect->floatRight);
}

constexpr RGBColor kUnsetColor{65535, 65535, 65535};  // (-1, -1, -1) of the stored forms
constexpr ShortPoint kFullScale{100, 100};
