// EvaluatePoint by tool: shape locks, the line tool, the arrow's constraints
// and the wall tools' hand-over to the arrow.

#include "engine/model/selection.h"
#include "engine/tracking/point_evaluation.h"
#include "tests/engine/tracking/tracking_fixture.h"

#include <cmath>

namespace {
class PointEvaluationTest : public TrackingTest {
protected:
    FloatPoint Evaluate(int32_t h, int32_t v, const ClickInfo* hit = nullptr)
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        EvaluatePoint(POINT{h, v}, &x, &y, &z, 1, hit, 1);
        return {x, z};
    }
};

TEST_F(PointEvaluationTest, ViewPointsBecomePlanPointsWithZoomAndOffsetsTakenOut)
{
    GridStep(0.0f);
    settings->zoom = 2.0f;
    gGlobalXOffset = 10.0f;
    gGlobalZOffset = -20.0f;
    const FloatPoint p = Evaluate(90, 120);
    EXPECT_FLOAT_EQ(p.floatH, 50.0f);
    EXPECT_FLOAT_EQ(p.floatV, 50.0f);
}

TEST_F(PointEvaluationTest, ShapeLocksMakeSquaresWithShiftOnlyWhileTheLockIsOff)
{
    GridStep(0.0f);
    gTrackingMouse = 1;
    gCurTool = kRectangleTool;
    struct Case {
        uint8_t lock;
        bool shift;
        float z;
    };
    const Case cases[] = {{0, false, 30.0f}, {0, true, 80.0f}, {1, false, 80.0f}, {1, true, 30.0f}};
    for (const Case& c : cases) {
        gLockRectTool = c.lock;
        gTrackModifiers = c.shift ? kTrackShift : 0;
        EXPECT_FLOAT_EQ(Evaluate(80, 30).floatV, c.z) << int(c.lock) << c.shift;
    }
    gTrackModifiers = kTrackShift;
    gLockRectTool = 0;
    EXPECT_FLOAT_EQ(Evaluate(80, -30).floatV, -80.0f);  // upwards stays upwards
}

TEST_F(PointEvaluationTest, TheLineToolStepsFiveDegreesAndWholeGridLengthsUnlessShift)
{
    gTrackingMouse = 1;
    gCurTool = kLineTool;
    const FloatPoint p = Evaluate(100, -9);
    const float length = std::hypot(p.floatH, p.floatV);
    EXPECT_NEAR(length, 96.0f, 1e-3f);  // 100.4 floored to the 12 grid
    const float degrees = std::atan2(-p.floatV, p.floatH) * 180.0f / 3.14159265f;
    EXPECT_NEAR(degrees, 5.0f, 1e-3f);

    gTrackModifiers = kTrackShift;
    const FloatPoint free = Evaluate(100, -9);
    EXPECT_EQ(free.floatH, 96.0f);  // only the grid
    EXPECT_EQ(free.floatV, -12.0f);
}

TEST_F(PointEvaluationTest, TheArrowLocksTheLargerMoveWithShiftForWholeObjects)
{
    Objex* group = Make(kGroupObj, {});
    ClickInfo click;
    click.hit = 1;
    click.hitObject = group;
    gTrackingMouse = 1;
    gTrackModifiers = kTrackShift;
    gDownX = 0.0f;
    gDownZ = 0.0f;
    const FloatPoint p = Evaluate(50, 13, &click);
    EXPECT_EQ(p.floatH, 48.0f);
    EXPECT_EQ(p.floatV, 0.0f);
    // Without a hit record the arrow takes the point as it is.
    EXPECT_EQ(Evaluate(50, 13).floatH, 50.0f);
}

TEST_F(PointEvaluationTest, DraggingAWallSegmentRecordsTheMovedSegment)
{
    GridStep(0.0f);
    Objex* wall = Wall({{0, 0}, {100, 0}});
    ClickInfo click = SegmentHit(wall, 0);
    gTrackingMouse = 1;
    gDownX = 50.0f;
    gDownZ = 0.0f;
    Evaluate(60, 40, &click);
    EXPECT_FLOAT_EQ(gTranslateWallSegPt1.floatH, 10.0f);
    EXPECT_FLOAT_EQ(gTranslateWallSegPt1.floatV, 40.0f);
    EXPECT_FLOAT_EQ(gTranslateWallSegPt2.floatH, 110.0f);
}

TEST_F(PointEvaluationTest, AWallToolOnASelectedWallPointHandsTheDragToTheArrow)
{
    Objex* wall = Wall({{0, 0}, {100, 0}, {100, 100}});
    gCurTool = kInteriorWallTool;
    Evaluate(100, 1, &gClickInfo);  // an unselected point: the wall tool stays
    EXPECT_EQ(gCurTool, kInteriorWallTool);
    EXPECT_EQ(gClickInfo.hit, 1);
    EXPECT_EQ(gClickInfo.hitObject, wall);

    SelectPoint(PointAt(wall, 1), kSelect, 0);
    Evaluate(100, 1, &gClickInfo);
    EXPECT_EQ(gCurTool, kArrowTool);
    EXPECT_EQ(gResetToWallTool, 1);
    EXPECT_EQ(gResetWallTool, kInteriorWallTool);

    gCurTool = kExteriorWallTool;
    Evaluate(600, 600, &gClickInfo);
    EXPECT_EQ(gClickInfo.hit, 0);
}

TEST_F(PointEvaluationTest, AWallToolOnASegmentWithAnObjectSnapClearsTheHit)
{
    Wall({{0, 0}, {100, 0}});
    gCurTool = kInteriorWallTool;
    gCurSnap = kSnapSegmentCenter;
    Evaluate(30, 1, &gClickInfo);
    EXPECT_EQ(gClickInfo.hit, 0);
    gCurSnap = kSnapNone;
    Evaluate(30, 1, &gClickInfo);
    EXPECT_EQ(gClickInfo.hit, 1);
    EXPECT_EQ(gClickInfo.segmentHit, 1);
}

TEST_F(PointEvaluationTest, FloatPointsSnapToTheGridExceptForTheTextTool)
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    EvaluateFloatPoint(17.5f, 30.2f, &x, &y, &z, 1, nullptr, 1);
    EXPECT_EQ(x, 12.0f);
    EXPECT_EQ(z, 36.0f);
    gCurTool = kTextTool;
    EvaluateFloatPoint(17.5f, 30.2f, &x, &y, &z, 1, nullptr, 1);
    EXPECT_FLOAT_EQ(x, 17.5f);
}
}  // namespace
