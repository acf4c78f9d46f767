#pragma once
// Floats made 16-bit whole numbers the way the stored formats and the
// original arithmetic expect them.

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
