// The overlay and the selection handles are redrawn on every drag step. Each
// is measured next to the plain QPainter calls that draw the same picture.

#include "bench/plan_bench_support.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/selection_handles.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// ---- the overlay: 5,000 segments, 50 labels, 200 transform elements ----

constexpr int kSegments = 5000;
constexpr int kLabels = 50;
constexpr int kElements = 200;

QLineF SegmentAt(int i)
{
    const double x = 20.0 + (i * 37) % 1880;
    const double y = 20.0 + (i * 53) % 1040;
    return QLineF(x, y, x + 15.0 + i % 20, y + 7.0);
}

QRectF LabelRectAt(int i) { return QRectF(30.0 + (i % 10) * 180.0, 40.0 + (i / 10) * 200.0, 90.0, 18.0); }

QRectF ElementBoxAt(int i) { return QRectF(10.0 + (i % 20) * 95.0, 600.0 + (i / 20) * 45.0, 60.0, 30.0); }

LOGFONT LabelFont()
{
    LOGFONT font;
    font.lfHeight = -12;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Arial");
    return font;
}

constexpr const char* kLabelText = "12'-6 1/2\"";

void FillOverlay(QDVDynamicDrawEngine* engine)
{
    for (int i = 0; i < kSegments; ++i) {
        const QLineF line = SegmentAt(i);
        engine->appendLineToActivePathWithStartPoint(line.p1(), line.p2());
    }
    const LOGFONT font = LabelFont();
    for (int i = 0; i < kLabels; ++i) {
        const QRectF rect = LabelRectAt(i);
        const FloatPoint mask[4] = {{float(rect.left()), float(rect.top())},
                                    {float(rect.right()), float(rect.top())},
                                    {float(rect.right()), float(rect.bottom())},
                                    {float(rect.left()), float(rect.bottom())}};
        engine->addDynamicDimElement(std::make_unique<QDVDynamicDimElement>())
            ->initDynamicDimElementTextRectStringFontInfoBackingPathPoints(&rect, kLabelText, &font, mask);
    }
    for (int i = 0; i < kElements; ++i) {
        const QRectF box = ElementBoxAt(i);
        QDVDynamicTransformElement* element =
            engine->addDynamicTransformElement(std::make_unique<QDVDynamicTransformElement>());
        element->appendPathWithLineFromPoint(box.topLeft(), box.topRight());
        element->appendPathWithLineFromPoint(box.topRight(), box.bottomRight());
        element->appendPathWithLineFromPoint(box.bottomRight(), box.bottomLeft());
        element->appendPathWithLineFromPoint(box.bottomLeft(), box.topLeft());
    }
}

void BM_OverlayStrokeAllPaths(benchmark::State& state)
{
    Base2DView view(QRectF(0, 0, 1920, 1080));
    QDVDynamicDrawEngine* engine = view.dynamicDrawEngine();
    FillOverlay(engine);
    QImage page = NewPage();
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing, false);
    ScopedPlanPainter use(&painter);
    for (auto _ : state)
        engine->strokeAllPaths();
}
BENCHMARK(BM_OverlayStrokeAllPaths)->Unit(benchmark::kMillisecond);

// The same segments as one path, the same masks and the same texts.
void BM_OverlaySameDrawingWithQPainter(benchmark::State& state)
{
    QPainterPath segments;
    for (int i = 0; i < kSegments; ++i) {
        const QLineF line = SegmentAt(i);
        segments.moveTo(line.p1());
        segments.lineTo(line.p2());
    }
    for (int i = 0; i < kElements; ++i) {
        const QRectF box = ElementBoxAt(i);
        for (const QLineF& edge : {QLineF(box.topLeft(), box.topRight()), QLineF(box.topRight(), box.bottomRight()),
                                   QLineF(box.bottomRight(), box.bottomLeft()),
                                   QLineF(box.bottomLeft(), box.topLeft())}) {
            segments.moveTo(edge.p1());
            segments.lineTo(edge.p2());
        }
    }
    const LOGFONT labelFont = LabelFont();
    const QFont font = FontForFontInfo(&labelFont).value_or(QFont());
    const QString text = QString::fromLatin1(kLabelText);
    QImage page = NewPage();
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::red, 1.0);
    pen.setCapStyle(Qt::FlatCap);
    for (auto _ : state) {
        painter.strokePath(segments, pen);
        painter.setFont(font);
        painter.setPen(Qt::red);
        for (int i = 0; i < kLabels; ++i) {
            const QRectF rect = LabelRectAt(i);
            painter.fillRect(rect, Qt::white);
            painter.drawText(rect, Qt::AlignCenter, text);
        }
    }
}
BENCHMARK(BM_OverlaySameDrawingWithQPainter)->Unit(benchmark::kMillisecond);

// ---- the handles of 10,000 selected points ----

constexpr int kObjects = 100;
constexpr int kPointsEach = 100;

struct Selection {
    Selection()
    {
        document = CreateDocumentModel();
        const RGBColor black;
        const FloatRect noBounds;
        for (int o = 0; o < kObjects; ++o) {
            Objex* object = CreateObject(kFloorObj, 0, 1, black, black, 1.0f, 6, 0, noBounds, nullptr, nullptr,
                                         nullptr, nullptr, nullptr);
            for (int p = 0; p < kPointsEach; ++p) {
                Poinz* point = CreatePointAt(10.0f + 19.0f * p, 0.0f, 10.0f + 10.5f * o, object);
                point->selected = 1;
                AppendPointToObject(point, object);
            }
            AppendObjectToLayer(object, document->itsCurLayer);
        }
        UseTopView();
        gCurTool = 1;
    }
    ~Selection() { DisposeDocumentModel(document); }
    DocumentModel* document;
};

void BM_HandlesOfSelectedPoints(benchmark::State& state)
{
    Selection selection;
    QImage page = NewPage();
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing, false);
    ScopedPlanPainter use(&painter);
    const RECT dirty{0, 0, 1080, 1920};
    for (auto _ : state)
        DrawAllLayerHandles(selection.document->itsLayers, &dirty);
    state.SetItemsProcessed(state.iterations() * kObjects * kPointsEach);
}
BENCHMARK(BM_HandlesOfSelectedPoints)->Unit(benchmark::kMillisecond);

// The same squares with fillRect and drawRect.
void BM_HandleSquaresWithQPainter(benchmark::State& state)
{
    std::vector<QRect> squares;
    for (int o = 0; o < kObjects; ++o) {
        for (int p = 0; p < kPointsEach; ++p) {
            const int x = static_cast<int>(10.0f + 19.0f * p + 0.5f);
            const int y = static_cast<int>(10.0f + 10.5f * o + 0.5f);
            squares.emplace_back(x - 3, y - 3, 7, 7);
        }
    }
    const QColor highlight = IndicatorColor();
    QImage page = NewPage();
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    for (auto _ : state) {
        for (const QRect& square : squares) {
            painter.fillRect(square, highlight);
            painter.drawRect(square.adjusted(0, 0, -1, -1));
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjects * kPointsEach);
}
BENCHMARK(BM_HandleSquaresWithQPainter)->Unit(benchmark::kMillisecond);

}  // namespace
