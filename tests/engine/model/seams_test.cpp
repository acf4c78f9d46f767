#include "engine/model/globals.h"
#include "engine/model/replaceable.h"
#include "engine/model/shell_services.h"
#include "engine/model/view_state.h"
#include "tests/support/engine_fixture.h"

namespace {

int HostTwice(int value) { return value * 2; }
int ToolThrice(int value) { return value * 3; }
Replaceable<int(int)> sScale(&HostTwice);

TEST(ReplaceableTest, HostAndToolVersionsRunInOneProcess)
{
    EXPECT_EQ(sScale(5), 10);
    {
        ScopedReplacement<int(int)> tool(sScale, &ToolThrice);
        EXPECT_TRUE(sScale.IsReplaced());
        EXPECT_EQ(sScale(5), 15);
        EXPECT_EQ(sScale.Host()(5), 10);
    }
    EXPECT_EQ(sScale(5), 10);
    sScale.Install(&ToolThrice);
    sScale.Install(nullptr);  // null puts the host's version back
    EXPECT_FALSE(sScale.IsReplaced());
}

TEST(GlobalsTest, ScopedGlobalRestoresAndResetRestoresStartValues)
{
    ResetEngineGlobals();
    {
        ScopedGlobal<float> tilt(gXViewAngle, 10.0f);
        EXPECT_EQ(gXViewAngle, 10.0f);
    }
    EXPECT_EQ(gXViewAngle, 90.0f);
    gViewFactor = 1.0f;
    gGlobalYOffset = 0.0f;
    ResetEngineGlobals();
    EXPECT_EQ(gViewFactor, 6.0f);
    EXPECT_EQ(gGlobalYOffset, -96.0f);
}

class ShellServicesTest : public EngineTest {};

TEST_F(ShellServicesTest, RecorderKeepsCallsAndScriptedAlertAnswers)
{
    Refresh();
    shell.QueueAlertAnswer(1);
    AlertRequest request;
    request.message = "Delete Point";
    request.buttons = {"Delete Point", "Cancel"};
    EXPECT_EQ(Services().Alert(request), 1);
    EXPECT_EQ(ShowAlert("Unable to delete point."), 0);
    EXPECT_EQ(shell.CountCalls("Refresh"), 1);
    EXPECT_TRUE(shell.ShowedAlert("Unable to delete point."));
    EXPECT_EQ(shell.alerts().size(), 2u);

    SetShellServices(nullptr);  // the do-nothing services answer the default button
    EXPECT_EQ(ShowAlert("x"), 0);
    EXPECT_EQ(shell.alerts().size(), 2u);
}

}  // namespace
