// An arrow press on empty plan hit-tests every object three times, deselects
// everything, measures the selection and runs one marquee tracking run. Each
// run presses once in a plan of 10,000 objects, next to the plain loop that
// measures the press point's distance to every segment of every object.

#include "bench/plan_bench_support.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"
#include "engine/model/projection.h"
#include "engine/model/view_state.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/tracking_context.h"
#include "shell/core/plan_clicks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
constexpr int kObjects = 10000;
constexpr float kSpacing = 40.0f;
// Between four objects near the middle of the plan.
constexpr POINT kPress{50 * 40 + 32, 50 * 40 + 32};

Objex* Square(int16_t type, float x, float z, Layer* layer)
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

// 100 x 100 cells of walls (with the built piece the hit test measures them
// by) and closed shapes in turn.
struct Plan {
    Plan()
    {
        UseTopView();
        gGridC1 = gGridC2 = gGridCONST = 0.0f;
        gGridC3 = 1.0f;
        model = CreateDocumentModel();
        model->itsDocState->zoom = 1.0f;
        model->itsDocState->lotBounds = {-10000.0f, -10000.0f, 10000.0f, 10000.0f};
        model->itsDocState->snapToGrid = 0;
        Layer* layer = model->itsCurLayer;
        for (int i = 0; i < kObjects; ++i) {
            const float x = static_cast<float>(i % 100) * kSpacing;
            const float z = static_cast<float>(i / 100) * kSpacing;
            if (i % 2 == 0) {
                Objex* wall = Square(kWallObj, x, z, layer);
                wall->closed = 0;
                wall->typeData = Square(kSolidObj, x, z, nullptr);
                UpdateObjectBounds(wall);
            } else {
                Square(kClosedPolygonObj, x, z, layer);
            }
        }
    }
    ~Plan() { DisposeDocumentModel(model); }

    DocumentModel* model;
};

// A view whose drag is a release at the press point.
class ReleasingView : public PlanPressView {
public:
    void redisplayVisibleRect() override {}
    std::unique_ptr<TrackEventSource> openTrackEvents() override
    {
        auto events = std::make_unique<ScriptedTrackEvents>();
        events->Add(TrackEventKind::kMouseUp, kPress.x, kPress.y);
        return events;
    }
    QWidget* sheetParent() override { return nullptr; }
};

void BM_ArrowPressOnEmptyPlan(benchmark::State& state)
{
    Plan plan;
    ReleasingView view;
    gCurTool = kArrowTool;
    PlanPress press;
    press.where = kPress;
    for (auto _ : state) {
        gMouseCaptured = 1;
        DoClickWithEvent(view, press);
        benchmark::DoNotOptimize(gClickInfo.hit);
    }
    gCurTool = 0;
    gMouseCaptured = 0;
}
BENCHMARK(BM_ArrowPressOnEmptyPlan)->Unit(benchmark::kMillisecond);

// Baseline: the press point's distance to every projected segment of every object.
void BM_ArrowPressBaselineSegmentDistances(benchmark::State& state)
{
    Plan plan;
    const float px = static_cast<float>(kPress.x);
    const float py = static_cast<float>(kPress.y);
    for (auto _ : state) {
        float best = 1e30f;
        for (Objex* object = plan.model->itsCurLayer->firstObject; object; object = object->next) {
            Poinz* first = object->firstPoint;
            for (Poinz* a = first; a; a = a->next) {
                Poinz* b = a->next ? a->next : (object->closed ? first : nullptr);
                if (!b)
                    break;
                float ax = a->position.x, ay = a->position.y, az = a->position.z;
                float bx = b->position.x, by = b->position.y, bz = b->position.z;
                ConversionToIsometric(&ax, &ay, &az, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, gGlobalXOffset,
                                      gGlobalYOffset, gGlobalZOffset, 1);
                ConversionToIsometric(&bx, &by, &bz, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, gGlobalXOffset,
                                      gGlobalYOffset, gGlobalZOffset, 1);
                const float dx = bx - ax;
                const float dy = by - ay;
                const float length2 = dx * dx + dy * dy;
                const float t = length2 > 0.0f ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0f, 1.0f)
                                               : 0.0f;
                best = std::min(best, std::hypot(px - (ax + t * dx), py - (ay + t * dy)));
                if (b == first)
                    break;
            }
        }
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_ArrowPressBaselineSegmentDistances)->Unit(benchmark::kMillisecond);
}  // namespace
