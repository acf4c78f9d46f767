#pragma once
// A wall side's trim record as one fixed-size run of the current layouts
// (from 10900 on: no profile objects, no texture paths), for the point
// readers and writers that take it into a run of their own. Inline: a wall
// reads two for each of its points.

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/object_header.h"
#include "engine/fileformats/stream_fields.h"
#include "engine/fileformats/type_data.h"
#include "engine/model/type_data.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The tags, the two kinds as stored and the five slots.
inline constexpr std::size_t kTrimRun = 2 + 4 + 4 + 5 * (4 + 4 + 6) + 2;

// The run's fields in file order, for both directions: the tags, the kinds
// and the slot identifiers as stored, the scales and colours in place.
template <typename Run, typename Trim, typename Tag, typename Value>
inline void TrimRunFields(Run& run, Trim* trim, Tag* tags, Value* kinds, Value* ids)
{
    run.Short(&tags[0]);
    run.Long(&kinds[0]);
    run.Long(&kinds[1]);
#pragma GCC unroll 5
    for (int i = 0; i < 5; ++i) {
        run.Long(&ids[i]);
        RunShortPoint(run, &trim->slotScale[i]);
        RunColor(run, &trim->slotColor[i]);
    }
    run.Short(&tags[1]);
}

// Whether the trim record at `at` (of the `left` bytes there) is such a run,
// in a layout from 10900 on (the caller knows it is one).
inline bool IsTrimRunAt(const uint8_t* at, std::size_t left)
{
    if (left < kTrimRun)
        return false;
    // A profile kind is followed by its objects, a custom texture by its path.
    if (BigEndianLongAt(at + 2) == kCustomTrimProfile || BigEndianLongAt(at + 6) == kCustomTrimProfile)
        return false;
#pragma GCC unroll 5
    for (int i = 0; i < 5; ++i) {
        if (BigEndianLongAt(at + 10 + 14 * i) == kCustomTextureMarker)
            return false;
    }
    return true;
}

// The run at `at` decoded as ReadTrimData reads it, into a record whose
// values it sets, every one (the cursor is not moved). `Run` is the
// reader's BigEndianRunOf, whose kind of swap it takes.
template <typename Run = BigEndianRun>
[[gnu::always_inline]] inline void TakeTrimRunAt(const uint8_t* at, TrimRecord* trim)
{
#if defined(__SSE2__)
    if constexpr (std::endian::native == std::endian::little) {
        // A slot's 14 bytes (identifier, scale, colour) as one group of
        // words: turned at once and stored in three pieces. The colour goes
        // as 8 bytes whose last two fall on the next colour, or for the last
        // on the first scale: the colours go in order and the scales after
        // them, which mends both.
        static_assert(offsetof(TrimRecord, slotScale) == offsetof(TrimRecord, slotColor) + 5 * sizeof(RGBColor)
                      && sizeof(RGBColor) == 6 && sizeof(ShortPoint) == 4);
        auto* const record = reinterpret_cast<uint8_t*>(trim);
        __m128i scales[5];
#pragma GCC unroll 5
        for (int i = 0; i < 5; ++i) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 10 + 14 * i));
            const __m128i v = byte_stream_detail::TurnGroup<Run::kShuffles, 1>(bytes);
            const int32_t id = _mm_cvtsi128_si32(v);
            std::memcpy(&trim->slotTextureID[i], &id, sizeof id);
            scales[i] = _mm_shuffle_epi32(v, 0x01);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(record + offsetof(TrimRecord, slotColor) + 6 * i),
                             _mm_unpackhi_epi64(v, v));
        }
#pragma GCC unroll 5
        for (int i = 0; i < 5; ++i) {
            const int32_t scale = _mm_cvtsi128_si32(scales[i]);
            std::memcpy(record + offsetof(TrimRecord, slotScale) + 4 * i, &scale, sizeof scale);
        }
        trim->baseKind = BigEndianLongAt(at + 2);
        trim->topKind = BigEndianLongAt(at + 6);
        trim->baseProfile = nullptr;
        trim->topProfile = nullptr;
        return;
    }
#endif
    Run run(at);
    int16_t tags[2];
    int32_t kinds[2];
    TrimRunFields(run, trim, tags, kinds, trim->slotTextureID);
    trim->baseKind = kinds[0];
    trim->topKind = kinds[1];
    trim->baseProfile = nullptr;
    trim->topProfile = nullptr;
}
