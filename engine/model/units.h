#pragma once
// World units, inches and plan units.
//
// Model coordinates are plan units: 72 per inch of paper at the document's
// drawing scale. Lengths that users type and read are world units in the
// document's unit code. This is the one place that converts between them; the
// order of the float and double steps is part of the results.

#include "engine/model/records.h"

struct DocState;

enum WorldUnitCode : int16_t {
    kUnitInch = 1,
    kUnitFoot = 2,
    kUnitYard = 3,
    kUnitMile = 4,
    kUnitMillimetre = 5,
    kUnitCentimetre = 6,
    kUnitDecimetre = 7,
    kUnitMetre = 8,
};

float ConvertFeetToInches(float value);
float ConvertInchesToFeet(float value);
float ConvertYardsToInches(float value);
float ConvertInchesToYards(float value);
float ConvertMilesToInches(float value);
float ConvertInchesToMiles(float value);
float ConvertMMToInches(float value);
float ConvertInchesToMM(float value);
float ConvertCMToInches(float value);
float ConvertInchesToCM(float value);
float ConvertDMToInches(float value);
float ConvertInchesToDM(float value);
float ConvertMetersToInches(float value);
float ConvertInchesToMeters(float value);

float ConvertInchesToPixels(float value);

float GetInchesFromWorld(float value, const DocState* settings);
float GetWorldFromInches(float value, const DocState* settings);

float ConvertWorldToScreen(float value, const DocState* settings, bool zoom);
float ConvertScreenToWorld(float value, const DocState* settings, bool zoom);

// The zoom of the current document's plan view.
float ZoomF(float value);
// A whole length zoomed and rounded (product + 0.5, truncated); results beyond
// the 32-bit range are clamped, a product that is not a number gives 0.
int32_t ZoomL(int32_t value);
float UnzoomF(float value);
FloatRect ZoomFRect(const FloatRect& rect);
