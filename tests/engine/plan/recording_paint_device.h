#pragma once
// A paint device that draws nothing and keeps every primitive that a painter
// hands it, in order, with the pen, brush and transform in force, so a test
// can compare a drawing with what the formulas give.

#include <QBrush>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <QTransform>

#include <vector>

struct PaintRecord {
    enum class Kind { kLine, kPolygon, kPath, kRect, kEllipse, kText, kImage, kPoint };
    Kind kind = Kind::kLine;
    int call = 0;  // which paint-engine call drew it; a batch shares one
    QLineF line;
    QPolygonF polygon;
    QPainterPath path;
    QRectF rect;
    QString text;
    QPointF origin;
    QPen pen;
    QBrush brush;
    QTransform transform;
};

class RecordingPaintEngine : public QPaintEngine {
public:
    RecordingPaintEngine();

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override;

    void drawLines(const QLineF* lines, int count) override;
    void drawLines(const QLine* lines, int count) override;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override;
    void drawRects(const QRectF* rects, int count) override;
    void drawRects(const QRect* rects, int count) override;
    void drawEllipse(const QRectF& rect) override;
    void drawEllipse(const QRect& rect) override;
    void drawPoints(const QPointF* points, int count) override;
    void drawPoints(const QPoint* points, int count) override;
    void drawTextItem(const QPointF& origin, const QTextItem& item) override;
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override;
    void drawTiledPixmap(const QRectF& target, const QPixmap& pixmap, const QPointF& offset) override;

    std::vector<PaintRecord> records;
    int calls = 0;

private:
    PaintRecord& Add(PaintRecord::Kind kind);

    QPen pen_;
    QBrush brush_;
    QTransform transform_;
};

class RecordingPaintDevice : public QPaintDevice {
public:
    explicit RecordingPaintDevice(int width = 1920, int height = 1080) : width_(width), height_(height) {}
    ~RecordingPaintDevice() override;

    QPaintEngine* paintEngine() const override { return &engine_; }

    const std::vector<PaintRecord>& records() const { return engine_.records; }
    // The recorded lines only, in order.
    std::vector<PaintRecord> Lines() const;
    // How many paint-engine calls drew lines.
    int LineCalls() const;
    void Clear();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    mutable RecordingPaintEngine engine_;
    int width_;
    int height_;
};
