#include "engine/plan/hatch_patterns.h"

#include "engine/model/globals.h"
#include "engine/model/projection.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <initializer_list>

StyleState gStyleState;

namespace {
void ResetHatchGlobals() { gStyleState = StyleState{}; }
const bool sRegistered = RegisterGlobalsReset(&ResetHatchGlobals);

struct Segment {
    float x1, y1, x2, y2;
};

constexpr Segment kBackDiagSegments[] = {{0, 24, 7, 31},  {0, 16, 15, 31}, {0, 8, 23, 31},
                                         {0, 0, 31, 31},  {8, 0, 39, 31},  {16, 0, 47, 31},
                                         {24, 0, 47, 23}, {32, 0, 47, 15}, {40, 0, 47, 7}};
constexpr Segment kFdwDiagSegments[] = {{0, 7, 7, 0},    {0, 15, 15, 0},  {0, 23, 23, 0},
                                        {0, 31, 31, 0},  {8, 31, 39, 0},  {16, 31, 47, 0},
                                        {24, 31, 47, 8}, {32, 31, 47, 16}, {40, 31, 47, 24}};
constexpr Segment kHorizSegments[] = {{0, 5, 24, 5}, {0, 13, 24, 13}};
constexpr Segment kVertSegments[] = {{2, 0, 2, 16}, {10, 0, 10, 16}, {18, 0, 18, 16}};
// On half units, so that they fall between the rising lines' pixels.
constexpr Segment kDiagCrossFalling[] = {{0.5f, 31.5f, 31.5f, 0.5f}, {0.5f, 23.5f, 23.5f, 0.5f},
                                         {0.5f, 15.5f, 15.5f, 0.5f}};

template <size_t N>
void AddSegments(QPainterPath* path, const Segment (&segments)[N])
{
    for (const Segment& s : segments) {
        path->moveTo(s.x1, s.y1);
        path->lineTo(s.x2, s.y2);
    }
}

// The cell's segments as one path, its last subpath closed, stroked once with
// the painter's pen and without anti-aliasing.
void StrokeCell(QPainter* context, QPainterPath path)
{
    if (!context)
        return;
    path.closeSubpath();
    context->save();
    context->setRenderHint(QPainter::Antialiasing, false);
    context->strokePath(path, context->pen());
    context->restore();
}
}  // namespace

// ---- cells ----

void BackDiagPatternCallback(void*, QPainter* context)
{
    QPainterPath path;
    AddSegments(&path, kBackDiagSegments);
    StrokeCell(context, path);
}

void FdwDiagPatternCallback(void*, QPainter* context)
{
    QPainterPath path;
    AddSegments(&path, kFdwDiagSegments);
    StrokeCell(context, path);
}

void HorizLinePatternCallback(void*, QPainter* context)
{
    QPainterPath path;
    AddSegments(&path, kHorizSegments);
    StrokeCell(context, path);
}

void VertLinePatternCallback(void*, QPainter* context)
{
    QPainterPath path;
    AddSegments(&path, kVertSegments);
    StrokeCell(context, path);
}

void CrossPatternCallback(void*, QPainter* context)
{
    QPainterPath path;
    AddSegments(&path, kHorizSegments);
    AddSegments(&path, kVertSegments);
    StrokeCell(context, path);
}

void DiagCrossPatternCallback(void*, QPainter* context)
{
    QPainterPath path;
    AddSegments(&path, kBackDiagSegments);
    AddSegments(&path, kDiagCrossFalling);
    StrokeCell(context, path);
}

const HatchPatternCallback kHatchPatternCallbacks[8] = {
    &FdwDiagPatternCallback,  &BackDiagPatternCallback,  &CrossPatternCallback,   &VertLinePatternCallback,
    &HorizLinePatternCallback, &DiagCrossPatternCallback, &FdwDiagPatternCallback, &BackDiagPatternCallback,
};

QImage MakeHatchPatternTile(HatchPatternCallback cell, const QColor& color, qreal lineWidth)
{
    if (!cell)
        return QImage();
    QImage tile(kHatchPatternStepH, kHatchPatternStepV, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    QPen pen(color);
    pen.setWidthF(lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Every cell whose bounds (at most 48 by 32) reach the tile; the tile is
    // then one period of the endless pattern.
    for (int j = -2; j <= 1; ++j) {
        for (int i = -2; i <= 1; ++i) {
            painter.save();
            painter.translate(0, kHatchPatternStepV);
            painter.scale(1, -1);
            painter.translate(i * kHatchPatternStepH, j * kHatchPatternStepV);
            cell(nullptr, &painter);
            painter.restore();
        }
    }
    return tile;
}

// ---- dashes ----

void LoadStyle(int16_t penStyle, StyleState* style, float weight)
{
    if (!style || penStyle < 7 || penStyle > 14)
        return;
    const float w = weight > 1.0f ? static_cast<float>(static_cast<double>(weight) * 0.25 + 1.0) : 1.0f;
    const float gap = ZoomF(6.0f) * w;
    const float dot = ZoomF(2.0f);
    const float dash = ZoomF(8.0f);
    const float longDash = ZoomF(60.0f);
    auto set = [style](std::initializer_list<float> lengths) {
        *style = StyleState{};
        for (float length : lengths)
            style->lengths[style->count++] = length;
    };
    switch (penStyle) {
    case 7: set({longDash, gap, ZoomF(7.0f), gap}); break;
    case 8: set({longDash, gap, ZoomF(7.0f), gap, ZoomF(7.0f), gap}); break;
    case 9: set({ZoomF(20.0f), gap}); break;
    case 10: set({dash, gap}); break;
    case 11: set({dash, gap, dash, ZoomF(12.0f) * w}); break;
    case 12: set({longDash, gap, dot, gap, dot, gap}); break;
    case 13: set({dot, gap}); break;
    case 14: set({longDash, gap, dot, gap}); break;
    default: break;
    }
}

void ApplyStyleToPen(const StyleState& style, QPen* pen)
{
    if (!pen)
        return;
    pen->setCapStyle(Qt::FlatCap);
    const int count = style.count;
    double total = 0.0;
    bool usable = count >= 2 && count <= 6 && count % 2 == 0;
    for (int i = 0; usable && i < count; ++i) {
        usable = std::isfinite(style.lengths[i]) && style.lengths[i] >= 0.0f;
        total += style.lengths[i];
    }
    // A pattern with no length would never advance.
    if (!usable || !(total > 0.0)) {
        pen->setStyle(Qt::SolidLine);
        return;
    }
    const qreal unit = pen->widthF() > 0.0 ? pen->widthF() : 1.0;
    QList<qreal> pattern;
    for (int i = 0; i < count; ++i)
        pattern.append(style.lengths[i] / unit);
    pen->setDashPattern(pattern);
    pen->setDashOffset(style.phase / unit);
}

void DrawStyledLine(QPainter* context, QPainterPath* path, float x1, float z1, float x2, float z2,
                    const StyleState* style, bool continuing)
{
    if (!context || !path)
        return;
    float y1 = 0.0f;
    float y2 = 0.0f;
    ConvertToIso(&x1, &y1, &z1, &x2, &y2, &z2, gPerspective);

    qreal before = 0.0;
    if (continuing && !path->isEmpty()) {
        before = path->length();
    } else {
        *path = QPainterPath();
        path->moveTo(x1, y1);
    }
    const QPointF from = path->currentPosition();
    path->lineTo(x2, y2);

    QPen pen = context->pen();
    if (style) {
        ApplyStyleToPen(*style, &pen);
        const qreal unit = pen.widthF() > 0.0 ? pen.widthF() : 1.0;
        if (pen.style() == Qt::CustomDashLine)
            pen.setDashOffset(pen.dashOffset() + before / unit);
    }
    QPainterPath line(from);
    line.lineTo(x2, y2);
    context->strokePath(line, pen);
}
