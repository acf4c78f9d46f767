// The shadow render and the light glows in the 3D view's context: a box's
// sun shadow against its analytic outline, a light's pool of light, Escape,
// the settings left as they were, and a glow seen through a wall.

#include "engine/construct3d/plane_records.h"
#include "engine/construct3d/scene_list.h"
#include "engine/model/globals.h"
#include "engine/model/render_flags.h"
#include "engine/model/objects.h"
#include "engine/model/replaceable.h"
#include "engine/model/shell_services.h"
#include "engine/render/final_frame.h"
#include "engine/render/final_renderers.h"
#include "engine/render/ground_surface.h"
#include "engine/render/light_fixtures.h"
#include "engine/render/light_glows.h"
#include "engine/render/light_views.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/shadow_buffers.h"
#include "engine/render/shadow_render.h"
#include "engine/render/sun_shadow_map.h"
#include "tests/engine/render/view_fixture.h"
#include "tools/common/shared_versions.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

constexpr int kWidth = 200, kHeight = 150;

std::filesystem::path PicturePath(const char* name)
{
    // Tests run in the build's tests folder.
    const std::filesystem::path folder = "shadow_pictures";
    std::filesystem::create_directories(folder);
    return folder / name;
}

class ShadowRenderTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        SetLiveViewTarget(&wide);
        settings->cameraMode = 1;
        settings->setting316 = 1;
        settings->viewPoint = {0.0f, 600.0f};
        settings->walkEyeHeight = 500.0f;
        settings->viewAngle = 0.0f;
        settings->viewPitch = 45.0f;
        settings->setting152 = 1;  // shadows
        settings->renderQuality = 4;
        settings->shadowQuality = 5;
        settings->sunEnabled = 0;
        settings->sunElevation = 45.0f;
        settings->sunAzimuth = 30.0f;
        settings->lightBrightness = 100;
        settings->sunShadowQuality = -1;
        settings->shadingContrast = 1.0f;
        gRenderOpenGLAntiAlias = 0;
        gBreakOpenGLRender = 0;
    }
    void TearDown() override
    {
        gGLPlaneObjects = {};
        for (PlaneObject* object : made_)
            DeletePlaneObject(object);
        gRenderOpenGLAntiAlias = 0;
        gBreakOpenGLRender = 0;
        SetLiveViewTarget(nullptr);
        ViewTest::TearDown();
    }

    // A polygon in engine coordinates (height is -y), one colour.
    PlaneObject* Face(std::vector<std::array<float, 3>> corners, std::array<float, 3> normal, RGBColor colour,
                      Objex* owner)
    {
        PlaneObject* object = CreatePlaneObject();
        auto* vertices = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex) * corners.size()));
        for (size_t i = 0; i < corners.size(); ++i)
            vertices[i] = {corners[i][0], corners[i][1], corners[i][2], 0, 0.0f, 0.0f};
        AppendPlane(vertices, int32_t(corners.size()), normal[0], normal[1], normal[2], object);
        object->faceColor = colour;
        object->actualObject = owner;
        object->baseObject = owner;
        object->ownerObject = owner;
        object->actualType = owner->type;
        object->surfaceCode = owner->type;
        made_.push_back(object);
        return object;
    }
    void Link()
    {
        for (size_t i = 0; i < made_.size(); ++i) {
            made_[i]->prev = i ? made_[i - 1] : nullptr;
            made_[i]->next = i + 1 < made_.size() ? made_[i + 1] : nullptr;
        }
        gGLPlaneObjects = {made_.front(), made_.back()};
    }
    void Ground(float half)
    {
        Face({{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}}, {0, -1, 0},
             RGBColor{40000, 40000, 40000}, &ground);
    }
    // A box of the given half size and height standing on the ground at the origin.
    void Box(float s, float h)
    {
        const RGBColor red{60000, 8000, 8000};
        Face({{-s, -h, -s}, {s, -h, -s}, {s, -h, s}, {-s, -h, s}}, {0, -1, 0}, red, &box);
        Face({{-s, 0, s}, {s, 0, s}, {s, -h, s}, {-s, -h, s}}, {0, 0, 1}, red, &box);
        Face({{-s, 0, -s}, {s, 0, -s}, {s, -h, -s}, {-s, -h, -s}}, {0, 0, -1}, red, &box);
        Face({{s, 0, -s}, {s, 0, s}, {s, -h, s}, {s, -h, -s}}, {1, 0, 0}, red, &box);
        Face({{-s, 0, -s}, {-s, 0, s}, {-s, -h, s}, {-s, -h, -s}}, {-1, 0, 0}, red, &box);
    }
    QImage Render()
    {
        RefreshGLScene();
        return wide.last;
    }
    static int Grey(QRgb c) { return (qRed(c) + qGreen(c) + qBlue(c)) / 3; }
    static bool Reddish(QRgb c) { return qRed(c) > qGreen(c) + 40; }

    TestView wide{QSizeF(kWidth, kHeight)};
    Objex ground{};
    Objex box{};
    ScopedReplacement<void()> noGround{RenderGLLot, &NoGround};
    std::vector<PlaneObject*> made_;
};

// Whether window point p lies inside the convex polygon (any winding).
bool InsideConvex(const std::vector<std::array<double, 2>>& hull, double x, double y)
{
    int sign = 0;
    for (size_t i = 0; i < hull.size(); ++i) {
        const auto& a = hull[i];
        const auto& b = hull[(i + 1) % hull.size()];
        const double cross = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
        const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s == 0)
            continue;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

std::vector<std::array<double, 2>> ConvexHull(std::vector<std::array<double, 2>> p)
{
    std::sort(p.begin(), p.end());
    std::vector<std::array<double, 2>> h(2 * p.size());
    size_t k = 0;
    const auto cross = [](const auto& o, const auto& a, const auto& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0)
            --k;
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    return h;
}

TEST_F(ShadowRenderTest, BoxUnderA45DegreeSunCastsItsAnalyticShadow)
{
    Ground(2000.0f);
    Box(50.0f, 100.0f);
    Link();
    settings->sunEnabled = 1;
    const QImage picture = Render();
    ASSERT_FALSE(picture.isNull());
    picture.save(QString::fromStdString(PicturePath("box_sun_shadow.png").string()));
    EXPECT_EQ(gSunDBuffer, nullptr);
    EXPECT_EQ(gDarkColorBuffer, nullptr);

    // The light's direction from the sun's view: its -z axis in the scene.
    const double lx = -gSunMVMatrix[2], ly = -gSunMVMatrix[6], lz = -gSunMVMatrix[10];
    const double length = std::sqrt(lx * lx + ly * ly + lz * lz);
    ASSERT_GT(length, 0.0);
    EXPECT_NEAR(std::asin(-ly / length) * 180.0 / M_PI, 45.0, 0.5);

    // The shadow on the ground: the base and the top corners carried down
    // along the light, projected with the frame's camera.
    std::vector<std::array<double, 2>> points;
    GLint viewport[4] = {gCamViewPort[0], gCamViewPort[1], gCamViewPort[2], gCamViewPort[3]};
    for (double x : {-50.0, 50.0})
        for (double z : {-50.0, 50.0})
            for (double h : {0.0, 100.0}) {
                const double t = h / (-ly);
                double w[3];
                ASSERT_TRUE(gluProject(x + t * lx, 0.0, z + t * lz, gCamMVMatrix, gCamProjMatrix, viewport, &w[0],
                                       &w[1], &w[2]));
                points.push_back({w[0], w[1]});
            }
    const auto hull = ConvexHull(points);
    // The ground's colour where the sun reaches it.
    const int litGrey = Grey(picture.pixel(5, kHeight - 5));
    int both = 0, either = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb c = picture.pixel(x, y);
            if (Reddish(c))
                continue;
            const bool dark = Grey(c) < litGrey - 20;
            const bool expected = InsideConvex(hull, x + 0.5, (kHeight - 1 - y) + 0.5);
            both += dark && expected;
            either += dark || expected;
        }
    ASSERT_GT(either, 100);
    EXPECT_GE(double(both) / either, 0.95) << both << " of " << either;
}

TEST_F(ShadowRenderTest, ALightBrightensTheGroundBelowItAndEverythingOffGivesThePlainFrame)
{
    Ground(2000.0f);
    Link();
    // Shadows on, no light, sun off: the plain frame and no progress steps.
    const QImage plain = Render();
    EXPECT_EQ(shell.CountCalls("UpdateLVLightProgress"), 0);
    const RGBColor white{65535, 65535, 65535};
    Objex* group = CreateObject(kGroupObj, 0, 1, white, white, 1, 1, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                document->itsCurLayer, nullptr);
    group->baseElevation = 150.0f;
    Objex* piece = CreateObject(kRecessedLightObj, 0, 1, white, white, 1, 1, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                nullptr, nullptr);
    piece->bounds3D = Float3DRect{0, -10, 90, 0, 10, 110};
    piece->param2 = 90.0f;
    AppendChildToObject(piece, group);
    AppendObjectToLayer(group, document->itsCurLayer);
    settings->drawingScale = 72.0f;
    settings->worldUnitCode = 1;
    const QImage lit = Render();
    lit.save(QString::fromStdString(PicturePath("recessed_light.png").string()));
    EXPECT_GT(shell.CountCalls("UpdateLVLightProgress"), 0);
    // Under the light (the ground point (0, 100) is the middle of the view).
    EXPECT_GT(Grey(lit.pixel(kWidth / 2, kHeight / 2)), Grey(plain.pixel(kWidth / 2, kHeight / 2)) + 20);
    // Far from it the ground keeps its plain colour.
    EXPECT_NEAR(Grey(lit.pixel(3, 3)), Grey(plain.pixel(3, 3)), 2);
    // The light at 0 %: nothing added.
    piece->optionValue = 255;
    const QImage dimmed = Render();
    EXPECT_NEAR(Grey(dimmed.pixel(kWidth / 2, kHeight / 2)), Grey(plain.pixel(kWidth / 2, kHeight / 2)), 2);
}

// What the ground sees of the image settings while an image is drawn.
float sBrightnessSeen = 0.0f;
int sTrimsSeen = -1;
void RecordImageSettings()
{
    sBrightnessSeen = CurrentDocState()->shadingContrast;
    sTrimsSeen = gAdjustTrimLightIntensity;
}

TEST_F(ShadowRenderTest, LightImageIsDrawnAt25WithTrimsAt12BelowThat)
{
    Ground(2000.0f);
    Link();
    ScopedReplacement<void()> recordingGround(RenderGLLot, &RecordImageSettings);
    struct Case {
        float document;
        bool light;
        float seen;
        int trims;
    };
    for (const Case& c : {Case{0.8f, true, 2.5f, 1}, Case{1.2f, true, 2.5f, 0}, Case{2.0f, true, 2.5f, 0},
                          Case{0.8f, false, 0.8f, 0}}) {
        settings->shadingContrast = c.document;
        c.light ? RenderOffscreenFullyLight() : RenderOffscreenFullyDark();
        EXPECT_FLOAT_EQ(sBrightnessSeen, c.seen) << c.document;
        EXPECT_EQ(sTrimsSeen, c.trims) << c.document;
        EXPECT_FLOAT_EQ(settings->shadingContrast, c.document);
        EXPECT_EQ(gAdjustTrimLightIntensity, 0);
        EXPECT_EQ(gDisableRenderInterrupt, 0);
    }
}

TEST_F(ShadowRenderTest, BuffersThatCannotBeHadAreSkippedAndNothingIsLeftChanged)
{
    Ground(2000.0f);
    Box(50.0f, 100.0f);
    Link();
    settings->sunEnabled = 1;
    const size_t saved = gShadowBufferByteLimit;
    for (const size_t limit : {size_t(16), size_t(kWidth + 4) * (kHeight + 1) * 3, size_t(1) << 20}) {
        SCOPED_TRACE(limit);
        gShadowBufferByteLimit = limit;
        for (const uint8_t antiAliased : {0, 1}) {
            gRenderOpenGLAntiAlias = antiAliased;
            const QImage picture = Render();
            EXPECT_FALSE(picture.isNull());
            EXPECT_EQ(settings->renderStyle, 5);
            EXPECT_FLOAT_EQ(settings->shadingContrast, 1.0f);
            EXPECT_EQ(gRenderingShadowMap, 0);
            EXPECT_EQ(gSunDBuffer, nullptr);
            EXPECT_EQ(gEyeUnProBuf, nullptr);
            EXPECT_EQ(gBreakOpenGLRender, 0);
        }
    }
    gShadowBufferByteLimit = saved;
}

int sPolls = 0;
int sEscapeAt = 0;
bool EscapeAfterSomePolls() { return ++sPolls >= sEscapeAt; }

TEST_F(ShadowRenderTest, EscapeKeepsTheMeanOfThePassesDoneAndLeavesTheSettings)
{
    Ground(2000.0f);
    Box(50.0f, 100.0f);
    Link();
    settings->sunEnabled = 1;
    settings->lightBrightness = 150;
    settings->shadingContrast = 0.8f;
    const QImage plainShadows = Render();
    ASSERT_FALSE(plainShadows.isNull());

    // Escape at the first poll (during the preview), after one and after
    // three of the four passes, and never.
    for (const auto& [escapeAt, shown] : {std::pair{1, 1}, std::pair{45, 2}, std::pair{55, 4}, std::pair{400, 7}}) {
        SCOPED_TRACE(escapeAt);
        sPolls = 0;
        sEscapeAt = escapeAt;
        gShellServices.TakeLiveViewEscape = &EscapeAfterSomePolls;
        wide.shown = 0;
        wide.last = QImage();
        gRenderOpenGLAntiAlias = 1;
        RefreshGLScene();
        gShellServices.TakeLiveViewEscape = kRecordingShellServices.TakeLiveViewEscape;
        EXPECT_EQ(settings->renderStyle, 5);
        EXPECT_FLOAT_EQ(settings->shadingContrast, 0.8f);
        EXPECT_EQ(settings->setting152, 1);
        EXPECT_EQ(gRenderingShadowMap, 0);
        EXPECT_EQ(gRenderingShadowMapAntiAlias, 0);
        EXPECT_EQ(gAdjustTrimLightIntensity, 0);
        EXPECT_EQ(gRenderOpenGLAntiAlias, 0);
        EXPECT_EQ(gLightMap, nullptr);
        EXPECT_EQ(gSunDBuffer, nullptr);
        EXPECT_EQ(gEyeUnProBuf, nullptr);
        EXPECT_EQ(gShadowDisplayList, 0u);
        // A picture that was shown is correctly lit: lit ground as bright as
        // in the plain shadow frame, not darkened by the passes not done.
        // The first frame shown is the plain preview; each finished pass shows one more.
        EXPECT_EQ(wide.shown, shown);
        if (wide.shown >= 2) {
            EXPECT_NEAR(Grey(wide.last.pixel(5, kHeight - 5)), Grey(plainShadows.pixel(5, kHeight - 5)), 6);
            wide.last.save(QString::fromStdString(PicturePath("escape_during_passes.png").string()));
        }
    }
    EXPECT_EQ(shell.calls().empty(), false);
    bool interrupted = false;
    for (const RecordedCall& call : shell.calls())
        interrupted |= call.name == "SetLVStatusString" && call.detail == "Rendering interrupted";
    EXPECT_TRUE(interrupted);
}

TEST_F(ShadowRenderTest, FinishedRenderReportsItsTimeAndAltitudeAbove90CountsAs90)
{
    Ground(2000.0f);
    Box(50.0f, 100.0f);
    Link();
    settings->sunEnabled = 1;
    settings->sunElevation = 100.0f;
    Render();
    EXPECT_NEAR(std::abs(gVerticalSunOffset), 0.0f, 1e-6);
    EXPECT_NEAR(gOrthoSizeRight - gOrthoSizeLeft, 2 * 500.0f / 4, 1e-3);  // the last tile of a 4 x 4 grid
    std::string last;
    for (const RecordedCall& call : shell.calls())
        if (call.name == "SetLVStatusString")
            last = call.detail;
    EXPECT_EQ(last, "0 seconds to render");
    EXPECT_FLOAT_EQ(settings->sunElevation, 100.0f);
}

TEST_F(ShadowRenderTest, AGlowShowsOverTheWallThatHidesItsLamp)
{
    settings->setting152 = 0;
    settings->setting316 = 0;
    settings->viewPoint = {0.0f, 600.0f};
    settings->walkEyeHeight = 50.0f;
    Objex wall{};
    wall.type = kSolidObj;
    Face({{-400, 0, 0}, {400, 0, 0}, {400, -300, 0}, {-400, -300, 0}}, {0, 0, 1}, RGBColor{20000, 20000, 30000}, &wall);
    const RGBColor white{65535, 65535, 65535};
    Objex* group = CreateObject(kGroupObj, 0, 1, white, white, 1, 1, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                document->itsCurLayer, nullptr);
    group->baseElevation = 50.0f;
    Objex* piece = CreateObject(kRecessedLightObj, 0, 1, white, white, 1, 1, 0, FloatRect{}, nullptr, nullptr, nullptr,
                                nullptr, nullptr);
    piece->bounds3D = Float3DRect{-55, -5, -105, -45, 5, -95};
    piece->param4 = 255.0f;
    piece->param5 = 20.0f;
    piece->plantAge = 0.0f;  // glow on
    AppendChildToObject(piece, group);
    AppendObjectToLayer(group, document->itsCurLayer);
    settings->drawingScale = 72.0f;
    settings->worldUnitCode = 1;
    PlaneObject* lamp = Face({{-5, -45, -100}, {5, -45, -100}, {5, -55, -100}, {-5, -55, -100}}, {0, 0, 1}, white,
                             piece);
    lamp->baseObject = group;
    lamp->surfaceCode = kComponentSymbolPieceObj;
    Link();
    glDeleteTextures(1, std::array<GLuint, 1>{kGlowTextureID}.data());

    // The lamp is behind the wall, in the middle of the view at its height.
    const QImage withGlow = Render();
    withGlow.save(QString::fromStdString(PicturePath("glow_over_wall.png").string()));
    const int cx = kWidth / 2, cy = kHeight / 2;
    piece->plantAge = 1.0f;  // glow off
    const QImage withoutGlow = Render();
    withoutGlow.save(QString::fromStdString(PicturePath("wall_without_glow.png").string()));
    EXPECT_GT(Grey(withGlow.pixel(cx, cy)), Grey(withoutGlow.pixel(cx, cy)) + 60);
    EXPECT_EQ(withoutGlow.pixel(cx, cy), withoutGlow.pixel(cx + 40, cy));

    // No glow with electrical hidden, with blending, in wire-frame.
    piece->plantAge = 0.0f;
    struct Case {
        int32_t options;
        uint8_t blend;
        int16_t style;
    };
    for (const Case& c : {Case{128 | 32, 0, 5}, Case{32, 1, 5}, Case{32, 0, 1}}) {
        settings->setting222 = c.options;
        settings->setting189 = c.blend;
        settings->renderStyle = c.style;
        piece->plantAge = 0.0f;
        const QImage on = Render();
        piece->plantAge = 1.0f;
        const QImage off = Render();
        EXPECT_EQ(on.pixel(cx, cy), off.pixel(cx, cy)) << c.options << " " << int(c.blend) << " " << c.style;
    }
}

}  // namespace
