#pragma once
// Sub-pixel offsets of the anti-aliasing passes: every pass of a final frame
// draws the scene moved by one entry, and the passes are averaged. The
// tables are the widely published accumulation-buffer jitter points (2, 3,
// 4, 8, 15 and 24 entries), each offset within -0.5..0.5 of a pixel.

#include <cstdint>
#include <span>

struct JitterPoint {
    float x;
    float y;
};

// The table for a number of passes: 4, 15 and 24 have their own; every other
// count takes the eight-entry table (so a count of 2 or 3 uses its first
// entries).
std::span<const JitterPoint> JitterTableForPasses(int32_t passes);
// Entry `pass` of that table; (0, 0) past its end.
JitterPoint JitterForPass(int32_t passes, int32_t pass);

extern const JitterPoint j2[2];
extern const JitterPoint j3[3];
extern const JitterPoint j4[4];
extern const JitterPoint j8[8];
extern const JitterPoint j15[15];
extern const JitterPoint j24[24];
