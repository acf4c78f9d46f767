// Generating the roofs of every structure rebuilds the 3D scene; with 20
// structures that must not cost 20 whole rebuilds. The baseline beside it is
// the same generation with the scene rebuilt once at the end.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/builders.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/render_hooks.h"
#include "engine/model/shell_services.h"
#include "engine/tracking/install_hooks.h"
#include "tools/tegulo/roof/roof_generation.h"
#include "tools/tegulo/roof/roof_panels.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kStructures = 20;
constexpr int kCorners = 40;

struct RoofDesign {
    RoofDesign()
    {
        model = CreateDocumentModel();
        InstallConstruct3DHooks();
        InstallTrackingHooks();
        InstallRoofPanelDrawer();
        saved = gShellServices.IsLiveViewVisible;
        gShellServices.IsLiveViewVisible = [] { return true; };
        for (int s = 0; s < kStructures; ++s) {
            // A 40-corner outline with alternating radii, so the skeleton has work.
            std::vector<Vector3> ring;
            const float cx = float(s % 5) * 1000.0f, cz = float(s / 5) * 1000.0f;
            for (int i = 0; i < kCorners; ++i) {
                const double a = -2.0 * M_PI * i / kCorners;
                const float r = i % 2 ? 300.0f : 340.0f;
                ring.push_back({cx + r * float(std::cos(a)), 0.0f, cz + r * float(std::sin(a))});
            }
            const std::vector<Vector3> tangents(ring.size());
            Objex* wall = BuildClosedPoly(ring.data(), nullptr, tangents.data(), tangents.data(), nullptr, nullptr,
                                          kCorners, model->itsLayers, false);
            wall->type = kWallObj;
            wall->subtype = kExteriorWallSubtype;
            wall->closed = 1;
            wall->penWidth = 6.0f;
            for (Poinz* p = wall->firstPoint; p; p = p->next)
                p->startHeight = 96.0f;
            CreateRoofStateForWall(wall);
            walls.push_back(wall);
        }
    }
    ~RoofDesign()
    {
        DeleteAllRendererObjects();
        DisposeDocumentModel(model);
        gShellServices.IsLiveViewVisible = saved;
    }
    DocumentModel* model;
    std::vector<Objex*> walls;
    bool (*saved)();
};

void BM_GenerateRoofsForAllStructures(benchmark::State& state)
{
    RoofDesign design;
    for (auto _ : state)
        GenerateRoofsForAllStructures();
    state.SetItemsProcessed(state.iterations() * kStructures);
}
BENCHMARK(BM_GenerateRoofsForAllStructures)->Unit(benchmark::kMillisecond);

// The Part's form: every structure's generation rebuilds the whole scene.
void BM_GenerateRoofEachRebuildingTheScene(benchmark::State& state)
{
    RoofDesign design;
    for (auto _ : state)
        for (Objex* wall : design.walls)
            GenerateRoof(wall);
    state.SetItemsProcessed(state.iterations() * kStructures);
}
BENCHMARK(BM_GenerateRoofEachRebuildingTheScene)->Unit(benchmark::kMillisecond);

// Baseline: the same generation with the rebuild held back, then one rebuild.
void BM_GenerateRoofsBaselineOneRebuild(benchmark::State& state)
{
    RoofDesign design;
    for (auto _ : state) {
        void (*rebuild)() = gRenderHooks.RenderAllLayers;
        gRenderHooks.RenderAllLayers = [] {};
        for (Objex* wall : design.walls)
            GenerateRoof(wall);
        gRenderHooks.RenderAllLayers = rebuild;
        RenderAllLayers();
    }
    state.SetItemsProcessed(state.iterations() * kStructures);
}
BENCHMARK(BM_GenerateRoofsBaselineOneRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
