#pragma once
// Type data of the older form of a dimension's label object (type 201).

#include "engine/model/records.h"

#include <cstdint>

struct Objex;

struct DimensionLabelRecord {
    int16_t fontNumber = 0;
    int16_t fontSize = 0;
    uint8_t fontStyle = 0;
    LOGFONT font;
    Objex* owner = nullptr;  // the dimension the label belongs to (not owned)
};
