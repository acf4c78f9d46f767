#include "engine/render/plan_driven_frames.h"

#include <gtest/gtest.h>

namespace {

TEST(PlanDrivenFrames, HeadingLooksFromTheCameraTowardTheMouse)
{
    struct Case {
        float x, y, heading;
    };
    // View coordinates grow downward.
    for (const Case& c : {Case{0, -10, 0}, Case{-10, 0, 90}, Case{0, 10, 180}, Case{10, 0, 270}, Case{-10, -10, 45}})
        EXPECT_NEAR(WalkHeadingToward(100, 100, 100 + c.x, 100 + c.y), c.heading, 1e-3) << c.x << ", " << c.y;
}

TEST(PlanDrivenFrames, ZoomDragStepsByOneUnitPer150AndStaysInRange)
{
    struct Case {
        float zoom;
        int32_t dy;
        bool perspective;
        std::optional<float> expected;
    };
    for (const Case& c : {Case{1.0f, 150, false, 2.0f}, Case{1.0f, 1, false, 1.0f + 1.0f / 150.0f},
                          Case{2.5f, 150, false, 3.0f}, Case{1.0f, -150, false, std::nullopt},
                          Case{0.2f, -30, false, std::nullopt}, Case{0.2f, -30, true, 0.1f}}) {
        const std::optional<float> zoom = ZoomDragStep(c.zoom, c.dy, 0.1f, c.perspective);
        ASSERT_EQ(zoom.has_value(), c.expected.has_value()) << c.zoom << " " << c.dy;
        if (zoom) {
            EXPECT_FLOAT_EQ(*zoom, *c.expected) << c.zoom << " " << c.dy;
        }
    }
}

}  // namespace
