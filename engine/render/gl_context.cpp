/*
 * Makes the one OpenGL context of the 3D view on first demand, ends it for good, and manages the
 * offscreen frames drawn in it. The context and its surface are file-wide pointers, which making
 * current, the scoped switch and the teardown all go through. A frame works instead in whatever
 * context is current at the call, so callers make the right one current first, from its
 * construction to its destruction. Drawing goes into the frame, KeepColor may set the colour aside
 * by exchanging buffers, and Image or ReadTopFirstRGB32 bring the pixels back. Failure shows as
 * null, false, an empty image or a frame that is not valid.
 */
#include "engine/render/gl_context.h"

#include "engine/render/band_readers.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QPointer>
#include <QSurfaceFormat>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <utility>

namespace {

// The application object owns both, so it may delete them on its own; a QPointer then reads null
// instead of pointing at freed memory.
QPointer<QOpenGLContext> sContext;
QPointer<QOffscreenSurface> sSurface;
// Remembers a failed attempt, so that later calls return null at once instead of asking the driver
// again.
bool sCreationFailed = false;
bool sEnded = false;

// Shared by the context and its surface, since a context can be made current only on a surface of
// a compatible format.
QSurfaceFormat LiveViewFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    return format;
}

}  // namespace

// On the call that creates the context it is also left current on its surface; later calls return
// the pointer and change nothing current.
QOpenGLContext* LiveViewGLContext()
{
    if (sContext && sSurface)
        return sContext;
    QCoreApplication* application = QCoreApplication::instance();
    // A missing application object is not remembered as a failure: a call made once it exists
    // still creates the context.
    if (sCreationFailed || sEnded || !application)
        return nullptr;
    auto* context = new QOpenGLContext(application);
    context->setFormat(LiveViewFormat());
    auto* surface = new QOffscreenSurface(nullptr, application);
    surface->setFormat(LiveViewFormat());
    surface->create();
    if (!context->create() || !surface->isValid() || !context->makeCurrent(surface)) {
        delete context;
        delete surface;
        sCreationFailed = true;
        return nullptr;
    }
    // Stored only after every step has succeeded, so no other function sees a half-made pair.
    sContext = context;
    sSurface = surface;
    return context;
}

bool LiveViewGLContextExists() { return sContext && sSurface; }

// Order matters: the flag bars a new context first, the band readers end while the context still
// exists, and the context is released before it and then its surface are deleted. Deleting clears
// the QPointers, so a second call finds nothing left to delete.
void EndLiveViewGLContext()
{
    sEnded = true;
    EndBandReaders();
    if (sContext && QOpenGLContext::currentContext() == sContext)
        sContext->doneCurrent();
    delete sContext.data();
    delete sSurface.data();
}

bool MakeLiveViewGLContextCurrent()
{
    QOpenGLContext* context = LiveViewGLContext();
    if (!context)
        return false;
    // Making it current again costs a round trip to the display.
    if (QOpenGLContext::currentContext() == context && context->surface() == sSurface)
        return true;
    return context->makeCurrent(sSurface);
}

ScopedLiveViewGLContext::ScopedLiveViewGLContext()
{
    // Noted before the switch, because making the view's context current, or creating it, replaces
    // what is current. Both are plain pointers, so the previous context and surface must outlive
    // this object.
    previousContext_ = QOpenGLContext::currentContext();
    previousSurface_ = previousContext_ ? previousContext_->surface() : nullptr;
    current_ = MakeLiveViewGLContextCurrent();
}

ScopedLiveViewGLContext::~ScopedLiveViewGLContext()
{
    // Switches back only to a different context. If none was current before, or the view's own
    // was, the view's context stays current.
    if (previousContext_ && previousContext_ != sContext && previousSurface_)
        previousContext_->makeCurrent(previousSurface_);
}

namespace {
// An RGBA colour buffer of the frame's size, left bound.
uint32_t MakeColorRenderbuffer(QOpenGLExtraFunctions* gl, int width, int height)
{
    uint32_t color = 0;
    gl->glGenRenderbuffers(1, &color);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, color);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    return color;
}

// An RGBA texture of the frame's size under the name, sampled texel by
// texel; the texture bound before stays bound.
void MakeColorTexture(uint32_t name, int width, int height)
{
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // The name is the caller's choice and does not come from glGenTextures; in a compatibility
    // context the first bind creates the texture.
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps and would leave this single-level texture
    // incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}
}  // namespace

bool MakeColorDepthStencilFramebuffer(int width, int height, uint32_t& framebuffer, uint32_t& color,
                                      uint32_t& depthStencil)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return false;
    QOpenGLExtraFunctions* gl = context->extraFunctions();
    color = MakeColorRenderbuffer(gl, width, height);
    gl->glGenRenderbuffers(1, &depthStencil);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl->glGenFramebuffers(1, &framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    // One packed renderbuffer serves both the depth and the stencil attachment.
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    return gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// On a missing context, an empty size or an incomplete framebuffer, framebuffer_ ends as 0, which
// is what IsValid tests. Without a colour texture the second name is ignored.
LiveViewFrameBuffer::LiveViewFrameBuffer(int width, int height, uint32_t colorTexture, uint32_t keptColorTexture)
    : width_(width), height_(height)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || width <= 0 || height <= 0)
        return;
    if (colorTexture == 0) {
        if (!MakeColorDepthStencilFramebuffer(width, height, framebuffer_, colorBuffer_, depthStencilBuffer_))
            Release();
        return;
    }
    QOpenGLExtraFunctions* gl = context->extraFunctions();
    colorTexture_ = colorTexture;
    // Only the name is taken here; its storage is made by the first KeepColor, so a frame that
    // never keeps its colour does not pay for it.
    keptColorTexture_ = keptColorTexture;
    MakeColorTexture(colorTexture_, width, height);
    gl->glGenRenderbuffers(1, &depthStencilBuffer_);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, depthStencilBuffer_);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl->glGenFramebuffers(1, &framebuffer_);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencilBuffer_);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencilBuffer_);
    if (gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Release();
}

LiveViewFrameBuffer::~LiveViewFrameBuffer() { Release(); }

void LiveViewFrameBuffer::Bind() const
{
    if (QOpenGLContext* context = QOpenGLContext::currentContext(); context && framebuffer_)
        context->extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

bool LiveViewFrameBuffer::IsBound() const
{
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    // The test against 0 keeps a frame that is not valid from matching when framebuffer 0 is
    // bound.
    return framebuffer_ != 0 && static_cast<uint32_t>(bound) == framebuffer_;
}

void LiveViewFrameBuffer::Release()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    // The kept buffers need no test of their own: KeepColor makes them only for a frame that has
    // framebuffer_.
    if (context && (framebuffer_ || colorBuffer_ || depthStencilBuffer_)) {
        QOpenGLExtraFunctions* gl = context->extraFunctions();
        // Moves drawing to the context's default framebuffer before this one goes. The deletes
        // below ignore the name 0, so unused members can be passed as they are.
        gl->glBindFramebuffer(GL_FRAMEBUFFER, context->defaultFramebufferObject());
        gl->glDeleteFramebuffers(1, &framebuffer_);
        gl->glDeleteRenderbuffers(1, &colorBuffer_);
        gl->glDeleteRenderbuffers(1, &depthStencilBuffer_);
        gl->glDeleteFramebuffers(1, &keptFramebuffer_);
        gl->glDeleteRenderbuffers(1, &keptColorBuffer_);
    }
    if (context && colorTexture_)
        glDeleteTextures(1, &colorTexture_);
    if (context && keptColorTexture_)
        glDeleteTextures(1, &keptColorTexture_);
    // Zeroed with or without a context, so that a repeated Release deletes nothing twice.
    framebuffer_ = colorBuffer_ = depthStencilBuffer_ = colorTexture_ = keptColorTexture_ = 0;
    keptFramebuffer_ = keptColorBuffer_ = 0;
}

// Works by exchanging attachments between two framebuffers. With the drawn colour in buffer A, the
// first call hangs A on the kept framebuffer and B on the drawing one; the next call hangs B on
// the kept one and draws on over A. Depth and stencil belong to the drawing framebuffer alone, so
// they carry on.
bool LiveViewFrameBuffer::KeepColor()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    const bool textures = colorTexture_ != 0;
    if (!framebuffer_ || !context || (textures ? keptColorTexture_ == 0 : colorBuffer_ == 0))
        return false;
    QOpenGLExtraFunctions* gl = context->extraFunctions();
    if (!keptFramebuffer_) {
        if (textures)
            MakeColorTexture(keptColorTexture_, width_, height_);
        else
            keptColorBuffer_ = MakeColorRenderbuffer(gl, width_, height_);
        gl->glGenFramebuffers(1, &keptFramebuffer_);
    }
    // Acts on whichever framebuffer is bound at the call, so each use below depends on the bind
    // before it.
    const auto attach = [&](uint32_t color) {
        if (textures)
            gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        else
            gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    };
    // References to the members, so that the swap and the reset below change the frame itself.
    uint32_t& color = textures ? colorTexture_ : colorBuffer_;
    uint32_t& kept = textures ? keptColorTexture_ : keptColorBuffer_;
    // Renaming the buffers costs no pass over the pixels.
    gl->glBindFramebuffer(GL_FRAMEBUFFER, keptFramebuffer_);
    attach(color);
    const bool keptComplete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    attach(kept);
    // The names are exchanged only once both framebuffers are complete. The drawing one is bound
    // at this point, so drawing goes on without a Bind.
    if (keptComplete && gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        std::swap(color, kept);
        return true;
    }
    // Back as it was; the second buffer is not tried again.
    attach(color);
    gl->glDeleteFramebuffers(1, &keptFramebuffer_);
    keptFramebuffer_ = 0;
    if (textures) {
        glDeleteTextures(1, &kept);
    } else {
        gl->glDeleteRenderbuffers(1, &kept);
    }
    kept = 0;
    return false;
}

bool ReadsRowsTopFirst()
{
    // The answer is kept for the one context the 3D view draws in.
    static const QOpenGLContext* asked = nullptr;
    static bool invert = false;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    // Both start values fit having no context: the answer is then false and nothing is asked.
    if (context != asked) {
        asked = context;
        invert = context && context->hasExtension(QByteArrayLiteral("GL_MESA_pack_invert"));
    }
    return invert;
}

namespace {

// Whether the colour of the bound frame is read fastest as R, G, B, A bytes.
// Then a read as Format_RGB32 words goes through the driver's pixel-by-pixel
// conversion, which costs several times a read in the stored order and the
// swap of red and blue here together. Asked once for the context: all its
// frames have the same colour format.
bool ReadsColorAsRGBABytes(QOpenGLContext* context)
{
    static const QOpenGLContext* asked = nullptr;
    static bool rgba = false;
    if (context != asked) {
        asked = context;
        GLint format = 0;
        GLint type = 0;
        // Without one of these extensions the two queries may be unknown to the driver, so both
        // stay 0 and the answer is false. The queries concern the bound framebuffer, so the frame
        // must be bound before the first call.
        if (context->hasExtension(QByteArrayLiteral("GL_ARB_ES2_compatibility")) ||
            context->hasExtension(QByteArrayLiteral("GL_OES_read_format"))) {
            glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &format);
            glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &type);
        }
        rgba = format == GL_RGBA && type == GL_UNSIGNED_BYTE;
    }
    return rgba;
}

}  // namespace

bool LiveViewFrameBuffer::ReadTopFirstRGB32(const QRect& part, uchar* bits, qsizetype bytesPerLine, bool kept) const
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    const uint32_t framebuffer = kept ? keptFramebuffer_ : framebuffer_;
    // Every check comes before any state changes or bytes are written. The row length is given to
    // OpenGL in pixels, so bytesPerLine must divide by 4: a part 100 pixels wide needs at least
    // 400 bytes, and rows of 512 bytes give a row length of 128.
    if (!framebuffer || !context || !bits || part.isEmpty() || !QRect(0, 0, width_, height_).contains(part) ||
        bytesPerLine < qsizetype(part.width()) * 4 || bytesPerLine % 4 != 0 || !ReadsRowsTopFirst())
        return false;
    QOpenGLExtraFunctions* gl = context->extraFunctions();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(bytesPerLine / 4));
    gl->glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
    const bool asRGBABytes = ReadsColorAsRGBABytes(context);
    // A frame with a colour renderbuffer passes the name 0 here. Whenever the band read reports
    // false, the rows are read from the framebuffer bound above.
    if (!ReadTextureInBands(kept ? keptColorTexture_ : colorTexture_, height_, part, bits, bytesPerLine,
                            asRGBABytes))
        ReadBoundRowsTopFirst(part, height_, bits, bytesPerLine, asRGBABytes);
    // Put back so that later reads elsewhere do not inherit them. The framebuffer stays bound, so
    // after reading the kept colour the frame needs Bind before more drawing.
    gl->glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
    gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return true;
}

QImage LiveViewFrameBuffer::Image(bool rgb32, bool kept) const
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    const uint32_t framebuffer = kept ? keptFramebuffer_ : framebuffer_;
    if (!framebuffer || !context)
        return QImage();
    QImage image(width_, height_, rgb32 ? QImage::Format_RGB32 : QImage::Format_RGBA8888);
    if (image.isNull())
        return QImage();
    // For the whole picture this fails only where rows cannot come top first, so an RGB32 read
    // further down is always bottom first and gets mirrored.
    if (rgb32 && ReadTopFirstRGB32(image.rect(), image.bits(), image.bytesPerLine(), kept))
        return image;
    QOpenGLExtraFunctions* gl = context->extraFunctions();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // OpenGL counts rows from the bottom.
    const bool topFirst = ReadsRowsTopFirst();
    if (topFirst)
        gl->glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
    // Format_RGB32 holds each pixel as the word 0xAARRGGBB in the machine's
    // byte order.
    if (rgb32)
        gl->glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image.bits());
    else
        gl->glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    if (!topFirst)
        return image.mirrored();
    gl->glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
    return image;
}
