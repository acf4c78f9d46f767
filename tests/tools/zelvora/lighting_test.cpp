// The lighting values the tool returns: read off the curves at the chosen
// time, or the design's own.

#include "tools/zelvora/zlv_state.h"
#include "tests/tools/zelvora/zlv_support.h"

namespace {

// Pins the numbers read from hourly curves, then checks how ComputeLightingValues chooses between
// them and the design's globals. The second test uses the same default curves and the same 12:30,
// so its derived figures can be checked against the first.
TEST_F(ZelvoraTest, CurvesGiveTheLightingAtTheChosenTime)
{
    ZLVCurve day{};
    ZLVCurve half{};
    SetSceneBrightAndShdwContrastDefaults(day);
    SetShadingIntensityDefaults(half);
    EXPECT_FLOAT_EQ(DeriveSceneBrightnessValue(day, 12, 30), 2.5f);
    EXPECT_EQ(DeriveShadowContrastValue(day, 12, 30), 100);
    EXPECT_FLOAT_EQ(DeriveShadingIntensityValue(half, 12, 30), 32767.5f);
    // This reading and the 0.7 below fit 0.5 + value / 50, as do 100 and 2.5 at 12:30.
    EXPECT_EQ(CurveValue(day, 4, 30), 10);
    EXPECT_FLOAT_EQ(DeriveSceneBrightnessValue(day, 4, 30), 0.7f);
    ZLVCurve wrap{};
    wrap[23] = 40;
    wrap[0] = 80;
    // After hour 23 comes entry 0, so 40 + 0.75 * (80 - 40) = 70.
    EXPECT_EQ(CurveValue(wrap, 23, 45), 70);  // three quarters on to midnight
    EXPECT_FLOAT_EQ(DeriveShadingIntensityValue(day, 0, 0), 65535.0f);
}

TEST_F(ZelvoraTest, ReturnedValuesFollowTheCheckBox)
{
    // These differ from the curve results at 12:30, so a value taken from the wrong source shows.
    gDesign3DLightIntensity = 1.25f;
    gDesignSunBrightness = 42;
    gDesignShadingIntensity = 999.0f;
    gDesignAdjustBackgroundLighting = true;
    SetSceneBrightAndShdwContrastDefaults(gZLVState.sceneBrightness);
    SetSceneBrightAndShdwContrastDefaults(gZLVState.shadowContrast);
    SetShadingIntensityDefaults(gZLVState.shadingIntensity);
    gZLVState.localTime.hour = 12;
    gZLVState.localTime.minute = 30;

    ZLVLightingValues own = ComputeLightingValues(200.0f, 3.0f);
    EXPECT_FLOAT_EQ(own.altitude, 5.0f);  // below 5 is sent as 5
    EXPECT_FLOAT_EQ(own.sceneBrightness, 1.25f);
    EXPECT_FLOAT_EQ(own.sunBrightness, 42.0f);
    EXPECT_FLOAT_EQ(own.shadingIntensity, 999.0f);
    EXPECT_TRUE(own.adjustBackgroundLighting);

    gZLVState.adjustLighting = true;
    ZLVLightingValues derived = ComputeLightingValues(200.0f, 61.0f);
    EXPECT_FLOAT_EQ(derived.altitude, 61.0f);
    EXPECT_FLOAT_EQ(derived.sceneBrightness, 2.5f);
    // Equals the shadow contrast read at 12:30 in the test above.
    EXPECT_FLOAT_EQ(derived.sunBrightness, 100.0f);
    EXPECT_FLOAT_EQ(derived.shadingIntensity, 32767.5f);
    EXPECT_TRUE(derived.adjustBackgroundLighting);  // the design's flag, passed through
}

}  // namespace
