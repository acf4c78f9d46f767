/*
 * Holds the sun tool's shared state and turns it into the lighting values for a scene.
 * InitializeZLVState fills the global state from a clock reading and a first place, and
 * SynchronizeWithClock later refreshes the date or time parts that follow the clock.
 * ComputeLightingValues then either reads the hourly curves at the state's local time or passes on
 * the design's own settings, which sit in separate globals.
 */
#include "tools/zelvora/zlv_state.h"

#include "tools/zelvora/location_db.h"

#include <algorithm>
#include <cmath>

ZLVState gZLVState;
float gTrueNorth = 0.0f;
int32_t gAuxletOwnerDocumentID = 0;
float gDesignShadingIntensity = 0.0f;
int16_t gDesignSunBrightness = 0;
float gDesign3DLightIntensity = 0.0f;
bool gDesignAdjustBackgroundLighting = false;
bool gForceQuit = false;

// Restores the declared defaults only. The curves, time and place get their working start values
// from InitializeZLVState.
void ResetZLVGlobals()
{
    gZLVState = ZLVState();
    gTrueNorth = 0.0f;
    gAuxletOwnerDocumentID = 0;
    gDesignShadingIntensity = 0.0f;
    gDesignSunBrightness = 0;
    gDesign3DLightIntensity = 0.0f;
    gDesignAdjustBackgroundLighting = false;
    gForceQuit = false;
}

void SetSceneBrightAndShdwContrastDefaults(ZLVCurve& curve)
{
    // One percentage per hour from 0 to 23: dark until 4, full at 12 and 13, dark again from 21.
    curve = {0, 0, 0, 0, 0, 20, 40, 55, 70, 80, 90, 97, 100, 100, 97, 90, 80, 70, 55, 40, 20, 0, 0, 0};
}

void SetShadingIntensityDefaults(ZLVCurve& curve) { curve.fill(50); }

ZLVSystemTime ConvertGregorianDateToWin32Time(const QDateTime& date)
{
    // An invalid date returns this all-zero value, whose month and day 0 are not a real date.
    // Weekday and milliseconds stay 0 for valid dates too.
    ZLVSystemTime t;
    if (!date.isValid())
        return t;
    const QDate d = date.date();
    const QTime time = date.time();
    t.year = static_cast<uint16_t>(d.year());
    t.month = static_cast<uint16_t>(d.month());
    t.day = static_cast<uint16_t>(d.day());
    t.hour = static_cast<uint16_t>(time.hour());
    t.minute = static_cast<uint16_t>(time.minute());
    t.second = static_cast<uint16_t>(time.second());
    return t;
}

QDateTime ConvertWin32TimeToGregorianDate(const ZLVSystemTime& t)
{
    // Plain calendar fields: no zone may shift them.
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::UTC);
}

// Date and time follow the clock independently, so a user can fix the hour while the date keeps
// moving, or the reverse.
void SynchronizeWithClock(ZLVState& state, const QDateTime& now)
{
    const ZLVSystemTime clock = ConvertGregorianDateToWin32Time(now);
    if (state.synchronizeDate) {
        state.localTime.year = clock.year;
        state.localTime.month = clock.month;
        state.localTime.day = clock.day;
    }
    if (state.synchronizeTime) {
        state.localTime.hour = clock.hour;
        state.localTime.minute = clock.minute;
        state.localTime.second = clock.second;
    }
}

// The two synchronize flags are read, not set, so they must hold their intended values before the
// call. Parts that don't follow the clock start at 1 January and 12:00:00, but the year is taken
// from the clock either way.
void InitializeZLVState(const ZLVLocationRecord* firstUSPlace, const QDateTime& now)
{
    ZLVState& s = gZLVState;
    s.localTime = ConvertGregorianDateToWin32Time(now);
    if (!s.synchronizeDate) {
        s.localTime.month = 1;
        s.localTime.day = 1;
    }
    if (!s.synchronizeTime) {
        s.localTime.hour = 12;
        s.localTime.minute = 0;
        s.localTime.second = 0;
    }
    s.countryCode = 141;
    // Without a place, the city, coordinates, zone and daylight-saving fields keep what they held.
    if (firstUSPlace) {
        s.city = firstUSPlace->cityBuffer();
        s.longitude = firstUSPlace->longitude();
        s.latitude = firstUSPlace->latitude();
        s.UTCOffsetID = firstUSPlace->UTCOffsetID();
        s.DSTRuleID = firstUSPlace->DSTRuleID();
        s.useDST = false;
    }
    s.adjustLighting = false;
    SetSceneBrightAndShdwContrastDefaults(s.sceneBrightness);
    SetSceneBrightAndShdwContrastDefaults(s.shadowContrast);
    SetShadingIntensityDefaults(s.shadingIntensity);
}

int16_t CurveValue(const ZLVCurve& curve, int hour, int minute)
{
    hour = std::clamp(hour, 0, 23);
    minute = std::clamp(minute, 0, 59);
    const float here = curve[static_cast<std::size_t>(hour)];
    // The hour after 23 is 0, so the curve runs on smoothly across midnight.
    const float next = curve[static_cast<std::size_t>((hour + 1) % 24)];
    // Truncation pulls the result towards the current hour's value on both slopes. On the default
    // brightness curve, 10:20 gives 90 + trunc(2.33) = 92, and 14:10 gives 97 + trunc(-1.17) = 96.
    const float step = std::trunc(static_cast<float>(minute) / 60.0f * (next - here));
    return static_cast<int16_t>(here + step);
}

float DeriveSceneBrightnessValue(const ZLVCurve& curve, int hour, int minute)
{
    // Maps 0 to 100 percent onto 0.5 to 2.5, so even a zero curve value leaves some brightness.
    return static_cast<float>(CurveValue(curve, hour, minute)) / 100.0f * 2.0f + 0.5f;
}

int16_t DeriveShadowContrastValue(const ZLVCurve& curve, int hour, int minute)
{
    return CurveValue(curve, hour, minute);
}

float DeriveShadingIntensityValue(const ZLVCurve& curve, int hour, int minute)
{
    // The scale is inverted: 0 percent gives 65535, 100 percent gives 0, and the default 50 gives
    // 32767.5.
    return static_cast<float>(CurveValue(curve, hour, minute)) / 100.0f * -65535.0f + 65535.0f;
}

// The curves are read at the global local time, while the angles come from the caller, so both
// must describe the same moment.
ZLVLightingValues ComputeLightingValues(float azimuth, float altitude)
{
    ZLVLightingValues v;
    v.azimuth = azimuth;
    // A sun lower than 5 degrees, or below the horizon, is lit as if at 5; an altitude of -20
    // becomes 5. The azimuth is unchanged.
    v.altitude = std::max(altitude, 5.0f);
    v.adjustBackgroundLighting = gDesignAdjustBackgroundLighting;
    const ZLVState& s = gZLVState;
    if (s.adjustLighting) {
        const int h = s.localTime.hour;
        const int m = s.localTime.minute;
        v.sceneBrightness = DeriveSceneBrightnessValue(s.sceneBrightness, h, m);
        v.sunBrightness = static_cast<float>(DeriveShadowContrastValue(s.shadowContrast, h, m));
        v.shadingIntensity = DeriveShadingIntensityValue(s.shadingIntensity, h, m);
    } else {
        v.sceneBrightness = gDesign3DLightIntensity;
        v.sunBrightness = static_cast<float>(gDesignSunBrightness);
        v.shadingIntensity = gDesignShadingIntensity;
    }
    return v;
}
