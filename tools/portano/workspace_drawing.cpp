#include "tools/portano/workspace_drawing.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/projection.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/model/view_rects.h"
#include "engine/model/view_state.h"
#include "engine/model/whole_numbers.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/view_conversions.h"
#include "tools/portano/component_plan.h"
#include "tools/portano/plan_stamps.h"
#include "tools/portano/start_up.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The offset that centres the grid on the boundary: the fractional part of
// half its extent in spacings, times the spacing.
float GridOffset(float extent, float spacing)
{
    if (!(spacing > 0.0f))
        return 0.0f;
    float whole = 0.0f;
    const float offset = std::modf(extent / spacing / 2.0f, &whole) * spacing;
    return std::isfinite(offset) ? offset : 0.0f;
}

float Whole(float value) { return static_cast<float>(ClampToShort(std::trunc(static_cast<double>(value) + 0.5))); }

// One line of the outline: its two plan points projected, nudged off the
// left and top edges and rounded.
void AddOutlineLine(QPainterPath* path, const FloatRect& b, float x1, float z1, float x2, float z2)
{
    float px1 = x1, py1 = 0.0f, pz1 = z1;
    float px2 = x2, py2 = 0.0f, pz2 = z2;
    ConvertToIso(&px1, &py1, &pz1, &px2, &py2, &pz2, gPerspective);
    const auto place = [&b](float planX, float planZ, float x, float y) {
        if (planX == b.floatLeft)
            x += 1.0f;
        if (planZ == b.floatTop)
            y += 1.0f;
        return QPointF(Whole(x), Whole(y));
    };
    path->moveTo(place(x1, z1, px1, py1));
    path->lineTo(place(x2, z2, px2, py2));
}

// A page that keeps the lines drawn on it with their pens; anything else
// drawn on it is only noted. Lines drawn in one pen, one after another,
// share its entry in `pens`.
class LineCatcherEngine : public QPaintEngine {
public:
    struct Caught {
        QLineF line;
        std::size_t pen;  // in pens
    };

    LineCatcherEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyPen && !(state.pen() == pens.back()))
            pens.push_back(state.pen());
        if (state.state() & QPaintEngine::DirtyTransform && !state.transform().isIdentity())
            other = true;
        if (state.state() & (QPaintEngine::DirtyClipRegion | QPaintEngine::DirtyClipPath | QPaintEngine::DirtyClipEnabled))
            other = true;
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            caught.push_back({lines[i], pens.size() - 1});
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            caught.push_back({QLineF(lines[i]), pens.size() - 1});
    }
    void drawRects(const QRect*, int) override { other = true; }
    void drawRects(const QRectF*, int) override { other = true; }
    void drawEllipse(const QRectF&) override { other = true; }
    void drawEllipse(const QRect&) override { other = true; }
    void drawPath(const QPainterPath&) override { other = true; }
    void drawPoints(const QPointF*, int) override { other = true; }
    void drawPoints(const QPoint*, int) override { other = true; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { other = true; }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { other = true; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { other = true; }
    void drawTextItem(const QPointF&, const QTextItem&) override { other = true; }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { other = true; }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { other = true; }

    std::vector<Caught> caught;
    std::vector<QPen> pens{QPen()};
    bool other = false;
};

class LineCatcher : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable LineCatcherEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight: return 32767;
        case PdmWidthMM:
        case PdmHeightMM: return 8670;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        case PdmDepth: return 32;
        case PdmNumColors: return 0;
        }
        return 0;
    }
};

// Whether both ends of a line lie on whole pixels of a page.
bool HasWholeEnds(const QLineF& line)
{
    const auto whole = [](qreal v) { return v == std::floor(v) && std::abs(v) < 1.0e6; };
    return whole(line.x1()) && whole(line.y1()) && whole(line.x2()) && whole(line.y2());
}

// The whole-pixel rectangle a thin solid line of flat ends paints on a page
// without antialiasing: a row from its left end to (not through) its right
// end, or a column from its top to its bottom. Empty for other lines.
QRect FilledLine(const QLineF& line)
{
    if (!HasWholeEnds(line))
        return QRect();
    const int x1 = static_cast<int>(line.x1()), y1 = static_cast<int>(line.y1());
    const int x2 = static_cast<int>(line.x2()), y2 = static_cast<int>(line.y2());
    if (y1 == y2 && x1 < x2)
        return QRect(x1, y1, x2 - x1, 1);
    if (x1 == x2 && y1 < y2)
        return QRect(x1, y1, 1, y2 - y1);
    return QRect();
}

// Whether a line that FilledLine turns into a rectangle paints that
// rectangle on the page: the page's part and the pen's part, apart so that
// the lines of one pen ask the page once.
bool PageFillsLikeItsLines(const QPainter& page)
{
    const QTransform& move = page.deviceTransform();
    return !page.testRenderHint(QPainter::Antialiasing) &&
           page.compositionMode() == QPainter::CompositionMode_SourceOver && page.opacity() == 1.0 &&
           move.type() <= QTransform::TxTranslate && move.dx() == std::floor(move.dx()) &&
           move.dy() == std::floor(move.dy()) && page.paintEngine() &&
           page.paintEngine()->type() == QPaintEngine::Raster;
}

bool PenFillsLikeItsLines(const QPen& pen)
{
    return pen.style() == Qt::SolidLine && pen.capStyle() == Qt::FlatCap && pen.widthF() <= 1.0 &&
           pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255;
}

bool FillsLikeItsLines(const QPainter& page, const QPen& pen)
{
    return PageFillsLikeItsLines(page) && PenFillsLikeItsLines(pen);
}

// The pixels of one axis-aligned line of whole ends in a thin pen of flat
// ends: from its start towards its end, the end's pixel left out (drawn
// backwards, the line's pixels are those of the line drawn forwards, the
// dashes laid out from its start); dashes of 3 on and 3 off start afresh on
// each line. False for another line.
bool LineFills(const QLineF& line, bool dashed, std::vector<QRect>* fills)
{
    if (!HasWholeEnds(line))
        return false;
    const bool level = line.y1() == line.y2();
    if (!level && line.x1() != line.x2())
        return false;
    const int start = static_cast<int>(level ? line.x1() : line.y1());
    const int end = static_cast<int>(level ? line.x2() : line.y2());
    const int across = static_cast<int>(level ? line.y1() : line.x1());
    const auto span = [&](int low, int high) {  // [low, high)
        if (low < high)
            fills->push_back(level ? QRect(low, across, high - low, 1) : QRect(across, low, 1, high - low));
    };
    if (!dashed) {
        span(std::min(start, end), std::max(start, end));
        return true;
    }
    if (start < end) {
        for (int on = start; on < end; on += 6)
            span(on, std::min(on + 3, end));
    } else {
        for (int on = start; on > end; on -= 6)
            span(std::max(on - 3, end), on);
    }
    return true;
}

// The boundary's outline written as fills that join the redraw's waiting
// writes: false (nothing written) when the page, its pen or a line would not
// paint what the fills do, or a line reaches past the writable area.
bool FillCasingOutline(const QPainterPath& solid, const QPainterPath& dashed, PageFills* fills)
{
    QPainter* page = PlanPainterAsIs();
    QPen pen(Qt::black, 1.0);
    pen.setCapStyle(Qt::FlatCap);
    if (!page || !IsWaitingPageWrites(fills) || !fills->writesFor(page) || !FillsLikeItsLines(*page, pen) ||
        PlanLinesWaiting())
        return false;
    std::vector<QRect> rects;
    std::vector<QRect> dashes;
    for (const auto& [path, into] : {std::pair{&solid, &rects}, std::pair{&dashed, &dashes}}) {
        if (path->elementCount() % 2 != 0)
            return false;
        for (int i = 0; i < path->elementCount(); i += 2) {
            const QPainterPath::Element from = path->elementAt(i);
            const QPainterPath::Element to = path->elementAt(i + 1);
            if (!from.isMoveTo() || !to.isLineTo() || !LineFills(QLineF(from, to), into == &dashes, into))
                return false;
        }
    }
    const QTransform& move = page->deviceTransform();
    const QRect writable = fills->writableArea();
    const QPoint shift(static_cast<int>(move.dx()), static_cast<int>(move.dy()));
    for (const std::vector<QRect>* list : {&rects, &dashes})
        for (const QRect& r : *list)
            if (!writable.contains(r.translated(shift)))
                return false;
    const QRgb black = QColor(Qt::black).rgba();
    for (const std::vector<QRect>* list : {&rects, &dashes})
        for (const QRect& r : *list)
            fills->fill(r, black);
    return true;
}

// The band an ordinary redraw draws from a shape's type data, as
// ComponentToolDrawLayerShape does; null for any other object.
const Objex* DrawnBand(const Objex* object)
{
    if (object->type != kDetailShapeObj || object->subtype < 1 || object->subtype > 9)
        return nullptr;
    return static_cast<const Objex*>(object->typeData);
}

// The page's background kept by ComponentToolFillPlanPage for the redraw
// that follows it.
std::unique_ptr<PageFills>& KeptBackground()
{
    static std::unique_ptr<PageFills> kept;
    return kept;
}

}  // namespace

std::size_t AskForDrawnPoints(const Layer* layers)
{
    std::vector<const Poinz*> walks;
    for (const Layer* layer = layers; layer; layer = layer->next)
        for (const Objex* object = layer->firstObject; object; object = object->next) {
            walks.push_back(object->firstPoint);
            if (const Objex* band = DrawnBand(object))
                walks.push_back(band->firstPoint);
        }
    // Each round steps every list on by one point: its first 64 bytes (flags,
    // place and tangents; a record in the pool may straddle two lines there)
    // asked for, its link read.
    std::size_t asked = 0;
    while (!walks.empty()) {
        std::size_t going = 0;
        for (std::size_t i = 0; i < walks.size(); ++i) {
            if (const Poinz* point = walks[i]) {
                __builtin_prefetch(point);
                __builtin_prefetch(reinterpret_cast<const char*>(point) + 63);
                walks[going++] = point->next;
            }
        }
        asked += going;
        walks.resize(going);
    }
    return asked;
}

void ComponentToolFillPlanPage(Base2DView* view, const QRectF& rect, const QColor& color)
{
    QPainter* page = PlanPainter();
    const QRect whole = rect.toRect();
    // The tool's redraw, which takes the background, is the next thing the
    // host draws.
    if (page && !gPrinting && Base2DViewDoDraw3DWithFlags.Current() == &ComponentToolDoDraw3DWithFlags &&
        color.alpha() == 255 && QRectF(whole) == rect && !KeptBackground()) {
        auto fills = std::make_unique<PageFills>();
        if (fills->open()) {
            fills->fill(whole, color.rgba());
            KeptBackground() = std::move(fills);
            return;
        }
    }
    HostFillPlanPage(view, rect, color);
}

void DrawWorkspaceGridLines(Base2DView* view, float across, float up, float acrossOffset, float upOffset,
                            const FloatRect* boundary, const Float3DPoint* origin, PageFills* under)
{
    QPainter* page = PlanPainter();
    if (under && !under->writesFor(page)) {
        under->flush();
        under = nullptr;
    }
    if (under && (!view || gPrinting))
        under->flush();
    if (!view || !page || gPrinting) {
        if (view)
            view->draw3DGridLinesVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(across, up, acrossOffset,
                                                                                          upOffset, boundary, origin);
        return;
    }
    LineCatcher catcher;
    {
        QPainter catching(&catcher);
        ScopedPlanPainter current(&catching);
        view->draw3DGridLinesVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(across, up, acrossOffset,
                                                                                      upOffset, boundary, origin);
    }
    if (catcher.engine.other) {
        if (under)
            under->flush();
        view->draw3DGridLinesVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(across, up, acrossOffset,
                                                                                      upOffset, boundary, origin);
        return;
    }
    page->save();
    // A column filled through the painter is a span per row; written
    // straight, the whole grid costs little more than its pixels.
    PageFills own;
    PageFills& straight = under ? *under : own;
    // Nothing below changes what the page's part asks.
    const bool pageFills = PageFillsLikeItsLines(*page);
    const std::vector<QPen>& pens = catcher.engine.pens;
    std::vector<char> penFills(pens.size());
    for (std::size_t i = 0; i < pens.size(); ++i)
        penFills[i] = pageFills && PenFillsLikeItsLines(pens[i]);
    for (const LineCatcherEngine::Caught& c : catcher.engine.caught) {
        const QPen& pen = pens[c.pen];
        const QRect filled = penFills[c.pen] ? FilledLine(c.line) : QRect();
        if (!filled.isEmpty() && straight.open()) {
            straight.fill(filled, pen.color().rgba());
            continue;
        }
        straight.flush();
        if (!filled.isEmpty()) {
            page->fillRect(filled, pen.color());
        } else {
            page->setPen(pen);
            page->drawLine(c.line);
        }
    }
    // The redraw's waiting writes take the pieces over the grid as well.
    if (!IsWaitingPageWrites(&straight))
        straight.flush();
    page->restore();
}

void CasingOutlinePathsFor(const FloatRect& b, QPainterPath* solid, QPainterPath* dashed)
{
    AddOutlineLine(solid, b, b.floatLeft, b.floatTop, b.floatRight, b.floatTop);
    AddOutlineLine(solid, b, b.floatLeft, b.floatBottom, b.floatRight, b.floatBottom);
    AddOutlineLine(solid, b, b.floatLeft, b.floatTop, b.floatLeft, b.floatBottom);
    AddOutlineLine(solid, b, b.floatRight, b.floatTop, b.floatRight, b.floatBottom);
    AddOutlineLine(dashed, b, b.floatLeft, 0.0f, b.floatRight, 0.0f);
    AddOutlineLine(dashed, b, 0.0f, b.floatTop, 0.0f, b.floatBottom);
}

void DrawCasingOutline(const Float3DPoint* origin, PageFills* fills)
{
    if (!CurrentDocState() || !origin || !PlanPainterAsIs())
        return;
    QPainterPath solid;
    QPainterPath dashed;
    CasingOutlinePathsFor(gCasingSize, &solid, &dashed);
    if (fills && FillCasingOutline(solid, dashed, fills))
        return;
    QPainter* painter = PlanPainter();
    painter->save();
    QPen pen(Qt::black, 1.0);
    pen.setCapStyle(Qt::FlatCap);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(pen);
    painter->drawPath(solid);
    pen.setDashPattern({3.0, 3.0});
    pen.setDashOffset(0.0);
    painter->setPen(pen);
    painter->drawPath(dashed);
    painter->restore();
}

void ComponentToolDoDraw3DWithFlags(Base2DView* view, const QRectF* rect, int32_t flags)
{
    // The background kept for this redraw, written (when it goes at the
    // latest) before anything but the grid's lines is drawn over it.
    const std::unique_ptr<PageFills> background = std::move(KeptBackground());
    // Kept for another page (never: the host fills and redraws on one
    // painter): that page may be gone.
    if (background && !background->writesFor(PlanPainter()))
        background->drop();
    const auto underGrid = [&]() -> PageFills* {
        if (background && !background->writesFor(PlanPainter()))
            background->flush();
        return background.get();
    };
    DocState* settings = CurrentDocState();
    if (!view || !rect || !settings)
        return;
    // The background, the grid, the outline and the pieces copied over them
    // are written together, in one pass over the page's rows.
    const WaitingPageWrites waiting(background.get());
    DocumentModel& document = *gCurDocument;
    const RECT dirty = ConvertNSRectToRECT(rect);
    const RedrawLengthTexts lengthTexts;
    const KeptPageClips clips;
    StartStampedRedraw();
    SetUpForRotationAboutArbitraryAxis(gXViewAngle, gYViewAngle, &gCosXAngle, &gSinXAngle, &gCosYAngle,
                                       &gSinYAngle, gPerspective);
    const bool gridFirst = settings->showGrid && settings->gridStyle == 1 && !settings->traceImageVisible &&
                           !(document.itsTopoLayer && settings->showTopographyLines);
    if (background && !gridFirst)
        background->flush();
    if (QPainter* painter = PlanPainter())
        DrawTraceImage(painter, *settings);
    const float across = ConvertWorldToScreen(settings->gridSpacing.floatH, settings, false);
    const float up = ConvertWorldToScreen(settings->gridSpacing.floatV, settings, false);
    const float acrossOffset = GridOffset(gCasingSize.floatRight - gCasingSize.floatLeft, across);
    const float upOffset = GridOffset(gCasingSize.floatBottom - gCasingSize.floatTop, up);
    if (document.itsTopoLayer && settings->showTopographyLines)
        DrawLayer(document.itsTopoLayer, &dirty, flags, nullptr);
    if (settings->showGrid) {
        if (settings->gridStyle == 1)
            DrawWorkspaceGridLines(view, across, up, acrossOffset, upOffset, &gCasingSize, &settings->origin3D,
                                   underGrid());
        else
            view->draw3DGridDotsVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
                across, up, acrossOffset, upOffset, &gCasingSize, &settings->origin3D);
        DrawCasingOutline(&settings->origin3D, background.get());
    } else {
        view->drawGridFrameVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
            across, up, acrossOffset, upOffset, &gCasingSize, &settings->origin3D);
    }
    if (document.itsLayers) {
        AskForDrawnPoints(document.itsLayers);
        DrawAllLayers(document.itsLayers, &dirty, flags, nullptr);
    }
    if (view->shouldDrawViewPoint())
        view->drawViewPoint();
    FlushPlanLines();
}

void ComponentToolPrintViewDrawRect(QDVDocumentPrintView* view, const QRectF& rect)
{
    QPainter* painter = PlanPainter();
    if (!view || !painter)
        return;
    painter->save();
    painter->fillRect(rect, Qt::white);
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (CurrentDocState() && gCurDocument->itsLayers) {
        painter->translate(gAffineTranslateX, gAffineTranslateY);
        const ScopedGlobal<uint8_t> printing(gPrinting, 1);
        const RECT everywhere;
        DrawAllLayers(gCurDocument->itsLayers, &everywhere, 1, nullptr);
        FlushPlanLines();
    }
    painter->restore();
}

float WorkspaceFitZoom(const FloatRect& b, float visibleWidth, float visibleHeight)
{
    const float width = static_cast<float>(ClampToShort(std::trunc(visibleWidth)));
    const float height = static_cast<float>(ClampToShort(std::trunc(visibleHeight)));
    const float across = b.floatRight - b.floatLeft + 20.0f;
    const float up = b.floatBottom - b.floatTop + 20.0f;
    if (!(width > 0.0f) || !(height > 0.0f) || !(across > 0.0f) || !(up > 0.0f))
        return 0.0f;
    return std::min(width / across, height / up);
}

void ComponentToolFitToWindow(Base2DView* view)
{
    DocState* settings = CurrentDocState();
    if (!view || !gCurDocument || !settings)
        return;
    gGlobalXOffset = 0.0f;
    gGlobalZOffset = 0.0f;
    settings->zoom = 1.0f;
    settings->printZoom = 1.0f;
    const QRectF visible = view->visibleRect();
    const float zoom =
        WorkspaceFitZoom(gCasingSize, static_cast<float>(visible.width()), static_cast<float>(visible.height()));
    if (zoom > 0.0f) {
        settings->zoom = zoom;
        settings->printZoom = zoom;
    }
    CentreViewOnWorkspace(view);
    Refresh();
}

void CentreViewOnWorkspace(Base2DView* view)
{
    if (!view)
        return;
    float paperWidth = 0.0f;
    float paperHeight = 0.0f;
    GetAdjustedPaperWidthAndHeight(&paperWidth, &paperHeight);
    view->setFrameSize(QSizeF(paperWidth, paperHeight));
    view->setBoundsOrigin(QPointF(-paperWidth / 2.0f, -paperHeight / 2.0f));
    const QRectF shown = view->visibleRect();
    view->scrollRectToVisible(QRectF(-shown.width() / 2.0, -shown.height() / 2.0, shown.width(), shown.height()));
}

float ComponentToolScrollWheelZoom(float zoom, float delta, float)
{
    return std::clamp(zoom + delta / 15.0f, kWorkspaceMinZoom, kWorkspaceMaxZoom);
}
