#pragma once
// Plain value records shared by every part of the engine.

#include <cstddef>
#include <cstdint>
#include <new>

struct FloatPoint {
    float floatH = 0.0f;
    float floatV = 0.0f;
};

struct Float3DPoint {
    float floatH = 0.0f;
    float floatV = 0.0f;
    float floatD = 0.0f;
};

// A point of an object's point list: plan in x and z, height in y (negative upward).
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct FloatRect {
    float floatTop = 0.0f;
    float floatLeft = 0.0f;
    float floatBottom = 0.0f;
    float floatRight = 0.0f;
};

struct Float3DRect {
    float floatTop = 0.0f;
    float floatLeft = 0.0f;
    float floatBack = 0.0f;
    float floatBottom = 0.0f;
    float floatRight = 0.0f;
    float floatFront = 0.0f;
};

struct RGBColor {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
};

inline bool operator==(const RGBColor& a, const RGBColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

struct ShortPoint {
    int16_t x = 0;
    int16_t y = 0;
};

// Integer rectangle of the platform's older drawing calls.
struct Rect {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
};

// The empty box every bounds computation starts from.
constexpr float kEmptyBoundsMin = 32000.0f;
constexpr float kEmptyBoundsMax = -32000.0f;

// Font description in the layout the stored formats use.
struct LOGFONT {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {};

    // Every text owns one, made and freed with the text: from a pool of
    // their own (record_pool.cpp), not the heap.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* font) noexcept;
};

// Summary of the selection's pen, fill and dimension properties: for each
// property an all-equal flag and the shared value.
struct SelectionState {
    uint8_t ssStateFresh = 0;
    uint8_t ssFillPattern = 0;
    int16_t ssFillPatID = 0;
    uint8_t ssFillColor = 0;
    RGBColor ssFillRGBColor;
    uint8_t ssPenWidth = 0;
    int16_t ssPenWidthValue = 0;
    uint8_t ssPenColor = 0;
    RGBColor ssPenRGBColor;
    uint8_t ssPenStyle = 0;
    int16_t ssPenStyleType = 0;
    uint8_t ssArrowPosition = 0;
    int16_t ssArrowPosID = 0;
    uint8_t ssArrowHead = 0;
    int16_t ssArrowHeadType = 0;
    uint8_t ssTextFrame = 0;
    int16_t ssTextFrameID = 0;
    uint8_t ssTolerance = 0;
    int16_t ssToleranceType = 0;
    uint8_t ssTextAlign = 0;
    int16_t ssTextAlignType = 0;
};

// Summary of the selection's base elevation (world units).
struct SelectionState40 {
    uint8_t ssStateFresh = 0;
    uint8_t ssBaseElevation = 0;
    float ssBaseElevationValue = 0.0f;
};
