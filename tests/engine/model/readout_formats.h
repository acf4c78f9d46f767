#pragma once
// Imperial readout bits that fold into each readout format code, and the step
// of each code, for tests that walk all codes.

#include "engine/model/readouts.h"

#include <cstdint>

inline int16_t ImperialBitsForCode(int code)
{
    static const int16_t kStepBits[] = {kReadoutStepHalf, kReadoutStepFourth, kReadoutStepEighth,
                                        kReadoutStepSixteenth};
    if (code == 0)
        return kReadoutFeetAndInches | kReadoutStepWhole;
    if (code == 5)
        return kReadoutStepWhole;
    if (code >= 1 && code <= 4)
        return kReadoutFeetAndInches | kReadoutFractions | kStepBits[code - 1];
    if (code >= 6 && code <= 9)
        return kReadoutFractions | kStepBits[code - 6];
    if (code >= 10 && code <= 13)
        return kReadoutFeetAndInches | kStepBits[code - 10];
    return kStepBits[(code - 14) & 3];
}

// Steps per inch of a code: 1 for whole inches, else 2, 4, 8 or 16.
inline int StepsPerInchOfCode(int code)
{
    if (code == 0 || code == 5)
        return 1;
    static const int kSteps[] = {2, 4, 8, 16};
    if (code >= 1 && code <= 4)
        return kSteps[code - 1];
    if (code >= 6 && code <= 9)
        return kSteps[code - 6];
    if (code >= 10 && code <= 13)
        return kSteps[code - 10];
    return kSteps[(code - 14) & 3];
}
