/*
 * Converts between the engine's integer records and Qt's floating-point geometry and fonts. Each
 * function works on its arguments alone and shares no state. Going to integers loses fractions, so
 * a round trip need not return the starting value, while font sizes change sign because the record
 * keeps them as negative heights.
 */
#include "engine/plan/view_conversions.h"

#include "engine/model/whole_numbers.h"
#include "platform/mac_roman.h"

#include <QFont>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

POINT ConvertNSPointToPOINT(const QPointF* point)
{
    if (!point)
        return {};
    return {TruncToLong(point->x()), TruncToLong(point->y())};
}

RECT ConvertNSRectToRECT(const QRectF* rect)
{
    if (!rect)
        return {};
    RECT result;
    result.left = TruncToLong(rect->x() + 0.5);
    result.top = TruncToLong(rect->y() + 0.5);
    // The far sides are rounded from their own positions, not from a rounded width: x 10.4 with
    // width 5.3 gives left 10 and right 16, so the result is 6 wide.
    result.right = TruncToLong(rect->x() + rect->width() + 0.5);
    result.bottom = TruncToLong(rect->y() + rect->height() + 0.5);
    return result;
}

QRectF ConvertRECTToNSRect(const RECT* rect)
{
    if (!rect)
        return QRectF(0.0, 0.0, 0.0, 0.0);
    // Widening to double before subtracting keeps sides that lie far apart from overflowing an
    // integer.
    return QRectF(rect->left, rect->top, static_cast<double>(rect->right) - rect->left,
                  static_cast<double>(rect->bottom) - rect->top);
}

QRectF ConvertCoordsToNSRect(float x1, float y1, float x2, float y2)
{
    return QRectF(std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1));
}

QRectF FindBoundingNSRectFromPoints(const POINT* points, int32_t count)
{
    if (!points || count < 4)
        return QRectF(0.0, 0.0, 0.0, 0.0);
    // Starting from the first point, not from zero, keeps the origin out of the bounds when all
    // points lie away from it.
    int32_t left = points[0].x;
    int32_t right = points[0].x;
    int32_t top = points[0].y;
    int32_t bottom = points[0].y;
    for (int32_t i = 1; i < count; ++i) {
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    return QRectF(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right) - left,
                  static_cast<float>(bottom) - top);
}

// ---- fonts ----

void ConvertWin32FontInfoToApple(const LOGFONT* font, float* size, uint32_t* traits)
{
    if (!font || !size || !traits)
        return;
    *size = static_cast<float>(-static_cast<int64_t>(font->lfHeight));
    // A stored height of -14 gives size 14. A positive height turns negative above and falls back
    // to 12, whatever its value; zero stays zero.
    if (*size < 0.0f)
        *size = 12.0f;
    if (font->lfItalic)
        *traits |= kItalicFontTrait;
    // Only a weight of exactly 700 counts as bold, which is the value the reverse conversion
    // writes.
    if (font->lfWeight == 700)
        *traits |= kBoldFontTrait;
}

void ConvertAppleFontToWin32FontInfo(const QFont* font, LOGFONT* record)
{
    if (!font || !record)
        return;
    // A font set by pixel size has no point size; its pixels stand in.
    const double points = font->pointSizeF() > 0.0 ? font->pointSizeF() : font->pixelSize();
    // The fraction is dropped before the sign changes: 12.7 points are stored as -12 and read back
    // as 12.
    record->lfHeight = -TruncToLong(points);
    record->lfWidth = 0;
    record->lfEscapement = 0;
    record->lfOrientation = 0;
    record->lfWeight = font->bold() ? 700 : 0;
    record->lfItalic = font->italic() ? 1 : 0;
    record->lfCharSet = 0;
    record->lfOutPrecision = 0;
    record->lfClipPrecision = 0;
    record->lfQuality = 0;
    record->lfPitchAndFamily = 52;
    const std::string face = UnicodeToMacRoman(font->family());
    // Clearing the whole field first removes any longer old name, and copying at most one byte
    // less than its size keeps the final zero.
    std::memset(record->lfFaceName, 0, sizeof record->lfFaceName);
    std::memcpy(record->lfFaceName, face.data(), std::min(face.size(), sizeof record->lfFaceName - 1));
}
