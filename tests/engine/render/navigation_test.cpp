// The navigation loops, driven by scripted events: a step per tick at the
// rates of the speed tables, the limits of pitch and distance, and the start
// and end of a loop.

#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/render/navigation.h"
#include "engine/render/rt_frame.h"
#include "engine/render/rt_site.h"
#include "tests/engine/render/view_fixture.h"

#include <deque>
#include <functional>
#include <vector>

namespace {

// Events from a list; the mouse stays where the script puts it. After every
// event the test's probe reads the settings.
class ScriptedEvents : public NavigationEventSource {
public:
    void StartTicks() override { ++starts; }
    void StopTicks() override { ++stops; }
    // The probe runs at the start of a call, when the loop has finished with the previous event,
    // and is skipped on the first call. A script of three ticks therefore gives three readings,
    // the last just before the closing mouse-up.
    NavigationEvent NextEvent() override
    {
        if (probe && served > 0)
            probe();
        ++served;
        // An empty script answers with a mouse-up, so each loop comes to an end without the test
        // writing one.
        if (script.empty())
            return {NavigationEvent::Kind::kMouseUp, {}};
        NavigationEvent event = script.front();
        script.pop_front();
        return event;
    }
    QPoint MousePoint() override { return mouse; }
    // Makes the view 64 pixels wide, with the press at 32 in its middle.
    int ViewRightEdge() override { return 64; }
    void RedrawPlan(const QRectF& area) override { planRedraws.push_back(area); }
    void InitializeDynamicViewPoint() override { ++markerStarts; }
    void ResetDynamicViewPoint() override { ++markerResets; }
    void DisplayNow() override { ++displays; }

    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            script.push_back({NavigationEvent::Kind::kTick, {}});
    }
    void Key(bool down, char16_t key)
    {
        script.push_back({down ? NavigationEvent::Kind::kKeyDown : NavigationEvent::Kind::kKeyUp, QString(QChar(key))});
    }

    std::deque<NavigationEvent> script;
    QPoint mouse;
    std::function<void()> probe;
    std::vector<QRectF> planRedraws;
    // served also counts the closing mouse-up, so it is 0 only if the loop never asked for an
    // event.
    int served = 0, starts = 0, stops = 0, displays = 0, markerStarts = 0, markerResets = 0;
};

class NavigationTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Speed 8 sets the step sizes that most of the expected distances below rely on.
        settings->background3DStyle = 8;
        settings->viewPoint = {0.0f, 0.0f};
        settings->viewAngle = 0.0f;
        settings->viewPitch = 0.0f;
        settings->walkEyeHeight = 96.0f;
        gRealTimeElevate = 0;
        gAnimateBackground = 0;
        gRefreshRender = 0;
    }
    void TearDown() override
    {
        // SetUp turned the background animation off for the loops; the flag is global and goes
        // back on here.
        gAnimateBackground = 1;
        ViewTest::TearDown();
    }
    const QPoint press{32, 32};
};

TEST_F(NavigationTest, FreeWalkAtSpeedEightWalksFiveUnitsPerTickTowardTheMouse)
{
    ScriptedEvents events;
    events.mouse = press + QPoint(0, -20);  // 20 pixels above the press
    events.Ticks(3);
    std::vector<float> z;
    events.probe = [&] { z.push_back(settings->viewPoint.floatV); };
    RealTimeRotateAnimOpenGL({press}, events);
    // One reading per tick, 5 units each. At view angle 0 forward is towards negative z, so the
    // values fall.
    EXPECT_EQ(z, (std::vector<float>{-5.0f, -10.0f, -15.0f}));
    EXPECT_NEAR(settings->viewPoint.floatH, 0.0f, 1e-4);
    EXPECT_FLOAT_EQ(settings->viewAngle, 0.0f);
    EXPECT_FALSE(events.planRedraws.empty());
}

TEST_F(NavigationTest, FreeWalkAtSpeedSixWaitsForTenPixels)
{
    settings->background3DStyle = 6;
    ScriptedEvents events;
    // One pixel short of the ten needed at speed 6, so five ticks leave the camera where it was.
    events.mouse = press + QPoint(0, -9);
    events.Ticks(5);
    RealTimeRotateAnimOpenGL({press}, events);
    EXPECT_FLOAT_EQ(settings->viewPoint.floatV, 0.0f);
}

TEST_F(NavigationTest, FlyPitchStaysBetweenFiveAndTwentyFive)
{
    settings->cameraMode = kFlyAround;
    settings->setting105 = 20.0f;
    settings->setting106 = 330.0f;
    settings->flyAltitude = 2000.0f;
    // The offsets are far larger than the view, so 20 ticks are enough to reach either limit. The
    // pitch is not reset between the passes: the second starts at 25 and travels all the way to 5.
    for (int dy : {-3000, 3000}) {
        ScriptedEvents events;
        events.mouse = press + QPoint(0, dy);
        events.Ticks(20);
        std::vector<float> pitches;
        events.probe = [&] { pitches.push_back(settings->setting105); };
        RealTimeRotateAnimOpenGL({press}, events);
        // Checks the reading after each event, so that a step past a limit that is corrected later
        // would still be found.
        for (float pitch : pitches) {
            EXPECT_GE(pitch, 5.0f);
            EXPECT_LE(pitch, 25.0f);
        }
        EXPECT_FLOAT_EQ(settings->setting105, dy < 0 ? 25.0f : 5.0f);
    }
}

TEST_F(NavigationTest, RightGestureMovesTheFlyCameraAwayUpToTheLimitThenBack)
{
    settings->cameraMode = kFlyAround;
    settings->setting105 = 20.0f;
    // Only 50 short of the limit, so that four ticks run into it and the altitude has to stop at
    // exactly 50000.
    settings->flyAltitude = 49950.0f;
    gRealTimeElevate = 1;
    ScriptedEvents away;
    away.mouse = press;
    away.Ticks(4);
    // The false marks the press as the right-hand gesture; gRealTimeElevate then chooses between
    // away (1) and back (0).
    RealTimeRotateAnimOpenGL({press, false}, away);
    EXPECT_FLOAT_EQ(settings->flyAltitude, 50000.0f);
    gRealTimeElevate = 0;
    settings->flyAltitude = 45.0f;
    ScriptedEvents back;
    back.mouse = press;
    back.Ticks(4);
    RealTimeRotateAnimOpenGL({press, false}, back);
    // Four ticks take off only 30 in all, from 45 to 15, and the altitude never reaches zero or
    // below.
    EXPECT_FLOAT_EQ(settings->flyAltitude, 15.0f);  // never by a step larger than itself
}

TEST_F(NavigationTest, ControlledWalkAcceleratesWhileTheUpArrowIsHeld)
{
    settings->setting316 = 1;
    ScriptedEvents events;
    events.mouse = press;
    events.Key(true, kUpArrowCharacter);
    events.Ticks(2);
    events.Key(false, kUpArrowCharacter);
    events.Key(true, kUpArrowCharacter);
    std::vector<float> z;
    events.probe = [&] { z.push_back(settings->viewPoint.floatV); };
    RealTimeRotateAnimOpenGL({press}, events);
    // Five readings: key down, two ticks, key up and key down again.
    ASSERT_EQ(z.size(), 5u);
    // The key press itself already makes a step. Each further step is 0.25 longer: 6.25, 6.5 and
    // 6.75, which adds up to 19.5.
    EXPECT_FLOAT_EQ(z[0], -6.25f);
    EXPECT_FLOAT_EQ(z[1], -6.25f - 6.5f);
    EXPECT_FLOAT_EQ(z[2], -6.25f - 6.5f - 6.75f);
    EXPECT_FLOAT_EQ(z[3], z[2]);  // released: no step, the acceleration starts over
    EXPECT_FLOAT_EQ(z[4] - z[3], -6.25f);
}

// The host's loops start and end the plan's camera marker; a 3D view held in
// the main window starts none, and its mouse loop redraws no plan.
TEST_F(NavigationTest, WithoutTheDynamicViewpointOnlyTheKeyboardLoopRedrawsThePlan)
{
    struct Case {
        const char* what;
        bool hostRules, controlledWalk;
        int markers;
        bool planRedrawn;
    };
    const Case cases[] = {
        {"host, mouse loop", true, false, 1, true},
        {"host, keyboard loop", true, true, 1, true},
        {"main window, mouse loop", false, false, 0, false},
        {"main window, keyboard loop", false, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew in each pass, so the replacement of one case is undone before the next begins.
        const ScopedReplacement<NavigationPlanRules()> rules(
            NavigationPlanRulesFor, c.hostRules ? &HostNavigationPlanRules : +[] { return NavigationPlanRules{false, false}; });
        settings->setting316 = c.controlledWalk ? 1 : 0;
        // Back to the start, since the check that the camera moved would otherwise pass on the
        // movement of the case before.
        settings->viewPoint = {0.0f, 0.0f};
        ScriptedEvents events;
        // One script serves both loops: the mouse 20 pixels above the press drives the mouse loop,
        // and the held arrow drives the keyboard loop.
        events.mouse = press + QPoint(0, -20);
        events.Key(true, kUpArrowCharacter);
        events.Ticks(3);
        RealTimeRotateAnimOpenGL({press}, events);
        EXPECT_NE(settings->viewPoint.floatV, 0.0f) << "the camera moved";
        EXPECT_EQ(events.markerStarts, c.markers);
        EXPECT_EQ(events.markerResets, c.markers);
        EXPECT_EQ(!events.planRedraws.empty(), c.planRedrawn);
        EXPECT_EQ(events.displays, 1);
    }
}

TEST_F(NavigationTest, ControlledWalkPitchStaysWithinThirtyFive)
{
    settings->setting316 = 1;
    for (int dy : {-5000, 5000}) {
        ScriptedEvents events;
        events.mouse = press + QPoint(0, dy);
        events.Ticks(2);
        RealTimeRotateAnimOpenGL({press}, events);
        // Moving the mouse up lowers this value, the reverse of the fly camera's setting105. Two
        // ticks carry it from one limit to the other, as the second pass starts at -35.
        EXPECT_FLOAT_EQ(settings->viewPitch, dy < 0 ? -35.0f : 35.0f);
    }
}

TEST_F(NavigationTest, ControlledWalkTurnsByTheStepWhileTheMouseIsLeftOfTheView)
{
    settings->setting316 = 1;
    settings->viewAngle = 359.5f;
    ScriptedEvents events;
    // Left of the view's edge at 0, where the camera keeps turning on each tick although the mouse
    // is still.
    events.mouse = QPoint(-10, 32);
    events.Ticks(3);
    RealTimeRotateAnimOpenGL({press}, events);
    // Three ticks of one degree from 359.5. The angle may pass 360, so code that reads it cannot
    // count on a value below that.
    EXPECT_FLOAT_EQ(settings->viewAngle, 362.5f);  // not wrapped
}

TEST_F(NavigationTest, ALoopEndsWithAFinalFrameAndNeedsTheFloorLayers)
{
    ScriptedEvents events;
    events.mouse = press;
    events.Ticks(1);
    RealTimeRotateAnimOpenGL({press}, events);
    EXPECT_EQ(events.starts, 1);
    EXPECT_EQ(events.stops, 1);
    EXPECT_EQ(events.displays, 1);
    // The loop leaves a refresh request behind along with its one final display.
    EXPECT_EQ(gRefreshRender, 1);

    gRefreshRender = 0;
    Layer* third = GetLayerFromName("Third Floor");
    ASSERT_NE(third, nullptr);
    // Spoils the layer's name so that it can no longer be found as "Third Floor".
    third->name[0] = 'X';
    ScriptedEvents refused;
    refused.Ticks(1);
    RealTimeRotateAnimOpenGL({press}, refused);
    // Put back through the saved pointer before the checks, so the document has its proper name
    // again whatever they find.
    third->name[0] = 'T';
    // The loop gave up before asking for its first event, so it neither displayed a frame nor
    // requested a refresh.
    EXPECT_EQ(refused.served, 0);
    EXPECT_EQ(refused.displays, 0);
    EXPECT_EQ(gRefreshRender, 0);
}

TEST_F(NavigationTest, ArrowKeysMoveTheFlyTargetAlongTheHeading)
{
    settings->cameraMode = kFlyAround;
    settings->setting106 = 0.0f;
    settings->viewTarget = {0.0f, 0.0f};
    // Called directly, without a loop or events. The third flag moves the target forward along the
    // heading, which at 0 degrees is +x.
    ApplePortCheckArrowKeys(false, false, true, false, false);
    EXPECT_NEAR(settings->viewTarget.floatH, 2.0f, 1e-4);  // speed 8 steps 2 toward +x
    EXPECT_NEAR(settings->viewTarget.floatV, 0.0f, 1e-4);
}

}  // namespace
