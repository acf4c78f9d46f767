/*
 * Checks how typed text becomes lengths, angles, pitches and whole numbers, and how values are
 * written back into fields. Tests put text into a FakeField, or let a writer fill it, and then
 * read it through the functions under test. The current document's settings choose the unit system
 * and the readout format, and gDecimalSeparator the decimal sign, so the same text can give
 * different values. The older readers return zero or a partial value for text they can't use,
 * while the ReadTyped functions return either a value or a reason for refusing. The round-trip
 * tests tie writers and readers together.
 */
#include "engine/model/doc_state.h"
#include "engine/model/globals.h"
#include "engine/model/readouts.h"
#include "engine/model/typed_input.h"
#include "platform/numbers.h"
#include "tests/engine/model/readout_formats.h"
#include "tests/support/engine_fixture.h"

#include <cmath>

namespace {

// A text control as the shell's fields behave: the integer value is the
// leading integer of the text.
class FakeField : public TextField {
public:
    explicit FakeField(std::string text = {}) : text_(std::move(text)) {}
    std::string Text() const override { return text_; }
    void SetText(std::string_view text) override { text_ = std::string(text); }
    int32_t IntValue() const override { return static_cast<int32_t>(numbers::LeadingInt(text_)); }
    void SetIntValue(int32_t value) override { text_ = numbers::FormatInt(value); }

private:
    std::string text_;
};

class TypedInputTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The pointer stays with the tests so that they can switch units and formats between
        // reads. The readers look at the same settings through the current document.
        settings = NewDocument()->itsDocState;
        settings->unitSystem = kUnitSystemImperial;
        settings->imperialReadoutFormat = 112;  // sixteenths, feet and inches, fractions
        settings->metricReadoutFormat = 2;      // centimetres
        settings->angleReadoutFormat = 2;
    }

    // Reads a text as if it had just been typed, through a field that lives only for this call.
    float Length(const char* text)
    {
        FakeField field(text);
        return GetFloatItem(&field);
    }

    DocState* settings = nullptr;
};

TEST_F(TypedInputTest, ImperialLengths)
{
    // Lengths come out in inches. Two plain numbers are feet and inches, so "5 6" is 5 * 12 + 6 =
    // 66, and a hyphen after the feet only separates. A leading minus covers the whole length: -5'
    // 6" is -66. A fraction such as 1/3 is dropped and leaves the whole inches. Text that isn't a
    // finite number reads as zero, as does 1e999, which is too large for a double.
    const struct {
        const char* text;
        float inches;
    } cases[] = {
        {"66", 66.0f},          {"5' 6\"", 66.0f},   {"5'-6\"", 66.0f},  {"5 6", 66.0f},      {"5' 6", 66.0f},
        {"5'", 60.0f},          {"5.5'", 66.0f},     {"6 1/2\"", 6.5f},  {"6\" 1/2", 6.5f},   {"5' 6 1/2\"", 66.5f},
        {"5 6 1/2", 66.5f},     {"6 1/3", 6.0f},     {"1/2 6", 0.0f},    {"-5' 6\"", -66.0f}, {"-1/2", -0.5f},
        {"6.03", 6.0f},         {"", 0.0f},          {"abc", 0.0f},      {"1/2", 0.5f},       {"5'-6 1/2\"", 66.5f},
        {"6\" 1/2 9 9", 0.0f},  // three tokens with a fraction before the third
        {"5 6 1/2 junk", 66.5f},  // tokens after the third are ignored
        {"  12  ", 12.0f},      {"inf", 0.0f},       {"nan", 0.0f},      {"1e999", 0.0f},
    };
    // Exact comparison works because each expected value is a whole number or a half, which a
    // float holds exactly.
    for (const auto& c : cases)
        EXPECT_EQ(Length(c.text), c.inches) << '"' << c.text << '"';
}

TEST_F(TypedInputTest, MetricLengths)
{
    settings->unitSystem = kUnitSystemMetric;
    // A bare number takes the readout unit, here centimetres: 250 cm is 2.5 m, and 2.5 * 39.37 =
    // 98.425 inches. A typed unit overrides it. With a point as the decimal sign, "2,5 m" stops at
    // the comma and reads as 2 m.
    const struct {
        const char* text;
        float inches;
    } cases[] = {{"250", 98.425f},        {"2.5 m", 98.425f}, {"2500 mm", 98.425f}, {"250cm", 98.425f},
                 {"-250", -98.425f},      {"2,5 m", 2.0f * 39.37f}, {"", 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Length(c.text), c.inches) << '"' << c.text << '"';

    settings->metricReadoutFormat = 1;  // metres without a unit typed
    EXPECT_FLOAT_EQ(Length("2.5"), 98.425f);
    // Format 4 takes a bare number as millimetres, so 2500 is again 2.5 m.
    settings->metricReadoutFormat = 4;
    EXPECT_FLOAT_EQ(Length("2500"), 98.425f);

    ScopedGlobal<std::string> comma(gDecimalSeparator, ",");
    // The text that read as 2 m above now reads as 2.5 m.
    EXPECT_FLOAT_EQ(Length("2,5 m"), 98.425f);
}

TEST_F(TypedInputTest, LongTextsAreCut)
{
    // The two halves place the cut between the 252nd and the 260th character: digits ending at the
    // former are read, digits starting after the latter are lost and leave only blanks.
    std::string text(300, ' ');
    text.replace(250, 2, "12");  // ends before the cut
    EXPECT_EQ(Length(text.c_str()), 12.0f);
    text.assign(300, ' ');
    text.replace(260, 2, "12");  // lies past it
    EXPECT_EQ(Length(text.c_str()), 0.0f);
}

TEST_F(TypedInputTest, WithoutFieldOrDocumentReadsZero)
{
    EXPECT_EQ(GetFloatItem(nullptr), 0.0f);
    EXPECT_EQ(GetFloatAngleItem(nullptr, false), 0.0f);
    EXPECT_EQ(GetFloatPitchItem(nullptr), 0.0f);
    EXPECT_EQ(GetFloatPitchAngleItem(nullptr), 0.0f);
    EXPECT_EQ(GetLongItem(nullptr), 0);
    // Without a document there are no unit settings, so lengths and pitches read zero even though
    // the field holds a number.
    gCurDocument = nullptr;
    FakeField field("66");
    EXPECT_EQ(GetFloatItem(&field), 0.0f);
    EXPECT_EQ(GetFloatPitchItem(&field), 0.0f);
    EXPECT_EQ(GetFloatAngleItem(&field, false), 66.0f);  // angles need no document
    // The field held "66" before, so the empty text shows that the writer clears it when there is
    // no document to format by.
    SetFloatItem(&field, 12.0f);
    EXPECT_EQ(field.Text(), "");
    SetFloatItem(nullptr, 12.0f);
}

TEST_F(TypedInputTest, Fractions)
{
    // The first text gives the whole inches and the second the fraction; the inch mark after it is
    // skipped.
    EXPECT_EQ(TokenizeInches("6", "1/2\""), 6.5f);
    EXPECT_EQ(TokenizeInches("1/2"), 0.5f);
    EXPECT_EQ(TokenizeInches("1/2", "6"), 0.5f);  // a fraction first takes no second text
    // The sign of the whole number covers the fraction too: -(6 + 1/2), not -6 + 1/2.
    EXPECT_EQ(TokenizeInches("-6", "1/2"), -6.5f);
    EXPECT_EQ(TokenizeInches("6", "1/3"), 6.0f);
    EXPECT_EQ(TokenizeInches("6", "7"), 6.0f);  // no denominator, no fraction
    EXPECT_EQ(TokenizeInches("6"), 6.0f);
    // Values outside the range are moved to the nearer end, and values inside come back unchanged.
    EXPECT_EQ(NormalizeInputToBounds(-1.0f, 0.0f, 10.0f), 0.0f);
    EXPECT_EQ(NormalizeInputToBounds(11.0f, 0.0f, 10.0f), 10.0f);
    EXPECT_EQ(NormalizeInputToBounds(5.0f, 0.0f, 10.0f), 5.0f);
}

TEST_F(TypedInputTest, Angles)
{
    // A second number counts as minutes, 30 of them being half a degree. 75 is too many for
    // minutes and is dropped, as is a third number, and degreesOnly ignores everything after the
    // degrees. The literal with \xBC is split in two because a hex escape would otherwise take in
    // the digits 30 that follow.
    const struct {
        const char* text;
        bool degreesOnly;
        float degrees;
    } cases[] = {{"45", false, 45.0f},      {"45\xBC" "30'", false, 45.5f}, {"45 75", false, 45.0f},
                 {"45 30", true, 45.0f},    {"-45 30", false, -44.5f},      {"45 30 15", false, 45.5f},
                 {"12.5\xBC", false, 12.5f}, {"", false, 0.0f},              {"45\"30", false, 45.5f}};
    for (const auto& c : cases) {
        FakeField field(c.text);
        EXPECT_EQ(GetFloatAngleItem(&field, c.degreesOnly), c.degrees) << c.text;
    }
    ScopedGlobal<std::string> comma(gDecimalSeparator, ",");
    FakeField field("12,5");
    EXPECT_EQ(GetFloatAngleItem(&field, false), 12.5f);
}

TEST_F(TypedInputTest, Pitches)
{
    FakeField field("6 1/2");
    EXPECT_EQ(GetFloatPitchItem(&field), 6.5f);
    field.SetText("6.03");
    EXPECT_EQ(GetFloatPitchItem(&field), 6.0f);
    field.SetText("45");
    // The angle becomes a rise over a run of 12: the tangent of 45 degrees is 1, which gives 12.
    EXPECT_EQ(GetFloatPitchAngleItem(&field), 12.0f);

    settings->unitSystem = kUnitSystemMetric;
    field.SetText("5");
    // In metric a pitch is typed as the rise over 10 but kept as the rise over 12, so 5 becomes 5
    // * 12 / 10 = 6.
    EXPECT_FLOAT_EQ(GetFloatPitchItem(&field), 6.0f);
    field.SetText("10");
    EXPECT_FLOAT_EQ(GetFloatPitchItem(&field), 12.0f);
}

TEST_F(TypedInputTest, WritersShowReadouts)
{
    FakeField field;
    // 30.3 is 2 feet and 6.3 inches. 0.3 of an inch is 4.8 sixteenths, which rounds to 5/16.
    SetFloatItem(&field, 30.3f);
    EXPECT_EQ(field.Text(), "2'-6 5/16\"");
    SetFloatAngleItem(&field, 45.5f, false);
    EXPECT_EQ(field.Text(), "45.5\xBC");
    // The last argument leaves out the degree mark.
    SetFloatAngleItem(&field, 45.5f, true);
    EXPECT_EQ(field.Text(), "45.5");
    SetFloatPitchItem(&field, 6.5f);
    EXPECT_EQ(field.Text(), "6 1/2");
    SetFloatPitchAngleItem(&field, 12.0f);
    EXPECT_EQ(field.Text(), "45\xBC");
    SetLongItem(&field, -42);
    EXPECT_EQ(GetLongItem(&field), -42);
}

// Every imperial readout reads back as the value it shows.
TEST_F(TypedInputTest, ImperialReadoutsReadBack)
{
    for (int code = 0; code <= 17; ++code) {
        settings->imperialReadoutFormat = ImperialBitsForCode(code);
        const int steps = StepsPerInchOfCode(code);
        // The values sit around the places where feet carry over: 11 is still inches only, 12 is
        // one foot, and 143 is 11 feet 11 inches.
        for (int whole : {0, 1, 5, 11, 12, 30, 143, 1000}) {
            for (int step = 0; step < steps; ++step) {
                for (float sign : {1.0f, -1.0f}) {
                    // Only values that lie on a step of the format are tried. Anything finer would
                    // be rounded when written and could not come back equal.
                    const float inches = sign * (static_cast<float>(whole) + static_cast<float>(step) / steps);
                    FakeField field;
                    SetFloatItem(&field, inches);
                    EXPECT_EQ(GetFloatItem(&field), inches) << "code " << code << " text " << field.Text();
                }
            }
        }
    }
}

TEST_F(TypedInputTest, MetricReadoutsReadBack)
{
    settings->unitSystem = kUnitSystemMetric;
    const struct {
        int16_t bits;
        float tolerance;  // half the last digit shown, in inches
    } formats[] = {{1, 0.00005f * 39.37f}, {2, 0.005f * 0.3937f}, {4, 0.05f * 0.03937f}};
    for (const auto& f : formats) {
        settings->metricReadoutFormat = f.bits;
        for (float inches : {0.0f, 1.0f, 30.3f, -30.3f, 98.425f, 1234.5f}) {
            FakeField field;
            SetFloatItem(&field, inches);
            // Writing rounds to the last digit shown, so the value may be off by half of it. The
            // extra 1 percent leaves room for float rounding.
            EXPECT_NEAR(GetFloatItem(&field), inches, f.tolerance * 1.01f) << field.Text();
        }
        ScopedGlobal<std::string> comma(gDecimalSeparator, ",");
        FakeField field;
        SetFloatItem(&field, 30.3f);
        // Checks that the writer really used the comma; otherwise reading back would prove nothing
        // about the separator.
        EXPECT_NE(field.Text().find(','), std::string::npos);
        EXPECT_NEAR(GetFloatItem(&field), 30.3f, f.tolerance * 1.01f) << field.Text();
    }
}

TEST_F(TypedInputTest, PitchAndAngleReadoutsReadBack)
{
    for (int code : {0, 4, 9, 13, 17}) {
        settings->imperialReadoutFormat = ImperialBitsForCode(code);
        for (float pitch : {0.5f, 4.0f, 6.5f, 12.0f, 18.0f}) {
            // A format in whole inches can't show a pitch such as 6.5, so there is nothing to read
            // back.
            if (StepsPerInchOfCode(code) == 1 && pitch != std::floor(pitch))
                continue;
            FakeField field;
            SetFloatPitchItem(&field, pitch);
            EXPECT_EQ(GetFloatPitchItem(&field), pitch) << field.Text();
        }
    }
    for (int16_t format : {0, 1, 2, 3, 4}) {
        settings->angleReadoutFormat = format;
        for (float degrees : {0.0f, 22.5f, 45.0f, 89.0f}) {
            // Angle format 0 is tried with whole degrees only, so 22.5 is left out.
            if (format == 0 && degrees != std::floor(degrees))
                continue;
            FakeField field;
            SetFloatAngleItem(&field, degrees, false);
            // Reading with degreesOnly means that 22.5 has to come back from the first number
            // alone, without help from a minutes part.
            EXPECT_EQ(GetFloatAngleItem(&field, true), degrees) << field.Text();
        }
    }
}

TEST_F(TypedInputTest, MultiSelectionBlanksDifferingValues)
{
    FakeField field;
    // The last argument marks the first object of a selection and writes its value. Later calls
    // only compare: a difference of 0.0003 counts as equal and keeps the text, while 0.01 blanks
    // the field.
    UpdatePropertiesFloat(&field, 12.0f, true);
    UpdatePropertiesFloat(&field, 12.0003f, false);
    EXPECT_EQ(field.Text(), "1'-0\"");
    UpdatePropertiesFloat(&field, 12.01f, false);
    EXPECT_EQ(field.Text(), "");
    // Once blank it stays blank, even for a value near what an empty field reads.
    UpdatePropertiesFloat(&field, 0.0f, false);
    EXPECT_EQ(field.Text(), "");
    UpdatePropertiesFloat(&field, 6.0f, true);  // a new selection starts over
    EXPECT_EQ(field.Text(), "6\"");

    UpdatePropertiesFloatPitch(&field, 6.0f, true);
    // Pitches have a wider tolerance than lengths: a difference of 0.004 still counts as the same.
    UpdatePropertiesFloatPitch(&field, 6.004f, false);
    EXPECT_EQ(field.Text(), "6");
    UpdatePropertiesFloatPitch(&field, 6.5f, false);
    EXPECT_EQ(field.Text(), "");

    UpdatePropertiesFloatPitchAngle(&field, 12.0f, true);
    UpdatePropertiesFloatPitchAngle(&field, 12.0f, false);
    EXPECT_EQ(field.Text(), "45\xBC");
    UpdatePropertiesFloatPitchAngle(&field, 6.0f, false);
    EXPECT_EQ(field.Text(), "");

    // For angles the third argument leaves out the degree mark and the fourth starts the
    // selection. 0.00001 of a degree is let through, 0.001 is not.
    UpdatePropertiesFloatAngle(&field, 30.0f, true, true);
    EXPECT_EQ(field.Text(), "30");
    UpdatePropertiesFloatAngle(&field, 30.00001f, true, false);
    EXPECT_EQ(field.Text(), "30");
    UpdatePropertiesFloatAngle(&field, 30.001f, true, false);
    EXPECT_EQ(field.Text(), "");

    UpdatePropertiesLong(&field, 7, true);
    UpdatePropertiesLong(&field, 7, false);
    EXPECT_EQ(field.Text(), "7");
    UpdatePropertiesLong(&field, 8, false);
    EXPECT_EQ(field.Text(), "");
    // An empty field has no leading integer, so the 0 must not be taken for a match and written.
    UpdatePropertiesLong(&field, 0, false);
    EXPECT_EQ(field.Text(), "");

    // A missing field is ignored, both when a selection starts and when it continues.
    UpdatePropertiesFloat(nullptr, 1.0f, true);
    UpdatePropertiesLong(nullptr, 1, false);
}

// The checked readers take what the readouts write and every unit they know,
// and refuse the rest with its reason, never a guessed value.
TEST_F(TypedInputTest, CheckedLengthsTakeKnownUnitsAndRefuseTheRest)
{
    // The limit in inches. 31 m is 31 * 39.37 = 1220.47 and falls just outside it.
    constexpr double kRange = 1200.0;
    // A refused text has no inches and names its reason. Units may be mixed and don't depend on
    // the unit system: 12 ft 3 in is 147 in metric too. A bare number after a metric unit, a unit
    // before its number and a zero denominator are refused. Numbers too large for a float or even
    // a double count as out of range, not as unreadable.
    const struct {
        int16_t units;
        const char* separator;
        const char* text;
        std::optional<double> inches;
        TypedRefusal refusal;
    } cases[] = {
        {kUnitSystemImperial, ".", "66", 66.0, TypedRefusal::kNone},
        {kUnitSystemImperial, ".", "5'-6 1/2\"", 66.5, TypedRefusal::kNone},
        {kUnitSystemImperial, ".", "5 6 1/2", 66.5, TypedRefusal::kNone},
        {kUnitSystemImperial, ".", "12 ft 3 in", 147.0, TypedRefusal::kNone},
        {kUnitSystemImperial, ".", "-2 FT", -24.0, TypedRefusal::kNone},
        {kUnitSystemImperial, ".", "2 m", 78.74, TypedRefusal::kNone},
        {kUnitSystemImperial, ".", "2 m 50 cm", 98.425, TypedRefusal::kNone},
        {kUnitSystemMetric, ".", "250", 98.425, TypedRefusal::kNone},  // the readout unit, cm
        {kUnitSystemMetric, ".", "12 ft 3 in", 147.0, TypedRefusal::kNone},
        {kUnitSystemMetric, ".", "1500 mm", 59.055, TypedRefusal::kNone},
        {kUnitSystemMetric, ",", "2,5 m", 98.425, TypedRefusal::kNone},
        {kUnitSystemMetric, ".", "2,5 m", std::nullopt, TypedRefusal::kNotANumber},
        {kUnitSystemMetric, ".", "abc", std::nullopt, TypedRefusal::kNotANumber},
        {kUnitSystemMetric, ".", "3 km", std::nullopt, TypedRefusal::kUnknownUnit},
        {kUnitSystemMetric, ".", "1e40", std::nullopt, TypedRefusal::kOutOfRange},
        {kUnitSystemMetric, ".", "1e400", std::nullopt, TypedRefusal::kOutOfRange},
        {kUnitSystemMetric, ".", "31 m", std::nullopt, TypedRefusal::kOutOfRange},
        {kUnitSystemMetric, ".", "   ", std::nullopt, TypedRefusal::kEmpty},
        {kUnitSystemMetric, ".", "-", std::nullopt, TypedRefusal::kNotANumber},
        {kUnitSystemMetric, ".", "2 m 3", std::nullopt, TypedRefusal::kNotANumber},
        {kUnitSystemImperial, ".", "1/0\"", std::nullopt, TypedRefusal::kNotANumber},
        {kUnitSystemImperial, ".", "m 2", std::nullopt, TypedRefusal::kNotANumber},
        {kUnitSystemImperial, ".", "2 # 3", std::nullopt, TypedRefusal::kNotANumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        settings->unitSystem = c.units;
        ScopedGlobal<std::string> separator(gDecimalSeparator, c.separator);
        // The text goes in directly, without a field. The settings and the separator have to be
        // set before this call, since they decide what a bare number and a comma mean.
        const TypedReading reading = ReadTypedLength(c.text, -kRange, kRange);
        EXPECT_EQ(reading.refusal, c.refusal);
        // Stops the test on a mismatch, because the value is dereferenced below and must exist by
        // then.
        ASSERT_EQ(reading.value.has_value(), c.inches.has_value());
        if (c.inches) {
            EXPECT_NEAR(*reading.value, *c.inches, 1e-6);
        }
    }
    // The refusal carries the unit as typed, so a message can name it. The unit is reported
    // although 3 also lies outside the range of 0 to 1.
    EXPECT_EQ(ReadTypedLength("3 km", 0, 1).unit, "km");
}

// Every readout the program writes reads back through the checked reader.
TEST_F(TypedInputTest, CheckedLengthsReadBackTheReadouts)
{
    for (const int16_t units : {kUnitSystemImperial, kUnitSystemMetric}) {
        settings->unitSystem = units;
        for (const float inches : {0.0f, 0.5f, 66.5f, -147.25f, 1000.0f}) {
            SCOPED_TRACE(inches);
            FakeField field;
            SetFloatItem(&field, inches);
            const TypedReading reading = ReadTypedLength(field.Text(), -1e6, 1e6);
            ASSERT_TRUE(reading.value.has_value()) << field.Text();
            // The metric readout shows hundredths of a centimetre, so up to 0.005 cm, about 0.002
            // inches, may be lost in writing.
            EXPECT_NEAR(*reading.value, inches, 0.01);
        }
    }
}

TEST_F(TypedInputTest, CheckedAnglesAndNumbers)
{
    EXPECT_NEAR(*ReadTypedAngle("45\xBC 30'", 0, 360).value, 45.5, 1e-9);
    EXPECT_NEAR(*ReadTypedAngle("-12.5", -360, 360).value, -12.5, 1e-9);
    // 70 can't be minutes. GetFloatAngleItem drops such a number and keeps the degrees, but the
    // checked reader refuses the whole text.
    EXPECT_EQ(ReadTypedAngle("45 70", 0, 360).refusal, TypedRefusal::kNotANumber);
    EXPECT_EQ(ReadTypedAngle("45 ft", 0, 360).refusal, TypedRefusal::kUnknownUnit);
    EXPECT_EQ(ReadTypedAngle("400", 0, 360).refusal, TypedRefusal::kOutOfRange);
    FakeField angle;
    SetFloatAngleItem(&angle, 33.25f, false);
    // The written text ends in the degree mark, which the checked reader has to accept.
    EXPECT_NEAR(*ReadTypedAngle(angle.Text(), 0, 360).value, 33.25, 1e-4);

    EXPECT_EQ(*ReadTypedNumber("200", 5, 500, true).value, 200.0);
    // A percent sign may follow a number; other units such as px are refused.
    EXPECT_EQ(*ReadTypedNumber("150 %", 5, 500, false).value, 150.0);
    EXPECT_EQ(ReadTypedNumber("-7", 5, 500, true).refusal, TypedRefusal::kOutOfRange);
    // The last argument asks for a whole number. 7.5 lies within 5 to 500, so the refusal is about
    // the fraction and not the range.
    EXPECT_EQ(ReadTypedNumber("7.5", 5, 500, true).refusal, TypedRefusal::kNotWhole);
    EXPECT_EQ(ReadTypedNumber("7 px", 5, 500, true).refusal, TypedRefusal::kUnknownUnit);
    EXPECT_EQ(ReadTypedNumber("7 8", 5, 500, true).refusal, TypedRefusal::kNotANumber);
}

}  // namespace
