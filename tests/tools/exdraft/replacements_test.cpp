#include "tools/exdraft/replacements.h"

#include "engine/plan/dimension_objects.h"
#include "engine/plan/dynamic_draw_engine.h"

#include <gtest/gtest.h>

namespace {

TEST(ExdraftReplacements, InstallFillsTheSlots)
{
    InstallExdraftReplacements();
    EXPECT_EQ(FillWallFigure.Current(), &LeaveWallFigureUnfilled);
    // The export's overlay knows no fill colours: it strokes or fills, no more.
    QDVDynamicDrawEngine overlay;
    overlay.setDrawMethodForPath(2, 0);
    EXPECT_EQ(overlay.drawMethodForPath(0), 0);
    FillWallFigure.Restore();
    DynamicDrawEngineKeepsFillColors.Restore();
}

}  // namespace
