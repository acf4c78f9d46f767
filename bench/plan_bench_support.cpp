/*
 * Sets up the view, page and contents that the plan benchmarks draw, and captures what a drawing
 * sends to its QPainter. A recording runs the draw function on a paint device whose engine stores
 * each primitive together with the pen and brush last reported to it. The stored items then move
 * into the PaintRecording, which can list their segments or replay them on another painter. The
 * view setup writes global state, so it holds for later drawing until something else changes it.
 */
#include "bench/plan_bench_support.h"

#include "engine/model/objects.h"
#include "engine/model/view_state.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>

#include <cmath>
#include <vector>

void UseTopView()
{
    gXViewAngle = 90.0f;
    gYViewAngle = 0.0f;
    // Computed from a rounded pi, so it may be a tiny nonzero value, while the sine below is
    // exactly 1.
    gCosXAngle = std::cos(90.0f * gPiDiv180);
    gSinXAngle = 1.0f;
    gCosYAngle = 1.0f;
    gSinYAngle = 0.0f;
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
    gPerspective = 0;
}

QImage NewPage()
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    // QImage leaves new pixels uninitialised, so the page must be filled before use.
    image.fill(Qt::white);
    return image;
}

Objex* NewPlanObject(int16_t type, bool closed, std::initializer_list<std::pair<float, float>> points, float penWidth)
{
    const RGBColor black;
    const FloatRect noBounds;
    Objex* object = CreateObject(type, closed ? 1 : 0, 1, black, black, penWidth, 6, 0, noBounds, nullptr, nullptr,
                                 nullptr, nullptr, nullptr);
    for (const auto& [x, z] : points)
        AppendPointToObject(CreatePointAt(x, 0.0f, z, nullptr), object);
    // The same value the drawing benchmarks give visiblePlans on their documents.
    object->planBits = 2;
    return object;
}

void FillPlanDesign(Layer* layer)
{
    int walls = 0;
    // The last column starts at x = 10 + 38 * 49 = 1872 and the last row at z = 10 + 26 * 39 =
    // 1024, so walls end by 1906 and 1046, above the dimensions at 1050.
    for (int row = 0; row < 40; ++row) {
        for (int column = 0; column < 50; ++column, ++walls) {
            const float x = 10.0f + 38.0f * column;
            const float z = 10.0f + 26.0f * row;
            const bool across = (row + column) % 2 == 0;
            const float dx = across ? 34.0f : 3.0f;
            const float dz = across ? 3.0f : 22.0f;
            Objex* wall = NewPlanObject(kWallObj, false, {{x, z}, {x + dx, z + dz}});
            // The wall's own two points are only opposite corners; this figure holds the full
            // rectangle between them.
            wall->typeData =
                NewPlanObject(kClosedPolygonObj, true, {{x, z}, {x + dx, z}, {x + dx, z + dz}, {x, z + dz}});
            // Even walls get an opening: wall 0 a door, 2 a window, 4 a door, while 1 and 3 stay
            // plain.
            if (walls % 2 == 0) {
                Objex* opening =
                    NewPlanObject(walls % 4 == 0 ? kDoorObj : kWindowObj, false, {{x + 2, z}, {x + 10, z}});
                AppendChildToObject(opening, wall);
            }
            AppendObjectToLayer(wall, layer);
        }
    }
    // Each dimension is 60 long but starts 3.7 after the one before, so about 16 overlap at a
    // given x.
    for (int i = 0; i < 500; ++i) {
        const float x = 20.0f + 3.7f * i;
        AppendObjectToLayer(NewPlanObject(kDimensionObj, false, {{x, 1050}, {x + 60, 1050}}), layer);
    }
    for (int i = 0; i < 300; ++i) {
        const float x = 15.0f + 6.1f * i;
        AppendObjectToLayer(NewPlanObject(kStandardTextObj, false, {{x, 1070}}), layer);
    }
}

namespace {

class Collector : public QPaintEngine {
public:
    struct Item {
        enum class Kind { kLines, kPath, kPolygon, kText } kind;
        QPen pen;
        QBrush brush;
        QFont font;
        std::vector<QLineF> lines;
        QPainterPath path;
        QPolygonF polygon;
        QPointF origin;
        QString text;
    };
    // Claiming every feature keeps QPainter from emulating missing ones, which would reach the
    // engine as different primitives.
    Collector() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        // Only the changed parts are copied; the rest keep their values for the next primitives.
        if (state.state() & DirtyPen)
            pen_ = state.pen();
        if (state.state() & DirtyBrush)
            brush_ = state.brush();
    }
    void drawLines(const QLineF* lines, int count) override
    {
        Item& item = Add(Item::Kind::kLines);
        // The array belongs to the caller, so the segments are copied.
        item.lines.assign(lines, lines + count);
    }
    void drawPath(const QPainterPath& path) override { Add(Item::Kind::kPath).path = path; }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        Add(Item::Kind::kPolygon).polygon = QPolygonF(QList<QPointF>(points, points + count));
    }
    void drawTextItem(const QPointF& origin, const QTextItem& text) override
    {
        Item& item = Add(Item::Kind::kText);
        item.origin = origin;
        item.text = text.text();
        item.font = text.font();
    }
    // Pixmaps are dropped, so they are neither counted nor replayed.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }
    std::vector<Item> items;

private:
    // The reference points into the vector and lasts only until the next Add, so callers fill the
    // item at once.
    Item& Add(Item::Kind kind)
    {
        items.push_back(Item{kind, pen_, brush_, {}, {}, {}, {}, {}, {}});
        return items.back();
    }
    QPen pen_;
    QBrush brush_;
};

class CollectingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 1920;
        case PdmHeight: return 1080;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 72;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }
    // Mutable because the const paintEngine() must return a non-const pointer.
    mutable Collector engine;
};

}  // namespace

struct PaintRecording::Calls {
    std::vector<Collector::Item> items;
};

PaintRecording::PaintRecording(const std::function<void(QPainter*)>& draw) : calls_(std::make_unique<Calls>())
{
    CollectingDevice device;
    {
        // The inner block ends the painter before the items are moved out and before its device is
        // destroyed.
        QPainter painter(&device);
        draw(&painter);
    }
    calls_->items = std::move(device.engine.items);
}

// Defined here because unique_ptr needs the complete Calls to delete it.
PaintRecording::~PaintRecording() = default;

// Counts engine calls, not segments: one drawLines call with three segments adds 1 here and 3 to
// Lines().
size_t PaintRecording::CallCount() const { return calls_->items.size(); }

std::vector<QLineF> PaintRecording::Lines() const
{
    std::vector<QLineF> lines;
    // Paths, polygons and texts have an empty lines vector and add nothing.
    for (const Collector::Item& item : calls_->items)
        lines.insert(lines.end(), item.lines.begin(), item.lines.end());
    return lines;
}

// The painter keeps the last item's pen, brush and font afterwards.
void PaintRecording::Replay(QPainter& painter) const
{
    for (const Collector::Item& item : calls_->items) {
        painter.setPen(item.pen);
        painter.setBrush(item.brush);
        switch (item.kind) {
        case Collector::Item::Kind::kLines:
            painter.drawLines(item.lines.data(), static_cast<int>(item.lines.size()));
            break;
        case Collector::Item::Kind::kPath: painter.drawPath(item.path); break;
        case Collector::Item::Kind::kPolygon: painter.drawPolygon(item.polygon); break;
        case Collector::Item::Kind::kText:
            painter.setFont(item.font);
            painter.drawText(item.origin, item.text);
            break;
        }
    }
}

