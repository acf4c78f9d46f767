#include "engine/render/live_view_surface.h"

#include "engine/render/gl_context.h"

#include <GL/gl.h>


namespace {

LiveViewTarget* sTarget = nullptr;
// Freed only while its context is current (never by the exit of the program,
// when the context may be gone first).
LiveViewFrameBuffer* sFrame = nullptr;
LiveViewFrameBuffer* sPassFrame = nullptr;
QSize sFrameSize;
bool sFrameOpaque = false;
// The cache key of the picture ShowOpaqueLiveViewFrame handed over last; 0 none.
qint64 sOpaqueImageKey = 0;
// Where a frame left for the view waits: in the frame's colour, or set
// aside by the frame begun after it.
enum class Waiting { kNone, kInFrame, kKept };
Waiting sWaiting = Waiting::kNone;
bool sColorUntouched = false;
// While set, the frame's alpha is 1 throughout and colour writes leave it
// alone; the alpha writes asked for meanwhile, for when it is let go.
bool sAlphaHeld = false;
bool sAlphaWritesAsked = true;

void DropFrame()
{
    ReleaseLiveViewFrameAlpha();
    sWaiting = Waiting::kNone;
    delete sFrame;
    sFrame = nullptr;
    delete sPassFrame;
    sPassFrame = nullptr;
    sFrameOpaque = false;
}

// Alpha written as 255 over the whole bound frame, colours untouched: done by
// the rasterizer's threads, where the same work after a read back would be a
// pass over the picture on this one.
void MakeFrameOpaque()
{
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    sFrameOpaque = true;
}

QSize ViewPixelSize()
{
    const QSizeF bounds = sTarget->LiveViewBounds();
    const int width = static_cast<int>(bounds.width());
    const int height = static_cast<int>(bounds.height());
    return QSize(width, height == 0 ? 1 : height);
}

void KeepWaitingFrameInTarget();

}  // namespace

void SetLiveViewTarget(LiveViewTarget* target)
{
    // A view going away needs no picture; one replaced by another may be
    // asked for it still.
    if (target && sTarget && target != sTarget && sWaiting != Waiting::kNone) {
        ScopedLiveViewGLContext context;
        KeepWaitingFrameInTarget();
    }
    sWaiting = Waiting::kNone;
    sTarget = target;
    if (!target && sFrame) {
        ScopedLiveViewGLContext context;
        if (context.IsCurrent())
            DropFrame();
        else
            sFrame = sPassFrame = nullptr;  // its context is gone with the objects in it
    }
}

LiveViewTarget* CurrentLiveViewTarget() { return sTarget; }

QSize LiveViewPixelSize()
{
    if (!sTarget)
        return QSize();
    if (!sFrameSize.isEmpty())
        return sFrameSize;
    return ViewPixelSize();
}

bool BeginLiveViewFrame()
{
    if (!sTarget || !MakeLiveViewGLContextCurrent())
        return false;
    ReleaseLiveViewFrameAlpha();
    sFrameOpaque = false;
    const QSize size = LiveViewPixelSize();
    const int width = size.width() > 0 ? size.width() : 1;
    if (!sFrame || sFrame->Width() != width || sFrame->Height() != size.height()) {
        KeepWaitingFrameInTarget();
        DropFrame();
        sFrame = new LiveViewFrameBuffer(width, size.height(), kViewFrameTextureName, kViewFrameKeptTextureName);
    }
    if (!sFrame->IsValid())
        return false;
    // The shown frame is set aside rather than read back: it is read only
    // when asked for.
    if (sWaiting == Waiting::kInFrame && !sColorUntouched) {
        if (sFrame->KeepColor())
            sWaiting = Waiting::kKept;
        else
            KeepWaitingFrameInTarget();
    }
    sFrame->Bind();
    return true;
}

ScopedLiveViewColorUntouched::ScopedLiveViewColorUntouched() : previous_(sColorUntouched) { sColorUntouched = true; }

ScopedLiveViewColorUntouched::~ScopedLiveViewColorUntouched() { sColorUntouched = previous_; }

bool BindLiveViewPassFrame(int width, int height)
{
    if (!sFrame || !MakeLiveViewGLContextCurrent() || width <= 0 || height <= 0)
        return false;
    ReleaseLiveViewFrameAlpha();
    if (!sPassFrame || sPassFrame->Width() < width || sPassFrame->Height() < height) {
        delete sPassFrame;
        sPassFrame = new LiveViewFrameBuffer(width, height, kPassFrameTextureName);
    }
    if (!sPassFrame->IsValid()) {
        delete sPassFrame;
        sPassFrame = nullptr;
        return false;
    }
    sPassFrame->Bind();
    return true;
}

uint32_t LiveViewPassFrameTexture() { return sPassFrame && sPassFrame->IsValid() ? sPassFrame->ColorTexture() : 0; }

namespace {

QImage FrameImage(bool rgb32)
{
    if (!sFrame || !MakeLiveViewGLContextCurrent())
        return QImage();
    glFinish();
    QImage image = sFrame->Image(rgb32);
    sFrame->Bind();
    return image;
}

// The waiting frame read back; it no longer waits.
QImage ReadWaitingFrame()
{
    if (sWaiting == Waiting::kNone || !sFrame || !MakeLiveViewGLContextCurrent())
        return QImage();
    const bool kept = sWaiting == Waiting::kKept;
    sWaiting = Waiting::kNone;
    glFinish();
    QImage image = sFrame->Image(true, kept);
    sFrame->Bind();
    if (!image.isNull())
        sOpaqueImageKey = image.cacheKey();
    return image;
}

void KeepWaitingFrameInTarget()
{
    if (sWaiting == Waiting::kNone)
        return;
    const QImage image = ReadWaitingFrame();
    if (sTarget)
        sTarget->KeepLiveViewFrame(image);
}

}  // namespace

QImage LiveViewFrameImage() { return FrameImage(false); }

bool ShownLiveViewFramePending() { return sWaiting != Waiting::kNone && sFrame; }

QSize ShownLiveViewFrameSize()
{
    return ShownLiveViewFramePending() ? QSize(sFrame->Width(), sFrame->Height()) : QSize();
}

bool PaintShownLiveViewFrame(QImage* image, QPoint at, const QRegion& region)
{
    if (!image || !ShownLiveViewFramePending() ||
        (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied))
        return false;
    // A view larger than its window shows only a part of its frame.
    const QRegion parts = region & QRect(0, 0, sFrame->Width(), sFrame->Height());
    if (!image->rect().contains(parts.boundingRect().translated(at)) || !MakeLiveViewGLContextCurrent())
        return false;
    glFinish();
    const bool kept = sWaiting == Waiting::kKept;
    const qsizetype bytesPerLine = image->bytesPerLine();
    uchar* const bits = image->bits();
    bool read = true;
    for (const QRect& part : parts) {
        uchar* corner = bits + (at.y() + part.y()) * bytesPerLine + (at.x() + part.x()) * 4;
        read = sFrame->ReadTopFirstRGB32(part, corner, bytesPerLine, kept) && read;
    }
    sFrame->Bind();
    return read;
}

bool FlushShownLiveViewFrame()
{
    if (!ShownLiveViewFramePending() || !MakeLiveViewGLContextCurrent())
        return false;
    glFlush();
    return true;
}

QImage TakeShownLiveViewFrame() { return ReadWaitingFrame(); }

namespace {

void HandFrameToView(bool opaque)
{
    ReleaseLiveViewFrameAlpha();
    // A frame drawn at a size set for an export is not handed to a view of
    // another size: it would show stretched, and reading a large frame back
    // for the view costs as much as the export itself.
    if (sFrameSize.isEmpty() || sFrameSize == ViewPixelSize()) {
        // Left where it is for a view that reads it as it paints: one pass
        // over the picture instead of a read back and a copy.
        if (opaque && sTarget->TakesFramesInBuffer() && sFrame && sFrame->IsValid() &&
            MakeLiveViewGLContextCurrent() && ReadsRowsTopFirst()) {
            sWaiting = Waiting::kInFrame;
            sTarget->ShowLiveViewFrameInBuffer();
            return;
        }
        const QImage image = FrameImage(opaque && sTarget->TakesOpaqueFramesAsRGB32());
        if (!image.isNull()) {
            // A picture never changes (a changed copy has another key): one
            // known opaque stays so, but only the last one is remembered.
            if (opaque)
                sOpaqueImageKey = image.cacheKey();
            sWaiting = Waiting::kNone;
            sTarget->ShowLiveViewFrame(image);
        }
    }
}

}  // namespace

void ShowLiveViewFrame()
{
    if (!sTarget)
        return;
    HandFrameToView(false);
    // The view may have drawn in the context; the frame is bound again.
    MakeLiveViewFrameOpaque();
}

void ShowOpaqueLiveViewFrame()
{
    if (!sTarget)
        return;
    HandFrameToView(true);
    if (sFrame && sFrame->IsValid() && MakeLiveViewGLContextCurrent()) {
        sFrame->Bind();
        sFrameOpaque = true;
    }
}

bool LiveViewImageOpaque(const QImage& image)
{
    return sOpaqueImageKey != 0 && !image.isNull() && image.cacheKey() == sOpaqueImageKey;
}

void MakeLiveViewFrameOpaque()
{
    if (sFrame && sFrame->IsValid() && MakeLiveViewGLContextCurrent()) {
        sFrame->Bind();
        if (sAlphaHeld) {
            ReleaseLiveViewFrameAlpha();
            sFrameOpaque = true;
        } else {
            MakeFrameOpaque();
        }
    }
}

bool HoldLiveViewFrameAlpha()
{
    if (sAlphaHeld || !sFrame || !sFrame->IsValid() || !sFrame->IsBound())
        return false;
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    if (!mask[0] || !mask[1] || !mask[2] || !mask[3] || clear[3] != 1.0f || glIsEnabled(GL_SCISSOR_TEST))
        return false;
    sAlphaHeld = true;
    sAlphaWritesAsked = true;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    return true;
}

void ReleaseLiveViewFrameAlpha()
{
    if (!sAlphaHeld)
        return;
    sAlphaHeld = false;
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glColorMask(mask[0], mask[1], mask[2], sAlphaWritesAsked ? GL_TRUE : GL_FALSE);
}

bool LiveViewFrameAlphaHeld() { return sAlphaHeld; }

void SetLiveViewColorWrites(bool on)
{
    const GLboolean value = on ? GL_TRUE : GL_FALSE;
    sAlphaWritesAsked = on;
    glColorMask(value, value, value, sAlphaHeld ? GL_FALSE : value);
}

void ClearLiveViewColor()
{
    GLfloat clear[4] = {};
    if (sAlphaHeld)
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    if (!sAlphaHeld || clear[3] != 1.0f) {
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glColorMask(mask[0], mask[1], mask[2], GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(mask[0], mask[1], mask[2], GL_FALSE);
}

bool LiveViewFrameOpaque() { return sFrameOpaque && sFrame && sFrame->IsValid(); }

void SetLiveViewFrameSize(QSize size) { sFrameSize = size.isEmpty() ? QSize() : size; }

QSize LiveViewFrameSizeSet() { return sFrameSize; }

bool BindLastLiveViewFrame(QSize* size)
{
    if (!sFrame || !sFrame->IsValid() || !MakeLiveViewGLContextCurrent())
        return false;
    sFrame->Bind();
    if (size)
        *size = QSize(sFrame->Width(), sFrame->Height());
    return true;
}
