/*
 * Shows the rendered 3D picture, has it drawn when gRefreshRender asks for it, and turns presses,
 * drops and modifier keys into navigation or painting of surfaces. A frame arrives either as a
 * picture or as a notice that it waits in the renderer's buffer; paintEvent copies a waiting one
 * straight into the window when it can and otherwise reads it through frameImage. The painting_
 * flag keeps a frame delivered during a draw from starting another paint. Holding Alt with a
 * paintable library page selected begins an auto-click run, in which the picture is frozen, each
 * click paints and leaves a marker, and the end of the run stores one undo and redraws.
 */
#include "shell/core/live_view_ogl_view.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/layer_box_index.h"
#include "engine/model/render_flags.h"
#include "engine/render/final_frame.h"
#include "engine/render/navigation.h"
#include "engine/render/render_interrupt.h"
#include "engine/tracking/view_track_events.h"
#include "shell/core/document_view.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/shell_services.h"
#include "engine/render/apply_material.h"
#include "engine/render/apply_moulding.h"
#include "shell/core/event_handler.h"
#include "shell/core/live_view_protocol.h"
#include "shell/core/live_view_input.h"
#include "shell/core/plan_drops.h"

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>

namespace {

constexpr int kWireframeTag = 10000;
constexpr int kTexturedWireframeTag = 10001;
constexpr int kClearViewTag = 10002;
constexpr int kSolidTag = 10003;

// The library entries the view paints, with the undo names of one drop and
// of an auto-click run.
struct PaintKind {
    int16_t type;
    const char* dropName;
    const char* autoClickName;
};
// The names are only marked for translation here and translated in StoreNamedUndo, so both must
// use the same context. A kind added here also needs a case in PaintSymEntry, or a drop would
// store an undo without painting anything.
constexpr PaintKind kPaintKinds[] = {
    {kColorEntry, QT_TRANSLATE_NOOP("LiveViewOGLView", "Color"),
     QT_TRANSLATE_NOOP("LiveViewOGLView", "Auto-click Color")},
    {kMaterialEntry, QT_TRANSLATE_NOOP("LiveViewOGLView", "Material"),
     QT_TRANSLATE_NOOP("LiveViewOGLView", "Auto-click Material")},
    {kMouldingEntry, QT_TRANSLATE_NOOP("LiveViewOGLView", "Moulding/Wainscot"),
     QT_TRANSLATE_NOOP("LiveViewOGLView", "Auto-click Moulding/Wainscot")},
    {kCustomMaterialEntry, QT_TRANSLATE_NOOP("LiveViewOGLView", "Custom Material"),
     QT_TRANSLATE_NOOP("LiveViewOGLView", "Auto-click Custom Material")},
    {kCustomMouldingEntry, QT_TRANSLATE_NOOP("LiveViewOGLView", "Custom Moulding"),
     QT_TRANSLATE_NOOP("LiveViewOGLView", "Auto-click Custom Moulding")},
};

const PaintKind* FindPaintKind(int16_t type)
{
    for (const PaintKind& kind : kPaintKinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

void StoreNamedUndo(const char* name)
{
    StoreUndo(QCoreApplication::translate("LiveViewOGLView", name).toUtf8().constData());
}

// Pages from this one on hold objects, plants, templates and custom
// openings, which are placed in the plan, not painted.
constexpr int32_t kFirstObjectPage = 4;

// A colour entry keeps 8-bit values in its 16-bit fields: the low bytes,
// packed red first.
uint32_t PackedEntryColor(const RGBColor& color)
{
    // Red 0x12, green 0x34 and blue 0x56 give 0x563412. The masks keep a stray high byte from
    // spilling into the next colour.
    return (color.red & 0xFFu) | (color.green & 0xFFu) << 8 | (color.blue & 0xFFu) << 16;
}

// Paints the entry on the surface under the view point; entries of other
// kinds paint nothing.
void PaintSymEntry(const SymEntryInfo& entry, QPoint where, Qt::KeyboardModifiers keys)
{
    const bool shift = keys.testFlag(Qt::ShiftModifier);
    // Colours and materials take Shift and Control as bits; the two moulding calls take Shift
    // alone, so Control makes no difference to them.
    const uint8_t modifiers = (shift ? kApplyShift : 0) | (keys.testFlag(Qt::ControlModifier) ? kApplyCommand : 0);
    switch (entry.type) {
    case kColorEntry: ApplyColor(where, PackedEntryColor(entry.textureColor), false, 0, modifiers); break;
    case kMaterialEntry: ApplyTexture(where, entry.textureID, modifiers); break;
    case kMouldingEntry: ApplyMoulding(where, entry.textureID, shift); break;
    case kCustomMaterialEntry: ApplyCustomTextureImage(where, TextOrEmpty(entry.objectData), TextOrEmpty(entry.objectInfo), modifiers); break;
    case kCustomMouldingEntry: ApplyCustomMoulding(where, shift); break;
    default: break;
    }
}

}  // namespace

LiveViewOGLView::LiveViewOGLView(QWidget* parent)
    : QWidget(parent),
      ctrlWalkCursor(Qt::CrossCursor),
      freeWalkCursor(Qt::SizeAllCursor),
      ctrlFlyCursor(Qt::OpenHandCursor),
      freeFlyCursor(Qt::ClosedHandCursor)
{
    // Promises Qt that every pixel is painted, so Qt does not clear the view first. This is why
    // paintEvent lays white wherever the frame might not cover or might be transparent.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAcceptDrops(true);
    // The newest view becomes the one that receives frames; an older one then fails the target
    // checks in startFrame and frameImage.
    SetLiveViewTarget(this);
}

bool LiveViewOGLView::performDragOperation(const QMimeData* data, QPoint where, Qt::KeyboardModifiers keys)
{
    if (!data || !data->hasFormat(kContent3DDragType) || !CurrentDocState())
        return false;
    const std::optional<SymEntryInfo> entry = DecodeWholeSymEntry(data->data(kContent3DDragType));
    if (!entry)
        return false;
    const PaintKind* kind = FindPaintKind(entry->type);
    // Each refusal comes before the first change, so a drop that answers false has neither painted
    // nor stored an undo.
    if (!kind)
        return false;
    PaintSymEntry(*entry, where, keys);
    // A drop on sky or bare ground changes the settings and still answers 0.
    StoreNamedUndo(kind->dropName);
    gRefreshRender = 1;
    update();
    return true;
}

bool LiveViewOGLView::canEnable3DAutoClickForEvent(Qt::KeyboardModifiers keys) const
{
    const DocState* settings = CurrentDocState();
    if (!settings || settings->renderStyle == kWireframeStyle || !keys.testFlag(Qt::AltModifier))
        return false;
    const std::optional<int32_t> page = gShellServices.SelectedLibraryPage();
    // With the limit at 4, pages 0 to 3 qualify. No page, a negative one, or 4 and above does not,
    // and neither does a page without a selected entry.
    return page && *page >= 0 && *page < kFirstObjectPage && gShellServices.SelectedSymEntryType();
}

// Compares what the modifiers allow with the state of the run and acts only on a difference, so
// repeated key events neither restart a run nor end it twice. Qt reports the modifiers as they are
// after the event, so the release of Alt arrives without Alt and ends the run.
void LiveViewOGLView::flagsChanged(Qt::KeyboardModifiers keys)
{
    if (!canEnable3DAutoClickForEvent(keys)) {
        if (autoClick3DActive_)
            endAutoClick();
    } else if (!autoClick3DActive_) {
        autoClick3DActive_ = true;
        // The clicks change the design under a frozen picture; the run's end
        // draws the result.
        backingImage_ = SharedLiveViewController()->liveViewOGLViewBitmapImageRep();
        // Without a bitmap from the controller, the last frame this view was shown stands in, read
        // out of the renderer if it is still waiting there.
        if (backingImage_.isNull())
            backingImage_ = frameImage();
        update();
    }
    resetCursorRects();
}

void LiveViewOGLView::mouseExited()
{
    // Leaving the view ends the run even with Alt still held.
    if (autoClick3DActive_)
        endAutoClick();
    resetCursorRects();
}

void LiveViewOGLView::endAutoClick()
{
    autoClick3DActive_ = false;
    backingImage_ = QImage();
    // The undo is stored before the markers are cleared, because an empty marker list is how
    // store3DAutoClickUndoAction knows that nothing was clicked.
    store3DAutoClickUndoAction();
    gRefreshRender = 1;
    removeAllAutoClick3DPaths();
    update();
}

void LiveViewOGLView::do3DSymTargetClick(QPoint where, const std::optional<SymEntryInfo>& entry,
                                         Qt::KeyboardModifiers keys)
{
    if (!entry)
        return;
    // The marker is recorded for every click with an entry, before it is known whether the click
    // painted anything. It therefore counts clicks, not changed surfaces.
    autoClick3DPaths_.emplace_back(where);
    update();
    if (CurrentDocState())
        PaintSymEntry(*entry, where, keys);
}

void LiveViewOGLView::store3DAutoClickUndoAction()
{
    // Three clicks in one run make a single undo step, and a run without a click makes none. The
    // name follows the entry selected when the run ends.
    if (autoClick3DPaths_.empty())
        return;
    const std::optional<SymEntryInfo> entry = SelectedSymEntry();
    if (const PaintKind* kind = entry ? FindPaintKind(entry->type) : nullptr)
        StoreNamedUndo(kind->autoClickName);
}

void LiveViewOGLView::removeAllAutoClick3DPaths() { autoClick3DPaths_.clear(); }

void LiveViewOGLView::keyPressEvent(QKeyEvent* event)
{
    // Other keys go to QWidget, which ignores most of them so that they reach the parent widget;
    // modifier keys stop here.
    if (!IsModifierKey(event->key())) {
        QWidget::keyPressEvent(event);
        return;
    }
    flagsChanged(event->modifiers());
    event->accept();
}

void LiveViewOGLView::keyReleaseEvent(QKeyEvent* event)
{
    if (!IsModifierKey(event->key())) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    flagsChanged(event->modifiers());
    event->accept();
}

void LiveViewOGLView::leaveEvent(QEvent* event)
{
    mouseExited();
    QWidget::leaveEvent(event);
}

void LiveViewOGLView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the format and the source are checked here. The entry is decoded on the drop, so a drag
    // that was let in can still be refused there.
    if (event->mimeData() && event->mimeData()->hasFormat(kContent3DDragType) &&
        !IsForeignLibraryDrag(event->mimeData(), event->source())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void LiveViewOGLView::dropEvent(QDropEvent* event)
{
    if (!IsForeignLibraryDrag(event->mimeData(), event->source()) &&
        performDragOperation(event->mimeData(), event->position().toPoint(), event->modifiers())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

LiveViewOGLView::~LiveViewOGLView()
{
    // Another view may have registered since; clearing the target without this test would cut that
    // one off from its frames.
    if (CurrentLiveViewTarget() == this)
        SetLiveViewTarget(nullptr);
}

QSizeF LiveViewOGLView::LiveViewBounds() const { return QSizeF(size()); }

void LiveViewOGLView::ShowLiveViewFrame(const QImage& frame)
{
    frame_ = frame;
    frameWaiting_ = false;
    ++framesShown_;
    // Painted now, so a loop that holds the event loop still shows it.
    if (!painting_)
        repaint();
}

void LiveViewOGLView::ShowLiveViewFrameInBuffer()
{
    // The old picture is dropped and the flag says that the new one still lies in the renderer. It
    // is read back only if something asks for it.
    frame_ = QImage();
    frameWaiting_ = true;
    ++framesShown_;
    if (!painting_)
        repaint();
}

void LiveViewOGLView::KeepLiveViewFrame(const QImage& frame)
{
    // A view that has already read its frame, or was given it as a picture, keeps its own copy.
    if (frameWaiting_) {
        frame_ = frame;
        frameWaiting_ = false;
    }
}

const QImage& LiveViewOGLView::frameImage() const
{
    // The first call after a frame was announced reads it and keeps it in frame_; later calls
    // return that copy. If this view is no longer the target or nothing is pending, the caller
    // gets what frame_ holds, which may be a null image.
    if (frameWaiting_ && CurrentLiveViewTarget() == this && ShownLiveViewFramePending()) {
        frame_ = TakeShownLiveViewFrame();
        frameWaiting_ = false;
    }
    return frame_;
}

QSize LiveViewOGLView::frameSize() const
{
    // Answers from the renderer's size, so asking for it does not cause the picture to be read.
    if (frameWaiting_ && CurrentLiveViewTarget() == this && ShownLiveViewFramePending())
        return ShownLiveViewFrameSize();
    return frame_.size();
}

bool LiveViewOGLView::paintWaitingFrameInPlace(QPainter& painter, const QPaintEvent& event)
{
    // Read straight into the window's backing store, where it takes the
    // frame's words as they are: one pass over the part to be painted, the
    // picture itself read only when asked for. Only a frame that covers all
    // of the view at its pixel size.
    if (!frameWaiting_ || CurrentLiveViewTarget() != this || !ShownLiveViewFramePending() ||
        ShownLiveViewFrameSize() != size() || devicePixelRatioF() != 1.0)
        return false;
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    // The cast below holds only for a device that is a QImage; with any other device the caller
    // takes the ordinary drawing path.
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto* image = static_cast<QImage*>(device);
    const QTransform transform = painter.deviceTransform();
    // The copy can only shift by whole pixels. An offset of (12, 40) passes; 12.5 rounds to 13,
    // differs from the transform and is refused, as is any scaling or rotation.
    const QPoint at(qRound(transform.dx()), qRound(transform.dy()));
    // A shared image would be copied by the write, not shown.
    if (transform.type() > QTransform::TxTranslate || at.x() != transform.dx() || at.y() != transform.dy() ||
        !image->isDetached())
        return false;
    // The painter is closed before the image under it is written directly. If the copy fails it is
    // opened again, since the caller goes on drawing with it; after success the caller returns
    // without touching it.
    painter.end();
    if (PaintShownLiveViewFrame(image, at, event.region()))
        return true;
    painter.begin(this);
    return false;
}

bool LiveViewOGLView::drawDueFrame()
{
    // A frame shown by a running render is only painted.
    if (!gRefreshRender || gRenderOpenGLAntiAlias || GLSceneRefreshing() || !CurrentDocState())
        return false;
    // The flag is raised for just this one refresh. The request is cleared afterwards, so the next
    // paint shows the same frame instead of rendering again.
    gRenderGL = 1;
    RefreshGLScene();
    gRenderGL = 0;
    gRefreshRender = 0;
    return true;
}

// Begins the due frame ahead of its paint, so that the paint finds it under way. Nothing is
// started during a paint, in an auto-click run, in a hidden view or for settings whose refresh
// draws shadows; the request then stays set for paintEvent.
bool LiveViewOGLView::startFrame()
{
    const DocState* settings = CurrentDocState();
    if (painting_ || autoClick3DActive_ || !isVisible() || CurrentLiveViewTarget() != this || !settings ||
        RefreshGLSceneDrawsShadows(*settings))
        return false;
    // A frame shown during the draw would otherwise repaint at once; with the flag set it is only
    // stored, and the update below paints it.
    painting_ = true;
    const bool drawn = drawDueFrame();
    painting_ = false;
    if (!drawn)
        return false;
    // A frame handed over as a picture is done already.
    FlushShownLiveViewFrame();
    // Remembers which design the frame belongs to. If the stamp is 7 here and 8 when the paint
    // comes, paintEvent asks for a new frame; with 7 both times it shows this one.
    started_ = StartedFrame{gModelChangeStamp, gCurDocument};
    update();
    return true;
}

void LiveViewOGLView::paintEvent(QPaintEvent* event)
{
    if (autoClick3DActive_) {
        QPainter painter(this);
        // The white covers the view when there is no backing image, and the markers go on top in
        // the order of the clicks.
        painter.fillRect(rect(), Qt::white);
        if (!backingImage_.isNull())
            painter.drawImage(QRectF(rect()), backingImage_);
        for (const QDVAutoClickElement& marker : autoClick3DPaths_)
            marker.drawAutoClickElement(painter);
        return;
    }
    painting_ = true;
    // A frame started before the paint is shown only while the design is as
    // it was then.
    if (started_ && (started_->modelStamp != gModelChangeStamp || started_->document != gCurDocument))
        gRefreshRender = 1;
    // The record serves one paint; kept longer, it would force a new frame at every paint after
    // the next change to the design.
    started_.reset();
    // Drawing comes before the painter is opened, so a frame delivered by it is already stored or
    // waiting when the copy below looks for it.
    drawDueFrame();
    QPainter painter(this);
    if (paintWaitingFrameInPlace(painter, *event)) {
        painting_ = false;
        return;
    }
    const QImage& frame = frameImage();
    // An opaque frame over the whole view hides the white under it: it is
    // copied, not blended.
    if (!frame.isNull() && frame.size() == size() && LiveViewImageOpaque(frame))
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    else
        painter.fillRect(rect(), Qt::white);
    if (!frame.isNull())
        painter.drawImage(QRectF(rect()), frame);
    painting_ = false;
}

void LiveViewOGLView::mousePressEvent(QMouseEvent* event)
{
    const QPoint where = event->position().toPoint();
    if (autoClick3DActive_) {
        // During a run the other buttons are swallowed, so none of them can start a navigation
        // over the frozen picture.
        if (event->button() == Qt::LeftButton)
            do3DSymTargetClick(where, SelectedSymEntry(), event->modifiers());
        event->accept();
        return;
    }
    const bool control = event->modifiers() & Qt::ControlModifier;
    // Qt swaps Control and Meta on macOS; Command is Control there, Meta
    // elsewhere.
    const bool command = event->modifiers() & Qt::MetaModifier;
    if (event->button() == Qt::LeftButton)
        mouseDown(where, control, command);
    else if (event->button() == Qt::RightButton)
        rightMouseDown(where, command);
    event->accept();
}

void LiveViewOGLView::enterEvent(QEnterEvent*) { resetCursorRects(); }

void LiveViewOGLView::mouseDown(QPoint where, bool control, bool command)
{
    // A left press with Control counts as a right press and flips the elevate switch as well.
    if (control) {
        rightMouseDown(where, command);
        return;
    }
    navigate(where, true, false, command);
}

void LiveViewOGLView::rightMouseDown(QPoint where, bool command)
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    // Each right press flips the switch, and it stays that way after the release, so two presses
    // in a row navigate in different modes.
    gRealTimeElevate = !gRealTimeElevate;
    settings->setting190 = 0;
    navigate(where, false, false, command);
}

void LiveViewOGLView::navigate(QPoint where, bool leftButton, bool control, bool command)
{
    // Lives exactly as long as the navigation loop. Its destructor carries out the held closes
    // when this method ends, so a caller must be ready for the window to be closed on return.
    LiveViewInput events(this, where);
    RealTimeRotateAnimOpenGL(NavigationPress{where, leftButton, control, command}, events);
}

void LiveViewOGLView::setRenderStyle(QAction* item)
{
    if (item)
        Win32EventHandler::sharedEventHandler()->setRenderStyleUsingCommand(item->data().toInt());
}

void LiveViewOGLView::setViewpoint(QAction* item)
{
    if (item)
        Win32EventHandler::sharedEventHandler()->setViewpointUsingCommand(item->data().toInt());
}

bool LiveViewOGLView::validateMenuItem(QAction* item)
{
    const DocState* s = CurrentDocState();
    if (!item || !s)
        return true;
    // The two wireframe items share one render style and are told apart by gTexturedWire, so at
    // most one of them is checked. The method only sets check marks; it answers true in every case
    // and never disables an item.
    const bool wireframe = s->renderStyle == kWireframeStyle;
    switch (item->data().toInt()) {
    case kWireframeTag: item->setChecked(wireframe && !gTexturedWire); break;
    case kTexturedWireframeTag: item->setChecked(wireframe && gTexturedWire); break;
    case kClearViewTag: item->setChecked(s->renderStyle == kClearViewStyle); break;
    case kSolidTag: item->setChecked(s->renderStyle == kSolidStyle); break;
    default: break;
    }
    return true;
}

void LiveViewOGLView::resetCursorRects()
{
    if (autoClick3DActive_) {
        setCursor(Qt::PointingHandCursor);
        return;
    }
    const DocState* s = CurrentDocState();
    // Without settings, or in a camera mode other than the two with cursors of their own, the view
    // falls back to the cursor of its parent.
    if (!s || (s->cameraMode != kWalkThrough && s->cameraMode != kFlyAround)) {
        unsetCursor();
        return;
    }
    const bool controlled = s->setting316 != 0;
    if (s->cameraMode == kWalkThrough)
        setCursor(controlled ? ctrlWalkCursor : freeWalkCursor);
    else
        setCursor(controlled ? ctrlFlyCursor : freeFlyCursor);
}
