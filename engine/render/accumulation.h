#pragma once
// The anti-aliasing sum of a final frame. The contexts this program gets
// offer no accumulation buffer, so the sum is kept here: Accumulate adds the
// current colour buffer times a weight, as glAccum(GL_ACCUM) does, and Return
// writes the sum times a weight back over the colour buffer (clamped to
// 0..1), as glAccum(GL_RETURN) does. Main thread, context current.
//
// The renderer is Mesa's software rasterizer, where reading a frame back is
// a plain copy but blending a frame into a floating-point buffer costs many
// frames. So each pass is read back as bytes and added in memory: while every
// pass has the same weight (as the anti-aliasing passes do) the sum is kept
// as whole numbers, which add in wide steps; a pass of another weight turns
// it into floats. A pass read back is added only when the next one is read
// (or at Return): its commands are handed to the rasterizer's threads first,
// so the adding on this thread overlaps their drawing. Return writes into the
// frame that was bound at Clear and leaves it bound.

#include <cstddef>
#include <cstdint>
#include <vector>

class AccumulationBuffer {
public:
    AccumulationBuffer() = default;
    AccumulationBuffer(const AccumulationBuffer&) = delete;
    AccumulationBuffer& operator=(const AccumulationBuffer&) = delete;

    // Zero sums for a viewport of this size (glClear of the accumulation).
    void Clear(int width, int height);
    // The pass read from (x, y) of the bound frame, the sum's size; (0, 0)
    // unless the passes are drawn side by side in a larger frame.
    void Accumulate(float weight, int x = 0, int y = 0);
    void Return(float weight);
    // The passes drawn side by side in `partsTexture` (a frame's colour, its
    // parts' origins given), each of `passWeight`, summed and returned at
    // `returnWeight` into the frame bound at Clear by the rasterizer's
    // threads, with the bytes that Accumulate of each part and Return give.
    // Nothing may be accumulated before. False (and nothing drawn) when the
    // driver cannot: then the parts are to be accumulated as usual.
    bool ReturnParts(uint32_t partsTexture, int partsWidth, int partsHeight, const std::vector<int>& originsXY,
                     float passWeight, float returnWeight);
    // Whether the sum is still kept as whole numbers (every pass of one weight).
    bool SumsWholeNumbers() const { return size_ != 0 && !floats_ && (!pending_ || AddsAsWholeNumbers(pendingWeight_)); }

private:
    // The sums and the pass's bytes, made at their first use; false for an
    // empty viewport.
    bool MakeStorage();
    // The counts from here on as floats, weighted.
    void MakeSumFloats();
    bool AddsAsWholeNumbers(float weight) const;
    // The counts times `scale` as bytes into `pass_`, with the bytes there
    // added to the counts first when `addPass`.
    void ConvertCounts(float scale, bool addPass);
    // Adds the pass read last, if it is not added yet.
    void AddPendingPass();

    int width_ = 0;
    int height_ = 0;
    int32_t frame_ = 0;
    size_t size_ = 0;
    // The sum is kept in floats (`sum_`), not as whole numbers (`counts_`).
    bool floats_ = false;
    // Every pass's bytes added, while all passes share `passWeight_`.
    std::vector<uint16_t> counts_;
    int32_t passes_ = 0;
    float passWeight_ = 0.0f;
    // Otherwise the weighted sum in floats (0..1 per pass at weight 1).
    std::vector<float> sum_;
    std::vector<unsigned char> pass_;
    std::vector<unsigned char> byteOfCount_;
    // The pass in `pass_` waits to be added, at this weight.
    bool pending_ = false;
    float pendingWeight_ = 0.0f;
};
