#pragma once
// A drawing base that keeps every text handed to it (the text, its rectangle,
// font record, colour and alignment) and draws it as the real one does, made
// the main window's view for the plan's text operations; and the settings of
// a plan with one world inch to the view unit, read out in whole inches.

#include "engine/model/readouts.h"
#include "tests/engine/plan/plan_view_fixture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct DrawnText {
    enum class Kind { kRotated, kStandard };
    Kind kind = Kind::kRotated;
    std::string text;
    QRectF rect;
    LOGFONT font;
    RGBColor color;
    int16_t alignment = 0;
};

class TextRecordingView : public Base2DView {
public:
    using Base2DView::Base2DView;

    QSizeF textMetricsForStringWithFontInfo(const char* string, const LOGFONT* font) override
    {
        if (metrics && string && font)
            return *metrics;
        return Base2DView::textMetricsForStringWithFontInfo(string, font);
    }
    void drawStdTextInRectWithFontInfoTextColorAlignment(const char* string, const QRectF* rect, const LOGFONT* font,
                                                         const RGBColor* color, int16_t alignment) override
    {
        if (string && rect && font && color)
            texts.push_back({DrawnText::Kind::kStandard, string, *rect, *font, *color, alignment});
        Base2DView::drawStdTextInRectWithFontInfoTextColorAlignment(string, rect, font, color, alignment);
    }
    void drawTextInRectWithFontInfoTextColor(const char* string, const QRectF* rect, const LOGFONT* font,
                                             const RGBColor* color) override
    {
        if (string && rect && font && color)
            texts.push_back({DrawnText::Kind::kRotated, string, *rect, *font, *color, 0});
        Base2DView::drawTextInRectWithFontInfoTextColor(string, rect, font, color);
    }

    // Every text measures this when set.
    std::optional<QSizeF> metrics;
    std::vector<DrawnText> texts;
};

class PlanTextFixture : public PlanViewTest {
protected:
    void SetUp() override
    {
        PlanViewTest::SetUp();
        view = std::make_unique<TextRecordingView>(QRectF(0, 0, 1200, 900));
        engine = view->dynamicDrawEngine();
        texts = static_cast<TextRecordingView*>(view.get());
        planShell.view = texts;
        planShell.overlay = engine;
        // One world inch is one view unit, read out in whole inches.
        settings->drawingScale = 72.0f;
        settings->worldUnitCode = 1;
        settings->unitSystem = kUnitSystemImperial;
        settings->imperialReadoutFormat = kReadoutStepWhole;
        settings->clearViewColor = {0, 0, 0};
        settings->planBackgroundColor = {65535, 65535, 65535};
    }

    void TearDown() override
    {
        planShell.overlay = nullptr;
        PlanViewTest::TearDown();
    }

    // The length readout of a plan length.
    static std::string Readout(float inches)
    {
        std::string text;
        ConvertInchesToStr(inches, &text);
        return text;
    }

    // The isometric view the 3D view point menu offers: turned 45 degrees and
    // tilted to 30 degrees above the plan.
    static void UseIsometricView()
    {
        gXViewAngle = 30.0f;
        gYViewAngle = 45.0f;
        gCosXAngle = std::cos(30.0f * gPiDiv180);
        gSinXAngle = std::sin(30.0f * gPiDiv180);
        gCosYAngle = std::cos(45.0f * gPiDiv180);
        gSinYAngle = std::sin(45.0f * gPiDiv180);
    }

    TextRecordingView* texts = nullptr;
};
