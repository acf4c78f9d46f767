// Per-value stream primitives: a large document is millions of them.

#include "engine/fileformats/byte_stream.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int kValues = 1'000'000;

void BM_WriteLongs(benchmark::State& state)
{
    for (auto _ : state) {
        BeginStreamWrite();
        for (int i = 0; i < kValues; ++i)
            WriteLong(i);
        benchmark::DoNotOptimize(gOutDataBuffer.data());
    }
    gOutDataBuffer.clear();
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_WriteLongs)->Unit(benchmark::kMillisecond);

void BM_WriteFloats(benchmark::State& state)
{
    for (auto _ : state) {
        BeginStreamWrite();
        for (int i = 0; i < kValues; ++i)
            WriteFloat(static_cast<float>(i) * 0.25f);
        benchmark::DoNotOptimize(gOutDataBuffer.data());
    }
    gOutDataBuffer.clear();
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_WriteFloats)->Unit(benchmark::kMillisecond);

void FillInput()
{
    BeginStreamWrite();
    for (int i = 0; i < kValues; ++i)
        WriteLong(i);
    gInDataBuffer.swap(gOutDataBuffer);
    gOutDataBuffer.clear();
}

void BM_ReadLongs(benchmark::State& state)
{
    FillInput();
    for (auto _ : state) {
        gInDataBufferPos = 0;
        int64_t sum = 0;
        int32_t value = 0;
        for (int i = 0; i < kValues; ++i)
            sum += ReadLong(&value);
        benchmark::DoNotOptimize(sum);
    }
    ReleaseInputStream();
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ReadLongs)->Unit(benchmark::kMillisecond);

void BM_ReadFloats(benchmark::State& state)
{
    FillInput();
    for (auto _ : state) {
        gInDataBufferPos = 0;
        float sum = 0;
        float value = 0;
        for (int i = 0; i < kValues; ++i) {
            ReadFloat(&value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    ReleaseInputStream();
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ReadFloats)->Unit(benchmark::kMillisecond);

}  // namespace
