// The side elevation of a lone straight staircase with skirt walls: the walls
// fill the triangle under the flight down to the floor, and nothing stands
// above the nosing line.

#include "engine/construct3d/stairs.h"
#include "tests/engine/construct3d/build_fixture.h"
#include "tests/engine/construct3d/gui/elevation_frame.h"

#include <gtest/gtest.h>

namespace {

using StaircaseElevationTest = BuildTest;

TEST_F(StaircaseElevationTest, SkirtWallsFillTheSideDownToTheFloor)
{
    // 96 inches high, 240 plan units long, 48 wide (inches at scale 36: 1 inch = 2 plan units).
    constexpr float kRun = 240.0f, kRise = 192.0f;
    Objex* stair = OnLayer(kStaircaseObj, {{{0, 0, 0}, {kRun, 0, 0}}});
    stair->closed = 0;
    stair->subtype = kStraightStairSubtype;
    stair->param1 = 48.0f;
    stair->param2 = 7.0f;
    stair->param3 = 10.0f;
    stair->param4 = 36.0f;
    stair->param5 = kRise / 2.0f;
    stair->penStyle = 1;  // closed stringers
    stair->capped = 1;    // skirt walls
    stair->plantAge = 1.0f;
    stair->fillColor = stair->penColor = {50000, 40000, 30000};
    UpdateStairObject(stair);
    RenderSingleObject(stair);
    ASSERT_GT(SceneSize(), 0);

    // Seen from the side (looking along z), the run across and the height up.
    const ElevationWindow window{-0.1f * kRun, 1.1f * kRun, -0.1f * kRise, 1.1f * kRise};
    const QImage image = DrawElevation(LookAlong::kZ, window, "staircase_side_elevation.png");
    ASSERT_FALSE(image.isNull()) << "no OpenGL context";
    const auto at = [&](float along, float up) { return ElevationPixel(image, window, along * kRun, up * kRise); };
    EXPECT_NE(at(0.25f, 0.125f), kElevationBackground);
    EXPECT_EQ(at(0.25f, 0.75f), kElevationBackground);
    // The skirt walls reach the floor along the whole flight, not only at its foot.
    EXPECT_NE(at(0.75f, 0.125f), kElevationBackground);
    EXPECT_NE(at(0.9f, 0.8f), kElevationBackground);
    EXPECT_EQ(at(1.05f, 0.5f), kElevationBackground);
}

}  // namespace
