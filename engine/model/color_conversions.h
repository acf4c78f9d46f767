#pragma once
// Colours as hue, saturation and value in 16-bit words, as the plan tints its
// fills and the renderer shades its faces.

#include "engine/model/records.h"

#include <cstdint>

// Hue 0..65535 stands for 0..360 degrees; 65535 marks a grey without hue.
// Saturation and value 0..65535 stand for 0..1.
struct HSVColor {
    uint16_t hue = 0;
    uint16_t saturation = 0;
    uint16_t value = 0;
};

constexpr uint16_t kNoHue = 65535;

// Nothing happens when either pointer is null.
void RGBtoHSV(const RGBColor* rgb, HSVColor* hsv);
void HSVtoRGB(const HSVColor* hsv, RGBColor* rgb);

// HSVtoRGB for one hue and saturation and many values (shading changes only
// the value): the per-colour part is done once. HSVtoRGB itself uses it.
class FixedHueAndSaturation {
public:
    explicit FixedHueAndSaturation(const HSVColor& hsv);
    RGBColor ToRGB(uint16_t value) const;

private:
    bool grey_;
    double s_;
    int sector_ = 0;
    double f_ = 0.0;
};
