#include "engine/model/whole_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The plain form: the library's rounding in double, then clamped.
int32_t PlainNearestShort(float value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int32_t>(std::clamp(std::round(static_cast<double>(value)), -32768.0, 32767.0));
}

TEST(WholeNumbersTest, NearestShortIsTheLibrarysRoundingClamped)
{
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> values = {0.0f,     -0.0f,    0.5f,      -0.5f,     1.5f,      -1.5f,    2.5f,
                                 -2.5f,    0.49999997f, -0.49999997f, 8388607.5f, 8388608.0f, 32767.49f, 32767.5f,
                                 32768.0f, -32768.0f, -32768.5f, -32767.5f, 1e10f, -1e10f, inf,
                                 -inf,     std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min()};
    // Every half and its two neighbouring floats, across and past the range.
    for (int half = -70000; half <= 70000; ++half) {
        const float v = static_cast<float>(half) / 2.0f;
        values.push_back(v);
        values.push_back(std::nextafter(v, inf));
        values.push_back(std::nextafter(v, -inf));
    }
    for (const float v : values)
        EXPECT_EQ(RoundNearestToShort(v), PlainNearestShort(v)) << v;
}

}  // namespace
