// Grid snapping, the working area and the angle and segment constraints.

#include "engine/tracking/constraints.h"
#include "engine/tracking/grid_snap.h"
#include "tests/engine/tracking/tracking_fixture.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265f;

class ConstraintTest : public TrackingTest {
protected:
    void SetUp() override
    {
        TrackingTest::SetUp();
        gTrackingMouse = 1;
        gDownX = 0.0f;
        gDownZ = 0.0f;
    }

    FloatPoint Snap(float x, float z)
    {
        float y = 5.0f;
        Snap3DPointToGrid(settings, &x, &y, &z);
        EXPECT_EQ(y, 5.0f);
        return {x, z};
    }
};

TEST_F(ConstraintTest, GridSnapRoundsToTheNearerLineAndATieGoesDown)
{
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {{18.0f, 12.0f}, {18.1f, 24.0f}, {11.9f, 12.0f}, {-5.0f, 0.0f},
                          {-6.0f, -12.0f}, {-17.9f, -12.0f}, {0.0f, 0.0f},
                          // Far beyond the 16-bit range nothing wraps.
                          {40000.0f, 39996.0f}, {-40007.0f, -40008.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(Snap(c.in, 0.0f).floatH, c.out) << c.in;
        EXPECT_EQ(Snap(0.0f, c.in).floatV, c.out) << c.in;
    }
}

TEST_F(ConstraintTest, GridSnapNeedsSnappingOnAndNonZeroSteps)
{
    float x = 18.1f, y = 0.0f, z = 5.0f;
    settings->snapToGrid = 0;
    EXPECT_EQ(Snap3DPointToGrid(settings, &x, &y, &z), 0);
    settings->snapToGrid = 1;
    settings->snapSpacing.floatV = 0.0f;
    EXPECT_EQ(Snap3DPointToGrid(settings, &x, &y, &z), 0);
    EXPECT_EQ(x, 18.1f);
    EXPECT_EQ(Snap3DPointToGrid(nullptr, &x, &y, &z), 0);
}

TEST_F(ConstraintTest, ViewPointSnapRoundsToTheZoomedGridEvenWithSnappingOff)
{
    settings->zoom = 2.0f;
    settings->snapToGrid = 0;
    FloatPoint out;
    ASSERT_TRUE(SnapPointToGrid(settings, 35, 37, &out));
    EXPECT_EQ(out.floatH, 24.0f);
    EXPECT_EQ(out.floatV, 48.0f);
    settings->snapSpacing.floatH = 0.0f;
    EXPECT_FALSE(SnapPointToGrid(settings, 35, 37, &out));
}

TEST_F(ConstraintTest, PointsStayInTheWorkingAreaAndOnTheBaseSideOfLimitPlanes)
{
    settings->lotBounds = {-100.0f, -200.0f, 100.0f, 200.0f};
    float x = 500.0f, y = 0.0f, z = -300.0f;
    ConstrainPoint(0.0f, 0.0f, 0.0f, &x, &y, &z);
    EXPECT_EQ(x, 200.0f);
    EXPECT_EQ(z, -100.0f);

    settings->lotBounds = {-60000.0f, -60000.0f, 60000.0f, 60000.0f};
    settings->moveAxisX = 1;
    settings->origin3D = {40000.0f, 0.0f, 0.0f};
    x = 45000.0f;  // across the plane from the base
    ConstrainPoint(30000.0f, 0.0f, 0.0f, &x, &y, &z);
    EXPECT_EQ(x, 40000.0f);
    x = 35000.0f;  // same side stays
    ConstrainPoint(30000.0f, 0.0f, 0.0f, &x, &y, &z);
    EXPECT_EQ(x, 35000.0f);
    ConstrainPoint(40000.4f, 0.0f, 0.0f, &x, &y, &z);  // a base on the plane holds the point there
    EXPECT_EQ(x, 40000.0f);
}

TEST_F(ConstraintTest, AngleConstraintStepsFiveDegreesAndFloorsTheLength)
{
    // 357.6 degrees rounds to 360, which is 0.
    const float angle = 357.6f * kPi / 180.0f;
    float x = 100.0f * std::cos(angle);
    float z = -100.0f * std::sin(angle);
    SnapCursorToAngleConstraint(0.0f, 0.0f, &x, &z, 0);
    EXPECT_EQ(gTrackConstrainAngle, 0.0f);
    EXPECT_FLOAT_EQ(x, 96.0f);  // 100 floored to the 12 grid
    EXPECT_FLOAT_EQ(z, 0.0f);

    // 33 degrees goes to 35, length 50 floors to 48.
    const float a33 = 33.0f * kPi / 180.0f;
    x = 50.0f * std::cos(a33);
    z = -50.0f * std::sin(a33);
    SnapCursorToAngleConstraint(0.0f, 0.0f, &x, &z, 0);
    EXPECT_NEAR(gTrackConstrainAngle * 180.0f / kPi, 35.0f, 1e-3f);
    EXPECT_NEAR(std::hypot(x, z), 48.0f, 1e-3f);
}

TEST_F(ConstraintTest, ShiftFreesTheAngleUnlessForcedAndCommandKeepsIt)
{
    float x = 50.3f, z = -20.2f;
    gTrackModifiers = kTrackShift;
    SnapCursorToAngleConstraint(0.0f, 0.0f, &x, &z, 0);
    EXPECT_EQ(x, 48.0f);  // only the grid
    EXPECT_EQ(z, -24.0f);
    EXPECT_EQ(gTrackConstrainAngle, 0.0f);

    x = 0.0f;
    z = -60.0f;
    SnapCursorToAngleConstraint(0.0f, 0.0f, &x, &z, 1);
    EXPECT_NEAR(gTrackConstrainAngle, kPi / 2.0f, 1e-5f);

    gTrackModifiers = kTrackCommand;
    x = 70.0f;  // the mouse turns, the angle stays at 90 degrees
    z = -10.0f;
    SnapCursorToAngleConstraint(0.0f, 0.0f, &x, &z, 0);
    EXPECT_NEAR(x, 0.0f, 1e-3f);
    EXPECT_NEAR(z, -60.0f, 1e-3f);
}

TEST_F(ConstraintTest, RatiosRoundedPastOneGiveNoNaN)
{
    float x = 1e-30f, z = 1e30f;
    SnapCursorToAngleConstraint(0.0f, 0.0f, &x, &z, 0);
    EXPECT_FALSE(std::isnan(x));
    EXPECT_FALSE(std::isnan(z));
    EXPECT_FALSE(std::isnan(gTrackConstrainAngle));
}

TEST_F(ConstraintTest, PolyAndCustomConstraintsActOnlyWhenTheirConditionHolds)
{
    float x = 50.3f, z = -20.2f;
    SnapCursorToPolyAngleConstraint(0.0f, 0.0f, &x, &z, 0);  // no polyline running: grid only
    EXPECT_EQ(x, 48.0f);
    gTrackingPoly = 1;
    x = 50.3f;
    z = -20.2f;
    SnapCursorToPolyAngleConstraint(0.0f, 0.0f, &x, &z, 0);
    EXPECT_NEAR(gTrackConstrainAngle * 180.0f / kPi, 20.0f, 1e-3f);

    x = 50.3f;
    z = -20.2f;
    SnapCursorToCustomAngleConstraint(0.0f, 0.0f, &x, &z, 0, 90);  // flag off, no Shift: grid only
    EXPECT_EQ(z, -24.0f);
    gTrackModifiers = kTrackShift;
    x = 50.3f;
    z = -20.2f;
    SnapCursorToCustomAngleConstraint(0.0f, 0.0f, &x, &z, 0, 90);
    EXPECT_FLOAT_EQ(z, 0.0f);
    EXPECT_FLOAT_EQ(x, 48.0f);
}

// A closed square with a dragged corner or side.
class SegmentConstraintTest : public ConstraintTest {
protected:
    void SetUp() override
    {
        ConstraintTest::SetUp();
        GridStep(0.0f);
        square = Make(kClosedPolygonObj, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    }
    Objex* square = nullptr;
};

TEST_F(SegmentConstraintTest, ADraggedCornerSlidesAlongTheFartherNeighbourLine)
{
    // The corner (100, 0) dragged to (130, 3): its neighbours are (0, 0) and
    // (100, 100); it slides on the line through (0, 0) and keeps a 5-degree
    // direction from (100, 100).
    const ClickInfo click = PointHit(square, 1);
    gDownX = 101.0f;
    gDownZ = 1.0f;
    float x = 131.0f, z = 4.0f;
    SnapCursorToSegmentConstraint(&click, gDownX, gDownZ, &x, &z);
    // The corner lands on z = 0 and the press offset (1, 1) is added back.
    EXPECT_NEAR(z, 1.0f, 1e-3f);
    const float cornerX = x - 1.0f;
    const float degrees = std::atan2(100.0f, cornerX - 100.0f) * 180.0f / kPi;
    EXPECT_NEAR(std::fmod(degrees + 360.0f, 5.0f), 0.0f, 1e-2f);
}

TEST_F(SegmentConstraintTest, WithShiftOrACurveTheCornerFollowsTheGrid)
{
    GridStep(12.0f);
    const ClickInfo click = PointHit(square, 1);
    gTrackModifiers = kTrackShift;
    float x = 131.0f, z = 7.0f;
    SnapCursorToSegmentConstraint(&click, 100.0f, 0.0f, &x, &z);
    EXPECT_EQ(x, 132.0f);
    EXPECT_EQ(z, 12.0f);
}

TEST_F(SegmentConstraintTest, ATwoPointObjectMovesItsSegmentAcrossByWholeGridSteps)
{
    GridStep(12.0f);
    Objex* line = Make(kLineObj, {{0, 0}, {100, 0}});
    const ClickInfo click = SegmentHit(line, 0);
    float x = 50.0f, z = 30.0f;
    SnapCursorToSegmentConstraint(&click, 50.0f, 0.0f, &x, &z);
    EXPECT_FLOAT_EQ(gTranslateWallSegPt1.floatV, 24.0f);
    EXPECT_FLOAT_EQ(gTranslateWallSegPt2.floatH, 100.0f);
    EXPECT_FLOAT_EQ(gTranslateWallSegPt2.floatV, 24.0f);
    EXPECT_FLOAT_EQ(z, 24.0f);
}

TEST_F(SegmentConstraintTest, ASideSlidesBetweenItsNeighboursAndFallsBackWhenTooShort)
{
    const ClickInfo side = SegmentHit(square, 1);  // (100, 0) to (100, 100)
    float x = 130.0f, z = 50.0f;
    SnapCursorToSegmentConstraint(&side, 100.0f, 50.0f, &x, &z);
    EXPECT_FLOAT_EQ(gTranslateWallSegPt1.floatH, 130.0f);
    EXPECT_FLOAT_EQ(gTranslateWallSegPt1.floatV, 0.0f);
    EXPECT_FLOAT_EQ(gTranslateWallSegPt2.floatH, 130.0f);
    EXPECT_FLOAT_EQ(gTranslateWallSegPt2.floatV, 100.0f);

    // Closer than 23.5 to the far side's corners: no good previous result yet,
    // so the side stays where it was at the press.
    x = 10.0f;
    SnapCursorToSegmentConstraint(&side, 100.0f, 50.0f, &x, &z);
    EXPECT_FLOAT_EQ(gTranslateWallSegPt1.floatH, 100.0f);
    EXPECT_FLOAT_EQ(gPrevTranslateWallSegPt1.floatH, 100.0f);

    // With a previous result it keeps that one.
    gPrevTranslateWallSegPt1 = {120.0f, 0.0f};
    gPrevTranslateWallSegPt2 = {120.0f, 100.0f};
    SnapCursorToSegmentConstraint(&side, 100.0f, 50.0f, &x, &z);
    EXPECT_FLOAT_EQ(gTranslateWallSegPt1.floatH, 120.0f);
}

TEST_F(SegmentConstraintTest, AFarCrossingMakesTheSideFollowTheMouse)
{
    // The neighbour line through (-1000, 105) turns 5.5 degrees off the side;
    // slid 3500 across, the side would meet it beyond 30000.
    Objex* run = Make(kOpenPolygonObj, {{-1000, 105}, {0, 0}, {100, 0}, {200, 0}});
    const ClickInfo side = SegmentHit(run, 1);
    float x = 50.0f, z = 3500.0f;
    SnapCursorToSegmentConstraint(&side, 50.0f, 0.0f, &x, &z);
    EXPECT_FLOAT_EQ(gTranslateWallSegPt1.floatH, 50.0f);
    EXPECT_FLOAT_EQ(gTranslateWallSegPt1.floatV, 3500.0f);
    EXPECT_FLOAT_EQ(gTranslateWallSegPt2.floatH, 150.0f);
    EXPECT_FLOAT_EQ(gTranslateWallSegPt2.floatV, 3500.0f);

    // Slid a little, the side meets the neighbour line near by.
    z = 21.0f;
    SnapCursorToSegmentConstraint(&side, 50.0f, 0.0f, &x, &z);
    EXPECT_NEAR(gTranslateWallSegPt1.floatH, -200.0f, 1.0f);
    EXPECT_FLOAT_EQ(gTranslateWallSegPt2.floatH, 100.0f);
}

TEST_F(SegmentConstraintTest, NothingWithoutADragOrWithTheUnsetPress)
{
    const ClickInfo click = PointHit(square, 1);
    float x = 131.0f, z = 4.0f;
    SnapCursorToSegmentConstraint(&click, kUnsetTrackValue, kUnsetTrackValue, &x, &z);
    gTrackingMouse = 0;
    SnapCursorToSegmentConstraint(&click, 100.0f, 0.0f, &x, &z);
    EXPECT_EQ(x, 131.0f);
    EXPECT_EQ(z, 4.0f);
}
}  // namespace
