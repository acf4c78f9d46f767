/*
 * Feeds scripted mouse events to TrackPolyRoof and checks what the roof region tool leaves on the
 * current layer. The fixture sets up the plan view, the panel drawer and the tool number.
 * DrawRegion then queues the clicks and runs the begin and end phases, and Objects reads the
 * result back from the layer.
 */
#include "tools/tegulo/replacements.h"

#include "engine/plan/plan_painter.h"
#include "engine/tracking/track_events.h"
#include "engine/tracking/tracking_cycle.h"
#include "tests/engine/tracking/overlay_view.h"
#include "tests/engine/tracking/tracking_fixture.h"
#include "tools/tegulo/roof/roof_generation.h"
#include "tools/tegulo/roof/roof_panels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RoofRegionTest : public TrackingTest {
protected:
    void SetUp() override
    {
        TrackingTest::SetUp();
        GridStep(0.0f);
        SetCurrentPlanView(&view);
        InstallRoofPanelDrawer();
        gCurTool = 7309;
    }
    void TearDown() override
    {
        // The view is a member of this fixture, so the global pointer to it is cleared before the
        // fixture goes away.
        SetCurrentPlanView(nullptr);
        TrackingTest::TearDown();
    }

    // Press at the origin, corners at the clicks, a click near the first
    // corner closes the outline.
    void DrawRegion(const std::vector<POINT>& corners)
    {
        ScriptedTrackEvents events;
        for (const POINT& c : corners) {
            events.Add(TrackEventKind::kMouseDragged, c.x, c.y);
            events.AddMouseDown(c.x, c.y);
        }
        events.Add(TrackEventKind::kMouseDragged, 2, 2);
        events.AddMouseDown(2, 2);
        // Declared after the events it points to, so it is destroyed before them.
        const ScopedTrackEventSource source(&events);
        gStartMouse = gEndMouse = POINT{0, 0};
        gDownX = gDownY = gDownZ = 0.0f;
        gMouseCaptured = 1;
        EXPECT_EQ(TrackPolyRoof(0, 0, 0, 0, 0, kTrackBegin), nullptr);
        EXPECT_EQ(TrackPolyRoof(0, 0, 0, 0, 0, kTrackEnd), nullptr);
    }

    std::vector<Objex*> Objects() const
    {
        std::vector<Objex*> all;
        for (Objex* o = doc->itsCurLayer->firstObject; o; o = o->next)
            all.push_back(o);
        return all;
    }

    OverlayOnlyView view;
};

TEST_F(RoofRegionTest, ARegionLeavesOnlyItsPanelsWithTheRegionPitch)
{
    // Differs from the region pitch of 8, so a panel carrying 8 shows which setting was used.
    gRWWizOpts.pitchRatio = 10.0f;
    gRWWizOpts.lockRoofPanelMovement = true;  // from the tool's options
    gRegionRoofPitch = 8.0f;
    gRegionIncludeSoffits = false;
    DrawRegion({{200, 0}, {200, 120}, {0, 120}});
    const std::vector<Objex*> left = Objects();
    // The press at the origin and three clicks give four corners, hence four edges with one panel
    // each.
    ASSERT_EQ(left.size(), 4u);
    for (Objex* o : left) {
        EXPECT_EQ(o->type, kRoofPanelObj);  // the outline itself is gone
        EXPECT_FLOAT_EQ(o->penWidth, 8.0f);
        EXPECT_TRUE(o->firstPoint->locked);
    }
}

TEST_F(RoofRegionTest, AnUnfinishedRegionLeavesNothing)
{
    const ScopedTrackEventSource source(nullptr);
    EXPECT_EQ(TrackPolyRoof(0, 0, 0, 0, 0, kTrackBegin), nullptr);
    EXPECT_TRUE(Objects().empty());
}

}  // namespace
