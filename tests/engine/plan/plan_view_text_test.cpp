#include "tests/engine/plan/plan_view_fixture.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <cmath>
#include <cstring>
#include <string>

namespace {

LOGFONT Font(const char* face, int32_t height, uint8_t italic = 0, int32_t weight = 0, int32_t orientation = 0)
{
    LOGFONT font;
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    font.lfHeight = height;
    font.lfItalic = italic;
    font.lfWeight = weight;
    font.lfOrientation = orientation;
    font.lfEscapement = orientation;
    return font;
}

QString SystemFamily()
{
    return QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
}

class PlanTextTest : public PlanViewTest {
protected:
    const RGBColor black_{0, 0, 0};
};

TEST_F(PlanTextTest, FontRecordsBecomeFontsOfTheirSizeInViewUnits)
{
    struct Case {
        const char* face;
        int32_t height;
        uint8_t italic;
        int32_t weight;
        QString family;  // empty: the system font
        int pixels;
        bool bold;
    };
    const Case cases[] = {
        {"Arial", -18, 0, 0, "Liberation Sans", 18, false},
        {"Arial", 18, 0, 0, "Liberation Sans", 12, false},  // a positive height asks for the default
        {"Arial", 0, 0, 0, "Liberation Sans", 12, false},
        {"arial", -16, 1, 0, "Liberation Sans", 16, false},
        {"Liberation Serif", -24, 1, 700, "Liberation Serif", 24, true},
        {"Liberation Mono", -9, 0, 400, "Liberation Mono", 9, false},  // only 700 is bold
        {"No Such Face Anywhere", -18, 0, 0, QString(), 18, false},
        {"", -30, 0, 0, QString(), 30, false},
    };
    for (const Case& c : cases) {
        const LOGFONT record = Font(c.face, c.height, c.italic, c.weight);
        const std::optional<QFont> font = FontForFontInfo(&record);
        ASSERT_TRUE(font) << c.face;
        const QFontInfo info(*font);
        EXPECT_EQ(info.family(), c.family.isEmpty() ? SystemFamily() : c.family) << c.face;
        EXPECT_EQ(font->pixelSize(), c.pixels) << c.face << " " << c.height;
        EXPECT_EQ(info.pixelSize(), c.pixels) << c.face << " " << c.height;
        EXPECT_EQ(font->italic(), c.italic != 0) << c.face;
        EXPECT_EQ(font->bold(), c.bold) << c.face;
    }
    EXPECT_FALSE(FontForFontInfo(nullptr));
}

TEST_F(PlanTextTest, MetricsAreTheSizeOfTheLaidOutText)
{
    const LOGFONT small = Font("Arial", -12);
    const LOGFONT large = Font("Arial", -24);
    const QSizeF one = view->textMetricsForStringWithFontInfo("Living Room", &small);
    const QSizeF big = view->textMetricsForStringWithFontInfo("Living Room", &large);
    const QSizeF two = view->textMetricsForStringWithFontInfo("Living\rRoom", &small);
    EXPECT_GT(one.width(), 40.0);
    EXPECT_GT(one.height(), 12.0);
    EXPECT_LT(one.height(), 20.0);
    EXPECT_NEAR(big.width(), 2.0 * one.width(), 2.0);
    EXPECT_NEAR(two.height(), 2.0 * one.height(), 1.0);
    EXPECT_LT(two.width(), one.width());
    // Nothing to measure.
    EXPECT_EQ(view->textMetricsForStringWithFontInfo(nullptr, &small), QSizeF(0, 0));
    EXPECT_EQ(view->textMetricsForStringWithFontInfo("x", nullptr), QSizeF(0, 0));
}

TEST_F(PlanTextTest, TextTurnsAboutTheRectangleCentreByTheOrientation)
{
    struct Case {
        int32_t orientation;
        double degrees;  // as the painter turns, clockwise on the screen
    };
    const Case cases[] = {{0, 0.0}, {900, -90.0}, {-450, 45.0}, {1800, -180.0}};
    const QRectF rect(100, 200, 60, 40);
    for (const Case& c : cases) {
        const LOGFONT font = Font("Arial", -16, 0, 0, c.orientation);
        const QSizeF used = view->textMetricsForStringWithFontInfo("Deck", &font);
        device.Clear();
        view->drawTextInRectWithFontInfoTextColor("Deck", &rect, &font, &black_);
        ASSERT_EQ(device.records().size(), 1u) << c.orientation;
        const PaintRecord& text = device.records().front();
        EXPECT_EQ(text.kind, PaintRecord::Kind::kText);
        EXPECT_EQ(text.text, QString("Deck"));
        const QTransform expected = QTransform().translate(130, 220).rotate(c.degrees);
        const QPointF origin = text.transform.map(QPointF(0, 0));
        const QPointF unitX = text.transform.map(QPointF(1, 0)) - origin;
        const QPointF wantX = expected.map(QPointF(1, 0)) - expected.map(QPointF(0, 0));
        EXPECT_NEAR(origin.x(), 130.0, 1e-9);
        EXPECT_NEAR(origin.y(), 220.0, 1e-9);
        EXPECT_NEAR(unitX.x(), wantX.x(), 1e-9) << c.orientation;
        EXPECT_NEAR(unitX.y(), wantX.y(), 1e-9) << c.orientation;
        // The line starts half the text's width before the centre.
        EXPECT_NEAR(text.origin.x(), -used.width() * 0.5, 1e-6);
    }
    // At 900 the text runs up the screen: its x axis points to -y.
    const LOGFONT up = Font("Arial", -16, 0, 0, 900);
    device.Clear();
    view->drawTextInRectWithFontInfoTextColor("Deck", &rect, &up, &black_);
    const QTransform& t = device.records().front().transform;
    EXPECT_NEAR((t.map(QPointF(1, 0)) - t.map(QPointF(0, 0))).y(), -1.0, 1e-9);
}

TEST_F(PlanTextTest, TurnedTextIsCentredOnTheRectangleInAnImage)
{
    for (int32_t orientation : {0, 900}) {
        const LOGFONT font = Font("Arial", -20, 0, 0, orientation);
        const QRectF rect(60, 50, 80, 20);
        const QImage image = Picture(QSize(200, 120), [&] {
            view->drawTextInRectWithFontInfoTextColor("HHHHHH", &rect, &font, &black_);
        });
        const QRect ink = InkBounds(image);
        ASSERT_FALSE(ink.isNull());
        EXPECT_NEAR(ink.center().x(), 100.0, 2.5) << orientation;
        EXPECT_NEAR(ink.center().y(), 60.0, 3.5) << orientation;
        if (orientation == 0)
            EXPECT_GT(ink.width(), ink.height());
        else
            EXPECT_GT(ink.height(), ink.width());
    }
}

TEST_F(PlanTextTest, StandardTextIsAlignedInItsRectangle)
{
    struct Case {
        int16_t alignment;
        double left;  // expected ink left edge, or -1 to skip
        double centre;
        double right;
    };
    const QRectF rect(20, 10, 300, 40);
    const Case cases[] = {
        {0, 20, -1, -1},
        {7, 20, -1, -1},  // unknown codes keep the default
        {1, -1, 170, -1},
        {2, -1, -1, 320},
    };
    const LOGFONT font = Font("Arial", -20);
    for (const Case& c : cases) {
        const QImage image = Picture(QSize(340, 60), [&] {
            view->drawStdTextInRectWithFontInfoTextColorAlignment("HIH", &rect, &font, &black_, c.alignment);
        });
        const QRect ink = InkBounds(image);
        ASSERT_FALSE(ink.isNull()) << c.alignment;
        // Glyphs keep a little side bearing.
        if (c.left >= 0) {
            EXPECT_NEAR(ink.left(), c.left, 4.0) << c.alignment;
        }
        if (c.centre >= 0) {
            EXPECT_NEAR((ink.left() + ink.right() + 1) / 2.0, c.centre, 3.0) << c.alignment;
        }
        if (c.right >= 0) {
            EXPECT_NEAR(ink.right() + 1, c.right, 4.0) << c.alignment;
        }
        // From the top of the rectangle down.
        EXPECT_GE(ink.top(), 10);
        EXPECT_LT(ink.top(), 20);
    }
}

TEST_F(PlanTextTest, StandardTextWrapsAndIsClippedToItsRectangle)
{
    const LOGFONT font = Font("Arial", -20);
    const QRectF narrow(10, 10, 90, 200);
    const QImage wrapped = Picture(QSize(220, 220), [&] {
        view->drawStdTextInRectWithFontInfoTextColorAlignment("North Bedroom Closet", &narrow, &font, &black_, 0);
    });
    const QRect ink = InkBounds(wrapped);
    EXPECT_LE(ink.right(), 100);
    EXPECT_GT(ink.height(), 40);  // more than one line

    const QRectF shallow(10, 10, 90, 8);
    const QImage clipped = Picture(QSize(220, 220), [&] {
        view->drawStdTextInRectWithFontInfoTextColorAlignment("Hall", &shallow, &font, &black_, 0);
    });
    EXPECT_LE(InkBounds(clipped).bottom(), 18);
}

TEST_F(PlanTextTest, TextTakesItsColourAndNeedsEveryArgument)
{
    const LOGFONT font = Font("Arial", -20);
    const RGBColor green{0, 65535, 0};
    const QRectF rect(0, 0, 100, 30);
    const QImage image = Picture(QSize(100, 30), [&] {
        view->drawStdTextInRectWithFontInfoTextColorAlignment("H", &rect, &font, &green, 0);
    });
    EXPECT_GT(CountColor(image, Qt::green), 10);

    device.Clear();
    view->drawStdTextInRectWithFontInfoTextColorAlignment(nullptr, &rect, &font, &green, 0);
    view->drawStdTextInRectWithFontInfoTextColorAlignment("H", nullptr, &font, &green, 0);
    view->drawStdTextInRectWithFontInfoTextColorAlignment("H", &rect, nullptr, &green, 0);
    view->drawStdTextInRectWithFontInfoTextColorAlignment("H", &rect, &font, nullptr, 0);
    view->drawTextInRectWithFontInfoTextColor(nullptr, &rect, &font, &green);
    view->drawTextInRectWithFontInfoTextColor("H", nullptr, &font, &green);
    view->drawTextInRectWithFontInfoTextColor("H", &rect, nullptr, &green);
    view->drawTextInRectWithFontInfoTextColor("H", &rect, &font, nullptr);
    EXPECT_TRUE(device.records().empty());
}

TEST_F(PlanTextTest, MacRomanTextIsShownAsItsCharacters)
{
    const LOGFONT font = Font("Arial", -16);
    const QRectF rect(0, 0, 100, 30);
    device.Clear();
    // 0xA1 is the degree sign in Mac OS Roman.
    view->drawTextInRectWithFontInfoTextColor("45\xA1", &rect, &font, &black_);
    ASSERT_EQ(device.records().size(), 1u);
    EXPECT_EQ(device.records().front().text, QString::fromUtf8("45\u00B0"));
}

}  // namespace
