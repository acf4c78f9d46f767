#pragma once
// Integer points and rectangles in view units, as the hit tests, the plan
// drawing and the stored forms keep them.

#include <cstdint>

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
};

struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Grows each side outward by dx and dy (shrinks for negative values); nothing
// for null.
void InflateRect(RECT* rect, int32_t dx, int32_t dy);
