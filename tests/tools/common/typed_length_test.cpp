/*
 * Exercises ConvertStrToInches, which turns typed text into inches by the current document's unit
 * system and readout format. SetUp opens an imperial document that reads in sixteenths, and the
 * tests change those settings or the decimal separator before they convert, because the function
 * takes them from shared state and not as arguments. Imperial text may mix feet, inches and a
 * fraction and is rounded to the readout step. Metric text goes by its suffix or, without one, by
 * the readout unit. Text without a finite result gives 0.
 */
#include "tools/common/typed_length.h"

#include "engine/model/doc_state.h"
#include "engine/model/globals.h"
#include "engine/model/readouts.h"
#include "tests/support/comma_locale.h"
#include "tests/support/engine_fixture.h"

#include <cmath>
#include <string>

namespace {

constexpr int16_t kSixteenthsFeetAndFractions = kReadoutStepSixteenth | kReadoutFeetAndInches | kReadoutFractions;
constexpr int16_t kMetreReadout = 1;
constexpr int16_t kCentimetreReadout = 2;

class TypedLengthTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        settings = NewDocument()->itsDocState;
        settings->unitSystem = kUnitSystemImperial;
        settings->imperialReadoutFormat = kSixteenthsFeetAndFractions;
        settings->metricReadoutFormat = kCentimetreReadout;
    }

    DocState* settings = nullptr;
};

struct ImperialCase {
    const char* typed;
    float inches;
};

// The imperial table, then what may never reach a record.
constexpr ImperialCase kImperial[] = {
    {"6", 6.0f},          {"5'", 60.0f},       {"5' 6", 66.0f},       {"5 6", 66.0f},
    {"5-6", 66.0f},       {"5'-6\"", 66.0f},   {"6 1/2", 6.5f},       {"1/2", 0.5f},
    {"5' 1/2", 60.5f},    {"5' 6 1/2", 66.5f}, {"-5' 6", -66.0f},     {"6 1/3", 6.0f},
    {"1/2 3", 0.0f},      {"5.5", 5.5f},       {"6.03", 6.0f},        {"5 6 1/2 7", 66.5f},
    {"", 0.0f},           {"abc", 0.0f},       {"nan", 0.0f},         {"inf", 0.0f},
    {"-inf", 0.0f},       {"1e39", 0.0f},      {"1e40", 0.0f},        {"3e37'", 0.0f},
};

// "6.03" is 96.48 sixteenths and rounds to 96, which is 6.0. "6 1/3" also gives 6.0 and not
// 6.3125, so the third is dropped and not rounded. "3e37'" still fits a float as feet, but times
// 12 it is 3.6e38, past the largest float of about 3.4e38, so it gives 0.
TEST_F(TypedLengthTest, ImperialTokensAtSixteenths)
{
    for (const ImperialCase& c : kImperial)
        EXPECT_EQ(ConvertStrToInches(c.typed), c.inches) << '"' << c.typed << '"';
}

TEST_F(TypedLengthTest, ImperialLengthsRoundToTheReadoutStep)
{
    const struct {
        int16_t step;
        const char* typed;
        float inches;
    } cases[] = {{kReadoutStepWhole, "6.4", 6.0f},  {kReadoutStepWhole, "-6.6", -7.0f},
                 {kReadoutStepHalf, "6.3", 6.5f},   {kReadoutStepFourth, "6.3", 6.25f},
                 {kReadoutStepEighth, "6.2", 6.25f}};
    // The nearest multiple of the step is taken: 6.3 is 12.6 halves, so 13 halves or 6.5, but 25.2
    // fourths, so 25 fourths or 6.25.
    for (const auto& c : cases) {
        settings->imperialReadoutFormat = static_cast<int16_t>(c.step | kReadoutFeetAndInches | kReadoutFractions);
        EXPECT_EQ(ConvertStrToInches(c.typed), c.inches) << '"' << c.typed << "\" step " << c.step;
    }
}

TEST_F(TypedLengthTest, MetricBySuffixReadoutUnitAndSeparator)
{
    settings->unitSystem = kUnitSystemMetric;
    const struct {
        const char* typed;
        int16_t readout;
        const char* separator;
        float inches;
    } cases[] = {
        {"2.5 m", kCentimetreReadout, ".", 98.425f},  {"2.5 m", kMetreReadout, ",", 98.425f},
        {"25 cm", kMetreReadout, ".", 9.8425f},       {"250 mm", kMetreReadout, ".", 9.8425f},
        {"25", kCentimetreReadout, ".", 9.8425f},     {"25", kMetreReadout, ".", 984.25f},
        {"2,5 m", kCentimetreReadout, ",", 98.425f},  {"2,5 m", kCentimetreReadout, "", 98.425f},
        {"2,5 m", kCentimetreReadout, ".", 78.74f},   {"-25 cm", kCentimetreReadout, ".", -9.8425f},
        {"", kCentimetreReadout, ".", 0.0f},          {"abc", kCentimetreReadout, ".", 0.0f},
        {"nan m", kCentimetreReadout, ".", 0.0f},     {"inf", kCentimetreReadout, ".", 0.0f},
        {"-inf", kCentimetreReadout, ".", 0.0f},      {"1e39", kCentimetreReadout, ".", 0.0f},
        {"1e38 m", kCentimetreReadout, ".", 0.0f},  // a float, but not once in inches
    };
    // The process locale must not decide how numbers read.
    ScopedCommaLocale commaLocale;
    // If the comma locale were not in force, the cases could pass without showing that the locale
    // is ignored.
    ASSERT_TRUE(commaLocale.Active());
    for (const auto& c : cases) {
        settings->metricReadoutFormat = c.readout;
        ScopedGlobal<std::string> separator(gDecimalSeparator, c.separator);
        // A metre counts as 39.37 inches, so 2.5 m is 98.425. With a point as separator, "2,5 m"
        // stops at the comma and gives 2 * 39.37 = 78.74. The tolerance leaves room for the float
        // spacing of about 6e-5 near 984.25.
        EXPECT_NEAR(ConvertStrToInches(c.typed), c.inches, 1e-4)
            << '"' << c.typed << "\" readout " << c.readout << " separator \"" << c.separator << '"';
    }
}

TEST_F(TypedLengthTest, NoDocumentReadsZero)
{
    ScopedGlobal<DocumentModel*> none(gCurDocument, nullptr);
    EXPECT_EQ(ConvertStrToInches("5' 6"), 0.0f);
}

// The caller's text is read, never written; what a field would cut is
// ignored, however long the text.
TEST_F(TypedLengthTest, LongTextIsCutNotOverrun)
{
    const std::string typed = "5'-6\"" + std::string(4000, ' ') + "7";
    const std::string before = typed;
    EXPECT_EQ(ConvertStrToInches(typed), 66.0f);
    EXPECT_EQ(typed, before);
    EXPECT_EQ(ConvertStrToInches(std::string(300, '9')), 0.0f);  // 254 nines: no finite float
}

}  // namespace
