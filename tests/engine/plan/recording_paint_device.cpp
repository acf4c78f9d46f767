#include "tests/engine/plan/recording_paint_device.h"

#include <QTextItem>

#include <set>

RecordingPaintEngine::RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

void RecordingPaintEngine::updateState(const QPaintEngineState& state)
{
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyPen)
        pen_ = state.pen();
    if (dirty & DirtyBrush)
        brush_ = state.brush();
    if (dirty & DirtyTransform)
        transform_ = state.transform();
}

PaintRecord& RecordingPaintEngine::Add(PaintRecord::Kind kind)
{
    PaintRecord record;
    record.kind = kind;
    record.call = calls;
    record.pen = pen_;
    record.brush = brush_;
    record.transform = transform_;
    records.push_back(record);
    return records.back();
}

void RecordingPaintEngine::drawLines(const QLineF* lines, int count)
{
    for (int i = 0; i < count; ++i)
        Add(PaintRecord::Kind::kLine).line = lines[i];
    ++calls;
}

void RecordingPaintEngine::drawLines(const QLine* lines, int count)
{
    for (int i = 0; i < count; ++i)
        Add(PaintRecord::Kind::kLine).line = QLineF(lines[i]);
    ++calls;
}

void RecordingPaintEngine::drawPath(const QPainterPath& path)
{
    Add(PaintRecord::Kind::kPath).path = path;
    ++calls;
}

void RecordingPaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode)
{
    Add(PaintRecord::Kind::kPolygon).polygon = QPolygonF(QList<QPointF>(points, points + count));
    ++calls;
}

void RecordingPaintEngine::drawPolygon(const QPoint* points, int count, PolygonDrawMode mode)
{
    QList<QPointF> converted;
    for (int i = 0; i < count; ++i)
        converted.append(QPointF(points[i]));
    drawPolygon(converted.data(), count, mode);
}

void RecordingPaintEngine::drawRects(const QRectF* rects, int count)
{
    for (int i = 0; i < count; ++i)
        Add(PaintRecord::Kind::kRect).rect = rects[i];
    ++calls;
}

void RecordingPaintEngine::drawRects(const QRect* rects, int count)
{
    for (int i = 0; i < count; ++i)
        Add(PaintRecord::Kind::kRect).rect = QRectF(rects[i]);
    ++calls;
}

void RecordingPaintEngine::drawEllipse(const QRectF& rect)
{
    Add(PaintRecord::Kind::kEllipse).rect = rect;
    ++calls;
}

void RecordingPaintEngine::drawEllipse(const QRect& rect) { drawEllipse(QRectF(rect)); }

void RecordingPaintEngine::drawPoints(const QPointF* points, int count)
{
    for (int i = 0; i < count; ++i)
        Add(PaintRecord::Kind::kPoint).origin = points[i];
    ++calls;
}

void RecordingPaintEngine::drawPoints(const QPoint* points, int count)
{
    for (int i = 0; i < count; ++i)
        Add(PaintRecord::Kind::kPoint).origin = QPointF(points[i]);
    ++calls;
}

void RecordingPaintEngine::drawTextItem(const QPointF& origin, const QTextItem& item)
{
    PaintRecord& record = Add(PaintRecord::Kind::kText);
    record.origin = origin;
    record.text = item.text();
    ++calls;
}

void RecordingPaintEngine::drawPixmap(const QRectF& target, const QPixmap&, const QRectF&)
{
    Add(PaintRecord::Kind::kImage).rect = target;
    ++calls;
}

void RecordingPaintEngine::drawImage(const QRectF& target, const QImage&, const QRectF&, Qt::ImageConversionFlags)
{
    Add(PaintRecord::Kind::kImage).rect = target;
    ++calls;
}

void RecordingPaintEngine::drawTiledPixmap(const QRectF& target, const QPixmap&, const QPointF&)
{
    Add(PaintRecord::Kind::kImage).rect = target;
    ++calls;
}

RecordingPaintDevice::~RecordingPaintDevice() = default;

std::vector<PaintRecord> RecordingPaintDevice::Lines() const
{
    std::vector<PaintRecord> lines;
    for (const PaintRecord& record : engine_.records) {
        if (record.kind == PaintRecord::Kind::kLine)
            lines.push_back(record);
    }
    return lines;
}

int RecordingPaintDevice::LineCalls() const
{
    std::set<int> calls;
    for (const PaintRecord& record : engine_.records) {
        if (record.kind == PaintRecord::Kind::kLine)
            calls.insert(record.call);
    }
    return static_cast<int>(calls.size());
}

void RecordingPaintDevice::Clear()
{
    engine_.records.clear();
    engine_.calls = 0;
}

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return width_;
    case PdmHeight: return height_;
    case PdmWidthMM: return width_ * 254 / 720;
    case PdmHeightMM: return height_ * 254 / 720;
    case PdmNumColors: return 0;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 72;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
    }
}
