#pragma once
// Settings record of a cabinet group (type data of a group of subtype 136).
// Its values belong to the cabinet tool; the engine only keeps and stores them,
// except the last, the cabinet group's base elevation.

#include <cstdint>

struct CabinetState {
    float value1 = 0.0f;
    int32_t value2 = 0;
    float value3[15] = {};   // values 3 to 17
    uint8_t value18 = 0;
    float value19[3] = {};   // values 19 to 21
    int32_t value22 = 0;
    float value23[4] = {};   // values 23 to 26
    uint8_t value27 = 0;
    float value28[2] = {};   // values 28 and 29
    int32_t value30 = 0;
    float value31[6] = {};   // values 31 to 36
    int32_t value37 = 0;
    float value38 = 0.0f;
    int16_t value39 = 0;
    float value40 = 0.0f;
    float baseElevation = 0.0f;  // value 41
};
