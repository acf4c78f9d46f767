#include "engine/model/color_conversions.h"

#include <algorithm>
#include <cmath>

void RGBtoHSV(const RGBColor* rgb, HSVColor* hsv)
{
    if (!rgb || !hsv)
        return;
    const int r = rgb->red;
    const int g = rgb->green;
    const int b = rgb->blue;
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    const double delta = max - min;
    hsv->value = static_cast<uint16_t>(max);
    hsv->saturation = max == 0 ? 0 : static_cast<uint16_t>(std::trunc(delta / max * 65535.0 + 0.5));
    if (hsv->saturation == 0) {
        hsv->hue = kNoHue;
        return;
    }
    const double rc = (max - r) / delta;
    const double gc = (max - g) / delta;
    const double bc = (max - b) / delta;
    double degrees;
    if (r == max)
        degrees = (bc - gc) * 60.0;
    else if (g == max)
        degrees = (2.0 + rc - bc) * 60.0;
    else
        degrees = (4.0 + gc - rc) * 60.0;
    if (degrees < 0.0)
        degrees += 360.0;
    hsv->hue = static_cast<uint16_t>(std::trunc(degrees * 182.04166666666666 + 0.5));
}

FixedHueAndSaturation::FixedHueAndSaturation(const HSVColor& hsv) : grey_(hsv.saturation == 0)
{
    const double s = hsv.saturation / 65535.0;
    int h = static_cast<int>(std::trunc(hsv.hue * 360.0 / 65535.0 + 0.5));
    if (h == 360)
        h = 0;
    sector_ = h / 60;
    const double f = h / 60.0 - sector_;
    pFactor_ = 1.0 - s;
    qFactor_ = 1.0 - s * f;
    tFactor_ = 1.0 - s * (1.0 - f);
}

void HSVtoRGB(const HSVColor* hsv, RGBColor* rgb)
{
    if (!hsv || !rgb)
        return;
    *rgb = FixedHueAndSaturation(*hsv).ToRGB(hsv->value);
}
