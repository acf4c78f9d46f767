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

void AccumulationBuffer::Clear(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame_);
    sum_.clear();
    counts_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    pass_.resize(counts_.size());
    passes_ = 0;
    passWeight_ = 0.0f;
}

void AccumulationBuffer::MakeSumFloats()
{
    const float scale = passWeight_ / 255.0f;
    sum_.resize(counts_.size());
    for (size_t i = 0; i < counts_.size(); ++i)
        sum_[i] = scale * static_cast<float>(counts_[i]);
    counts_.clear();
    counts_.shrink_to_fit();
}

void AccumulationBuffer::Accumulate(float weight)
{
    if (pass_.empty())
        return;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pass_.data());
    // 257 passes of 255 still fit the counts.
    constexpr int32_t kMostWholePasses = 257;
    if (!counts_.empty() && (passes_ == 0 || (weight == passWeight_ && passes_ < kMostWholePasses))) {
        passWeight_ = weight;
        ++passes_;
        // Blocks of a fixed length, which the compiler adds in wide steps.
        constexpr size_t kBlock = 32;
        const size_t n = counts_.size();
        uint16_t* __restrict counts = counts_.data();
        const unsigned char* __restrict bytes = pass_.data();
        size_t i = 0;
        for (; i + kBlock <= n; i += kBlock)
            for (size_t k = 0; k < kBlock; ++k)
                counts[i + k] = static_cast<uint16_t>(counts[i + k] + bytes[i + k]);
        for (; i < n; ++i)
            counts[i] = static_cast<uint16_t>(counts[i] + bytes[i]);
        return;
    }
    if (!counts_.empty())
        MakeSumFloats();
    ++passes_;
    const float scale = weight / 255.0f;
    for (size_t i = 0; i < sum_.size(); ++i)
        sum_[i] += scale * static_cast<float>(pass_[i]);
}

void AccumulationBuffer::Return(float weight)
{
    if (pass_.empty())
        return;
    if (!counts_.empty()) {
        const float scale = weight * passWeight_;
        for (size_t i = 0; i < counts_.size(); ++i)
            pass_[i] = static_cast<unsigned char>(std::min(static_cast<float>(counts_[i]) * scale, 255.0f) + 0.5f);
    } else {
        for (size_t i = 0; i < sum_.size(); ++i)
            pass_[i] = static_cast<unsigned char>(std::clamp(sum_[i] * weight, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    if (QOpenGLExtraFunctions* gl = Functions())
        gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame_));
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_COLOR_LOGIC_OP);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPixelZoom(1.0f, 1.0f);
    PutPixelsAtOrigin(width_, height_, 1.0f, [this] {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glDrawPixels(width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pass_.data());
    });
    glPopAttrib();
}
