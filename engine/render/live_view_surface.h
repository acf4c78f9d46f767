#pragma once
// The 3D view as the frame code sees it: a size, and a place that shows a
// finished frame at once. The view (in the shell) registers itself; frames are
// drawn in the 3D view's own context into a framebuffer of the view's size,
// and showing one hands its picture to the view, which paints it before
// returning, so a navigation loop shows every frame without going back to the
// event loop. Without a registered view the frame code draws nothing.

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSizeF>

#include <cstdint>

class LiveViewTarget {
public:
    virtual ~LiveViewTarget() = default;
    // The view's bounds (device-independent pixels).
    virtual QSizeF LiveViewBounds() const = 0;
    // Paints the frame now.
    virtual void ShowLiveViewFrame(const QImage& frame) = 0;
    // Whether a frame known opaque may come as Format_RGB32 (the same
    // colours), which a painter copies to the screen without converting.
    virtual bool TakesOpaqueFramesAsRGB32() const { return false; }
    // Whether an opaque frame may be left in the framebuffer for the target
    // (ShowLiveViewFrameInBuffer), to be read only when it paints it
    // (PaintShownLiveViewFrame) or its picture is asked for
    // (TakeShownLiveViewFrame).
    virtual bool TakesFramesInBuffer() const { return false; }
    // Paints the frame waiting in the framebuffer now.
    virtual void ShowLiveViewFrameInBuffer() {}
    // The waiting frame's picture, read back because the framebuffer is
    // about to lose it (made again at another size, or another target
    // registered).
    virtual void KeepLiveViewFrame(const QImage& frame) { (void)frame; }
};

// The registered view, or null. Registering null (the view going away) drops
// the framebuffer.
void SetLiveViewTarget(LiveViewTarget* target);
LiveViewTarget* CurrentLiveViewTarget();

// Width and height of the view truncated to integers, a height of 0 taken as
// 1; (0, 0) without a view. While a frame size is set (an export or a print
// of a chosen size), that size instead.
QSize LiveViewPixelSize();

// Frames are drawn at this size until it is cleared (an empty size), whatever
// size the view got: the window manager may refuse the panel the size an
// export asks for, and the picture must still have it. Such a frame is shown
// in the view only when the view has its size.
void SetLiveViewFrameSize(QSize size);
QSize LiveViewFrameSizeSet();

// Makes the context current and binds the frame drawn last, as it is (not
// made again for a changed size); false when there is none. Its size.
bool BindLastLiveViewFrame(QSize* size);

// Makes the context current and binds the view's framebuffer (made again
// when the view changed size). False without a view or a context.
bool BeginLiveViewFrame();
// The frame drawn so far, rows from the top.
QImage LiveViewFrameImage();
// Hands the frame drawn so far to the view, then sets its alpha to opaque, so
// that reading it back needs no pass over the pixels (see
// LiveViewFrameOpaque). A frame of a size set for an export is not shown, but
// is made opaque all the same.
void ShowLiveViewFrame();
// The same for a frame the caller knows to have every alpha byte 255 already
// (made opaque, nothing drawn since): it is not made opaque again, and the
// picture handed over is known opaque (LiveViewImageOpaque).
void ShowOpaqueLiveViewFrame();
// Whether a frame left in the framebuffer for the view (see
// TakesFramesInBuffer) waits there unread, and its size ((0, 0) without one).
// Frames drawn after it are drawn beside it: it stays as shown.
bool ShownLiveViewFramePending();
QSize ShownLiveViewFrameSize();
// Reads the parts of the waiting frame within the region (frame pixels,
// top-left origin) into the image, the frame's top-left corner at the point,
// as Format_RGB32 words (the frame is opaque, so an image of
// Format_ARGB32_Premultiplied takes the same words); it goes on waiting.
// False, reading nothing, when those parts do not lie within the image or
// cannot be read so.
bool PaintShownLiveViewFrame(QImage* image, QPoint at, const QRegion& region);
// Hands the commands that draw the waiting frame to the rasterizer without
// waiting for them, so that it is drawn while the caller goes on; a later read
// waits only for what is left. False without a waiting frame.
bool FlushShownLiveViewFrame();
// The waiting frame's picture, read back as ShowOpaqueLiveViewFrame hands
// one over (known opaque); it no longer waits. Null without one.
QImage TakeShownLiveViewFrame();
// While one lives, frames begun draw no colour (a pick): a waiting frame
// stays where it is.
class ScopedLiveViewColorUntouched {
public:
    ScopedLiveViewColorUntouched();
    ~ScopedLiveViewColorUntouched();
    ScopedLiveViewColorUntouched(const ScopedLiveViewColorUntouched&) = delete;
    ScopedLiveViewColorUntouched& operator=(const ScopedLiveViewColorUntouched&) = delete;

private:
    bool previous_;
};
// Whether the picture is the one handed to the view last by
// ShowOpaqueLiveViewFrame (or a copy of it): every alpha byte 255, so that a
// painter may copy it over whatever lies under it.
bool LiveViewImageOpaque(const QImage& image);
// What ShowLiveViewFrame does to the frame without handing it to the view:
// for a frame that is shown later, once more is drawn over it.
void MakeLiveViewFrameOpaque();
// A frame may hold its alpha at the 1 a clear of the whole frame wrote: while
// it is held, colour writes leave alpha alone, so making the frame opaque
// (MakeLiveViewFrameOpaque) needs no pass over it. Hold right after such a
// clear of the view's frame (with alpha written and no scissor); false, and
// nothing held, otherwise. It is let go by MakeLiveViewFrameOpaque (the frame
// is opaque then), by ReleaseLiveViewFrameAlpha (alpha writes as last asked),
// and by whatever binds a frame or hands it to the view.
bool HoldLiveViewFrameAlpha();
void ReleaseLiveViewFrameAlpha();
bool LiveViewFrameAlphaHeld();
// Colour writes on or off (all four channels), alpha left alone while held.
void SetLiveViewColorWrites(bool on);
// Clears the colour of the bound frame: a clear with alpha 1 keeps a held
// alpha as it is, so it is made with alpha writes on, which the rasterizer
// does without shading a fragment.
void ClearLiveViewColor();
// True while the frame shown last is known to have every alpha byte 255: from
// ShowLiveViewFrame until the next BeginLiveViewFrame (drawing may follow it)
// or until the framebuffer is made again.
bool LiveViewFrameOpaque();

// Makes the context current and binds a frame of at least this size for
// drawing several passes side by side (kept for the next render, dropped with
// the view's frame); false when it cannot be made. The view's frame is bound
// again by BeginLiveViewFrame.
bool BindLiveViewPassFrame(int width, int height);
// The pass frame's colour as a texture name (its pixels for sampling), 0
// without a pass frame.
uint32_t LiveViewPassFrameTexture();
