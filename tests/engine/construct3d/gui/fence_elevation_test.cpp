// The front elevation of a lone privacy fence along x: its boards fill the
// middle of its outline, and nothing stands above it.

#include "engine/construct3d/fences.h"
#include "tests/engine/construct3d/build_fixture.h"
#include "tests/engine/construct3d/gui/elevation_frame.h"

#include <gtest/gtest.h>

namespace {

using FenceElevationTest = BuildTest;

TEST_F(FenceElevationTest, APrivacyFenceFillsItsOutlineAndNothingAbove)
{
    // Boards of 10 side by side, 144 plan units high.
    constexpr float kLength = 200.0f, kHeight = 144.0f;
    Objex* fence = OnLayer(kFenceObj, {{{0, 0, 0}, {kLength, 0, 0}}});
    fence->closed = 0;
    fence->textureID = kPrivacyFenceStyle;
    fence->fillColor = fence->penColor = {50000, 40000, 30000};
    UpdateFenceObject(fence);
    RenderSingleObject(fence);
    ASSERT_GT(SceneSize(), 0);

    const ElevationWindow window{-0.1f * kLength, 1.1f * kLength, -0.1f * kHeight, 2.2f * kHeight};
    const QImage image = DrawElevation(LookAlong::kZ, window, "privacy_fence_front_elevation.png");
    ASSERT_FALSE(image.isNull()) << "no OpenGL context";
    // The centre of its outline (between two boards' pointed tops and the ground).
    EXPECT_NE(ElevationPixel(image, window, kLength / 2.0f, kHeight / 2.0f), kElevationBackground);
    EXPECT_EQ(ElevationPixel(image, window, kLength / 2.0f, 2.0f * kHeight), kElevationBackground);
}

}  // namespace
