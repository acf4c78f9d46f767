// Exporting the 3D view: file names of the five formats, the render at a
// quality and a size of its own, the read-back bitmap, Escape, the size cap,
// and each format's file decoding at its size.

#include "engine/construct3d/scene_list.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/render/final_frame.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/view_export.h"
#include "tests/engine/render/view_fixture.h"
#include "tests/support/effective_user.h"

#include <QBuffer>
#include <QImageReader>

#include <sys/stat.h>

namespace {

// A view that notes the settings in force when each frame is shown.
class NotingView : public TestView {
public:
    using TestView::TestView;
    // Runs once for each frame handed to the view, while the render's temporary settings are still
    // in force. shadows and passes hold the values of the latest frame, whereas antiAliased keeps
    // the highest value since it was last reset.
    void ShowLiveViewFrame(const QImage& frame) override
    {
        TestView::ShowLiveViewFrame(frame);
        if (const DocState* s = CurrentDocState()) {
            shadows = s->setting152;
            passes = s->renderQuality;
        }
        // The shadow render shows its plain frame first, then each pass.
        antiAliased = std::max(antiAliased, gRenderOpenGLAntiAlias || gRenderingShadowMapAntiAlias ? 1 : 0);
    }
    // -1 means that no frame has been noted yet, which differs from a noted 0.
    int shadows = -1;
    int passes = -1;
    int antiAliased = -1;
};

// Takes the place of the shell's Escape poll, so the first poll of a render already reports the
// key as pressed.
bool AlwaysEscape() { return true; }

class ViewExportTest : public SceneViewTest {
protected:
    // The base runs first, since the settings and the live view are prepared there; only then is
    // the target replaced by the noting view. Shadows 0 and 8 passes are the values that the
    // quality test expects to find again after each render.
    void SetUp() override
    {
        SceneViewTest::SetUp();
        SetLiveViewTarget(&noting);
        settings->setting152 = 0;
        settings->renderQuality = 8;
        gRenderOpenGLAntiAlias = 0;
        gBreakOpenGLRender = 0;
        g3DViewPrintInterrupted = 0;
    }
    void TearDown() override
    {
        // An empty size returns the view to its own size, so a frame size asked for here does not
        // reach the next test.
        SetLiveViewFrameSize(QSize());
        gBreakOpenGLRender = 0;
        g3DViewPrintInterrupted = 0;
        SceneViewTest::TearDown();
    }

    NotingView noting{QSizeF(64, 64)};
};

TEST_F(ViewExportTest, FileNamesTakeTheFormatsExtensions)
{
    struct Case {
        int tag;
        const char* chosen;
        const char* written;
    };
    // An extension that belongs to the format is kept, in any letter case; anything else gets the
    // format's first extension appended, not swapped in, so house.png becomes house.png.jpg for
    // JPEG. A bare .bmp counts as a name without an extension and gives .bmp.bmp. Tag 7 names no
    // format and leaves the name alone.
    for (const Case& c : {Case{kJPEGImageFormat, "house.jpg", "house.jpg"},
                          Case{kJPEGImageFormat, "house.jpeg", "house.jpeg"},
                          Case{kJPEGImageFormat, "house.jpe", "house.jpe"},
                          Case{kJPEGImageFormat, "house.JPG", "house.JPG"},
                          Case{kJPEGImageFormat, "house", "house.jpg"},
                          Case{kJPEGImageFormat, "house.png", "house.png.jpg"},
                          Case{kPNGImageFormat, "house.png", "house.png"},
                          Case{kPNGImageFormat, "house.jpg", "house.jpg.png"},
                          Case{kPNGImageFormat, "house", "house.png"},
                          Case{kGIFImageFormat, "house.tif", "house.tif.gif"},
                          Case{kTIFFImageFormat, "house.tif", "house.tif"},
                          Case{kTIFFImageFormat, "house.tiff", "house.tiff"},
                          Case{kBMPImageFormat, "house", "house.bmp"},
                          Case{kBMPImageFormat, ".bmp", ".bmp.bmp"},
                          Case{7, "house", "house"}}) {
        EXPECT_EQ(ExportFileNameForFormat(c.chosen, c.tag), c.written) << c.tag << " " << c.chosen;
    }
    EXPECT_EQ(ImageFormatInfo(-1), nullptr);
    EXPECT_STREQ(ImageFormatInfo(kTIFFImageFormat)->title, "TIFF");
}

TEST_F(ViewExportTest, TheBitmapHasFourBytesAPixelAndTheTopRowFirst)
{
    // 101 pixels wide: a red band along the top of the frame.
    SetLiveViewFrameSize(QSize(101, 37));
    ASSERT_TRUE(BeginLiveViewFrame());
    // glClear obeys the scissor rectangle, so the test is switched off for the full blue clear and
    // on again for the band.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // OpenGL counts rows from the bottom, so the band at y = 34 to 36 is the top of the frame and
    // must become rows 0 to 2 of the bitmap.
    glScissor(0, 37 - 3, 101, 3);
    glClearColor(1.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const QImage bitmap = LiveViewOGLViewBitmap();
    ASSERT_EQ(bitmap.size(), QSize(101, 37));
    EXPECT_EQ(bitmap.bytesPerLine(), 404);
    EXPECT_EQ(bitmap.format(), QImage::Format_RGBX8888);
    const uchar* top = bitmap.constScanLine(0);
    const uchar* bottom = bitmap.constScanLine(36);
    // Both clears used alpha 0, so the 255 in the fourth byte was set during the read and not by
    // the drawing.
    EXPECT_EQ((std::array<int, 4>{top[0], top[1], top[2], top[3]}), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ((std::array<int, 4>{bottom[400], bottom[401], bottom[402], bottom[403]}),
              (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(QColor(bitmap.pixel(100, 2)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(bitmap.pixel(0, 3)), QColor(0, 0, 255));
}

// A shown frame is made opaque where it is drawn, so its read takes the
// pixels as they are; drawing after it (or a frame never shown) is read with
// its alpha set on the way. Either way the bitmap is the drawn colours with
// alpha 255, and the view got the frame with the alpha it was drawn with.
TEST_F(ViewExportTest, TheReadOfAShownFrameEqualsTheReadOfOneDrawnAfterIt)
{
    struct Case {
        QSize frame;  // empty: the view's own size
        bool shown, drawnAfter;
    };
    for (const Case& c : {Case{QSize(), true, false}, Case{QSize(), true, true}, Case{QSize(), false, false},
                          Case{QSize(33, 21), true, false}, Case{QSize(33, 21), true, true}}) {
        SetLiveViewFrameSize(c.frame);
        // The view's counter runs on through all cases, so each case compares with its value at
        // the start.
        const int shownBefore = noting.shown;
        ASSERT_TRUE(BeginLiveViewFrame());
        const QSize size = LiveViewPixelSize();
        // Fills the frame with a colour of alpha 0 and puts a red block of alpha 0.5 in the bottom
        // left corner, half the width and a third of the height. The two alphas make it visible
        // whether the view gets them as drawn.
        const auto draw = [&size] {
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0.2f, 0.4f, 0.6f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, size.width() / 2, size.height() / 3);
            glClearColor(1.0f, 0.0f, 0.0f, 0.5f);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        };
        draw();
        if (c.shown)
            ShowLiveViewFrame();
        if (c.drawnAfter) {
            ASSERT_TRUE(BeginLiveViewFrame());
            draw();
        }
        EXPECT_EQ(LiveViewFrameOpaque(), c.shown && !c.drawnAfter) << c.frame.width();
        const QImage bitmap = LiveViewOGLViewBitmap();
        ASSERT_EQ(bitmap.size(), size);
        QImage expected(size, QImage::Format_RGBX8888);
        // 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153.
        expected.fill(QColor(51, 102, 153));
        // The block drawn at the bottom belongs in the last rows of the bitmap. For 33 x 21 it is
        // 16 pixels wide and 7 high, in rows 14 to 20.
        for (int y = size.height() - size.height() / 3; y < size.height(); ++y)
            for (int x = 0; x < size.width() / 2; ++x)
                expected.setPixelColor(x, y, QColor(255, 0, 0));
        EXPECT_EQ(bitmap, expected) << c.frame.width() << " " << c.shown << " " << c.drawnAfter;
        bool allOpaque = true;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                allOpaque = allOpaque && bitmap.constScanLine(y)[x * 4 + 3] == 255;
        EXPECT_TRUE(allOpaque);
        // Only a frame of the view's size is shown, with its alpha as drawn.
        const bool handed = c.shown && c.frame.isEmpty();
        EXPECT_EQ(noting.shown, shownBefore + (handed ? 1 : 0));
        if (handed) {
            // The top right pixel lies outside the red block and has alpha 0; the bottom left one
            // lies inside, where 0.5 becomes 128 in 8 bits.
            EXPECT_EQ(qAlpha(noting.last.pixel(size.width() - 1, 0)), 0);
            EXPECT_EQ(qAlpha(noting.last.pixel(0, size.height() - 1)), 128);
        }
    }
}

TEST_F(ViewExportTest, QualitiesRenderAtTheAskedSizeAndPutTheSettingsBack)
{
    SceneOfOneQuad(60.0f);
    // Holds the values expected while the frame is shown. Quality 0 keeps the document's own
    // settings, so its 0 and 8 are those from SetUp; qualities 1 to 4 turn shadows on and use 4,
    // 8, 15 and 24 passes.
    struct Case {
        int16_t quality;
        int16_t elevation;
        int shadows, passes, antiAliased;
    };
    // Shadows with every quality above 0; an elevation view is never
    // anti-aliased.
    for (const Case& c : {Case{0, 0, 0, 8, 0}, Case{1, 0, 1, 4, 1}, Case{2, 0, 1, 8, 1}, Case{3, 0, 1, 15, 1},
                          Case{4, 0, 1, 24, 1}, Case{4, 1, 1, 24, 0}, Case{2, 3, 1, 8, 0}}) {
        SCOPED_TRACE(testing::Message() << "quality " << c.quality << " elevation " << c.elevation);
        settings->setting190 = c.elevation;
        noting.shown = 0;
        // This one keeps its maximum, so without the reset an anti-aliased case would carry its 1
        // into the elevation cases that expect 0.
        noting.antiAliased = 0;
        SetLiveViewFrameSize(QSize(64, 64));
        RenderLiveViewUsingQuality(c.quality);
        EXPECT_GE(noting.shown, 1);
        EXPECT_EQ(noting.last.size(), QSize(64, 64));
        EXPECT_EQ(noting.shadows, c.shadows);
        EXPECT_EQ(noting.passes, c.passes);
        EXPECT_EQ(noting.antiAliased, c.antiAliased);
        // The quality's values apply only during the render. If they stayed, quality 0 would no
        // longer show the document's own settings.
        EXPECT_EQ(settings->setting152, 0);
        EXPECT_EQ(settings->renderQuality, 8);
        EXPECT_EQ(gRenderOpenGLAntiAlias, 0);
        EXPECT_EQ(gRenderGL, 0);
        EXPECT_EQ(g3DViewPrintInterrupted, 0);
        // At a size the view lacks: drawn at that size, not shown in the view.
        SetLiveViewFrameSize(QSize(120, 90));
        noting.shown = 0;
        RenderLiveViewUsingQuality(c.quality);
        EXPECT_EQ(noting.shown, 0);
        // With no frame handed to the view, the size is checked on the bitmap read back from the
        // drawing.
        EXPECT_EQ(LiveViewOGLViewBitmap().size(), QSize(120, 90));
        EXPECT_EQ(settings->setting152, 0);
        EXPECT_EQ(g3DViewPrintInterrupted, 0);
    }
    EXPECT_GE(shell.CountCalls("ResetLVLightProgress"), 1);
}

TEST_F(ViewExportTest, EscapeStopsTheRenderAndTheSettingsComeBack)
{
    // Enough surfaces for the poll inside a pass.
    PlaneObject* first = nullptr;
    PlaneObject* last = nullptr;
    // The poll comes only after a number of surfaces, so the list is made ten longer than the
    // interval to reach it within one pass. The quads are linked in both directions, and
    // gGLPlaneObjects takes the first and the last.
    for (int i = 0; i < kEscapePollInterval + 10; ++i) {
        PlaneObject* quad = Quad(1.0f);
        if (!first)
            first = quad;
        else
            last->next = quad, quad->prev = last;
        last = quad;
    }
    gGLPlaneObjects = {first, last};
    gDisableRenderInterrupt = 0;
    settings->setting152 = 0;
    settings->renderQuality = 15;
    gShellServices.TakeLiveViewEscape = &AlwaysEscape;
    noting.shown = 0;
    RenderLiveViewUsingQuality(3);
    // The flag is still set after the render returns, which is how a caller can tell a stopped
    // render from a finished one.
    EXPECT_EQ(g3DViewPrintInterrupted, 1);
    EXPECT_EQ(settings->setting152, 0);
    EXPECT_EQ(settings->renderQuality, 15);
    EXPECT_EQ(gRenderOpenGLAntiAlias, 0);
    // The next render does not inherit the interruption.
    gShellServices.TakeLiveViewEscape = kRecordingShellServices.TakeLiveViewEscape;
    RenderLiveViewUsingQuality(0);
    EXPECT_EQ(g3DViewPrintInterrupted, 0);
    EXPECT_GE(noting.shown, 1);
}

TEST_F(ViewExportTest, SizesAreCappedByTheFramebufferAndThePixelCount)
{
    EXPECT_TRUE(LiveViewExportSizeFits(16, 16));
    // 4000 x 3000 is 12 million pixels and fits, while 8192 x 8192 further down is about 67
    // million and does not. Zero and negative sides are refused as well.
    EXPECT_TRUE(LiveViewExportSizeFits(4000, 3000));
    EXPECT_FALSE(LiveViewExportSizeFits(0, 16));
    EXPECT_FALSE(LiveViewExportSizeFits(16, -1));
    EXPECT_FALSE(LiveViewExportSizeFits(1'000'000, 16));
    EXPECT_FALSE(LiveViewExportSizeFits(8192, 8192));
    // Whose product would wrap around in 64 bits.
    EXPECT_FALSE(LiveViewExportSizeFits(INT64_MAX, INT64_MAX));
    // 2^32 x 2^32 is 2^64, which wraps to 0, and INT64_MAX squared wraps to 1. Either would look
    // like a tiny picture to a check that simply multiplied the sides.
    EXPECT_FALSE(LiveViewExportSizeFits(int64_t{1} << 32, int64_t{1} << 32));
}

TEST_F(ViewExportTest, EachFormatDecodesAtTheAskedSize)
{
    // Left half red, right half green, a frame of the asked size.
    SetLiveViewFrameSize(QSize(48, 30));
    ASSERT_TRUE(BeginLiveViewFrame());
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 24, 30);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const QImage bitmap = LiveViewOGLViewBitmap();
    ASSERT_FALSE(bitmap.isNull());
    for (int tag = 0; tag < kLiveViewImageFormatCount; ++tag) {
        SCOPED_TRACE(ImageFormatInfo(tag)->title);
        // The format's first extension is used, so each format writes a file of its own in the
        // support folder.
        const auto path = support.root() / ("export." + std::string(ImageFormatInfo(tag)->extensions[0]));
        ASSERT_TRUE(WriteLiveViewImageFile(bitmap, tag, path));
        QImageReader reader(QString::fromStdString(path.string()));
        EXPECT_EQ(reader.format().toLower(), QByteArray(ImageFormatInfo(tag)->title).toLower());
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(back.size(), QSize(48, 30));
        // Both points lie well away from the colour border at x = 24, where lossy JPEG blurs the
        // two halves into each other. The tolerance of 8 allows for its small colour shifts
        // elsewhere.
        const QColor left(back.pixel(5, 15)), right(back.pixel(40, 15));
        EXPECT_NEAR(left.red(), 255, 8);
        EXPECT_NEAR(left.green(), 0, 8);
        EXPECT_NEAR(right.green(), 255, 8);
        EXPECT_NEAR(right.red(), 0, 8);
    }
    EXPECT_FALSE(EncodeLiveViewImage(QImage(), kPNGImageFormat));
    // The bitmap is a good one here, so the unknown tag alone makes the encoding fail, just as the
    // null image did with a known tag.
    EXPECT_FALSE(EncodeLiveViewImage(bitmap, 5));
}

TEST_F(ViewExportTest, AFailedWriteKeepsTheOldFile)
{
    // The pixels are never set, because only the outcome of the writes matters.
    const QImage bitmap(20, 20, QImage::Format_RGBX8888);
    const auto folder = support.root() / "locked";
    const auto path = folder / "view.png";
    support.Write(path, "old picture");
    ::chmod(support.root().c_str(), 0755);
    ::chmod(folder.c_str(), 0555);
    {
        // Root is not held back by permission bits, so the write is tried as an ordinary user, for
        // this block only. The folder's mode 0555 then forbids creating files in it, while 0755 on
        // the root folder still lets that user reach it. Afterwards the folder is made writable
        // again so that it can be cleaned up.
        ScopedEffectiveUser user(ScopedEffectiveUser::Ordinary());
        EXPECT_FALSE(WriteLiveViewImageFile(bitmap, kPNGImageFormat, path));
    }
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(TempContent::Read(path), "old picture");
    // A missing folder makes the write fail; it is not created on the way.
    EXPECT_FALSE(WriteLiveViewImageFile(bitmap, kPNGImageFormat, support.root() / "missing" / "view.png"));
    EXPECT_FALSE(WriteLiveViewImageFile(QImage(), kPNGImageFormat, support.root() / "view.png"));
    // The null image is refused without leaving an empty file under the chosen name.
    EXPECT_FALSE(std::filesystem::exists(support.root() / "view.png"));
}

}  // namespace
