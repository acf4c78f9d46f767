#pragma once
// The 3D view's own OpenGL context. Texture names (the texture identifiers) and
// the compiled scene live in it, so whatever creates or deletes them makes it
// current first. It is a compatibility-profile context (the renderer draws
// with the fixed-function pipeline and display lists) on an offscreen surface;
// frames are drawn into a framebuffer object with 24-bit depth and 8-bit
// stencil. Main thread only; it needs a Qt application object and a display
// that offers OpenGL.

#include <QImage>
#include <QRect>

#include <memory>

#include <cstdint>

class QOpenGLContext;

// The context, created on first use and owned by the application object;
// null when OpenGL cannot be had.
QOpenGLContext* LiveViewGLContext();
// Whether the context exists already (without creating it).
bool LiveViewGLContextExists();
// Makes the context current on its offscreen surface; false without one.
bool MakeLiveViewGLContextCurrent();
// Deletes the context and its surface while the application object still
// runs (the driver's threads and the platform's window go with them); no
// context is made after.
void EndLiveViewGLContext();

// Keeps the context current while it lives and puts back the one that was.
class ScopedLiveViewGLContext {
public:
    ScopedLiveViewGLContext();
    ~ScopedLiveViewGLContext();
    ScopedLiveViewGLContext(const ScopedLiveViewGLContext&) = delete;
    ScopedLiveViewGLContext& operator=(const ScopedLiveViewGLContext&) = delete;
    bool IsCurrent() const { return current_; }

private:
    QOpenGLContext* previousContext_ = nullptr;
    class QSurface* previousSurface_ = nullptr;
    bool current_ = false;
};

// Makes a framebuffer object with an RGBA colour renderbuffer and a 24-bit
// depth, 8-bit stencil renderbuffer, and leaves it bound. Returns whether it is
// complete; the names are set either way, so the caller deletes them on false.
// Without a current context it makes nothing and returns false.
bool MakeColorDepthStencilFramebuffer(int width, int height, uint32_t& framebuffer, uint32_t& color,
                                      uint32_t& depthStencil);

// Whether glReadPixels in the current context can hand rows over top row
// first (GL_PACK_INVERT_MESA), which spares a pass over the picture.
bool ReadsRowsTopFirst();

// An offscreen frame of the 3D view: a framebuffer object with an RGBA colour
// buffer, 24-bit depth and 8-bit stencil, bound while it lives. Needs the
// context current. All three are renderbuffers: texture names belong to the
// texture identifiers, so the frame must not take one, unless it is given a
// name that no identifier can be (see kPassFrameTextureName): then its colour
// is that texture, so that its pixels can be sampled, and read back in bands
// side by side (ReadTextureInBands). Such a frame keeps its colour
// (KeepColor) only when given a second name for it.
class LiveViewFrameBuffer {
public:
    LiveViewFrameBuffer(int width, int height, uint32_t colorTexture = 0, uint32_t keptColorTexture = 0);
    ~LiveViewFrameBuffer();
    LiveViewFrameBuffer(const LiveViewFrameBuffer&) = delete;
    LiveViewFrameBuffer& operator=(const LiveViewFrameBuffer&) = delete;

    bool IsValid() const { return framebuffer_ != 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Binds it again (after another frame was bound).
    void Bind() const;
    // Whether it is the framebuffer drawn into now.
    bool IsBound() const;
    // The frame as drawn, rows from the top; as Format_RGB32 (its alpha
    // bytes, which must all be 255, taken as such) when asked. With kept,
    // the colour set aside by KeepColor instead.
    QImage Image(bool rgb32 = false, bool kept = false) const;
    // Reads the part (top-left origin) of the colour, or of the kept one, as
    // Format_RGB32 words into rows of bytesPerLine bytes from bits, top row
    // first; false where the context cannot hand rows over top first or the
    // part is not within the frame (nothing is read then).
    bool ReadTopFirstRGB32(const QRect& part, uchar* bits, qsizetype bytesPerLine, bool kept) const;
    // Sets the colour drawn so far aside, unchanged, and draws on in a
    // second colour buffer (whatever it held: what was set aside before).
    // The depth and stencil stay. False when no second buffer can be had
    // (nothing changes then).
    bool KeepColor();
    // The colour texture's name, 0 for a colour renderbuffer.
    uint32_t ColorTexture() const { return colorTexture_; }

private:
    void Release();

    int width_ = 0;
    int height_ = 0;
    uint32_t framebuffer_ = 0;
    uint32_t colorBuffer_ = 0;
    uint32_t depthStencilBuffer_ = 0;
    uint32_t colorTexture_ = 0;
    uint32_t keptFramebuffer_ = 0;
    uint32_t keptColorBuffer_ = 0;
    uint32_t keptColorTexture_ = 0;
};

// Texture names past every texture identifier (those are positive 32-bit
// numbers), and far past what glGenTextures hands out.
constexpr uint32_t kPassFrameTextureName = 0xFFFFFF00u;
constexpr uint32_t kPassSumTableTextureName = 0xFFFFFF01u;
// The 3D view's frame: its colour, and the colour it sets aside.
constexpr uint32_t kViewFrameTextureName = 0xFFFFFF02u;
constexpr uint32_t kViewFrameKeptTextureName = 0xFFFFFF03u;
