#pragma once
// Colours as hue, saturation and value in 16-bit words, as the plan tints its
// fills and the renderer shades its faces.

#include "engine/model/records.h"

#include <cmath>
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
// ToRGB is inline (the grid shading calls it for most of its points) and
// the three factors of the value are worked out once.
class FixedHueAndSaturation {
public:
    explicit FixedHueAndSaturation(const HSVColor& hsv);
    RGBColor ToRGB(uint16_t value) const
    {
        if (grey_)
            return {value, value, value};
        const double v = value / 65535.0;
        const uint16_t p = ToWord(v * pFactor_);
        const uint16_t q = ToWord(v * qFactor_);
        const uint16_t t = ToWord(v * tFactor_);
        const uint16_t w = value;
        switch (sector_) {
        case 0: return {w, t, p};
        case 1: return {q, w, p};
        case 2: return {p, w, t};
        case 3: return {p, q, w};
        case 4: return {t, p, w};
        default: return {w, p, q};
        }
    }

private:
    // A unit fraction (0..1) as a 16-bit word, rounded.
    static uint16_t ToWord(double unit) { return static_cast<uint16_t>(std::trunc(unit * 65535.0 + 0.5)); }

    bool grey_;
    int sector_ = 0;
    // 1 - s, 1 - s f and 1 - s (1 - f) for saturation s and hue fraction f.
    double pFactor_ = 1.0;
    double qFactor_ = 1.0;
    double tFactor_ = 1.0;
};
