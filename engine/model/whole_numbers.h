#pragma once
// Floats made 16-bit whole numbers the way the stored formats and the
// original arithmetic expect them.

#include <climits>
#include <cmath>
#include <cstdint>

// Toward zero, keeping the low 16 bits of the 32-bit conversion; what a 32-bit
// integer cannot hold gives the low bits of INT32_MIN (0), as x86 does.
inline int16_t TruncToShort(float value)
{
    const double v = value;
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return 0;
    return static_cast<int16_t>(static_cast<int32_t>(v));
}

// Toward zero; what a 32-bit integer cannot hold gives INT32_MIN, as the x86
// conversion does.
inline int32_t TruncToLong(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// A whole number (already truncated or rounded) clamped to the 16-bit range;
// 0 for a value that is not a number. Never wraps, so a far coordinate cannot
// jump across the plan.
inline int16_t ClampToShort(double whole)
{
    if (std::isnan(whole))
        return 0;
    if (whole <= -32768.0)
        return -32768;
    if (whole >= 32767.0)
        return 32767;
    return static_cast<int16_t>(whole);
}

// Plus 0.5, truncated toward zero, clamped to the 16-bit range.
inline int16_t RoundToShort(float value) { return ClampToShort(std::trunc(static_cast<double>(value) + 0.5)); }

// To the nearest whole number, halves away from zero (std::round), clamped to
// the 16-bit range; 0 for a value that is not finite. Without a library call:
// the direction tests round every corner of every outline they are asked about.
inline int16_t RoundNearestToShort(float value)
{
    if (!(std::fabs(value) < 32768.0f))
        return std::isfinite(value) ? (value > 0.0f ? int16_t{32767} : int16_t{-32768}) : int16_t{0};
    const int32_t whole = static_cast<int32_t>(value);     // toward zero
    const float rest = value - static_cast<float>(whole);  // exact: both lie within 2^15
    const int32_t rounded = whole + (rest >= 0.5f ? 1 : 0) - (rest <= -0.5f ? 1 : 0);
    return static_cast<int16_t>(rounded > 32767 ? 32767 : rounded < -32768 ? -32768 : rounded);
}
