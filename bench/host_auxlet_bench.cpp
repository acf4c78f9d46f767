// A tool's result of 20,000 objects merged by the host's update handler (the
// lock freed, the file read and merged, the undo step, the deselection, the
// 3D scene and the selection state rebuilt), beside its plain baseline: the
// result read (PlugOutFileRead), StoreUndo and RenderAllLayers, in one run.
// The counter to watch, handler_vs_plain, should stay at 1.2 or below.

#include "bench/bench_support.h"
#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/scene_build.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_read_result.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "shell/host/auxlet_dispatcher.h"
#include "tests/shell/host/fake_auxlet/auxlet_result.h"
#include "toollink/auxlet_link.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* kBundle = "com.velmorworks.bench.auxlet";
constexpr int32_t kToolID = 111;

// The scratch folder, also the private temporary folder of the exchange file
// and the undo snapshots.
struct Scratch : ScratchTmpDir {
    ~Scratch()
    {
        if (const auto exchange = PlugInExchangeFolder(kBundle)) {
            std::error_code error;
            std::filesystem::remove_all(*exchange, error);
        }
    }
};

// A fresh document of this bench's own, made current, and the tool's result
// file for it. Only the bench's own document is ever disposed: the current
// one may belong to another bench that keeps its design between runs.
std::filesystem::path Prepare(DocumentModel*& own, int count)
{
    DisposeDocumentModel(own);
    own = CreateDocumentModelWithUndo();
    gCurDocument = own;
    const std::optional<std::filesystem::path> path = PlugInExchangeFilePath(kBundle);
    if (!own || !path || !WriteAuxletResult(*path, kToolID, 12000, count))
        std::abort();
    return *path;
}

void BM_AuxletUpdateHandler(benchmark::State& state)
{
    Scratch scratch;
    InstallConstruct3DHooks();
    const int count = static_cast<int>(state.range(0));
    AuxletEntry entry;
    entry.setPlugInID(kToolID);
    entry.setPlugInName("Flarion");
    entry.setPlugInAppleAppID(kBundle);
    AuxletDispatcher* dispatcher = AuxletDispatcher::sharedAuxletDispatcher();
    const ScopedGlobal<DocumentModel*> current(gCurDocument, gCurDocument);
    DocumentModel* own = nullptr;

    double plainTotal = 0.0;
    double handlerTotal = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path path = Prepare(own, count);
        state.ResumeTiming();
        const BenchClock::time_point plainStart = BenchClock::now();
        if (!PlugOutFileRead(path.c_str()))
            std::abort();
        StoreUndo("Flarion");
        RenderAllLayers();
        plainTotal += Seconds(plainStart, BenchClock::now());

        state.PauseTiming();
        Prepare(own, count);
        entry.setPlugInAvailable(false);
        entry.setPlugInOwnerDocument(gCurDocument);
        state.ResumeTiming();
        const BenchClock::time_point handlerStart = BenchClock::now();
        dispatcher->auxletDidCloseUpdateForEntry(&entry, AuxletUserInfo(kToolID, 0, gCurDocument->itsDocID));
        handlerTotal += Seconds(handlerStart, BenchClock::now());
        if (!entry.plugInAvailable() || std::filesystem::exists(path))
            std::abort();
    }
    DisposeDocumentModel(own);
    state.counters["handler_vs_plain"] = plainTotal > 0.0 ? handlerTotal / plainTotal : 0.0;
}
BENCHMARK(BM_AuxletUpdateHandler)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
