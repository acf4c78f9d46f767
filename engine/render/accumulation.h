#pragma once
// The anti-aliasing sum of a final frame. The contexts this program gets
// offer no accumulation buffer, so the sum is kept here in floats: Accumulate
// adds the current colour buffer times a weight, as glAccum(GL_ACCUM) does,
// and Return writes the sum times a weight back over the colour buffer
// (clamped to 0..1), as glAccum(GL_RETURN) does. Main thread, context current.

#include <vector>

class AccumulationBuffer {
public:
    // Zero sums for a viewport of this size (glClear of the accumulation).
    void Clear(int width, int height);
    void Accumulate(float weight);
    void Return(float weight);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<float> sum_;
    // The frame's colour buffer holds bytes: read and written as bytes, the
    // sum kept in floats.
    std::vector<unsigned char> pass_;
};
