/*
 * Converts lengths between world units, inches and plan units, applies the current document's zoom
 * to values, rectangles and points, and works out how far the zoom may go. World conversions pass
 * through inches: the unit code picks a factor, then the drawing scale and 72 units per inch lead
 * to plan units. The unit code and scale come from the settings passed in, while the zoom
 * functions read the zoom of the current document, so the two can belong to different documents.
 * Without settings or a current document, lengths pass through unchanged.
 */
#include "engine/model/units.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/whole_numbers.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// The metric factors are the short decimal constants, applied in double
// precision and rounded back to float.
float TimesDouble(float value, double factor) { return static_cast<float>(static_cast<double>(value) * factor); }
float OverDouble(float value, double factor) { return static_cast<float>(static_cast<double>(value) / factor); }

// Sets known to false and returns 1 when there is no current document or it has no state. Callers
// test both results, so a zoom of 1 skips the multiplication and the rounding.
float CurrentZoom(bool* known)
{
    *known = gCurDocument && gCurDocument->itsDocState;
    return *known ? gCurDocument->itsDocState->zoom : 1.0f;
}

// + 0.5 truncated toward zero, clamped to the 32-bit range; 0 for what is not a number.
int32_t RoundedWhole(double value)
{
    // Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2. Because the cut is
    // toward zero, -2.7 also gives -2, through -2.2.
    const double rounded = std::trunc(value + 0.5);
    if (std::isnan(rounded))
        return 0;
    // The range is tested before the cast because casting an out-of-range double to int32_t is
    // undefined behaviour. NaN has to be caught earlier, since it would fail both comparisons and
    // reach the cast.
    if (rounded <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    if (rounded >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(rounded);
}

void ZoomXY(Vector3& v)
{
    v.x = ZoomF(v.x);
    v.y = ZoomF(v.y);
}
}  // namespace

float ConvertFeetToInches(float value) { return value * 12.0f; }
float ConvertInchesToFeet(float value) { return value / 12.0f; }
float ConvertYardsToInches(float value) { return value * 36.0f; }
float ConvertInchesToYards(float value) { return value / 36.0f; }
float ConvertMilesToInches(float value) { return value * 63360.0f; }
float ConvertInchesToMiles(float value) { return value / 63360.0f; }
// Each metric pair multiplies and divides by the same constant, and the constants differ only by
// powers of ten, so 100 cm and 1 m both come to 39.37 inches. Changing one factor alone would make
// the units disagree.
float ConvertMMToInches(float value) { return TimesDouble(value, 0.03937); }
float ConvertInchesToMM(float value) { return OverDouble(value, 0.03937); }
float ConvertCMToInches(float value) { return TimesDouble(value, 0.3937); }
float ConvertInchesToCM(float value) { return OverDouble(value, 0.3937); }
float ConvertDMToInches(float value) { return TimesDouble(value, 3.937); }
float ConvertInchesToDM(float value) { return OverDouble(value, 3.937); }
float ConvertMetersToInches(float value) { return TimesDouble(value, 39.37); }
float ConvertInchesToMeters(float value) { return OverDouble(value, 39.37); }

// Paper inches to units of 72 per inch; neither the drawing scale nor the zoom takes part.
float ConvertInchesToPixels(float value) { return value * 72.0f; }

// Inches and any code not listed fall to the default and come back unchanged.
float GetInchesFromWorld(float value, const DocState* settings)
{
    if (!settings)
        return value;
    switch (settings->worldUnitCode) {
    case kUnitFoot: return ConvertFeetToInches(value);
    case kUnitYard: return ConvertYardsToInches(value);
    case kUnitMile: return ConvertMilesToInches(value);
    case kUnitMillimetre: return ConvertMMToInches(value);
    case kUnitCentimetre: return ConvertCMToInches(value);
    case kUnitDecimetre: return ConvertDMToInches(value);
    case kUnitMetre: return ConvertMetersToInches(value);
    default: return value;
    }
}

float GetWorldFromInches(float value, const DocState* settings)
{
    if (!settings)
        return value;
    switch (settings->worldUnitCode) {
    case kUnitFoot: return ConvertInchesToFeet(value);
    case kUnitYard: return ConvertInchesToYards(value);
    case kUnitMile: return ConvertInchesToMiles(value);
    case kUnitMillimetre: return ConvertInchesToMM(value);
    case kUnitCentimetre: return ConvertInchesToCM(value);
    case kUnitDecimetre: return ConvertInchesToDM(value);
    case kUnitMetre: return ConvertInchesToMeters(value);
    default: return value;
    }
}

float ConvertWorldToScreen(float value, const DocState* settings, bool zoom)
{
    if (!settings)
        return value;
    const float inches = GetInchesFromWorld(value, settings);
    // With a drawing scale of 48, 10 feet become 120 inches, then 2.5 inches of paper, then 180
    // units. The scale must not be 0, as it divides here.
    float result = inches / settings->drawingScale * 72.0f;
    if (zoom)
        result = ZoomF(result);
    return result;
}

float ConvertScreenToWorld(float value, const DocState* settings, bool zoom)
{
    if (!settings)
        return value;
    // The same steps backwards: 180 units at a scale of 48 are 2.5 inches of paper, 120 inches,
    // and so 10 in a document that uses feet.
    const float inches = value / 72.0f * settings->drawingScale;
    float result = GetWorldFromInches(inches, settings);
    if (zoom)
        result = ZoomF(result);
    return result;
}

float ZoomF(float value)
{
    bool known = false;
    const float zoom = CurrentZoom(&known);
    if (!known || zoom == 1.0f)
        return value;
    return value * zoom;
}

int32_t ZoomL(int32_t value)
{
    bool known = false;
    const float zoom = CurrentZoom(&known);
    if (!known || zoom == 1.0f)
        return value;
    return RoundedWhole(static_cast<double>(value) * static_cast<double>(zoom));
}

int32_t UnzoomL(int32_t value)
{
    bool known = false;
    const float zoom = CurrentZoom(&known);
    if (!known || zoom == 1.0f)
        return value;
    // A zoom of 0 does not trap in floating point: the quotient is infinite and gets clamped, or
    // is NaN for a value of 0 and gives 0.
    return RoundedWhole(static_cast<double>(value) / static_cast<double>(zoom));
}

float UnzoomF(float value)
{
    bool known = false;
    const float zoom = CurrentZoom(&known);
    if (!known || zoom == 1.0f)
        return value;
    return value / zoom;
}

FloatRect ZoomFRect(const FloatRect& rect)
{
    return {ZoomF(rect.floatTop), ZoomF(rect.floatLeft), ZoomF(rect.floatBottom), ZoomF(rect.floatRight)};
}

FloatRect UnzoomFRect(const FloatRect& rect)
{
    return {UnzoomF(rect.floatTop), UnzoomF(rect.floatLeft), UnzoomF(rect.floatBottom), UnzoomF(rect.floatRight)};
}

RECT ZoomLRect(const RECT& rect)
{
    // The initialisers are positional and must follow the member order of RECT, left first,
    // whereas the float rectangles above are filled top first.
    return {ZoomL(rect.left), ZoomL(rect.top), ZoomL(rect.right), ZoomL(rect.bottom)};
}

RECT ZoomRect(const RECT& rect)
{
    bool known = false;
    const float zoom = CurrentZoom(&known);
    // This early return also skips the 16-bit clamp, so at a zoom of 1 larger sides come back as
    // they are.
    if (!known || zoom == 1.0f)
        return rect;
    const RECT zoomed = ZoomLRect(rect);
    return {ClampToShort(zoomed.left), ClampToShort(zoomed.top), ClampToShort(zoomed.right),
            ClampToShort(zoomed.bottom)};
}

void ZoomPoinz(Poinz* point)
{
    if (!point)
        return;
    ZoomXY(point->inTangent);
    ZoomXY(point->position);
    ZoomXY(point->outTangent);
}

float MinZoomForLot(const DocState* settings)
{
    if (!settings)
        return 0.01f;
    float width = settings->lotSizeFeet.floatH;
    float depth = settings->lotSizeFeet.floatV;
    // The bounds below are in feet, so a lot held in metres is converted first: 100 m become about
    // 328 feet and reach the 300 step, giving 0.05.
    if (settings->lotSizeUnit == 2) {
        width = ConvertInchesToFeet(ConvertMetersToInches(width));
        depth = ConvertInchesToFeet(ConvertMetersToInches(depth));
    }
    // Larger than the bound one way or the other (feet): that minimum.
    static constexpr struct {
        float feet;
        float zoom;
    } kSteps[] = {{1500, 0.01f}, {1000, 0.015f}, {500, 0.025f}, {450, 0.035f}, {400, 0.04f},
                  {350, 0.045f}, {300, 0.05f},  {200, 0.055f}, {100, 0.06f}};
    // The steps must stay sorted from the largest bound down, because the first match wins. A lot
    // of 600 by 90 feet passes over 1500 and 1000 and stops at 500, giving 0.025. The comparison
    // is strict, so exactly 500 feet falls to the 450 step.
    for (const auto& step : kSteps) {
        if (width > step.feet || depth > step.feet)
            return step.zoom;
    }
    // A small lot may be zoomed out a little further than a lot of up to 200 feet.
    return 0.045f;
}

float HostGetMinZoom() { return MinZoomForLot(CurrentDocState()); }

// Constant initialisation has the default in place before any dynamic initialiser runs. PinMaxZoom
// calls MinZoomForLot directly, so a replacement set here does not change its lower limit.
constinit Replaceable<float()> GetMinZoom(&HostGetMinZoom);

bool PinMaxZoom(DocState* settings)
{
    if (!settings)
        return false;
    const FloatRect& lot = settings->lotBounds;
    const float side = std::max(lot.floatRight - lot.floatLeft, lot.floatBottom - lot.floatTop);
    // Written as a negated test so that a NaN side is refused along with empty and inverted
    // bounds, before the division below.
    if (!(side > 0.0f))
        return false;
    // A lot wider than the view range would give a limit of 0.
    const float limit = std::max(std::floor(32000.0f / side), MinZoomForLot(settings));
    // A side of 1000 gives a limit of 32, so a zoom of 40 is lowered to 32 and one of 20 is left
    // alone.
    if (!(settings->zoom > limit))
        return false;
    settings->zoom = limit;
    return true;
}

float PlanScaleCodeToTileScale(int16_t code, bool metric)
{
    switch (code) {
    case 8: return metric ? 0.36f : 0.375f;
    case 9: return metric ? 0.72f : 0.75f;
    case 10: return metric ? 1.8f : 1.0f;
    case 11: return metric ? 3.6f : 1.5f;
    default: return 1.0f;
    }
}
