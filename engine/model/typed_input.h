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

// A whole number with an optional fraction ("6" and "1/2", or "1/2" alone);
// only the denominators 1, 2, 4, 8 and 16 count.
float TokenizeInches(std::string_view first, std::optional<std::string_view> second = std::nullopt);

float NormalizeInputToBounds(float value, float minimum, float maximum);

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
