/*
 * Turns the text typed in dialog fields into lengths in inches, pitches, angles and plain numbers,
 * and writes such values back as text. One family of readers is lenient and gives 0 for what it
 * cannot read; the other lexes the text into numbers with units, gives each number a meaning and
 * returns either a value within bounds or the reason for refusing it. The current document's unit
 * system and metric readout format decide what a number without a unit means, and the user's
 * decimal separator decides whether a comma is a point. The update functions at the end fill one
 * field from several selected objects in turn, with the field's own text as their only memory
 * between calls.
 */
#include "engine/model/typed_input.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/readouts.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
// Both families of readers cut at this length without refusing, so anything typed beyond it is
// ignored.
constexpr size_t kMaxTypedText = 254;

// How far an object's value may lie from the value read back out of the field and still count as
// shared by the selection. The field holds formatted text, so an exact comparison could fail on
// rounding alone.
constexpr float kLengthTolerance = 0.0005f;
constexpr float kPitchTolerance = 0.005f;
constexpr float kPitchAngleTolerance = 0.005f;
constexpr float kAngleTolerance = 0.00005f;

bool Holds(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }
bool Holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Any separator other than "." turns commas into points, so "1,5" becomes "1.5".
bool CommaIsPoint() { return gDecimalSeparator != "."; }

// The field's text, cut to what the readers take, with typed commas read as
// points when the user's separator is not ".".
std::string TypedText(std::string_view typed)
{
    std::string text(typed.substr(0, kMaxTypedText));
    if (CommaIsPoint())
        std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

std::string TypedText(const TextField& field) { return TypedText(field.Text()); }

// Non-empty pieces between any of the delimiters, as strtok gives them.
std::vector<std::string_view> Split(std::string_view text, std::string_view delimiters)
{
    // The tokens are views into the caller's text, which must outlive them; callers therefore keep
    // the text in a named local string.
    std::vector<std::string_view> tokens;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = text.find_first_not_of(delimiters, pos);
        if (start == std::string_view::npos)
            break;
        size_t end = text.find_first_of(delimiters, start);
        if (end == std::string_view::npos)
            end = text.size();
        tokens.push_back(text.substr(start, end - start));
        // The next round starts on the delimiter itself and skips it with any that follow, so two
        // blanks in a row give no empty token.
        pos = end;
    }
    return tokens;
}

// The leading number as atof reads it, as a float; what is not a finite
// number reads as 0.
float LeadingFloat(std::string_view text)
{
    const float value = static_cast<float>(numbers::LeadingDouble(text));
    return std::isfinite(value) ? value : 0.0f;
}

int32_t LeadingInt32(std::string_view text)
{
    // Clamped before narrowing, so a number too large for 32 bits gives the nearest limit instead
    // of wrapping round.
    const long long value = numbers::LeadingInt(text);
    return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

// Adds magnitudes and lets a minus on either part make the whole negative: -5 and 0.5 give -5.5,
// where a plain sum would give -4.5.
float SignedSum(float first, float second)
{
    const float sum = std::fabs(first) + std::fabs(second);
    return (first < 0.0f || second < 0.0f) ? -sum : sum;
}

// Reads the leading number and looks for the unit anywhere in the text; 25 cm gives 25 x 0.3937 =
// 9.8425 inches.
float MetricLength(const std::string& text)
{
    const float value = LeadingFloat(text);
    double factor;
    const bool centimetres = Holds(text, "cm");
    const bool millimetres = Holds(text, "mm");
    // "cm" and "mm" contain an m too, so metres are taken only when neither is present. With no
    // unit at all the document's readout format chooses: 0 metres, 1 centimetres, anything else
    // millimetres.
    if (Holds(text, 'm') && !centimetres && !millimetres)
        factor = 39.37;
    else if (millimetres)
        factor = 0.03937;
    else if (centimetres)
        factor = 0.3937;
    else
        factor = DecodeMetricReadoutFormat() == 0 ? 39.37 : DecodeMetricReadoutFormat() == 1 ? 0.3937 : 0.03937;
    return static_cast<float>(static_cast<double>(value) * factor);
}

// The number of blank-separated tokens decides the meaning: one is feet or inches, two are feet
// and inches or inches and a fraction, three are feet, inches and a fraction. An order that fits
// none of these gives 0.
float ImperialLength(const std::string& text)
{
    const std::vector<std::string_view> tokens = Split(text, " ");
    float feet = 0.0f;
    float inches = 0.0f;
    switch (tokens.size()) {
    case 0:
        return 0.0f;
    case 1:
        // A lone number is inches unless it carries a foot mark: "5'" gives 60 and "5" gives 5.
        if (Holds(tokens[0], '\''))
            feet = LeadingFloat(tokens[0]);
        else if (Holds(tokens[0], '/'))
            inches = TokenizeInches(tokens[0]);
        else
            inches = LeadingFloat(tokens[0]);
        break;
    case 2:
        // A fraction can only come last, so "1/2 6" gives 0.
        if (Holds(tokens[0], '/'))
            return 0.0f;
        // Without a foot mark, a fraction in second place belongs to whole inches: "6 1/2" is 6.5
        // inches. Otherwise the first token is feet, so "5 6" is 66 inches and "5' 1/2" is 60.5.
        if (!Holds(tokens[1], '/') || Holds(tokens[0], '\'')) {
            feet = LeadingFloat(tokens[0]);
            inches = TokenizeInches(tokens[1]);
        } else {
            inches = TokenizeInches(tokens[0], tokens[1]);
        }
        break;
    default:
        // Only the last of the three may be a fraction, and the first cannot be marked as inches
        // because it is read as feet. "5 6 1/2" gives 66.5; tokens after the third are ignored.
        if (Holds(tokens[0], '/') || Holds(tokens[1], '/') || Holds(tokens[0], '"'))
            return 0.0f;
        feet = LeadingFloat(tokens[0]);
        inches = TokenizeInches(tokens[1], tokens[2]);
        break;
    }
    // The minus normally stands on the feet alone but applies to the whole length: "-5 6" is -66
    // inches, not -54.
    float result = std::fabs(feet) * 12.0f + std::fabs(inches);
    if (feet < 0.0f || inches < 0.0f)
        result = -result;
    NormalizeInputToPrecision(&result);
    return result;
}
}  // namespace

// ---- readers ----

float TokenizeInches(std::string_view first, std::optional<std::string_view> second)
{
    float whole = 0.0f;
    std::vector<std::string_view> fraction;
    // A first token with a slash is the fraction itself and the second is then ignored. Otherwise
    // the first is the whole number and the second, if given, its fraction.
    if (Holds(first, '/')) {
        fraction = Split(first, "/");
    } else {
        whole = LeadingFloat(first);
        if (second)
            fraction = Split(*second, "/");
    }
    float part = 0.0f;
    // Without a number on both sides of the slash the fraction counts as 0, so "6 1/" reads as 6.
    if (fraction.size() >= 2)
        part = ConvertFractionToDecimal(LeadingInt32(fraction[0]), LeadingInt32(fraction[1]));
    return SignedSum(whole, part);
}

float GetFloatItem(const TextField* field)
{
    return field ? GetFloatFromText(field->Text()) : 0.0f;
}

float GetFloatFromText(std::string_view typed)
{
    // The unit system belongs to the document, so without a current one no length can be read and
    // the result is 0.
    const DocState* settings = CurrentDocState();
    if (!settings)
        return 0.0f;
    std::string text = TypedText(typed);
    if (text.empty())
        return 0.0f;
    // "5'-6"" reads as "5' 6""; a minus before the first digit stays a sign.
    bool digitSeen = false;
    // The blank lets the imperial reader split feet from inches. "-5'-6" becomes "-5' 6", which
    // reads as -66 inches.
    for (char& c : text) {
        if (c >= '0' && c <= '9')
            digitSeen = true;
        else if (digitSeen && c == '-')
            c = ' ';
    }
    if (settings->unitSystem != kUnitSystemImperial)
        return MetricLength(text);
    return ImperialLength(text);
}

float GetFloatAngleItem(const TextField* field, bool degreesOnly)
{
    if (!field)
        return 0.0f;
    const std::string text = TypedText(*field);
    // Blanks, the degree sign and the minute and second marks all separate, so 30 and 15 are found
    // with or without marks between them.
    const std::vector<std::string_view> tokens = Split(text, std::string_view(" \xBC'\"", 4));
    if (tokens.empty())
        return 0.0f;
    float degrees = LeadingFloat(tokens[0]);
    // The second token counts as minutes only from 0 to 59 and is otherwise ignored: "30 15" gives
    // 30.25 degrees, "30 75" gives 30.
    if (!degreesOnly && tokens.size() >= 2) {
        const int32_t minutes = LeadingInt32(tokens[1]);
        if (minutes >= 0 && minutes <= 59)
            degrees += static_cast<float>(minutes) / 60.0f;
    }
    return degrees;
}

float GetFloatPitchItem(const TextField* field)
{
    const DocState* settings = CurrentDocState();
    if (!field || !settings)
        return 0.0f;
    const std::string text = TypedText(*field);
    if (text.empty())
        return 0.0f;
    // The two factors multiply to about 1.2, so a typed 10 gives a pitch of about 12.
    if (settings->unitSystem != kUnitSystemImperial)
        return LeadingFloat(text) * 0.3937f * 3.048006f;
    const std::vector<std::string_view> tokens = Split(text, " ");
    if (tokens.empty())
        return 0.0f;
    // An imperial pitch is read like inches, as a whole number with an optional fraction: "6 1/2"
    // gives 6.5 before it is normalized.
    float pitch = tokens.size() >= 2 ? TokenizeInches(tokens[0], tokens[1]) : TokenizeInches(tokens[0]);
    NormalizeInputToPrecision(&pitch);
    return pitch;
}

float GetFloatPitchAngleItem(const TextField* field)
{
    const DocState* settings = CurrentDocState();
    if (!field || !settings)
        return 0.0f;
    // The field holds an angle, with minutes allowed, while the caller gets a pitch. Only the
    // imperial system normalizes the result.
    float pitch = ConvertAngleToPitch(GetFloatAngleItem(field, false));
    if (settings->unitSystem == kUnitSystemImperial)
        NormalizeInputToPrecision(&pitch);
    return pitch;
}

int32_t GetLongItem(const TextField* field) { return field ? field->IntValue() : 0; }

float NormalizeInputToBounds(float value, float minimum, float maximum)
{
    if (value < minimum)
        return minimum;
    if (value > maximum)
        return maximum;
    return value;
}

// ---- checked readers ----

namespace {

// One typed number with the unit that follows it. The number is never negative, since the sign is
// kept once for the whole text.
struct TypedPart {
    double number = 0.0;
    bool fraction = false;  // n/d, or a whole number with a fraction after it
    std::string unit;       // lower case; empty when none was typed
};

// When refusal is kNone there is at least one part, which lets the checked readers use the first
// without asking. The unit member lets Refused fill this type and TypedReading alike.
struct LexedText {
    std::vector<TypedPart> parts;
    bool negative = false;
    TypedRefusal refusal = TypedRefusal::kNone;
    std::string unit;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Foot, inch, the two degree signs of the 8-bit set, percent.
bool IsMark(char c) { return c == '\'' || c == '"' || c == '\xBC' || c == '\xA1' || c == '%'; }

// Returns i unchanged when no digit stands there.
size_t SkipDigits(std::string_view text, size_t i)
{
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

// The end of the number at i: digits, an optional fraction, an optional exponent.
size_t NumberEnd(std::string_view text, size_t i)
{
    i = SkipDigits(text, i);
    if (i < text.size() && text[i] == '.')
        i = SkipDigits(text, i + 1);
    // The e is taken only when digits follow it, perhaps after a sign. "2e3" is one number, while
    // in "2e" the letter is left to be read as a unit.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t exponent = i + 1;
        if (exponent < text.size() && (text[exponent] == '-' || text[exponent] == '+'))
            ++exponent;
        if (exponent < text.size() && IsDigit(text[exponent]))
            i = SkipDigits(text, exponent);
    }
    return i;
}

// A lexed text or a reading that refuses, with the unknown unit if any.
template <class Result>
Result Refused(TypedRefusal refusal, std::string unit = {})
{
    Result result;
    result.refusal = refusal;
    result.unit = std::move(unit);
    return result;
}

// Numbers, each with the unit word or mark typed after it. A minus after the
// first number separates ("5'-6""); the user's decimal comma reads as a point.
LexedText LexTyped(std::string_view typed)
{
    std::string text(typed.substr(0, std::min(typed.size(), kMaxTypedText)));
    if (CommaIsPoint())
        std::replace(text.begin(), text.end(), ',', '.');
    LexedText lexed;
    size_t i = 0;
    // Moves i past blanks, and past minus signs too once a number has been read.
    const auto skipBlanks = [&](bool minusToo) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || (minusToo && text[i] == '-')))
            ++i;
    };
    skipBlanks(false);
    // One sign is accepted, before the first number, and it applies to the whole text. A second
    // one, as in "--5", finds no number before it and is refused.
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        lexed.negative = text[i++] == '-';
    for (skipBlanks(false); i < text.size(); skipBlanks(!lexed.parts.empty())) {
        const char c = text[i];
        if (IsDigit(c) || (c == '.' && i + 1 < text.size() && IsDigit(text[i + 1]))) {
            const size_t start = i;
            i = NumberEnd(text, i);
            const std::string_view number(text.data() + start, i - start);
            // Only a magnitude beyond a double fails here.
            const std::optional<double> value = numbers::ParseDouble(number);
            if (!value)
                return Refused<LexedText>(TypedRefusal::kOutOfRange);
            TypedPart part{*value, false, {}};
            // A slash must directly follow the numerator. Both sides must be plain digits and the
            // denominator above 0, so "3/4" gives 0.75 while "1.5/2" and "1/0" are refused.
            if (i < text.size() && text[i] == '/') {
                const size_t denominatorStart = i + 1;
                i = SkipDigits(text, denominatorStart);
                const bool wholeNumerator = SkipDigits(number, 0) == number.size();
                const std::optional<double> denominator =
                    numbers::ParseDouble(std::string_view(text.data() + denominatorStart, i - denominatorStart));
                if (!wholeNumerator || !denominator || *denominator <= 0.0)
                    return Refused<LexedText>(TypedRefusal::kNotANumber);
                part.number /= *denominator;
                part.fraction = true;
            }
            lexed.parts.push_back(std::move(part));
            continue;
        }
        if (IsLetter(c) || IsMark(c)) {
            // Letters run together into one word, but a mark is a unit by itself.
            const size_t start = i++;
            while (IsLetter(c) && i < text.size() && IsLetter(text[i]))
                ++i;
            std::string unit(text.data() + start, i - start);
            // Lower case here lets "CM" and "Ft" match the unit names, which are compared exactly.
            for (char& letter : unit)
                letter = (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
            // A unit needs a number before it and a number takes only one unit, so "ft 5" and "5
            // ft in" are refused.
            if (lexed.parts.empty() || !lexed.parts.back().unit.empty())
                return Refused<LexedText>(TypedRefusal::kNotANumber);
            lexed.parts.back().unit = std::move(unit);
            continue;
        }
        return Refused<LexedText>(TypedRefusal::kNotANumber);
    }
    // A lone minus is refused as no number, whereas blank text is reported as empty, so the caller
    // can tell the two apart.
    if (lexed.parts.empty())
        return Refused<LexedText>(lexed.negative ? TypedRefusal::kNotANumber : TypedRefusal::kEmpty);
    // "6 1/2": a fraction after a whole number without a unit joins it.
    std::vector<TypedPart> joined;
    for (TypedPart& part : lexed.parts) {
        // The joined part takes the fraction's unit and counts as a fraction itself, so a second
        // fraction cannot join it. In "5 6 1/2" the 5 stays apart and the 6 becomes 6.5; in "5'
        // 1/2" nothing joins, because the 5 has a unit.
        if (part.fraction && !joined.empty() && joined.back().unit.empty() && !joined.back().fraction &&
            joined.back().number == std::trunc(joined.back().number)) {
            joined.back().number += part.number;
            joined.back().fraction = true;
            joined.back().unit = std::move(part.unit);
        } else {
            joined.push_back(std::move(part));
        }
    }
    lexed.parts = std::move(joined);
    return lexed;
}

// The sign is applied before the bounds are checked, so "-3" is refused when the minimum is 0. The
// last test keeps every accepted value within the range of a float.
TypedReading InRange(double value, bool negative, double minimum, double maximum)
{
    TypedReading reading;
    if (negative)
        value = -value;
    if (!std::isfinite(value) || value < minimum || value > maximum ||
        std::fabs(value) > std::numeric_limits<float>::max()) {
        reading.refusal = TypedRefusal::kOutOfRange;
        return reading;
    }
    reading.value = value;
    return reading;
}

// Inches in one of the unit; 0 when the word is no length unit.
double InchesPerUnit(std::string_view unit)
{
    // The metric factors equal those in MetricLength; changing one set alone would make the same
    // text give two lengths. Each factor is above 0, which leaves 0 free to mean an unknown unit.
    static const struct {
        std::string_view name;
        double inches;
    } kUnits[] = {{"'", 12.0},       {"ft", 12.0},    {"foot", 12.0}, {"feet", 12.0}, {"\"", 1.0},
                  {"in", 1.0},       {"inch", 1.0},   {"inches", 1.0}, {"m", 39.37},  {"cm", 0.3937},
                  {"mm", 0.03937}};
    for (const auto& known : kUnits) {
        if (unit == known.name)
            return known.inches;
    }
    return 0.0;
}

// The unit of a single number typed without one; with no current document it is inches.
double BareLengthUnit()
{
    const DocState* settings = CurrentDocState();
    if (!settings || settings->unitSystem == kUnitSystemImperial)
        return 1.0;
    switch (DecodeMetricReadoutFormat()) {
    case 0: return 39.37;
    case 1: return 0.3937;
    default: return 0.03937;
    }
}

bool IsDegreeSign(std::string_view unit)
{
    return unit.empty() || unit == "\xBC" || unit == "\xA1" || unit == "deg";
}

}  // namespace

TypedReading ReadTypedLength(std::string_view text, double minimum, double maximum)
{
    const LexedText lexed = LexTyped(text);
    if (lexed.refusal != TypedRefusal::kNone)
        return Refused<TypedReading>(lexed.refusal, lexed.unit);
    const DocState* settings = CurrentDocState();
    // Unlike GetFloatFromText, this reader works without a document and then takes the text as
    // imperial.
    const bool imperial = !settings || settings->unitSystem == kUnitSystemImperial;
    const std::vector<TypedPart>& parts = lexed.parts;
    double inches = 0.0;
    double previous = 0.0;
    // Each part is converted on its own and added, so units may be mixed: "1 m 20 cm" is 39.37 +
    // 7.874 = 47.244 inches. A number without a unit gets its meaning from its place and from the
    // unit before it.
    for (size_t k = 0; k < parts.size(); ++k) {
        double unit = 0.0;
        if (!parts[k].unit.empty()) {
            unit = InchesPerUnit(parts[k].unit);
            if (unit == 0.0)
                return Refused<TypedReading>(TypedRefusal::kUnknownUnit, parts[k].unit);
        } else if (parts.size() == 1) {
            // "6 1/2" arrives here as one part, already joined by the lexer.
            unit = BareLengthUnit();
        } else if (previous == 12.0) {
            unit = 1.0;  // 5' 6
        } else if (k == 0 && imperial && !parts[0].fraction) {
            // Taking the first number as feet sets previous to 12, so the next bare number becomes
            // inches: "5 6" gives 60 + 6 = 66. A third bare number finds previous at 1 and is
            // refused, as "5 6" is in a metric document.
            unit = 12.0;  // 5 6
        } else {
            return Refused<TypedReading>(TypedRefusal::kNotANumber);
        }
        inches += parts[k].number * unit;
        previous = unit;
    }
    return InRange(inches, lexed.negative, minimum, maximum);
}

TypedReading ReadTypedAngle(std::string_view text, double minimum, double maximum)
{
    const LexedText lexed = LexTyped(text);
    if (lexed.refusal != TypedRefusal::kNone)
        return Refused<TypedReading>(lexed.refusal, lexed.unit);
    const std::vector<TypedPart>& parts = lexed.parts;
    // At most degrees and minutes. "30 1/2" is a single part by now and means 30.5 degrees.
    if (parts.size() > 2)
        return Refused<TypedReading>(TypedRefusal::kNotANumber);
    if (!IsDegreeSign(parts[0].unit))
        return Refused<TypedReading>(TypedRefusal::kUnknownUnit, parts[0].unit);
    double degrees = parts[0].number;
    if (parts.size() == 2) {
        if (!parts[1].unit.empty() && parts[1].unit != "'" && parts[1].unit != "min")
            return Refused<TypedReading>(TypedRefusal::kUnknownUnit, parts[1].unit);
        // Minutes must stay below 60 but may have decimals. The sign comes after the sum, so "-30
        // 15" gives -30.25.
        if (!(parts[1].number < 60.0))
            return Refused<TypedReading>(TypedRefusal::kNotANumber);
        degrees += parts[1].number / 60.0;
    }
    return InRange(degrees, lexed.negative, minimum, maximum);
}

TypedReading ReadTypedNumber(std::string_view text, double minimum, double maximum, bool whole)
{
    const LexedText lexed = LexTyped(text);
    if (lexed.refusal != TypedRefusal::kNone)
        return Refused<TypedReading>(lexed.refusal, lexed.unit);
    if (lexed.parts.size() != 1)
        return Refused<TypedReading>(TypedRefusal::kNotANumber);
    const TypedPart& part = lexed.parts[0];
    // A percent sign is accepted but does not scale the number: "50%" gives 50, not 0.5.
    if (!part.unit.empty() && part.unit != "%")
        return Refused<TypedReading>(TypedRefusal::kUnknownUnit, part.unit);
    // A typed fraction is refused even when it comes out whole: "4/2" is not taken, "4.0" is.
    if (whole && (part.fraction || part.number != std::trunc(part.number)))
        return Refused<TypedReading>(TypedRefusal::kNotWhole);
    return InRange(part.number, lexed.negative, minimum, maximum);
}

// ---- writers ----
// Without a current document the readouts give no text and the field is emptied.

void SetFloatItem(TextField* field, float inches)
{
    if (!field)
        return;
    std::string text;
    ConvertInchesToStr(inches, &text);
    field->SetText(text);
}

void SetFloatAngleItem(TextField* field, float degrees, bool withoutMark)
{
    if (!field)
        return;
    std::string text;
    ConvertAngleToStr(degrees, &text);
    // The mark is the last character of the angle text. The test for empty text is needed because
    // pop_back on an empty string is undefined.
    if (withoutMark && !text.empty())
        text.pop_back();
    field->SetText(text);
}

void SetFloatPitchItem(TextField* field, float pitch)
{
    if (!field)
        return;
    std::string text;
    ConvertPitchToStr(pitch, &text);
    field->SetText(text);
}

void SetFloatPitchAngleItem(TextField* field, float pitch)
{
    if (!field)
        return;
    std::string text;
    // The field shows the pitch as an angle, which GetFloatPitchAngleItem turns back into a pitch.
    ConvertAngleToStr(ConvertPitchToAngle(pitch), &text);
    field->SetText(text);
}

void SetLongItem(TextField* field, int32_t value)
{
    if (field)
        field->SetIntValue(value);
}

// ---- multi-selection ----
// An emptied field reads back as 0; it stays empty so that a later object
// near 0 does not bring a value back that the selection does not share.

namespace {
// Called once for each selected object with the same field. The first object's value is written;
// each later one either agrees with the field or empties it. The reader and writer must be a
// matching pair, since the comparison reads back what the writer wrote.
template <typename Reader, typename Writer>
void UpdateFloatProperty(TextField* field, float value, bool first, float tolerance, Reader read, Writer write)
{
    if (!field)
        return;
    if (first) {
        write(field, value);
        return;
    }
    if (field->Text().empty())
        return;
    // The comparison is with the text as displayed, not with the first object's exact value. On
    // agreement the field is rewritten from this object, so the next one is compared with the
    // latest value.
    if (std::fabs(value - read(field)) > tolerance)
        field->SetText({});
    else
        write(field, value);
}
}  // namespace

void UpdatePropertiesFloat(TextField* field, float inches, bool first)
{
    UpdateFloatProperty(field, inches, first, kLengthTolerance, &GetFloatItem, &SetFloatItem);
}

void UpdatePropertiesFloatPitch(TextField* field, float pitch, bool first)
{
    UpdateFloatProperty(field, pitch, first, kPitchTolerance, &GetFloatPitchItem, &SetFloatPitchItem);
}

void UpdatePropertiesFloatPitchAngle(TextField* field, float pitch, bool first)
{
    UpdateFloatProperty(field, pitch, first, kPitchAngleTolerance, &GetFloatPitchAngleItem,
                        &SetFloatPitchAngleItem);
}

void UpdatePropertiesFloatAngle(TextField* field, float degrees, bool withoutMark, bool first)
{
    // The same flag drives both sides: a field written without its mark is read back as degrees
    // only, with no minutes.
    UpdateFloatProperty(
        field, degrees, first, kAngleTolerance,
        [withoutMark](const TextField* f) { return GetFloatAngleItem(f, withoutMark); },
        [withoutMark](TextField* f, float v) { SetFloatAngleItem(f, v, withoutMark); });
}

void UpdatePropertiesLong(TextField* field, int32_t value, bool first)
{
    if (!field)
        return;
    if (first) {
        SetLongItem(field, value);
        return;
    }
    if (field->Text().empty())
        return;
    // Whole numbers come back from the text exactly, so equality is tested without a tolerance.
    if (field->IntValue() == value)
        SetLongItem(field, value);
    else
        field->SetText({});
}
