// A plan of walls with their doors and windows: wall fills, opening symbols,
// chained wall dimensions and callouts, drawn through DrawAllLayers, next to
// the same lines, shapes and texts drawn straight with QPainter (fonts made
// once). Redrawn on every drag step, so it is drag latency.

#include "bench/plan_bench_support.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr int kColumns = 20;
constexpr int kRows = 15;  // 300 walls
constexpr int kOpenings = 800;

// 300 walls 80 long in rows, two or three openings in each (800 in all).
class WallPlan : public PlanView {
public:
    WallPlan()
    {
        document = CreateDocumentModel();
        DocState* settings = document->itsDocState;
        settings->zoom = 1.0f;
        settings->drawingScale = 72.0f;
        settings->worldUnitCode = 1;
        settings->visiblePlans = 2;
        settings->showDimensions = 1;
        settings->showCallouts = 1;
        Layer* layer = document->itsCurLayer;
        int openings = 0;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const float x = 20.0f + 94.0f * column;
                const float z = 40.0f + 70.0f * row;
                Objex* wall = NewPlanObject(kWallObj, false, {{x, z}, {x + 80.0f, z}}, 6.0f);
                Objex* figure = NewPlanObject(kClosedPolygonObj, true, {{x, z - 3}, {x + 80, z - 3}, {x + 80, z + 3}, {x, z + 3}}, 6.0f);
                figure->subtype = 140;
                figure->sourceObject = wall;
                figure->ringCount = 1;
                wall->typeData = figure;
                const int count = (row * kColumns + column) % 3 == 0 ? 2 : 3;
                for (int i = 0; i < count && openings < kOpenings; ++i, ++openings) {
                    const bool door = openings % 2 == 0;
                    const float at = 6.0f + 26.0f * i;
                    Objex* opening = NewPlanObject(door ? kDoorObj : kWindowObj, false, {{x + at, z}, {x + at + 16, z}}, 6.0f);
                    auto* record = new (std::nothrow) AttachmentRecord{};
                    record->attachType = opening->type;
                    record->style = door ? kHingedDoorStyle : kRectangularWindowStyle;
                    record->startPoint = wall->firstPoint;
                    record->endPoint = wall->firstPoint->next;
                    record->startDistance = at;
                    record->width = 16.0f;
                    record->height = 80.0f;
                    record->swingAngle = 1.5707964f;
                    record->swingCode = 4;
                    opening->typeData = record;
                    AppendChildToObject(opening, wall);
                }
                AppendObjectToLayer(wall, layer);
            }
        }
        UseTopView();
        SetCurrentPlanView(this);
    }
    ~WallPlan() override
    {
        SetCurrentPlanView(nullptr);
        DisposeDocumentModel(document);
    }
    QDVDynamicDrawEngine* dynamicDrawEngine() override { return view.dynamicDrawEngine(); }
    bool needsToDrawRect(const QRectF&) override { return true; }
    const QImage* traceImage() override { return nullptr; }
    Base2DView* documentView() override { return &view; }

    void Draw(QPainter* painter)
    {
        ScopedPlanPainter use(painter);
        DrawAllLayers(document->itsLayers, nullptr, 1, nullptr);
    }

    DocumentModel* document;
    Base2DView view{QRectF(0, 0, 1920, 1080)};
};


void BM_DrawWallsWithOpeningsAndDimensions(benchmark::State& state)
{
    WallPlan plan;
    QImage page = NewPage();
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (auto _ : state)
        plan.Draw(&painter);
    state.SetItemsProcessed(state.iterations() * (kColumns * kRows + kOpenings));
}
BENCHMARK(BM_DrawWallsWithOpeningsAndDimensions)->Unit(benchmark::kMillisecond);

void BM_SameWallPlanStraightWithQPainter(benchmark::State& state)
{
    WallPlan plan;
    const PaintRecording recording([&](QPainter* painter) { plan.Draw(painter); });
    QImage page = NewPage();
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (auto _ : state)
        recording.Replay(painter);
    state.SetItemsProcessed(state.iterations() * (kColumns * kRows + kOpenings));
    state.counters["calls"] = static_cast<double>(recording.CallCount());
}
BENCHMARK(BM_SameWallPlanStraightWithQPainter)->Unit(benchmark::kMillisecond);

}  // namespace
