#pragma once
// Numbers typed into the text fields of inspectors, tool panes and dialogs,
// read back in the system's units (inches, degrees, pitch as rise per 12), and
// values written into fields as readout text.
//
// The engine sees a field only through TextField, which the shell implements
// over its own controls. Field texts are 8-bit in the suite's character set
// (Mac OS Roman); a typed text longer than 254 characters is cut there. A
// missing field reads as 0 and ignores writes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TextField {
public:
    virtual ~TextField() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(std::string_view text) = 0;
    // The control's own integer reading of its text.
    virtual int32_t IntValue() const = 0;
    virtual void SetIntValue(int32_t value) = 0;
};

// ---- readers ----
float GetFloatItem(const TextField* field);                          // inches
float GetFloatAngleItem(const TextField* field, bool degreesOnly);   // degrees
float GetFloatPitchItem(const TextField* field);                     // rise per 12
float GetFloatPitchAngleItem(const TextField* field);                // an angle typed, its pitch returned
int32_t GetLongItem(const TextField* field);
// What GetFloatItem reads from a field holding `text`.
float GetFloatFromText(std::string_view text);

// A whole number with an optional fraction ("6" and "1/2", or "1/2" alone);
// only the denominators 1, 2, 4, 8 and 16 count.
float TokenizeInches(std::string_view first, std::optional<std::string_view> second = std::nullopt);

float NormalizeInputToBounds(float value, float minimum, float maximum);

// ---- checked readers ----
// What a sheet takes from a typed field: the value, or why it refuses the
// text, so that the sheet can say so at the field and change nothing. A
// length is a sum of parts with their units (ft or ', in or ", m, cm, mm;
// "5'-6 1/2"", "12 ft 3 in", "2 m 50 cm"); a bare number is in the unit of
// the readouts (inches, or the metric readout unit), and a bare number after
// feet is inches. The user's decimal comma reads as a point; otherwise a comma
// is refused. A leading sign counts for the whole; fractions need a whole
// denominator above 0. Angles are degrees with optional minutes (0 to 59).
enum class TypedRefusal : uint8_t {
    kNone,
    kEmpty,
    kNotANumber,   // no number where one belongs, or a stray character
    kUnknownUnit,  // a word that is no unit of this kind of value ("km")
    kNotWhole,     // a fraction where a whole number belongs
    kOutOfRange,   // a number outside the field's range, or beyond a float
};

struct TypedReading {
    std::optional<double> value;  // set when taken
    TypedRefusal refusal = TypedRefusal::kNone;
    std::string unit;  // the unknown unit, for the message
};

// In inches; the unit system and metric readout unit of the current document.
TypedReading ReadTypedLength(std::string_view text, double minimum, double maximum);
// In degrees.
TypedReading ReadTypedAngle(std::string_view text, double minimum, double maximum);
// A plain number, a trailing "%" allowed; whole numbers only when asked.
TypedReading ReadTypedNumber(std::string_view text, double minimum, double maximum, bool whole);

// ---- writers ----
void SetFloatItem(TextField* field, float inches);
void SetFloatAngleItem(TextField* field, float degrees, bool withoutMark);
void SetFloatPitchItem(TextField* field, float pitch);
void SetFloatPitchAngleItem(TextField* field, float pitch);
void SetLongItem(TextField* field, int32_t value);

// ---- one property of several selected objects ----
// Called once per selected object; first marks the first object. The field
// keeps showing the value while the objects agree and is emptied for good as
// soon as one differs.
void UpdatePropertiesFloat(TextField* field, float inches, bool first);
void UpdatePropertiesFloatPitch(TextField* field, float pitch, bool first);
void UpdatePropertiesFloatPitchAngle(TextField* field, float pitch, bool first);
void UpdatePropertiesFloatAngle(TextField* field, float degrees, bool withoutMark, bool first);
void UpdatePropertiesLong(TextField* field, int32_t value, bool first);
