// Point evaluation runs on every mouse move; with an object snap mode or a
// wall tool it hit-tests every layer. Each run evaluates 1,000 mouse points
// over a design of 10,000 objects, next to the plain loop that projects every
// point of those objects and measures its distance to the mouse.

#include "bench/plan_bench_support.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/groups_floors.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "engine/model/projection.h"
#include "engine/model/view_state.h"
#include "engine/tracking/point_evaluation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr int kObjects = 10000;
constexpr int kEvaluations = 1000;
constexpr float kSpacing = 40.0f;

Objex* Shape(int16_t type, float x, float z, Layer* layer)
{
    const RGBColor black;
    Objex* object = CreateObject(type, 1, 1, black, black, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                 nullptr, nullptr);
    object->planBits = 2;
    const float corners[4][2] = {{0, 0}, {24, 0}, {24, 24}, {0, 24}};
    for (const auto& c : corners)
        AppendPointToObject(CreatePointAt(x + c[0], 0.0f, z + c[1], object), object);
    if (layer)
        AppendObjectToLayer(object, layer);
    UpdateObjectBounds(object);
    return object;
}

// A plan of 100 x 100 cells: walls (with the built piece the hit test
// measures them by) and closed shapes in turn, on the first floor.
struct Design {
    Design()
    {
        UseTopView();
        gGridC1 = gGridC2 = gGridCONST = 0.0f;
        gGridC3 = 1.0f;
        model = CreateDocumentModel();
        model->itsDocState->zoom = 1.0f;
        model->itsDocState->lotBounds = {-10000.0f, -10000.0f, 10000.0f, 10000.0f};
        Layer* layer = model->itsCurLayer;
        for (int i = 0; i < kObjects; ++i) {
            const float x = static_cast<float>(i % 100) * kSpacing;
            const float z = static_cast<float>(i / 100) * kSpacing;
            if (i % 2 == 0) {
                Objex* wall = Shape(kWallObj, x, z, layer);
                wall->closed = 0;
                wall->typeData = Shape(kSolidObj, x, z, nullptr);
                UpdateObjectBounds(wall);
            } else {
                Shape(kClosedPolygonObj, x, z, layer);
            }
        }
        // Mouse points over the whole plan, some on outlines, most between them.
        for (int i = 0; i < kEvaluations; ++i) {
            const int cell = (i * 7919) % kObjects;
            const float x = static_cast<float>(cell % 100) * kSpacing + static_cast<float>((i * 13) % 40);
            const float z = static_cast<float>(cell / 100) * kSpacing + static_cast<float>((i * 29) % 40);
            mice.push_back({static_cast<int32_t>(x), static_cast<int32_t>(z)});
        }
    }
    ~Design() { DisposeDocumentModel(model); }

    DocumentModel* model;
    std::vector<POINT> mice;
};

void RunEvaluations(benchmark::State& state, int16_t tool, int16_t snap)
{
    Design design;
    gCurTool = tool;
    gCurSnap = snap;
    for (auto _ : state) {
        for (const POINT& mouse : design.mice) {
            float x = 0.0f, y = 0.0f, z = 0.0f;
            ClickInfo click;
            EvaluatePoint(mouse, &x, &y, &z, 1, &click, 1);
            benchmark::DoNotOptimize(x);
        }
    }
    gCurTool = 0;
    gCurSnap = kSnapNone;
}

void BM_EvaluatePointEndPointSnap(benchmark::State& state) { RunEvaluations(state, kLineTool, kSnapEndPoint); }
BENCHMARK(BM_EvaluatePointEndPointSnap)->Unit(benchmark::kMillisecond);

void BM_EvaluatePointWallTool(benchmark::State& state) { RunEvaluations(state, kInteriorWallTool, kSnapNone); }
BENCHMARK(BM_EvaluatePointWallTool)->Unit(benchmark::kMillisecond);

// Baseline: every point of every object projected and measured to the mouse.
void BM_EvaluatePointBaselineNearestPoint(benchmark::State& state)
{
    Design design;
    for (auto _ : state) {
        for (const POINT& mouse : design.mice) {
            float best = 1e30f;
            for (Objex* object = design.model->itsCurLayer->firstObject; object; object = object->next) {
                for (Poinz* p = object->firstPoint; p; p = p->next) {
                    float x = p->position.x, y = p->position.y, z = p->position.z;
                    ConversionToIsometric(&x, &y, &z, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle,
                                          gGlobalXOffset, gGlobalYOffset, gGlobalZOffset, 1);
                    best = std::min(best, std::hypot(x - static_cast<float>(mouse.x), y - static_cast<float>(mouse.y)));
                }
            }
            benchmark::DoNotOptimize(best);
        }
    }
}
BENCHMARK(BM_EvaluatePointBaselineNearestPoint)->Unit(benchmark::kMillisecond);
}  // namespace
