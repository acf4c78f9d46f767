// The final-quality frame: pass counts, the anti-aliasing sum, Escape and the
// transient styles.

#include "engine/construct3d/scene_list.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/render/accumulation.h"
#include "engine/render/final_billboards.h"
#include "engine/render/final_frame.h"
#include "engine/render/gl_context.h"
#include "engine/render/ground_surface.h"
#include "engine/render/light_glows.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/live_view_surface.h"
#include "engine/render/render_passes.h"
#include "engine/render/rt_frame.h"
#include "tests/engine/render/view_fixture.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <set>
#include <span>
#include <vector>

namespace {

class FinalFrameTest : public SceneViewTest {
protected:
    void SetUp() override
    {
        SceneViewTest::SetUp();
        gRenderOpenGLAntiAlias = 0;
        gBreakOpenGLRender = 0;
    }
    void TearDown() override
    {
        gRenderOpenGLAntiAlias = 0;
        gBreakOpenGLRender = 0;
        SceneViewTest::TearDown();
    }
    // One anti-aliased frame with one of the pass loop's switches set as
    // asked; the switch is put back after.
    QImage AntiAliasedFrameWith(bool& passSwitch, bool value)
    {
        const bool before = passSwitch;
        passSwitch = value;
        gRenderHooks.DeleteSceneDisplayList();
        gRenderOpenGLAntiAlias = 1;
        RefreshGLScene();
        gRenderOpenGLAntiAlias = 0;
        passSwitch = before;
        return LiveViewFrameImage();
    }
    // A back face, a see-through face before it and a light's bulb with a
    // glow of the given alpha, as the scene's list.
    std::array<PlaneObject*, 3> LitScene(Objex& light, float glowAlpha)
    {
        light.type = kPointLightObj;
        light.bounds3D = {-5.0f, -5.0f, -5.0f, 5.0f, 5.0f, 5.0f};
        light.layer = GetLayerFromName("First Floor");
        light.param4 = glowAlpha;
        light.param5 = 10.0f;  // the glow's size
        PlaneObject* back = Quad(60.0f);
        PlaneObject* glass = Quad(30.0f);
        glass->alpha = 120;
        for (PlaneVertex& v : std::span(glass->firstPlane->vertices, glass->firstPlane->vertexCount))
            v.z = 20.0f;
        PlaneObject* bulb = Quad(4.0f);
        bulb->surfaceCode = kComponentSymbolPieceObj;
        bulb->actualObject = bulb->baseObject = bulb->ownerObject = &light;
        back->next = glass, glass->prev = back;
        glass->next = bulb, bulb->prev = glass;
        gGLPlaneObjects = {back, bulb};
        return {back, glass, bulb};
    }
};

TEST_F(FinalFrameTest, PassCountsFromTheSettings)
{
    struct Case {
        int32_t stored;
        int32_t passes;
        int32_t storedAfter;
    };
    for (const Case& c : {Case{0, 8, 8}, Case{1, 1, 1}, Case{3, 3, 3}, Case{4, 4, 4}, Case{8, 8, 8}, Case{15, 15, 15},
                          Case{24, 24, 24}, Case{9, 8, 9}, Case{-2, 8, -2}, Case{100000, 8, 100000}}) {
        settings->renderQuality = c.stored;
        EXPECT_EQ(AntiAliasPassCount(*settings), c.passes) << c.stored;
        EXPECT_EQ(settings->renderQuality, c.storedAfter) << c.stored;
    }
}

TEST_F(FinalFrameTest, AccumulationReturnsTheMeanOfItsPasses)
{
    // The passes are drawn into the frame and their sum kept in whole numbers
    // while they share one weight; the return writes into the frame, and the
    // state the frame set is left as it was.
    struct Case {
        float returnWeight;
        Texel expected;
    };
    for (const Case& c : {Case{1.0f, {128, 128, 153, 255}}, Case{2.0f, {255, 255, 255, 255}},
                          Case{0.5f, {64, 64, 77, 128}}}) {
        AccumulationBuffer sum;
        sum.Clear(kFrameSize, kFrameSize);
        GLint frameBinding = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frameBinding);
        const float colours[3][3] = {{1.0f, 0.0f, 0.2f}, {0.0f, 1.0f, 0.6f}, {0.5f, 0.5f, 1.0f}};
        for (const auto& colour : colours) {
            glClearColor(colour[0], colour[1], colour[2], 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            sum.Accumulate(1.0f / 3.0f);
        }
        EXPECT_TRUE(sum.SumsWholeNumbers());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        sum.Return(c.returnWeight);
        const Texel t = CenterPixel();
        EXPECT_NEAR(t.r, c.expected.r, 1) << c.returnWeight;
        EXPECT_NEAR(t.g, c.expected.g, 1) << c.returnWeight;
        EXPECT_NEAR(t.b, c.expected.b, 1) << c.returnWeight;
        EXPECT_NEAR(t.a, c.expected.a, 1) << c.returnWeight;
        GLint binding = 0, readBinding = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &binding);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
        EXPECT_EQ(binding, frameBinding);
        EXPECT_EQ(readBinding, frameBinding);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        glDisable(GL_BLEND);
        GLfloat scale = 0, clear[4] = {};
        glGetFloatv(GL_RED_SCALE, &scale);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        EXPECT_EQ(scale, 1.0f);
        EXPECT_EQ(clear[0], 0.0f);
        EXPECT_EQ(clear[3], 1.0f);
    }
    // Passes of other weights: the sum goes on in floats.
    {
        AccumulationBuffer sum;
        sum.Clear(kFrameSize, kFrameSize);
        for (const auto& [red, weight] : {std::pair{1.0f, 0.25f}, {0.0f, 0.25f}, {0.5f, 0.5f}}) {
            glClearColor(red, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            sum.Accumulate(weight);
        }
        EXPECT_FALSE(sum.SumsWholeNumbers());
        sum.Return(1.0f);
        EXPECT_NEAR(CenterPixel().r, 128, 1);
        EXPECT_NEAR(CenterPixel().a, 255, 1);
    }
    // Stopped after a pass (Escape): the frame is bound again at the end.
    GLint frameBinding = 0, binding = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frameBinding);
    {
        AccumulationBuffer sum;
        sum.Clear(kFrameSize, kFrameSize);
        sum.Accumulate(0.5f);
    }
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &binding);
    EXPECT_EQ(binding, frameBinding);
}

// The sum is added a pass late and turned into bytes by whole-number
// arithmetic or a table; every byte must be the one the plain arithmetic
// gives: the sum of the pass bytes times the pass weight and the return
// weight, clamped, rounded. Passes of varied bytes, at the pass counts of the
// qualities and others, returned once at the end or after every pass (as the
// shadow render does).
TEST_F(FinalFrameTest, TheReturnedBytesAreThePlainMeanOfThePasses)
{
    struct Case {
        int passes;
        float returnWeight;
        bool returnEachPass;
    };
    const size_t bytes = size_t(kFrameSize) * kFrameSize * 4;
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<unsigned char>(seed >> 24);
    };
    for (const Case& c : {Case{1, 1.0f, false}, Case{2, 1.0f, false}, Case{3, 1.0f, false}, Case{4, 1.0f, false},
                          Case{8, 1.0f, false}, Case{15, 1.0f, false}, Case{24, 1.0f, false}, Case{8, 0.5f, false},
                          Case{8, 2.0f, false}, Case{5, 1.0f, true}, Case{8, 1.0f, true}}) {
        AccumulationBuffer sum;
        sum.Clear(kFrameSize, kFrameSize);
        std::vector<uint32_t> total(bytes, 0);
        std::vector<unsigned char> pass(bytes);
        const float passWeight = 1.0f / static_cast<float>(c.passes);
        const auto expectReturned = [&](int done, float weight) {
            std::vector<unsigned char> read(bytes);
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            glReadPixels(0, 0, kFrameSize, kFrameSize, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
            const float scale = weight * passWeight;
            size_t wrong = 0;
            for (size_t i = 0; i < bytes; ++i)
                wrong += read[i] != static_cast<unsigned char>(
                                        std::min(static_cast<float>(total[i]) * scale, 255.0f) + 0.5f);
            EXPECT_EQ(wrong, 0u) << c.passes << " passes, " << done << " done, weight " << weight;
        };
        for (int p = 0; p < c.passes; ++p) {
            // Every other pass all 255 reaches the largest sums.
            for (size_t i = 0; i < bytes; ++i) {
                pass[i] = p % 2 == 1 ? 255 : next();
                total[i] += pass[i];
            }
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glMatrixMode(GL_PROJECTION);
            glPushMatrix();
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            glLoadIdentity();
            glRasterPos2f(-1.0f, -1.0f);
            glDrawPixels(kFrameSize, kFrameSize, GL_RGBA, GL_UNSIGNED_BYTE, pass.data());
            glPopMatrix();
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            glMatrixMode(GL_MODELVIEW);
            sum.Accumulate(passWeight);
            if (c.returnEachPass) {
                const float weight = static_cast<float>(c.passes) / static_cast<float>(p + 1);
                sum.Return(weight);
                expectReturned(p + 1, weight);
            }
        }
        EXPECT_TRUE(sum.SumsWholeNumbers());
        sum.Return(c.returnWeight);
        expectReturned(c.passes, c.returnWeight);
    }
}

TEST_F(FinalFrameTest, AntiAliasedFrameAgreesWithThePlainOneInsideAndBlendsTheEdges)
{
    SceneOfOneQuad(60.0f);
    RefreshGLScene();
    ASSERT_GE(view.shown, 1);
    const QImage plain = view.last;
    settings->renderQuality = 0;
    gRenderOpenGLAntiAlias = 1;
    RefreshGLScene();
    EXPECT_EQ(settings->renderQuality, 8);
    const QImage smooth = view.last;
    ASSERT_FALSE(smooth.isNull());
    const QColor inside(plain.pixel(32, 32)), insideSmooth(smooth.pixel(32, 32));
    EXPECT_NEAR(insideSmooth.red(), inside.red(), 1);
    EXPECT_NEAR(insideSmooth.green(), inside.green(), 1);
    // Between the background at the row's end and the quad, some edge pixel
    // takes a mix.
    const int background = QColor(plain.pixel(0, 32)).red();
    const int low = std::min(background, inside.red()) + 1, high = std::max(background, inside.red()) - 1;
    int blended = 0;
    for (int x = 0; x < kFrameSize; ++x) {
        const int r = QColor(smooth.pixel(x, 32)).red();
        if (r > low && r < high)
            ++blended;
    }
    EXPECT_GT(blended, 0) << "no edge pixel between background and quad";
}

// How far one frame is from another: the pixels with any channel off, and the
// largest difference of a channel.
struct FrameDifference {
    int64_t pixels = 0;
    int most = 0;
    // Pixels off by more than one step.
    int64_t beyondAStep = 0;
};

FrameDifference DifferenceOf(const QImage& a, const QImage& b)
{
    FrameDifference d;
    if (a.size() != b.size()) {
        d.pixels = int64_t(std::max(a.width(), b.width())) * std::max(a.height(), b.height());
        d.most = 255;
        return d;
    }
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888);
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width(); ++i) {
            int most = 0;
            for (int k = 0; k < 4; ++k)
                most = std::max(most, std::abs(int(p[i * 4 + k]) - int(q[i * 4 + k])));
            d.pixels += most != 0;
            d.beyondAStep += most > 1;
            d.most = std::max(d.most, most);
        }
    }
    return d;
}

// Passes drawn side by side agree with passes drawn one by one when few pixels
// are off at all (at most 0.05 %, at least 8), fewer (0.005 %, at least 4) by
// more than one step, and none by more than one pass's share of the range and
// a step. The rasterizer rounds window positions a little differently away
// from the frame's origin: a few edge pixels' coverage or colour moves by a
// step, and now and then an edge (or a texel's edge) crosses a pixel's centre
// in one pass, which moves that pixel by at most that pass's share.
bool PassFramesAgree(const FrameDifference& d, const QImage& frame, int passes)
{
    const int64_t pixels = int64_t(frame.width()) * frame.height();
    const int share = (255 + passes - 1) / std::max(passes, 1) + 1;
    return d.pixels <= std::max<int64_t>(8, pixels / 2000) && d.beyondAStep <= std::max<int64_t>(4, pixels / 20000) &&
           d.most <= share;
}

// The frame moved right by one pixel (the first column repeated).
QImage MovedRightByAPixel(const QImage& frame)
{
    QImage moved = frame.convertToFormat(QImage::Format_RGBA8888);
    for (int row = 0; row < moved.height(); ++row) {
        uchar* p = moved.scanLine(row);
        std::memmove(p + 4, p, size_t(moved.width() - 1) * 4);
    }
    return moved;
}

// The mean of `passes` passes with one of them never added.
QImage WithAPassMissing(const QImage& frame, int passes)
{
    QImage missing = frame.convertToFormat(QImage::Format_RGBA8888);
    for (int row = 0; row < missing.height(); ++row) {
        uchar* p = missing.scanLine(row);
        for (int i = 0; i < missing.width() * 4; ++i)
            if (i % 4 != 3)
                p[i] = static_cast<uchar>(p[i] * (passes - 1) / passes);
    }
    return missing;
}

// A wall turned a little with two holes (cut through the stencil), a textured
// face behind it and a see-through face in front, as the whole scene; a line
// across it in the design gives an elevation view its extent.
struct PassScene {
    Objex wallObject{};
    Poinz ends[2] = {};
    Objex extent{};
    Layer* layer = nullptr;
    Objex* firstOfLayer = nullptr;
    GLuint checker = 0;
    PlaneObject* wall = nullptr;
    PlaneObject* textured = nullptr;
    PlaneObject* glass = nullptr;
    PlaneObjectList scene;

    PassScene()
    {
        wallObject.type = kWallObj;
        layer = wallObject.layer = GetLayerFromName("First Floor");
        if (!layer)
            return;
        ends[0].position = {-80.0f, 0.0f, -40.0f};
        ends[1].position = {80.0f, 0.0f, 40.0f};
        ends[0].next = &ends[1];
        ends[1].prev = &ends[0];
        extent.type = kLineObj;
        extent.layer = layer;
        extent.firstPoint = &ends[0];
        extent.next = layer->firstObject;
        firstOfLayer = layer->firstObject;
        layer->firstObject = &extent;
        const auto face = [this](const std::vector<std::array<float, 2>>& outline, float z, float turn,
                                 uint16_t grey) {
            PlaneObject* object = CreatePlaneObject();
            const auto count = static_cast<int32_t>(outline.size());
            auto* v = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex) * outline.size()));
            const float c = std::cos(turn), sn = std::sin(turn);
            for (int32_t i = 0; i < count; ++i) {
                const auto [x, y] = outline[size_t(i)];
                v[i] = {x * c, y, z + x * sn, 0, (x + 60.0f) / 40.0f, (y + 60.0f) / 30.0f};
            }
            AppendPlane(v, count, -sn, 0.0f, c, object);
            object->faceColor = RGBColor{grey, grey, static_cast<uint16_t>(grey / 2)};
            object->surfaceCode = 8;
            object->baseObject = object->actualObject = object->ownerObject = &wallObject;
            object->actualType = wallObject.type;
            return object;
        };
        const auto box = [](float x0, float y0, float x1, float y1) {
            return std::vector<std::array<float, 2>>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        };
        glGenTextures(1, &checker);
        glBindTexture(GL_TEXTURE_2D, checker);
        std::vector<uint8_t> texels(8 * 8 * 4, 255);
        for (int i = 0; i < 64; ++i)
            for (int k = 0; k < 3; ++k)
                texels[size_t(i) * 4 + k] = static_cast<uint8_t>(((i % 8) + (i / 8)) % 2 ? 230 - 60 * k : 30 + 50 * k);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

        wall = face(box(-55, -45, 35, 50), 0.0f, 0.35f, 60000);
        wall->childPlanes = face(box(-45, -20, -15, 30), 0.0f, 0.35f, 9000);
        wall->childPlanes->next = face(box(0, -40, 25, 5), 0.0f, 0.35f, 9000);
        textured = face(box(-70, -60, 70, 60), -30.0f, -0.2f, 50000);
        textured->faceMaterial.textureRepeatU = 3.0f;
        textured->faceMaterial.textureRepeatV = 2.0f;
        glass = face(box(-20, -55, 60, 15), 25.0f, -0.5f, 40000);
        glass->alpha = 120;
        for (PlaneObject* object : {textured, wall, glass})
            LinkPlaneObject(scene, object);
        gGLPlaneObjects = {scene.first, scene.last};
    }
    ~PassScene()
    {
        SetLiveViewFrameSize(QSize());
        gGLPlaneObjects = {};
        gRenderHooks.DeleteSceneDisplayList();
        DeletePlaneObjectChain(scene.first);
        glDeleteTextures(1, &checker);
        if (layer)
            layer->firstObject = firstOfLayer;
    }
};

// Passes drawn side by side in one larger frame give the frame of passes
// drawn one by one but for a few edge pixels (see PassFramesAgree): faces with
// holes (stencil), a texture, a see-through face, an elevation view, frame
// sizes off the rasterizer's tiles, small and large, pass counts that take one
// batch or several. A part moved by a pixel or a pass left out is far outside
// that.
TEST_F(FinalFrameTest, PassesDrawnSideBySideAgreeWithPassesDrawnOneByOne)
{
    PassScene passScene;
    ASSERT_NE(passScene.layer, nullptr);
    PlaneObject* wall = passScene.wall;
    PlaneObject* textured = passScene.textured;
    PlaneObject* glass = passScene.glass;
    const GLuint checker = passScene.checker;

    const auto render = [this](bool sideBySide) { return AntiAliasedFrameWith(gFinalPassesSideBySide, sideBySide); };
    struct Case {
        int width, height;
        int16_t quality;
        bool texture, seeThrough, elevation;
    } cases[] = {
        {64, 64, 8, true, true, false},     {70, 45, 15, true, false, false}, {45, 70, 3, false, true, false},
        {130, 66, 24, true, true, true},    {300, 200, 8, true, true, false}, {1000, 800, 8, true, true, false},
        {1000, 800, 15, false, true, true}, {1100, 900, 24, true, true, false},
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height) + " q" +
                                  std::to_string(c.quality) + (c.elevation ? " elevation" : "");
        SetLiveViewFrameSize(QSize(c.width, c.height));
        settings->renderQuality = c.quality;
        settings->setting190 = c.elevation ? 1 : 0;
        textured->faceMaterial.textureID = c.texture ? static_cast<int32_t>(checker) : 0;
        glass->alpha = c.seeThrough ? 120 : 255;
        const QImage plain = render(false);
        const QImage sideBySide = render(true);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << label;
        ASSERT_EQ(plain.size(), QSize(c.width, c.height)) << label;
        ASSERT_EQ(sideBySide.size(), plain.size()) << label;
        const FrameDifference d = DifferenceOf(plain, sideBySide);
        EXPECT_TRUE(PassFramesAgree(d, plain, c.quality))
            << label << ": " << d.pixels << " pixels off, " << d.beyondAStep << " by more than a step, by up to " << d.most;
        EXPECT_FALSE(PassFramesAgree(DifferenceOf(plain, MovedRightByAPixel(sideBySide)), plain, c.quality)) << label;
        EXPECT_FALSE(PassFramesAgree(DifferenceOf(plain, WithAPassMissing(sideBySide, c.quality)), plain, c.quality))
            << label;
        // The scene is in the frame, its edges blended.
        std::set<QRgb> colours;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                colours.insert(plain.pixel(x, y));
        EXPECT_GT(colours.size(), 20u) << label;
    }
    // The holes are cut and the see-through face is blended in these frames.
    SetLiveViewFrameSize(QSize(64, 64));
    settings->renderQuality = 8;
    settings->setting190 = 0;
    textured->faceMaterial.textureID = static_cast<int32_t>(checker);
    glass->alpha = 120;
    const QImage all = render(true);
    PlaneObject* holes = wall->childPlanes;
    wall->childPlanes = nullptr;
    const QImage noHoles = render(true);
    wall->childPlanes = holes;
    glass->alpha = 255;
    const QImage opaque = render(true);
    EXPECT_FALSE(PassFramesAgree(DifferenceOf(all, noHoles), all, 8));
    EXPECT_FALSE(PassFramesAgree(DifferenceOf(all, opaque), all, 8));
}

// Passes side by side summed by the rasterizer give the bytes of the same
// passes read back and summed here, colour and alpha, and leave the view's
// depth and stencil as they were: shapes with holes, a texture, a see-through
// face, line mode (wire frame), line and offset fill (ClearView), an
// elevation view, sizes off the tiles, one batch or two (two are read back
// either way).
TEST_F(FinalFrameTest, PassesSummedByTheRasterizerGiveTheBytesOfPassesReadBack)
{
    PassScene passScene;
    ASSERT_NE(passScene.layer, nullptr);
    const auto render = [this](bool onRasterizer, std::vector<uint32_t>& depthStencil) {
        const QImage frame = AntiAliasedFrameWith(gFinalPassSumsOnRasterizer, onRasterizer);
        depthStencil.assign(size_t(frame.width()) * frame.height(), 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, frame.width(), frame.height(), GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, depthStencil.data());
        return frame;
    };
    struct Case {
        int width, height;
        int16_t quality, style;
        bool texture, seeThrough, elevation, oneBatch;
    } cases[] = {
        {64, 64, 8, kSolidStyle, true, true, false, true},
        {70, 45, 15, kSolidStyle, true, false, false, true},
        {45, 70, 3, kSolidStyle, false, true, false, true},
        {130, 66, 5, kSolidStyle, true, true, true, true},
        {300, 200, 8, kWireframeStyle, true, true, false, true},
        {300, 200, 8, kClearViewStyle, true, true, false, true},
        {1000, 800, 8, kSolidStyle, true, true, false, true},
        {1000, 800, 15, kSolidStyle, false, true, true, true},
        {1100, 900, 24, kSolidStyle, true, true, false, false},
    };
    const int16_t style = settings->renderStyle;
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height) + " q" +
                                  std::to_string(c.quality) + " style " + std::to_string(c.style) +
                                  (c.elevation ? " elevation" : "");
        SetLiveViewFrameSize(QSize(c.width, c.height));
        settings->renderQuality = c.quality;
        settings->renderStyle = c.style;
        settings->setting190 = c.elevation ? 1 : 0;
        passScene.textured->faceMaterial.textureID = c.texture ? static_cast<int32_t>(passScene.checker) : 0;
        passScene.glass->alpha = c.seeThrough ? 120 : 255;
        std::vector<uint32_t> readDepth, summedDepth;
        const QImage read = render(false, readDepth);
        // The sum's table is made only when the rasterizer sums.
        glDeleteTextures(1, &kPassSumTableTextureName);
        const QImage summed = render(true, summedDepth);
        EXPECT_EQ(glIsTexture(kPassSumTableTextureName) == GL_TRUE, c.oneBatch) << label;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << label;
        ASSERT_EQ(read.size(), QSize(c.width, c.height)) << label;
        ASSERT_EQ(summed.size(), read.size()) << label;
        size_t bytesOff = 0;
        for (int y = 0; y < read.height(); ++y)
            for (int i = 0; i < read.width() * 4; ++i)
                bytesOff += read.constScanLine(y)[i] != summed.constScanLine(y)[i];
        EXPECT_EQ(bytesOff, 0u) << label;
        EXPECT_TRUE(readDepth == summedDepth) << label;
        std::set<QRgb> colours;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                colours.insert(read.pixel(x, y));
        EXPECT_GT(colours.size(), 10u) << label;
    }
    settings->renderStyle = style;
}

// A quick frame takes the stencil's clear into its first clear and promises
// the walks a cleared stencil: its colour and depth are those of a frame that
// does every clear, over faces with holes (marked or cut), floors and their
// cut-outs on several layers, and what a caller left set (the stencil test on,
// an operation that marks, a scissor).
TEST_F(FinalFrameTest, AQuickFrameDrawsWhatEveryStencilClearDraws)
{
    const std::array<Layer*, 3> layers = {GetLayerFromName("First Floor"), GetLayerFromName("Second Floor"),
                                          GetLayerFromName("Third Floor")};
    for (Layer* layer : layers)
        ASSERT_NE(layer, nullptr);
    Objex wall{};
    wall.type = kWallObj;
    wall.layer = layers[0];
    FloorsOfLayers records(layers);
    std::array<Objex, 3>& floors = records.floors;
    std::array<Objex, 3>& cuts = records.cuts;
    // A rectangle facing the viewer at depth z; its first corner is its top
    // one, so a cut-out's viewer (at eye height 0) is above it.
    const auto rect = [](float x0, float y0, float x1, float y1, float z, int16_t code, Objex* base, uint16_t grey) {
        PlaneObject* object = CreatePlaneObject();
        auto* v = static_cast<PlaneVertex*>(std::malloc(sizeof(PlaneVertex) * 4));
        const float corners[4][2] = {{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}};
        for (int i = 0; i < 4; ++i)
            v[i] = {corners[i][0], corners[i][1], z, 0, float(i >= 2), float(i == 0 || i == 3)};
        AppendPlane(v, 4, 0.0f, 0.0f, 1.0f, object);
        object->faceColor = RGBColor{grey, static_cast<uint16_t>(65535 - grey), 30000};
        object->surfaceCode = code;
        object->baseObject = object->actualObject = object->ownerObject = base;
        object->actualType = base->type;
        return object;
    };
    enum class Left { nothing, stencilTestOn, marking, scissored };
    struct Case {
        bool markedHoles, cutHoles;
        int floorsOn, cutsOn;  // bit i: on layer i
        Left left;
    } cases[] = {
        {true, false, 0b000, 0b000, Left::nothing},      {true, true, 0b011, 0b001, Left::nothing},
        {false, true, 0b110, 0b010, Left::nothing},      {true, false, 0b111, 0b101, Left::nothing},
        {false, false, 0b101, 0b001, Left::nothing},     {true, false, 0b011, 0b001, Left::stencilTestOn},
        {true, true, 0b111, 0b011, Left::marking},       {true, false, 0b011, 0b001, Left::scissored},
    };
    const auto read = [] {
        glFinish();
        std::vector<uint32_t> p(3 * kFrameSize * kFrameSize);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, kFrameSize, kFrameSize, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        glReadPixels(0, 0, kFrameSize, kFrameSize, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     p.data() + kFrameSize * kFrameSize);
        glReadPixels(0, 0, kFrameSize, kFrameSize, GL_STENCIL_INDEX, GL_UNSIGNED_INT,
                     p.data() + 2 * kFrameSize * kFrameSize);
        return p;
    };
    for (const Case& c : cases) {
        PlaneObjectList scene;
        const auto add = [&scene](PlaneObject* object) {
            LinkPlaneObject(scene, object);
            return object;
        };
        if (c.markedHoles) {
            // Its attachment keeps it on the stencil's marks.
            PlaneObject* face = add(rect(-50, 10, 50, 50, 0, 8, &wall, 60000));
            face->childPlanes = rect(-30, 20, -5, 40, 0, 61, &wall, 9000);
            face->childPlanes->next = rect(10, 20, 30, 45, 0, 61, &wall, 9000);
            face->attachmentPlanes = rect(-45, 12, 45, 18, 1, 2, &wall, 20000);
        }
        if (c.cutHoles) {
            PlaneObject* face = add(rect(-55, -50, -10, 5, 2, 8, &wall, 45000));
            face->childPlanes = rect(-45, -40, -25, -10, 2, 61, &wall, 9000);
        }
        for (int i = 0; i < 3; ++i) {
            if (c.floorsOn & (1 << i)) {
                // Each layer nearer the viewer, across the faces and the cut-outs.
                PlaneObject* floor = add(rect(-60.0f + 8 * i, -55, 60, 30.0f - 15 * i, 5.0f + 5 * i, 13,
                                              &floors[size_t(i)], static_cast<uint16_t>(10000 + 20000 * i)));
                floor->alpha = 170;
            }
            if (c.cutsOn & (1 << i))
                add(rect(-20.0f + 15 * i, -35, 5.0f + 15 * i, 25, 5.0f + 5 * i, 48, &cuts[size_t(i)], 0));
        }
        gGLPlaneObjects = {scene.first, scene.last};
        const auto draw = [&](bool everyClear) {
            gStencilClearsAlwaysDone = everyClear;
            gRenderHooks.DeleteSceneDisplayList();
            ASSERT_TRUE(BeginLiveViewFrame());
            // Marks left from an earlier frame: only a clear takes them away.
            glDisable(GL_SCISSOR_TEST);
            glClearStencil(1);
            glClear(GL_STENCIL_BUFFER_BIT);
            glClearStencil(0);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            // The value the first face with holes marks.
            glStencilFunc(GL_ALWAYS, 2, 0xff);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthFunc(GL_LEQUAL);
            if (c.left != Left::nothing && c.left != Left::scissored)
                glEnable(GL_STENCIL_TEST);
            if (c.left == Left::marking)
                glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
            if (c.left == Left::scissored) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(0, 0, kFrameSize, kFrameSize * 3 / 4);
            }
            RenderGLScene();
            glDisable(GL_SCISSOR_TEST);
            glDisable(GL_STENCIL_TEST);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glDisable(GL_BLEND);
            glDepthFunc(GL_LESS);
            gStencilClearsAlwaysDone = false;
        };
        const std::string label = std::to_string(c.markedHoles) + std::to_string(c.cutHoles) + " floors " +
                                  std::to_string(c.floorsOn) + " cuts " + std::to_string(c.cutsOn) + " left " +
                                  std::to_string(static_cast<int>(c.left));
        draw(true);
        const std::vector<uint32_t> everyClear = read();
        draw(false);
        const std::vector<uint32_t> quick = read();
        EXPECT_TRUE(everyClear == quick) << label;
        // The frame shows the scene, not only its background.
        const std::set<uint32_t> colours(everyClear.begin(), everyClear.begin() + kFrameSize * kFrameSize);
        EXPECT_GT(colours.size(), 3u) << label;
        gGLPlaneObjects = {};
        gRenderHooks.DeleteSceneDisplayList();
        DeletePlaneObjectChain(scene.first);
    }
}

// A quick frame is handed to the view once, with its lights drawn: the same
// picture, and the same frame left behind, as handing it over before the
// lights and again after them. A see-through face leaves alpha below 255,
// which showing the frame makes opaque before the lights are drawn.
TEST_F(FinalFrameTest, AQuickFrameIsShownOnceWithItsLights)
{
    Objex light{};
    const std::array<PlaneObject*, 3> lit = LitScene(light, 200.0f);
    const auto frame = [] {
        std::vector<uint32_t> p(kFrameSize * kFrameSize);
        glFinish();
        glReadPixels(0, 0, kFrameSize, kFrameSize, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    };
    std::vector<QImage> pictures;
    for (const bool lightsHidden : {false, true}) {
        settings->setting222 = lightsHidden ? 32 | kHideElectricalBit : 32;
        view.shown = 0;
        RenderGLScene();
        RenderLights(gGLPlaneObjects.first);
        FinalizeGLScene();
        EXPECT_EQ(view.shown, 2);
        const QImage twice = view.last;
        const std::vector<uint32_t> leftTwice = frame();
        view.shown = 0;
        RefreshGLScene();
        EXPECT_EQ(view.shown, 1);
        EXPECT_TRUE(view.last == twice) << lightsHidden;
        EXPECT_TRUE(frame() == leftTwice) << lightsHidden;
        pictures.push_back(twice);
    }
    EXPECT_FALSE(pictures[0] == pictures[1]) << "the light drew no glow";
    for (PlaneObject* o : lit)
        o->next = o->prev = nullptr;
}

// A quick frame is handed over as known opaque only when no glow was drawn
// over it after it was made opaque: a glow leaves alpha below 255, which the
// view's white must show through. Known opaque, every alpha byte is 255, and
// a changed copy of the picture is no longer known so.
TEST_F(FinalFrameTest, AFrameIsHandedOverAsOpaqueOnlyWhenEveryAlphaIs255)
{
    Objex light{};
    const std::array<PlaneObject*, 3> lit = LitScene(light, 120.0f);
    const auto everyAlpha255 = [](const QImage& image) {
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
        for (int y = 0; y < rgba.height(); ++y)
            for (int x = 0; x < rgba.width(); ++x)
                if (rgba.constScanLine(y)[4 * x + 3] != 255)
                    return false;
        return true;
    };
    struct Case {
        const char* name;
        bool lightsHidden;
        bool antiAliased;
        int16_t style;
        bool opaque;
    };
    const int16_t solid = settings->renderStyle;
    for (const Case& c : {Case{"glow", false, false, solid, false}, Case{"no glow", true, false, solid, true},
                          Case{"anti-aliased", true, true, solid, false},
                          Case{"glow anti-aliased", false, true, solid, false},
                          Case{"light view", true, false, kLightViewStyle, false}}) {
        settings->setting222 = c.lightsHidden ? 32 | kHideElectricalBit : 32;
        settings->renderStyle = c.style;
        settings->renderQuality = 3;
        gRenderOpenGLAntiAlias = c.antiAliased ? 1 : 0;
        view.shown = 0;
        view.last = QImage();
        RefreshGLScene();
        gRenderOpenGLAntiAlias = 0;
        ASSERT_GE(view.shown, 1) << c.name;
        EXPECT_EQ(LiveViewImageOpaque(view.last), c.opaque) << c.name;
        if (LiveViewImageOpaque(view.last)) {
            EXPECT_TRUE(everyAlpha255(view.last)) << c.name;
        }
        if (!c.lightsHidden && c.style == solid) {
            EXPECT_FALSE(everyAlpha255(view.last)) << c.name << ": the glow left every alpha at 255";
        }
        if (c.opaque) {
            QImage changed = view.last;
            changed.setPixel(0, 0, 0x80102030u);
            EXPECT_FALSE(LiveViewImageOpaque(changed)) << c.name;
            EXPECT_TRUE(LiveViewImageOpaque(view.last)) << c.name;
        }
    }
    settings->renderStyle = solid;
    for (PlaneObject* o : lit)
        o->next = o->prev = nullptr;
}

// Whether the frame held its alpha when the lot was drawn.
bool sHeldAtTheLot = false;
void LotNotingTheHold()
{
    sHeldAtTheLot = LiveViewFrameAlphaHeld();
    HostRenderGLLot();
}
// The host's background, then a half-transparent band written over its
// left half without blending: alpha below 1 where the band lies.
void BackgroundWithAHalfAlphaBand(bool antiAliased, int32_t pass)
{
    HostRenderGLBackground(antiAliased, pass);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor4ub(200, 40, 90, 128);
    glRectf(-1.0f, -1.0f, 0.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// A quick frame holding its alpha while it is drawn shows and leaves what
// making it opaque after drawing does: the same picture, known opaque or not,
// the same colour, depth and stencil left, and the colour writes it found,
// over a background that writes alpha below 1, a see-through face and a glow.
// Only a frame cleared whole and made opaque holds it.
TEST_F(FinalFrameTest, AQuickFrameHoldingItsAlphaShowsWhatMakingItOpaqueAfterShows)
{
    Objex light{};
    const std::array<PlaneObject*, 3> lit = LitScene(light, 200.0f);
    const ScopedReplacement<void()> lot(RenderGLLot, &LotNotingTheHold);
    const ScopedReplacement<void(bool, int32_t)> background(RenderGLBackground, &BackgroundWithAHalfAlphaBand);
    const auto left = [] {
        glFinish();
        std::vector<uint32_t> p(3 * kFrameSize * kFrameSize + 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, kFrameSize, kFrameSize, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        glReadPixels(0, 0, kFrameSize, kFrameSize, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     p.data() + kFrameSize * kFrameSize);
        glReadPixels(0, 0, kFrameSize, kFrameSize, GL_STENCIL_INDEX, GL_UNSIGNED_INT,
                     p.data() + 2 * kFrameSize * kFrameSize);
        GLboolean mask[4] = {};
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        p.back() = mask[0] | mask[1] << 1 | mask[2] << 2 | mask[3] << 3;
        return p;
    };
    struct Case {
        const char* name;
        int16_t style;
        bool lightsHidden;
        bool scissored;
        bool held;
    };
    const int16_t solid = settings->renderStyle;
    // What earlier frames left compiled or set is settled by a first frame.
    RefreshGLScene();
    for (const Case& c : {Case{"see-through face", solid, true, false, true}, Case{"glow", solid, false, false, true},
                          Case{"wireframe", kWireframeStyle, true, false, true},
                          Case{"clear view", kClearViewStyle, true, false, true},
                          Case{"scissor left on", solid, true, true, false},
                          Case{"light view", kLightViewStyle, true, false, false}}) {
        settings->setting222 = c.lightsHidden ? 32 | kHideElectricalBit : 32;
        settings->renderStyle = c.style;
        struct Shown {
            int count;
            QImage picture;
            bool opaque;
            std::vector<uint32_t> left;
        };
        const auto draw = [&](bool hold) {
            gQuickFrameAlphaHeld = hold;
            gRenderHooks.DeleteSceneDisplayList();
            sHeldAtTheLot = false;
            view.shown = 0;
            view.last = QImage();
            if (c.scissored) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(0, 0, kFrameSize, kFrameSize);
            }
            RefreshGLScene();
            gQuickFrameAlphaHeld = true;
            Shown shown{view.shown, view.last, LiveViewImageOpaque(view.last), left()};
            glDisable(GL_SCISSOR_TEST);
            return shown;
        };
        const Shown opaqueAfter = draw(false);
        EXPECT_FALSE(sHeldAtTheLot) << c.name;
        const Shown held = draw(true);
        EXPECT_EQ(sHeldAtTheLot, c.held) << c.name;
        EXPECT_FALSE(LiveViewFrameAlphaHeld()) << c.name;
        EXPECT_EQ(held.count, opaqueAfter.count) << c.name;
        EXPECT_TRUE(held.picture == opaqueAfter.picture) << c.name;
        EXPECT_EQ(held.opaque, opaqueAfter.opaque) << c.name;
        EXPECT_TRUE(held.left == opaqueAfter.left) << c.name;
    }
    settings->renderStyle = solid;
    for (PlaneObject* o : lit)
        o->next = o->prev = nullptr;
}

bool AlwaysEscape() { return true; }

TEST_F(FinalFrameTest, EscapeLeavesTheFrameUnshownAndRestoresTheStyle)
{
    SceneOfOneQuad(60.0f);
    settings->renderStyle = 6;
    gRenderOpenGLAntiAlias = 1;
    gShellServices.TakeLiveViewEscape = &AlwaysEscape;
    RenderGLScene();
    // A pending interruption stops the frame before its first pass.
    gBreakOpenGLRender = 1;
    view.shown = 0;
    RenderGLScene();
    EXPECT_EQ(view.shown, 0);
    EXPECT_EQ(settings->renderStyle, 6);
    EXPECT_GE(shell.CountCalls("SetLVStatusString"), 1);
    EXPECT_EQ(shell.calls().back().name == "SetLVStatusString" ? shell.calls().back().detail : std::string(),
              "Rendering interrupted");
    // The next refresh starts afresh.
    gRenderOpenGLAntiAlias = 0;
    RefreshGLScene();
    EXPECT_EQ(gBreakOpenGLRender, 0);
    EXPECT_GE(view.shown, 1);
}

TEST_F(FinalFrameTest, AntiAliasedPassesPollForEscapeInsideThePass)
{
    // Enough surfaces for the poll inside a pass.
    PlaneObject* first = nullptr;
    PlaneObject* last = nullptr;
    for (int i = 0; i < 400; ++i) {
        PlaneObject* quad = Quad(1.0f);
        if (!first)
            first = quad;
        else
            last->next = quad, quad->prev = last;
        last = quad;
    }
    gGLPlaneObjects = {first, last};
    gDisableRenderInterrupt = 0;
    gRenderOpenGLAntiAlias = 1;
    gShellServices.TakeLiveViewEscape = &AlwaysEscape;
    RefreshGLScene();
    EXPECT_EQ(gBreakOpenGLRender, 1);
    EXPECT_EQ(view.shown, 0);
    for (PlaneObject* o = first; o; o = o->next)
        o->prev = nullptr;
    for (PlaneObject* o = first; o;) {
        PlaneObject* next = o->next;
        o->next = nullptr;
        o = next;
    }
}

}  // namespace
