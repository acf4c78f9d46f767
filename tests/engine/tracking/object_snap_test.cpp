// Object snap modes, Tab cycling, reset and lock.

#include "engine/tracking/object_snap.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/track_events.h"
#include "tests/engine/tracking/tracking_fixture.h"

namespace {
class ObjectSnapTest : public TrackingTest {
protected:
    void SetUp() override
    {
        TrackingTest::SetUp();
        GridStep(0.0f);
        gCurTool = kLineTool;
    }

    // The snapped point of the current mode at a view point, through the
    // evaluation as a tool sees it; nothing snapped gives the plain point.
    FloatPoint Evaluate(int16_t mode, int32_t h, int32_t v)
    {
        gCurSnap = mode;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        EvaluatePoint(POINT{h, v}, &x, &y, &z, 1, nullptr, 1);
        return {x, z};
    }
};

TEST_F(ObjectSnapTest, EachModeFindsItsFeature)
{
    Make(kLineObj, {{0, 0}, {100, 0}});
    Make(kClosedPolygonObj, {{200, 0}, {300, 0}, {300, 80}, {200, 80}}, true);
    Make(kLineObj, {{400, 0}, {500, 0}});
    settings->snapOffset = ConvertScreenToWorld(30.0f, settings, false);
    settings->origin3D = {7.0f, 0.0f, 9.0f};
    struct Case {
        int16_t mode;
        POINT at;
        FloatPoint expected;
    };
    const Case cases[] = {
        {kSnapEndPoint, {80, 1}, {100, 0}},        // the nearer end of the segment
        {kSnapEndPoint, {2, 1}, {0, 0}},           // on a point
        {kSnapSegmentCenter, {80, 1}, {50, 0}},
        {kSnapObjectCenter, {300, 40}, {250, 40}},
        {kSnapObjectCorner, {299, 41}, {300, 80}},  // mouse right of and below the centre
        {kSnapObjectCorner, {450, 0}, {400, 0}},    // centre under the mouse: left and back
        {kSnapSegmentOffset, {80, 1}, {70, 0}},     // 30 in from the nearer end
        {kSnapOnSegment, {40, 0}, {40, 0}},
        {kSnapOrigin, {500, 500}, {7, 9}},
    };
    for (const Case& c : cases) {
        const FloatPoint p = Evaluate(c.mode, c.at.x, c.at.y);
        EXPECT_NEAR(p.floatH, c.expected.floatH, 0.6f) << c.mode << " at " << c.at.x;
        EXPECT_NEAR(p.floatV, c.expected.floatV, 0.6f) << c.mode << " at " << c.at.x;
    }
}

TEST_F(ObjectSnapTest, ModesWithoutTheirFeatureLeaveThePoint)
{
    Objex* line = Make(kLineObj, {{0, 0}, {100, 0}});
    // A single segment: the intersection mode finds no second object.
    FloatPoint p = Evaluate(kSnapIntersection, 40, 2);
    EXPECT_EQ(p.floatH, 40.0f);
    EXPECT_EQ(p.floatV, 2.0f);
    // A curved segment gives no offset point.
    line->firstPoint->outTangent = {30.0f, 0.0f, 30.0f};
    UpdateObjectBounds(line);
    p = Evaluate(kSnapSegmentOffset, 80, 1);
    EXPECT_EQ(p.floatH, 80.0f);
    // Nothing under the mouse.
    p = Evaluate(kSnapEndPoint, 600, 600);
    EXPECT_EQ(p.floatH, 600.0f);
}

TEST_F(ObjectSnapTest, IntersectionOfTwoCrossingSegmentsAndNoneForParallelOnes)
{
    Make(kLineObj, {{0, 0}, {100, 100}});
    Make(kLineObj, {{0, 100}, {100, 0}});
    FloatPoint p = Evaluate(kSnapIntersection, 51, 50);
    EXPECT_NEAR(p.floatH, 50.0f, 0.6f);
    EXPECT_NEAR(p.floatV, 50.0f, 0.6f);

    // Two hit records on parallel segments: no crossing, no point.
    ClickInfo first;
    first.hit = first.segmentHit = 1;
    first.sampleBefore = {0.0f, 0.0f, 0.0f};
    first.sampleAt = {10.0f, 0.0f, 0.0f};
    gSnapInfo = first;
    gSnapInfo.sampleBefore = {0.0f, 3.0f, 0.0f};
    gSnapInfo.sampleAt = {10.0f, 3.0f, 0.0f};
    float x = 1.0f, z = 1.0f;
    EXPECT_EQ(SnapIntersection(&first, 5, 1, doc->itsLayers, &x, &z), 0);
    EXPECT_EQ(x, 1.0f);
}

TEST_F(ObjectSnapTest, OffsetPointStandsOffTheWallForWallFixtures)
{
    Wall({{0, 0}, {200, 0}});
    settings->snapOffset = ConvertScreenToWorld(30.0f, settings, false);
    gCurTool = 7105;  // switch tool
    const FloatPoint p = Evaluate(kSnapSegmentOffset, 20, 3);
    EXPECT_NEAR(p.floatH, 30.0f, 0.6f);
    EXPECT_NEAR(p.floatV, 100.0f, 0.6f);  // to the mouse's side
}

TEST_F(ObjectSnapTest, PerpendicularRecordsTheSegmentExceptForWallTools)
{
    Objex* line = Make(kLineObj, {{0, 0}, {100, 0}});
    Evaluate(kSnapPerpendicular, 50, 1);
    EXPECT_EQ(gPerpStartPtz, line->firstPoint);
    EXPECT_EQ(gPerpEndPtz, line->firstPoint->next);

    gPerpStartPtz = gPerpEndPtz = nullptr;
    gCurTool = kInteriorWallTool;
    Evaluate(kSnapPerpendicular, 50, 1);
    EXPECT_EQ(gPerpStartPtz, nullptr);
}

TEST_F(ObjectSnapTest, TabStepsTheModeAndShiftTabStepsBack)
{
    TrackEvent tab;
    tab.kind = TrackEventKind::kKeyDown;
    tab.keyCode = kTabKeyCode;
    struct Case {
        int16_t from;
        bool shift;
        int16_t to;
    };
    const Case cases[] = {{500, false, 501}, {507, false, 508}, {508, false, 500}, {510, false, 500},
                          {500, true, 508},  {501, true, 500},  {510, true, 509}};
    for (const Case& c : cases) {
        gCurSnap = c.from;
        tab.modifiers = c.shift ? kShiftKeyMask : 0;
        SetCurrentTrackEvent(tab);
        EXPECT_EQ(MaintainSnapTools(), c.to);
        EXPECT_EQ(gCurSnap, c.to);
    }
    EXPECT_EQ(shell.CountCalls("SetSnapTool"), 7);
    tab.keyCode = kEscapeKeyCode;
    SetCurrentTrackEvent(tab);
    EXPECT_EQ(MaintainSnapTools(), 0);
}

TEST_F(ObjectSnapTest, ResetReturnsToNoneUnlessLockedButTheOriginAlways)
{
    gCurSnap = kSnapObjectCenter;
    ResetSnapTool();
    EXPECT_EQ(gCurSnap, kSnapNone);
    gCurSnap = kSnapObjectCenter;
    gSnapLocked = 1;
    ResetSnapTool();
    EXPECT_EQ(gCurSnap, kSnapObjectCenter);
    gCurSnap = kSnapOrigin;
    ResetSnapTool();
    EXPECT_EQ(gCurSnap, kSnapNone);
}
}  // namespace
