#include "engine/model/view_rects.h"

void InflateRect(RECT* rect, int32_t dx, int32_t dy)
{
    if (!rect)
        return;
    // Wraps like the 32-bit arithmetic it stands for, without overflow.
    rect->left = static_cast<int32_t>(int64_t{rect->left} - dx);
    rect->right = static_cast<int32_t>(int64_t{rect->right} + dx);
    rect->top = static_cast<int32_t>(int64_t{rect->top} - dy);
    rect->bottom = static_cast<int32_t>(int64_t{rect->bottom} + dy);
}
