#pragma once
// The one process-wide byte stream that every file reader and writer and the
// private clipboard go through. A file is taken into memory (a large document
// piece by piece, as its readers reach the bytes) and consumed by a cursor; a
// file is written by appending to a memory buffer and creating the file in
// one piece at the end. One stream at a time, main thread only (a large
// document's copy into memory runs on a thread of its own, but only this
// file's code hands its bytes over).
//
// Two families of typed values sit on top: big-endian (ReadShort, WriteLong...)
// for the document stream, little-endian ("Std") for the padded settings
// blocks and the exchange file. The file byte orders hold on any host.

#include "engine/fileformats/stream_bytes.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The byte shuffle (SSSE3) for the readers built for it; they run only where
// the processor has it (ByteShufflesOn).
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#define DOMISTO_BYTE_SHUFFLES 1
#include <tmmintrin.h>
#else
#define DOMISTO_BYTE_SHUFFLES 0
#endif

// Content of the file being read, and the read cursor into it. While a file
// is read in pieces (ReadFileIntoStreamInPieces) the buffer holds the part
// taken in so far and the takes below bring in the rest as they reach it.
extern StreamBytes gInDataBuffer;
extern uint32_t gInDataBufferPos;
// Content of the file being written.
extern std::vector<uint8_t> gOutDataBuffer;

// While gUseScrap is 1 the stream reads from and writes to gPrivateScrap at
// gScrapIndex instead of the file buffers. An empty gPrivateScrap means there
// is no clipboard content.
extern uint8_t gUseScrap;
extern std::vector<uint8_t> gPrivateScrap;
extern uint32_t gScrapIndex;

// Format version and platform code of the stream being read, and the format
// version the writers produce (11200 unless an export chose an older one).
extern int32_t sInputVersion;
extern int16_t sInputPlatform;
extern int32_t sWriteVersion;

// Raw bytes. ReadSome copies nothing and keeps the cursor when fewer than
// `length` bytes are left (or there is no clipboard content); it answers
// whether the bytes were copied. A null destination copies nothing.
bool ReadSome(void* dest, std::size_t length);
void WriteSome(const void* source, std::size_t length);

// Length of the file input (the whole file, also while it is read in
// pieces) and the read cursor; section readers stop when the mark reaches the
// length. Defined below, inline: readers ask for every value.
inline uint64_t GetLength();
inline uint64_t GetMark();

// Bytes left to read in the current input: the clipboard content while
// gUseScrap is 1, the file buffer otherwise. Readers of fixed-size records
// check it before they start, so that they never stop half-way.
uint64_t StreamBytesLeft();

// Set when a read ran past the end of its buffer (file or clipboard) since the
// last input was taken in or the flag was cleared. Readers test it to refuse
// a damaged or truncated stream. A clipboard read should clear it first.
// (Inline: every record read asks, some several times.)
inline bool StreamReadFailed();
void ClearStreamReadFailure();
// Raised by a reader that finds a value it cannot trust (a length past the
// end, a count no buffer could hold), so that its callers refuse the stream.
void MarkStreamReadFailed();

// Big-endian values. A reader with a null destination reads nothing and
// yields 0. When the bytes are not there the destination keeps its value
// (and the returning readers return it).
inline int16_t ReadShort(int16_t* dest);
inline uint16_t ReadUShort(uint16_t* dest);
inline int32_t ReadLong(int32_t* dest);
inline void ReadULong(uint32_t* dest);
inline void ReadFloat(float* dest);

inline void WriteShort(int16_t value);
inline void WriteUShort(uint16_t value);
inline void WriteLong(int32_t value);
inline void WriteULong(uint32_t value);
inline void WriteFloat(float value);

// The float whose four bytes are those of `bits` in reverse order.
float SwapFloat(uint32_t bits);

// Little-endian ("Std") values, same rules as the big-endian family.
inline void ReadStdShort(int16_t* dest);
inline void ReadStdUShort(uint16_t* dest);
inline void ReadStdLong(int32_t* dest);
inline void ReadStdULong(uint32_t* dest);
inline void ReadStdFloat(float* dest);

inline void WriteStdShort(int16_t value);
inline void WriteStdUShort(uint16_t value);
inline void WriteStdLong(int32_t value);
inline void WriteStdULong(uint32_t value);
inline void WriteStdFloat(float value);

// Takes the whole file into gInDataBuffer with the cursor at 0 and clears the
// read failure flag. On any failure (missing, unreadable, a folder, larger
// than the cursor can address) answers false and leaves the stream as it was.
// A null or empty path fails.
bool ReadFileIntoStream(const std::filesystem::path& path);
bool ReadFileIntoStream(const char* path);

// The same, except that a file of byte_stream_detail::gPiecedInputFrom bytes
// or more is taken in pieces of gInputPieceBytes: the first one now, the
// rest copied by a reader thread of the stream's own while the readers parse
// the pieces before, so that the copy of a large file and its parse overlap.
// A take that reaches past the pieces handed over waits for the next one. For
// the document, whose readers reach the bytes only through the takes of this
// header. The room of the whole file is taken first and never moves while
// the copy runs; the copy ends (and the file is closed) with its last piece,
// the next input taken in, the release of the stream, or the room being
// freed. While a file is read in pieces, gInDataBuffer is replaced only
// through these functions. A file that cannot be read to its measured end
// fails the take that reaches the missing bytes, and every later one, as a
// damaged file does (ClearStreamReadFailure does not clear it).
bool ReadFileIntoStreamInPieces(const char* path);

// Releases gInDataBuffer (closing a file read in pieces) and puts the cursor
// back to 0. The reader of a file calls it when done, on its failure paths
// too.
void ReleaseInputStream();

// Starts a write: an empty gOutDataBuffer. The buffer keeps the room the
// previous write grew, so that saving and snapshotting a large design do not
// grow it again from nothing every time.
void BeginStreamWrite();

// Starts the write of a whole file that WriteStreamToFile ends, as
// BeginStreamWrite does, except that the bytes go to a buffer of the
// stream's own, appended through a plain cursor, and gOutDataBuffer stays
// empty. For the large files (the document and its
// snapshots), whose writers never look at the bytes before they are written.
void BeginFileWrite();

// Starts the write of the whole file at `path` that FinishFileWrite ends, as
// BeginFileWrite does, except that the bytes go on to a new file beside
// `path` each time the stream's buffer has filled a piece, so that the
// buffer stays in the processor's cache. FinishFileWrite renames that file
// over `path` once it is complete, flushed to disk first unless
// `privateFile` (a file only this process reads back, such as an undo
// snapshot). A write that failed anywhere (the new file could not be made,
// a piece could not be written) answers false at the end and leaves an
// existing file at `path` as it was; so does starting another write first.
void BeginFileWriteTo(const std::filesystem::path& path, bool privateFile);
// The same, but the bytes go straight over the file at `path`, which is cut
// to their length at the end and never flushed: for a spare file that nothing reads
// until the writer takes it up once FinishFileWrite answered true. A failed
// write removes the file.
void BeginSpareFileWrite(const std::filesystem::path& path);
bool FinishFileWrite();

// A 32-bit big-endian value whose place is kept in a BeginFileWrite or
// BeginFileWriteTo write until it is known, such as the count of the records
// that follow it, so that they need not be walked twice. HoldLong writes its
// place and answers true; it writes nothing and answers false while the
// clipboard or gOutDataBuffer is written, or another value is held (the
// caller then writes the value the usual way). SetHeldLong fills the place.
// While a value is held, the bytes written after it stay in the buffer.
bool HoldLong();
void SetHeldLong(int32_t value);

// Creates the file at `path` with the content of gOutDataBuffer, then empties
// the buffer. The content goes to a new file beside the target that replaces
// the target only once it is complete on disk, so a failed write (folder
// missing or read-only, disk full, buffer not complete) answers false and
// leaves an existing file at the path as it was.
bool WriteStreamToFile(const std::filesystem::path& path);
bool WriteStreamToFile(const char* path);
// Whether an append to gOutDataBuffer was lost since BeginStreamWrite (the
// buffer then must not be taken as a whole file).
bool StreamWriteIncomplete();

// ---- typed values, defined here so that the record readers and writers
// inline them: a large document is millions of values. Each one appends to or
// takes from the file buffer directly when that cannot fail and goes through
// WriteSome or ReadSome otherwise, so the rules above hold either way.

namespace byte_stream_detail {

// Set when the output buffer could not hold an append, so that the file is
// not created with part of its content missing.
extern bool gOutBufferIncomplete;
// The room left in the stream's own buffer while a BeginFileWrite write runs
// ([gPutAt, gPutEnd)); both null otherwise.
extern uint8_t* gPutAt;
extern uint8_t* gPutEnd;

template <std::size_t N>
inline void Put(const uint8_t (&bytes)[N])
{
    if (static_cast<std::size_t>(gPutEnd - gPutAt) >= N && !gUseScrap) [[likely]] {
        std::memcpy(gPutAt, bytes, N);
        gPutAt += N;
        return;
    }
    std::vector<uint8_t>& out = gOutDataBuffer;
    if (!gPutEnd && !gUseScrap && !gOutBufferIncomplete && out.capacity() - out.size() >= N) {
        // Byte by byte into the room there is: inline stores, where a range
        // insert is a call that costs more than the few bytes.
        for (const uint8_t byte : bytes)
            out.push_back(byte);
        return;
    }
    WriteSome(bytes, N);
}

// The file order of a value's bytes from the host's and back: a byte swap
// on a little-endian host, nothing on a big-endian one, so the file order
// does not depend on the host order. One load or store and one swap per
// value; bytes assembled one by one in a small array cost several times that.
template <typename U>
inline U SwapBytes(U bits)
{
    if constexpr (sizeof(U) == 1)
        return bits;
    else if constexpr (sizeof(U) == 2)
        return static_cast<U>(__builtin_bswap16(bits));
    else if constexpr (sizeof(U) == 4)
        return static_cast<U>(__builtin_bswap32(bits));
    else
        return static_cast<U>(__builtin_bswap64(bits));
}

template <typename U>
inline U BigEndianOrder(U bits)
{
    if constexpr (std::endian::native == std::endian::big)
        return bits;
    else
        return SwapBytes(bits);
}

template <typename U>
inline U LittleEndianOrder(U bits)
{
    if constexpr (std::endian::native == std::endian::little)
        return bits;
    else
        return SwapBytes(bits);
}

template <typename T>
inline void PutBigEndian(T value)
{
    const auto bits = BigEndianOrder(static_cast<std::make_unsigned_t<T>>(value));
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &bits, sizeof bits);
    Put(bytes);
}

template <typename T>
inline void PutLittleEndian(T value)
{
    const auto bits = LittleEndianOrder(static_cast<std::make_unsigned_t<T>>(value));
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &bits, sizeof bits);
    Put(bytes);
}

// Set when a read ran past the end of its input (StreamReadFailed).
extern bool gReadFailed;

// The bytes of a file read in pieces that are not in gInDataBuffer yet; 0
// otherwise.
extern uint32_t gInputUnloaded;
// The sizes that choose and cut a read in pieces (ReadFileIntoStreamInPieces);
// a read in pieces keeps the piece it started with.
extern std::size_t gPiecedInputFrom;
extern std::size_t gInputPieceBytes;

// Takes in the pieces of a file read in pieces up to at least byte `at` +
// `length`; answers whether those bytes are now in gInDataBuffer (false for
// any other input, a length past the end, or a file that could not be read).
bool LoadInputFor(uint32_t at, std::size_t length);

// The next `size` (at most 8) bytes of the file input, in their order from
// the first byte of `bits`, where they lie past the bytes taken in so far:
// the take of a value that TakeFrom could not make, the next piece taken in
// first. Not taken (the read failed) when they are not in the file.
struct MissingBytes {
    uint64_t bits;
    bool taken;
};
MissingBytes TakeMissingBytes(std::size_t size);

// The next sizeof(U) bytes of `buffer` at `*cursor`, cursor moved, when they
// are all there; otherwise the read fails as ReadSome's does. Inline and,
// where the bytes are there, without calls, so that the value loops around
// it keep their registers. The file input (`kFile`) never holds more than
// the cursor addresses, and takes in its next piece where the bytes are not
// there yet (a call that hands the value back, so that nothing of the take
// must outlive it); the clipboard's end is checked.
template <bool kFile, typename Buffer, typename U>
inline bool TakeFrom(const Buffer& buffer, uint32_t* cursor, U* bits)
{
    const std::size_t size = buffer.size();
    const uint32_t at = *cursor;
    if (at > size || size - at < sizeof(U)
        || (!kFile && at > std::numeric_limits<uint32_t>::max() - sizeof(U))) [[unlikely]] {
        if constexpr (kFile) {
            const MissingBytes missing = TakeMissingBytes(sizeof(U));
            if (missing.taken)
                std::memcpy(bits, &missing.bits, sizeof(U));
            return missing.taken;
        } else {
            gReadFailed = true;
            return false;
        }
    }
    std::memcpy(bits, buffer.data() + at, sizeof(U));
    *cursor = at + static_cast<uint32_t>(sizeof(U));
    return true;
}

template <typename U>
inline bool TakeValue(U* bits)
{
    if (gUseScrap) [[unlikely]]
        return TakeFrom<false>(gPrivateScrap, &gScrapIndex, bits);
    return TakeFrom<true>(gInDataBuffer, &gInDataBufferPos, bits);
}

template <typename T>
inline bool TakeBigEndian(T* dest)
{
    using U = std::make_unsigned_t<T>;
    U bits;
    if (!TakeValue(&bits))
        return false;
    *dest = static_cast<T>(BigEndianOrder(bits));
    return true;
}

template <typename T>
inline bool TakeLittleEndian(T* dest)
{
    using U = std::make_unsigned_t<T>;
    U bits;
    if (!TakeValue(&bits))
        return false;
    *dest = static_cast<T>(LittleEndianOrder(bits));
    return true;
}

}  // namespace byte_stream_detail

// A run of fixed-size values read as one: TakeFixedRun answers the next
// `length` bytes of the file input and moves the cursor past them when they
// are all there, and null (nothing moved) otherwise, or while the clipboard is
// read. A record reader checks its run's length once this way and decodes the
// values with a BigEndianRun; without the run it reads value by value as before.
// Neither this nor FixedRunBytesLeft below takes in a piece of a file read in
// pieces: a run that reaches past the bytes taken in so far is read value by
// value, and those reads take in the next piece. (A call here would cost the
// record readers that inline them a frame of saved registers.)
namespace byte_stream_detail {
// Set while a ScopedValueByValueReads lives.
extern bool gFixedRunsOff;
}  // namespace byte_stream_detail

inline const uint8_t* TakeFixedRun(std::size_t length)
{
    if (gUseScrap || byte_stream_detail::gFixedRunsOff)
        return nullptr;
    const std::size_t size = gInDataBuffer.size();
    const uint32_t at = gInDataBufferPos;
    if (at > size || size - at < length)
        return nullptr;
    gInDataBufferPos = at + static_cast<uint32_t>(length);
    return gInDataBuffer.data() + at;
}

// The bytes of the file input from the cursor on (none while the clipboard
// is read, or while value by value reads are forced), for a record reader
// whose run length hangs on values inside the run: it looks at them here,
// then takes the run with TakeFixedRun.
struct FixedRunBytes {
    const uint8_t* at = nullptr;
    std::size_t left = 0;
};
inline FixedRunBytes FixedRunBytesLeft()
{
    if (gUseScrap || byte_stream_detail::gFixedRunsOff)
        return {};
    const std::size_t size = gInDataBuffer.size();
    const uint32_t at = gInDataBufferPos;
    if (at >= size)
        return {};
    return {gInDataBuffer.data() + at, size - at};
}

// Moves the cursor past the first `length` of the bytes FixedRunBytesLeft
// answered (`bytes`, still the input's next), for a reader that has looked
// at them there: they are known to be there, so nothing is asked again.
inline void TakeFixedRunBytes([[maybe_unused]] const FixedRunBytes& bytes, std::size_t length)
{
    gInDataBufferPos += static_cast<uint32_t>(length);
}

// The big-endian 16- and 32-bit values at `at`.
inline int16_t BigEndianShortAt(const uint8_t* at) { return static_cast<int16_t>((at[0] << 8) | at[1]); }
inline int32_t BigEndianLongAt(const uint8_t* at)
{
    return static_cast<int32_t>((uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3]);
}

// While one lives, every reader reads value by value, as it does from the
// clipboard: for tests that compare the run readers with the plain ones.
class ScopedValueByValueReads {
public:
    ScopedValueByValueReads() : was_(byte_stream_detail::gFixedRunsOff) { byte_stream_detail::gFixedRunsOff = true; }
    ~ScopedValueByValueReads() { byte_stream_detail::gFixedRunsOff = was_; }
    ScopedValueByValueReads(const ScopedValueByValueReads&) = delete;
    ScopedValueByValueReads& operator=(const ScopedValueByValueReads&) = delete;

private:
    bool was_;
};

namespace byte_stream_detail {
// Set where the processor has the byte shuffle, unless a
// ScopedPlainByteSwaps lives.
extern bool gByteShuffles;

// The order of the four 16-bit words of a half group that turns each 32-bit
// value marked in `pairs` (bit w: one starts at word w of the half) word for
// word; a 16-bit value keeps its place.
constexpr int HalfWordOrder(uint64_t pairs)
{
    int order[4] = {0, 1, 2, 3};
    for (int w = 0; w < 3; ++w) {
        if ((pairs >> w) & 1) {
            order[w] = w + 1;
            order[w + 1] = w;
            ++w;
        }
    }
    return order[0] | order[1] << 2 | order[2] << 4 | order[3] << 6;
}

// The byte order a shuffle takes a group of 8 words in to turn the values
// marked in `pairs` as HalfWordOrder's.
constexpr std::array<uint8_t, 16> GroupShuffleOrder(uint64_t pairs)
{
    std::array<uint8_t, 16> order{};
    for (int w = 0; w < 8;) {
        if (w < 7 && ((pairs >> w) & 1)) {
            for (int b = 0; b < 4; ++b)
                order[2 * w + b] = static_cast<uint8_t>(2 * w + 3 - b);
            w += 2;
        } else {
            order[2 * w] = static_cast<uint8_t>(2 * w + 1);
            order[2 * w + 1] = static_cast<uint8_t>(2 * w);
            w += 1;
        }
    }
    return order;
}

#if defined(__SSE2__)
// A group of 8 words turned from one byte order to the other: bit w of
// `Pairs` marks a 32-bit value at words w and w + 1 (none across the
// group's middle), every other word is a 16-bit value.
template <uint64_t Pairs>
[[gnu::always_inline]] inline __m128i SwapGroup(__m128i v)
{
    v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
    constexpr int lo = HalfWordOrder(Pairs);
    constexpr int hi = HalfWordOrder(Pairs >> 4);
    if constexpr (lo != 0xE4)
        v = _mm_shufflelo_epi16(v, lo);
    if constexpr (hi != 0xE4)
        v = _mm_shufflehi_epi16(v, hi);
    return v;
}
#endif

#if DOMISTO_BYTE_SHUFFLES
// The same in one shuffle. Not always inline: only a reader built for the
// shuffle takes it in, and it is flattened.
template <uint64_t Pairs>
[[gnu::target("ssse3")]] inline __m128i ShuffleGroup(__m128i v)
{
    alignas(16) static constexpr std::array<uint8_t, 16> kOrder = GroupShuffleOrder(Pairs & 0xFF);
    return _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(kOrder.data())));
}
#endif

#if DOMISTO_BYTE_SHUFFLES
// One value a shuffle moves: `size` bytes (4 and 2 turned, 1 as it is) from
// byte `from` of its 16 to byte `to`.
struct ShuffledValue {
    int from = 0;
    int to = 0;
    int size = 0;
};

// The byte order of a shuffle that moves `values`; it makes every other
// byte 0.
template <std::size_t N>
constexpr std::array<uint8_t, 16> ShuffleOrderOf(const ShuffledValue (&values)[N])
{
    std::array<uint8_t, 16> order{};
    for (uint8_t& b : order)
        b = 0x80;
    for (const ShuffledValue& v : values) {
        for (int b = 0; b < v.size; ++b)
            order[static_cast<std::size_t>(v.to + b)] = static_cast<uint8_t>(v.from + v.size - 1 - b);
    }
    return order;
}

// The 16 bytes from `from` shuffled in `kOrder` into the 16 from `to`.
template <std::array<uint8_t, 16> kOrder>
[[gnu::target("ssse3")]] inline void ShuffleBytes(const uint8_t* from, uint8_t* to)
{
    alignas(16) static constexpr std::array<uint8_t, 16> order = kOrder;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                     _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(order.data()))));
}
#endif

#if defined(__SSE2__)
template <bool kShuffle, uint64_t Pairs>
[[gnu::always_inline]] inline __m128i TurnGroup(__m128i v)
{
#if DOMISTO_BYTE_SHUFFLES
    if constexpr (kShuffle)
        return ShuffleGroup<Pairs>(v);
#endif
    return SwapGroup<Pairs>(v);
}
#endif

#if defined(__SSE2__)
// One group of SwapValues: 16 bytes of values of `Size` bytes.
template <std::size_t Size, bool kShuffle>
[[gnu::always_inline]] inline void SwapValueGroup(const uint8_t* from, uint8_t* to)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), TurnGroup<kShuffle, Size == 4 ? 0x55 : 0>(v));
}
#endif

// `count` consecutive values of `Size` bytes at `from` turned from one byte
// order to the other into `to` (the same step either way). Four 32-bit or
// eight 16-bit values at a time where the processor has 16-byte vectors: a
// third of the steps of one value at a time, or less; with `kShuffle` each
// group is one shuffle. From 4 (or 8) values on, a last part shorter than
// that is done by a group that overlaps the one before it, which writes
// those bytes again with the same values.
template <std::size_t Size, std::size_t Count, bool kShuffle = false>
[[gnu::always_inline]] inline void SwapValues(const uint8_t* from, uint8_t* to)
{
    static_assert(Size == 2 || Size == 4);
#if defined(__SSE2__)
    constexpr std::size_t kGroup = 16 / Size;
    if constexpr (Count >= kGroup && std::endian::native == std::endian::little) {
        // Unrolled: the groups are few, and a loop's steps cost as much as
        // a group's.
#pragma GCC unroll 8
        for (std::size_t i = 0; i + kGroup <= Count; i += kGroup)
            SwapValueGroup<Size, kShuffle>(from + i * Size, to + i * Size);
        if constexpr (Count % kGroup != 0)
            SwapValueGroup<Size, kShuffle>(from + (Count - kGroup) * Size, to + (Count - kGroup) * Size);
        return;
    }
#endif
    using U = std::conditional_t<Size == 2, uint16_t, uint32_t>;
    for (std::size_t i = 0; i < Count; ++i) {
        U bits;
        std::memcpy(&bits, from + i * Size, Size);
        bits = BigEndianOrder(bits);
        std::memcpy(to + i * Size, &bits, Size);
    }
}

// Whether a group of 8 words from `first` on cuts no 32-bit value of `pairs`
// (none across its start, its middle or its end).
constexpr bool GroupCutsNoValue(uint64_t pairs, std::size_t first)
{
    const auto at = [pairs](std::size_t w) { return ((pairs >> w) & 1) != 0; };
    return !(first > 0 && at(first - 1)) && !at(first + 3) && !at(first + 7);
}

// `Words` 16-bit words of mixed values at `from` turned from one byte order
// to the other into `to`: bit w of `Pairs` marks a 32-bit value at words w
// and w + 1, every other word is a 16-bit value. In groups of 8 words as
// SwapValues, where no group cuts a value.
#if defined(__SSE2__)
template <uint64_t Pairs, bool kShuffle, std::size_t kWord>
[[gnu::always_inline]] inline void SwapMixedGroup(const uint8_t* from, uint8_t* to)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 2 * kWord));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * kWord), TurnGroup<kShuffle, (Pairs >> kWord) & 0xFF>(v));
}

template <std::size_t Words, uint64_t Pairs, bool kShuffle, std::size_t... Group>
[[gnu::always_inline]] inline void SwapMixedGroups(const uint8_t* from, uint8_t* to, std::index_sequence<Group...>)
{
    constexpr std::size_t kGroups = sizeof...(Group);
    // Every full group of 8, and the last 8 words when they are not one.
    constexpr auto first = [](std::size_t g) { return g + 1 < kGroups || Words % 8 == 0 ? 8 * g : Words - 8; };
    static_assert(((GroupCutsNoValue(Pairs, first(Group))) && ...));
    (SwapMixedGroup<Pairs, kShuffle, first(Group)>(from, to), ...);
}
#endif

template <std::size_t Words, uint64_t Pairs, bool kShuffle = false>
[[gnu::always_inline]] inline void SwapMixedValues(const uint8_t* from, uint8_t* to)
{
    static_assert(Words < 64);
#if defined(__SSE2__)
    if constexpr (Words >= 8 && std::endian::native == std::endian::little) {
        SwapMixedGroups<Words, Pairs, kShuffle>(from, to, std::make_index_sequence<(Words + 7) / 8>{});
        return;
    }
#endif
    for (std::size_t w = 0; w < Words;) {
        if ((Pairs >> w) & 1) {
            SwapValues<4, 1>(from + 2 * w, to + 2 * w);
            w += 2;
        } else {
            SwapValues<2, 1>(from + 2 * w, to + 2 * w);
            w += 1;
        }
    }
}
}  // namespace byte_stream_detail

// Whether the readers built for the byte shuffle may run: the processor has
// it, and no ScopedPlainByteSwaps lives.
inline bool ByteShufflesOn() { return byte_stream_detail::gByteShuffles; }

// While one lives, the readers take the plain swaps where they would take
// the shuffle: for tests that compare the two.
class ScopedPlainByteSwaps {
public:
    ScopedPlainByteSwaps() : was_(byte_stream_detail::gByteShuffles) { byte_stream_detail::gByteShuffles = false; }
    ~ScopedPlainByteSwaps() { byte_stream_detail::gByteShuffles = was_; }
    ScopedPlainByteSwaps(const ScopedPlainByteSwaps&) = delete;
    ScopedPlainByteSwaps& operator=(const ScopedPlainByteSwaps&) = delete;

private:
    bool was_;
};

// Decodes big-endian values, in order, from bytes TakeFixedRun answered.
// With `kShuffle` its groups of values are byte shuffles, for a reader built
// for them (target "ssse3", flattened) that runs only while ByteShufflesOn.
template <bool kShuffle>
class BigEndianRunOf {
public:
    static constexpr bool kShuffles = kShuffle && DOMISTO_BYTE_SHUFFLES;

    explicit BigEndianRunOf(const uint8_t* at) : at_(at) {}

    // The next value's first byte.
    [[gnu::always_inline]] const uint8_t* At() const { return at_; }

    // Always inline, as the steps below: a call per value costs more than
    // the value, and the record readers are large enough for the compiler
    // to stop inlining otherwise.
    [[gnu::always_inline]] void Byte(uint8_t* dest) { *dest = *at_++; }
    [[gnu::always_inline]] void Short(int16_t* dest) { *dest = static_cast<int16_t>(Bits16()); }
    [[gnu::always_inline]] void UShort(uint16_t* dest) { *dest = Bits16(); }
    [[gnu::always_inline]] void Long(int32_t* dest) { *dest = static_cast<int32_t>(Bits32()); }
    [[gnu::always_inline]] void ULong(uint32_t* dest) { *dest = Bits32(); }
    [[gnu::always_inline]] void Float(float* dest) { *dest = std::bit_cast<float>(Bits32()); }
    // `Count` 16-bit (or 32-bit) values into as many consecutive fields of
    // that size from `dest` on (the caller makes sure they are consecutive).
    template <std::size_t Count>
    [[gnu::always_inline]] void Shorts(void* dest)
    {
        byte_stream_detail::SwapValues<2, Count, kShuffles>(at_, static_cast<uint8_t*>(dest));
        at_ += 2 * Count;
    }
    template <std::size_t Count>
    [[gnu::always_inline]] void Longs(void* dest)
    {
        byte_stream_detail::SwapValues<4, Count, kShuffles>(at_, static_cast<uint8_t*>(dest));
        at_ += 4 * Count;
    }
    // `Words` 16-bit words of 16- and 32-bit values (bit w of `Pairs`
    // marks one of 32 bits at word w) into as many consecutive bytes from
    // `dest` on, laid out alike.
    template <std::size_t Words, uint64_t Pairs>
    [[gnu::always_inline]] void Mixed(void* dest)
    {
        byte_stream_detail::SwapMixedValues<Words, Pairs, kShuffles>(at_, static_cast<uint8_t*>(dest));
        at_ += 2 * Words;
    }
    // A little-endian ("Std") float among the big-endian values.
    [[gnu::always_inline]] void StdFloat(float* dest)
    {
        uint32_t bits;
        std::memcpy(&bits, at_, sizeof bits);
        at_ += sizeof bits;
        *dest = std::bit_cast<float>(byte_stream_detail::LittleEndianOrder(bits));
    }

private:
    [[gnu::always_inline]] uint16_t Bits16()
    {
        const auto bits = static_cast<uint16_t>(BigEndianShortAt(at_));
        at_ += 2;
        return bits;
    }
    [[gnu::always_inline]] uint32_t Bits32()
    {
        const auto bits = static_cast<uint32_t>(BigEndianLongAt(at_));
        at_ += 4;
        return bits;
    }

    const uint8_t* at_;
};
using BigEndianRun = BigEndianRunOf<false>;
using BigEndianShuffleRun = BigEndianRunOf<true>;

inline uint64_t GetLength() { return gInDataBuffer.size() + uint64_t{byte_stream_detail::gInputUnloaded}; }
inline uint64_t GetMark() { return gInDataBufferPos; }

inline int16_t ReadShort(int16_t* dest)
{
    if (!dest)
        return 0;
    byte_stream_detail::TakeBigEndian(dest);
    return *dest;
}

inline uint16_t ReadUShort(uint16_t* dest)
{
    if (!dest)
        return 0;
    byte_stream_detail::TakeBigEndian(dest);
    return *dest;
}

inline int32_t ReadLong(int32_t* dest)
{
    if (!dest)
        return 0;
    byte_stream_detail::TakeBigEndian(dest);
    return *dest;
}

inline void ReadULong(uint32_t* dest)
{
    if (dest)
        byte_stream_detail::TakeBigEndian(dest);
}

inline void ReadFloat(float* dest)
{
    uint32_t bits = 0;
    if (dest && byte_stream_detail::TakeBigEndian(&bits))
        *dest = std::bit_cast<float>(bits);
}

inline void WriteShort(int16_t value) { byte_stream_detail::PutBigEndian(value); }
inline void WriteUShort(uint16_t value) { byte_stream_detail::PutBigEndian(value); }
inline void WriteLong(int32_t value) { byte_stream_detail::PutBigEndian(value); }
inline void WriteULong(uint32_t value) { byte_stream_detail::PutBigEndian(value); }
inline void WriteFloat(float value) { byte_stream_detail::PutBigEndian(std::bit_cast<uint32_t>(value)); }

inline bool StreamReadFailed() { return byte_stream_detail::gReadFailed; }

inline void ReadStdShort(int16_t* dest)
{
    if (dest)
        byte_stream_detail::TakeLittleEndian(dest);
}

inline void ReadStdUShort(uint16_t* dest)
{
    if (dest)
        byte_stream_detail::TakeLittleEndian(dest);
}

inline void ReadStdLong(int32_t* dest)
{
    if (dest)
        byte_stream_detail::TakeLittleEndian(dest);
}

inline void ReadStdULong(uint32_t* dest)
{
    if (dest)
        byte_stream_detail::TakeLittleEndian(dest);
}

inline void ReadStdFloat(float* dest)
{
    uint32_t bits = 0;
    if (dest && byte_stream_detail::TakeLittleEndian(&bits))
        *dest = std::bit_cast<float>(bits);
}

inline void WriteStdShort(int16_t value) { byte_stream_detail::PutLittleEndian(value); }
inline void WriteStdUShort(uint16_t value) { byte_stream_detail::PutLittleEndian(value); }
inline void WriteStdLong(int32_t value) { byte_stream_detail::PutLittleEndian(value); }
inline void WriteStdULong(uint32_t value) { byte_stream_detail::PutLittleEndian(value); }
inline void WriteStdFloat(float value) { byte_stream_detail::PutLittleEndian(std::bit_cast<uint32_t>(value)); }

// A run of fixed-size values written as one: PutFixedRun answers room for the
// next `length` bytes of a BeginFileWrite write and moves the cursor past it
// when the stream's buffer has that room, and null (nothing moved) otherwise:
// while the clipboard or gOutDataBuffer is written, or when the buffer must
// grow first. A record writer fills all of the room with a BigEndianPutRun,
// or writes value by value when it got none; the bytes are the same.
inline uint8_t* PutFixedRun(std::size_t length)
{
    using byte_stream_detail::gPutAt;
    using byte_stream_detail::gPutEnd;
    if (static_cast<std::size_t>(gPutEnd - gPutAt) < length || gUseScrap)
        return nullptr;
    uint8_t* const at = gPutAt;
    gPutAt += length;
    return at;
}

// Encodes values, in order, into room PutFixedRun answered. It takes them
// through pointers, as BigEndianRun decodes into them, so that one list of a
// record's fields serves the reader and the writer.
class BigEndianPutRun {
public:
    explicit BigEndianPutRun(uint8_t* at) : at_(at) {}

    void Byte(const uint8_t* value) { *at_++ = *value; }
    void Short(const int16_t* value) { Put(byte_stream_detail::BigEndianOrder(static_cast<uint16_t>(*value))); }
    void UShort(const uint16_t* value) { Put(byte_stream_detail::BigEndianOrder(*value)); }
    void Long(const int32_t* value) { Put(byte_stream_detail::BigEndianOrder(static_cast<uint32_t>(*value))); }
    void ULong(const uint32_t* value) { Put(byte_stream_detail::BigEndianOrder(*value)); }
    void Float(const float* value) { Put(byte_stream_detail::BigEndianOrder(std::bit_cast<uint32_t>(*value))); }
    // A little-endian ("Std") float among the big-endian values.
    void StdFloat(const float* value)
    {
        Put(byte_stream_detail::LittleEndianOrder(std::bit_cast<uint32_t>(*value)));
    }
    // As BigEndianRun's: `Count` consecutive fields of 16 (or 32) bits.
    template <std::size_t Count>
    void Shorts(const void* values)
    {
        byte_stream_detail::SwapValues<2, Count>(static_cast<const uint8_t*>(values), at_);
        at_ += 2 * Count;
    }
    template <std::size_t Count>
    void Longs(const void* values)
    {
        byte_stream_detail::SwapValues<4, Count>(static_cast<const uint8_t*>(values), at_);
        at_ += 4 * Count;
    }
    template <std::size_t Words, uint64_t Pairs>
    void Mixed(const void* values)
    {
        byte_stream_detail::SwapMixedValues<Words, Pairs>(static_cast<const uint8_t*>(values), at_);
        at_ += 2 * Words;
    }

private:
    template <typename U>
    void Put(U bits)
    {
        std::memcpy(at_, &bits, sizeof bits);
        at_ += sizeof bits;
    }

    uint8_t* at_;
};
