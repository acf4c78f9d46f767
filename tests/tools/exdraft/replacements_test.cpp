#include "tools/exdraft/replacements.h"

#include "engine/plan/dimension_objects.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_drawing.h"
#include "tools/exdraft/export_walk.h"

#include <gtest/gtest.h>

namespace {

TEST(ExdraftReplacements, InstallFillsTheSlots)
{
    InstallExdraftReplacements();
    EXPECT_EQ(FillWallFigure.Current(), &LeaveWallFigureUnfilled);
    EXPECT_EQ(DrawLayer.Current(), &ExportDrawLayer);
    EXPECT_EQ(DrawObject.Current(), &ExportDrawObject);
    EXPECT_EQ(DrawLine.Current(), &ExportDrawLine);
    // The export's overlay knows no fill colours: it strokes or fills, no more.
    QDVDynamicDrawEngine overlay;
    overlay.setDrawMethodForPath(2, 0);
    EXPECT_EQ(overlay.drawMethodForPath(0), 0);
    FillWallFigure.Restore();
    DynamicDrawEngineKeepsFillColors.Restore();
    DrawLayer.Restore();
    DrawObject.Restore();
    DrawLine.Restore();
}

}  // namespace
