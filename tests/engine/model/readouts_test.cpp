/*
 * Pins down how lengths, pitches and angles become text, and how values are rounded and clamped to
 * the step the document shows. Two layers are tested: fixed layouts that take a format code, and
 * document-driven functions that decode format bits from the current document's settings and then
 * pick a layout. The fixture makes an imperial document showing feet, fractions and sixteenths,
 * and tests change its settings through the shared pointer. Most expectations are exact strings or
 * floats, so ties, carries and signs all matter.
 */
#include "engine/model/doc_state.h"
#include "engine/model/globals.h"
#include "engine/model/readouts.h"
#include "tests/engine/model/readout_formats.h"
#include "tests/support/comma_locale.h"
#include "tests/support/engine_fixture.h"

#include <cmath>
#include <limits>

namespace {

class ReadoutsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        settings = NewDocument()->itsDocState;
        settings->unitSystem = kUnitSystemImperial;
        settings->imperialReadoutFormat = 112;
        settings->metricReadoutFormat = 1;
        settings->angleReadoutFormat = 2;
    }

    // Takes the code outright, so unlike Length it does not depend on the document's format bits.
    // The stale text would show in an exact comparison if the converter appended instead of
    // replacing.
    std::string Imperial(float inches, int code)
    {
        std::string text = "stale";
        ConvertInchesToImperialStr(inches, &text, code);
        return text;
    }
    std::string Length(float inches)
    {
        std::string text;
        ConvertInchesToStr(inches, &text);
        return text;
    }

    DocState* settings = nullptr;
};

TEST_F(ReadoutsTest, ImperialCodesTable)
{
    // For 30.3 in sixteenths, 0.3 * 16 = 4.8 rounds to 5/16; in eighths 2.4 rounds to 2/8, which
    // reduces to 1/4. Whole-inch codes round a half away from zero, so -6.5 reads -7. Codes
    // outside 0 to 17, here 99 and -1, read as 17.
    const struct {
        int code;
        const char* of30_3;
        const char* ofMinus6_5;
    } cases[] = {
        {0, "2'-6\"", "-7\""},           {1, "2'-6 1/2\"", "-6 1/2\""},   {2, "2'-6 1/4\"", "-6 1/2\""},
        {3, "2'-6 1/4\"", "-6 1/2\""},   {4, "2'-6 5/16\"", "-6 1/2\""},  {5, "30\"", "-7\""},
        {6, "30 1/2\"", "-6 1/2\""},     {7, "30 1/4\"", "-6 1/2\""},     {8, "30 1/4\"", "-6 1/2\""},
        {9, "30 5/16\"", "-6 1/2\""},    {10, "2'-6.5\"", "-6.5\""},      {11, "2'-6.25\"", "-6.5\""},
        {12, "2'-6.25\"", "-6.5\""},     {13, "2'-6.3125\"", "-6.5\""},   {14, "30.5\"", "-6.5\""},
        {15, "30.25\"", "-6.5\""},       {16, "30.25\"", "-6.5\""},       {17, "30.3125\"", "-6.5\""},
        {99, "30.3125\"", "-6.5\""},     {-1, "30.3125\"", "-6.5\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Imperial(30.3f, c.code), c.of30_3) << "code " << c.code;
        EXPECT_EQ(Imperial(-6.5f, c.code), c.ofMinus6_5) << "code " << c.code;
    }
}

TEST_F(ReadoutsTest, ImperialCornerCases)
{
    // Feet are split from the size of the value and the sign goes in front, so -30.3 mirrors 30.3.
    // A value rounding to zero keeps its minus in the decimal codes 13 and 17 but not in
    // whole-inch code 0.
    const struct {
        float inches;
        int code;
        const char* text;
    } cases[] = {
        {11.97f, 0, "1'-0\""},   // rounds up into the feet
        {11.8f, 1, "1'-0\""},    // the fraction rounds to 2/2 and carries
        {11.8f, 10, "1'-0\""},
        {6.25f, 6, "6\""},       // ties go to the even step
        {6.75f, 6, "7\""},
        {144.0f, 9, "144\""},    // no fraction on a whole value
        {144.0f, 4, "12'-0\""},
        {0.5f, 4, "1/2\""},      // below one inch only the fraction
        {-0.5f, 4, "-1/2\""},
        {-0.5f, 9, "-1/2\""},
        {-0.01f, 17, "-0\""},    // the sign stays on a zero
        {-0.01f, 13, "-0\""},
        {-0.01f, 0, "0\""},
        {-30.3f, 4, "-2'-6 5/16\""},
        {-30.3f, 13, "-2'-6.3125\""},
        {12.0f, 0, "1'-0\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Imperial(c.inches, c.code), c.text) << c.inches << " code " << c.code;
}

TEST_F(ReadoutsTest, ValuesNoIntegerHoldsGiveTextNotCrash)
{
    // Converting a NaN, an infinity or a value as large as 1e30 to an integer is undefined
    // behaviour in C++, so counting feet and steps needs a guard. The wording of the text is left
    // open.
    for (float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f, -1e30f}) {
        for (int code = 0; code <= 17; ++code)
            EXPECT_FALSE(Imperial(v, code).empty()) << v << " code " << code;
    }
}

TEST_F(ReadoutsTest, MetricLayouts)
{
    std::string text;
    // 30.3 inches are 76.962 cm, shown as four digits in each unit. Trailing zeros go, so 39.37
    // inches, just under a metre, read 1 m. Code 7 falls back to millimetres.
    const struct {
        float inches;
        int code;
        const char* text;
    } cases[] = {{30.3f, 0, "0.7696 m"}, {30.3f, 1, "76.96 cm"}, {30.3f, 2, "769.6 mm"}, {30.3f, 7, "769.6 mm"},
                 {100.0f, 0, "2.54 m"},  {39.37f, 0, "1 m"},     {0.0f, 1, "0 cm"},      {-39.37f, 1, "-100 cm"}};
    for (const auto& c : cases) {
        ConvertInchesToMetricStr(c.inches, &text, c.code);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(ReadoutsTest, DocumentSettingsChooseTheLayout)
{
    EXPECT_EQ(Length(30.3f), "2'-6 5/16\"");
    settings->unitSystem = kUnitSystemMetric;
    EXPECT_EQ(Length(30.3f), "0.7696 m");
    // The setting holds bits 1, 2 and 4, where ConvertInchesToMetricStr takes codes 0, 1 and 2 for
    // the same units.
    settings->metricReadoutFormat = 2;
    EXPECT_EQ(Length(30.3f), "76.96 cm");
    settings->metricReadoutFormat = 4;
    EXPECT_EQ(Length(30.3f), "769.6 mm");
}

TEST_F(ReadoutsTest, UserSeparatorTurnsPointsIntoCommas)
{
    settings->unitSystem = kUnitSystemMetric;
    // The process locale has no say; only the user's preference does.
    {
        ScopedCommaLocale commaLocale;
        ASSERT_TRUE(commaLocale.Active());
        EXPECT_EQ(Length(30.3f), "0.7696 m");
    }
    {
        ScopedGlobal<std::string> comma(gDecimalSeparator, ",");
        EXPECT_EQ(Length(30.3f), "0,7696 m");
        std::string text;
        ConvertAngleToStr(45.5f, &text);
        EXPECT_EQ(text, "45,5\xBC");
        ConvertPitchToStr(4.5f, &text);
        EXPECT_EQ(text, "3,75");
        // The fixed layouts leave the rule to their callers.
        ConvertInchesToMetricStr(30.3f, &text, 0);
        EXPECT_EQ(text, "0.7696 m");
    }
    ResetEngineGlobals();
    EXPECT_EQ(gDecimalSeparator, ".");
}

TEST_F(ReadoutsTest, WithoutDocumentTextsStayAsTheyWere)
{
    gCurDocument = nullptr;
    std::string text = "kept";
    ConvertInchesToStr(30.3f, &text);
    ConvertPitchToStr(6.0f, &text);
    ConvertAngleToStr(45.0f, &text);
    EXPECT_EQ(text, "kept");
    // Without a document the decoders give the same codes as format bits of 0 do: decimal
    // sixteenths and millimetres.
    EXPECT_EQ(DecodeImperialReadoutFormat(), 17);
    EXPECT_EQ(DecodeMetricReadoutFormat(), 2);
    EXPECT_EQ(ConvertAngleToPitch(45.0f), 0.0f);
    ConvertInchesToStr(1.0f, nullptr);  // no text: nothing happens
}

TEST_F(ReadoutsTest, ReadoutBitsFoldIntoCodes)
{
    for (int code = 0; code <= 17; ++code) {
        settings->imperialReadoutFormat = ImperialBitsForCode(code);
        EXPECT_EQ(DecodeImperialReadoutFormat(), code);
    }
    // Of several step bits the coarsest wins: 0x26 holds 0x20 for feet, 0x02 for halves and 0x04
    // for fourths, so it gives code 10. No step bit means sixteenths. A whole-inch step makes the
    // fraction bit 0x40 irrelevant, so 0x61 gives 0.
    const struct {
        int16_t bits;
        int code;
    } cases[] = {{112, 4}, {0, 17}, {0x20, 13}, {0x40, 9}, {0x01, 5}, {0x61, 0}, {0x43, 5}, {0x26, 10}, {0x6C, 2}};
    for (const auto& c : cases) {
        settings->imperialReadoutFormat = c.bits;
        EXPECT_EQ(DecodeImperialReadoutFormat(), c.code) << c.bits;
    }
    // The lowest bit wins here too: 3 is 1 + 2 and gives metres.
    const struct {
        int16_t bits;
        int code;
    } metric[] = {{1, 0}, {2, 1}, {4, 2}, {0, 2}, {3, 0}, {6, 1}};
    for (const auto& c : metric) {
        settings->metricReadoutFormat = c.bits;
        EXPECT_EQ(DecodeMetricReadoutFormat(), c.code) << c.bits;
    }
}

TEST_F(ReadoutsTest, Angles)
{
    // The format counts decimals: 3 gives 12.346, while 7 still shows only four. With no decimals
    // the tie 44.5 goes to the even 44. Cutting trailing zeros turns -0.00 into -0.
    const struct {
        int16_t format;
        float degrees;
        const char* text;
    } cases[] = {{2, 45.5f, "45.5\xBC"}, {0, 89.6f, "90\xBC"},     {0, 44.5f, "44\xBC"},   {1, 30.0f, "30\xBC"},
                 {3, 12.3456f, "12.346\xBC"}, {7, 12.34567f, "12.3457\xBC"}, {-1, 1.0f, "1\xBC"}, {2, -0.001f, "-0\xBC"}};
    std::string text;
    for (const auto& c : cases) {
        settings->angleReadoutFormat = c.format;
        ConvertAngleToStr(c.degrees, &text);
        EXPECT_EQ(text, c.text) << c.degrees << " format " << c.format;
    }
}

TEST_F(ReadoutsTest, Pitches)
{
    // Pitches show no feet or inch mark, even with the feet codes: 11.9 in fourths carries (0.9 *
    // 4 = 3.6, rounded to 4) to 12, not to one foot.
    const struct {
        float pitch;
        int code;
        const char* text;
    } cases[] = {{6.5f, 4, "6 1/2"}, {0.5f, 4, "1/2"}, {6.0f, 9, "6"},     {6.5f, 0, "7"},      {6.4f, 5, "6"},
                 {6.3f, 17, "6.3125"}, {6.3f, 10, "6.5"}, {6.3f, 1, "6 1/2"}, {11.9f, 2, "12"}, {6.3f, 99, "6.3125"}};
    std::string text;
    for (const auto& c : cases) {
        ConvertPitchToImperialStr(c.pitch, &text, c.code);
        EXPECT_EQ(text, c.text) << c.pitch << " code " << c.code;
    }
    // The metric form is rise per 10 instead of per 12, so 4.5 becomes 4.5 * 10 / 12 = 3.75.
    ConvertPitchToMetricStr(12.0f, &text);
    EXPECT_EQ(text, "10");
    ConvertPitchToMetricStr(4.5f, &text);
    EXPECT_EQ(text, "3.75");

    ConvertPitchToStr(6.5f, &text);
    EXPECT_EQ(text, "6 1/2");
    settings->unitSystem = kUnitSystemMetric;
    ConvertPitchToStr(12.0f, &text);
    EXPECT_EQ(text, "10");
}

TEST_F(ReadoutsTest, PitchAndAngleConversions)
{
    // The angle is the arctangent of pitch / 12. Pitches outside 0 to 1000 give 0, and so does
    // NaN; 89.4 degrees would be a pitch of about 1146, so it gives 0 on the way back.
    EXPECT_FLOAT_EQ(ConvertPitchToAngle(12.0f), 45.0f);
    EXPECT_EQ(ConvertPitchToAngle(1000.0f), 89.312485f);
    EXPECT_EQ(ConvertPitchToAngle(-0.1f), 0.0f);
    EXPECT_EQ(ConvertPitchToAngle(1000.5f), 0.0f);
    EXPECT_EQ(ConvertPitchToAngle(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(ConvertAngleToPitch(45.0f), 12.0f);
    EXPECT_EQ(ConvertAngleToPitch(89.4f), 0.0f);
    EXPECT_EQ(ConvertAngleToPitch(-1.0f), 0.0f);

    // In an imperial document with sixteenths the two are inverses on the step.
    for (float pitch : {0.0f, 0.5f, 1.0f, 2.5f, 3.0f, 4.0f, 5.0f, 6.0f, 7.25f, 8.0f, 9.0f, 10.0f, 12.0f, 16.0f, 18.0f,
                        24.0f, 36.0f}) {
        // Exact equality holds because the pitch is rounded to a sixteenth, which removes the
        // float error of the tangent.
        EXPECT_EQ(ConvertAngleToPitch(ConvertPitchToAngle(pitch)), pitch) << pitch;
    }
    // Metric documents keep the unrounded pitch.
    settings->unitSystem = kUnitSystemMetric;
    EXPECT_NEAR(ConvertAngleToPitch(ConvertPitchToAngle(7.3f)), 7.3f, 1e-4f);
    // 7.3125 is what rounding to sixteenths would have made of 7.3.
    EXPECT_NE(ConvertAngleToPitch(ConvertPitchToAngle(7.3f)), 7.3125f);
}

TEST_F(ReadoutsTest, NormalizeToTheReadoutStep)
{
    // The value is rounded as a count of steps: 6.04 * 16 = 96.64 becomes 97 / 16 = 6.0625. Ties
    // go to the even step, so 6.5 becomes 6 here although whole-inch text shows 7. Large values
    // must survive: 1e9 * 16 is more than a 32-bit integer holds.
    const struct {
        int16_t bits;
        float in;
        float out;
    } cases[] = {{112, 6.03f, 6.0f},  {112, 6.04f, 6.0625f}, {112, -6.04f, -6.0625f}, {0x01, 6.5f, 6.0f},
                 {0x01, 7.5f, 8.0f},  {0x01, -7.5f, -8.0f},  {0x02, 6.3f, 6.5f},       {0x04, 6.3f, 6.25f},
                 {0x08, 6.3f, 6.25f}, {0x08, 6.99f, 7.0f},   {0x22, 0.2f, 0.0f},       {112, 1e9f, 1e9f}};
    for (const auto& c : cases) {
        settings->imperialReadoutFormat = c.bits;
        float value = c.in;
        NormalizeInputToPrecision(&value);
        EXPECT_EQ(value, c.out) << c.in << " bits " << c.bits;
    }
    // It uses only the step bits, whatever the unit system.
    settings->unitSystem = kUnitSystemMetric;
    settings->imperialReadoutFormat = 0x02;
    float value = 6.3f;
    NormalizeInputToPrecision(&value);
    EXPECT_EQ(value, 6.5f);
    float nan = std::numeric_limits<float>::quiet_NaN();
    NormalizeInputToPrecision(&nan);
    EXPECT_TRUE(std::isnan(nan));
    NormalizeInputToPrecision(nullptr);
}

TEST_F(ReadoutsTest, ConstrainToLimits)
{
    settings->imperialReadoutFormat = 0x62;  // halves
    // A value out of range takes the limit rounded to the readout step: in halves the lower limit
    // 0.3 becomes 0.5, and below, 10.2 becomes 10. A value within the limits stays unrounded, as
    // 3.3 does.
    const struct {
        float in;
        float out;
    } imperial[] = {{0.1f, 0.5f}, {10.7f, 10.0f}, {3.3f, 3.3f}};
    for (const auto& c : imperial) {
        float value = c.in;
        ConstrainValueToLimits(&value, 0.3f, 10.0f);
        EXPECT_EQ(value, c.out) << c.in;
    }
    float value = 10.7f;
    ConstrainValueToLimits(&value, 0.3f, 10.2f);
    EXPECT_EQ(value, 10.0f);

    // Metric documents clamp to the limits exactly as given.
    settings->unitSystem = kUnitSystemMetric;
    value = 0.1f;
    ConstrainValueToLimits(&value, 0.3f, 10.2f);
    EXPECT_EQ(value, 0.3f);
    value = 10.7f;
    ConstrainValueToLimits(&value, 0.3f, 10.2f);
    EXPECT_EQ(value, 10.2f);

    // Limits that make no sense leave the value alone.
    for (auto [lo, hi] : {std::pair{5.0f, 5.0f}, std::pair{6.0f, 5.0f}, std::pair{0.1f, 0.9f}}) {
        value = 100.0f;
        ConstrainValueToLimits(&value, lo, hi);
        EXPECT_EQ(value, 100.0f);
    }
}

TEST_F(ReadoutsTest, FractionHelpers)
{
    // The whole part is passed in and raised on a carry: 0.99 * 16 = 15.84 rounds to 16, so 3
    // becomes 4 with 0/16 left. A zero numerator keeps the denominator 16, while other fractions
    // are reduced.
    const struct {
        double fraction;
        int32_t whole, numerator, denominator;
    } sixteenths[] = {{0.5, 3, 1, 2}, {0.75, 3, 3, 4}, {0.3, 3, 5, 16}, {0.99, 4, 0, 16}, {0.01, 3, 0, 16},
                      {0.03125, 3, 0, 16} /* 0.5/16: tie to even */, {0.09375, 3, 1, 8} /* 1.5/16 */};
    for (const auto& c : sixteenths) {
        // The -9 marks show that numerator and denominator are both written, even for a zero
        // fraction.
        int32_t whole = 3, numerator = -9, denominator = -9;
        ConvertDecimalToSixteenths(c.fraction, &whole, &numerator, &denominator);
        EXPECT_EQ(whole, c.whole) << c.fraction;
        EXPECT_EQ(numerator, c.numerator) << c.fraction;
        EXPECT_EQ(denominator, c.denominator) << c.fraction;
    }
    int32_t whole = 0, numerator = 0, denominator = 0;
    ConvertDecimalToHalves(0.25, &whole, &numerator, &denominator);  // tie to even: 0
    EXPECT_EQ(numerator, 0);
    ConvertDecimalToFourths(0.6, &whole, &numerator, &denominator);
    EXPECT_EQ(numerator * 100 + denominator, 102);  // 2/4 reduces to 1/2
    ConvertDecimalToEighths(0.8, &whole, &numerator, &denominator);
    EXPECT_EQ(numerator * 100 + denominator, 304);  // 6/8 -> 3/4
    ConvertDecimalToSixteenths(0.5, nullptr, &numerator, &denominator);  // nothing happens

    EXPECT_EQ(ConvertFractionToDecimal(5, 16), 0.3125f);
    // Thirds are refused with 0, the same answer a zero denominator gets.
    EXPECT_EQ(ConvertFractionToDecimal(1, 3), 0.0f);
    EXPECT_EQ(ConvertFractionToDecimal(1, 0), 0.0f);
    EXPECT_EQ(ConvertFractionToDecimal(-1, 2), -0.5f);

    // Zeros are cut only after a decimal point, so 100 stays whole, and the point goes too once
    // nothing follows it.
    const struct {
        const char* in;
        const char* out;
    } zeros[] = {{"12.500", "12.5"}, {"3.000", "3"}, {"0.0", "0"}, {"100", "100"}, {"0", "0"}, {"-0.00", "-0"},
                 {"10.05", "10.05"}};
    for (const auto& c : zeros) {
        std::string text = c.in;
        TruncateTrailingZeros(&text);
        EXPECT_EQ(text, c.out);
    }
}

}  // namespace
