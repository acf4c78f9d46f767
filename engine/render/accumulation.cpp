#include "engine/render/accumulation.h"

#include "engine/render/gl_context.h"

#include <QOpenGLContext>
#include <QByteArray>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFunctions>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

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

// A count's byte, where the count is the sum of passes' bytes and `scale` the
// return weight times the pass weight: the plain arithmetic of glAccum.
unsigned char ByteOfCount(uint32_t count, float scale)
{
    return static_cast<unsigned char>(std::min(static_cast<float>(count) * scale, 255.0f) + 0.5f);
}

// Sums the parts of a pass frame at each pixel and looks the sums' bytes up
// in a table of ByteOfCount. Texels are fetched whole, so each is its own
// byte over 255; the sums are whole numbers, exact in floats.
constexpr const char* kSumPartsShader = R"(
uniform sampler2D parts;
uniform sampler1D bytes;
uniform ivec2 origins[PARTS];
void main()
{
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec4 sum = vec4(0.0);
    for (int k = 0; k < PARTS; ++k)
        sum += floor(texelFetch(parts, origins[k] + at, 0) * 255.0 + 0.5);
    ivec4 count = ivec4(sum);
    gl_FragColor = vec4(texelFetch(bytes, count.r, 0).r, texelFetch(bytes, count.g, 0).r,
                        texelFetch(bytes, count.b, 0).r, texelFetch(bytes, count.a, 0).r);
}
)";

struct SumProgram {
    GLuint program = 0;
    GLint parts = -1, bytes = -1, origins = -1;
};

// The program for a count of parts, made once per context; 0 when the
// driver takes no such shader.
const SumProgram* SumProgramFor(int parts)
{
    constexpr int kMostParts = 64;
    static QOpenGLContext* context = nullptr;
    static SumProgram programs[kMostParts + 1];
    static bool failed[kMostParts + 1] = {};
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (!current || parts < 1 || parts > kMostParts)
        return nullptr;
    if (current != context) {
        // A program of another context went with it.
        context = current;
        for (int i = 0; i <= kMostParts; ++i) {
            programs[i] = SumProgram{};
            failed[i] = false;
        }
    }
    if (programs[parts].program)
        return &programs[parts];
    if (failed[parts])
        return nullptr;
    failed[parts] = true;
    QOpenGLFunctions* gl = current->functions();
    const QByteArray source = "#version 130\n#define PARTS " + QByteArray::number(parts) + "\n" + kSumPartsShader;
    const char* text = source.constData();
    const GLuint shader = gl->glCreateShader(GL_FRAGMENT_SHADER);
    if (!shader)
        return nullptr;
    gl->glShaderSource(shader, 1, &text, nullptr);
    gl->glCompileShader(shader);
    GLint ok = 0;
    gl->glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    const GLuint program = ok ? gl->glCreateProgram() : 0;
    if (program) {
        gl->glAttachShader(program, shader);
        gl->glLinkProgram(program);
        gl->glGetProgramiv(program, GL_LINK_STATUS, &ok);
    }
    gl->glDeleteShader(shader);
    if (!program || !ok) {
        if (program)
            gl->glDeleteProgram(program);
        return nullptr;
    }
    SumProgram& made = programs[parts];
    made.program = program;
    made.parts = gl->glGetUniformLocation(program, "parts");
    made.bytes = gl->glGetUniformLocation(program, "bytes");
    made.origins = gl->glGetUniformLocation(program, "origins");
    failed[parts] = false;
    return &made;
}

}  // namespace

void AccumulationBuffer::Clear(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame_);
    size_ = static_cast<size_t>(width_) * height_ * 4;
    // The sums are made at the first pass read back: a sum made by the
    // rasterizer needs none.
    sum_.clear();
    counts_.clear();
    pass_.clear();
    floats_ = false;
    passes_ = 0;
    passWeight_ = 0.0f;
    pending_ = false;
}

bool AccumulationBuffer::MakeStorage()
{
    if (size_ == 0)
        return false;
    if (pass_.empty()) {
        pass_.resize(size_);
        if (!floats_)
            counts_.assign(size_, 0);
    }
    return true;
}

void AccumulationBuffer::MakeSumFloats()
{
    const float scale = passWeight_ / 255.0f;
    sum_.resize(counts_.size());
    for (size_t i = 0; i < counts_.size(); ++i)
        sum_[i] = scale * static_cast<float>(counts_[i]);
    counts_.clear();
    counts_.shrink_to_fit();
    floats_ = true;
}

bool AccumulationBuffer::AddsAsWholeNumbers(float weight) const
{
    // 257 passes of 255 still fit the counts.
    constexpr int32_t kMostWholePasses = 257;
    return size_ != 0 && !floats_ && (passes_ == 0 || (weight == passWeight_ && passes_ < kMostWholePasses));
}

void AccumulationBuffer::AddPendingPass()
{
    if (!pending_)
        return;
    pending_ = false;
    const float weight = pendingWeight_;
    if (AddsAsWholeNumbers(weight)) {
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
    if (!floats_)
        MakeSumFloats();
    ++passes_;
    const float scale = weight / 255.0f;
    for (size_t i = 0; i < sum_.size(); ++i)
        sum_[i] += scale * static_cast<float>(pass_[i]);
}

void AccumulationBuffer::ConvertCounts(float scale, bool addPass)
{
    // Each count's byte as the plain arithmetic gives it; a count is at most
    // 255 a pass.
    const uint32_t most = static_cast<uint32_t>(std::max(passes_, 0)) * 255u;
    const auto byteOf = [scale](uint32_t c) { return ByteOfCount(c, scale); };
    // Where a fixed-point product gives every one of those bytes (as it does
    // for a power-of-two count of passes), the sweep is whole-number
    // arithmetic in wide steps; otherwise a table of the bytes.
    constexpr int kShift = 16;
    const double fixed = std::round(static_cast<double>(scale) * (1 << kShift));
    bool exact = fixed >= 0.0 && fixed * most + (1u << (kShift - 1)) < 4294967296.0;
    const uint32_t factor = exact ? static_cast<uint32_t>(fixed) : 0u;
    constexpr uint32_t kHalf = 1u << (kShift - 1);
    const auto fixedByteOf = [factor](uint32_t c) { return std::min<uint32_t>((c * factor + kHalf) >> kShift, 255u); };
    for (uint32_t c = 0; exact && c <= most; ++c)
        exact = fixedByteOf(c) == byteOf(c);
    const size_t n = counts_.size();
    uint16_t* __restrict counts = counts_.data();
    unsigned char* __restrict out = pass_.data();
    if (exact) {
        if (addPass) {
            for (size_t i = 0; i < n; ++i) {
                const uint32_t c = uint32_t(counts[i]) + out[i];
                counts[i] = static_cast<uint16_t>(c);
                out[i] = static_cast<unsigned char>(fixedByteOf(c));
            }
        } else {
            for (size_t i = 0; i < n; ++i)
                out[i] = static_cast<unsigned char>(fixedByteOf(counts[i]));
        }
        return;
    }
    byteOfCount_.resize(size_t(most) + 1);
    for (uint32_t c = 0; c <= most; ++c)
        byteOfCount_[c] = byteOf(c);
    const unsigned char* __restrict table = byteOfCount_.data();
    if (addPass) {
        for (size_t i = 0; i < n; ++i) {
            counts[i] = static_cast<uint16_t>(counts[i] + out[i]);
            out[i] = table[counts[i]];
        }
    } else {
        for (size_t i = 0; i < n; ++i)
            out[i] = table[counts[i]];
    }
}

void AccumulationBuffer::Accumulate(float weight, int x, int y)
{
    if (!MakeStorage())
        return;
    if (pending_) {
        // The rasterizer draws this pass while the last one is added.
        glFlush();
        AddPendingPass();
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(x, y, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pass_.data());
    pending_ = true;
    pendingWeight_ = weight;
}

void AccumulationBuffer::Return(float weight)
{
    if (!MakeStorage())
        return;
    // A last pass that keeps the whole numbers is added in the sweep that
    // converts the sum.
    const bool lastPassInSweep = pending_ && AddsAsWholeNumbers(pendingWeight_);
    if (lastPassInSweep) {
        pending_ = false;
        passWeight_ = pendingWeight_;
        ++passes_;
    } else {
        AddPendingPass();
    }
    if (!floats_) {
        ConvertCounts(weight * passWeight_, lastPassInSweep);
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

bool AccumulationBuffer::ReturnParts(uint32_t partsTexture, int partsWidth, int partsHeight,
                                     const std::vector<int>& originsXY, float passWeight, float returnWeight)
{
    const int parts = static_cast<int>(originsXY.size() / 2);
    if (size_ == 0 || pending_ || passes_ != 0 || !partsTexture || partsWidth <= 0 || partsHeight <= 0 ||
        parts < 1)
        return false;
    for (int k = 0; k < parts; ++k) {
        const int x = originsXY[size_t(k) * 2], y = originsXY[size_t(k) * 2 + 1];
        if (x < 0 || y < 0 || x + width_ > partsWidth || y + height_ > partsHeight)
            return false;
    }
    const uint32_t most = static_cast<uint32_t>(parts) * 255u;
    GLint mostTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &mostTexture);
    QOpenGLContext* context = QOpenGLContext::currentContext();
    const SumProgram* program = int64_t(most) + 1 <= mostTexture ? SumProgramFor(parts) : nullptr;
    if (!context || !program)
        return false;
    QOpenGLExtraFunctions* gl = context->extraFunctions();
    const float scale = returnWeight * passWeight;
    byteOfCount_.resize(size_t(most) + 1);
    for (uint32_t c = 0; c <= most; ++c)
        byteOfCount_[c] = ByteOfCount(c, scale);
    const std::vector<GLint> origins(originsXY.begin(), originsXY.end());

    gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame_));
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    GLint activeUnit = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    gl->glActiveTexture(GL_TEXTURE1);
    GLint bound1D = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_1D, &bound1D);
    glBindTexture(GL_TEXTURE_1D, kPassSumTableTextureName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_LUMINANCE8, static_cast<GLsizei>(most + 1), 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                 byteOfCount_.data());
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAX_LEVEL, 0);
    gl->glActiveTexture(GL_TEXTURE0);
    GLint bound2D = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound2D);
    glBindTexture(GL_TEXTURE_2D, partsTexture);

    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_STIPPLE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->glUseProgram(program->program);
    gl->glUniform1i(program->parts, 0);
    gl->glUniform1i(program->bytes, 1);
    gl->glUniform2iv(program->origins, parts, origins.data());
    PutPixelsAtOrigin(width_, height_, 1.0f, [] {
        // Every pixel centre of the viewport once.
        glBegin(GL_QUADS);
        glVertex2f(-1.0f, -1.0f);
        glVertex2f(1.0f, -1.0f);
        glVertex2f(1.0f, 1.0f);
        glVertex2f(-1.0f, 1.0f);
        glEnd();
    });
    gl->glUseProgram(0);

    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound2D));
    gl->glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_1D, static_cast<GLuint>(bound1D));
    gl->glActiveTexture(static_cast<GLenum>(activeUnit));
    glPopAttrib();
    // The pixel store as reading the parts back and drawing the sum leave it.
    for (GLenum name : {GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS, GL_UNPACK_ROW_LENGTH,
                        GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS})
        glPixelStorei(name, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    passes_ = parts;
    passWeight_ = passWeight;
    return true;
}
