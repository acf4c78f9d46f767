#include "engine/plan/base_2d_view.h"
#include "engine/plan/text_layouts.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/lines.h"
#include "engine/model/plan_display.h"
#include "engine/model/projection.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/model/whole_numbers.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/selection_handles.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

constinit Replaceable<void(Base2DView*, const QRectF*, int32_t)> Base2DViewDraw3DWithFlags(&HostDraw3DWithFlags);
constinit Replaceable<void(Base2DView*, const QRectF*, int32_t)> Base2DViewDoDraw3DWithFlags(&HostDoDraw3DWithFlags);
constinit Replaceable<void(Base2DView*, const QRectF&, const QColor&)> Base2DViewFillPlanPage(&HostFillPlanPage);
constinit Replaceable<void(Base2DView*)> Base2DViewDrawViewPoint(&HostDrawViewPoint);
constinit Replaceable<void(QDVDocumentPrintView*, const QRectF&)> PrintViewDrawRect(&HostPrintViewDrawRect);

void DrawTraceImage(QPainter* painter, const DocState& settings, const TraceImageFit& fit)
{
    if (!settings.traceImageVisible)
        return;
    const QImage* image = CurrentTraceImage();
    if (!image || image->isNull())
        return;
    const QSizeF size = image->deviceIndependentSize();
    const float w = static_cast<float>(size.width());
    const float h = static_cast<float>(size.height());
    const float sx = settings.traceImageScaleH;
    const float sy = settings.traceImageScaleV;
    const FloatRect& lot = settings.lotBounds;
    float width = std::round(ZoomF(w * sx));
    float height = std::round(ZoomF(h * sy));
    float px = std::round(ZoomF(w * sx * 0.5f));
    float py = std::round(ZoomF(h * sy * 0.5f));
    if (fit.stretchAcross) {
        px = std::round(ZoomF(lot.floatRight));
        width = std::round(ZoomF(lot.floatRight - lot.floatLeft));
    }
    if (fit.stretchDown) {
        py = std::round(ZoomF(lot.floatBottom));
        height = std::round(ZoomF(lot.floatBottom - lot.floatTop));
    }
    float pz = 0.0f;
    ComputeInverseRotationAboutArbitraryAxis(&px, &py, &pz, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle,
                                             gGlobalXOffset, gGlobalYOffset, gGlobalZOffset);
    const bool flipped = fit.flipAcross || fit.flipDown;
    if (flipped) {
        painter->save();
        painter->scale(fit.flipAcross ? -1.0 : 1.0, fit.flipDown ? -1.0 : 1.0);
    }
    painter->drawImage(QRectF(-px, -pz, width, height), *image);
    if (flipped)
        painter->restore();
}

namespace {
// Toward zero, kept as a 16-bit whole number (clamped; 0 for what is not a number).
int16_t Trunc16(float value) { return ClampToShort(std::trunc(static_cast<double>(value))); }

// The grid in the style of the settings, or the paper frame when the grid is
// hidden (and onScreen is set; the printed plan has no frame).
void DrawGrid(Base2DView* view, DocState* settings, bool onScreen)
{
    float gx = 0.0f;
    float gy = 0.0f;
    float ox = 0.0f;
    float oy = 0.0f;
    GetGridSpacingAndOffsets(settings, &gx, &gy, &ox, &oy);
    if (!settings->showGrid) {
        if (onScreen) {
            view->drawGridFrameVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
                gx, gy, ox, oy, &settings->lotBounds, &settings->origin3D);
        }
        return;
    }
    if (settings->gridStyle == 1) {
        view->draw3DGridLinesVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
            gx, gy, ox, oy, &settings->lotBounds, &settings->origin3D);
    } else {
        view->draw3DGridDotsVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
            gx, gy, ox, oy, &settings->lotBounds, &settings->origin3D);
    }
}

// The point at a distance and a direction in degrees from (x, y) in the view.
QPointF Offset(float x, float y, float degrees, float length)
{
    float dx = 0.0f;
    float dy = 0.0f;
    GetPointFromLengthAndAngle(degrees * 0.017453292f, length, &dx, &dy);
    return QPointF(x + dx, y + dy);
}
}  // namespace

// ---- the view ----

Base2DView::Base2DView(const QRectF& frame, std::unique_ptr<QDVDynamicDrawEngine> engine)
    : frame_(frame),
      bounds_(QPointF(0.0, 0.0), frame.size()),
      textLayouts_(std::make_unique<TextLayouts>()),
      dynamicDrawEngine_(std::move(engine))
{
    if (dynamicDrawEngine_)
        dynamicDrawEngine_->setTextView(this);
}

Base2DView::~Base2DView() = default;

QRectF Base2DView::visibleRect() const { return visibleRect_ ? *visibleRect_ : bounds_; }

void Base2DView::setFrameSize(const QSizeF& size)
{
    frame_.setSize(size);
    bounds_.setSize(size);
}

void Base2DView::scrollRectToVisible(const QRectF& rect)
{
    const QRectF visible = visibleRect();
    // Along one axis: the least move that shows [low, high], its start first
    // when it is longer than the visible span.
    const auto shift = [](qreal low, qreal high, qreal visibleLow, qreal visibleHigh) -> qreal {
        if (low < visibleLow)
            return low - visibleLow;
        if (high > visibleHigh)
            return std::min(high - visibleHigh, low - visibleLow);
        return 0.0;
    };
    setVisibleRect(visible.translated(shift(rect.left(), rect.right(), visible.left(), visible.right()),
                                      shift(rect.top(), rect.bottom(), visible.top(), visible.bottom())));
}

void Base2DView::displayRectInPainter(QPainter* painter, const QRectF& rect)
{
    if (!painter)
        return;
    painter->save();
    painter->translate(-bounds_.x(), -bounds_.y());
    painter->setClipRect(rect, Qt::IntersectClip);
    {
        ScopedPlanPainter current(painter);
        drawRect(rect);
    }
    painter->restore();
}

void Base2DView::drawRect(const QRectF& rect)
{
    if (QPainter* painter = PlanPainter())
        painter->fillRect(rect, Qt::white);
}

void Base2DView::draw3DWithFlags(const QRectF* rect, int32_t flags) { Base2DViewDraw3DWithFlags(this, rect, flags); }

void Base2DView::doDraw3DWithFlags(const QRectF* rect, int32_t flags)
{
    Base2DViewDoDraw3DWithFlags(this, rect, flags);
}

void Base2DView::drawViewPoint() { Base2DViewDrawViewPoint(this); }

void HostDraw3DWithFlags(Base2DView* view, const QRectF* rect, int32_t flags)
{
    DocState* settings = CurrentDocState();
    if (!view || !rect || !settings || !gCurDocument->itsLayers)
        return;
    Base2DViewFillPlanPage(view, *rect, PlanColorFromRGB(settings->planBackgroundColor));
    view->doDraw3DWithFlags(rect, flags);
    // While a tool shows a rubber band, the handles stay hidden.
    QDVDynamicDrawEngine* engine = view->dynamicDrawEngine();
    if (!engine || engine->areAllPathsEmpty()) {
        const RECT dirty = ConvertNSRectToRECT(rect);
        DrawAllLayerHandles(gCurDocument->itsLayers, &dirty);
    }
    FlushPlanLines();
    if (engine)
        engine->strokeAllPaths();
    FlushPlanLines();
    if (!gTrackingMouse)
        gShellServices.SetLiveViewNeedsDisplay();
}

void HostFillPlanPage(Base2DView*, const QRectF& rect, const QColor& color)
{
    if (QPainter* painter = PlanPainter())
        painter->fillRect(rect, color);
}

void HostDoDraw3DWithFlags(Base2DView* view, const QRectF* rect, int32_t flags)
{
    DocState* settings = CurrentDocState();
    if (!view || !rect || !settings)
        return;
    DocumentModel& document = *gCurDocument;
    const RECT dirty = ConvertNSRectToRECT(rect);
    SetUpForRotationAboutArbitraryAxis(gXViewAngle, gYViewAngle, &gCosXAngle, &gSinXAngle, &gCosYAngle,
                                       &gSinYAngle, gPerspective);
    if (QPainter* painter = PlanPainter())
        DrawTraceImage(painter, *settings);
    if (document.itsTopoLayer && settings->showTopographyLines)
        DrawLayer(document.itsTopoLayer, &dirty, flags, nullptr);
    DrawGrid(view, settings, true);
    if (document.itsLayers)
        DrawAllLayers(document.itsLayers, &dirty, flags, nullptr);
    if (view->shouldDrawViewPoint())
        view->drawViewPoint();
    FlushPlanLines();
}

void HostDrawViewPoint(Base2DView*)
{
    const DocState* settings = CurrentDocState();
    QPainter* painter = PlanPainter();
    if (!settings || !painter)
        return;
    const bool camera = settings->cameraMode == kWalkThrough;
    const FloatPoint& where = camera ? settings->viewPoint : settings->viewTarget;
    float sx = where.floatH;
    float sy = 0.0f;
    float sz = where.floatV;
    ConversionToIsometric(&sx, &sy, &sz, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, gGlobalXOffset,
                          gGlobalYOffset, gGlobalZOffset, 1);

    painter->save();
    const QColor black(Qt::black);
    QPainterPath dot;
    dot.addEllipse(QRectF(Trunc16(sx) - 5.0, Trunc16(sy) - 5.0, 10.0, 10.0));
    if (camera) {
        const float heading = settings->viewAngle;
        QPainterPath triangle;
        triangle.moveTo(Offset(sx, sy, 90.0f + heading, 20.0f));
        triangle.lineTo(Offset(sx, sy, 130.0f + heading, 10.0f));
        triangle.lineTo(Offset(sx, sy, 50.0f + heading, 10.0f));
        triangle.closeSubpath();
        painter->fillPath(triangle, black);
        painter->fillPath(dot, black);
    } else {
        painter->fillPath(dot, black);
        QPen pen(black, 1.0);
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        const QLineF cross[2] = {QLineF(sx, sy - 20.0f, sx, sy + 20.0f), QLineF(sx - 20.0f, sy, sx + 20.0f, sy)};
        painter->drawLines(cross, 2);
    }
    painter->restore();
}

// ---- the print view ----

void QDVDocumentPrintView::drawRect(const QRectF& rect) { PrintViewDrawRect(this, rect); }

QRectF QDVDocumentPrintView::visibleRect() const
{
    return bounds().translated(-gAffineTranslateX, -gAffineTranslateY);
}

void HostPrintViewDrawRect(QDVDocumentPrintView* view, const QRectF& rect)
{
    QPainter* painter = PlanPainter();
    if (!view || !painter)
        return;
    painter->save();
    painter->fillRect(rect, Qt::white);
    painter->setRenderHint(QPainter::Antialiasing, false);
    DocState* settings = CurrentDocState();
    if (settings && gCurDocument->itsLayers) {
        DocumentModel& document = *gCurDocument;
        painter->translate(gAffineTranslateX, gAffineTranslateY);
        ScopedGlobal<uint8_t> printing(gPrinting, 1);
        if (settings->showGrid && PrintGridFlag(*settings))
            DrawGrid(view, settings, false);
        // Printing draws every object: no dirty rectangle.
        const RECT everywhere;
        if (document.itsTopoLayer && settings->showTopographyLines)
            DrawLayer(document.itsTopoLayer, &everywhere, 1, nullptr);
        DrawAllLayers(document.itsLayers, &everywhere, 1, nullptr);
        FlushPlanLines();
    }
    painter->restore();
}

uint8_t& PrintGridFlag(DocState& settings) { return settings.setting009; }

// ---- the printable plan ----

void HostGetAdjustedPaperWidthAndHeight(float* width, float* height)
{
    const DocState* settings = CurrentDocState();
    if (!settings || !width || !height)
        return;
    const FloatRect& lot = settings->lotBounds;
    float x1 = lot.floatLeft, y1 = 0.0f, z1 = lot.floatTop;
    float x2 = lot.floatRight, y2 = 0.0f, z2 = lot.floatTop;
    ConvertToIso(&x1, &y1, &z1, &x2, &y2, &z2, gPerspective);
    const float margin = ZoomF(PaperMargin());
    *width = x2 - x1 + margin;

    x1 = lot.floatLeft, y1 = 0.0f, z1 = lot.floatTop;
    x2 = lot.floatLeft, y2 = 0.0f, z2 = lot.floatBottom;
    ConvertToIso(&x1, &y1, &z1, &x2, &y2, &z2, gPerspective);
    *height = y2 - y1 + margin;
}

constinit Replaceable<void(float*, float*)> GetAdjustedPaperWidthAndHeight(&HostGetAdjustedPaperWidthAndHeight);

float HostPaperMargin() { return 100.0f; }

constinit Replaceable<float()> PaperMargin(&HostPaperMargin);
