// The final-quality frame: pass counts, the anti-aliasing sum, Escape and the
// transient styles.

#include "engine/construct3d/scene_list.h"
#include "engine/model/render_flags.h"
#include "engine/model/shell_services.h"
#include "engine/render/accumulation.h"
#include "engine/render/final_frame.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/rt_frame.h"
#include "tests/engine/render/view_fixture.h"

#include <cstdlib>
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
