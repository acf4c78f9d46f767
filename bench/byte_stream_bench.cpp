// Per-value stream primitives: a large document is millions of them. Each
// benchmark times a million values through the stream (writes as the document
// and its snapshots write, after BeginFileWrite) and, in the same
// iteration, the plain loop doing the same work: big-endian bytes appended to
// a reused std::vector, or read back from one with a bounds check per value.
// The ratio counters (write_vs_plain, read_vs_plain) are the figures to watch.

#include "bench/bench_support.h"
#include "engine/fileformats/byte_stream.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace {

// Both loops of a benchmark run this many values and SetItemsProcessed counts them, so items per
// second refers to stream values alone. At four bytes a value, one pass covers 4,000,000 bytes.
constexpr int kValues = 1'000'000;

// Runs the stream loop and the plain loop in every iteration, alternating
// which goes first; the stream loop's time is the benchmark's time.
template <typename Stream, typename Plain>
void MeasureBeside(benchmark::State& state, const char* ratioName, Stream stream, Plain plain)
{
    // The totals run over all iterations and feed the counters; the seconds inside the loop belong
    // to one iteration.
    double streamTotal = 0.0, plainTotal = 0.0;
    bool streamFirst = true;
    for (auto _ : state) {
        double streamSeconds = 0.0, plainSeconds = 0.0;
        for (int turn = 0; turn < 2; ++turn) {
            // With streamFirst true, turn 0 is the stream and turn 1 the plain loop; with it
            // false, turn 0 compares true with false and runs the plain loop, and turn 1 the
            // stream. Each body therefore runs exactly once per iteration.
            const bool isStream = (turn == 0) == streamFirst;
            const BenchClock::time_point start = BenchClock::now();
            if (isStream)
                stream();
            else
                plain();
            (isStream ? streamSeconds : plainSeconds) = Seconds(start, BenchClock::now());
        }
        // Swapping the order spreads the effect of caches warmed by the first body over both
        // sides.
        streamFirst = !streamFirst;
        streamTotal += streamSeconds;
        plainTotal += plainSeconds;
        // Reports the stream's seconds alone, which counts only because the benchmarks are
        // registered with UseManualTime.
        state.SetIterationTime(streamSeconds);
    }
    state.counters["plain_ms"] = plainTotal / static_cast<double>(state.iterations()) * 1e3;
    // Divides the totals instead of averaging ratios per iteration: 6 ms of stream against 4 ms of
    // plain gives 1.5, so above 1 the stream is slower. Zero stands for no measurable plain time.
    state.counters[ratioName] = plainTotal > 0.0 ? streamTotal / plainTotal : 0.0;
    state.SetItemsProcessed(state.iterations() * kValues);
}

// Puts the highest byte first: 999,999 is 0x000F423F and is appended as 00 0F 42 3F.
void AppendBigEndian(std::vector<uint8_t>* buffer, uint32_t bits)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
                              static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
    buffer->insert(buffer->end(), bytes, bytes + 4);
}

// The bounds-checked plain read: false past the end.
bool TakeBigEndian(const std::vector<uint8_t>& buffer, std::size_t* at, uint32_t* bits)
{
    // The subtraction cannot wrap, because the position starts at 0 and moves on by 4 only after
    // this check, so it stays within the size. On failure neither the position nor the output
    // changes.
    if (buffer.size() - *at < 4)
        return false;
    const uint8_t* p = buffer.data() + *at;
    *bits = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    *at += 4;
    return true;
}

void BM_WriteLongs(benchmark::State& state)
{
    std::vector<uint8_t> plain;
    MeasureBeside(
        state, "write_vs_plain",
        [] {
            BeginFileWrite();
            for (int i = 0; i < kValues; ++i)
                WriteLong(i);
            // Makes the compiler treat the written memory as observed, so it cannot drop the
            // stores.
            benchmark::ClobberMemory();
        },
        [&plain] {
            // Clearing keeps the capacity, so only the first passes pay for growth.
            plain.clear();
            for (int i = 0; i < kValues; ++i)
                AppendBigEndian(&plain, static_cast<uint32_t>(i));
            benchmark::DoNotOptimize(plain.data());
        });
    BeginStreamWrite();
}
BENCHMARK(BM_WriteLongs)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WriteFloats(benchmark::State& state)
{
    std::vector<uint8_t> plain;
    MeasureBeside(
        state, "write_vs_plain",
        [] {
            BeginFileWrite();
            for (int i = 0; i < kValues; ++i)
                WriteFloat(static_cast<float>(i) * 0.25f);
            benchmark::ClobberMemory();
        },
        [&plain] {
            plain.clear();
            // Copies the float's bit pattern, not its numeric value: 0.25f is 0x3E800000 and is
            // appended as 3E 80 00 00.
            for (int i = 0; i < kValues; ++i)
                AppendBigEndian(&plain, std::bit_cast<uint32_t>(static_cast<float>(i) * 0.25f));
            benchmark::DoNotOptimize(plain.data());
        });
    BeginStreamWrite();
}
BENCHMARK(BM_WriteFloats)->UseManualTime()->Unit(benchmark::kMillisecond);

std::vector<uint8_t> Longs()
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < kValues; ++i)
        AppendBigEndian(&bytes, static_cast<uint32_t>(i));
    return bytes;
}

void BM_ReadLongs(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = Longs();
    gInDataBuffer = bytes;
    MeasureBeside(
        state, "read_vs_plain",
        [] {
            // Rewinds for every pass; otherwise a later pass would start where the previous one
            // stopped.
            gInDataBufferPos = 0;
            int64_t sum = 0;
            int32_t value = 0;
            for (int i = 0; i < kValues; ++i)
                sum += ReadLong(&value);
            benchmark::DoNotOptimize(sum);
        },
        [&bytes] {
            std::size_t at = 0;
            // The values 0 to 999,999 add up to 499,999,500,000, which would overflow 32 bits.
            int64_t sum = 0;
            uint32_t bits = 0;
            for (int i = 0; i < kValues; ++i) {
                if (TakeBigEndian(bytes, &at, &bits))
                    sum += static_cast<int32_t>(bits);
            }
            benchmark::DoNotOptimize(sum);
        });
    ReleaseInputStream();
}
BENCHMARK(BM_ReadLongs)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReadFloats(benchmark::State& state)
{
    // The integer bytes serve as float patterns here. All lie below 0x00800000, so they read as
    // zero or subnormal values, and no NaN or infinity can take over the sum.
    const std::vector<uint8_t> bytes = Longs();
    gInDataBuffer = bytes;
    MeasureBeside(
        state, "read_vs_plain",
        [] {
            gInDataBufferPos = 0;
            float sum = 0;
            float value = 0;
            for (int i = 0; i < kValues; ++i) {
                ReadFloat(&value);
                sum += value;
            }
            benchmark::DoNotOptimize(sum);
        },
        [&bytes] {
            std::size_t at = 0;
            float sum = 0;
            uint32_t bits = 0;
            for (int i = 0; i < kValues; ++i) {
                if (TakeBigEndian(bytes, &at, &bits))
                    sum += std::bit_cast<float>(bits);
            }
            benchmark::DoNotOptimize(sum);
        });
    ReleaseInputStream();
}
BENCHMARK(BM_ReadFloats)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
