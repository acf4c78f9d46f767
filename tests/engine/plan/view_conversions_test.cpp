#include "engine/plan/view_conversions.h"

#include "engine/model/doc_state.h"
#include "engine/model/globals.h"
#include "engine/model/projection.h"
#include "engine/model/view_state.h"
#include "engine/plan/base_2d_view.h"
#include "tests/support/engine_fixture.h"

#include <QFont>

#include <cstring>

namespace {

TEST(PlatformRectsTest, PointAndRectConversions)
{
    const QPointF point(-1.7, 2.9);
    const POINT p = ConvertNSPointToPOINT(&point);
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(ConvertNSPointToPOINT(nullptr).x, 0);

    const QRectF rect(1.4, 2.5, 3.2, 0.4);
    const RECT r = ConvertNSRectToRECT(&rect);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.right, 5);
    EXPECT_EQ(r.bottom, 3);
    EXPECT_EQ(ConvertNSRectToRECT(nullptr).right, 0);

    RECT grown{10, 20, 30, 40};
    InflateRect(&grown, 2, 3);
    EXPECT_EQ(ConvertRECTToNSRect(&grown), QRectF(8, 17, 24, 26));
    EXPECT_EQ(ConvertRECTToNSRect(nullptr), QRectF(0, 0, 0, 0));
    InflateRect(nullptr, 1, 1);

    EXPECT_EQ(ConvertCoordsToNSRect(5, 1, 2, 4), QRectF(2, 1, 3, 3));
    EXPECT_EQ(ConvertCoordsToNSRect(2, 4, 5, 1), QRectF(2, 1, 3, 3));

    const POINT points[] = {{3, 7}, {-2, 9}, {5, -1}, {0, 0}};
    EXPECT_EQ(FindBoundingNSRectFromPoints(points, 4), QRectF(-2, -1, 7, 10));
    EXPECT_EQ(FindBoundingNSRectFromPoints(points, 3), QRectF(0, 0, 0, 0));
    EXPECT_EQ(FindBoundingNSRectFromPoints(nullptr, 4), QRectF(0, 0, 0, 0));
}

TEST(PlatformFontsTest, StoredFontToSizeAndTraits)
{
    const struct {
        int32_t height;
        int32_t weight;
        uint8_t italic;
        float size;
        uint32_t traits;
    } cases[] = {{-14, 700, 0, 14.0f, kBoldFontTrait},
                 {10, 400, 1, 12.0f, kItalicFontTrait},
                 {0, 0, 0, 0.0f, 0},
                 {-9, 699, 1, 9.0f, kItalicFontTrait},
                 {INT32_MIN, 0, 0, 2147483648.0f, 0}};
    for (const auto& c : cases) {
        LOGFONT font;
        font.lfHeight = c.height;
        font.lfWeight = c.weight;
        font.lfItalic = c.italic;
        float size = -1.0f;
        uint32_t traits = 0;
        ConvertWin32FontInfoToApple(&font, &size, &traits);
        EXPECT_EQ(size, c.size) << c.height;
        EXPECT_EQ(traits, c.traits) << c.height;
    }
    LOGFONT font;
    font.lfWeight = 700;
    uint32_t traits = 0x100;  // the caller's bits stay
    float size = 0.0f;
    ConvertWin32FontInfoToApple(&font, &size, &traits);
    EXPECT_EQ(traits, 0x100u | kBoldFontTrait);
    ConvertWin32FontInfoToApple(&font, nullptr, &traits);
}

TEST(PlatformFontsTest, FontObjectToStoredFont)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPointSizeF(14.7);
    font.setBold(true);
    font.setItalic(true);
    LOGFONT record;
    record.lfUnderline = 1;
    record.lfWidth = 99;
    ConvertAppleFontToWin32FontInfo(&font, &record);
    EXPECT_EQ(record.lfHeight, -14);
    EXPECT_EQ(record.lfWidth, 0);
    EXPECT_EQ(record.lfWeight, 700);
    EXPECT_EQ(record.lfItalic, 1);
    EXPECT_EQ(record.lfUnderline, 1);
    EXPECT_EQ(record.lfPitchAndFamily, 52);
    EXPECT_STREQ(record.lfFaceName, "Helvetica");

    QFont plain(QStringLiteral("A Very Long Family Name That Does Not Fit"), 9);
    ConvertAppleFontToWin32FontInfo(&plain, &record);
    EXPECT_EQ(record.lfWeight, 0);
    EXPECT_EQ(record.lfItalic, 0);
    EXPECT_EQ(std::strlen(record.lfFaceName), 31u);
    EXPECT_EQ(std::string(record.lfFaceName), std::string("A Very Long Family Name That Do"));

    // Both directions agree on size, weight and slant.
    float size = 0.0f;
    uint32_t traits = 0;
    ConvertAppleFontToWin32FontInfo(&font, &record);
    ConvertWin32FontInfoToApple(&record, &size, &traits);
    EXPECT_EQ(size, 14.0f);
    EXPECT_EQ(traits, kBoldFontTrait | kItalicFontTrait);
}

class PaperSizeTest : public EngineTest {};

TEST_F(PaperSizeTest, ProjectedLotWithMargin)
{
    DocState* settings = NewDocument()->itsDocState;
    settings->zoom = 0.5f;
    settings->lotBounds = FloatRect{-2400.0f, -2400.0f, 2400.0f, 2400.0f};
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
    const struct {
        float a, b;
        float width, height;
    } views[] = {
        {90.0f, 0.0f, 2450.0f, 2450.0f},  // the plan from above
        {0.0f, 0.0f, 2450.0f, 50.0f},     // from the front the lot has no height
    };
    for (const auto& v : views) {
        SetUpForRotationAboutArbitraryAxis(v.a, v.b, &gCosXAngle, &gSinXAngle, &gCosYAngle, &gSinYAngle, 0);
        float width = -1.0f, height = -1.0f;
        GetAdjustedPaperWidthAndHeight(&width, &height);
        EXPECT_NEAR(width, v.width, 1e-3f) << v.a;
        EXPECT_NEAR(height, v.height, 1e-3f) << v.a;
    }
    float width = -1.0f, height = -1.0f;
    GetAdjustedPaperWidthAndHeight(&width, nullptr);
    EXPECT_EQ(width, -1.0f);
    gCurDocument = nullptr;
    GetAdjustedPaperWidthAndHeight(&width, &height);
    EXPECT_EQ(width, -1.0f);
    EXPECT_EQ(height, -1.0f);
}

}  // namespace
