/*
 * Runs the mouse drags in the plan view that turn or move the camera and zoom the plan. Each loop
 * takes its press from the current track event, then hands FollowMouse a step that is called for
 * every new mouse point until something other than a drag arrives. The two camera loops bracket
 * the drag with BeginPlanDrivenFrames and EndPlanDrivenFrames; the zoom loop resizes the plan view
 * instead and keeps the pressed spot in the middle.
 */
#include "shell/core/live_view_loops.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/plan/view_steps.h"
#include "engine/render/plan_driven_frames.h"
#include "engine/render/rt_frame.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/track_events.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

namespace {

constexpr uint32_t kDragOrRelease =
    TrackEventBit(TrackEventKind::kMouseUp) | TrackEventBit(TrackEventKind::kMouseDragged);
constexpr int kPlanViewZoom = 5149;
constexpr int kPerspectiveOneView = 5179;
constexpr int kParallelView = 5162;

DocState* Settings() { return gCurDocument ? gCurDocument->itsDocState : nullptr; }

// Calls the step for every new mouse point until the button goes up (or the
// view goes away).
template <typename Step>
void FollowMouse(QDVDocumentView* view, POINT start, Step step)
{
    std::unique_ptr<TrackEventSource> events = view->openTrackEvents();
    POINT previous = start;
    for (;;) {
        const TrackEvent event = events->Next(kDragOrRelease);
        if (event.kind != TrackEventKind::kMouseDragged)
            return;
        // A drag event at an unchanged point is dropped, so a step always sees a real movement,
        // starting from the press itself.
        if (event.where.x == previous.x && event.where.y == previous.y)
            continue;
        step(previous, event.where);
        previous = event.where;
    }
}

QScrollArea* EnclosingScrollArea(QWidget* view)
{
    // A scroll area holds its content inside a viewport widget, so the direct parent is not the
    // area and the walk has to go further up.
    for (QWidget* parent = view->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(parent))
            return area;
    return nullptr;
}

// Scrolls so that the plan point (unzoomed plan units) lies at the centre of
// what the view shows.
void CentreOn(QDVDocumentView* view, QPointF unzoomed)
{
    const QRectF visible = view->visibleRect();
    const QPointF zoomed(ZoomF(static_cast<float>(unzoomed.x())), ZoomF(static_cast<float>(unzoomed.y())));
    // With 800 by 600 visible and a zoomed point at (1000, 700), the rectangle starts at (600,
    // 400) and has the point at its centre.
    view->scrollRectToVisible(QRectF(zoomed - QPointF(visible.width() / 2, visible.height() / 2), visible.size()));
}

}  // namespace

void RealTimeTrackAngleD3D(QDVDocumentView* view)
{
    if (!view || !CanRunPlanCameraLoop())
        return;
    DocState* settings = Settings();
    BeginPlanDrivenFrames(true);
    // Turning leaves the camera where it is, so its plan point is worked out once and serves every
    // step of the drag.
    const ViewPoint camera = ProjectPlanPoint(settings->viewPoint.floatH, settings->viewPoint.floatV, false);
    if (gCurDocument->itsLayers) {
        FollowMouse(view, CurrentTrackEvent().where, [&](POINT, POINT where) {
            TrackAngleStep(camera.x, camera.y, static_cast<float>(where.x), static_cast<float>(where.y));
            view->update();
        });
    }
    EndPlanDrivenFrames();
}

void RealTimeTrackPositionD3D(QDVDocumentView* view)
{
    if (!view || !CanRunPlanCameraLoop())
        return;
    BeginPlanDrivenFrames(false);
    if (gCurDocument->itsLayers) {
        FollowMouse(view, CurrentTrackEvent().where, [&](POINT, POINT where) {
            float x = 0.0f, y = 0.0f, z = 0.0f;
            // A point that gives no position is skipped and the drag goes on from there. Of the
            // result only x and z are used.
            if (!EvaluateViewPoint(where.x, where.y, &x, &y, &z, nullptr))
                return;
            TrackPositionStep(x, z);
            view->update();
        });
    }
    EndPlanDrivenFrames();
}

void RealTimeZoom(QDVDocumentView* view)
{
    DocState* settings = Settings();
    if (!view || !settings)
        return;
    const int currentView = GetCurrentView();
    const POINT press = CurrentTrackEvent().where;
    // The pressed spot is kept in unzoomed units, which name the same place in the plan at every
    // zoom, so each step can centre on it again.
    const QPointF unzoomed(UnzoomF(static_cast<float>(press.x)), UnzoomF(static_cast<float>(press.y)));
    CentreOn(view, unzoomed);
    FollowMouse(view, press, [&](POINT previous, POINT where) {
        // The distance is from the last point, not from the press: a move from y 200 to y 190
        // gives 10. Movement for which ZoomDragStep returns nothing is not carried over to the
        // next step.
        const int32_t dy = previous.y - where.y;
        const std::optional<float> zoom =
            ZoomDragStep(settings->zoom, dy, GetMinZoom(), gPerspective && gViewFactor != 1.0f);
        if (!zoom)
            return;
        settings->zoom = *zoom;
        // The view that was current at the press decides which second field remembers the zoom;
        // other views change the zoom alone.
        if (currentView == kPlanViewZoom)
            settings->printZoom = *zoom;
        else if (currentView == kPerspectiveOneView || currentView == kParallelView)
            settings->printScale = *zoom;
        if (gViewFactor == 1.0f)
            Win32EventHandler::sharedEventHandler()->updateViewingHeight();
        float width = 0.0f, height = 0.0f;
        GetAdjustedPaperWidthAndHeight(&width, &height);
        view->setFrameSize(QSizeF(width, height));
        // Puts the plan's origin in the middle of the frame: 1000 by 800 gives a bounds origin of
        // (-500, -400). The centring below comes after this, since it scrolls within the new
        // frame.
        view->setBoundsOrigin(QPointF(-width / 2.0f, -height / 2.0f));
        CentreOn(view, unzoomed);
        if (QScrollArea* area = EnclosingScrollArea(view))
            area->viewport()->update();
        view->update();
    });
}
