// The scale-model tool's frames: the final-quality frame, plain and
// anti-aliased, and the real-time frame all clear to the model's fixed
// backdrop and draw no sky and no ground around the model; the host's frames
// do not.

#include "engine/construct3d/scene_list.h"
#include "engine/model/render_flags.h"
#include "engine/render/cutaway.h"
#include "engine/render/final_billboards.h"
#include "engine/render/final_frame.h"
#include "engine/render/ground_surface.h"
#include "engine/render/render_interrupt.h"
#include "engine/render/rt_frame.h"
#include "engine/render/rt_site.h"
#include "tests/engine/render/view_fixture.h"
#include "tools/common/shared_versions.h"
#include "tools/solidane/replacements.h"

#include <QColor>

#include <cstdlib>
#include <functional>

namespace {

// Draws the same small scene through three kinds of frame and looks at one corner pixel of each.
// The single test does so twice, first with the host's own functions and then with the tool's
// replacements in place.
class ModelBackdropTest : public SceneViewTest {
protected:
    void TearDown() override
    {
        // The flag is global, and a test that stops early could leave it on.
        gRenderOpenGLAntiAlias = 0;
        SceneViewTest::TearDown();
    }
    // The corner of each frame kind, far from the quad in the middle.
    std::vector<QColor> corners()
    {
        std::vector<QColor> seen;
        const std::function<void()> frames[] = {
            [] { RefreshGLScene(); },
            [] {
                gRenderOpenGLAntiAlias = 1;
                RefreshGLScene();
                gRenderOpenGLAntiAlias = 0;
            },
            [] {
                // The press and one step bring up a real-time frame; the release waits until the
                // pixel has been read.
                RealTimeCutawayOpenGL(CutawayDragPhase::kPress);
                RealTimeCutawayOpenGL(CutawayDragPhase::kStep);
            },
        };
        for (const auto& frame : frames) {
            // Cleared first so that an image shown by an earlier frame is not taken for this one.
            // A frame that shows nothing adds an invalid colour, which keeps the positions in the
            // list matched to the frames.
            view.shown = 0;
            frame();
            seen.push_back(view.shown > 0 ? QColor(view.last.pixel(1, 1)) : QColor());
            // Ends the drag begun above and clears the refresh request, so the next call of
            // corners starts from the same state.
            if (gRealTimeDraw) {
                RealTimeCutawayOpenGL(CutawayDragPhase::kRelease);
                gRefreshRender = 0;
            }
        }
        return seen;
    }
    static bool Backdrop(const QColor& c)
    {
        // One step of tolerance per channel allows for rounding on the way from float colours to
        // bytes.
        return std::abs(c.red() - 80) <= 1 && std::abs(c.green() - 103) <= 1 && std::abs(c.blue() - 128) <= 1;
    }
};

TEST_F(ModelBackdropTest, EveryFrameOfTheModelClearsToItsBackdropAndTheHostsDoNot)
{
    SceneOfOneQuad(20.0f);
    gRefreshRender = 0;
    settings->cutAwayLevel = 0;
    for (const QColor& c : corners())
        EXPECT_FALSE(Backdrop(c)) << c.name().toStdString();

    // Each replacement lasts as long as its object, here to the end of the test, so the host's
    // frames had to be drawn before this point.
    ScopedReplacement<void(const DocState&, bool)> clear(SetFrameClearColor, &ClearToBackdrop);
    ScopedReplacement<void(bool, int32_t)> sky(RenderGLBackground, &NoBackground);
    ScopedReplacement<void()> realTimeSky(RTRenderGLBackground, &NoRealTimeBackground);
    ScopedReplacement<void()> ground(RenderGLLot, &NoGround);
    ScopedReplacement<void()> groundBase(RenderGLLotBase, &NoGround);
    ScopedReplacement<void()> realTimeGround(RTRenderGLLot, &NoGround);
    const std::vector<QColor> seen = corners();
    // Fails the test if a frame kind is missing from the list.
    ASSERT_EQ(seen.size(), 3u);
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(Backdrop(seen[i])) << "frame " << i << ": " << seen[i].name().toStdString();
}

}  // namespace
