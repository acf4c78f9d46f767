// The plan is redrawn on every mouse move while a tool drags, so a full redraw
// is drag latency. Each design is drawn through the pipeline and, next to it,
// the same segments are drawn straight with QPainter. BM_PlanRedraw draws
// 1,000 to 100,000 walls at zoom 1, 4 and 16 into the page as the view does
// (the page is the update rectangle) and, in the same iteration, one
// drawLines of the segments it drew that reach the page: redraw_vs_drawLines
// is the figure to watch.

#include "bench/bench_support.h"
#include "bench/plan_bench_support.h"
#include "engine/model/bounds.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/view_rects.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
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

// `count` walls, each through its plan figure, on a grid that fills the page at zoom 1.
struct WallGrid {
    explicit WallGrid(int count)
    {
        document = CreateDocumentModel();
        document->itsDocState->visiblePlans = 2;
        const int columns = static_cast<int>(std::ceil(std::sqrt(count * 1900.0 / 1060.0)));
        const float step = 1900.0f / static_cast<float>(columns);
        for (int i = 0; i < count; ++i) {
            const float x = 10.0f + step * static_cast<float>(i % columns);
            const float z = 10.0f + step * static_cast<float>(i / columns);
            const bool across = i % 2 == 0;
            const float dx = across ? step * 0.8f : step * 0.1f;
            const float dz = across ? step * 0.1f : step * 0.8f;
            Objex* wall = NewPlanObject(kWallObj, false, {{x, z}, {x + dx, z + dz}});
            wall->typeData =
                NewPlanObject(kClosedPolygonObj, true, {{x, z}, {x + dx, z}, {x + dx, z + dz}, {x, z + dz}});
            // The box the model keeps for a built wall: its figure's.
            RecomputeObjectBounds(wall);
            AppendObjectToLayer(wall, document->itsCurLayer);
        }
        UseTopView();
    }
    ~WallGrid() { DisposeDocumentModel(document); }
    DocumentModel* document;
};

void DrawPage(QPainter* painter)
{
    ScopedPlanPainter use(painter);
    const RECT page{0, 0, 1920, 1080};
    DrawAllLayers(gCurDocument->itsLayers, &page, 1, nullptr);
}

int InkedPixels(const QImage& page)
{
    int inked = 0;
    for (int y = 0; y < page.height(); y += 2) {
        const auto* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x)
            inked += row[x] != 0xffffffffu;
    }
    return inked;
}

void BM_PlanRedraw(benchmark::State& state)
{
    WallGrid grid(static_cast<int>(state.range(0)));
    grid.document->itsDocState->zoom = static_cast<float>(state.range(1));
    // The baseline draws the segments that reach the page, however many the
    // pipeline hands the painter.
    std::vector<QLineF> lines = PaintRecording(&DrawPage).Lines();
    const QRectF reach = QRectF(0, 0, 1920, 1080).adjusted(-4, -4, 4, 4);
    std::erase_if(lines, [&](const QLineF& line) {
        return !QRectF(line.p1(), line.p2()).normalized().adjusted(-1, -1, 1, 1).intersects(reach);
    });
    QImage page = NewPage();
    QImage plain = NewPage();
    QPainter painter(&page);
    QPainter plainPainter(&plain);
    QPen pen(Qt::black, 1.0);
    pen.setCapStyle(Qt::FlatCap);
    plainPainter.setPen(pen);
    double redrawTotal = 0.0, plainTotal = 0.0;
    bool redrawFirst = true;
    for (auto _ : state) {
        double redraw = 0.0, straight = 0.0;
        for (int turn = 0; turn < 2; ++turn) {
            const BenchClock::time_point start = BenchClock::now();
            if ((turn == 0) == redrawFirst)
                DrawPage(&painter);
            else
                plainPainter.drawLines(lines.data(), static_cast<int>(lines.size()));
            ((turn == 0) == redrawFirst ? redraw : straight) = Seconds(start, BenchClock::now());
        }
        redrawFirst = !redrawFirst;
        redrawTotal += redraw;
        plainTotal += straight;
        state.SetIterationTime(redraw);
    }
    painter.end();
    if (lines.empty() || InkedPixels(page) == 0) {
        state.SkipWithError("the redraw drew nothing");
        return;
    }
    state.counters["segments"] = static_cast<double>(lines.size());
    state.counters["drawLines_ms"] = plainTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["redraw_vs_drawLines"] = plainTotal > 0.0 ? redrawTotal / plainTotal : 0.0;
}
BENCHMARK(BM_PlanRedraw)
    ->ArgsProduct({{1'000, 10'000, 100'000}, {1, 4, 16}})
    ->ArgNames({"walls", "zoom"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
