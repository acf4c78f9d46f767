#pragma once
// World units, inches and plan units.
//
// Model coordinates are plan units: 72 per inch of paper at the document's
// drawing scale. Lengths that users type and read are world units in the
// document's unit code. This is the one place that converts between them; the
// order of the float and double steps is part of the results.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"
#include "engine/model/view_rects.h"

struct DocState;
struct Poinz;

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

// The print scale of a plan scale code (settings' planScaleIndex) in the
// unit system: 8 gives 0.375 (metric 0.36), 9 0.75 (0.72), 10 1.0 (1.8),
// 11 1.5 (3.6); any other code 1.0.
float PlanScaleCodeToTileScale(int16_t code, bool metric);

// ---- plan units and view units: view = plan x the zoom ----
// Every function reads the zoom of the current document; without one, or at
// a zoom of exactly 1, a value passes unchanged (no rounding step).
float ZoomF(float value);
float UnzoomF(float value);
// A whole length zoomed (unzoomed) and rounded: + 0.5, truncated toward zero.
// Results beyond the 32-bit range are clamped; what is not a number gives 0.
int32_t ZoomL(int32_t value);
int32_t UnzoomL(int32_t value);
FloatRect ZoomFRect(const FloatRect& rect);
FloatRect UnzoomFRect(const FloatRect& rect);
// Each side as ZoomL.
RECT ZoomLRect(const RECT& rect);
// Each side as ZoomL, then held in the 16-bit range that the stored and drawn
// forms keep (saturated, never wrapped round to the other sign).
RECT ZoomRect(const RECT& rect);
// The x and y of the point's in-tangent, position and out-tangent, zoomed in
// place; the third components stay. Nothing for null.
void ZoomPoinz(Poinz* point);

// ---- limits of the zoom ----
// The smallest zoom for the current document's lot: the larger the lot, the
// further out; 0.01 without settings. A tool with a zoom range of its own
// varies it (engine/model/slots.h).
float HostGetMinZoom();
extern Replaceable<float()> GetMinZoom;
float MinZoomForLot(const DocState* settings);
// Lowers the settings' zoom to the largest one at which the lot still fits
// the 16-bit view range (32000 over the lot's larger side, whole), but never
// below the lot's smallest zoom. True when it changed the zoom.
bool PinMaxZoom(DocState* settings);
