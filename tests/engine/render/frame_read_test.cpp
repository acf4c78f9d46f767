#include "tests/engine/render/render_fixture.h"

#include "engine/render/band_readers.h"

#include <gtest/gtest.h>

#include <QRect>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

class FrameReadTest : public RenderTest {
protected:
    // Wide enough that a read of the whole height goes in several bands, and
    // not a multiple of any vector's pixels.
    static constexpr int kWidth = 301;
    static constexpr int kHeight = 500;
    // Red and blue differ, so that a swap outside the part shows too.
    static constexpr uint32_t kUntouched = 0x5A3C691Eu;

    // The R, G, B, A bytes of a frame of the size, its bottom row first,
    // drawn over all of it.
    static void DrawFrame(int width, int height, const void* pixels)
    {
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRasterPos2f(-1.0f, -1.0f);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glFinish();
    }

    // Every pixel of the frame other than its neighbours in each of R, G, B
    // and A, so that any byte out of place or row out of order shows.
    static void DrawPattern()
    {
        std::vector<uint8_t> pattern(size_t(kWidth) * kHeight * 4);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* p = &pattern[(size_t(y) * kWidth + x) * 4];
                p[0] = static_cast<uint8_t>(x);
                p[1] = static_cast<uint8_t>(y);
                p[2] = static_cast<uint8_t>(x * 7 + y * 3);
                p[3] = static_cast<uint8_t>(x + y * 5 + 1);
            }
        DrawFrame(kWidth, kHeight, pattern.data());
    }

    // A frame large enough to be read in bands, each pixel's bytes a hash of
    // its place, so that a band read into another's rows shows.
    static constexpr int kLargeWidth = 1021;
    static constexpr int kLargeHeight = 1100;
    static void DrawHashedPattern()
    {
        std::vector<uint32_t> pattern(size_t(kLargeWidth) * kLargeHeight);
        for (int y = 0; y < kLargeHeight; ++y)
            for (int x = 0; x < kLargeWidth; ++x)
                pattern[size_t(y) * kLargeWidth + x] = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u);
        DrawFrame(kLargeWidth, kLargeHeight, pattern.data());
    }

    // The part as the driver converts it to Format_RGB32 words in one read,
    // placed in rows of rowWords words from word at.
    static std::vector<uint32_t> PlainRead(const QRect& part, size_t words, int rowWords, size_t at,
                                           int frameHeight = kHeight)
    {
        std::vector<uint32_t> image(words, kUntouched);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, rowWords);
        glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
        glReadPixels(part.x(), frameHeight - 1 - part.bottom(), part.width(), part.height(), GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, image.data() + at);
        glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        return image;
    }

    // A part read into rows of rowWords words, its corner at (atX, atY).
    struct ReadCase {
        const char* what;
        QRect part;
        int rowWords;
        int atX, atY;
    };

    // The case read from the frame holds the words one read gives, each at
    // its place, and nothing else changes.
    static void ExpectReadAsOneRead(const LiveViewFrameBuffer& frame, const ReadCase& c)
    {
        const size_t words = size_t(c.rowWords) * (c.part.height() + c.atY + 1);
        const size_t at = size_t(c.atY) * c.rowWords + c.atX;
        std::vector<uint32_t> image(words, kUntouched);
        ASSERT_TRUE(frame.ReadTopFirstRGB32(c.part, reinterpret_cast<uchar*>(image.data() + at),
                                            qsizetype(c.rowWords) * 4, false))
            << c.what;
        const std::vector<uint32_t> expected = PlainRead(c.part, words, c.rowWords, at, frame.Height());
        const auto differ = std::mismatch(image.begin(), image.end(), expected.begin());
        EXPECT_TRUE(differ.first == image.end())
            << c.what << ": word " << (differ.first - image.begin()) << " is " << std::hex << *differ.first
            << ", not " << *differ.second;
    }
};

// The frame's parts read into the window's rows hold the bytes that the
// driver's own conversion gives, each at its place, and nothing else changes.
TEST_F(FrameReadTest, APartReadAsRGB32HoldsWhatTheDriverConvertsToAndOnlyThat)
{
    ASSERT_TRUE(ReadsRowsTopFirst()) << "the context hands rows over from the bottom only";
    LiveViewFrameBuffer read(kWidth, kHeight);
    ASSERT_TRUE(read.IsValid());
    DrawPattern();
    ASSERT_EQ(PixelAt(10, 20), (Texel{10, 20, 130, 111})) << "the pattern was not drawn";
    const ReadCase cases[] = {
        {"the whole frame in its own rows", QRect(0, 0, kWidth, kHeight), kWidth, 0, 0},
        {"the whole frame in wider rows", QRect(0, 0, kWidth, kHeight), kWidth + 13, 5, 2},
        {"a strip across a band's edge", QRect(3, 200, 290, 40), kWidth + 1, 1, 0},
        {"fewer pixels a row than a vector holds", QRect(kWidth - 5, kHeight - 3, 5, 3), 9, 2, 1},
        {"one pixel", QRect(17, 33, 1, 1), 1, 0, 0},
    };
    for (const ReadCase& c : cases)
        ExpectReadAsOneRead(read, c);
    // The picture of the whole frame is the same read.
    const QImage picture = read.Image(true);
    ASSERT_EQ(picture.size(), QSize(kWidth, kHeight));
    const std::vector<uint32_t> expected = PlainRead(picture.rect(), size_t(kWidth) * kHeight, kWidth, 0);
    EXPECT_EQ(std::memcmp(picture.constBits(), expected.data(), expected.size() * 4), 0);
}

// The 3D view's frame is read by several threads a band each: what they
// read is what one read gives, in its colour and in the colour set aside.
TEST_F(FrameReadTest, AViewFrameReadInBandsHoldsWhatOneReadGives)
{
    ASSERT_TRUE(ReadsRowsTopFirst()) << "the context hands rows over from the bottom only";
    LiveViewFrameBuffer read(kLargeWidth, kLargeHeight, kViewFrameTextureName, kViewFrameKeptTextureName);
    ASSERT_TRUE(read.IsValid());
    DrawHashedPattern();
    const ReadCase cases[] = {
        {"the whole frame in its own rows", QRect(0, 0, kLargeWidth, kLargeHeight), kLargeWidth, 0, 0},
        {"a part in wider rows", QRect(3, 101, 1000, 997), kLargeWidth + 7, 2, 1},
        {"a part too small to share out", QRect(10, 10, 100, 100), 100, 0, 0},
    };
    const auto readsAsOneRead = [&] {
        for (const ReadCase& c : cases)
            ExpectReadAsOneRead(read, c);
    };
    readsAsOneRead();
    EXPECT_GT(BandReadersRunning(), 0) << "the frame was read by this thread alone";

    // Set aside, the pattern is read from the kept colour; the frame drawn
    // on reads as drawn.
    const std::vector<uint32_t> pattern =
        PlainRead(QRect(0, 0, kLargeWidth, kLargeHeight), size_t(kLargeWidth) * kLargeHeight, kLargeWidth, 0,
                  kLargeHeight);
    ASSERT_TRUE(read.KeepColor());
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    ASSERT_NE(PlainRead(QRect(0, 0, 1, 1), 1, 1, 0, kLargeHeight)[0], pattern[0]) << "the frame was not cleared";
    readsAsOneRead();
    std::vector<uint32_t> kept(pattern.size(), kUntouched);
    ASSERT_TRUE(read.ReadTopFirstRGB32(QRect(0, 0, kLargeWidth, kLargeHeight), reinterpret_cast<uchar*>(kept.data()),
                                       qsizetype(kLargeWidth) * 4, true));
    EXPECT_TRUE(kept == pattern) << "the kept colour is not the frame set aside";

    // Once the readers end, this thread reads it all.
    EndBandReaders();
    EXPECT_EQ(BandReadersRunning(), 0);
    readsAsOneRead();
}

}  // namespace
