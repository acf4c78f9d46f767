// Dimensions are redrawn on every drag step: 500 static dimensions with their
// texts and end marks, next to the same lines, masking boxes and texts drawn
// straight with QPainter (fonts made once).

#include "bench/plan_bench_support.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/readouts.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/plan_painter.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDimensions = 500;

// Dimensions of 80 to 380 units in rows across the page.
struct Placed {
    float x1, z1, x2, z2;
};

Placed DimensionAt(int i)
{
    const float x = 20.0f + static_cast<float>((i % 4) * 470);
    const float z = 30.0f + static_cast<float>((i / 4) * 8 % 1020);
    return {x, z, x + 80.0f + static_cast<float>((i * 37) % 300), z};
}

// The plan view of a fresh document at zoom 1, its drawing base current.
class DimensionScene : public PlanView {
public:
    DimensionScene()
    {
        document = CreateDocumentModel();
        settings = document->itsDocState;
        settings->zoom = 1.0f;
        settings->drawingScale = 72.0f;
        settings->worldUnitCode = 1;
        settings->showDimensions = 1;
        settings->dimensionArrowStyle = kInwardSlantArrowStyle;
        UseTopView();
        SetCurrentPlanView(this);
    }
    ~DimensionScene() override
    {
        SetCurrentPlanView(nullptr);
        DisposeDocumentModel(document);
    }
    QDVDynamicDrawEngine* dynamicDrawEngine() override { return view.dynamicDrawEngine(); }
    bool needsToDrawRect(const QRectF&) override { return true; }
    const QImage* traceImage() override { return nullptr; }
    Base2DView* documentView() override { return &view; }

    DocumentModel* document;
    DocState* settings;
    Base2DView view{QRectF(0, 0, 1920, 1080)};
};

void BM_StaticDimensions(benchmark::State& state)
{
    DimensionScene scene;
    QImage page = NewPage();
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing, false);
    ScopedPlanPainter use(&painter);
    float reserved[2] = {0.0f, 0.0f};
    for (auto _ : state) {
        for (int i = 0; i < kDimensions; ++i) {
            const Placed d = DimensionAt(i);
            DrawDimensionLine(d.x1, d.z1, d.x2, d.z2, d.x1, d.z1, d.x2, d.z2, 0, 5.0f, 0, &reserved[0], &reserved[1],
                              0, 0, 5.0f, 0, nullptr);
        }
        FlushPlanLines();
    }
    state.SetItemsProcessed(state.iterations() * kDimensions);
}
BENCHMARK(BM_StaticDimensions)->Unit(benchmark::kMillisecond);

// The same extension lines, dimension lines, ticks, masking boxes and texts.
void BM_SameDimensionsWithQPainter(benchmark::State& state)
{
    DimensionScene scene;
    const LOGFONT record = [&] {
        LOGFONT font = scene.settings->textFont;
        font.lfHeight = -16;
        return font;
    }();
    const QFont font = FontForFontInfo(&record).value_or(QFont());
    const QFontMetricsF metrics(font);
    std::vector<QLineF> lines;
    std::vector<QPolygonF> boxes;
    std::vector<QString> labels;
    for (int i = 0; i < kDimensions; ++i) {
        const Placed d = DimensionAt(i);
        lines.emplace_back(d.x1, d.z1 + 8, d.x1, d.z1 + 27);
        lines.emplace_back(d.x2, d.z2 + 8, d.x2, d.z2 + 27);
        lines.emplace_back(d.x1, d.z1 + 20, d.x2, d.z2 + 20);
        lines.emplace_back(d.x1 + 6, d.z1 + 14, d.x1 - 6, d.z1 + 26);
        lines.emplace_back(d.x2 + 6, d.z2 + 14, d.x2 - 6, d.z2 + 26);
        std::string text;
        ConvertInchesToStr(d.x2 - d.x1, &text);
        labels.push_back(QString::fromLatin1(text.c_str()));
        const double w = metrics.horizontalAdvance(labels.back()) + 6.0;
        const double h = metrics.height();
        const double mx = (d.x1 + d.x2) / 2.0;
        const double my = d.z1 + 20.0;
        boxes.push_back(QPolygonF(QRectF(mx - w / 2, my - h / 2, w, h)));
    }
    QImage page = NewPage();
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::black, 1.0);
    pen.setCapStyle(Qt::FlatCap);
    for (auto _ : state) {
        painter.setPen(pen);
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        painter.setFont(font);
        for (int i = 0; i < kDimensions; ++i) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawPolygon(boxes[i]);
            painter.setPen(Qt::black);
            painter.drawText(boxes[i].boundingRect(), Qt::AlignCenter, labels[i]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kDimensions);
}
BENCHMARK(BM_SameDimensionsWithQPainter)->Unit(benchmark::kMillisecond);

}  // namespace
