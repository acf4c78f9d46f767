// Saving, opening and one undo snapshot of a large design, each measured in
// the same iteration as plain file calls moving the same bytes, at 1,000,
// 10,000, 100,000 and 200,000 objects. The ratio counters are the figures to watch:
//   save_vs_plain      save / (write, fsync and rename of the same bytes)
//   open_vs_plain      open / (read of the same bytes)
//   snapshot_vs_plain  one undo snapshot / (write of the same bytes)
// and us_per_object shows whether a cost grows faster than the design.

#include "bench/bench_support.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The scratch folder of every design, also the program's temporary folder
// (where the snapshots go). Removed at exit, after the designs.
struct ScratchFolder {
    fs::path path;
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "domisto-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
        ::setenv("TMPDIR", path.c_str(), 1);
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    ~ScratchFolder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
};

const fs::path& Scratch()
{
    static ScratchFolder folder;
    return folder.path;
}

// A design of `objects` small outlines spread over the three floors, saved
// once; `bytes` is the saved file, for the plain baselines.
struct LargeDesign {
    int objects = 0;
    fs::path plan;
    DocumentModel* document = nullptr;
    std::string bytes;

    explicit LargeDesign(int count) : objects(count)
    {
        plan = Scratch() / ("large-" + std::to_string(count) + ".dsp");
        document = CreateDocumentModelWithUndo();
        const int16_t kinds[] = {kClosedPolygonObj, kRectangleObj, kLineObj, kOpenPolygonObj};
        int made = 0;
        for (Layer* layer = document->itsLayers; layer; layer = layer->next) {
            const int share = layer->next ? count / 3 : count - made;
            for (int i = 0; i < share; ++i, ++made) {
                const float x = static_cast<float>(made % 200) * 10.0f;
                const float z = static_cast<float>(made / 200) * 10.0f;
                Objex* object = CreateObject(kinds[made % 4], 1, 1, RGBColor{65535, 65535, 65535}, RGBColor{},
                                             1.0f, 6, 0, FloatRect{}, nullptr, nullptr, nullptr, layer, nullptr);
                if (!object)
                    std::abort();
                for (const auto& corner : {std::pair{0.0f, 0.0f}, {8.0f, 0.0f}, {8.0f, 8.0f}, {0.0f, 8.0f}})
                    AppendPointToObject(CreatePointAt(x + corner.first, 0.0f, z + corner.second, object), object);
                AppendObjectToLayer(object, layer);
            }
        }
        if (KeyFileWrite(plan.c_str(), 1) != 1)
            std::abort();
        std::ifstream in(plan, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ~LargeDesign() { DisposeDocumentModel(document); }
};

// One design at a time, so that the largest is never held beside the others.
// The pointer is made by the first design, after the document list it is
// registered in, so that it is freed before that list at exit.
LargeDesign& Design(int objects)
{
    Scratch();  // made before the designs, so removed after them
    static std::unique_ptr<LargeDesign> design = std::make_unique<LargeDesign>(objects);
    if (design->objects != objects) {
        design.reset();
        design = std::make_unique<LargeDesign>(objects);
    }
    gCurDocument = design->document;
    return *design;
}

bool WriteWhole(const fs::path& path, const std::string& bytes, bool flush)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = (!flush || ::fsync(fd) == 0) && ok;
    return ::close(fd) == 0 && ok;
}

bool ReadWhole(const fs::path& path, std::vector<char>* bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::read(fd, bytes->data(), bytes->size()) == static_cast<ssize_t>(bytes->size());
    ::close(fd);
    return ok;
}

// Runs the operation and its baseline in every iteration, alternating which
// goes first; the operation's time is the benchmark's time.
template <typename Operation, typename Baseline>
void MeasureBeside(benchmark::State& state, const LargeDesign& design, const char* ratioName,
                   Operation operation, Baseline baseline)
{
    double operationTotal = 0.0, baselineTotal = 0.0;
    bool operationFirst = true;
    for (auto _ : state) {
        double operationSeconds = 0.0, baselineSeconds = 0.0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isOperation = (turn == 0) == operationFirst;
            const BenchClock::time_point start = BenchClock::now();
            const bool ok = isOperation ? operation() : baseline();
            const double seconds = Seconds(start, BenchClock::now());
            if (!ok)
                state.SkipWithError(isOperation ? "operation failed" : "baseline failed");
            (isOperation ? operationSeconds : baselineSeconds) = seconds;
        }
        operationFirst = !operationFirst;
        operationTotal += operationSeconds;
        baselineTotal += baselineSeconds;
        state.SetIterationTime(operationSeconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = baselineTotal / iterations * 1e3;
    state.counters[ratioName] = baselineTotal > 0.0 ? operationTotal / baselineTotal : 0.0;
    state.counters["us_per_object"] = operationTotal / iterations / design.objects * 1e6;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(design.bytes.size()));
}

void BM_SaveDocument(benchmark::State& state)
{
    LargeDesign& design = Design(static_cast<int>(state.range(0)));
    const fs::path plain = Scratch() / "plain-save.bin";
    const fs::path plainTemp = Scratch() / "plain-save.tmp";
    MeasureBeside(
        state, design, "save_vs_plain", [&] { return KeyFileWrite(design.plan.c_str(), 1) == 1; },
        [&] { return WriteWhole(plainTemp, design.bytes, true) && ::rename(plainTemp.c_str(), plain.c_str()) == 0; });
}

void BM_OpenDocument(benchmark::State& state)
{
    LargeDesign& design = Design(static_cast<int>(state.range(0)));
    std::vector<char> buffer(design.bytes.size());
    MeasureBeside(
        state, design, "open_vs_plain", [&] { return KeyFileRead(design.plan.c_str()) == 1; },
        [&] { return ReadWhole(design.plan, &buffer); });
}

void BM_StoreUndo(benchmark::State& state)
{
    LargeDesign& design = Design(static_cast<int>(state.range(0)));
    const fs::path plain = Scratch() / "plain-snapshot.bin";
    MeasureBeside(
        state, design, "snapshot_vs_plain",
        [&] {
            // Always the second slot, so that the files stay three (two slots, the spare).
            design.document->itsFirstUndo = design.document->itsLastUndo = design.document->itsCurrentUndo = 1;
            return StoreUndo("Move") == 1;
        },
        [&] { return WriteWhole(plain, design.bytes, false); });
}

void ForSize(benchmark::internal::Benchmark* bench, int objects)
{
    bench->ArgName("objects")->Arg(objects)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// Grouped by size, so that each design is built once.
BENCHMARK(BM_SaveDocument)->Apply([](auto* bench) { ForSize(bench, 1'000); });
BENCHMARK(BM_OpenDocument)->Apply([](auto* bench) { ForSize(bench, 1'000); });
BENCHMARK(BM_StoreUndo)->Apply([](auto* bench) { ForSize(bench, 1'000); });
BENCHMARK(BM_SaveDocument)->Apply([](auto* bench) { ForSize(bench, 10'000); });
BENCHMARK(BM_OpenDocument)->Apply([](auto* bench) { ForSize(bench, 10'000); });
BENCHMARK(BM_StoreUndo)->Apply([](auto* bench) { ForSize(bench, 10'000); });
BENCHMARK(BM_SaveDocument)->Apply([](auto* bench) { ForSize(bench, 100'000); });
BENCHMARK(BM_OpenDocument)->Apply([](auto* bench) { ForSize(bench, 100'000); });
BENCHMARK(BM_StoreUndo)->Apply([](auto* bench) { ForSize(bench, 100'000); });
BENCHMARK(BM_SaveDocument)->Apply([](auto* bench) { ForSize(bench, 200'000); });
BENCHMARK(BM_OpenDocument)->Apply([](auto* bench) { ForSize(bench, 200'000); });
BENCHMARK(BM_StoreUndo)->Apply([](auto* bench) { ForSize(bench, 200'000); });

}  // namespace
