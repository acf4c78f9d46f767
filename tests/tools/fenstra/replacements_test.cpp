/*
 * Checks what installing the fenstra replacements changes: the ground and tracking slots, the
 * current component tool build and, when panes are compiled in, the tool palette's layout. Slots
 * and build are process-wide state, so each test undoes at its end what it changed.
 */
#include "tools/fenstra/replacements.h"

#include "engine/render/ground_surface.h"
#include "tests/tools/portano/component_slots.h"
#include "tools/portano/replacements.h"
#include "tools/portano/tracking_dispatch.h"
#include "tools/portano/component_trackers.h"
#include "tools/portano/tool_builds.h"
#include "tools/portano/tracking_points.h"
#ifdef DOMISTO_WITH_PANES
#include "shell/inspectors/slots.h"
#include "tools/portano/component_palettes.h"
#endif

#include <cstring>

#include <gtest/gtest.h>

namespace {

TEST(FenstraReplacements, InstallFillsTheSharedSlots)
{
    InstallFenstraReplacements();
    // One function serves both ground slots.
    EXPECT_EQ(RenderGLLot.Current(), &NoGround);
    EXPECT_EQ(RenderGLLotBase.Current(), &NoGround);
    // The window build tracks as the door build does.
    EXPECT_EQ(TrackObject.Current(), &ComponentToolTrackObject);
    EXPECT_EQ(EvaluatePoint.Current(), &ComponentToolEvaluatePoint);
    EXPECT_EQ(SupportTrackFillet.Current(), &ComponentToolSupportTrackFillet);
    RestoreComponentToolSlots();
}

TEST(FenstraReplacements, TheWindowBuildsCasingsAreTheWindowCasings)
{
    InstallFenstraReplacements();
    EXPECT_STREQ(CurrentComponentToolBuild().name, "Fenstra");
    // The same function names both kinds of casing; the tool's tag decides which, 7700 giving a
    // window casing and 7900 a door casing.
    EXPECT_EQ(ComponentToolUndoNameAfterTracking(7700, false, false), "Rectangle Window Casing Tool");
    EXPECT_EQ(ComponentToolUndoNameAfterTracking(7900, false, false), "Rectangle Door Casing Tool");
#ifdef DOMISTO_WITH_PANES
    const PlanToolPaletteLayout layout = PlanToolPaletteLayoutFor();
    int shown = 0;
    for (const PlanToolView& view : layout.views) {
        if (view.plan != kCasingsToolSet)
            continue;
        ++shown;
        EXPECT_STREQ(view.name, "windowCasingToolView");
        EXPECT_EQ(view.cells.front().tag, 7700);
        EXPECT_EQ(view.cells.back().tag, 7707);
    }
    // The checks in the loop run only for a matching view. The count proves that one was found,
    // and that there was no second.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(layout.initialPlan, kCasingsToolSet);
    EXPECT_FALSE(layout.plantGrowth);
    // The two palette slots are restored here by themselves, in the branch that has them.
    PlanToolPaletteLayoutFor.Restore();
    EditToolPaletteLayoutFor.Restore();
#endif
    RestoreComponentToolSlots();
    // The build is a setting apart from the slots, so restoring the slots is followed by setting
    // the build back.
    SetComponentToolBuild(kPortanoBuild);
}

}  // namespace
