#include "engine/render/red_blue_swap.h"

#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

void SwapPlain(uchar* row, int from, int width)
{
    for (int x = from; x < width; ++x)
        std::swap(row[4 * x], row[4 * x + 2]);
}

#if defined(__x86_64__)
// The pixels of the row that it turned: a multiple of 8.
[[gnu::target("avx2")]] int SwapEight(uchar* row, int width)
{
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4,
                                           7, 10, 9, 8, 11, 14, 13, 12, 15);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        auto* at = reinterpret_cast<__m256i*>(row + 4 * x);
        _mm256_storeu_si256(at, _mm256_shuffle_epi8(_mm256_loadu_si256(at), order));
    }
    return x;
}

// The whole row, sixteen pixels at a time; the last, shorter run under a mask.
[[gnu::target("avx512f,avx512bw")]] void SwapSixteen(uchar* row, int width)
{
    // Bytes 2, 1, 0, 3 of each word, and so on, in each 128-bit lane.
    const __m512i order = _mm512_set4_epi32(0x0F0C0D0E, 0x0B08090A, 0x07040506, 0x03000102);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        uchar* const at = row + 4 * x;
        _mm512_storeu_si512(at, _mm512_shuffle_epi8(_mm512_loadu_si512(at), order));
    }
    if (x < width) {
        const auto last = static_cast<__mmask16>((1u << (width - x)) - 1u);
        uchar* const at = row + 4 * x;
        _mm512_mask_storeu_epi32(at, last, _mm512_shuffle_epi8(_mm512_maskz_loadu_epi32(last, at), order));
    }
}

const bool sHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

const bool sHasAvx512 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
}();

const SwapInstructions sWidest = sHasAvx512 ? SwapInstructions::kAvx512
                                 : sHasAvx2 ? SwapInstructions::kAvx2
                                            : SwapInstructions::kPlain;
#else
const SwapInstructions sWidest = SwapInstructions::kPlain;
#endif

}  // namespace

bool SwapRedAndBlueWith(SwapInstructions instructions, uchar* row, int width)
{
    switch (instructions) {
    case SwapInstructions::kPlain:
        SwapPlain(row, 0, width);
        return true;
#if defined(__x86_64__)
    case SwapInstructions::kAvx2:
        if (!sHasAvx2)
            return false;
        SwapPlain(row, SwapEight(row, width), width);
        return true;
    case SwapInstructions::kAvx512:
        if (!sHasAvx512)
            return false;
        SwapSixteen(row, width);
        return true;
#else
    case SwapInstructions::kAvx2:
    case SwapInstructions::kAvx512:
        return false;
#endif
    }
    return false;
}

void SwapRedAndBlue(uchar* row, int width) { SwapRedAndBlueWith(sWidest, row, width); }
