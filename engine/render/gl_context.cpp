#include "engine/render/gl_context.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPointer>
#include <QSurfaceFormat>

namespace {

QPointer<QOpenGLContext> sContext;
QPointer<QOffscreenSurface> sSurface;
bool sCreationFailed = false;

QSurfaceFormat LiveViewFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(3, 2);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    return format;
}

}  // namespace

QOpenGLContext* LiveViewGLContext()
{
    if (sContext && sSurface)
        return sContext;
    QCoreApplication* application = QCoreApplication::instance();
    if (sCreationFailed || !application)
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
    sContext = context;
    sSurface = surface;
    return context;
}

bool LiveViewGLContextExists() { return sContext && sSurface; }

bool MakeLiveViewGLContextCurrent()
{
    QOpenGLContext* context = LiveViewGLContext();
    return context && context->makeCurrent(sSurface);
}

ScopedLiveViewGLContext::ScopedLiveViewGLContext()
{
    previousContext_ = QOpenGLContext::currentContext();
    previousSurface_ = previousContext_ ? previousContext_->surface() : nullptr;
    current_ = MakeLiveViewGLContextCurrent();
}

ScopedLiveViewGLContext::~ScopedLiveViewGLContext()
{
    if (previousContext_ && previousContext_ != sContext && previousSurface_)
        previousContext_->makeCurrent(previousSurface_);
}

LiveViewFrameBuffer::LiveViewFrameBuffer(int width, int height)
{
    if (!QOpenGLContext::currentContext() || width <= 0 || height <= 0)
        return;
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    frame_ = std::make_unique<QOpenGLFramebufferObject>(width, height, format);
    if (!frame_->isValid() || !frame_->bind())
        frame_.reset();
}

LiveViewFrameBuffer::~LiveViewFrameBuffer()
{
    if (frame_)
        frame_->release();
}

bool LiveViewFrameBuffer::IsValid() const { return frame_ != nullptr; }

QImage LiveViewFrameBuffer::Image() const { return frame_ ? frame_->toImage() : QImage(); }
