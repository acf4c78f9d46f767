// The end of an auto-click run of 500 insertions in a 20,000-object design:
// the run's undo step, then every recorded object found by its ID and its 3D
// rebuilt. Beside it, in the same run, the plain baseline: one StoreUndo and
// RenderEntireObject of the same 500 objects. end_vs_plain should stay at
// 1.5 or below.

#include "bench/bench_support.h"
#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "shell/core/plan_drops.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDesignObjects = 20000;
constexpr int kRunObjects = 500;

// A current document of closed outlines, each with three points, with its 3D
// panel shown (so that rebuilds build); the run's insertions are the newest,
// at the end of the layer, as placing appends them.
struct RunDesign {
    RunDesign()
    {
        model = CreateDocumentModelWithUndo();
        if (!model)
            std::abort();
        InstallConstruct3DHooks();
        savedVisible = gShellServices.IsLiveViewVisible;
        gShellServices.IsLiveViewVisible = [] { return true; };
        Layer* layer = model->itsCurLayer;
        const RGBColor white{65535, 65535, 65535};
        for (int i = 0; i < kDesignObjects; ++i) {
            Objex* object = CreateObject(kClosedPolygonObj, 1, 1, white, RGBColor{}, 1.0f, 0, 0, FloatRect{},
                                         nullptr, nullptr, nullptr, layer, nullptr);
            if (!object)
                std::abort();
            const float x = static_cast<float>(i % 200) * 60.0f;
            const float z = static_cast<float>(i / 200) * 60.0f;
            AppendPointToObject(CreatePointAt(x, 0.0f, z, object), object);
            AppendPointToObject(CreatePointAt(x + 40.0f, 0.0f, z, object), object);
            AppendPointToObject(CreatePointAt(x + 40.0f, 0.0f, z + 40.0f, object), object);
            AppendObjectToLayer(object, layer);
            UpdateObjectBounds(object);
            if (i >= kDesignObjects - kRunObjects)
                run.push_back(object);
        }
    }
    ~RunDesign()
    {
        DeleteAllRendererObjects();
        DisposeDocumentModel(model);
        gShellServices.IsLiveViewVisible = savedVisible;
    }
    RunDesign(const RunDesign&) = delete;
    RunDesign& operator=(const RunDesign&) = delete;

    DocumentModel* model = nullptr;
    std::vector<Objex*> run;
    bool (*savedVisible)() = nullptr;
};

void BM_EndAutoClickRun(benchmark::State& state)
{
    ScratchTmpDir scratch;
    RunDesign design;
    std::vector<uint32_t> ids;
    double endTotal = 0.0;
    double plainTotal = 0.0;
    double rebuildTotal = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        ids.clear();
        for (const Objex* object : design.run)
            ids.push_back(object->objectID);
        state.ResumeTiming();
        BenchClock::time_point start = BenchClock::now();
        EndAutoClickRun(ids, kObjectFileEntry);
        endTotal += Seconds(start, BenchClock::now());
        if (!ids.empty())
            std::abort();

        start = BenchClock::now();
        StoreUndo("Insert Objects");
        const BenchClock::time_point stored = BenchClock::now();
        for (Objex* object : design.run)
            RenderEntireObject(object);
        const BenchClock::time_point rebuilt = BenchClock::now();
        plainTotal += Seconds(start, rebuilt);
        rebuildTotal += Seconds(stored, rebuilt);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rebuild_ms"] = rebuildTotal / n * 1e3;
    state.counters["end_ms"] = endTotal / n * 1e3;
    state.counters["plain_ms"] = plainTotal / n * 1e3;
    state.counters["end_vs_plain"] = plainTotal > 0.0 ? endTotal / plainTotal : 0.0;
}
BENCHMARK(BM_EndAutoClickRun)->Unit(benchmark::kMillisecond);

}  // namespace
