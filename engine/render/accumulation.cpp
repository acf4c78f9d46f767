#include "engine/render/accumulation.h"

#include <GL/gl.h>

#include <algorithm>

void AccumulationBuffer::Clear(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    sum_.assign(static_cast<size_t>(width_) * height_ * 4, 0.0f);
}

void AccumulationBuffer::Accumulate(float weight)
{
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
    if (sum_.empty())
        return;
    pass_.resize(sum_.size());
    for (size_t i = 0; i < sum_.size(); ++i)
        pass_[i] = static_cast<unsigned char>(std::clamp(sum_[i] * weight, 0.0f, 1.0f) * 255.0f + 0.5f);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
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
    glViewport(0, 0, width_, height_);
    glRasterPos2f(-1.0f, -1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDrawPixels(width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pass_.data());
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
