/*
 * Checks the shared 3D panel on its own, without a document: its single controller, the status
 * text and progress bar driven through the shell services, and the window's place on the screen
 * and in the settings. The fixture installs the shell's services over the recorder, so a service
 * call has to change the panel while the recorder's count for it stays at zero. The settings are
 * cleared before the panel is made, because a frame kept there would decide where it opens.
 */
#include "shell/core/live_view_controller.h"

#include "engine/model/shell_services.h"
#include "shell/core/shell_services.h"
#include "tests/support/engine_fixture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {

class LiveViewControllerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        InstallShellServices();
        // A panel made afresh, with no frame kept from an earlier one.
        QSettings().clear();
        LiveViewController::endSharedLiveViewController();
        panel = LiveViewController::sharedLiveViewController();
    }
    void TearDown() override
    {
        // The panel ends before the settings are cleared, so whatever it may write on its way out
        // is cleared as well.
        LiveViewController::endSharedLiveViewController();
        QSettings().clear();
        EngineTest::TearDown();
    }

    LiveViewController* panel = nullptr;
};

TEST_F(LiveViewControllerTest, OneControllerForTheProgram)
{
    EXPECT_EQ(LiveViewController::sharedLiveViewController(), panel);
    EXPECT_NE(panel->liveViewOGLView(), nullptr);
    // The view must also be findable by its object name inside the panel's window.
    EXPECT_EQ(panel->window()->findChild<QWidget*>("liveViewOGLView"), panel->liveViewOGLView());
}

TEST_F(LiveViewControllerTest, StatusSetThroughTheServicesShowsInThePanel)
{
    gShellServices.SetLVStatusString("Preparing LiveView");
    EXPECT_EQ(panel->statusText()->text(), "Preparing LiveView");
    // The same text in other letters' case is not taken.
    gShellServices.SetLVStatusString("PREPARING LIVEVIEW");
    EXPECT_EQ(panel->statusText()->text(), "Preparing LiveView");
    gShellServices.SetLVStatusString("Rendering final (press Escape to cancel)");
    EXPECT_EQ(panel->statusText()->text(), "Rendering final (press Escape to cancel)");
    EXPECT_EQ(shell.CountCalls("SetLVStatusString"), 0);
}

TEST_F(LiveViewControllerTest, VisibilityIsThePanelWindows)
{
    EXPECT_FALSE(gShellServices.IsLiveViewVisible());
    panel->window()->show();
    EXPECT_TRUE(gShellServices.IsLiveViewVisible());
    EXPECT_EQ(shell.CountCalls("IsLiveViewVisible"), 0);
}

TEST_F(LiveViewControllerTest, ProgressIsShownOnlyWhileRunning)
{
    panel->window()->show();
    QProgressBar* progress = panel->progressIndicator();
    EXPECT_FALSE(progress->isVisible());

    gShellServices.InitializeAnimatedLVStatus();
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->maximum(), 0);  // indeterminate
    gShellServices.ResetAnimatedLVStatus();
    EXPECT_FALSE(progress->isVisible());
    // A maximum of 0 is what makes a QProgressBar show a busy state, so the reset has to leave a
    // larger one.
    EXPECT_GT(progress->maximum(), 0);

    gShellServices.InitializeLVLightProgress(5);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->maximum(), 5);
    EXPECT_EQ(progress->value(), 0);
    gShellServices.UpdateLVLightProgress(3);
    EXPECT_EQ(progress->value(), 3);
    gShellServices.ResetLVLightProgress();
    EXPECT_FALSE(progress->isVisible());
    // The 3 of 5 reached above must not be left for the next run to start from.
    EXPECT_EQ(progress->value(), 0);

    // The name is added to the message because the five checks share one line.
    for (const char* name : {"InitializeAnimatedLVStatus", "ResetAnimatedLVStatus", "InitializeLVLightProgress",
                             "UpdateLVLightProgress", "ResetLVLightProgress"})
        EXPECT_EQ(shell.CountCalls(name), 0) << name;
}

// The run's preferences start empty, so the panel was made without a frame of
// its own: it must not open at the origin, over the document window's menus.
TEST_F(LiveViewControllerTest, FirstShownAlongTheBottomOfTheScreen)
{
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget* window = panel->window();
    window->show();
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(visible.contains(frame.topLeft()));
    // The gap at the bottom is checked just where the frame and its 5 pixels fit. On a screen 1080
    // high starting at 0, bottom() is 1079 and the frame should end at 1074, give or take 2.
    if (frame.height() + 5 < visible.height()) {
        EXPECT_NEAR(frame.bottom(), visible.bottom() - 5, 2);
    }
    EXPECT_NEAR(frame.center().x(), visible.center().x(), 2);
}

TEST_F(LiveViewControllerTest, ClosingKeepsTheFrame)
{
    QWidget* window = panel->window();
    window->show();
    window->resize(500, 400);
    window->close();
    // Closing the window is what writes the frame to the settings.
    const QByteArray saved = QSettings().value(kLiveViewPanelFrameKey).toByteArray();
    ASSERT_FALSE(saved.isEmpty());
    // Another size is set first, so that 500 by 400 can come back from the saved bytes alone.
    window->resize(300, 300);
    ASSERT_TRUE(window->restoreGeometry(saved));
    EXPECT_EQ(window->size(), QSize(500, 400));
}

}  // namespace
