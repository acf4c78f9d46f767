// The scale-model template tool's start-up on a design of 5,000 walls among
// as many other objects: the reduction to walls and roofs and the 3D build
// with the tool's versions installed, next to the host's RenderAllLayers of
// the same 5,000 walls.

#include "bench/construct_bench_support.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/tracking/wall_primitives.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/slots.h"
#include "tests/tools/solidane/restore_slots.h"
#include "tools/solidane/model_start_up.h"
#include "tools/solidane/replacements.h"
#include "tools/solidane/templates.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWalls = 5000;

// 5,000 walls of two points 96 high in rows, numbered, with their 3D pieces;
// with clutter, a 2D shape beside each.
struct WallDesign {
    explicit WallDesign(bool clutter) : shown(gShellServices.IsLiveViewVisible, +[] { return true; })
    {
        ResetTemplateCounter();
        const auto at = [](float x, float z) { return PathPoint{Vector3{x, 0, z}, {}, {}}; };
        for (int i = 0; i < kWalls; ++i) {
            const float x = static_cast<float>(i % 100) * 300.0f;
            const float z = static_cast<float>(i / 100) * 200.0f;
            Objex* wall = PathObject(kWallObj, false, {at(x, z), at(x + 240, z)});
            wall->penWidth = 6.0f;
            for (Poinz* p = wall->firstPoint; p; p = p->next)
                p->startHeight = 96.0f;
            NumberTemplates(wall);
            if (clutter)
                PathObject(kDetailShapeObj, true, {at(x, z + 20), at(x + 40, z + 20), at(x + 40, z + 60)});
        }
        Update3DWallAllLayers(gCurDocument->itsLayers);
    }
    ~WallDesign() { DeleteAllRendererObjects(); }
    InchDocument document;
    ScopedGlobal<bool (*)()> shown;
};

// The tool's versions, all of them; the other benches of this run get the
// host's back, the shell's services and seams too.
struct SolidaneInstalled {
    SolidaneInstalled() : services(gShellServices), seams(gPlanClickSeams) { InstallSolidaneReplacements(); }
    ~SolidaneInstalled()
    {
        RestoreSolidaneSlots();
        TerminateApplication.Restore();
        BuildDocumentMenus.Restore();
        DocumentDisplayName.Restore();
        gShellServices = services;
        gPlanClickSeams = seams;
    }
    ShellServices services;
    PlanClickSeams seams;
};

void BM_SolidaneStartUpReductionAnd3DBuildOf5000Walls(benchmark::State& state)
{
    const SolidaneInstalled tool;
    for (auto _ : state) {
        state.PauseTiming();
        auto design = std::make_unique<WallDesign>(true);
        state.ResumeTiming();
        DeleteAllButWallsAndRoofs();
        RenderAllLayers();
        benchmark::DoNotOptimize(gGLPlaneObjects.first);
        state.PauseTiming();
        design.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SolidaneStartUpReductionAnd3DBuildOf5000Walls)->Unit(benchmark::kMillisecond);

void BM_SolidaneHostRenderAllLayersOf5000Walls(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto design = std::make_unique<WallDesign>(false);
        state.ResumeTiming();
        RenderAllLayers();
        benchmark::DoNotOptimize(gGLPlaneObjects.first);
        state.PauseTiming();
        design.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SolidaneHostRenderAllLayersOf5000Walls)->Unit(benchmark::kMillisecond);

}  // namespace
