#pragma once
// The old settings record that the tools' 3D object exports put into an
// object file: its size in memory (704), which the file states before it,
// and its 680 bytes, little-endian, each lone byte followed by a spare one.
// The host passes over it when it reads the file.
//
// The record holds the current settings' fields in their declared order,
// without four that came later (the fields after the wall height, the two
// numbers after the wall colour and the window dividers), two numbers of its
// own after the window style, and a tail of its own after the unit system.

#include "engine/model/doc_state.h"

#include <cstdint>

inline constexpr int32_t kOBJDocStateMemorySize = 704;

struct OBJDocState {
    DocState settings{};  // the fields up to the unit system
    int32_t oldLongs[2]{};
    int16_t tailShort1 = 0;
    uint8_t tailByte1 = 0;
    int32_t tailLong = 0;
    float tailFloats1[6]{};
    int16_t tailShort2 = 0;
    float tailFloats2[3]{};
    int16_t tailShorts[3]{};
    int32_t tailLongs[72]{};
    int16_t tailShort3 = 0;
    uint8_t tailByte2 = 0;
};

// The 680 bytes of the record into the output buffer.
void ApplePortWritePaddedOBJDocState(const OBJDocState& record);
