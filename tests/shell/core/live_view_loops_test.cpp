/*
 * Feeds scripted mouse events to the plan's angle, position and zoom loops and checks the camera
 * settings they leave in the document. A test sets the mouse-down with Press, queues drags and a
 * mouse-up on the view's script, and calls the loop, which takes the script through
 * openTrackEvents. The script is used up by one loop, so a second loop in the same test gets a new
 * one first, while the press stays set until replaced.
 */
#include "shell/core/live_view_loops.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/hooks.h"
#include "engine/model/render_flags.h"
#include "engine/plan/view_steps.h"
#include "engine/render/rt_frame.h"
#include "engine/tracking/track_events.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "tests/shell/core/host_fixture.h"

#include <memory>

namespace {

class ScriptedPlanView : public QDVDocumentView {
public:
    // Moving the script out leaves the member null, so a test puts a new one there before it runs
    // another loop on this view.
    std::unique_ptr<TrackEventSource> openTrackEvents() override { return std::move(script); }
    std::unique_ptr<ScriptedTrackEvents> script = std::make_unique<ScriptedTrackEvents>();
};

class LiveViewLoopsTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        document = documents->newDocument();
        ASSERT_NE(document, nullptr);
        settings = document->documentModel()->itsDocState;
        view = std::make_unique<ScriptedPlanView>();
        view->setDocumentModel(document->documentModel());
    }
    void TearDown() override
    {
        // The view was given the document's model, so it goes before the base fixture is torn
        // down.
        view.reset();
        // This global outlives the fixture, and the angle loop leaves it at 1.
        gRefreshRender = 0;
        HostTest::TearDown();
    }
    void Press(int32_t h, int32_t v)
    {
        TrackEvent press;
        press.kind = TrackEventKind::kMouseDown;
        press.where = {h, v};
        SetCurrentTrackEvent(press);
    }

    QDVDocument* document = nullptr;
    DocState* settings = nullptr;
    std::unique_ptr<ScriptedPlanView> view;
};

TEST_F(LiveViewLoopsTest, DraggingTheArrowWhileFlyingTurnsTheWalkThroughCamera)
{
    settings->cameraMode = kFlyAround;
    settings->viewPoint = {0.0f, 0.0f};
    // The cast below drops a fraction of a pixel, so the angles are compared within one degree.
    const ViewPoint camera = ProjectPlanPoint(0.0f, 0.0f, false);
    const auto h = static_cast<int32_t>(camera.x), v = static_cast<int32_t>(camera.y);
    Press(h + 5, v);
    view->script->Add(TrackEventKind::kMouseDragged, h, v - 50).Add(TrackEventKind::kMouseUp, h, v - 50);
    RealTimeTrackAngleD3D(view.get());
    EXPECT_EQ(settings->cameraMode, kWalkThrough);
    EXPECT_NEAR(settings->viewAngle, 0.0f, 1.0f);
    EXPECT_EQ(gRefreshRender, 1);

    view->script = std::make_unique<ScriptedTrackEvents>();
    // Straight up from the camera gave 0 degrees; straight left gives 90.
    view->script->Add(TrackEventKind::kMouseDragged, h - 50, v).Add(TrackEventKind::kMouseUp, h - 50, v);
    RealTimeTrackAngleD3D(view.get());
    EXPECT_NEAR(settings->viewAngle, 90.0f, 1.0f);
}

TEST_F(LiveViewLoopsTest, DraggingTheSquareMovesTheTargetInFlyAroundAndTheCameraInWalkThrough)
{
    // Seen from the top at zoom 0.5, a view unit is two plan units.
    settings->zoom = 0.5f;
    settings->cameraMode = kFlyAround;
    settings->viewPoint = {1.0f, 2.0f};
    Press(0, 0);
    // A drag to 10, 20 at zoom 0.5 puts the target at 20, 40.
    view->script->Add(TrackEventKind::kMouseDragged, 10, 20).Add(TrackEventKind::kMouseUp, 10, 20);
    RealTimeTrackPositionD3D(view.get());
    EXPECT_EQ(settings->viewTarget.floatH, 20.0f);
    EXPECT_EQ(settings->viewTarget.floatV, 40.0f);
    EXPECT_EQ(settings->viewPoint.floatH, 1.0f);

    settings->cameraMode = kWalkThrough;
    view->script = std::make_unique<ScriptedTrackEvents>();
    view->script->Add(TrackEventKind::kMouseDragged, 5, 6).Add(TrackEventKind::kMouseUp, 5, 6);
    RealTimeTrackPositionD3D(view.get());
    // The position is replaced, not shifted: 5 / 0.5 gives 10, where adding to the old 1 would
    // give 11.
    EXPECT_EQ(settings->viewPoint.floatH, 10.0f);
    EXPECT_EQ(settings->viewPoint.floatV, 12.0f);
    EXPECT_EQ(settings->viewTarget.floatH, 20.0f);
}

TEST_F(LiveViewLoopsTest, AZoomDragUpAddsOnePer150NeverPastThree)
{
    settings->zoom = 1.0f;
    Press(0, 300);
    // From 300 up to 150 is one step of 150, so zoom 1 becomes 2.
    view->script->Add(TrackEventKind::kMouseDragged, 0, 150).Add(TrackEventKind::kMouseUp, 0, 150);
    RealTimeZoom(view.get());
    EXPECT_FLOAT_EQ(settings->zoom, 2.0f);

    view->script = std::make_unique<ScriptedTrackEvents>();
    Press(0, 300);
    // Two steps up from zoom 2 would make 4; the limit holds it at 3.
    view->script->Add(TrackEventKind::kMouseDragged, 0, 0).Add(TrackEventKind::kMouseUp, 0, 0);
    RealTimeZoom(view.get());
    EXPECT_FLOAT_EQ(settings->zoom, 3.0f);
}

TEST_F(LiveViewLoopsTest, NothingWithoutAView)
{
    // The angle loop switches this mode to walk-through, so a loop that ran anyway would show
    // here.
    settings->cameraMode = kFlyAround;
    RealTimeTrackAngleD3D(nullptr);
    RealTimeTrackPositionD3D(nullptr);
    RealTimeZoom(nullptr);
    EXPECT_EQ(settings->cameraMode, kFlyAround);
}

}  // namespace
