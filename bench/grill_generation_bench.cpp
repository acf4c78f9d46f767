// Grill bars for 10 selected arched casings, 50 vertical and 50 horizontal
// bars each (every bar cut to its casing and its band built), next to
// Construct3DWall of as many two-point walls in the same run. Goal: the
// grills at most 1.5 times the walls, so the cutting stays cheap next to the
// building.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/construct3d/wall_solids.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/grill_generation.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kCasings = 10;
constexpr int kBarsEachWay = 50;

struct ArchedCasings {
    DocumentModel* document = nullptr;
    std::vector<Objex*> casings;

    ArchedCasings()
    {
        InstallConstruct3DHooks();
        document = CreateDocumentModel();
        DocState* s = document->itsDocState;
        s->drawingScale = 72.0f;
        s->worldUnitCode = 1;
        s->viewOrientation = 2;
        s->splineSteps = 10;
        gCurDocument = document;
        Layer* floor = document->itsCurLayer;
        for (int i = 0; i < kCasings; ++i) {
            const float x = static_cast<float>(i) * 80.0f;
            Objex* casing = CreateObject(kDetailShapeObj, 1, 1, RGBColor{}, RGBColor{}, 3.0f, 0, 0, FloatRect{},
                                         nullptr, nullptr, nullptr, floor, nullptr);
            casing->subtype = 3;
            casing->ringCount = 1;
            casing->param4 = kWindowCasingComponent;
            for (const auto& [dx, dz] : {std::pair{0.f, 0.f}, {60.f, 0.f}, {60.f, 120.f}, {0.f, 120.f}})
                AppendPointToObject(CreatePointAt(x + dx, 0.0f, dz, casing), casing);
            // The top edge arches out.
            casing->firstPoint->outTangent = {0, 0, -60};
            casing->firstPoint->next->inTangent = {0, 0, 60};
            AppendObjectToLayer(casing, floor);
            UpdateObjectBounds(casing);
            casings.push_back(casing);
        }
    }
    ~ArchedCasings()
    {
        DisposeDocumentModel(document);
        gCurDocument = nullptr;
    }

    void DeleteBars()
    {
        Layer* floor = document->itsCurLayer;
        for (Objex* o = floor->firstObject; o;) {
            Objex* next = o->next;
            if (ComponentKindOf(o) == kGrillComponent)
                DeleteObj(o);
            o = next;
        }
    }
};

void BM_GrillsForTenArchedCasings(benchmark::State& state)
{
    ArchedCasings drawing;
    for (auto _ : state) {
        state.PauseTiming();
        drawing.DeleteBars();
        for (Objex* casing : drawing.casings)
            SetObjectSelectFlags(casing, 1);
        state.ResumeTiming();
        BuildGrillsForSelectedWindows(1.0f, kBarsEachWay, kBarsEachWay, false, false);
    }
}
BENCHMARK(BM_GrillsForTenArchedCasings)->Unit(benchmark::kMillisecond);

void BM_GrillsBaselineConstruct3DWall(benchmark::State& state)
{
    ArchedCasings drawing;
    std::vector<Objex*> walls;
    Layer* floor = drawing.document->itsCurLayer;
    for (int i = 0; i < kCasings * 2 * kBarsEachWay; ++i) {
        Objex* wall = CreateObject(kWallObj, 0, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                   nullptr, floor, nullptr);
        const float x = static_cast<float>(i);
        AppendPointToObject(CreatePointAt(x, 0.0f, -5.0f, wall), wall);
        AppendPointToObject(CreatePointAt(x, 0.0f, 125.0f, wall), wall);
        AppendObjectToLayer(wall, floor);
        UpdateObjectBounds(wall);
        walls.push_back(wall);
    }
    for (auto _ : state) {
        for (Objex* wall : walls) {
            Objex* solid = Construct3DWall(wall);
            benchmark::DoNotOptimize(solid);
            DeleteObj(solid);
        }
    }
}
BENCHMARK(BM_GrillsBaselineConstruct3DWall)->Unit(benchmark::kMillisecond);

}  // namespace
