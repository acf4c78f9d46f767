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
constexpr size_t kMaxTypedText = 254;

constexpr float kLengthTolerance = 0.0005f;
constexpr float kPitchTolerance = 0.005f;
constexpr float kPitchAngleTolerance = 0.005f;
constexpr float kAngleTolerance = 0.00005f;

bool Holds(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }
bool Holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool CommaIsPoint() { return gDecimalSeparator != "."; }

// The field's text, cut to what the readers take, with typed commas read as
// points when the user's separator is not ".".
std::string TypedText(const TextField& field)
{
    std::string text = field.Text();
    if (text.size() > kMaxTypedText)
        text.resize(kMaxTypedText);
    if (CommaIsPoint())
        std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

// Non-empty pieces between any of the delimiters, as strtok gives them.
std::vector<std::string_view> Split(std::string_view text, std::string_view delimiters)
{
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
    const long long value = numbers::LeadingInt(text);
    return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

float SignedSum(float first, float second)
{
    const float sum = std::fabs(first) + std::fabs(second);
    return (first < 0.0f || second < 0.0f) ? -sum : sum;
}

float MetricLength(const std::string& text)
{
    const float value = LeadingFloat(text);
    double factor;
    const bool centimetres = Holds(text, "cm");
    const bool millimetres = Holds(text, "mm");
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

float ImperialLength(const std::string& text)
{
    const std::vector<std::string_view> tokens = Split(text, " ");
    float feet = 0.0f;
    float inches = 0.0f;
    switch (tokens.size()) {
    case 0:
        return 0.0f;
    case 1:
        if (Holds(tokens[0], '\''))
            feet = LeadingFloat(tokens[0]);
        else if (Holds(tokens[0], '/'))
            inches = TokenizeInches(tokens[0]);
        else
            inches = LeadingFloat(tokens[0]);
        break;
    case 2:
        if (Holds(tokens[0], '/'))
            return 0.0f;
        if (!Holds(tokens[1], '/') || Holds(tokens[0], '\'')) {
            feet = LeadingFloat(tokens[0]);
            inches = TokenizeInches(tokens[1]);
        } else {
            inches = TokenizeInches(tokens[0], tokens[1]);
        }
        break;
    default:
        if (Holds(tokens[0], '/') || Holds(tokens[1], '/') || Holds(tokens[0], '"'))
            return 0.0f;
        feet = LeadingFloat(tokens[0]);
        inches = TokenizeInches(tokens[1], tokens[2]);
        break;
    }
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
    if (Holds(first, '/')) {
        fraction = Split(first, "/");
    } else {
        whole = LeadingFloat(first);
        if (second)
            fraction = Split(*second, "/");
    }
    float part = 0.0f;
    if (fraction.size() >= 2)
        part = ConvertFractionToDecimal(LeadingInt32(fraction[0]), LeadingInt32(fraction[1]));
    return SignedSum(whole, part);
}

float GetFloatItem(const TextField* field)
{
    const DocState* settings = CurrentDocState();
    if (!field || !settings)
        return 0.0f;
    std::string text = TypedText(*field);
    if (text.empty())
        return 0.0f;
    // "5'-6"" reads as "5' 6""; a minus before the first digit stays a sign.
    bool digitSeen = false;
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
    const std::vector<std::string_view> tokens = Split(text, std::string_view(" \xBC'\"", 4));
    if (tokens.empty())
        return 0.0f;
    float degrees = LeadingFloat(tokens[0]);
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
    if (settings->unitSystem != kUnitSystemImperial)
        return LeadingFloat(text) * 0.3937f * 3.048006f;
    const std::vector<std::string_view> tokens = Split(text, " ");
    if (tokens.empty())
        return 0.0f;
    float pitch = tokens.size() >= 2 ? TokenizeInches(tokens[0], tokens[1]) : TokenizeInches(tokens[0]);
    NormalizeInputToPrecision(&pitch);
    return pitch;
}

float GetFloatPitchAngleItem(const TextField* field)
{
    const DocState* settings = CurrentDocState();
    if (!field || !settings)
        return 0.0f;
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
    if (field->IntValue() == value)
        SetLongItem(field, value);
    else
        field->SetText({});
}
