#pragma once
// The anti-aliasing sum of a final frame. The contexts this program gets
// offer no accumulation buffer, so the sum is kept here in floats: Accumulate
// adds the current colour buffer times a weight, as glAccum(GL_ACCUM) does,
// and Return writes the sum times a weight back over the colour buffer
// (clamped to 0..1), as glAccum(GL_RETURN) does. Main thread, context current.
//
// The sum lives in a floating-point framebuffer object of its own and the
// passes are added into it by copying pixels with blending, so no pass is
// read back to memory. A pass is added only when the next one has been
// drawn (or at the return): adding it waits for the rasterizer to finish it,
// and meanwhile the next pass is drawn into a second framebuffer, which
// Accumulate binds. So after Accumulate the next pass must clear the colour,
// depth and stencil it uses, and a pass must not bind the frame itself.
// Return writes into the frame that was bound at Clear and leaves it bound.
// Only renderbuffers are used (texture names belong to the texture
// identifiers). Where the context cannot make these framebuffers, the sum is
// kept in memory and each pass is read back.

#include <cstdint>
#include <vector>

class AccumulationBuffer {
public:
    AccumulationBuffer() = default;
    ~AccumulationBuffer();
    AccumulationBuffer(const AccumulationBuffer&) = delete;
    AccumulationBuffer& operator=(const AccumulationBuffer&) = delete;

    // Zero sums for a viewport of this size (glClear of the accumulation).
    void Clear(int width, int height);
    void Accumulate(float weight);
    void Return(float weight);
    // Whether the sum is kept in the framebuffer (false: in memory).
    bool InFramebuffer() const { return framebuffer_ != 0; }

private:
    bool MakeFramebuffer();
    bool MakeSpareFrame();
    void ReleaseFramebuffer();
    // Adds the pass waiting to be added, if any.
    void AddPending();
    // Copies the read framebuffer's colour over the draw framebuffer's,
    // scaled by the weight, at the viewport's origin.
    void CopyScaled(float weight) const;

    int width_ = 0;
    int height_ = 0;
    uint32_t framebuffer_ = 0;
    uint32_t sumBuffer_ = 0;
    // The frame bound at Clear, and the second one the passes take turns with.
    int32_t frame_ = 0;
    uint32_t spareFramebuffer_ = 0;
    uint32_t spareColor_ = 0;
    uint32_t spareDepthStencil_ = 0;
    // The framebuffer holding a pass not yet added, and its weight.
    int32_t pending_ = -1;
    float pendingWeight_ = 0.0f;
    std::vector<float> sum_;
    // The frame's colour buffer holds bytes: read and written as bytes, the
    // sum kept in floats.
    std::vector<unsigned char> pass_;
};
