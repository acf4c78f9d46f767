// Every wall change measures the wall dimensions of the layer again. Each run
// re-measures 200 wall dimensions in a plan of 500 square rooms (2,000 wall
// segments), next to the plain loop that crosses the same 200 rays with the
// same 2,000 segments and keeps the nearest crossing.

#include "bench/plan_bench_support.h"
#include "engine/model/attachments.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/tracking/wall_dimensions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr int kRooms = 500;  // 25 x 20
constexpr int kDimensions = 200;
constexpr float kRoomSize = 120.0f;
constexpr float kSpacing = 160.0f;

struct Ray {
    float sx, sz, ex, ez;
};

struct Design {
    Design()
    {
        UseTopView();
        model = CreateDocumentModel();
        model->itsDocState->zoom = 1.0f;
        Layer* layer = model->itsCurLayer;
        const RGBColor black;
        for (int i = 0; i < kRooms; ++i) {
            const float x = static_cast<float>(i % 25) * kSpacing;
            const float z = static_cast<float>(i / 25) * kSpacing;
            Objex* wall = CreateObject(kWallObj, 1, 1, black, black, 6.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                       nullptr, nullptr, nullptr);
            const float corners[4][2] = {{0, 0}, {kRoomSize, 0}, {kRoomSize, kRoomSize}, {0, kRoomSize}};
            for (const auto& c : corners)
                AppendPointToObject(CreatePointAt(x + c[0], 0.0f, z + c[1], wall), wall);
            AppendObjectToLayer(wall, layer);
            if (i < kDimensions)
                AddDimension(wall);
        }
    }
    ~Design() { DisposeDocumentModel(model); }

    // A wall dimension in the middle of the room's first wall, measuring
    // across the room (toward +z).
    void AddDimension(Objex* wall)
    {
        auto* record = new AttachmentRecord();
        record->attachType = kComponentObj;
        record->startPoint = wall->firstPoint;
        record->endPoint = wall->firstPoint->next;
        record->startDistance = kRoomSize / 2.0f;
        record->endDistance = kRoomSize / 2.0f;
        record->width = 20.0f;
        record->height = 50.0f;
        record->flipped = 0;
        const RGBColor black;
        Objex* dimension = CreateObject(kComponentObj, 0, 1, black, black, 1.0f, 0, 0, FloatRect{}, nullptr,
                                        nullptr, nullptr, nullptr, record);
        dimension->subtype = kWallDimensionComponent;
        for (int i = 0; i < 3; ++i)
            AppendPointToObject(CreatePointAt(0.0f, 0.0f, 0.0f, dimension), dimension);
        AppendChildToObject(dimension, wall);
        const Poinz* a = record->startPoint;
        const float cx = a->position.x + kRoomSize / 2.0f;
        rays.push_back({cx, a->position.z, cx, a->position.z + 32000.0f});
    }

    DocumentModel* model;
    std::vector<Ray> rays;
};

void BM_UpdateAttachedDimLayer(benchmark::State& state)
{
    Design design;
    for (auto _ : state) {
        UpdateAttachedDimLayer(design.model->itsCurLayer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UpdateAttachedDimLayer)->Unit(benchmark::kMillisecond);

// Baseline: each ray crossed with every segment, the nearest crossing kept.
void BM_UpdateAttachedDimLayerBaselineCrossings(benchmark::State& state)
{
    Design design;
    for (auto _ : state) {
        for (const Ray& ray : design.rays) {
            float best = 32000.0f;
            for (Objex* wall = design.model->itsCurLayer->firstObject; wall; wall = wall->next) {
                for (Poinz* u = wall->firstPoint; u; u = u->next) {
                    const Poinz* v = u->next ? u->next : wall->firstPoint;
                    float x = 0.0f;
                    float z = 0.0f;
                    GetIntersection(ray.sx, ray.sz, ray.ex, ray.ez, u->position.x, u->position.z, v->position.x,
                                    v->position.z, &x, &z);
                    const float d = std::hypot(x - ray.sx, z - ray.sz);
                    if (d > 1.0f && d < best)
                        best = d;
                }
            }
            benchmark::DoNotOptimize(best);
        }
    }
}
BENCHMARK(BM_UpdateAttachedDimLayerBaselineCrossings)->Unit(benchmark::kMillisecond);
}  // namespace
