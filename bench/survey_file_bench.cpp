// Survey files of 100,000 legs: writing the survey (its bytes built and the
// file replaced whole) and reading one (the file read and its legs parsed,
// checked and renumbered), each timed beside the plain write or read of the
// same bytes in the same iteration. The ratio counters are the figures to
// watch (goal: at most 2).

#include "bench/bench_support.h"
#include "platform/files.h"
#include "tools/plotara/survey_file.h"
#include "tools/plotara/survey_points.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kLegs = 100'000;

std::filesystem::path BenchPath(const char* what)
{
    return std::filesystem::temp_directory_path() /
           ("survey_file_bench_" + std::string(what) + "_" + std::to_string(getpid()) + ".sdo");
}

void FillSurvey()
{
    StartSurvey();
    SurveyListNode* last = gSurveyListHead;
    for (int i = 0; i < kLegs; ++i) {
        SurveyListNode* node = NewSurveyListNode();
        node->point = SurveyPoint{i, static_cast<uint16_t>(i % 2), static_cast<int16_t>(i % 90), 15, 30,
                                  static_cast<int16_t>(i % 2), 100.0f + static_cast<float>(i % 7)};
        InsertSurveyListNode(last, node);
        last = node;
    }
}

std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void BM_SurveyFileWrite(benchmark::State& state)
{
    FillSurvey();
    const std::filesystem::path path = BenchPath("write");
    const std::string bytes = SurveyFileBytes(*gCurSurvey, CurrentSurveyLegs());
    double mine = 0, plain = 0;
    for (auto _ : state) {
        const auto a = BenchClock::now();
        benchmark::DoNotOptimize(WriteSurveyFile(path));
        const auto b = BenchClock::now();
        benchmark::DoNotOptimize(ReplaceFileContents(path, bytes));
        const auto c = BenchClock::now();
        mine += Seconds(a, b);
        plain += Seconds(b, c);
    }
    state.counters["write_vs_plain"] = plain > 0 ? mine / plain : 0;
    std::filesystem::remove(path);
    DiscardSurvey();
}
BENCHMARK(BM_SurveyFileWrite)->Unit(benchmark::kMillisecond);

void BM_SurveyFileRead(benchmark::State& state)
{
    FillSurvey();
    const std::filesystem::path path = BenchPath("read");
    WriteSurveyFile(path);
    DiscardSurvey();
    double mine = 0, plain = 0;
    for (auto _ : state) {
        const auto a = BenchClock::now();
        std::vector<SurveyPoint> legs;
        benchmark::DoNotOptimize(ParseSurveyFile(ReadWhole(path), &legs));
        const auto b = BenchClock::now();
        const std::string bytes = ReadWhole(path);
        benchmark::DoNotOptimize(bytes.data());
        const auto c = BenchClock::now();
        mine += Seconds(a, b);
        plain += Seconds(b, c);
    }
    state.counters["read_vs_plain"] = plain > 0 ? mine / plain : 0;
    std::filesystem::remove(path);
}
BENCHMARK(BM_SurveyFileRead)->Unit(benchmark::kMillisecond);

}  // namespace
