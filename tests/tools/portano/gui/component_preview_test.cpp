// The component tool in one process with the host: the host writes the
// exchange file, the tool reads it with its own reader and versions
// installed, and its preview then shows no site ground in any render mode.

#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/render/final_billboards.h"
#include "engine/render/ground_surface.h"
#include "engine/render/rt_frame.h"
#include "engine/render/rt_site.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/tools/portano/component_slots.h"
#include "tools/portano/component_plan.h"
#include "tools/portano/replacements.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace {

// Draws with whichever versions the slots hold at that moment and judges them by pixels or by the
// camera matrix, so one test can compare host and tool simply by installing between two draws.
class ComponentPreviewTest : public RenderTest {
protected:
    void TearDown() override
    {
        // The slots go back first, so the base fixture tears down with the host's versions in
        // place.
        RestoreComponentToolSlots();
        RenderTest::TearDown();
    }

    static void SiteSettings(DocState* s)
    {
        // A white square 4800 wide centred on the origin, so ground drawn under the downward view
        // differs from the blue the test compares with.
        s->lotBounds = FloatRect{-2400, -2400, 2400, 2400};
        s->lotColor = RGBColor{65535, 65535, 65535};
        s->setting222 = 16;
        s->lightIntensity = 0;
    }

    // The ground of one render mode, final or real-time.
    Texel Ground(int16_t renderStyle, bool realTime)
    {
        settings->renderStyle = renderStyle;
        // The lists go before every draw, so that ground recorded under another style or version
        // is not replayed.
        DeleteSiteDisplayLists();
        LookDown();
        if (realTime) {
            RTRenderGLLot();
        } else {
            RenderGLLotBase();
            RenderGLLot();
        }
        return CenterPixel();
    }
};

TEST_F(ComponentPreviewTest, TheHandedDesignShowsNoGroundInAnyRenderMode)
{
    SiteSettings(settings);
    QTemporaryDir folder;
    const QByteArray path = QDir(folder.path()).filePath("data.azf").toLocal8Bit();
    // Written before the tool's versions are installed, so the file is the host's own. The 121
    // given here is given again to the read.
    ASSERT_TRUE(PlugInFileWrite(path.constData(), 121, 0, 12000));

    const Texel blue{0, 0, 255, 255};
    // The host's reader and ground: the lot shows.
    EXPECT_NE(Ground(5, false), blue);

    // Comes after the host's draw, which showed that the ground is visible in this view; without
    // that, blue below would prove nothing.
    InstallPortanoReplacements();
    DocumentModel* tool = NewDocument();
    ASSERT_TRUE(PlugInFileRead(path.constData(), 121));
    // Ground sets the style through this pointer, so it has to follow the document just read.
    settings = tool->itsDocState;
    EXPECT_EQ(settings->lotBounds.floatRight, 2400.0f);  // the host's site came over
    for (int16_t style = 1; style <= 5; ++style) {
        for (bool realTime : {false, true}) {
            EXPECT_EQ(Ground(style, realTime), blue) << style << " " << realTime;
        }
    }
}

}  // namespace

namespace {

TEST_F(ComponentPreviewTest, TheBackgroundIsOneColourNeverReLitByTheScene)
{
    // Red for 3D and green for plan tell which colour was picked: the solid style expects red, the
    // other three green.
    settings->background3DColor = RGBColor{65535, 0, 0};
    settings->planBackgroundColor = RGBColor{0, 65535, 0};
    settings->backgroundTextureID = 0;
    settings->backgroundLighting = 1;
    settings->sunEnabled = 0;
    settings->shadingContrast = 0.6f;
    RenderGLBackground.Install(&ComponentToolRenderGLBackground);
    const struct {
        int16_t style;
        Texel expected;
    } cases[] = {{kSolidStyle, {255, 0, 0, 255}}, {kWireframeStyle, {0, 255, 0, 255}},
                 {kClearViewLineStyle, {0, 255, 0, 255}}, {kClearViewFillStyle, {0, 255, 0, 255}}};
    for (const auto& c : cases) {
        settings->renderStyle = c.style;
        ResetFrameState();
        RenderGLBackground(true, 1);
        // Three corners and the centre, so a background that shades across the frame fails too.
        for (auto [x, y] : {std::pair{0, 0}, {kFrameSize - 1, 0}, {0, kFrameSize - 1}, {kFrameSize / 2, kFrameSize / 2}})
            EXPECT_EQ(PixelAt(x, y), c.expected) << c.style << " at " << x << "," << y;
    }
    // The host darkens the sky by the scene's brightness.
    RenderGLBackground.Restore();
    // Same red and same lighting settings as the first case, so only the version in the slot
    // differs.
    settings->renderStyle = kSolidStyle;
    ResetFrameState();
    RenderGLBackground(false, 0);
    EXPECT_NE(PixelAt(0, 0), (Texel{255, 0, 0, 255}));
}

TEST_F(ComponentPreviewTest, TheOrbitCirclesTheEyeHeight)
{
    settings->cameraMode = 2;
    settings->setting105 = 0.0f;
    settings->setting106 = -90.0f;
    settings->flyAltitude = 0.0f;
    settings->viewTarget = FloatPoint{10.0f, 20.0f};
    // Set before both measurements: the host's height stays 0 in spite of it, while the tool's
    // follows it.
    settings->walkEyeHeight = 80.0f;
    const auto moved = [&] {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        ApplyCameraTransform(*settings);
        GLfloat m[16] = {};
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        // OpenGL stores matrices by column, so elements 12 to 14 are the translation.
        return std::array<float, 3>{m[12], m[13], m[14]};
    };
    const std::array<float, 3> host = moved();
    EXPECT_NEAR(host[1], 0.0f, 1e-4f);
    OrbitTargetHeight.Install(&ComponentToolOrbitTargetHeight);
    const std::array<float, 3> tool = moved();
    EXPECT_NEAR(tool[0], host[0], 1e-4f);
    // Raising the orbit's centre by 80 lowers the scene by 80 before the camera, hence the minus
    // sign; the other two axes must not move.
    EXPECT_NEAR(tool[1], -80.0f, 1e-4f);
    EXPECT_NEAR(tool[2], host[2], 1e-4f);
}

}  // namespace
