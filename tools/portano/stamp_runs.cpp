/*
 * Copies the runs of a picture onto a page of 32-bit pixels, in order, until the runs end or one
 * lies below the last row asked for. The writers share one signature and return the index where
 * they stopped, so a caller can pass it back as `first` for the next band of rows. The processor
 * is asked once which of them it can run.
 */
#include "tools/portano/stamp_runs.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// `stride` counts bytes, so the row is added before the cast and `x`, in pixels, after it. With a
// stride of 4096, y 2 and x 3 give byte 8192 + 12 = 8204.
QRgb* RunOnPage(const StampRun& run, unsigned char* corner, long long stride)
{
    return reinterpret_cast<QRgb*>(corner + run.y * stride) + run.x;
}

std::size_t WritePlain(const StampRun* runs, std::size_t first, std::size_t count, int lastRow,
                       unsigned char* corner, long long stride)
{
    std::size_t i = first;
    for (; i < count && runs[i].y <= lastRow; ++i) {
        const StampRun& run = runs[i];
        QRgb* out = RunOnPage(run, corner, stride);
        if (run.length <= 8) {
            for (int k = 0; k < run.length; ++k)
                out[k] = run.source[k];
        } else {
            std::memcpy(out, run.source, static_cast<std::size_t>(run.length) * sizeof(QRgb));
        }
    }
    return i;
}

#if defined(__x86_64__)
// Sixteen pixels a store, the run's last, shorter part under a mask.
[[gnu::target("avx512f")]] std::size_t WriteSixteen(const StampRun* runs, std::size_t first, std::size_t count,
                                                    int lastRow, unsigned char* corner, long long stride)
{
    std::size_t i = first;
    for (; i < count && runs[i].y <= lastRow; ++i) {
        const StampRun& run = runs[i];
        QRgb* out = RunOnPage(run, corner, stride);
        int k = 0;
        for (; k + 16 <= run.length; k += 16)
            _mm512_storeu_si512(out + k, _mm512_loadu_si512(run.source + k));
        if (k < run.length) {
            // Sets the lowest `run.length - k` bits: a run of 21 has 5 pixels left after one full
            // store, and (1 << 5) - 1 = 31 selects lanes 0 to 4. The masked load and store leave
            // out the other lanes, so nothing past the run is read or overwritten.
            const auto part = static_cast<__mmask16>((1u << (run.length - k)) - 1u);
            _mm512_mask_storeu_epi32(out + k, part, _mm512_maskz_loadu_epi32(part, run.source + k));
        }
    }
    return i;
}

bool HasAvx512()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0;
    }();
    return has;
}
#endif

}  // namespace

StampRunsWriter WidestStampRunsWriter()
{
#if defined(__x86_64__)
    static const StampRunsWriter widest = HasAvx512() ? &WriteSixteen : &WritePlain;
    return widest;
#else
    return &WritePlain;
#endif
}

StampRunsWriter StampRunsWriterOf(StampRunInstructions instructions)
{
    switch (instructions) {
    case StampRunInstructions::kPlain: return &WritePlain;
    case StampRunInstructions::kAvx512:
#if defined(__x86_64__)
        return HasAvx512() ? &WriteSixteen : nullptr;
#else
        return nullptr;
#endif
    }
    return nullptr;
}
