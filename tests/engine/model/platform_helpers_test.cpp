/*
 * Checks the helpers that convert points, rectangles, fonts and image files between the platform's
 * types and the engine's records, then the paper size and the status bar texts. The conversion
 * tests need no document. The paper and readout tests start from a new one, since zoom, scale and
 * formats come from its settings, and the projection also depends on global angles and offsets.
 * Readouts return nothing: they send text to the recording shell, and the tests read back the
 * latest status call.
 */
#include "engine/model/doc_state.h"
#include "engine/model/globals.h"
#include "engine/model/platform_helpers.h"
#include "engine/model/projection.h"
#include "engine/model/view_state.h"
#include "engine/model/readouts.h"
#include "tests/support/engine_fixture.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QTemporaryDir>

#include <cstring>

namespace {

TEST(PlatformRectsTest, PointAndRectConversions)
{
    const QPointF point(-1.7, 2.9);
    // Coordinates are cut towards zero, so -1.7 becomes -1; rounding down would give -2.
    const POINT p = ConvertNSPointToPOINT(&point);
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(ConvertNSPointToPOINT(nullptr).x, 0);

    const QRectF rect(1.4, 2.5, 3.2, 0.4);
    // The edges are rounded, not the size: right is 1.4 + 3.2 = 4.6, so 5, whereas a rounded width
    // of 3 added to left 1 would give 4. A half goes up, as top 2.5 becomes 3.
    const RECT r = ConvertNSRectToRECT(&rect);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.right, 5);
    EXPECT_EQ(r.bottom, 3);
    EXPECT_EQ(ConvertNSRectToRECT(nullptr).right, 0);

    RECT grown{10, 20, 30, 40};
    // Each side moves outwards, to 8, 17, 32 and 43, so the size grows by twice the amounts, from
    // 20 by 20 to 24 by 26.
    InflateRect(&grown, 2, 3);
    EXPECT_EQ(ConvertRECTToNSRect(&grown), QRectF(8, 17, 24, 26));
    EXPECT_EQ(ConvertRECTToNSRect(nullptr), QRectF(0, 0, 0, 0));
    InflateRect(nullptr, 1, 1);

    // Two opposite corners in either order give the same rectangle with a positive size.
    EXPECT_EQ(ConvertCoordsToNSRect(5, 1, 2, 4), QRectF(2, 1, 3, 3));
    EXPECT_EQ(ConvertCoordsToNSRect(2, 4, 5, 1), QRectF(2, 1, 3, 3));

    const POINT points[] = {{3, 7}, {-2, 9}, {5, -1}, {0, 0}};
    EXPECT_EQ(FindBoundingNSRectFromPoints(points, 4), QRectF(-2, -1, 7, 10));
    // The helper wants four points; with three it returns an empty rectangle instead of the bounds
    // of those it has.
    EXPECT_EQ(FindBoundingNSRectFromPoints(points, 3), QRectF(0, 0, 0, 0));
    EXPECT_EQ(FindBoundingNSRectFromPoints(nullptr, 4), QRectF(0, 0, 0, 0));
}

TEST(PlatformFontsTest, StoredFontToSizeAndTraits)
{
    // A negative height is the size with its sign dropped, while the positive 10 gives 12. Weight
    // 700 counts as bold and 699 does not. INT32_MIN has no positive counterpart in 32 bits, so it
    // must be widened before the sign is dropped to reach 2147483648.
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
    // The fraction is cut off, not rounded: 14.7 is stored as -14.
    font.setPointSizeF(14.7);
    font.setBold(true);
    font.setItalic(true);
    LOGFONT record;
    // Underline and width are preset to tell two cases apart: the conversion keeps the first and
    // overwrites the second with 0.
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
    // The record still holds the first font, so its bold weight and italic flag have to be reset.
    // The name is cut to 31 characters, which leaves room for the closing zero in the 32-character
    // field.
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

class DIBImageTest : public ::testing::Test {
protected:
    // Writes the image through Qt and returns the path in the file system's encoding, because the
    // loader takes a plain char path. The format argument decides how the file is written, not the
    // extension in the name, so the two should be given to match.
    std::string Save(const QImage& image, const char* name, const char* format = "PNG")
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path, format));
        return QFile::encodeName(path).toStdString();
    }
    // Deleted with its files when the fixture goes, so each test starts in an empty directory.
    QTemporaryDir dir;
};

TEST_F(DIBImageTest, ThirtyTwoBitImageGivesPackedRGB)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 255, 0, 255));
    image.setPixel(0, 1, qRgba(0, 0, 255, 255));
    image.setPixel(1, 1, qRgba(200, 100, 50, 0));  // transparent: composited over black
    const auto dib = ApplePortDIBImageLoad(Save(image, "four.png").c_str());
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->width, 2);
    EXPECT_EQ(dib->height, 2);
    // Alpha is dropped and rows are not padded: 2 * 2 pixels of 3 bytes make 12, top row first.
    ASSERT_EQ(dib->bitsSize, 12u);
    const uint8_t expected[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};
    EXPECT_EQ(std::memcmp(dib->bits.get(), expected, 12), 0);
}

TEST_F(DIBImageTest, PaddedRowsAndOtherFormatsComeOutInOneLayout)
{
    // 3 pixels of 3 bytes: rows padded to 12 bytes in memory.
    QImage rgb(3, 2, QImage::Format_RGB888);
    // A bare row is 3 * 3 = 9 bytes. If the source had no padding, the test could not show that
    // the loader removes it.
    ASSERT_GT(rgb.bytesPerLine(), 9);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            rgb.setPixel(x, y, qRgb(10 * x + 100 * y, 1 + x, 2 + y));
    QImage gray(3, 1, QImage::Format_Grayscale8);
    gray.fill(0);
    gray.setPixel(2, 0, qRgb(77, 77, 77));

    // BMP files usually keep their rows bottom up and blue first, so equal bytes from both formats
    // show that the result does not depend on the file's own layout.
    for (const char* format : {"PNG", "BMP"}) {
        const auto dib = ApplePortDIBImageLoad(Save(rgb, format == std::string("PNG") ? "rgb.png" : "rgb.bmp", format).c_str());
        ASSERT_TRUE(dib) << format;
        ASSERT_EQ(dib->bitsSize, 18u);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                // Pixel (2, 1) starts at 3 * (3 * 1 + 2) = 15 and holds 120, 3, 3, which fills the
                // last of the 18 bytes.
                const uint8_t* p = dib->bits.get() + 3 * (3 * y + x);
                EXPECT_EQ(p[0], 10 * x + 100 * y);
                EXPECT_EQ(p[1], 1 + x);
                EXPECT_EQ(p[2], 2 + y);
            }
        }
    }
    const auto grayDib = ApplePortDIBImageLoad(Save(gray, "gray.png").c_str());
    ASSERT_TRUE(grayDib);
    ASSERT_EQ(grayDib->bitsSize, 9u);
    // Bytes 6 to 8 are the third pixel, with its gray level repeated in each of the three
    // channels.
    EXPECT_EQ(grayDib->bits[6], 77);
    EXPECT_EQ(grayDib->bits[8], 77);
}

TEST_F(DIBImageTest, UnreadableFilesGiveNothing)
{
    EXPECT_FALSE(ApplePortDIBImageLoad(nullptr));
    EXPECT_FALSE(ApplePortDIBImageLoad(QFile::encodeName(dir.filePath("missing.png")).constData()));
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The signature is that of a real PNG, so a check of the first bytes alone would accept the
    // file; the failure has to come from decoding.
    junk.write("\x89PNG\r\n\x1a\n not really");
    junk.close();
    EXPECT_FALSE(ApplePortDIBImageLoad(QFile::encodeName(junk.fileName()).constData()));

    // A header that claims a huge image.
    QFile huge(dir.filePath("huge.bmp"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    QByteArray header(54, '\0');
    header[0] = 'B';
    header[1] = 'M';
    header[10] = 54;
    header[14] = 40;
    // BMP numbers are little-endian: 100000 is 0x000186A0 and is written as A0 86 01 00.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // At 3 bytes a pixel this claims 30,000,000,000 bytes, more than 32 bits can count, while the
    // file ends after its 54 header bytes.
    put32(18, 100000);  // width
    put32(22, 100000);  // height
    header[26] = 1;
    header[28] = 24;
    huge.write(header);
    huge.close();
    EXPECT_FALSE(ApplePortDIBImageLoad(QFile::encodeName(huge.fileName()).constData()));
}

class PaperSizeTest : public EngineTest {};

TEST_F(PaperSizeTest, ProjectedLotWithMargin)
{
    DocState* settings = NewDocument()->itsDocState;
    settings->zoom = 0.5f;
    // The lot is 4800 across, which zoom 0.5 brings to 2400; the expected 2450 holds a further 50
    // of margin. Seen from the front only that 50 is left as the height.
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
    // The values are preset so that an unwanted write shows: with one pointer null, the other
    // output stays untouched as well.
    float width = -1.0f, height = -1.0f;
    GetAdjustedPaperWidthAndHeight(&width, nullptr);
    EXPECT_EQ(width, -1.0f);
    gCurDocument = nullptr;
    GetAdjustedPaperWidthAndHeight(&width, &height);
    EXPECT_EQ(width, -1.0f);
    EXPECT_EQ(height, -1.0f);
}

class StatusReadoutsTest : public EngineTest {
protected:
    // The shell is cleared last, so that calls recorded while the document is created cannot be
    // taken for status output.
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
    // Lengths are in inches: 30.3 is 2 feet 6.3 inches, and 0.3 is nearest to 5/16 (0.3125). Zero
    // clears the bar for a length but is shown for an angle, where 32000 clears it.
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
    // Values are divided by the zoom: 6, 5 and 12 become 12, 10 and 24 inches. The cases below
    // show that zero parts are left out and that a negative height loses its sign.
    DrawWH(6.0f, 5.0f, 12.0f);  // width, depth, height
    EXPECT_EQ(LastStatus(), "Width: 1'-0\", Depth: 10\", Height: 2'-0\"");
    DrawWH(0.0f, 5.0f, 0.0f);
    EXPECT_EQ(LastStatus(), "Depth: 10\"");
    DrawWH(0.0f, 0.0f, -6.0f);
    EXPECT_EQ(LastStatus(), "Height: 1'-0\"");
    DrawWH(-1.4f, 0.4f, 0.0f);  // every value rounds to 0
    EXPECT_EQ(LastStatus(), "<cleared>");

    // The conversion differs from DrawWH, which would turn 120 into 240 inches. The area is 5 * 5
    // = 25, written in the same form as a length.
    DrawWHArea(120.0f, 120.0f);  // 60 by 60 inches at scale 36
    EXPECT_EQ(LastStatus(), "Width: 5'-0\", Height: 5'-0\", Area: 25'-0\"");
    DrawWHArea(0.0f, 0.0f);
    EXPECT_EQ(LastStatus(), "<cleared>");
}

TEST_F(StatusReadoutsTest, PlainTextsAndTheStandardTool)
{
    // The byte 0xBC alone is not valid UTF-8, so the text must be converted on its way to the
    // shell.
    SetStatusBar("45\xBC");
    EXPECT_EQ(LastStatus(), "45\u00BA");
    // A null text sets an empty string, which is recorded as a different call from clearing the
    // bar.
    SetStatusBar(nullptr);
    EXPECT_EQ(LastStatus(), "");
    ClearStatusBar();
    EXPECT_EQ(LastStatus(), "<cleared>");

    ResetStandardTool(true);
    ResetStandardTool(false);
    ASSERT_EQ(shell.CountCalls("SelectStandardTool"), 2);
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
