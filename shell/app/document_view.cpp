#include "shell/app/document_view.h"

#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/whole_numbers.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/wall_segment_selection.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/view_track_events.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QPainter>
#include <QScrollArea>

#include <cmath>

namespace {
QDVDocumentView* sCurrentView = nullptr;

QScrollArea* EnclosingScrollArea(const QWidget* widget)
{
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(parent))
            return area;
    }
    return nullptr;
}

constexpr int16_t kZoomTool = 203;
constexpr int16_t kPanTool = 204;

// The view's events with their positions moved from the widget into view
// coordinates (plus the bounds origin, truncated).
class DocumentViewEvents : public TrackEventSource {
public:
    explicit DocumentViewEvents(QDVDocumentView* view) : view_(view), events_(view) {}

    TrackEvent Next(uint32_t mask) override
    {
        TrackEvent event = events_.Next(mask);
        if (view_) {
            const QPointF origin = view_->bounds().topLeft();
            event.where = {TruncToLong(event.where.x + origin.x()),
                           TruncToLong(event.where.y + origin.y())};
        }
        return event;
    }

private:
    QPointer<QDVDocumentView> view_;
    ViewTrackEventSource events_;
};
}  // namespace

QDVDocumentView::QDVDocumentView(QWidget* parent) : QWidget(parent), Base2DView(QRectF(0, 0, 0, 0))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

QDVDocumentView::~QDVDocumentView()
{
    if (CurrentPlanView() == this)
        SetCurrentPlanView(nullptr);
    if (sCurrentView == this)
        sCurrentView = nullptr;
}

void QDVDocumentView::becomeCurrentPlanView()
{
    sCurrentView = this;
    SetCurrentPlanView(this);
}

QDVDocumentView* QDVDocumentView::currentDocumentView()
{
    return sCurrentView && CurrentPlanView() == sCurrentView ? sCurrentView : nullptr;
}

POINT QDVDocumentView::viewPointFromWidget(const QPointF& position) const
{
    const QPointF view = position + bounds().topLeft();
    return {RoundToShort(static_cast<float>(view.x())), RoundToShort(static_cast<float>(view.y()))};
}

void QDVDocumentView::doClickWithEvent(POINT where, const QMouseEvent& event)
{
    PlanPress press;
    press.where = where;
    press.rightButton = event.button() == Qt::RightButton;
    press.clickCount = event.type() == QEvent::MouseButtonDblClick ? 2 : 1;
    press.modifiers = TrackModifierFlags(event.modifiers());
    DoClickWithEvent(*this, press);
}

void QDVDocumentView::trackMouse(POINT where) { TrackMouse(*this, where); }

void QDVDocumentView::redisplayVisibleRect() { update(); }

std::unique_ptr<TrackEventSource> QDVDocumentView::openTrackEvents()
{
    return std::make_unique<DocumentViewEvents>(this);
}

QRectF QDVDocumentView::visibleRect() const
{
    QRect shown = rect();
    if (isVisible())
        shown = visibleRegion().boundingRect();
    else if (const QScrollArea* area = EnclosingScrollArea(this))
        shown &= QRect(mapFrom(area->viewport(), QPoint(0, 0)), area->viewport()->size());
    return QRectF(shown).translated(bounds().topLeft());
}

void QDVDocumentView::drawRect(const QRectF& rect)
{
    draw3DWithFlags(&rect, 1);
    // A clicked wall segment's dimensions show once, over the plan.
    if (!gTransformationDrawing)
        ApplePortDrawDimensionWallSegmentSelection();
}

void QDVDocumentView::setFrameSize(const QSizeF& size)
{
    Base2DView::setFrameSize(size);
    resize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
}

void QDVDocumentView::scrollRectToVisible(const QRectF& rect)
{
    QScrollArea* area = EnclosingScrollArea(this);
    if (!area) {
        Base2DView::scrollRectToVisible(rect);
        return;
    }
    const QPointF centre = rect.center() - bounds().topLeft();
    area->ensureVisible(qRound(centre.x()), qRound(centre.y()), qRound(rect.width() / 2), qRound(rect.height() / 2));
}

bool QDVDocumentView::needsToDrawRect(const QRectF& rect)
{
    if (paintRegion_)
        return paintRegion_->intersects(rect.toAlignedRect());
    return visibleRect().intersects(rect);
}

void QDVDocumentView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Nothing to draw but an empty page without a document.
    if (!documentModel_ || !documentModel_->itsDocState) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    const ScopedGlobal<DocumentModel*> current(gCurDocument, documentModel_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPoint origin = bounds().topLeft().toPoint();
    paintRegion_ = event->region().translated(origin);
    // Whole view units, rounded outward.
    const QRectF dirty = QRectF(event->rect()).translated(bounds().topLeft()).toAlignedRect();
    if (!dirty.isEmpty())
        displayRectInPainter(&painter, dirty);
    paintRegion_.reset();
}

void QDVDocumentView::resizeEvent(QResizeEvent* event)
{
    Base2DView::setFrameSize(QSizeF(size()));
    QWidget::resizeEvent(event);
}

void QDVDocumentView::showEvent(QShowEvent* event)
{
    if (!CurrentPlanView())
        becomeCurrentPlanView();
    QWidget::showEvent(event);
}

void QDVDocumentView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        becomeCurrentPlanView();
    QWidget::changeEvent(event);
}

void QDVDocumentView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    const POINT where = viewPointFromWidget(event->position());
    gMouseCaptured = 1;
    // A right press always comes with the standard tool, and so does a double click.
    if (event->button() == Qt::RightButton || event->type() == QEvent::MouseButtonDblClick)
        ResetStandardTool(true);
    // Panning and the interactive zoom are the view's own drags.
    if (gCurTool != kZoomTool && gCurTool != kPanTool)
        doClickWithEvent(where, *event);
    gMouseCaptured = 0;
}

void QDVDocumentView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }
