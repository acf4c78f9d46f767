#pragma once
// Lengths, pitches and angles as the user reads them.
//
// Lengths come in as inches, pitches as rise per 12 units of run, angles in
// degrees. The layout follows the readout settings of the current document.
// Texts are 8-bit in the suite's character set (Mac OS Roman): the angle mark
// is the byte 0xBC. Functions that need the current document leave the text
// untouched when there is none; a null text pointer makes them return at once.

#include <cstdint>
#include <string>

// The user's decimal separator, filled by the shell from the user's
// preferences. Anything other than "." turns the points of readouts into
// commas and makes typed commas read as points.
extern std::string gDecimalSeparator;

// Imperial readout format bits of DocState::imperialReadoutFormat.
constexpr int16_t kReadoutStepWhole = 0x01;
constexpr int16_t kReadoutStepHalf = 0x02;
constexpr int16_t kReadoutStepFourth = 0x04;
constexpr int16_t kReadoutStepEighth = 0x08;
constexpr int16_t kReadoutStepSixteenth = 0x10;  // what the preference writes; "no step bit" means the same
constexpr int16_t kReadoutFeetAndInches = 0x20;
constexpr int16_t kReadoutFractions = 0x40;

constexpr int16_t kUnitSystemImperial = 3;
constexpr int16_t kUnitSystemMetric = 4;

// ---- texts in the current document's settings ----
void ConvertInchesToStr(float inches, std::string* text);
void ConvertPitchToStr(float pitch, std::string* text);
void ConvertAngleToStr(float degrees, std::string* text);

// ---- fixed layouts (no decimal-comma rule) ----
// Format codes 0-17 as DecodeImperialReadoutFormat gives them; any other code
// reads as 17.
void ConvertInchesToImperialStr(float inches, std::string* text, int code);
// Precision code 0 metres, 1 centimetres, anything else millimetres.
void ConvertInchesToMetricStr(float inches, std::string* text, int code);
void ConvertPitchToImperialStr(float pitch, std::string* text, int code);
// Rise per 10 units of run.
void ConvertPitchToMetricStr(float pitch, std::string* text);

// The readout format code of the current document's imperial bits; 17
// without a document.
int DecodeImperialReadoutFormat();
// 0 metres, 1 centimetres, 2 millimetres; 2 without a document.
int DecodeMetricReadoutFormat();
// Inches in the leading unit of the current document's length readout: 12
// for feet and inches, 1 for inches alone, a metre, centimetre or millimetre
// in metric documents; 12 without a document.
float ReadoutUnitInches();

// Degrees of a roof pitch (0 outside 0-1000) and the pitch of a roof angle (0
// outside 0-89.3125 or without a document; on the readout step in imperial
// documents).
float ConvertPitchToAngle(float pitch);
float ConvertAngleToPitch(float degrees);

// Rounds to the imperial readout step of the current document, keeping the sign.
void NormalizeInputToPrecision(float* value);
// Clamps to the limits; in imperial documents the limits are moved onto the
// readout step first.
void ConstrainValueToLimits(float* value, float minimum, float maximum);

// Round a fraction of a unit to 1/2, 1/4, 1/8 or 1/16. The whole part grows by
// one when the fraction rounds up to a whole unit.
void ConvertDecimalToHalves(double fraction, int32_t* whole, int32_t* numerator, int32_t* denominator);
void ConvertDecimalToFourths(double fraction, int32_t* whole, int32_t* numerator, int32_t* denominator);
void ConvertDecimalToEighths(double fraction, int32_t* whole, int32_t* numerator, int32_t* denominator);
void ConvertDecimalToSixteenths(double fraction, int32_t* whole, int32_t* numerator, int32_t* denominator);

void ReduceFraction(int32_t steps, int32_t* whole, int32_t* numerator, int32_t* denominator);
// numerator / denominator for the denominators 1, 2, 4, 8 and 16; 0 otherwise.
float ConvertFractionToDecimal(int32_t numerator, int32_t denominator);
// "12.500" -> "12.5", "3.000" -> "3"; texts without a point stay.
void TruncateTrailingZeros(std::string* text);

