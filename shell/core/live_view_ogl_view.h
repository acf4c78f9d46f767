#pragma once
// The 3D view inside the 3D view panel. Frames are drawn by the renderer in
// the 3D view's own OpenGL context (24-bit depth, 8-bit stencil) and handed
// to this widget, which paints them at once, so a navigation loop shows each
// frame without going back to the event loop. A display with gRefreshRender
// set draws one final-quality frame; a press runs a navigation loop until the
// button goes up. Control-click is a right press.
//
// Holding Option (Alt) with a paint entry selected in the content library
// starts auto-click mode: the view freezes on a snapshot of the last frame,
// every click paints the entry at once and leaves a marker, and the run ends
// with one undo step when Option goes up or the pointer leaves.

#include "engine/render/live_view_surface.h"
#include "shell/core/plan_drops.h"

#include <QCursor>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QPainter;
class QMimeData;
struct DocumentModel;

class LiveViewOGLView : public QWidget, public LiveViewTarget {
public:
    explicit LiveViewOGLView(QWidget* parent = nullptr);
    ~LiveViewOGLView() override;

    QSizeF LiveViewBounds() const override;
    void ShowLiveViewFrame(const QImage& frame) override;
    bool TakesOpaqueFramesAsRGB32() const override { return true; }
    bool TakesFramesInBuffer() const override { return true; }
    void ShowLiveViewFrameInBuffer() override;
    void KeepLiveViewFrame(const QImage& frame) override;

    // The last frame shown (read back from the frame buffer when first
    // asked for).
    const QImage& frameImage() const;
    // Frames handed to the view so far, and the last one's size, without
    // reading it back.
    quint64 framesShown() const { return framesShown_; }
    QSize frameSize() const;

    // Draws the frame the view's next paint would draw (gRefreshRender set)
    // now and hands it to the rasterizer without waiting for it, so that
    // work done before that paint (the plan's) runs while it is rasterized.
    // The view is asked for that paint; it shows the frame, or draws it
    // again when the design changed meanwhile (the model's change stamp, the
    // document, gRefreshRender set again). False, drawing nothing, when the
    // paint would draw no frame, or one with shadows (its maps and progress
    // come first), or the view is hidden or not the frames' target.
    virtual bool startFrame();
    // Whether the view is drawing a frame now, in its paint or starting one.
    bool drawingFrame() const { return painting_; }

    // Menu commands of the panel: the item's tag selects the style
    // (10000 to 10003) or the viewpoint (5151 to 5154).
    void setRenderStyle(QAction* item);
    void setViewpoint(QAction* item);
    // Ticks the render-style item that matches the settings; every item
    // stays enabled.
    bool validateMenuItem(QAction* item);
    // The navigation cursor of the camera settings (the arrow without a
    // document).
    void resetCursorRects();

    // The presses, as the mouse events call them.
    void mouseDown(QPoint where, bool control, bool command);
    void rightMouseDown(QPoint where, bool command);

    // A content library entry dropped at a view point (top-left origin):
    // colours, materials and mouldings are painted on the surface there, one
    // undo step per drop. False refuses the drop and changes nothing.
    virtual bool performDragOperation(const QMimeData* data, QPoint where, Qt::KeyboardModifiers keys);

    // ---- auto-click mode ----
    // Whether the keys start (or keep) the mode: a document, a shaded style,
    // Option held, and an entry selected on one of the paint pages.
    bool canEnable3DAutoClickForEvent(Qt::KeyboardModifiers keys) const;
    // A change of the held keys starts or ends the mode.
    void flagsChanged(Qt::KeyboardModifiers keys);
    // The pointer left the view: the mode ends.
    void mouseExited();
    // One click of the mode: a marker at the point and the entry painted
    // there; no undo step of its own.
    void do3DSymTargetClick(QPoint where, const std::optional<SymEntryInfo>& entry, Qt::KeyboardModifiers keys);
    // The run's undo step, named by the entry selected now; nothing when no
    // click was made.
    void store3DAutoClickUndoAction();
    void removeAllAutoClick3DPaths();
    bool autoClick3DActive() const { return autoClick3DActive_; }
    const std::vector<QDVAutoClickElement>& autoClick3DPaths() const { return autoClick3DPaths_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void navigate(QPoint where, bool leftButton, bool control, bool command);
    void endAutoClick();
    bool paintWaitingFrameInPlace(QPainter& painter, const QPaintEvent& event);
    bool drawDueFrame();

    QCursor ctrlWalkCursor;
    QCursor freeWalkCursor;
    QCursor ctrlFlyCursor;
    QCursor freeFlyCursor;
    // Null while the frame shown waits in the frame buffer.
    mutable QImage frame_;
    mutable bool frameWaiting_ = false;
    quint64 framesShown_ = 0;
    bool painting_ = false;
    // The state of the design a started frame shows, until the paint.
    struct StartedFrame {
        uint64_t modelStamp = 0;
        const DocumentModel* document = nullptr;
    };
    std::optional<StartedFrame> started_;
    bool autoClick3DActive_ = false;
    QImage backingImage_;
    std::vector<QDVAutoClickElement> autoClick3DPaths_;
};
