#pragma once
// What a picture of the workspace shows of its boundary: the columns that
// run dark down the middle third of the picture, solid (the boundary's left
// and right edges) or broken (the dashed vertical centre line).

#include <QColor>
#include <QImage>

struct OutlineColumns {
    int left = -1;    // the leftmost solid dark column
    int right = -1;   // the rightmost solid dark column
    int dashed = -1;  // a broken dark column between them
};

inline bool IsDark(QRgb pixel) { return qGray(pixel) < 96; }

// Only the columns left of `width` (the plan beside a 3D view) count.
inline OutlineColumns FindOutlineColumns(const QImage& image, int width = -1)
{
    OutlineColumns found;
    if (width < 0 || width > image.width())
        width = image.width();
    const int top = image.height() / 3;
    const int bottom = 2 * image.height() / 3;
    const auto darkShare = [&](int x) {
        int dark = 0;
        for (int y = top; y < bottom; ++y)
            dark += IsDark(image.pixel(x, y)) ? 1 : 0;
        return static_cast<double>(dark) / (bottom - top);
    };
    for (int x = 0; x < width; ++x) {
        if (darkShare(x) > 0.95) {
            if (found.left < 0)
                found.left = x;
            found.right = x;
        }
    }
    for (int x = found.left + 2; found.left >= 0 && x < found.right - 1; ++x) {
        const double share = darkShare(x);
        if (share > 0.3 && share < 0.7) {
            found.dashed = x;
            break;
        }
    }
    return found;
}
