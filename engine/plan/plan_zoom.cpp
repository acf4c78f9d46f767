#include "engine/plan/plan_zoom.h"

#include "engine/model/bounds.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/plan_display.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/plan_painter.h"

#include <QRectF>
#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace {
// What would be printed, in view units: the objects of the visible plans, or
// the lot (zoomed like them) when there are none.
FloatRect DrawingBounds(const DocumentModel& document, const DocState& settings)
{
    FloatRect bounds = EmptyBounds();
    {
        const ScopedGlobal<uint8_t> printing(gPrinting, 1);
        GetAllLayersBounds(document.itsLayers, false, &bounds, false, false);
    }
    if (bounds.floatTop > 30000.0f || bounds.floatLeft > 30000.0f || bounds.floatBottom < -30000.0f ||
        bounds.floatRight < -30000.0f)
        bounds = ZoomFRect(settings.lotBounds);
    return bounds;
}

// Whole view units, in the 16-bit range the window sizes keep.
float WholeExtent(qreal extent) { return static_cast<float>(std::clamp<qreal>(std::trunc(extent), 0.0, 32767.0)); }
}  // namespace

constinit Replaceable<void(Base2DView*)> FitViewToWindow(&HostFitToWindow);

void FitToWindow(Base2DView* view) { FitViewToWindow(view); }

void HostFitToWindow(Base2DView* view)
{
    DocState* settings = CurrentDocState();
    if (!view || !gCurDocument || !settings)
        return;

    const FloatRect drawing = DrawingBounds(*gCurDocument, *settings);
    const float width = UnzoomF(drawing.floatRight - drawing.floatLeft + 10.0f);
    const float height = UnzoomF(drawing.floatBottom - drawing.floatTop + 10.0f);
    const QRectF visible = view->visibleRect();
    const float visibleWidth = WholeExtent(visible.width());
    const float visibleHeight = WholeExtent(visible.height());
    if (!(width > 0.0f) || !(height > 0.0f) || !(visibleWidth > 0.0f) || !(visibleHeight > 0.0f))
        return;
    settings->zoom = std::min(visibleWidth / width, visibleHeight / height);
    PinMaxZoom(settings);
    settings->printZoom = settings->zoom;

    const FloatRect fitted = DrawingBounds(*gCurDocument, *settings);
    const float centreH = (fitted.floatLeft + fitted.floatRight) / 2.0f;
    const float centreV = (fitted.floatTop + fitted.floatBottom) / 2.0f;

    gSinXAngle = 1.0f;
    gCosYAngle = 1.0f;
    float paperWidth = 0.0f;
    float paperHeight = 0.0f;
    GetAdjustedPaperWidthAndHeight(&paperWidth, &paperHeight);
    view->setFrameSize(QSizeF(paperWidth, paperHeight));
    view->setBoundsOrigin(QPointF(-paperWidth / 2.0f, -paperHeight / 2.0f));
    view->scrollRectToVisible(QRectF(centreH - visibleWidth / 2.0f, centreV - visibleHeight / 2.0f, visibleWidth,
                                     visibleHeight));
    Refresh();
}

void FitToWindow() { FitToWindow(MainWindowDocumentView()); }
