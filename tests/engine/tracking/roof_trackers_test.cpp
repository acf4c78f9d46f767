// The roof tools run through the tracking cycle with scripted drags: style
// roofs over a rectangle, freehand panels, the slope-arrow drag, and the
// wall-assisted four- and three-point panels with their refusals.

#include "engine/model/edit_state.h"
#include "engine/model/lines.h"
#include "engine/model/units.h"
#include "engine/model/working_plane.h"
#include "engine/tracking/roof_trackers.h"
#include "tests/engine/tracking/roof_fixture.h"

#include <cmath>

namespace {

constexpr int16_t kGableRoofTool = 7300;

using RoofTrackerTest = RoofTest;

TEST_F(RoofTrackerTest, AStyleRoofDragBuildsARoofOverTheRectangle)
{
    gCurTool = kGableRoofTool;
    DragLine({0, 0}, {240, 120});
    // The rubber band of the last drag event spans the rectangle.
    EXPECT_GE(bandWhileDragging.width(), 240.0);
    const std::vector<Objex*> roofs = OnLayer(kRoofObj);
    ASSERT_EQ(roofs.size(), 1u);
    Objex* roof = roofs[0];
    EXPECT_EQ(roof->planBits, 16);
    EXPECT_EQ(roof->textureID, 2);  // the gable tool's style
    EXPECT_EQ(roof->penWidth, settings->roofPitch);
    EXPECT_EQ(roof->firstPoint->leftTextureID, 1255);
    EXPECT_EQ(roof->firstPoint->rightTextureID, 0);
    EXPECT_EQ(roof->firstPoint->rightColor, (RGBColor{57311, 52685, 46517}));
    EXPECT_EQ(roof->baseElevation, GetLayerAbsBaseHeight(doc->itsCurLayer) + doc->itsCurLayer->height);
    const std::vector<Vector3> p = Points(roof);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].z, p[1].z);  // the first edge is an eave along x
    EXPECT_NE(FirstBuilt3DPiece(roof), nullptr);
    EXPECT_EQ(shell.CountCalls("Update3DRoof"), 0);
    EXPECT_FALSE(gTrackRefused);

    // A square runs its ridge along z: the first edge (an eave) lies along z.
    DragLine({400, 0}, {520, 120});
    ASSERT_EQ(OnLayer(kRoofObj).size(), 2u);
    const std::vector<Vector3> q = Points(OnLayer(kRoofObj)[1]);
    EXPECT_EQ(q[0].x, q[1].x);
    EXPECT_NE(q[0].z, q[1].z);
}

TEST_F(RoofTrackerTest, AOnePixelStyleRoofDragBuildsNothingAndBringsBackTheStandardTool)
{
    gCurTool = kGableRoofTool;
    ScriptedTrackEvents events;
    events.Add(TrackEventKind::kMouseDown, 10, 10).Add(TrackEventKind::kMouseDragged, 11, 10);
    events.Add(TrackEventKind::kMouseUp, 11, 10);
    Drag(events);
    EXPECT_TRUE(OnLayer(kRoofObj).empty());
    EXPECT_EQ(shell.CountCalls("SelectStandardTool"), 1);
    EXPECT_TRUE(gTrackRefused);
    EXPECT_EQ(gMouseCaptured, 0);
}

TEST_F(RoofTrackerTest, FreehandOutlinesOfThreePointsBecomePanelsAndOfTwoAreDeleted)
{
    gCurTool = kFreehandRoofTool;
    struct Case {
        std::vector<FloatPoint> corners;
        size_t panels;
    };
    for (const Case& c : {Case{{{200, 0}, {200, 200}}, 1}, Case{{{200, 0}}, 0}}) {
        for (Objex* o : OnLayer(kRoofPanelObj))
            DeleteObj(o);
        ScriptedTrackEvents events;
        events.Add(TrackEventKind::kMouseDown, 0, 0).Add(TrackEventKind::kMouseUp, 0, 0);
        for (const FloatPoint& corner : c.corners) {
            const auto h = static_cast<int32_t>(corner.floatH), v = static_cast<int32_t>(corner.floatV);
            events.Add(TrackEventKind::kMouseDragged, h, v).AddMouseDown(h, v);
        }
        const FloatPoint last = c.corners.back();
        events.AddMouseDown(static_cast<int32_t>(last.floatH), static_cast<int32_t>(last.floatV), TrackButton::kLeft,
                            2);
        Drag(events);
        const std::vector<Objex*> panels = OnLayer(kRoofPanelObj);
        ASSERT_EQ(panels.size(), c.panels);
        if (panels.empty()) {
            EXPECT_TRUE(gTrackRefused);
            continue;
        }
        Objex* panel = panels[0];
        EXPECT_EQ(Points(panel).size(), 3u);
        EXPECT_EQ(panel->param1, 270.0f);
        EXPECT_EQ(panel->planBits, 16);
        EXPECT_EQ(panel->fillColor, (RGBColor{65535, 0, 0}));
        EXPECT_EQ(panel->textureID2, 1255);
        EXPECT_EQ(Children(panel, kRoofArrowObj).size(), 1u);
        EXPECT_EQ(panel->firstChild->type, kRoofArrowObj);
        EXPECT_EQ(Points(FirstBuilt3DPiece(panel)).size(), 6u);
    }
}

TEST_F(RoofTrackerTest, DraggingASlopeArrowsHeadPointsItAtTheMouseAndItsTailAway)
{
    struct Case {
        bool head;
        FloatPoint mouse;
        uint32_t modifiers;
        float degrees;
    };
    // The panel's centre is (120, 120).
    const Case cases[] = {
        {true, {320, 120}, 0, 0.0f},      {false, {320, 120}, 0, 180.0f},
        {true, {120, 320}, 0, 270.0f},    {true, {320, 180}, 0, 345.0f},  // -16.7 degrees snaps to -15
        {true, {320, 180}, kShiftKeyMask, 360.0f - 16.699244f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.head << " " << c.mouse.floatH << " " << c.mouse.floatV);
        for (Objex* o : OnLayer(kRoofPanelObj))
            DeleteObj(o);
        Objex* panel = Panel({{0, 0}, {240, 0}, {240, 240}, {0, 240}}, 12.0f, 90.0f);
        Objex* arrow = FindSlopeDirectionArrowObject(panel);
        ASSERT_NE(arrow, nullptr);
        Poinz* grabbed = c.head ? arrow->firstPoint->next : arrow->firstPoint;
        gClickInfo = ClickInfo{};
        gClickInfo.hit = 1;
        gClickInfo.pointHit = 1;
        gClickInfo.hitObject = arrow;
        gClickInfo.hitPoint = grabbed;
        gStartMouse = POINT{static_cast<int32_t>(grabbed->position.x), static_cast<int32_t>(grabbed->position.z)};
        ScriptedTrackEvents events;
        const auto h = static_cast<int32_t>(c.mouse.floatH), v = static_cast<int32_t>(c.mouse.floatV);
        events.Add(TrackEventKind::kMouseDragged, h, v, c.modifiers).Add(TrackEventKind::kMouseUp, h, v, c.modifiers);
        {
            const ScopedTrackEventSource source(&events);
            TrackRoofSlopeDirection();
        }
        EXPECT_NEAR(std::fmod(panel->param1 + 360.0f, 360.0f), std::fmod(c.degrees + 360.0f, 360.0f), 0.05f);
        const std::vector<Vector3> a = Points(arrow);
        float length = 0.0f;
        const float angle = GetLineLengthAndAngle(a[0].x, a[0].z, a[1].x, a[1].z, &length);
        EXPECT_NEAR(length, 80.0f, 1e-3);
        EXPECT_NEAR(std::cos(angle), std::cos(DegreesToRadians(panel->param1)), 1e-4);
    }

    // Released where it was pressed: nothing changes.
    Objex* panel = OnLayer(kRoofPanelObj)[0];
    const float before = panel->param1;
    ScriptedTrackEvents still;
    still.Add(TrackEventKind::kMouseDragged, 300, 300).Add(TrackEventKind::kMouseUp, gStartMouse.x, gStartMouse.y);
    gClickInfo.hitObject = FindSlopeDirectionArrowObject(panel);
    gClickInfo.hitPoint = gClickInfo.hitObject->firstPoint;
    {
        const ScopedTrackEventSource source(&still);
        TrackRoofSlopeDirection();
    }
    EXPECT_EQ(panel->param1, before);
}

TEST_F(RoofTrackerTest, TheMoveToolHandsASlopeArrowPressToTheArrowDrag)
{
    Objex* panel = Panel({{0, 0}, {240, 0}, {240, 240}, {0, 240}}, 12.0f, 90.0f);
    Objex* arrow = FindSlopeDirectionArrowObject(panel);
    ASSERT_NE(arrow, nullptr);
    const Poinz* head = arrow->firstPoint->next;
    gCurTool = kArrowTool;
    ScriptedTrackEvents events;
    const auto h = static_cast<int32_t>(head->position.x), v = static_cast<int32_t>(head->position.z);
    events.Add(TrackEventKind::kMouseDown, h, v).Add(TrackEventKind::kMouseDragged, 320, 120);
    events.Add(TrackEventKind::kMouseUp, 320, 120);
    const ClickInfo press = PointHit(arrow, 1);
    Drag(events, &press);
    EXPECT_NEAR(panel->param1, 0.0f, 0.05f);  // the head now points at the mouse
    EXPECT_EQ(shell.CountCalls("TrackRoofSlopeDirection"), 0);
    EXPECT_EQ(gMouseCaptured, 0);
}

class WallAssistTest : public RoofTest {
protected:
    void SetUp() override
    {
        RoofTest::SetUp();
        wall = Wall({{0, 0}, {240, 0}});
        wall->baseElevation = 10.0f;
        wall->firstPoint->startHeight = 96.0f;
        d = ConvertWorldToScreen(settings->roofSoffitDepth, settings, false);
    }

    Objex* OnlyPanel()
    {
        const std::vector<Objex*> panels = OnLayer(kRoofPanelObj);
        return panels.size() == 1 ? panels[0] : nullptr;
    }

    Objex* wall = nullptr;
    float d = 0.0f;
};

TEST_F(WallAssistTest, AFourPointRoofWithAllSoffitsHangsTheEaveOutsideTheWall)
{
    gCurTool = kFourPointRoofTool;
    DragLine({120, 0}, {120, 100});
    Objex* panel = OnlyPanel();
    ASSERT_NE(panel, nullptr);
    const std::vector<Vector3> p = Points(panel);
    ASSERT_EQ(p.size(), 4u);
    // near start and near end: the eave, L + 2d long, d outside the wall.
    EXPECT_NEAR(p[2].x, -d, 1e-3);
    EXPECT_NEAR(p[3].x, 240 + d, 1e-3);
    EXPECT_NEAR(p[2].z, -d, 1e-3);
    EXPECT_NEAR(p[3].z, -d, 1e-3);
    EXPECT_NEAR(p[0].z, 100, 1e-2);  // the far side follows the mouse
    EXPECT_NEAR(panel->param1, 90.0f, 1e-3);  // slopes down towards the wall
    EXPECT_NEAR(panel->baseElevation, 96.0f + 10.0f - settings->roofPitch / 12.0f * settings->roofSoffitDepth, 1e-3);
    EXPECT_EQ(panel->capDirection, 0);
    EXPECT_EQ(panel->firstChild->type, kRoofArrowObj);
    EXPECT_EQ(Points(FirstBuilt3DPiece(panel)).size(), 8u);

    // The other side mirrors it and turns the slope by 180 degrees.
    DeleteObj(panel);
    DragLine({120, 0}, {120, -100});
    panel = OnlyPanel();
    ASSERT_NE(panel, nullptr);
    const std::vector<Vector3> m = Points(panel);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(m[i].x, p[i].x, 1e-3);
        EXPECT_NEAR(m[i].z, -p[i].z, 1e-2);
    }
    EXPECT_NEAR(panel->param1, 270.0f, 1e-3);
}

TEST_F(WallAssistTest, TheThreePointRoofLengthensBothEndsOnlyByTheBaseSoffit)
{
    gCurTool = kThreePointRoofTool;
    settings->roofLeftSoffit = settings->roofRightSoffit = 0;
    DragLine({120, 0}, {120, 100});
    Objex* panel = OnlyPanel();
    ASSERT_NE(panel, nullptr);
    const std::vector<Vector3> p = Points(panel);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0].x, 120.0f, 1e-3);  // the apex faces the eave's middle
    EXPECT_NEAR(p[1].x, -d, 1e-3);
    EXPECT_NEAR(p[2].x, 240 + d, 1e-3);
    EXPECT_NEAR(p[1].z, -d, 1e-3);

    // Without the base soffit the eave is the segment itself.
    DeleteObj(panel);
    settings->roofBaseSoffit = 0;
    DragLine({120, 0}, {120, 100});
    const std::vector<Vector3> q = Points(OnlyPanel());
    EXPECT_NEAR(q[1].x, 0.0f, 1e-3);
    EXPECT_NEAR(q[2].x, 240.0f, 1e-3);
    EXPECT_NEAR(q[1].z, 0.0f, 1e-3);
    EXPECT_NEAR(OnlyPanel()->baseElevation, 106.0f, 1e-3);
}

TEST_F(WallAssistTest, RefusalsShowOnceAndTheRestOfTheDragDoesNothing)
{
    struct Case {
        int16_t tool;
        int32_t style;
        FloatPoint press;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {kFourPointRoofTool, 2, {120, 0}, "Unable to construct a four-point roof.",
         "The four-point roof tool does not support generating roofs for gable-style walls."},
        {kThreePointRoofTool, 1, {120, 0}, "Unable to construct a three-point roof.",
         "The three-point roof tool does not support generating roofs for gable-style walls."},
        {kFourPointRoofTool, 0, {500, 500}, "Wall segment not found.",
         "To create a four-point roof, click on a wall segment and draw the mouse away from the segment."},
        {kThreePointRoofTool, 0, {500, 500}, "Wall segment not found.",
         "To create a three-point roof, click on a wall segment and draw the mouse away from the segment."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        shell.Clear();
        gCurTool = c.tool;
        wall->firstPoint->topStyle = c.style;
        DragLine(c.press, {c.press.floatH, c.press.floatV + 100});
        ASSERT_EQ(shell.alerts().size(), 1u);
        EXPECT_EQ(shell.alerts()[0].message, c.title);
        EXPECT_EQ(shell.alerts()[0].informative, c.message);
        EXPECT_TRUE(OnLayer(kRoofPanelObj).empty());
        EXPECT_TRUE(gTrackRefused);
        EXPECT_EQ(gMouseCaptured, 0);
    }
}

TEST_F(WallAssistTest, EavesFollowTheWallTopStyleAndAFlatPitchRunsNothing)
{
    gCurTool = kFourPointRoofTool;
    settings->roofIncludeSoffits = 0;
    Poinz* p = wall->firstPoint;
    p->startHeight = 96.0f;
    p->endHeight = 120.0f;
    p->heightD = 144.0f;
    p->pitchA = 12.0f;
    p->pitchB = 0.0f;
    const float toPlan = ConvertWorldToScreen(1.0f, settings, false);
    struct Case {
        int32_t style;
        float start, end, height;
    };
    const float rA = 48 * toPlan, rC = 24 * toPlan;
    for (const Case& c : {Case{4, rA, 240, 144}, Case{7, -rA, 240, 144}, Case{9, 0, 240 + rC, 120},
                          Case{11, -rC, 240, 120}, Case{0, 0, 240, 96}}) {
        SCOPED_TRACE(c.style);
        for (Objex* o : OnLayer(kRoofPanelObj))
            DeleteObj(o);
        p->topStyle = c.style;
        DragLine({120, 0}, {120, 100});
        Objex* panel = OnlyPanel();
        ASSERT_NE(panel, nullptr);
        const std::vector<Vector3> q = Points(panel);
        EXPECT_NEAR(q[2].x, c.start, 1e-2);
        EXPECT_NEAR(q[3].x, c.end, 1e-2);
        EXPECT_NEAR(panel->baseElevation, c.height + 10.0f, 1e-3);
        EXPECT_TRUE(std::isfinite(q[3].x));
    }
}

}  // namespace
