#include "tools/portano/workspace_drawing.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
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
#include "tools/portano/start_up.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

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

}  // namespace

void CasingOutlinePathsFor(const FloatRect& b, QPainterPath* solid, QPainterPath* dashed)
{
    AddOutlineLine(solid, b, b.floatLeft, b.floatTop, b.floatRight, b.floatTop);
    AddOutlineLine(solid, b, b.floatLeft, b.floatBottom, b.floatRight, b.floatBottom);
    AddOutlineLine(solid, b, b.floatLeft, b.floatTop, b.floatLeft, b.floatBottom);
    AddOutlineLine(solid, b, b.floatRight, b.floatTop, b.floatRight, b.floatBottom);
    AddOutlineLine(dashed, b, b.floatLeft, 0.0f, b.floatRight, 0.0f);
    AddOutlineLine(dashed, b, 0.0f, b.floatTop, 0.0f, b.floatBottom);
}

void DrawCasingOutline(const Float3DPoint* origin)
{
    QPainter* painter = PlanPainter();
    if (!CurrentDocState() || !origin || !painter)
        return;
    QPainterPath solid;
    QPainterPath dashed;
    CasingOutlinePathsFor(gCasingSize, &solid, &dashed);
    FlushPlanLines();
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
    DocState* settings = CurrentDocState();
    if (!view || !rect || !settings)
        return;
    DocumentModel& document = *gCurDocument;
    const RECT dirty = ConvertNSRectToRECT(rect);
    SetUpForRotationAboutArbitraryAxis(gXViewAngle, gYViewAngle, &gCosXAngle, &gSinXAngle, &gCosYAngle,
                                       &gSinYAngle, gPerspective);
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
            view->draw3DGridLinesVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
                across, up, acrossOffset, upOffset, &gCasingSize, &settings->origin3D);
        else
            view->draw3DGridDotsVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
                across, up, acrossOffset, upOffset, &gCasingSize, &settings->origin3D);
        DrawCasingOutline(&settings->origin3D);
    } else {
        view->drawGridFrameVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
            across, up, acrossOffset, upOffset, &gCasingSize, &settings->origin3D);
    }
    if (document.itsLayers)
        DrawAllLayers(document.itsLayers, &dirty, flags, nullptr);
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
