/*
 * Shows a document's plan in a scrollable widget and turns mouse, key and menu input into engine
 * commands. Widget positions gain the bounds origin to become view coordinates, and painting,
 * marker tests and key edits point gCurDocument at this view's model while they run. A press goes
 * to the camera marker, which drives the 3D view, or to the pan, zoom or plan click code; a
 * tracking loop pulls its further events from openTrackEvents. Painting draws either the live plan
 * or, while the camera is animated, a frozen picture with the marker over it. Delete and the arrow
 * keys change the selection, redraw and then store an undo step.
 */
#include "shell/core/document_view.h"

#include "engine/construct3d/scene_build.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/whole_numbers.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/view_steps.h"
#include "engine/plan/wall_segment_selection.h"
#include "engine/model/type_data.h"
#include "engine/tracking/object_snap.h"
#include "engine/tracking/photo_camera_trackers.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/view_track_events.h"
#include "shell/core/app_controller.h"
#include "shell/core/command_numbers.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/live_view_loops.h"
#include "shell/core/plan_clicks.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPaintEvent>
#include <QPointer>
#include <QPainter>
#include <QScrollArea>

#include <cmath>
#include <cstring>

namespace {
// Kept beside the engine's own current plan view to give it back with its full type.
// currentDocumentView answers when the two agree, so it returns null once another kind of view is
// current.
QDVDocumentView* sCurrentView = nullptr;

QScrollArea* EnclosingScrollArea(const QWidget* widget)
{
    // A scroll area holds its content inside a viewport widget, so the area is not the direct
    // parent and the walk has to go further up.
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(parent))
            return area;
    }
    return nullptr;
}

constexpr int16_t kZoomTool = 203;
constexpr int16_t kPanTool = 204;

// The marker's parts as the plan draws them: a 10 by 10 square around the
// camera (or target), and the walk-through camera's pointer.
constexpr int32_t kMarkerHalfSide = 5;

QString Tr(const char* text) { return QCoreApplication::translate("QDVDocumentView", text); }

// Half is added before truncating, so 7.4 gives 7 and 7.5 gives 8. The press and the marker both
// go through this, so a hit test compares values rounded alike.
int32_t Whole(float value) { return TruncToLong(static_cast<double>(value) + 0.5); }

// The corner of the pointer at `length` from (x, y) toward `degrees`.
QPoint PointerCorner(float x, float y, float degrees, float length)
{
    float dx = 0.0f, dy = 0.0f;
    // The factor turns degrees into radians: 90 becomes about 1.5708.
    GetPointFromLengthAndAngle(degrees * 0.017453292f, length, &dx, &dy);
    return {Whole(x + dx), Whole(y + dy)};
}

int64_t Cross(QPoint o, QPoint a, QPoint b)
{
    // The sign tells on which side of the line from o to a the point b lies, and zero means on it.
    // With o at 0,0 and a at 10,0, b at 0,10 gives 100 and b at 0,-10 gives -100. The products are
    // taken in 64 bits so that large coordinates do not overflow.
    return static_cast<int64_t>(a.x() - o.x()) * (b.y() - o.y()) - static_cast<int64_t>(a.y() - o.y()) * (b.x() - o.x());
}

bool InTriangle(QPoint p, QPoint a, QPoint b, QPoint c)
{
    const int64_t d1 = Cross(a, b, p);
    const int64_t d2 = Cross(b, c, p);
    const int64_t d3 = Cross(c, a, p);
    // A point inside lies on the same side of all three edges, so mixed signs mean outside. This
    // works for corners in either turning order, and a point on an edge counts as inside.
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

bool InMarkerSquare(QPoint p, float x, float y)
{
    const int32_t cx = Whole(x);
    const int32_t cy = Whole(y);
    // The low edge belongs to the square and the high edge does not: around 50 it covers 45 to 54,
    // ten units.
    return p.x() >= cx - kMarkerHalfSide && p.x() < cx + kMarkerHalfSide && p.y() >= cy - kMarkerHalfSide &&
           p.y() < cy + kMarkerHalfSide;
}

const Layer* FindLayer(const DocumentModel* model, const char* name)
{
    // Expects a model that is not null. The first layer with exactly this name wins.
    for (const Layer* layer = model->itsLayers; layer; layer = layer->next) {
        if (std::strcmp(layer->name, name) == 0)
            return layer;
    }
    return nullptr;
}

// The view's events with their positions moved from the widget into view
// coordinates (plus the bounds origin, truncated).
class DocumentViewEvents : public TrackEventSource {
public:
    explicit DocumentViewEvents(QDVDocumentView* view) : view_(view), events_(view) {}

    TrackEvent Next(uint32_t mask) override
    {
        TrackEvent event = events_.Next(mask);
        // The view can be destroyed while a tracking loop still holds this source; the events then
        // pass with their positions unmoved.
        if (view_) {
            // Read afresh for each event, so a change of the bounds origin during a drag is taken
            // into account.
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
    // Qt then skips erasing the background, so paintEvent has to cover the whole dirty area
    // itself, even without a document.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
}

QDVDocumentView::~QDVDocumentView()
{
    // The two pointers can differ, so each is checked on its own; one left behind would point to a
    // destroyed view.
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
    // With an origin of 100, a press at 12.6 becomes 112.6, and adding half and truncating gives
    // 113.
    const QPointF view = position + bounds().topLeft();
    return {TruncToLong(view.x() + 0.5), TruncToLong(view.y() + 0.5)};
}

int16_t QDVDocumentView::ptInViewPoint(POINT where) const
{
    const DocState* settings = documentModel_ ? documentModel_->itsDocState : nullptr;
    if (!settings)
        return kOffViewPoint;
    const ScopedGlobal<DocumentModel*> current(gCurDocument, documentModel_);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    EvaluatePoint(where, &x, &y, &z, 1, nullptr, 1);
    // The press goes from view to plan coordinates and back through the projection used for the
    // marker, so both sides of the comparison have passed through the same steps.
    const ViewPoint pressed = ProjectPlanPoint(x, z, false);
    const QPoint press(Whole(pressed.x), Whole(pressed.y));
    if (settings->cameraMode == kWalkThrough) {
        const ViewPoint camera = ProjectPlanPoint(settings->viewPoint.floatH, settings->viewPoint.floatV, false);
        // The square is tested before the pointer, so where they overlap the camera itself is hit.
        if (InMarkerSquare(press, camera.x, camera.y))
            return kOnViewPoint;
        const float heading = settings->viewAngle;
        // The pointer is a triangle with its tip 20 units from the camera and its base corners 10
        // units away, 40 degrees to either side of the tip's direction. At heading 0 the three
        // directions are 90, 130 and 50 degrees.
        const QPoint tip = PointerCorner(camera.x, camera.y, heading + 90.0f, 20.0f);
        const QPoint left = PointerCorner(camera.x, camera.y, heading + 130.0f, 10.0f);
        const QPoint right = PointerCorner(camera.x, camera.y, heading + 50.0f, 10.0f);
        return InTriangle(press, tip, left, right) ? kOnViewPointer : kOffViewPoint;
    }
    // Outside walk-through the marker stands at the view target and has no pointer, so
    // kOnViewPointer cannot come back from here.
    const ViewPoint target = ProjectPlanPoint(settings->viewTarget.floatH, settings->viewTarget.floatV, false);
    return InMarkerSquare(press, target.x, target.y) ? kOnViewPoint : kOffViewPoint;
}

void QDVDocumentView::panView(POINT start)
{
    QScrollArea* area = EnclosingScrollArea(this);
    // Without a scroll area there is nothing to move, and no tracking is started.
    if (!area)
        return;
    setCursor(Qt::ClosedHandCursor);
    QPoint reference(start.x, start.y);
    std::unique_ptr<TrackEventSource> events = openTrackEvents();
    const uint32_t mask = TrackEventBit(TrackEventKind::kMouseUp) | TrackEventBit(TrackEventKind::kMouseDragged);
    for (;;) {
        const TrackEvent event = events->Next(mask);
        // The mask asks for drags and the release, so anything but a drag ends the loop.
        if (event.kind != TrackEventKind::kMouseDragged)
            break;
        const QPoint point(event.where.x, event.where.y);
        if (point == reference)
            continue;
        const QPoint before(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
        const QPoint move = point - reference;
        // A drag 30 units to the right lowers the scroll value by 30, so the plan follows the
        // hand.
        area->horizontalScrollBar()->setValue(before.x() - move.x());
        area->verticalScrollBar()->setValue(before.y() - move.y());
        // The bars stop at their ends, so the distance really scrolled is read back. If the
        // pointer goes from 100 to 130 but just 20 units are left, the plan moves 20 and the new
        // reference is 110. Using the distance asked for would make the plan jump on the next
        // drag.
        const QPoint scrolled =
            QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()) - before;
        // The same pointer position now lies over the scrolled plan.
        reference = point + scrolled;
    }
    setCursor(Qt::OpenHandCursor);
}

void QDVDocumentView::autoScrollToPoint(POINT where)
{
    // The camera marker's tool keeps the view still.
    if (gCurTool == kViewPointTool)
        return;
    QRectF visible = visibleRect();
    const QRectF start = visible;
    // A point outside moves the rectangle ten units toward it, however far away it is, so repeated
    // calls scroll in even steps. The two directions are independent, and a point beyond a corner
    // moves both.
    if (where.x < visible.left())
        visible.moveLeft(visible.left() - 10.0);
    else if (where.x > visible.right())
        visible.moveLeft(visible.left() + 10.0);
    if (where.y < visible.top())
        visible.moveTop(visible.top() - 10.0);
    else if (where.y > visible.bottom())
        visible.moveTop(visible.top() + 10.0);
    // A point inside the visible part leaves the rectangle as it was, and no scrolling is asked
    // for.
    if (visible != start)
        scrollRectToVisible(visible);
}

bool IsAnyObjectSelectedOnLayer(const Layer* layer)
{
    // A null layer has no objects and gives false; the walk stops at the first selected one.
    for (Objex* object = layer ? layer->firstObject : nullptr; object; object = object->next) {
        if (IsAnyObjectSelected(object))
            return true;
    }
    return false;
}

bool QDVDocumentView::shouldProceedWithEditEvent() const
{
    // Looks at the working layer alone, although deleteBackward then sends its commands to all
    // layers.
    return IsAnyObjectSelectedOnLayer(documentModel_ ? documentModel_->itsCurLayer : nullptr);
}

bool HostDeleteKeyDeselectsAll() { return false; }

constinit Replaceable<bool()> DeleteKeyDeselectsAll(&HostDeleteKeyDeselectsAll);

void HostAroundPlanKeyEdit(bool) {}

// Called with false before a key edit and with true after its undo step is stored. A replacement
// has to cope with both calls; the default does nothing.
constinit Replaceable<void(bool)> AroundPlanKeyEdit(&HostAroundPlanKeyEdit);

void QDVDocumentView::deleteBackward()
{
    DocState* settings = documentModel_ ? documentModel_->itsDocState : nullptr;
    if (!settings || !documentModel_->itsLayers || !shouldProceedWithEditEvent())
        return;
    const ScopedGlobal<DocumentModel*> current(gCurDocument, documentModel_);
    AroundPlanKeyEdit(false);
    // The first command deals with objects as a whole and the second with what remains selected,
    // so their order matters.
    TopLevelObjectAllLayers(documentModel_->itsLayers, kDeleteObjectsCommand, reinterpret_cast<intptr_t>(settings));
    // Doors, windows and other attachments go from their walls and roofs.
    SelectedObjectAllLayers(documentModel_->itsLayers, 0, kDeleteKeyCommand, reinterpret_cast<intptr_t>(settings));
    if (DeleteKeyDeselectsAll())
        SelectAllLayers(documentModel_->itsLayers, kDeselect, 0);
    Refresh();
    gShellServices.SetStatusBarText({});
    // Stored after the change and the redraw, under the translated name. The converted bytes live
    // until this call returns.
    StoreUndo(Tr("Delete").toUtf8().constData());
    AroundPlanKeyEdit(true);
    gShellServices.UpdatePropertiesState(1);
}

void QDVDocumentView::nudge(int32_t command)
{
    DocState* settings = documentModel_ ? documentModel_->itsDocState : nullptr;
    if (!settings || !documentModel_->itsLayers)
        return;
    // The names stand in the order of the command numbers, because the command minus
    // kNudgeUpCommand is the index below. The macro marks each text for the translators; Tr looks
    // it up when it is used.
    static const char* const kNames[] = {QT_TRANSLATE_NOOP("QDVDocumentView", "Nudge Up"),
                                         QT_TRANSLATE_NOOP("QDVDocumentView", "Nudge Down"),
                                         QT_TRANSLATE_NOOP("QDVDocumentView", "Nudge Left"),
                                         QT_TRANSLATE_NOOP("QDVDocumentView", "Nudge Right")};
    // Guards the table index: a command outside the four directions does nothing and stores no
    // undo step.
    if (command < kNudgeUpCommand || command > kNudgeRightCommand)
        return;
    const ScopedGlobal<DocumentModel*> current(gCurDocument, documentModel_);
    AroundPlanKeyEdit(false);
    SelectedObjectAllLayers(documentModel_->itsLayers, 1, command, reinterpret_cast<intptr_t>(settings));
    Refresh();
    StoreUndo(Tr(kNames[command - kNudgeUpCommand]).toUtf8().constData());
    AroundPlanKeyEdit(true);
}

void QDVDocumentView::stepSnapMode(bool backward)
{
    if (!documentModel_)
        return;
    const ScopedGlobal<DocumentModel*> current(gCurDocument, documentModel_);
    // SnapToolChange takes no arguments, so the direction is handed over as a made-up Tab press in
    // the current track event, with Shift for backward.
    TrackEvent tab;
    tab.kind = TrackEventKind::kKeyDown;
    tab.keyCode = kTabKeyCode;
    tab.modifiers = backward ? kShiftKeyMask : 0;
    SetCurrentTrackEvent(tab);
    SnapToolChange();
}

void QDVDocumentView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Alt) {
        flagsChanged(event->modifiers());
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: deleteBackward(); break;
    case Qt::Key_Tab: stepSnapMode(false); break;
    // Qt reports Shift+Tab as a key of its own.
    case Qt::Key_Backtab: stepSnapMode(true); break;
    case Qt::Key_Up: nudge(kNudgeUpCommand); break;
    case Qt::Key_Down: nudge(kNudgeDownCommand); break;
    case Qt::Key_Left: nudge(kNudgeLeftCommand); break;
    case Qt::Key_Right: nudge(kNudgeRightCommand); break;
    // Returns before the accept below, so a key not handled here is left to the base widget.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

// Tab belongs to the snap modes, not to the focus chain.
bool QDVDocumentView::focusNextPrevChild(bool) { return false; }

void QDVDocumentView::initializeDynamicViewPointSystem()
{
    // The marker has to be off, and repainted away at once, before the picture is taken; otherwise
    // a still copy of it would stay under the moving one.
    setShouldDrawViewPoint(false);
    repaint();
    // grab works in widget coordinates, so the visible rectangle is moved back by the bounds
    // origin.
    const QRect shown = visibleRect().translated(-bounds().topLeft()).toAlignedRect();
    dynamicViewPointImage_ = grab(shown).toImage();
    // Set after the grab, because grabbing paints the widget: with the flag already on, drawRect
    // would draw from the picture that does not exist yet.
    drawViewPointDynamically_ = true;
    update();
}

void QDVDocumentView::resetDynamicViewPointSystem()
{
    // Ends what initializeDynamicViewPointSystem began. Until this runs the view goes on showing
    // the frozen plan.
    setShouldDrawViewPoint(true);
    drawViewPointDynamically_ = false;
    dynamicViewPointImage_ = QImage();
    update();
}

QDVDocumentView::MenuItemState HostValidatePlanMenuItem(const QDVDocumentView& view, int tag, const QString& title,
                                                        bool checked)
{
    // validateMenuItem calls through the slot below and this default leads back to the view's own
    // method, so a replacement can still hand over the tags it does not treat.
    return view.hostValidateMenuItem(tag, title, checked);
}

constinit Replaceable<QDVDocumentView::MenuItemState(const QDVDocumentView&, int, const QString&, bool)>
    ValidatePlanMenuItem(&HostValidatePlanMenuItem);

QDVDocumentView::MenuItemState QDVDocumentView::validateMenuItem(int tag, const QString& title, bool checked) const
{
    return ValidatePlanMenuItem(*this, tag, title, checked);
}

QDVDocumentView::MenuItemState QDVDocumentView::hostValidateMenuItem(int tag, const QString& title,
                                                                     bool checked) const
{
    // Items start out enabled with the state they came with, and a case changes just what differs.
    // A tag no case knows therefore comes back as it was.
    MenuItemState state{true, checked, title};
    const DocState* settings = documentModel_ ? documentModel_->itsDocState : nullptr;
    const Layer* currentLayer = documentModel_ ? documentModel_->itsCurLayer : nullptr;
    if (!settings || !currentLayer) {
        state.enabled = false;
        return state;
    }
    const auto mark = [&state](bool on) { state.checked = on; };
    const auto retitle = [&state](bool on, const char* shown, const char* hidden) {
        state.title = Tr(on ? shown : hidden);
    };
    const char* const floors[] = {"First Floor", "Second Floor", "Third Floor"};
    // The layer names are data in the model, so they are compared in English and not translated.
    const auto isCurrent = [&](int floor) { return std::strcmp(currentLayer->name, floors[floor]) == 0; };
    bool allFloorsShown = true;
    for (const char* name : floors) {
        const Layer* layer = FindLayer(documentModel_, name);
        // A floor whose layer is missing counts as not shown, which marks the working floor item
        // and not the all floors one.
        allFloorsShown = allFloorsShown && layer && layer->visible;
    }
    const bool liveViewShown = gShellServices.IsLiveViewVisible();
    const bool traceImage = traceImage_ && !traceImage_->isNull();
    const Objex* contextObject = gContextParentObj ? GetObjectFromObjectID(gContextParentObj) : nullptr;
    using namespace command;

    switch (tag) {
    case kToggleGrid: retitle(settings->showGrid, "Hide Grid", "Show Grid"); break;
    case kSnapToGrid: mark(settings->snapToGrid); break;
    case 5151: case 5152: case 5153: case 5154: case 5239: case 5240: case 5241: case 5253: case 5416:
        state.enabled = liveViewShown;
        break;
    // Nothing can go up from the third floor, which has index 2, nor down from the first, which
    // has index 0.
    case kMoveToUpperFloor: case kCopyToUpperFloor: state.enabled = !isCurrent(2); break;
    case kMoveToLowerFloor: case kCopyToLowerFloor: state.enabled = !isCurrent(0); break;
    case kToggleVirtualRuler:
        retitle(documentModel_->itsVRVisible, "Hide Virtual Ruler", "Show Virtual Ruler");
        break;
    case kWorkOnFirstFloor: case kWorkOnSecondFloor: case kWorkOnThirdFloor:
        // The floor tags follow one another, so the distance from the first is the floor's index.
        mark(isCurrent(tag - kWorkOnFirstFloor));
        break;
    case kViewAllFloors: mark(allFloorsShown); break;
    case kViewWorkingFloorOnly: mark(!allFloorsShown); break;
    case kToggleTraceImage:
        if (traceImage) {
            retitle(settings->traceImageVisible, "Hide Floor Plan Trace Image", "Show Floor Plan Trace Image");
        } else {
            state.title = Tr("Show Floor Plan Trace Image");
            state.enabled = false;
        }
        break;
    case kTraceImageItem: state.enabled = traceImage; break;
    case kToggleCallouts:
        // Qt takes a single ampersand in a menu title as the shortcut mark; doubled, it shows as
        // one.
        retitle(settings->showCallouts, "Hide Window && Door Callouts", "Show Window && Door Callouts");
        break;
    case kToggleDimensions:
        retitle(settings->showDimensions, "Hide Automatic Dimensions", "Show Automatic Dimensions");
        break;
    case kRenderQuality4: mark(settings->renderQuality == 4); break;
    case kRenderQuality4 + 1: mark(settings->renderQuality == 8); break;
    case kRenderQuality4 + 2: mark(settings->renderQuality == 15); break;
    case kRenderQuality24: mark(settings->renderQuality == 24); break;
    case kShadowQuality0: mark(settings->shadowQuality == 0); break;
    case kShadowQuality5: mark(settings->shadowQuality == 5); break;
    case kToggleTopographyLines:
        retitle(settings->showTopographyLines, "Hide Topography Lines", "Show Topography Lines");
        break;
    case kTraceImagePathItem: state.enabled = settings->traceImagePath[0] != '\0'; break;
    // Two items share the wireframe style, and gTexturedWire decides which of them is checked.
    case kRenderStyleWireframe: mark(settings->renderStyle == kWireframeStyle && !gTexturedWire); break;
    case kRenderStyleWireframe + 1: mark(settings->renderStyle == kWireframeStyle && gTexturedWire); break;
    case kRenderStyleWireframe + 2: mark(settings->renderStyle == kClearViewStyle); break;
    case kRenderStyleSolid: mark(settings->renderStyle == kSolidStyle); break;
    default:
        // The three groups are tried in turn; a result of zero means that the tag is not of that
        // group.
        if (const int32_t bit = PlanBitOfMoveToPlan(tag)) {
            // Move to plan: the plan of the object under the context menu.
            if (contextObject) {
                // Compared as a whole and not bit by bit: an object with planBits 3 leaves the
                // item for bit 1 unchecked and enabled, so it can still be moved there.
                mark(contextObject->planBits == bit);
                state.enabled = !state.checked;
            }
        } else if (const int32_t working = PlanBitOfWorkOnPlan(tag)) {
            mark(settings->currentPlan == working);
        } else if (const int32_t shown = PlanBitOfVisiblePlan(tag)) {
            // Several plans can be visible at once, so here the single bit is tested. The item of
            // the working plan is disabled.
            mark((settings->visiblePlans & shown) != 0);
            state.enabled = settings->currentPlan != shown;
        }
        break;
    }
    return state;
}

void QDVDocumentView::validateMenu(QMenu* menu) const
{
    for (QAction* action : menu->actions()) {
        bool tagged = false;
        const int tag = action->data().toInt(&tagged);
        // Separators and actions without a number carry no tag and are left alone, as are items
        // that open a submenu.
        if (!tagged || action->menu())
            continue;
        const MenuItemState state = validateMenuItem(tag, action->text(), action->isChecked());
        action->setEnabled(state.enabled);
        // Qt ignores a check on an action that is not checkable, so an item becomes checkable the
        // first time it needs a mark. It stays so, and a later pass can take the mark away again.
        if (action->isCheckable() || state.checked) {
            action->setCheckable(true);
            action->setChecked(state.checked);
        }
        action->setText(state.title);
    }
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
    // Each tracking loop gets a source of its own and owns it.
    return std::make_unique<DocumentViewEvents>(this);
}

QRectF QDVDocumentView::visibleRect() const
{
    QRect shown = rect();
    // A shown widget knows which part its parents leave uncovered. For a hidden one that region is
    // empty, so the scroll area's viewport, mapped into this widget, stands in for it.
    if (isVisible())
        shown = visibleRegion().boundingRect();
    else if (const QScrollArea* area = EnclosingScrollArea(this))
        shown &= QRect(mapFrom(area->viewport(), QPoint(0, 0)), area->viewport()->size());
    return QRectF(shown).translated(bounds().topLeft());
}

void QDVDocumentView::drawRect(const QRectF& rect)
{
    if (drawViewPointDynamically_) {
        // The camera animates: the frozen plan, and the marker over it.
        if (QPainter* painter = PlanPainter()) {
            // The picture's corner is the corner of the visible part. With that at 100,0, a
            // rectangle at 130,40 is read from 30,40. This holds as long as the view has not
            // scrolled since the picture was taken.
            const QPointF source = rect.topLeft() - visibleRect().topLeft();
            painter->drawImage(rect, dynamicViewPointImage_, QRectF(source, rect.size()));
        }
        drawViewPoint();
        return;
    }
    draw3DWithFlags(&rect, 1);
    // A clicked wall segment's dimensions show once, over the plan.
    if (!gTransformationDrawing)
        ApplePortDrawDimensionWallSegmentSelection();
}

void QDVDocumentView::setFrameSize(const QSizeF& size)
{
    Base2DView::setFrameSize(size);
    // Rounded up so that no part unit is cut off: a width of 300.2 gives 301. The resize leads to
    // resizeEvent, which stores the whole size in the base view.
    resize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
}

void QDVDocumentView::scrollRectToVisible(const QRectF& rect)
{
    QScrollArea* area = EnclosingScrollArea(this);
    if (!area) {
        Base2DView::scrollRectToVisible(rect);
        return;
    }
    // ensureVisible takes a point and the margins around it, so the rectangle is passed as its
    // centre and half its size: 200 by 100 gives margins of 100 and 50.
    const QPointF centre = rect.center() - bounds().topLeft();
    area->ensureVisible(qRound(centre.x()), qRound(centre.y()), qRound(rect.width() / 2), qRound(rect.height() / 2));
}

bool QDVDocumentView::needsToDrawRect(const QRectF& rect)
{
    // During a paint the exact region is tested, not its bounding box, so objects lying between
    // two separate dirty strips can be skipped. At other times the visible part decides.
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
    // Held in view coordinates for the length of this paint and cleared at the end, so that
    // needsToDrawRect does not go on using an old region.
    paintRegion_ = event->region().translated(origin);
    // Whole view units, rounded outward.
    const QRectF dirty = QRectF(event->rect()).translated(bounds().topLeft()).toAlignedRect();
    if (!dirty.isEmpty())
        displayRectInPainter(&painter, dirty);
    paintRegion_.reset();
}

void QDVDocumentView::resizeEvent(QResizeEvent* event)
{
    // Calls the base version by name; this class's own setFrameSize would resize the widget again
    // from inside its resize event.
    Base2DView::setFrameSize(QSizeF(size()));
    QWidget::resizeEvent(event);
}

void QDVDocumentView::showEvent(QShowEvent* event)
{
    // The first view shown takes the free place; after that, activating a window decides.
    if (!CurrentPlanView())
        becomeCurrentPlanView();
    QWidget::showEvent(event);
}

void QDVDocumentView::changeEvent(QEvent* event)
{
    // Qt sends this event both when the window gains and when it loses activation, so the second
    // test picks out the gain.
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
    // A waiting automatic click takes the left press before any tool does, and leaves the captured
    // flag and the current event untouched.
    if (autoClick2DActive_ && event->button() == Qt::LeftButton) {
        do2DSymTargetClick(where);
        return;
    }
    // Stays set while the press is handled. A pan tracks inside this call, so the flag is cleared
    // only after its loop has ended.
    gMouseCaptured = 1;
    const bool right = event->button() == Qt::RightButton;
    // A right press always comes with the standard tool, and so does a double click.
    if (right || event->type() == QEvent::MouseButtonDblClick) {
        // The flag holds for the reset alone. The reset comes before the tool tests below, which
        // then go by the tool it leaves.
        const ScopedGlobal<uint8_t> pressed(gPressResetsTool, 1);
        ResetStandardTool(true);
    }
    // The press is the cycle's current event (its modifiers, Tab checks).
    TrackEvent press;
    press.kind = TrackEventKind::kMouseDown;
    press.where = where;
    press.modifiers = TrackModifierFlags(event->modifiers());
    press.button = right ? TrackButton::kRight : TrackButton::kLeft;
    press.clickCount = event->type() == QEvent::MouseButtonDblClick ? 2 : 1;
    // Set before the marker test and the click code, so that whatever reads the current event
    // finds this press and not the one before.
    SetCurrentTrackEvent(press);

    const int16_t marker = viewPointMarkerForPress(where);
    if (marker == kOffViewPoint) {
        if (gCurTool == kPanTool) {
            panView(where);
        } else if (gCurTool == kZoomTool) {
            // With the zoom tool a right press is taken but starts nothing.
            if (!right)
                RealTimeZoom(this);
        } else {
            doClickWithEvent(where, *event);
        }
    } else if (!right) {
        // The camera marker drives the 3D view, shown for it; a right press
        // there does nothing.
        ShowLiveViewPanel(false);
        if (marker == kOnViewPointer)
            RealTimeTrackAngleD3D(this);
        else
            RealTimeTrackPositionD3D(this);
        gRefreshRender = 1;
    }
    gMouseCaptured = 0;
}

// Qt sends this in place of the second press. The event keeps its type, from which mousePressEvent
// gets the click count of 2.
void QDVDocumentView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void QDVDocumentView::launchPhotoView()
{
    QStringList patterns;
    // Builds the filter from the formats Qt can read here, in the form "*.png *.jpg".
    for (const QByteArray& suffix : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(suffix);
    auto* panel = new QFileDialog(window(), QString(), QString(),
                                  Tr("Images") + QStringLiteral(" (") + patterns.join(u' ') + QStringLiteral(")"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setWindowModality(Qt::WindowModal);
    // The panel outlives this method, so it is made on the heap and deletes itself once closed.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // With the view as the receiver, the connection ends if the view is destroyed first, so the
    // handler does not run on a dead view.
    connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
        photoViewAuxletOpenPanelDidEnd(result == QDialog::Accepted ? 1 : 0, panel->selectedFiles());
    });
    // Returns at once; the answer arrives through the handler above.
    panel->open();
}

void QDVDocumentView::photoViewAuxletOpenPanelDidEnd(int returnCode, const QStringList& files)
{
    // The image goes in before the panels come back, and they come back after a cancel too.
    insertPhotoViewImage(returnCode, files);
    if (AppController* app = AppController::sharedAppController())
        app->restoreAllVisiblePanels();
}

void QDVDocumentView::insertPhotoViewImage(int returnCode, const QStringList& files)
{
    // Goes on for an accepted panel with exactly one file name and a current document with
    // settings; otherwise the design stays as it is.
    if (returnCode == 1 && files.size() == 1 && !files.first().isEmpty() && gCurDocument && CurrentDocState()) {
        if (Objex* photo = BuildPhoto()) {
            // The encoded name is a temporary that ends with this statement, so the object is
            // given a copy of the text.
            photo->sourceObject = CopyText(QFile::encodeName(files.first()).constData());
            Update3DPhoto(photo);
            ReRenderObject(photo);
            Refresh();
            // Stored after the photo is complete and drawn, so the step covers the finished
            // object.
            StoreUndo(Tr("Insert PhotoView Image").toUtf8().constData());
            gShellServices.UpdatePropertiesState(1);
        }
    }
    // Cancelled or not, the tool is done with this design.
    gPlanClickSeams.ReleaseLockForAuxletOwnedByDocument(gCurDocument);
}
