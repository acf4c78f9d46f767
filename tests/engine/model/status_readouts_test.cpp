/*
 * Checks the texts that the readout functions put in the status bar. Each test calls a readout and
 * compares the last status call recorded by shell; a zero length clears the bar instead of showing
 * a text. The radius and the width, depth and height readouts divide screen lengths by the zoom of
 * 0.5, and the document's unit settings shape the result. Without a current document the readouts
 * send nothing or a bare label.
 */
#include "engine/model/status_readouts.h"

#include "engine/model/doc_state.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/readouts.h"
#include "tests/support/engine_fixture.h"

#include <string>

namespace {

class StatusReadoutsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        settings = NewDocument()->itsDocState;
        settings->unitSystem = kUnitSystemImperial;
        settings->imperialReadoutFormat = 112;
        settings->angleReadoutFormat = 2;
        settings->drawingScale = 36.0f;
        settings->worldUnitCode = 1;
        settings->zoom = 0.5f;
        shell.Clear();
    }
    std::string LastStatus() const
    {
        for (auto it = shell.calls().rbegin(); it != shell.calls().rend(); ++it) {
            if (it->name == "SetStatusBarText")
                return it->detail;
            if (it->name == "ClearStatusBar")
                return "<cleared>";
        }
        return "<none>";
    }
    DocState* settings = nullptr;
};

TEST_F(StatusReadoutsTest, ReadoutsBuildTheirTexts)
{
    const struct {
        void (*draw)(float);
        float value;
        const char* text;
    } cases[] = {
        {&DrawAngle, 45.5f, "Angle: 45.5\u00BA"},
        {&DrawAngle, 0.0f, "Angle: 0\u00BA"},
        {&DrawAngle, 32000.0f, "<cleared>"},
        {&DrawLength, 30.3f, "Length: 2'-6 5/16\""},
        {&DrawLength, 0.0f, "<cleared>"},
        {&DrawDiameter, 12.0f, "Diameter: 1'-0\""},
        {&DrawDiameter, 0.0f, "<cleared>"},
        {&DrawViewLength, 144.0f, "View Distance: 12'-0\""},
        {&DrawViewLength, 0.0f, "<cleared>"},
        {&UpdateRadius, 6.0f, "Radius: 1'-0\""},  // divided by the zoom 0.5
        {&UpdateRadius, 0.0f, "<cleared>"},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so that a readout that sends nothing cannot be matched against the
        // text of an earlier row.
        shell.Clear();
        c.draw(c.value);
        EXPECT_EQ(LastStatus(), c.text) << c.value;
    }

    ScopedGlobal<std::string> comma(gDecimalSeparator, ",");
    DrawAngle(12.25f);
    EXPECT_EQ(LastStatus(), "Angle: 12,25\u00BA");
}

TEST_F(StatusReadoutsTest, WidthHeightDepthAndArea)
{
    DrawWH(6.0f, 5.0f, 12.0f);  // width, depth, height
    EXPECT_EQ(LastStatus(), "Width: 1'-0\", Depth: 10\", Height: 2'-0\"");
    DrawWH(0.0f, 5.0f, 0.0f);
    EXPECT_EQ(LastStatus(), "Depth: 10\"");
    // The sign is dropped: -6 / 0.5 is -12, shown as one foot.
    DrawWH(0.0f, 0.0f, -6.0f);
    EXPECT_EQ(LastStatus(), "Height: 1'-0\"");
    // Rounding to the nearest integer would turn -1.4 into -1. The bar is cleared only if it
    // counts as 0, as adding 0.5 and truncating gives.
    DrawWH(-1.4f, 0.4f, 0.0f);  // every value rounds to 0
    EXPECT_EQ(LastStatus(), "<cleared>");
    // A depth whose rounded value fills 16 bits exactly is still a depth.
    DrawWH(0.0f, 65536.0f, 0.0f);
    EXPECT_EQ(LastStatus().rfind("Depth: ", 0), 0u);

    DrawWHArea(120.0f, 120.0f);  // 60 by 60 inches at scale 36
    // 25 is 5 times 5 in feet, put through the same length format, hence the foot and inch marks.
    EXPECT_EQ(LastStatus(), "Width: 5'-0\", Height: 5'-0\", Area: 25'-0\"");
    DrawWHArea(0.0f, 0.0f);
    EXPECT_EQ(LastStatus(), "<cleared>");
}

// The area's leading number is in the readout's unit squared, whatever that
// unit: a 5 by 5 foot marquee covers 25 square feet, 3600 square inches or
// 2.3226 square metres.
TEST_F(StatusReadoutsTest, TheAreaIsInTheSquareOfTheReadoutsUnit)
{
    const struct {
        int16_t unitSystem;
        int16_t imperialFormat;
        int16_t metricFormat;
        const char* text;
    } cases[] = {
        {kUnitSystemImperial, 112, 0, "Width: 5'-0\", Height: 5'-0\", Area: 25'-0\""},
        {kUnitSystemImperial, kReadoutStepWhole, 0, "Width: 60\", Height: 60\", Area: 3600\""},
        {kUnitSystemMetric, 0, 1, "Width: 1.524 m, Height: 1.524 m, Area: 2.3226 m"},
        {kUnitSystemMetric, 0, 2, "Width: 152.4 cm, Height: 152.4 cm, Area: 23225.85 cm"},
    };
    for (const auto& c : cases) {
        settings->unitSystem = c.unitSystem;
        settings->imperialReadoutFormat = c.imperialFormat;
        settings->metricReadoutFormat = c.metricFormat;
        shell.Clear();
        DrawWHArea(120.0f, 120.0f);  // 60 by 60 inches at scale 36
        EXPECT_EQ(LastStatus(), c.text) << c.unitSystem << " " << c.imperialFormat << " " << c.metricFormat;
    }
}

TEST_F(StatusReadoutsTest, PlainTextsAndTheStandardTool)
{
    // The byte BC comes out as U+00BA, while a null text becomes an empty one and does not clear
    // the bar.
    SetStatusBar("45\xBC");
    EXPECT_EQ(LastStatus(), "45\u00BA");
    SetStatusBar(nullptr);
    EXPECT_EQ(LastStatus(), "");
    ClearStatusBar();
    EXPECT_EQ(LastStatus(), "<cleared>");

    ResetStandardTool(true);
    ResetStandardTool(false);
    ASSERT_EQ(shell.CountCalls("SelectStandardTool"), 2);
    // The last recorded call is the one made with false, and 0 is its argument.
    EXPECT_EQ(shell.calls().back().detail, "0");
}

TEST_F(StatusReadoutsTest, WithoutDocument)
{
    gCurDocument = nullptr;
    UpdateRadius(6.0f);
    DrawWHArea(120.0f, 120.0f);
    EXPECT_EQ(LastStatus(), "<none>");
    DrawLength(12.0f);  // the label alone: there is no readout without settings
    EXPECT_EQ(LastStatus(), "Length: ");
}

}  // namespace
