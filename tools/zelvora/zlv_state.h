#pragma once
// The sun tool's state: the design's sun settings (the part its data block
// carries), the user's preferences, and the design values read from the
// exchange file. One instance each, as the program has one design.

#include "tools/zelvora/sun_position.h"

#include <QColor>
#include <QDateTime>
#include <QTimeZone>

#include <array>
#include <cstdint>

class ZLVLocationRecord;

using ZLVCurve = std::array<int16_t, 24>;

struct ZLVState {
    bool useDST = false;
    ZLVSystemTime localTime;
    int16_t countryCode = 0;
    int16_t UTCOffsetID = 0;
    int16_t DSTRuleID = 0;
    float longitude = 0.0f;
    float latitude = 0.0f;
    std::array<char, 50> city{};
    ZLVCurve sceneBrightness{};
    ZLVCurve shadowContrast{};
    ZLVCurve shadingIntensity{};
    // Preferences.
    bool synchronizeDate = false;
    bool synchronizeTime = false;
    bool showLLGrid = false;
    bool showIndicator = true;
    int16_t indicatorType = 1;
    QColor indicatorColor = QColor(255, 0, 0);
    int16_t DBOverridePolicy = 2;
    bool confirmDeletion = true;
    // The lighting sheet's check box.
    bool adjustLighting = false;
};

extern ZLVState gZLVState;
// The design's true-north angle, added to every azimuth (degrees).
extern float gTrueNorth;
extern int32_t gAuxletOwnerDocumentID;
// The design's own lighting values, returned unchanged unless the curves are used.
extern float gDesignShadingIntensity;
extern int16_t gDesignSunBrightness;
extern float gDesign3DLightIntensity;
extern bool gDesignAdjustBackgroundLighting;
// Quit without asking (a failed start-up, the host's close request).
extern bool gForceQuit;

// Back to the state of a program just started (tests).
void ResetZLVGlobals();

void SetSceneBrightAndShdwContrastDefaults(ZLVCurve& curve);
void SetShadingIntensityDefaults(ZLVCurve& curve);

// The settings of a design that never used the tool, at the given clock
// time: this year, 1 January 12:00:00 unless the synchronize preferences take
// today or now, the first place of the United States when the database has
// one, no daylight saving, the default curves.
void InitializeZLVState(const ZLVLocationRecord* firstUSPlace, const QDateTime& now);
// The clock's date and/or time replace the stored ones, as the preferences ask.
void SynchronizeWithClock(ZLVState& state, const QDateTime& now);

ZLVSystemTime ConvertGregorianDateToWin32Time(const QDateTime& date);
QDateTime ConvertWin32TimeToGregorianDate(const ZLVSystemTime& time);

// The value of a curve at h:m, linear to the next hour (23 goes on to 0).
int16_t CurveValue(const ZLVCurve& curve, int hour, int minute);
float DeriveSceneBrightnessValue(const ZLVCurve& curve, int hour, int minute);
int16_t DeriveShadowContrastValue(const ZLVCurve& curve, int hour, int minute);
float DeriveShadingIntensityValue(const ZLVCurve& curve, int hour, int minute);

// The lighting values the tool returns.
struct ZLVLightingValues {
    float azimuth = 0.0f;
    float altitude = 0.0f;
    bool adjustBackgroundLighting = false;
    float sceneBrightness = 0.0f;
    float sunBrightness = 0.0f;
    float shadingIntensity = 0.0f;
};
// From the sun's angles and the state: the altitude raised to 5 at least;
// the lighting from the curves at the chosen time when adjustLighting is
// set, else the design's own values.
ZLVLightingValues ComputeLightingValues(float azimuth, float altitude);
