/*
 * Turns lengths in inches, pitches and angles into text in the document's units and precision, and
 * rounds or limits typed values to the same steps. The functions that read the document decode its
 * format bits into a code and pass it to the imperial or metric formatter. Imperial values are
 * split into whole numbers and a fraction that RoundFractionTo rounds and reduces, carrying a full
 * fraction into the whole number; metric values are rounded by the fixed-decimal formatting. The
 * decimal separator is shared state and is applied last, since the steps before it work with a
 * full stop.
 */
#include "engine/model/readouts.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "platform/mac_roman.h"
#include "platform/numbers.h"

#include <QCoreApplication>

#include <cmath>

std::string gDecimalSeparator = ".";

namespace {
void ResetReadoutGlobals() { gDecimalSeparator.assign(1, '.'); }
const bool sRegistered = RegisterGlobalsReset(&ResetReadoutGlobals);

constexpr char kAngleMark = '\xBC';

// Float to 32-bit integer as the x86 conversion does it: toward zero, and the
// "integer indefinite" value for anything it cannot hold.
int32_t Trunc32(double value)
{
    // The lower bound is one below the smallest integer because the cut is toward zero:
    // -2147483648.5 still becomes -2147483648. Written as a negated range so that a NaN, which
    // fails both comparisons, also takes this way.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// "%.0f": to nearest, a tie going to the even integer.
int32_t RoundHalfEven(double value) { return Trunc32(std::nearbyint(value)); }

std::string Int(int64_t value) { return numbers::FormatInt(value); }
std::string G20(double value) { return numbers::FormatGeneral(value, 20); }

// Expects `whole` to hold the integer part already, as a fraction that rounds up to a full unit is
// added to it. In sixteenths 0.375 gives 6/16, reduced to 3/8; 0.99 gives 16/16, which becomes one
// more whole and a numerator of 0.
void RoundFractionTo(int32_t steps, double fraction, int32_t* whole, int32_t* numerator, int32_t* denominator)
{
    if (!whole || !numerator || !denominator)
        return;
    *denominator = steps;
    *numerator = RoundHalfEven(fraction * steps);
    ReduceFraction(steps, whole, numerator, denominator);
}

// Step count of a readout format code: 1/2, 1/4, 1/8 or 1/16.
int32_t StepsOfCode(int code)
{
    // Codes 0 and 5 show whole units and also land on 16, but their branches do not use the step
    // count.
    switch (code) {
    case 1: case 6: case 10: case 14: return 2;
    case 2: case 7: case 11: case 15: return 4;
    case 3: case 8: case 12: case 16: return 8;
    default: return 16;
    }
}

// Step count of the imperial readout bits, tested in the order 2, 4, 8.
int32_t StepsOfFormatBits(int16_t format)
{
    // The whole-step bit is not looked at here, so callers test it first. With none of these bits
    // set the step is a sixteenth.
    if (format & kReadoutStepHalf)
        return 2;
    if (format & kReadoutStepFourth)
        return 4;
    if (format & kReadoutStepEighth)
        return 8;
    return 16;
}

float FractionValue(int32_t numerator, int32_t denominator)
{
    return ConvertFractionToDecimal(numerator, denominator);
}

// A numerator of 0 means there is no fraction to show, whatever the denominator holds.
struct FeetInches {
    int32_t feet = 0;
    int32_t inches = 0;
    int32_t numerator = 0;
    int32_t denominator = 1;
};

// Feet, whole inches and a rounded fraction; a fraction rounding up to twelve
// inches carries into the feet.
FeetInches SplitFeetInches(float magnitude, int32_t steps)
{
    // Takes a magnitude; the callers put the sign back. 23.99 in sixteenths splits into 1 foot, 11
    // inches and 0.99, which rounds to 16/16 and makes 12 inches, so the carry below turns it into
    // 2 feet 0 inches.
    FeetInches parts;
    parts.feet = Trunc32(magnitude / 12.0f);
    const float rest = magnitude - 12.0f * static_cast<float>(parts.feet);
    parts.inches = Trunc32(rest);
    RoundFractionTo(steps, rest - static_cast<float>(parts.inches), &parts.inches, &parts.numerator,
                    &parts.denominator);
    if (parts.inches > 11) {
        parts.feet += 1;
        parts.inches -= 12;
    }
    return parts;
}

FeetInches SplitInches(float magnitude, int32_t steps)
{
    FeetInches parts;
    parts.inches = Trunc32(magnitude);
    RoundFractionTo(steps, magnitude - static_cast<float>(parts.inches), &parts.inches, &parts.numerator,
                    &parts.denominator);
    return parts;
}

// Inches with a non-zero fraction, no feet.
std::string InchesWithFraction(const FeetInches& parts, int64_t sign)
{
    // The minus sign belongs to the first number shown, so with no whole inches it moves to the
    // numerator: -1/2\" but -3 1/2\". The sign is 64 bits wide, so the product cannot overflow
    // even for the INT32_MIN that Trunc32 may answer.
    if (parts.inches == 0)
        return Int(sign * parts.numerator) + "/" + Int(parts.denominator) + "\"";
    return Int(sign * parts.inches) + " " + Int(parts.numerator) + "/" + Int(parts.denominator) + "\"";
}

std::string LocalizedUnit(const char* key)
{
    // The key includes its leading space, so a translation has to supply the space too.
    return UnicodeToMacRoman(QCoreApplication::translate("Readouts", key));
}

void ApplyDecimalSeparator(std::string* text)
{
    // Any separator other than a full stop makes every full stop in the text a comma. Must run
    // after TruncateTrailingZeros, which looks for the full stop.
    if (gDecimalSeparator == ".")
        return;
    for (char& c : *text) {
        if (c == '.')
            c = ',';
    }
}
// Inches in a metre, a centimetre and a millimetre, as the metric readout
// precision codes 0, 1 and 2 show lengths; any other code reads as 2.
constexpr float kMetricUnitInches[] = {39.37f, 0.3937f, 0.03937f};
float MetricUnitInches(int code) { return kMetricUnitInches[code == 0 || code == 1 ? code : 2]; }

}  // namespace

// ---- fraction helpers ----

void ReduceFraction(int32_t steps, int32_t* whole, int32_t* numerator, int32_t* denominator)
{
    // A numerator of 0 or less is left alone, and so is its denominator.
    if (!whole || !numerator || !denominator || *numerator <= 0)
        return;
    // A full numerator such as 8 of 8 is one more whole unit. The sum is made unsigned so that the
    // largest integer wraps round instead of overflowing, which is undefined for signed numbers.
    if (*numerator == steps) {
        *numerator = 0;
        *whole = static_cast<int32_t>(static_cast<uint32_t>(*whole) + 1u);
        return;
    }
    // Halving is enough because the step counts in use are powers of two: 12/16 goes to 6/8 and
    // then 3/4.
    while (*numerator % 2 == 0 && *denominator % 2 == 0 && *denominator != 0) {
        *numerator /= 2;
        *denominator /= 2;
    }
}

void ConvertDecimalToHalves(double fraction, int32_t* whole, int32_t* numerator, int32_t* denominator)
{
    // As in the three functions below, `whole` is both read and written: with 3 in it and a
    // fraction of 0.8, the halves round to 2 of 2 and it becomes 4 with a numerator of 0.
    RoundFractionTo(2, fraction, whole, numerator, denominator);
}

void ConvertDecimalToFourths(double fraction, int32_t* whole, int32_t* numerator, int32_t* denominator)
{
    RoundFractionTo(4, fraction, whole, numerator, denominator);
}

void ConvertDecimalToEighths(double fraction, int32_t* whole, int32_t* numerator, int32_t* denominator)
{
    RoundFractionTo(8, fraction, whole, numerator, denominator);
}

void ConvertDecimalToSixteenths(double fraction, int32_t* whole, int32_t* numerator, int32_t* denominator)
{
    RoundFractionTo(16, fraction, whole, numerator, denominator);
}

float ConvertFractionToDecimal(int32_t numerator, int32_t denominator)
{
    // Other denominators, 0 among them, answer 0, so nothing divides by zero. Quotients of small
    // numbers by these powers of two are exact in a float, so 1/16 can be printed to twenty digits
    // as 0.0625 with no tail.
    switch (denominator) {
    case 1: case 2: case 4: case 8: case 16:
        return static_cast<float>(numerator) / static_cast<float>(denominator);
    default:
        return 0.0f;
    }
}

void TruncateTrailingZeros(std::string* text)
{
    // Without a decimal point the zeros are part of the number, so \"100\" must stay as it is.
    if (!text || text->size() <= 1 || text->find('.') == std::string::npos)
        return;
    // Walks back from the end until something other than a zero: \"12.50\" becomes \"12.5\", and
    // \"3.00\" loses its point as well and becomes \"3\". A unit or mark after the digits would
    // stop it at once, so it has to be added later.
    for (size_t i = text->size() - 1; i >= 1; --i) {
        const char c = (*text)[i];
        if (c == '0') {
            text->erase(i, 1);
        } else {
            if (c == '.')
                text->erase(i, 1);
            break;
        }
    }
}

// ---- format codes ----

int DecodeImperialReadoutFormat()
{
    // The codes run in blocks: 0 to 4 feet and inches with fractions, 5 to 9 inches with
    // fractions, 10 to 13 feet with decimal inches, 14 to 17 decimal inches. Without a document it
    // is 17, decimal inches in sixteenths.
    const DocState* settings = CurrentDocState();
    if (!settings)
        return 17;
    const int16_t format = settings->imperialReadoutFormat;
    const bool feet = format & kReadoutFeetAndInches;
    const int base = feet ? 0 : 5;
    if (format & kReadoutStepWhole)
        return base;
    // When several step bits are set the coarsest wins, as in StepsOfFormatBits.
    int step = 4;  // sixteenths
    if (format & kReadoutStepHalf)
        step = 1;
    else if (format & kReadoutStepFourth)
        step = 2;
    else if (format & kReadoutStepEighth)
        step = 3;
    if (format & kReadoutFractions)
        return base + step;
    // The decimal blocks have no whole-step code of their own, so the bases are one below their
    // first code: feet with a step of a fourth give 9 + 2 = 11.
    return (feet ? 9 : 13) + step;
}

int DecodeMetricReadoutFormat()
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return 2;
    // The first bit wins when both are set: code 0 is metres, 1 centimetres, and 2, also used
    // without a document, millimetres.
    if (settings->metricReadoutFormat & 1)
        return 0;
    if (settings->metricReadoutFormat & 2)
        return 1;
    return 2;
}

float ReadoutUnitInches()
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return 12.0f;
    if (settings->unitSystem == kUnitSystemImperial) {
        const int code = DecodeImperialReadoutFormat();
        // These are the two blocks of codes that show feet; the rest count in inches alone.
        return code <= 4 || (code >= 10 && code <= 13) ? 12.0f : 1.0f;
    }
    return MetricUnitInches(DecodeMetricReadoutFormat());
}

// ---- lengths ----

void ConvertInchesToImperialStr(float inches, std::string* text, int code)
{
    if (!text)
        return;
    text->clear();
    // The split works on the magnitude and the sign goes on the first number printed. Taking the
    // sign through the split would put a minus on every part.
    const int64_t sign = inches < 0.0f ? -1 : 1;
    const float a = std::fabs(inches);
    const int32_t steps = StepsOfCode(code);

    switch (code) {
    case 0: {
        // The half inch is added before the feet are split off so that rounding can carry: 11.6
        // becomes 12.1 and reads 1'-0\", not 12\".
        const float t = a + 0.5f;
        const int32_t feet = Trunc32(t / 12.0f);
        const int32_t whole = Trunc32(t - 12.0f * static_cast<float>(feet));
        if (feet != 0)
            *text = Int(sign * feet) + "'-" + Int(whole) + "\"";
        else
            *text = Int(sign * whole) + "\"";
        return;
    }
    case 1: case 2: case 3: case 4: {
        // -30.5 in fourths splits into 2 feet, 6 inches and 2/4, reduced to 1/2, and reads -2'-6
        // 1/2\". With no feet the inches stand alone and take the sign.
        const FeetInches parts = SplitFeetInches(a, steps);
        if (parts.numerator != 0) {
            if (parts.feet != 0)
                *text = Int(sign * parts.feet) + "'-" + Int(parts.inches) + " " + Int(parts.numerator) + "/" +
                        Int(parts.denominator) + "\"";
            else
                *text = InchesWithFraction(parts, sign);
        } else if (parts.feet != 0) {
            *text = Int(sign * parts.feet) + "'-" + Int(parts.inches) + "\"";
        } else {
            *text = Int(sign * parts.inches) + "\"";
        }
        return;
    }
    case 5:
        *text = Int(sign * Trunc32(static_cast<double>(a) + 0.5)) + "\"";
        return;
    case 6: case 7: case 8: case 9: {
        // The same 30.5 stays in inches here and reads 30 1/2\"; a fraction that rounds up is
        // already in the whole inches.
        const FeetInches parts = SplitInches(a, steps);
        if (parts.numerator != 0)
            *text = InchesWithFraction(parts, sign);
        else
            *text = Int(sign * parts.inches) + "\"";
        return;
    }
    case 10: case 11: case 12: case 13: {
        const FeetInches parts = SplitFeetInches(a, steps);
        // The fraction is rounded to the step first and only then written as a decimal, so 30.5
        // reads 2'-6.5\" and 30.3 in fourths 2'-6.25\".
        const double value = static_cast<double>(parts.inches) + FractionValue(parts.numerator, parts.denominator);
        if (parts.feet != 0)
            *text = Int(sign * parts.feet) + "'-" + G20(value) + "\"";
        else
            *text = G20(value * static_cast<double>(sign)) + "\"";
        return;
    }
    // Codes 14 to 17, and any unknown code, which StepsOfCode takes as sixteenths.
    default: {
        const FeetInches parts = SplitInches(a, steps);
        const double value = static_cast<double>(parts.inches) + FractionValue(parts.numerator, parts.denominator);
        *text = G20(value * static_cast<double>(sign)) + "\"";
        return;
    }
    }
}

void ConvertInchesToMetricStr(float inches, std::string* text, int code)
{
    if (!text)
        return;
    text->clear();
    std::string number;
    const char* unit;
    // The unit and the decimals below are chosen by the same code and must agree on it: 100 inches
    // at code 1 are 254.00, shown as 254 with the centimetre unit.
    const float units = inches / MetricUnitInches(code);
    switch (code) {
    case 0:
        number = numbers::FormatFixedC(units, 4);
        unit = " m";
        break;
    case 1:
        number = numbers::FormatFixedC(units, 2);
        unit = " cm";
        break;
    default:
        number = numbers::FormatFixedC(units, 1);
        unit = " mm";
        break;
    }
    // Done before the unit is added, because its last letter would end the search for zeros.
    TruncateTrailingZeros(&number);
    *text = number + LocalizedUnit(unit);
}

void ConvertInchesToStr(float inches, std::string* text)
{
    const DocState* settings = CurrentDocState();
    // Without a document the text keeps what it held; with one it is replaced.
    if (!text || !settings)
        return;
    if (settings->unitSystem == kUnitSystemImperial)
        ConvertInchesToImperialStr(inches, text, DecodeImperialReadoutFormat());
    else
        ConvertInchesToMetricStr(inches, text, DecodeMetricReadoutFormat());
    ApplyDecimalSeparator(text);
}

// ---- pitches ----

void ConvertPitchToImperialStr(float pitch, std::string* text, int code)
{
    if (!text)
        return;
    text->clear();
    // A pitch is shown as a bare number, so the blocks with and without feet read alike: 0 as 5, 1
    // to 4 as 6 to 9, and 10 to 13 as 14 to 17.
    if (code == 0 || code == 5) {
        *text = Int(Trunc32(static_cast<double>(pitch) + 0.5));
        return;
    }
    int32_t whole = Trunc32(pitch);
    int32_t numerator = 0;
    int32_t denominator = 1;
    RoundFractionTo(StepsOfCode(code), pitch - static_cast<float>(whole), &whole, &numerator, &denominator);
    // A pitch of 4.5 in eighths rounds to 4/8, reduced to 1/2, and reads 4 1/2.
    if ((code >= 1 && code <= 4) || (code >= 6 && code <= 9)) {
        if (numerator == 0)
            *text = Int(whole);
        else if (whole == 0)
            *text = Int(numerator) + "/" + Int(denominator);
        else
            *text = Int(whole) + " " + Int(numerator) + "/" + Int(denominator);
        return;
    }
    *text = G20(static_cast<double>(whole) + FractionValue(numerator, denominator));
}

void ConvertPitchToMetricStr(float pitch, std::string* text)
{
    if (!text)
        return;
    text->clear();
    // The two factors together are 0.8333, so a rise over 12 becomes a rise over 10: a pitch of 12
    // reads 10.
    std::string number = numbers::FormatFixedC(pitch / 0.3937f * 0.32808334f, 2);
    TruncateTrailingZeros(&number);
    *text = number;
}

void ConvertPitchToStr(float pitch, std::string* text)
{
    const DocState* settings = CurrentDocState();
    if (!text || !settings)
        return;
    if (settings->unitSystem == kUnitSystemImperial)
        ConvertPitchToImperialStr(pitch, text, DecodeImperialReadoutFormat());
    else
        ConvertPitchToMetricStr(pitch, text);
    ApplyDecimalSeparator(text);
}

float ConvertPitchToAngle(float pitch)
{
    // The negated range also turns a NaN away. Inside it a pitch is the rise over a run of 12, so
    // 12 gives 45 degrees.
    if (!(pitch >= 0.0f && pitch <= 1000.0f))
        return 0.0f;
    const float radians = static_cast<float>(std::atan(static_cast<double>(pitch) / 12.0));
    return radians * 57.29578f;
}

float ConvertAngleToPitch(float degrees)
{
    const DocState* settings = CurrentDocState();
    // The upper limit is close to the angle of a pitch of 1000, the limit of ConvertPitchToAngle,
    // and keeps clear of 90 degrees, where the tangent has no bound.
    if (!settings || !(degrees >= 0.0f && degrees <= 89.3125f))
        return 0.0f;
    const float radians = degrees * 0.017453292f;
    float pitch = static_cast<float>(12.0 * std::tan(static_cast<double>(radians)));
    // Imperial pitches go to the readout's step: 30 degrees give 6.928, in sixteenths 6.9375. The
    // rounding itself does not look at the unit system, so the test has to be made here.
    if (settings->unitSystem == kUnitSystemImperial)
        NormalizeInputToPrecision(&pitch);
    return pitch;
}

// ---- angles ----

void ConvertAngleToStr(float degrees, std::string* text)
{
    const DocState* settings = CurrentDocState();
    if (!text || !settings)
        return;
    const int16_t format = settings->angleReadoutFormat;
    // Formats 0 to 3 are the number of decimals themselves; any other value shows four.
    const int decimals = (format >= 0 && format <= 3) ? format : 4;
    std::string number = numbers::FormatFixedC(degrees, decimals);
    // The zeros have to go while the digits still end the text, before the mark is added: 45.00
    // becomes 45.
    TruncateTrailingZeros(&number);
    number += kAngleMark;
    ApplyDecimalSeparator(&number);
    *text = number;
}

// ---- rounding typed values ----

void NormalizeInputToPrecision(float* value)
{
    const DocState* settings = CurrentDocState();
    if (!value || !settings)
        return;
    const float input = *value;
    // Rounds the magnitude and restores the sign at the end, so negative values mirror positive
    // ones: in fourths 2.3 gives 2.25 and -2.3 gives -2.25.
    const float magnitude = std::fabs(input);
    // Nothing to round (and nothing that an integer split could hold).
    if (!std::isfinite(magnitude) || magnitude >= 8388608.0f)
        return;
    const int16_t format = settings->imperialReadoutFormat;
    float result;
    if (format & kReadoutStepWhole) {
        result = static_cast<float>(std::nearbyint(static_cast<double>(magnitude)));
    } else {
        int32_t whole = Trunc32(magnitude);
        int32_t numerator = 0;
        int32_t denominator = 1;
        RoundFractionTo(StepsOfFormatBits(format), magnitude - static_cast<float>(whole), &whole, &numerator,
                        &denominator);
        result = static_cast<float>(whole) + FractionValue(numerator, denominator);
    }
    *value = input < 0.0f ? -result : result;
}

void ConstrainValueToLimits(float* value, float minimum, float maximum)
{
    const DocState* settings = CurrentDocState();
    // Limits that are empty or reversed, or a maximum below 1, leave the value as it is. At whole
    // steps such a maximum would round down to 0 or less.
    if (!value || !(maximum > minimum) || maximum < 1.0f || !settings)
        return;
    if (settings->unitSystem != kUnitSystemImperial) {
        if (*value < minimum)
            *value = minimum;
        else if (*value > maximum)
            *value = maximum;
        return;
    }
    const int16_t format = settings->imperialReadoutFormat;
    // A limit is moved inward to the nearest step, so the result is both on a step and inside the
    // range: in fourths a minimum of 0.3 gives 0.5 and a maximum of 10.3 gives 10.25. A value
    // already between the limits is not rounded.
    const double step = (format & kReadoutStepWhole) ? 1.0 : 1.0 / StepsOfFormatBits(format);
    if (*value < minimum)
        *value = static_cast<float>(step * std::ceil(static_cast<double>(minimum) / step));
    else if (*value > maximum)
        *value = static_cast<float>(step * std::floor(static_cast<double>(maximum) / step));
}
