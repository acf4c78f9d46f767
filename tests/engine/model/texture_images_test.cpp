#include "engine/model/texture_images.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstring>
#include <string>

namespace {

class DIBImageTest : public ::testing::Test {
protected:
    std::string Save(const QImage& image, const char* name, const char* format = "PNG")
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path, format));
        return QFile::encodeName(path).toStdString();
    }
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
    ASSERT_EQ(dib->bitsSize, 12u);
    const uint8_t expected[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};
    EXPECT_EQ(std::memcmp(dib->bits.get(), expected, 12), 0);
}

TEST_F(DIBImageTest, PaddedRowsAndOtherFormatsComeOutInOneLayout)
{
    // 3 pixels of 3 bytes: rows padded to 12 bytes in memory.
    QImage rgb(3, 2, QImage::Format_RGB888);
    ASSERT_GT(rgb.bytesPerLine(), 9);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            rgb.setPixel(x, y, qRgb(10 * x + 100 * y, 1 + x, 2 + y));
    QImage gray(3, 1, QImage::Format_Grayscale8);
    gray.fill(0);
    gray.setPixel(2, 0, qRgb(77, 77, 77));

    for (const char* format : {"PNG", "BMP"}) {
        const auto dib = ApplePortDIBImageLoad(Save(rgb, format == std::string("PNG") ? "rgb.png" : "rgb.bmp", format).c_str());
        ASSERT_TRUE(dib) << format;
        ASSERT_EQ(dib->bitsSize, 18u);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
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
    EXPECT_EQ(grayDib->bits[6], 77);
    EXPECT_EQ(grayDib->bits[8], 77);
}

TEST_F(DIBImageTest, UnreadableFilesGiveNothing)
{
    EXPECT_FALSE(ApplePortDIBImageLoad(nullptr));
    EXPECT_FALSE(ApplePortDIBImageLoad(QFile::encodeName(dir.filePath("missing.png")).constData()));
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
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
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put32(18, 100000);  // width
    put32(22, 100000);  // height
    header[26] = 1;
    header[28] = 24;
    huge.write(header);
    huge.close();
    EXPECT_FALSE(ApplePortDIBImageLoad(QFile::encodeName(huge.fileName()).constData()));
}

}  // namespace
