// The plan is redrawn on every mouse move while a tool drags, so a full redraw
// is drag latency. Each design is drawn through the pipeline and, next to it,
// the same segments are drawn straight with QPainter.

#include "bench/plan_bench_support.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

Objex* NewObject(int16_t type, bool closed, std::initializer_list<std::pair<float, float>> points)
{
    const RGBColor black;
    const FloatRect noBounds;
    Objex* object = CreateObject(type, closed ? 1 : 0, 1, black, black, 1.0f, 6, 0, noBounds, nullptr, nullptr,
                                 nullptr, nullptr, nullptr);
    for (const auto& [x, z] : points)
        AppendPointToObject(CreatePointAt(x, 0.0f, z, nullptr), object);
    object->planBits = 2;
    return object;
}

// 2,000 walls on a grid (each drawn through its plan figure), 1,000 doors and
// windows in them, 500 dimensions and 300 texts, on the first floor.
struct Design {
    Design()
    {
        document = CreateDocumentModel();
        DocState* settings = document->itsDocState;
        settings->visiblePlans = 2;
        Layer* layer = document->itsCurLayer;
        int walls = 0;
        for (int row = 0; row < 40; ++row) {
            for (int column = 0; column < 50; ++column, ++walls) {
                const float x = 10.0f + 38.0f * column;
                const float z = 10.0f + 26.0f * row;
                const bool across = (row + column) % 2 == 0;
                const float dx = across ? 34.0f : 3.0f;
                const float dz = across ? 3.0f : 22.0f;
                Objex* wall = NewObject(kWallObj, false, {{x, z}, {x + dx, z + dz}});
                wall->typeData = NewObject(kClosedPolygonObj, true, {{x, z}, {x + dx, z}, {x + dx, z + dz}, {x, z + dz}});
                if (walls % 2 == 0) {
                    Objex* opening = NewObject(walls % 4 == 0 ? kDoorObj : kWindowObj, false,
                                               {{x + 2, z}, {x + 10, z}});
                    AppendChildToObject(opening, wall);
                }
                AppendObjectToLayer(wall, layer);
            }
        }
        for (int i = 0; i < 500; ++i) {
            const float x = 20.0f + 3.7f * i;
            AppendObjectToLayer(NewObject(kDimensionObj, false, {{x, 1050}, {x + 60, 1050}}), layer);
        }
        for (int i = 0; i < 300; ++i) {
            const float x = 15.0f + 6.1f * i;
            AppendObjectToLayer(NewObject(kStandardTextObj, false, {{x, 1070}}), layer);
        }
        UseTopView();
    }
    ~Design() { DisposeDocumentModel(document); }
    DocumentModel* document;
};

void DrawPlan(QPainter* painter)
{
    ScopedPlanPainter use(painter);
    DrawAllLayers(gCurDocument->itsLayers, nullptr, 1, nullptr);
}

void BM_DrawAllLayers(benchmark::State& state)
{
    Design design;
    design.document->itsDocState->zoom = static_cast<float>(state.range(0));
    QImage page = NewPage();
    QPainter painter(&page);
    for (auto _ : state)
        DrawPlan(&painter);
    state.SetItemsProcessed(state.iterations() * 3800);
}
BENCHMARK(BM_DrawAllLayers)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The same segments, one drawLine call each and all in one drawLines call.
void BM_SameSegmentsStraightWithQPainter(benchmark::State& state)
{
    Design design;
    design.document->itsDocState->zoom = static_cast<float>(state.range(0));
    const std::vector<QLineF> lines = PaintRecording(&DrawPlan).Lines();
    const bool oneCall = state.range(1) != 0;
    QImage page = NewPage();
    QPainter painter(&page);
    QPen pen(Qt::black, 1.0);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    for (auto _ : state) {
        if (oneCall) {
            painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        } else {
            for (const QLineF& line : lines)
                painter.drawLine(line);
        }
    }
    state.counters["segments"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_SameSegmentsStraightWithQPainter)
    ->ArgsProduct({{1, 4}, {0, 1}})
    ->ArgNames({"zoom", "oneCall"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
