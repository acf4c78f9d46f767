#include "engine/model/units.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"

#include <climits>
#include <cmath>

namespace {
// The metric factors are the short decimal constants, applied in double
// precision and rounded back to float.
float TimesDouble(float value, double factor) { return static_cast<float>(static_cast<double>(value) * factor); }
float OverDouble(float value, double factor) { return static_cast<float>(static_cast<double>(value) / factor); }

float CurrentZoom(bool* known)
{
    *known = gCurDocument && gCurDocument->itsDocState;
    return *known ? gCurDocument->itsDocState->zoom : 1.0f;
}
}  // namespace

float ConvertFeetToInches(float value) { return value * 12.0f; }
float ConvertInchesToFeet(float value) { return value / 12.0f; }
float ConvertYardsToInches(float value) { return value * 36.0f; }
float ConvertInchesToYards(float value) { return value / 36.0f; }
float ConvertMilesToInches(float value) { return value * 63360.0f; }
float ConvertInchesToMiles(float value) { return value / 63360.0f; }
float ConvertMMToInches(float value) { return TimesDouble(value, 0.03937); }
float ConvertInchesToMM(float value) { return OverDouble(value, 0.03937); }
float ConvertCMToInches(float value) { return TimesDouble(value, 0.3937); }
float ConvertInchesToCM(float value) { return OverDouble(value, 0.3937); }
float ConvertDMToInches(float value) { return TimesDouble(value, 3.937); }
float ConvertInchesToDM(float value) { return OverDouble(value, 3.937); }
float ConvertMetersToInches(float value) { return TimesDouble(value, 39.37); }
float ConvertInchesToMeters(float value) { return OverDouble(value, 39.37); }

float ConvertInchesToPixels(float value) { return value * 72.0f; }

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
    float result = inches / settings->drawingScale * 72.0f;
    if (zoom)
        result = ZoomF(result);
    return result;
}

float ConvertScreenToWorld(float value, const DocState* settings, bool zoom)
{
    if (!settings)
        return value;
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
    const double rounded = std::trunc(static_cast<double>(value) * static_cast<double>(zoom) + 0.5);
    if (std::isnan(rounded))
        return 0;
    if (rounded <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    if (rounded >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(rounded);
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
