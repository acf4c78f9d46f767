#pragma once
// Floats made 16-bit whole numbers the way the stored formats and the
// original arithmetic expect them.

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

// Plus 0.5, truncated toward zero, clamped to the 16-bit range; 0 for a value
// that is not a number. Never wraps, so a far coordinate cannot jump.
inline int16_t RoundToShort(float value)
{
    const double rounded = std::trunc(static_cast<double>(value) + 0.5);
    if (std::isnan(rounded))
        return 0;
    if (rounded <= -32768.0)
        return -32768;
    if (rounded >= 32767.0)
        return 32767;
    return static_cast<int16_t>(rounded);
}
