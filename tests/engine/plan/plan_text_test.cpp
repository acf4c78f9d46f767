// The plan's text operations: the rules they share, where each puts its text,
// in which font and colour, the callouts and the two kinds of text object.

#include "engine/model/plan_display.h"
#include "engine/model/type_data.h"
#include "engine/plan/plan_text.h"
#include "engine/plan/plan_drawing.h"
#include "platform/mac_roman.h"
#include "tests/engine/plan/plan_text_fixture.h"
#include "tools/common/shared_versions.h"
#include "tools/solidane/replacements.h"

#include <cstring>
#include <string>

namespace {

class PlanTextOperationsTest : public PlanTextFixture {
protected:
    // A text object with four frame points, its UTF-8 text and font.
    Objex* TextObject(int16_t type, const char* utf8, std::initializer_list<PointSpec> frame, int32_t height = -16)
    {
        Objex* object = Loose(type, frame, true);
        object->typeData = CopyText(utf8);
        auto* font = new LOGFONT;
        font->lfHeight = height;
        std::strncpy(font->lfFaceName, "Arial", sizeof font->lfFaceName - 1);
        object->optionValue = reinterpret_cast<intptr_t>(font);
        return object;
    }

    static PointSpec At(float x, float z) { return PointSpec{{x, 0, z}, {}, {}, 0, 0}; }

    const DrawnText& Last() const { return texts->texts.back(); }

    float reserved_[2] = {0.0f, 0.0f};
};

TEST_F(PlanTextOperationsTest, SharedRulesForAnglesAndHeights)
{
    const struct {
        float in;
        float readable;
    } angles[] = {{90.0f, 90.0f}, {90.5f, 270.5f}, {270.0f, 450.0f}, {0.0f, 0.0f}, {270.5f, 270.5f}, {-10.0f, -10.0f}};
    for (const auto& c : angles)
        EXPECT_FLOAT_EQ(ReadableTextAngle(c.in), c.readable) << c.in;

    EXPECT_FLOAT_EQ(PrintNudgedTextAngle(180.0f), 180.0f);
    {
        ScopedGlobal<uint8_t> printing(gPrinting, 1);
        for (float a : {0.0f, 89.6f, 180.0f, 270.0f, 360.0f, 450.0f})
            EXPECT_FLOAT_EQ(PrintNudgedTextAngle(a), a + 0.1f) << a;
        for (float a : {45.0f, 89.4f, 540.0f})
            EXPECT_FLOAT_EQ(PrintNudgedTextAngle(a), a) << a;
    }

    LOGFONT font;
    SetFontAngle(&font, 270.5f);
    EXPECT_EQ(font.lfEscapement, 2705);
    EXPECT_EQ(font.lfOrientation, 2705);

    // Labels are never smaller than 10 units.
    const struct {
        float zoom;
        int32_t label;
        int32_t document;  // of a -16 document font
    } heights[] = {{1.0f, -20, -16}, {0.3f, -10, -5}, {2.0f, -40, -32}, {0.02f, -10, -1}};
    for (const auto& c : heights) {
        settings->zoom = c.zoom;
        EXPECT_EQ(LabelFontHeight(), c.label) << c.zoom;
        EXPECT_EQ(DocumentFontHeight(-16.0f), c.document) << c.zoom;
    }
    // Printing scales by the print scale, not the zoom.
    ScopedGlobal<uint8_t> printing(gPrinting, 1);
    ScopedGlobal<float> scale(gHPrintScale, 2.0f);
    EXPECT_EQ(DocumentFontHeight(-16.0f), -32);
}

TEST_F(PlanTextOperationsTest, DimensionTextSitsOnAMaskingBoxAlongItsLine)
{
    settings->textFont.lfHeight = -30;
    texts->metrics = QSizeF(40, 14);
    DrawDimensionText(0, 20, 100, 20, 0, 0, 100, 0, &reserved_[0], &reserved_[1], 0, " Ht");
    ASSERT_EQ(texts->texts.size(), 1u);
    EXPECT_EQ(Last().text, Readout(100) + " Ht");
    // Half of 40 + 6 across and half of 14 up and down, about the line's middle.
    EXPECT_EQ(Last().rect, QRectF(27, 13, 46, 14));
    EXPECT_EQ(Last().font.lfHeight, -30);
    EXPECT_EQ(Last().font.lfOrientation, 0);
    EXPECT_EQ(Last().color, settings->clearViewColor);
    const auto masks = std::count_if(device.records().begin(), device.records().end(), [](const PaintRecord& r) {
        return r.kind == PaintRecord::Kind::kRect && r.brush.color() == QColor(Qt::white) &&
               r.rect == QRectF(27, 13, 46, 14);
    });
    EXPECT_EQ(masks, 1);

    // A selected wall segment's dimension: red and 12 high whatever the font.
    {
        ScopedGlobal<uint8_t> selected(gSelectionState, 1);
        DrawDimensionText(0, 20, 100, 20, 0, 0, 100, 0, &reserved_[0], &reserved_[1], 0, nullptr);
    }
    EXPECT_EQ(Last().text, Readout(100));
    EXPECT_EQ(Last().font.lfHeight, -12);
    EXPECT_EQ(Last().color, (RGBColor{65535, 0, 0}));

    // A suffix that would make the text reach 250 characters is dropped.
    const std::string longSuffix(250 - Readout(100).size(), 'x');
    DrawDimensionText(0, 20, 100, 20, 0, 0, 100, 0, &reserved_[0], &reserved_[1], 0, longSuffix.c_str());
    EXPECT_EQ(Last().text, Readout(100));
    DrawDimensionText(0, 20, 100, 20, 0, 0, 100, 0, &reserved_[0], &reserved_[1], 0, longSuffix.c_str() + 1);
    EXPECT_EQ(Last().text, Readout(100) + longSuffix.substr(1));

    // Both reserved pointers must be there.
    const size_t drawn = texts->texts.size();
    DrawDimensionText(0, 20, 100, 20, 0, 0, 100, 0, nullptr, &reserved_[1], 0, nullptr);
    DrawDimensionText(0, 20, 100, 20, 0, 0, 100, 0, &reserved_[0], nullptr, 0, nullptr);
    EXPECT_EQ(texts->texts.size(), drawn);
}

TEST_F(PlanTextOperationsTest, PrintedDimensionTextIsNeverQuiteLevel)
{
    const struct {
        float x1, x2;
        bool printing;
        int32_t orientation;
    } cases[] = {{0, 100, false, 0}, {100, 0, false, 3600}, {0, 100, true, 1}, {100, 0, true, 3601}};
    for (const auto& c : cases) {
        ScopedGlobal<uint8_t> printing(gPrinting, c.printing ? 1 : 0);
        DrawDimensionText(c.x1, 20, c.x2, 20, 0, 0, 100, 0, &reserved_[0], &reserved_[1], 0, nullptr);
        EXPECT_EQ(Last().font.lfOrientation, c.orientation) << c.x1 << " " << c.printing;
    }
    // While printing the box behind is white and the font grows with the page.
    settings->planBackgroundColor = {0, 65535, 0};
    ScopedGlobal<uint8_t> printing(gPrinting, 1);
    ScopedGlobal<float> h(gHPrintScale, 2.0f);
    ScopedGlobal<float> v(gVPrintScale, 2.0f);
    device.Clear();
    DrawDimensionText(0, 20, 100, 20, 0, 0, 100, 0, &reserved_[0], &reserved_[1], 0, nullptr);
    EXPECT_EQ(Last().font.lfHeight, -32);
    EXPECT_EQ(device.records().front().kind, PaintRecord::Kind::kRect);
    EXPECT_EQ(device.records().front().brush.color(), QColor(Qt::white));
    // A slanted box is filled as the quadrilateral it is.
    device.Clear();
    DrawDimensionText(0, 0, 100, 100, 0, 0, 100, 0, &reserved_[0], &reserved_[1], 0, nullptr);
    EXPECT_NE(device.records().front().kind, PaintRecord::Kind::kRect);
    EXPECT_EQ(device.records().front().brush.color(), QColor(Qt::white));
}

TEST_F(PlanTextOperationsTest, StandardTextFillsItsProjectedRectangle)
{
    settings->textFont.lfHeight = -16;
    LOGFONT font = settings->textFont;
    font.lfOrientation = font.lfEscapement = 450;
    FloatRect rect;
    rect.floatLeft = 10.4f;
    rect.floatTop = 20.6f;
    rect.floatRight = 110.5f;
    rect.floatBottom = 40.2f;
    DrawStandardText("Kitchen", &rect, &font, 1);
    ASSERT_EQ(texts->texts.size(), 1u);
    EXPECT_EQ(Last().kind, DrawnText::Kind::kStandard);
    // Left 10, top 21, right 111, bottom 40 grown by 5.
    EXPECT_EQ(Last().rect, QRectF(10, 21, 101, 24));
    EXPECT_EQ(Last().font.lfOrientation, 0);
    EXPECT_EQ(Last().alignment, 1);
    EXPECT_EQ(font.lfOrientation, 450);  // the caller's record is left alone

    // The model template tool neither grows the rectangle nor keeps to 16 bits.
    rect.floatRight = 40000.0f;
    DrawStandardText("Kitchen", &rect, &font, 1);
    EXPECT_EQ(Last().rect.right(), 32767.0);
    ScopedReplacement<int32_t()> noGrowth(StandardTextBottomGrowth, &StandardTextWithoutBottomGrowth);
    ScopedReplacement<int32_t(float)> wide(RoundDimensionCoordinate, &RoundDimensionCoordinateTo32Bits);
    DrawStandardText("Kitchen", &rect, &font, 1);
    EXPECT_EQ(Last().rect, QRectF(10, 21, 39990, 19));
}

TEST_F(PlanTextOperationsTest, LabelsStandBesideTheirPoints)
{
    settings->textFont.lfHeight = -16;
    texts->metrics = QSizeF(20, 10);
    // 6 units at the angle less 90 degrees: below the point for a level label.
    DrawNormalText("Deck", 100, 100, 0.0f);
    EXPECT_EQ(Last().rect.center(), QPointF(100, 106));
    EXPECT_EQ(Last().font.lfHeight, -16);
    DrawNormalTextNoOrientation("Deck", 100, 100, 90.0f);
    EXPECT_EQ(Last().rect.center(), QPointF(106, 100));
    EXPECT_EQ(Last().font.lfOrientation, 900);

    // Rotated text moves by the offset's x part only.
    DrawRotatedText("Note", 100, 100, 0.0f, &settings->textFont);
    EXPECT_EQ(Last().rect.center(), QPointF(100, 100));
    DrawRotatedText("Note", 100, 100, 90.0f, &settings->textFont);
    EXPECT_EQ(Last().rect.center(), QPointF(94, 100));

    // Elevation labels: 7 above, upright, in blue and the label font.
    settings->zoom = 0.3f;  // the point is at (30, 30)
    ApplePortDrawPseudoDynamicText("+8'", 100, 100, 180.0f);
    EXPECT_EQ(Last().rect.center(), QPointF(30, 23));
    EXPECT_EQ(Last().color, (RGBColor{0, 0, 65535}));
    EXPECT_EQ(Last().font.lfHeight, -10);
    EXPECT_EQ(Last().font.lfOrientation, 3600);

    // While dragging the same label goes to the overlay.
    const size_t drawn = texts->texts.size();
    DrawDynamicText("R 12'", 100, 100, 180.0f);
    EXPECT_EQ(texts->texts.size(), drawn);
    ASSERT_EQ(engine->dynamicDimArray().size(), 1u);
    const QDVDynamicDimElement& label = *engine->dynamicDimArray().front();
    EXPECT_EQ(label.dimensionText(), std::string("R 12'"));
    EXPECT_EQ(label.textRect().center(), QPointF(30, 23));
    EXPECT_EQ(label.textFontInfo().lfOrientation, 3600);
    EXPECT_FALSE(label.hasBackingPath());

    // Without the main window's view nothing is measured, drawn or queued.
    planShell.view = nullptr;
    DrawNormalText("Deck", 100, 100, 0.0f);
    ApplePortDrawPseudoDynamicText("+8'", 100, 100, 0.0f);
    DrawDynamicText("R 12'", 100, 100, 0.0f);
    DrawRotatedText("Note", 100, 100, 0.0f, &settings->textFont);
    EXPECT_EQ(texts->texts.size(), drawn);
    EXPECT_EQ(engine->dynamicDimArray().size(), 1u);
}

TEST_F(PlanTextOperationsTest, DoorAndWindowCalloutsNameTheirSizeAndStyle)
{
    settings->textFont.lfHeight = -16;
    AttachmentRecord opening{};
    opening.width = 36.0f;
    opening.height = 80.0f;
    const std::string size = Readout(36) + " x " + Readout(80);
    const struct {
        int16_t type;
        int16_t style;
        std::string text;
    } cases[] = {
        {kDoorObj, kArchedOpeningStyle, size + " Arch"}, {kDoorObj, kHalfArchedDoorStyle, size + " Arch"},
        {kDoorObj, kDoorwayStyle, size + " CO"},         {kDoorObj, kBiFoldDoorStyle, size + " BF"},
        {kDoorObj, kHingedDoorStyle, size},              {kDoorObj, kCustomDoorStyle, size},
        {kWindowObj, kArchedOpeningStyle, size},         {kWindowObj, kRectangularWindowStyle, size},
    };
    for (const auto& c : cases) {
        opening.attachType = c.type;
        opening.style = c.style;
        DrawAttachmentCalloutText(&opening, 0, 0, 100, 0, 50, 0, 0, 0.0f);
        EXPECT_EQ(Last().text, c.text) << c.type << " " << c.style;
    }
    // Half the document font, 8 units off the wall on the chosen side, along it.
    EXPECT_EQ(Last().font.lfHeight, -8);
    EXPECT_EQ(Last().rect.center(), QPointF(50, 8));
    EXPECT_EQ(Last().rect.height(), 0.0);
    DrawAttachmentCalloutText(&opening, 0, 0, 0, 100, 0, 50, 1, 2.0f);
    EXPECT_EQ(Last().rect.center(), QPointF(10, 50));
    EXPECT_EQ(Last().font.lfOrientation, 4500);  // down the screen reads upward

    const size_t drawn = texts->texts.size();
    settings->showCallouts = 0;
    DrawAttachmentCalloutText(&opening, 0, 0, 100, 0, 50, 0, 0, 0.0f);
    EXPECT_EQ(texts->texts.size(), drawn);
}

TEST_F(PlanTextOperationsTest, StandardTextObjectsDrawInTheirFrame)
{
    Objex* text = TextObject(kStandardTextObj, "Caf\u00e9", {At(110, 40), At(10, 40), At(10, 20), At(110, 20)}, -20);
    text->optionFlags = 2;
    device.Clear();
    DrawObject(text, nullptr, 1, nullptr);
    ASSERT_EQ(texts->texts.size(), 1u);
    // The object's UTF-8 reaches the drawing base as Mac OS Roman and is shown as written.
    EXPECT_EQ(Last().text, "Caf\x8E");
    EXPECT_EQ(Last().rect, QRectF(10, 20, 100, 25));
    EXPECT_EQ(Last().font.lfHeight, -20);
    EXPECT_EQ(Last().alignment, 2);
    const auto shown = std::find_if(device.records().begin(), device.records().end(),
                                    [](const PaintRecord& r) { return r.kind == PaintRecord::Kind::kText; });
    ASSERT_NE(shown, device.records().end());
    EXPECT_EQ(shown->text, QString::fromUtf8("Caf\u00e9"));

    // An angle readout keeps its mark on the way.
    std::string angle;
    ConvertAngleToStr(45.0f, &angle);
    device.Clear();
    DrawNormalText(angle.c_str(), 0, 0, 0.0f);
    const auto mark = std::find_if(device.records().begin(), device.records().end(),
                                   [](const PaintRecord& r) { return r.kind == PaintRecord::Kind::kText; });
    ASSERT_NE(mark, device.records().end());
    EXPECT_EQ(mark->text, MacRomanToUnicode(angle));
    EXPECT_TRUE(mark->text.startsWith("45") && mark->text.size() == 3) << mark->text.toStdString();

    // Fewer than four points: not drawn.
    const size_t drawn = texts->texts.size();
    Objex* two = TextObject(kStandardTextObj, "x", {At(0, 0), At(10, 10)});
    DrawTextStandardObject(two);
    EXPECT_EQ(texts->texts.size(), drawn);
}

TEST_F(PlanTextOperationsTest, DynamicTextObjectsRefitTheirFrameToTheText)
{
    Objex* text = TextObject(kDynamicTextObj, "North", {At(100, 100), At(110, 100), At(110, 110), At(100, 110)});
    texts->metrics = QSizeF(40, 14);
    DrawTextDynamicObject(text);
    // Half 20 across and 7 up and down about the old frame's centre (105, 105).
    std::vector<QPointF> frame;
    for (Poinz* p = text->firstPoint; p; p = p->next)
        frame.emplace_back(p->position.x, p->position.z);
    EXPECT_EQ(frame, (std::vector<QPointF>{{85, 112}, {125, 112}, {125, 98}, {85, 98}}));
    EXPECT_EQ(text->optionFlags, 20);
    EXPECT_FLOAT_EQ(text->bounds.floatLeft, 85.0f);
    EXPECT_FLOAT_EQ(text->bounds.floatRight, 125.0f);
    EXPECT_FLOAT_EQ(text->bounds3D.floatLeft, 85.0f);
    ASSERT_EQ(texts->texts.size(), 1u);
    EXPECT_EQ(Last().text, "North");
    EXPECT_EQ(Last().rect.center(), QPointF(105, 105));

    // Turned a quarter: the frame turns with it.
    text->param1 = 90.0f;
    DrawTextDynamicObject(text);
    EXPECT_NEAR(text->firstPoint->position.x, 105 + 7, 1e-4);
    EXPECT_NEAR(text->firstPoint->position.z, 105 + 20, 1e-4);
    EXPECT_EQ(Last().font.lfOrientation, 900);

    // Narrower than 2 units: the frame and the half-width stay, nothing is drawn.
    const Vector3 first = text->firstPoint->position;
    texts->metrics = QSizeF(0.9, 15);
    DrawTextDynamicObject(text);
    EXPECT_EQ(text->firstPoint->position.x, first.x);
    EXPECT_EQ(text->firstPoint->position.z, first.z);
    EXPECT_EQ(text->optionFlags, 20);
    EXPECT_EQ(texts->texts.size(), 2u);

    // Without the main window's view the object is left alone.
    texts->metrics = QSizeF(100, 15);
    planShell.view = nullptr;
    DrawTextDynamicObject(text);
    EXPECT_EQ(text->optionFlags, 20);
}

}  // namespace
