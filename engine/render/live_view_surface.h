#pragma once
// The 3D view as the frame code sees it: a size, and a place that shows a
// finished frame at once. The view (in the shell) registers itself; frames are
// drawn in the 3D view's own context into a framebuffer of the view's size,
// and showing one hands its picture to the view, which paints it before
// returning, so a navigation loop shows every frame without going back to the
// event loop. Without a registered view the frame code draws nothing.

#include <QImage>
#include <QSizeF>

class LiveViewTarget {
public:
    virtual ~LiveViewTarget() = default;
    // The view's bounds (device-independent pixels).
    virtual QSizeF LiveViewBounds() const = 0;
    // Paints the frame now.
    virtual void ShowLiveViewFrame(const QImage& frame) = 0;
};

// The registered view, or null. Registering null (the view going away) drops
// the framebuffer.
void SetLiveViewTarget(LiveViewTarget* target);
LiveViewTarget* CurrentLiveViewTarget();

// Width and height of the view truncated to integers, a height of 0 taken as
// 1; (0, 0) without a view.
QSize LiveViewPixelSize();

// Makes the context current and binds the view's framebuffer (made again
// when the view changed size). False without a view or a context.
bool BeginLiveViewFrame();
// The frame drawn so far, rows from the top.
QImage LiveViewFrameImage();
// Hands the frame drawn so far to the view.
void ShowLiveViewFrame();
