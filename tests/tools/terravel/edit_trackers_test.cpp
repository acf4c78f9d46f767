// The terrain tool's shape topography tools and its resize and rotate
// trackers: the rectangle, oval and multigon make closed contour lines, the
// arc an open one, each at the working elevation and edited point by point;
// every mouse up of a resize or rotate brings the terrain up to date.

#include "engine/model/conversion.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "engine/model/units.h"
#include "engine/tracking/tracking_cycle.h"
#include "tests/engine/tracking/overlay_view.h"
#include "tests/engine/tracking/tracking_fixture.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/topo_commands.h"
#include "tools/terravel/terrain_edit_trackers.h"

#include <gtest/gtest.h>

namespace {

class TerrainEditTrackersTest : public TrackingTest {
protected:
    void SetUp() override
    {
        TrackingTest::SetUp();
        GridStep(0.0f);
        SetCurrentPlanView(&view);
        settings->workingElevation = 48.0f;
        gShellServices.IsLiveViewVisible = [] { return false; };
    }
    void TearDown() override
    {
        SetCurrentPlanView(nullptr);
        TrackingTest::TearDown();
    }

    // A drag from the origin to (100, 80), released.
    Objex* Release(int16_t tool)
    {
        gCurTool = tool;
        gDownX = gDownY = gDownZ = 0.0f;
        gStartMouse = POINT{0, 0};
        gEndMouse = POINT{100, 80};
        gUpX = 100.0f;
        gUpY = 0.0f;
        gUpZ = 80.0f;
        return TrackTopoShape(100, 80, 100.0f, 0.0f, 80.0f, kTrackEnd);
    }

    OverlayOnlyView view;
    ScopedReplacement<void(Objex*, int32_t)> convert_{ConvertObjectType, &TerrainConvertObjectType};
};

TEST_F(TerrainEditTrackersTest, ShapeToolsMakeContourLinesEditedPointByPoint)
{
    struct Case {
        int16_t tool;
        uint8_t closed;
    };
    for (const Case& c : {Case{kRectangleTopoTool, 1}, Case{kOvalTopoTool, 1}, Case{kArcTopoTool, 0},
                          Case{kMultigonTopoTool, 1}}) {
        SCOPED_TRACE(c.tool);
        Objex* line = Release(c.tool);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->type, kTopoLineObj);
        EXPECT_EQ(line->closed, c.closed);
        EXPECT_EQ(line->optionValue, 1);
        EXPECT_FLOAT_EQ(line->penWidth, ConvertWorldToScreen(48.0f, settings, false));
        EXPECT_GE(line->pointCount, 2);
    }
}

TEST_F(TerrainEditTrackersTest, AClickWithAShapeToolMakesNothing)
{
    gCurTool = kRectangleTopoTool;
    gStartMouse = gEndMouse = POINT{10, 10};
    gUpX = gDownX = 10.0f;
    gUpZ = gDownZ = 10.0f;
    EXPECT_EQ(TrackTopoShape(10, 10, 10.0f, 0.0f, 10.0f, kTrackEnd), nullptr);
}

TEST_F(TerrainEditTrackersTest, EveryMouseUpOfAResizeOrRotateUpdatesTheTerrain)
{
    gTopoGridNeedsUpdate = 0;
    TerravelTrackRotate(0.0f, 0.0f, 0.0f, kTrackBegin);
    EXPECT_EQ(gTopoGridNeedsUpdate, 0);
    TerravelTrackRotate(0.0f, 0.0f, 0.0f, kTrackEnd);
    EXPECT_EQ(gTopoGridNeedsUpdate, 1) << "a still click with nothing selected still updates";
    gTopoGridNeedsUpdate = 0;
    TerravelTrackScale(0.0f, 0.0f, kTrackBegin);
    TerravelTrackScale(0.0f, 0.0f, kTrackEnd);
    EXPECT_EQ(gTopoGridNeedsUpdate, 1);
}

TEST(TerrainShapeTools, AreConstrainedAsTheHostsShapeToolsButTheCircularArc)
{
    EXPECT_EQ(ShapeToolOfTopoTool(kRectangleTopoTool), kRectangleTool);
    EXPECT_EQ(ShapeToolOfTopoTool(kOvalTopoTool), kOvalTool);
    EXPECT_EQ(ShapeToolOfTopoTool(kArcTopoTool), kArcTool);
    EXPECT_EQ(ShapeToolOfTopoTool(kMultigonTopoTool), kMultigonTool);
    EXPECT_EQ(ShapeToolOfTopoTool(kCircularArcTopoTool), kCircularArcTopoTool);
    EXPECT_EQ(ShapeToolOfTopoTool(7512), std::nullopt);
}

}  // namespace
