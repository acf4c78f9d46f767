// The tool's redraw after an edit: its plan view's paint starts the 3D view's
// frame before the plan is drawn, and the 3D view's paint that follows shows
// it. The plan and the 3D picture are those of the plain redraw (the plan
// drawn, then the 3D view drawing its frame in its paint); a change made
// between the start and the show draws the frame again.

#include "tools/portano/component_window.h"

#include "engine/construct3d/scene_build.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection.h"
#include "engine/render/live_view_surface.h"
#include "shell/core/event_handler.h"
#include "tests/shell/core/window_input.h"
#include "tests/tools/portano/shell/component_window_fixture.h"
#include "tools/portano/workspace_settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

class ComponentLiveViewRedrawTest : public ComponentWindowTest {
protected:
    void SetUp() override
    {
        ComponentWindowTest::SetUp();
        casing->planBits = CurrentDocState()->currentPlan;
        Win32EventHandler::sharedEventHandler()->fitToWindow();
        QCoreApplication::processEvents();
        plan = document->windowController()->docView();
        shown = dynamic_cast<LiveViewOGLView*>(view);
        ASSERT_NE(plan, nullptr);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(CurrentLiveViewTarget(), shown);
    }

    // The plan as the plan view's paint draws it.
    QImage planPicture() const { return plan->grab().toImage(); }

    // The plain redraw's picture of the 3D view: its paint draws the frame.
    QImage plainPicture()
    {
        gRefreshRender = 1;
        shown->repaint();
        return shown->frameImage();
    }

    // The casing made wider to the right, and the scene built again.
    void widenCasing()
    {
        for (Poinz* p = casing->firstPoint; p; p = p->next)
            if (p->position.x > 0.0f)
                p->position.x += 10.0f;
        UpdateObjectBounds(casing);
        UpdateWindowGrill(casing);
        UpdateCasingRelated(false);
        gRenderHooks.RenderAllLayers();
    }

    QDVDocumentView* plan = nullptr;
    LiveViewOGLView* shown = nullptr;
};

TEST_F(ComponentLiveViewRedrawTest, AFrameStartedByThePlansPaintIsShownAsThePlainRedrawDrawsIt)
{
    gRefreshRender = 0;
    const QImage plainPlan = planPicture();
    const QImage plain = plainPicture();
    ASSERT_FALSE(plain.isNull());

    gRefreshRender = 1;
    const quint64 before = shown->framesShown();
    const QImage startedPlan = planPicture();
    // Drawn by the plan's paint, and still waiting for the rasterizer.
    EXPECT_EQ(shown->framesShown(), before + 1);
    EXPECT_TRUE(ShownLiveViewFramePending());
    EXPECT_EQ(gRefreshRender, 0);
    shown->repaint();
    EXPECT_EQ(shown->framesShown(), before + 1) << "shown, not drawn again";
    EXPECT_EQ(startedPlan, plainPlan);
    EXPECT_EQ(shown->frameImage(), plain);
}

TEST_F(ComponentLiveViewRedrawTest, NothingIsStartedWhileTrackingOrWithNoFrameDue)
{
    struct Case {
        const char* name;
        uint8_t refresh;
        uint8_t tracking;
    };
    for (const Case& c : {Case{"no frame due", 0, 0}, Case{"tracking", 1, 1}}) {
        SCOPED_TRACE(c.name);
        gRefreshRender = c.refresh;
        const ScopedGlobal<uint8_t> tracking(gTrackingMouse, c.tracking);
        const quint64 before = shown->framesShown();
        EXPECT_FALSE(StartLiveViewFrameBeforePlan());
        EXPECT_EQ(shown->framesShown(), before);
        EXPECT_EQ(gRefreshRender, c.refresh);
    }
}

TEST_F(ComponentLiveViewRedrawTest, AChangeBetweenTheStartAndTheShowDrawsTheFrameAgain)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        bool seen;  // the picture differs from the one before
    };
    const Case cases[] = {
        // Only the model's change stamp tells: nothing marked the scene changed.
        // Built with no status shown: showing it paints the window's dirty
        // widgets at once, the view among them.
        {"the design changed", [&] {
             const ScopedReplacement<bool()> quiet(RenderLayerShowsStatus, [] { return false; });
             widenCasing();
             gRefreshRender = 0;
         }, true},
        {"the scene marked changed again", [] { gRefreshRender = 1; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage old = plainPicture();
        gRefreshRender = 1;
        const quint64 before = shown->framesShown();
        ASSERT_TRUE(StartLiveViewFrameBeforePlan());
        c.change();
        shown->repaint();
        EXPECT_EQ(shown->framesShown(), before + 2);
        const QImage redrawn = shown->frameImage();
        EXPECT_EQ(redrawn, plainPicture());
        if (c.seen) {
            EXPECT_NE(redrawn, old);
        }
    }
}

// The paints of the watched widgets, in order, with the 3D view's count of
// frames as each paint began.
class PaintOrder : public QObject {
public:
    PaintOrder(QWidget* plan, QWidget* view, const LiveViewOGLView* shown) : plan_(plan), view_(view), shown_(shown)
    {
        plan->installEventFilter(this);
        view->installEventFilter(this);
    }
    struct Paint {
        bool plan;
        quint64 frames;
    };
    std::vector<Paint> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && (watched == plan_ || watched == view_))
            paints.push_back({watched == plan_, shown_->framesShown()});
        return false;
    }

private:
    QWidget* plan_;
    QWidget* view_;
    const LiveViewOGLView* shown_;
};

TEST_F(ComponentLiveViewRedrawTest, AfterANudgeThe3DViewShowsTheFrameThePlansPaintStarted)
{
    SetNudgeDistance(1.0f);
    SelectObj(casing, kSelect, 0);
    plan->setFocus();
    // The paints the set-up asked for are done.
    QTest::qWait(300);
    ASSERT_EQ(gRefreshRender, 0);
    const float top = casing->firstPoint->position.z;
    const quint64 before = shown->framesShown();
    const PaintOrder order(plan, shown, shown);
    QTest::keyClick(document->windowController()->window()->windowHandle(), Qt::Key_Up);
    const auto planPaint = [&] {
        return std::find_if(order.paints.begin(), order.paints.end(), [](const auto& p) { return p.plan; });
    };
    const auto viewPaintAfterPlan = [&] {
        return std::find_if(planPaint(), order.paints.end(), [](const auto& p) { return !p.plan; });
    };
    QElapsedTimer waited;
    waited.start();
    while (viewPaintAfterPlan() == order.paints.end() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(200);
    ASSERT_NE(casing->firstPoint->position.z, top) << "nudged";
    ASSERT_NE(viewPaintAfterPlan(), order.paints.end());
    // No frame before the plan's paint; one drawn in it, which the view's
    // paint after it shows; none drawn again.
    EXPECT_EQ(planPaint()->frames, before);
    EXPECT_EQ(viewPaintAfterPlan()->frames, before + 1);
    EXPECT_EQ(shown->framesShown(), before + 1);
}

}  // namespace
