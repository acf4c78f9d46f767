// Filling a 600 x 600 square with plants at spacing 6 (its perimeter and its
// area, 10,400 plants) must stay within twice building and moving the same
// plants directly, one after the other, on the same points in the same run;
// compare the pair. Both read the plant's info file once.

#include "bench/construct_bench_support.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/library_hooks.h"
#include "engine/model/document.h"
#include "engine/model/shell_services.h"
#include "engine/model/support_folders.h"
#include "engine/model/texture_info.h"
#include "engine/model/transforms.h"
#include "engine/openings3d/landscape_plants.h"
#include "shell/library/plant_info.h"
#include "shell/library/sym_entry.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kShrub = 3000;
constexpr float kSide = 600.0f;
constexpr float kSpacing = 6.0f;

// A support root with the shrub's info file, the library hooks, and a
// current document with the shrub as the selected entry.
struct FillScene {
    // The tables as the other benches left them, back at the end.
    ShellServices savedServices = gShellServices;
    LibraryHooks savedLibrary = gLibraryHooks;
    QTemporaryDir root;
    InchDocument document;
    FillScene()
    {
        setenv("DOMISTO_SUPPORT_ROOT", root.path().toStdString().c_str(), 1);
        InstallLibraryHooks();
        std::string info;
        GetTextureInfoFileNameFromID(kShrub, info);
        std::filesystem::create_directories(std::filesystem::path(info).parent_path());
        std::ofstream(info) << "[Description]\nCommonName=Box\nMaximumGrowthHeight=36\nAnnualGrowthRate=20\n";
        gShellServices.SelectedSymEntryType = [] { return std::optional<int32_t>(kBuiltInPlantEntry); };
        gShellServices.SelectedSymEntryTextureID = [] { return std::optional<int32_t>(kShrub); };
        gShellServices.UpdatePropertiesState = [](int) {};
    }
    ~FillScene()
    {
        unsetenv("DOMISTO_SUPPORT_ROOT");
        gShellServices = savedServices;
        gLibraryHooks = savedLibrary;
    }
};

Objex* Square()
{
    Objex* square = PathObject(kClosedPolygonObj, true, {{{0, 0, 0}, {}, {}}, {{kSide, 0, 0}, {}, {}},
                                                          {{kSide, 0, kSide}, {}, {}}, {{0, 0, kSide}, {}, {}}});
    Float3DRect box = EmptyBounds3D();
    GetObject3DBounds(square, false, &box, false);
    square->bounds3D = box;
    return square;
}

// Removes every plant of the current floor; the square stays.
int ClearPlants()
{
    int count = 0;
    Layer* layer = gCurDocument->itsCurLayer;
    for (Objex* o = layer->firstObject; o;) {
        Objex* next = o->next;
        if (o->type == kPlantObj) {
            DeleteObj(o);
            ++count;
        }
        o = next;
    }
    return count;
}

// The points the fill plants, in its order.
std::vector<FloatPoint> FillPoints()
{
    std::vector<FloatPoint> points;
    const FloatPoint corners[] = {{0, 0}, {kSide, 0}, {kSide, kSide}, {0, kSide}, {0, 0}};
    float carried = 0.0f;
    for (int side = 0; side < 4; ++side) {
        const float dx = corners[side + 1].floatH - corners[side].floatH;
        const float dz = corners[side + 1].floatV - corners[side].floatV;
        float d = carried;
        for (; d <= kSide; d += kSpacing)
            points.push_back({corners[side].floatH + dx / kSide * d, corners[side].floatV + dz / kSide * d});
        carried = d - kSide;
    }
    for (float x = 0.5f; x <= kSide; x += kSpacing) {
        for (float z = 0.5f; z <= kSide; z += kSpacing)
            points.push_back({x, z});
    }
    return points;
}

void BM_FillSquareWithPlants(benchmark::State& state)
{
    FillScene scene;
    Objex* square = Square();
    gPlantSpacing = kSpacing;
    gFillArea = gFillPerimeter = 1;
    int placed = 0;
    for (auto _ : state) {
        ApplePortFillObjectWithPlants(square);
        state.PauseTiming();
        placed = ClearPlants();
        state.ResumeTiming();
    }
    state.counters["plants"] = placed;
    if (placed < 10000)
        state.SkipWithError(("the square was not filled: " + std::to_string(placed)).c_str());
}
BENCHMARK(BM_FillSquareWithPlants)->Unit(benchmark::kMillisecond);

// The baseline reads the plant's record once too, so the pair compares the
// fill's own walk and selection work with the plants' construction.
PlantInfo* sReadOnce = nullptr;
PlantInfo* CopyOfReadOnce(long) { return DuplicatePlantInfo(sReadOnce); }

void BM_FillSquareWithPlantsBaselineBuildAndMove(benchmark::State& state)
{
    FillScene scene;
    Square();
    sReadOnce = CreatePlantInfo(kShrub);
    gLibraryHooks.CreatePlantInfo = &CopyOfReadOnce;
    const std::vector<FloatPoint> points = FillPoints();
    for (auto _ : state) {
        for (const FloatPoint& at : points) {
            Objex* plant = BuildLandscapePlant(gCurDocument->itsCurLayer, 1, kShrub);
            TransformRecord move;
            move.offset = {at.floatH - (plant->bounds3D.floatLeft + plant->bounds3D.floatRight) / 2.0f, 0.0f,
                           at.floatV - (plant->bounds3D.floatBack + plant->bounds3D.floatFront) / 2.0f};
            TranslateObject(plant, &move);
        }
        state.PauseTiming();
        ClearPlants();
        state.ResumeTiming();
    }
    state.counters["plants"] = static_cast<double>(points.size());
    DeletePlantInfo(sReadOnce);
}
BENCHMARK(BM_FillSquareWithPlantsBaselineBuildAndMove)->Unit(benchmark::kMillisecond);

}  // namespace
