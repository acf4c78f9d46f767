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

struct Design {
    Design()
    {
        document = CreateDocumentModel();
        document->itsDocState->visiblePlans = 2;
        FillPlanDesign(document->itsCurLayer);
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
