// The drawing base's regions: filled, hatched and outlined polygons of the
// fill-region routines and the paths of detail shapes.

#include "engine/plan/base_2d_view.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/plan/hatch_patterns.h"
#include "engine/model/plan_display.h"
#include "engine/plan/plan_painter.h"

#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <vector>

constinit Replaceable<void(Base2DView*, const POINT*, int32_t, int16_t, int16_t, const RGBColor*, const RGBColor*,
                           int32_t)>
    Base2DViewDraw2DPatternRegion(&HostDraw2DPatternRegion);

namespace {
constexpr int16_t kFirstHatchStyle = 3;
constexpr int16_t kLastHatchStyle = 8;
// The cells of the pattern styles 3 to 8.
constexpr HatchPatternCallback kStyleCells[6] = {&FdwDiagPatternCallback,   &BackDiagPatternCallback,
                                                 &DiagCrossPatternCallback, &HorizLinePatternCallback,
                                                 &VertLinePatternCallback,  &CrossPatternCallback};
// The hatches of the brush styles 1 (back diagonal) and 2 (forward diagonal).
constexpr int16_t kBackDiagStyle = 4;
constexpr int16_t kFwdDiagStyle = 3;

// Behind a hatch: white on paper, the plan's background on the screen.
QColor HatchBackground(const DocState& settings)
{
    return gPrinting ? QColor(Qt::white) : PlanColorFromRGB(settings.planBackgroundColor);
}

// Fills the path with the tile in the colour; the tiles start at the view's
// bounds origin, wherever the painter has moved it.
void FillWithHatch(QPainter* painter, const QPainterPath& path, const QImage& tile, const QColor& color,
                   const QPointF& phase)
{
    if (tile.isNull())
        return;
    // The tinted tiles are kept: a print fills thousands of paths with the
    // same hatch, and a PDF keeps one pattern per image it is given.
    struct Tinted {
        qint64 tileKey;
        QRgb color;
        QImage image;
    };
    static std::vector<Tinted> tinted;
    const QRgb rgba = color.rgba();
    auto found = std::find_if(tinted.begin(), tinted.end(), [&](const Tinted& each) {
        return each.tileKey == tile.cacheKey() && each.color == rgba;
    });
    if (found == tinted.end()) {
        QImage colored = tile;
        {
            QPainter tint(&colored);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(colored.rect(), color);
        }
        constexpr std::size_t kKept = 32;
        if (tinted.size() >= kKept)
            tinted.erase(tinted.begin());
        tinted.push_back({tile.cacheKey(), rgba, colored});
        found = tinted.end() - 1;
    }
    painter->setBrushOrigin(phase);
    painter->fillPath(path, QBrush(found->image));
}

// A pen of the width in view units (0: the thinnest line the device draws),
// with flat ends, as the platform strokes paths.
QPen OutlinePen(const QColor& color, int32_t lineWidth)
{
    // A negative width has no meaning to the painter.
    QPen pen(color, static_cast<qreal>(std::max(lineWidth, 0)));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}
}  // namespace

const QImage& Base2DView::hatchPatternForStyle(int16_t patternStyle)
{
    static const QImage kNone;
    if (patternStyle < kFirstHatchStyle || patternStyle > kLastHatchStyle)
        return kNone;
    QImage& tile = patterns_[static_cast<size_t>(patternStyle - kFirstHatchStyle)];
    if (tile.isNull())
        tile = MakeHatchPatternTile(kStyleCells[patternStyle - kFirstHatchStyle], Qt::black, 1.0);
    return tile;
}

void Base2DView::draw2DPatternRegionNumPointsPenStyleBrushStyleStrokeColorFillColorLineWidth(
    const POINT* points, int32_t count, int16_t penStyle, int16_t brushStyle, const RGBColor* strokeColor,
    const RGBColor* fillColor, int32_t lineWidth)
{
    Base2DViewDraw2DPatternRegion(this, points, count, penStyle, brushStyle, strokeColor, fillColor, lineWidth);
}

void HostDraw2DPatternRegion(Base2DView* view, const POINT* points, int32_t count, int16_t penStyle,
                             int16_t brushStyle, const RGBColor* strokeColor, const RGBColor* fillColor,
                             int32_t lineWidth)
{
    const DocState* settings = CurrentDocState();
    if (!view || !points || !strokeColor || !fillColor || count < 3 || !settings)
        return;
    QPainter* painter = PlanPainter();
    if (!painter)
        return;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(points[0].x, points[0].y);
    for (int32_t i = 1; i < count; ++i)
        path.lineTo(points[i].x, points[i].y);
    path.closeSubpath();
    const QColor stroke = PlanColorFromRGB(*strokeColor);
    const QColor fill = PlanColorFromRGB(*fillColor);
    QPen pen = OutlinePen(stroke, lineWidth);
    if (penStyle == 2) {
        StyleState dashes;
        dashes.count = 2;
        dashes.lengths[0] = 3.0f;
        dashes.lengths[1] = 3.0f;
        ApplyStyleToPen(dashes, &pen);
    }

    painter->save();
    switch (brushStyle) {
    case 0: painter->fillPath(path, fill); break;
    case 1:
    case 2:
        painter->fillPath(path, HatchBackground(*settings));
        FillWithHatch(painter, path, view->hatchPatternForStyle(brushStyle == 1 ? kBackDiagStyle : kFwdDiagStyle),
                      fill, view->bounds().topLeft());
        break;
    case -1: painter->strokePath(path, pen); break;
    default: break;
    }
    painter->restore();
    if (penStyle != 5)
        painter->strokePath(path, pen);
}

void Base2DView::drawDetailPatternObjectPatternStyleForegroundColorBackgroundColorLineWidth(
    const QPainterPath* path, int16_t patternStyle, const RGBColor* foregroundColor, const RGBColor* backgroundColor,
    int32_t lineWidth)
{
    QPainter* painter = PlanPainter();
    if (!path || !foregroundColor || !backgroundColor || !painter)
        return;
    const QColor foreground = PlanColorFromRGB(*foregroundColor);
    // The background colour given is used on the screen; paper stays white.
    const QColor background = gPrinting ? QColor(Qt::white) : PlanColorFromRGB(*backgroundColor);
    const QPen pen = OutlinePen(foreground, lineWidth);
    painter->save();
    if (patternStyle == 1) {
        painter->fillPath(*path, background);
        painter->strokePath(*path, pen);
    } else if (patternStyle == 2) {
        painter->fillPath(*path, foreground);
    } else if (patternStyle >= kFirstHatchStyle && patternStyle <= kLastHatchStyle) {
        painter->fillPath(*path, background);
        FillWithHatch(painter, *path, hatchPatternForStyle(patternStyle), foreground, bounds().topLeft());
        painter->restore();
        painter->save();
        painter->strokePath(*path, pen);
    }
    painter->restore();
}

void HostDrawDetailPatternObject(Base2DView* view, const Objex*, const QPainterPath* path, int16_t patternStyle,
                                 const RGBColor* foregroundColor, const RGBColor* backgroundColor, int32_t lineWidth)
{
    if (view)
        view->drawDetailPatternObjectPatternStyleForegroundColorBackgroundColorLineWidth(
            path, patternStyle, foregroundColor, backgroundColor, lineWidth);
}

constinit Replaceable<void(Base2DView*, const Objex*, const QPainterPath*, int16_t, const RGBColor*, const RGBColor*,
                           int32_t)>
    Base2DViewDrawDetailPatternObject(&HostDrawDetailPatternObject);
