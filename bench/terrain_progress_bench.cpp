// A terrain generation with the terrain window's progress bar and the main
// window's Escape poll attached, against the same generation with both
// detached, in one run over a 4800 x 4800 plot at patch 72 with 12 curved
// contour lines. The counter to watch, progress_vs_plain, should stay at
// 1.05 or below.

#include "bench/bench_support.h"
#include "engine/model/bounds.h"
#include "engine/model/builders.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/terrain_grid.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/live_view_input.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/terrain_settings.h"
#include "tools/terravel/terrain_window.h"

#include <QCoreApplication>
#include <QMainWindow>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Measures what progress reporting and Escape polling add to a terrain generation. The benchmark
// opens a document with a terrain window, fills it with contour lines, then runs SetLotElevation
// twice in each iteration, once with shell services that drive the window and once with stubs. The
// window pointer and the poll counter are at file scope because the service lambdas capture
// nothing and reach them directly. The pointer must be set before the attached services are
// called, and they must be removed before it is cleared.
TerravelWindowController* sWindow = nullptr;
int64_t sPolls = 0;

void Contours(DocumentModel* document)
{
    Layer* layer = document->itsCurLayer;
    for (int i = 0; i < 12; ++i) {
        // Base z runs from -2200 to 1980 and the elevations from 0 to 110. No tangents are set
        // here; the bend comes from the sine in z alone.
        const float z0 = -2200.0f + 380.0f * static_cast<float>(i);
        Objex* line = nullptr;
        for (int p = 0; p < 40; ++p) {
            const float x = -2300.0f + 4600.0f * static_cast<float>(p) / 39.0f;
            line = BuildPoly(line, x, 0.0f, z0 + 60.0f * std::sin(x * 0.004f + static_cast<float>(i)), layer,
                             p == 0 ? 1 : 2, true);
        }
        BuildPoly(line, 0, 0, 0, layer, 3, true);
        line->type = kTopoLineObj;
        line->penWidth = 10.0f * static_cast<float>(i);
        RecomputeObjectBounds(line);
    }
}

void BM_TerrainGenerationWithProgress(benchmark::State& state)
{
    ScratchTmpDir scratch;
    // Installed before the document makes its window controllers, since the cast to
    // TerravelWindowController below depends on it. Both replacements are declared before the
    // document and so outlive it.
    const ScopedReplacement<std::unique_ptr<QDVWindowController>(QDVDocument*)> make(MakeWindowController,
                                                                                      &TerravelMakeWindowController);
    const ScopedReplacement<void()> setup(SetupTopoGrid, &TerrainSetupTopoGrid);
    std::unique_ptr<QDVDocument> document = QDVDocument::create();
    if (!document)
        std::abort();
    document->makeWindowControllers();
    sWindow = dynamic_cast<TerravelWindowController*>(document->windowController());
    if (!sWindow)
        std::abort();
    sWindow->window()->show();
    // The window's first paint is not the computation's.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    DocumentModel* model = document->documentModel();
    const ScopedGlobal<DocumentModel*> current(gCurDocument, model);
    DocState* s = model->itsDocState;
    s->lotBounds = {-2400.0f, -2400.0f, 2400.0f, 2400.0f};
    s->terrainGridSpacing = 72.0f;
    gTopoSettings.topoGenerationQuality = 5.0f;
    Contours(model);
    gForceTopoSetup = 1;
    SetupTopoGrid();

    const ShellServices saved = gShellServices;
    ShellServices attached = saved;
    attached.IsLiveViewVisible = [] { return true; };
    attached.Refresh = [] {};
    attached.InitializeTopoProgressIndicator = [] { sWindow->initializeTopoProgressIndicator(); };
    attached.SetTopoProgressIndicatorValue = [](int16_t v) { sWindow->setTopoProgressIndicatorValue(v); };
    attached.ResetTopoProgressIndicator = [] { sWindow->resetTopoProgressIndicator(); };
    attached.TakeMainWindowEscape = [] {
        ++sPolls;
        return LiveViewInput::TakeEscape(sWindow->docView());
    };
    // Copied from attached, so that the two sets differ only in the four services replaced below.
    ShellServices plain = attached;
    plain.InitializeTopoProgressIndicator = [] {};
    plain.SetTopoProgressIndicatorValue = [](int16_t) {};
    plain.ResetTopoProgressIndicator = [] {};
    plain.TakeMainWindowEscape = [] { return false; };

    sPolls = 0;
    double withTotal = 0.0;
    double plainTotal = 0.0;
    bool withFirst = false;
    for (auto _ : state) {
        // Swaps the order in each iteration, so that warm caches or drift do not favour one
        // variant. In the first iteration withFirst is true, so pass 0 runs attached and pass 1
        // plain; the second iteration runs plain first.
        withFirst = !withFirst;
        for (int pass = 0; pass < 2; ++pass) {
            const bool with = (pass == 0) == withFirst;
            gShellServices = with ? attached : plain;
            const auto start = BenchClock::now();
            // Starting and resetting the indicator belong to the measured time; switching the
            // services does not.
            gShellServices.InitializeTopoProgressIndicator();
            SetLotElevation();
            gShellServices.ResetTopoProgressIndicator();
            (with ? withTotal : plainTotal) += Seconds(start, BenchClock::now());
            benchmark::DoNotOptimize(gTopographyGrid[34 * 68 + 34]);
        }
    }
    // Put back before sWindow is cleared, because the attached lambdas dereference it without a
    // check.
    gShellServices = saved;
    gForceTopoSetup = 0;
    // Each iteration adds one run to each total, so dividing by the iterations gives the mean of
    // one run. The benchmark's own reported time covers both runs together.
    state.counters["with_ms"] = withTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["plain_ms"] = plainTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["polls"] = static_cast<double>(sPolls) / static_cast<double>(state.iterations());
    state.counters["progress_vs_plain"] = plainTotal > 0.0 ? withTotal / plainTotal : 0.0;
    sWindow = nullptr;
}
BENCHMARK(BM_TerrainGenerationWithProgress)->Unit(benchmark::kMillisecond);

}  // namespace
