#include "engine/render/accumulation.h"

#include "engine/render/gl_context.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <GL/gl.h>

#include <algorithm>

namespace {

QOpenGLExtraFunctions* Functions()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? context->extraFunctions() : nullptr;
}

// The framebuffers bound when a copy starts, bound again when it ends.
struct BoundFramebuffers {
    GLint draw = 0;
    GLint read = 0;
    BoundFramebuffers()
    {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    }
    void Restore(QOpenGLExtraFunctions* gl) const
    {
        gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
        gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    }
};

// Puts pixels (a copy or a draw) at the origin of a width x height viewport,
// their colour scaled by the weight, with the tests and the texturing that
// would change them turned off. The caller keeps the attributes.
template <typename Put>
void PutPixelsAtOrigin(int width, int height, float weight, Put put)
{
    glPixelTransferf(GL_RED_SCALE, weight);
    glPixelTransferf(GL_GREEN_SCALE, weight);
    glPixelTransferf(GL_BLUE_SCALE, weight);
    glPixelTransferf(GL_ALPHA_SCALE, weight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_DITHER);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, width, height);
    glRasterPos2f(-1.0f, -1.0f);
    put();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace

AccumulationBuffer::~AccumulationBuffer()
{
    // A frame left in the second framebuffer (an interrupted render) is not
    // the caller's: bind the frame again.
    QOpenGLExtraFunctions* gl = Functions();
    if (gl && spareFramebuffer_) {
        GLint bound = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        if (static_cast<GLuint>(bound) == spareFramebuffer_)
            gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame_));
    }
    ReleaseFramebuffer();
}

bool AccumulationBuffer::MakeFramebuffer()
{
    QOpenGLExtraFunctions* gl = Functions();
    if (!gl || width_ <= 0 || height_ <= 0)
        return false;
    const BoundFramebuffers bound;
    gl->glGenRenderbuffers(1, &sumBuffer_);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, sumBuffer_);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA32F, width_, height_);
    gl->glGenFramebuffers(1, &framebuffer_);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sumBuffer_);
    const bool complete = gl->glGetError() == GL_NO_ERROR &&
                          gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT);
        glPopAttrib();
    }
    bound.Restore(gl);
    if (!complete)
        ReleaseFramebuffer();
    return complete;
}

bool AccumulationBuffer::MakeSpareFrame()
{
    QOpenGLExtraFunctions* gl = Functions();
    if (!gl)
        return false;
    const BoundFramebuffers bound;
    const bool complete = MakeColorDepthStencilFramebuffer(width_, height_, spareFramebuffer_, spareColor_,
                                                           spareDepthStencil_);
    bound.Restore(gl);
    if (!complete) {
        gl->glDeleteFramebuffers(1, &spareFramebuffer_);
        gl->glDeleteRenderbuffers(1, &spareColor_);
        gl->glDeleteRenderbuffers(1, &spareDepthStencil_);
        spareFramebuffer_ = spareColor_ = spareDepthStencil_ = 0;
    }
    return complete;
}

void AccumulationBuffer::ReleaseFramebuffer()
{
    QOpenGLExtraFunctions* gl = Functions();
    if (gl && (framebuffer_ || sumBuffer_ || spareFramebuffer_ || spareColor_ || spareDepthStencil_)) {
        gl->glDeleteFramebuffers(1, &framebuffer_);
        gl->glDeleteRenderbuffers(1, &sumBuffer_);
        gl->glDeleteFramebuffers(1, &spareFramebuffer_);
        gl->glDeleteRenderbuffers(1, &spareColor_);
        gl->glDeleteRenderbuffers(1, &spareDepthStencil_);
    }
    framebuffer_ = sumBuffer_ = spareFramebuffer_ = spareColor_ = spareDepthStencil_ = 0;
    pending_ = -1;
}

void AccumulationBuffer::Clear(int width, int height)
{
    ReleaseFramebuffer();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    sum_.clear();
    pass_.clear();
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame_);
    // A clear colour left by the frame is kept: the sum's own clear uses
    // zero and puts it back.
    GLfloat clearColor[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    const bool inFramebuffer = MakeFramebuffer();
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    if (!inFramebuffer)
        sum_.assign(static_cast<size_t>(width_) * height_ * 4, 0.0f);
}

void AccumulationBuffer::CopyScaled(float weight) const
{
    glDisable(GL_FOG);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_COLOR_LOGIC_OP);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPixelZoom(1.0f, 1.0f);
    PutPixelsAtOrigin(width_, height_, weight, [this] { glCopyPixels(0, 0, width_, height_, GL_COLOR); });
}

void AccumulationBuffer::AddPending()
{
    QOpenGLExtraFunctions* gl = Functions();
    if (pending_ < 0 || !gl)
        return;
    const BoundFramebuffers bound;
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(pending_));
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_BLEND);
    gl->glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ONE, GL_ONE);
    CopyScaled(pendingWeight_);
    glPopAttrib();
    bound.Restore(gl);
    pending_ = -1;
}

void AccumulationBuffer::Accumulate(float weight)
{
    if (framebuffer_) {
        QOpenGLExtraFunctions* gl = Functions();
        if (!gl)
            return;
        AddPending();
        GLint current = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &current);
        pending_ = current;
        pendingWeight_ = weight;
        // The next pass goes to the other framebuffer while this one waits.
        if (!spareFramebuffer_ && !MakeSpareFrame()) {
            AddPending();
            return;
        }
        const GLuint next = static_cast<GLuint>(current) == spareFramebuffer_ ? static_cast<GLuint>(frame_)
                                                                              : spareFramebuffer_;
        gl->glBindFramebuffer(GL_FRAMEBUFFER, next);
        return;
    }
    if (sum_.empty())
        return;
    pass_.resize(sum_.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pass_.data());
    const float scale = weight / 255.0f;
    for (size_t i = 0; i < sum_.size(); ++i)
        sum_[i] += scale * static_cast<float>(pass_[i]);
}

void AccumulationBuffer::Return(float weight)
{
    if (framebuffer_) {
        QOpenGLExtraFunctions* gl = Functions();
        if (!gl)
            return;
        AddPending();
        gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(frame_));
        gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glDisable(GL_BLEND);
        CopyScaled(weight);
        glPopAttrib();
        gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame_));
        return;
    }
    if (sum_.empty())
        return;
    pass_.resize(sum_.size());
    for (size_t i = 0; i < sum_.size(); ++i)
        pass_[i] = static_cast<unsigned char>(std::clamp(sum_[i] * weight, 0.0f, 1.0f) * 255.0f + 0.5f);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_BLEND);
    PutPixelsAtOrigin(width_, height_, 1.0f, [this] {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glDrawPixels(width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pass_.data());
    });
    glPopAttrib();
}
