#include "tools/fenstra/replacements.h"

#include "engine/render/ground_surface.h"
#include "tests/tools/portano/component_slots.h"
#include "tools/portano/replacements.h"
#include "tools/portano/tracking_dispatch.h"
#include "tools/portano/tracking_points.h"

#include <gtest/gtest.h>

namespace {

TEST(FenstraReplacements, InstallFillsTheSharedSlots)
{
    InstallFenstraReplacements();
    EXPECT_EQ(RenderGLLot.Current(), &NoGround);
    EXPECT_EQ(RenderGLLotBase.Current(), &NoGround);
    // The window build tracks as the door build does.
    EXPECT_EQ(TrackObject.Current(), &ComponentToolTrackObject);
    EXPECT_EQ(EvaluatePoint.Current(), &ComponentToolEvaluatePoint);
    EXPECT_EQ(SupportTrackFillet.Current(), &ComponentToolSupportTrackFillet);
    RestoreComponentToolSlots();
}

}  // namespace
