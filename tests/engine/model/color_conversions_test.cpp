/*
 * Converts a table of 16-bit colours to hue, saturation and value and back, expecting an exact
 * round trip. A second test covers the top of the hue range and null arguments.
 */
#include "engine/model/color_conversions.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorConversionsTest, KnownColours)
{
    // Hue spreads a full turn over 0 to 65535, so 60 degrees is 65535 / 6 = 10922.5, stored as
    // 10923.
    const struct {
        RGBColor rgb;
        HSVColor hsv;
    } cases[] = {
        {{65535, 0, 0}, {0, 65535, 65535}},
        {{0, 65535, 0}, {21845, 65535, 65535}},      // 120 degrees
        {{0, 0, 65535}, {43690, 65535, 65535}},      // 240 degrees
        {{32768, 32768, 32768}, {kNoHue, 0, 32768}},  // grey: no hue
        {{0, 0, 0}, {kNoHue, 0, 0}},
        {{65535, 65535, 0}, {10923, 65535, 65535}},  // a tie goes to red's formula: 60 degrees
    };
    for (const auto& c : cases) {
        HSVColor hsv;
        RGBtoHSV(&c.rgb, &hsv);
        EXPECT_EQ(hsv.hue, c.hsv.hue) << c.rgb.red << " " << c.rgb.green << " " << c.rgb.blue;
        EXPECT_EQ(hsv.saturation, c.hsv.saturation);
        EXPECT_EQ(hsv.value, c.hsv.value);
        RGBColor back;
        HSVtoRGB(&hsv, &back);
        EXPECT_EQ(back, c.rgb);
    }
}

TEST(ColorConversionsTest, FullHueIsRedAndNullArgumentsAreIgnored)
{
    // Hue 65535 must meet hue 0 again and give plain red.
    const HSVColor wrapped{65535, 65535, 65535};
    RGBColor rgb{1, 2, 3};
    HSVtoRGB(&wrapped, &rgb);
    EXPECT_EQ(rgb, (RGBColor{65535, 0, 0}));

    HSVtoRGB(nullptr, &rgb);
    HSVtoRGB(&wrapped, nullptr);
    HSVColor hsv{1, 2, 3};
    RGBtoHSV(nullptr, &hsv);
    RGBtoHSV(&rgb, nullptr);
    // Still 1, so a null source left the output alone.
    EXPECT_EQ(hsv.hue, 1);
    EXPECT_EQ(rgb, (RGBColor{65535, 0, 0}));
}

}  // namespace
