/*
 * Checks that installing the terrain tool's replacements points the engine's function slots at the
 * tool's functions, and that restoring brings the host's functions back. Each test installs the
 * whole set, compares the current target of the slots with the expected addresses and then
 * restores. The slots are shared by the whole program, so a test that left them replaced would
 * change what later tests call. Builds with DOMISTO_TOOL_FRAME defined also cover slots that
 * belong to the application shell.
 */
#include "tools/terravel/replacements.h"

#include "engine/fileformats/clipboard.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/object_section.h"
#include "engine/construct3d/scene_build.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/model/bounds.h"
#include "engine/model/conversion.h"
#include "engine/model/dispatch.h"
#include "engine/model/edit_state.h"
#include "engine/model/hit_testing.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/terrain_grid.h"
#include "engine/render/ground_surface.h"
#include "engine/render/rt_site.h"
#include "tools/common/tool_result.h"
#include "tools/common/tool_selection.h"
#include "tools/terravel/terrain/plot_extent.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/topo_commands.h"
#include "tools/terravel/terrain/topo_file.h"
#include "tools/terravel/terrain/topo_result.h"
#include "tools/terravel/terrain_launch.h"
#include "tools/terravel/terrain_tracking.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/support_folders.h"
#include "engine/tracking/grid_snap.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/tracking_cycle.h"

#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/preferences.h"
#include "shell/inspectors/plan_tool_palette.h"
#include "tools/terravel/terrain_menus.h"
#endif

#ifdef DOMISTO_TOOL_FRAME
#include "shell/inspectors/inspector_tables.h"
#include "tools/terravel/terrain_panes.h"
#endif

#include <gtest/gtest.h>

namespace {

// Restores slot by slot, where the second test uses a single call for all of them. The checks are
// EXPECT and not ASSERT, so a wrong slot is reported and the restores further down still run.
TEST(TerravelReplacements, InstallFillsEverySlotAndRestoreGivesTheHostsBack)
{
    InstallTerravelReplacements();
    // Current gives the function a slot would call now, so comparing addresses proves the wiring
    // without running any drawing, file or selection code.
    EXPECT_EQ(RTRenderGLLot.Current(), &TerrainToolRTRenderGLLot);
    EXPECT_EQ(SetupTopoGrid.Current(), &TerrainSetupTopoGrid);
    EXPECT_EQ(TopoInUse.Current(), &TerrainTopoInUse);
    EXPECT_EQ(CanObjectBeSelected.Current(), &TerrainCanObjectBeSelected);
    EXPECT_EQ(GetLayer3DBounds.Current(), &TerrainGetLayer3DBounds);
    EXPECT_EQ(DoWriteObjects.Current(), &TerrainDoWriteObjects);
    EXPECT_EQ(PlugInFileRead.Current(), &TerrainPlugInFileRead);
    // The expected function does not always carry the tool's own prefix: this slot, the black box
    // one and two of the selection slots take functions with other names, so a new entry has to be
    // matched by function and not by naming pattern.
    EXPECT_EQ(FileWriteToHub.Current(), &SelectionKeepingFileWriteToHub);
    EXPECT_EQ(DoWriteObjectsToHub.Current(), &TerrainDoWriteObjectsToHub);
    EXPECT_EQ(DoWriteBlackBoxToHub.Current(), &EmptyDoWriteBlackBoxToHub);
    EXPECT_EQ(SelectedObject.Current(), &TerrainSelectedObject);
    EXPECT_EQ(TopLevelObject.Current(), &TerrainTopLevelObject);
    EXPECT_EQ(ConvertObjectType.Current(), &TerrainConvertObjectType);
    EXPECT_EQ(RenderAllLayers.Current(), &TerrainRenderAllLayers);
    EXPECT_EQ(ToolIsPointOriented.Current(), &TerrainToolIsPointOriented);
    EXPECT_EQ(SelectFromObject.Current(), &ToolSelectFromObject);
    EXPECT_EQ(UpdateSelectionState40.Current(), &TerrainUpdateSelectionState40);
    EXPECT_EQ(DoPasteObjects.Current(), &TerrainDoPasteObjects);
    EXPECT_EQ(DoSelectVisualObjectPoints.Current(), &ToolDoSelectVisualObjectPoints);
    EXPECT_EQ(RTRenderGLLotBase.Current(), &TerrainToolRTRenderGLLotBase);
    EXPECT_EQ(RenderGLLot.Current(), &TerrainToolRenderGLLot);
    EXPECT_EQ(RenderGLLotBase.Current(), &TerrainToolRenderGLLotBase);
    EXPECT_EQ(TrackObject.Current(), &TerravelTrackObject);
    EXPECT_EQ(ResetStandardTool.Current(), &TerravelResetStandardTool);
    EXPECT_EQ(EvaluatePoint.Current(), &TerravelEvaluatePoint);
    EXPECT_EQ(ConstrainPoint.Current(), &TerravelConstrainPoint);
    EXPECT_EQ(UndoNameAfterTracking.Current(), &TerravelUndoNameAfterTracking);
    EXPECT_EQ(ApplicationTemporaryPath.Current(), &TerravelApplicationTemporaryPath);
    EXPECT_EQ(UndoSnapshotNamePrefix.Current(), &TerravelUndoSnapshotNamePrefix);
    // From here the slots are called and not just compared, which shows that a call through a slot
    // reaches the tool's function and returns the tool's text. The optional must hold a value, and
    // string views compare by content.
    EXPECT_EQ(UndoNameAfterTracking(kBuildingPadTool, false, false), std::optional<std::string_view>("Building Pad Tool"));
    EXPECT_EQ(UndoNameAfterTracking(kStraightTopoTool, false, false),
              std::optional<std::string_view>("Straight-Edge Topography Tool"));
    EXPECT_EQ(UndoSnapshotNamePrefix(), "com.velmorworks.Terravel_");
    // The slots have different function types, so they cannot share a list themselves. Each is
    // wrapped in a lambda without captures, and the plus sign turns it into a plain function
    // pointer; without it every lambda would have its own type and the list would not compile.
    for (auto* restore : {+[] { RTRenderGLLotBase.Restore(); }, +[] { RenderGLLot.Restore(); },
                          +[] { RenderGLLotBase.Restore(); }, +[] { TrackObject.Restore(); }, +[] { ResetStandardTool.Restore(); }, +[] { EvaluatePoint.Restore(); },
                          +[] { ConstrainPoint.Restore(); }, +[] { UndoNameAfterTracking.Restore(); },
                          +[] { ApplicationTemporaryPath.Restore(); }, +[] { UndoSnapshotNamePrefix.Restore(); }})
        restore();
#ifdef DOMISTO_TOOL_FRAME
    // These slots exist only in builds with the shell, so their checks and restores sit under the
    // same condition as the includes that declare them.
    EXPECT_EQ(AroundPlanKeyEdit.Current(), &TerravelAroundPlanKeyEdit);
    AroundPlanKeyEdit.Restore();
    EXPECT_EQ(TraceImageMissingMessage.Current(), &TerravelTraceImageMissingMessage);
    TraceImageMissingMessage.Restore();
    EXPECT_EQ(ObjectHasProperties.Current(), &TerravelObjectHasProperties);
    ObjectHasProperties.Restore();
    // These three are only restored, with no check of their target before. They still have to be
    // given back, or the shell would keep the tool's versions after this test.
    TerminateApplication.Restore();
    RegisterPreferenceDefaults.Restore();
    PlanToolPaletteLayoutFor.Restore();
#endif
    // The slots restored from here on are outside the shell condition, so this part runs in both
    // kinds of build. A slot added to the checks above needs its restore here or in one of the
    // lists.
    RTRenderGLLot.Restore();
    SetupTopoGrid.Restore();
    TopoInUse.Restore();
    CanObjectBeSelected.Restore();
    GetLayer3DBounds.Restore();
    DoWriteObjects.Restore();
    for (auto* restore : {+[] { PlugInFileRead.Restore(); }, +[] { FileWriteToHub.Restore(); },
                          +[] { DoWriteObjectsToHub.Restore(); }, +[] { DoWriteBlackBoxToHub.Restore(); },
                          +[] { SelectedObject.Restore(); }, +[] { TopLevelObject.Restore(); },
                          +[] { ConvertObjectType.Restore(); }, +[] { RenderAllLayers.Restore(); },
                          +[] { ToolIsPointOriented.Restore(); }, +[] { SelectFromObject.Restore(); },
                          +[] { DoSelectVisualObjectPoints.Restore(); }, +[] { UpdateSelectionState40.Restore(); },
                          +[] { DoPasteObjects.Restore(); }})
        restore();
    // Both are put back without an earlier comparison, like the three shell slots above.
    KeyFileWrite.Restore();
    ReadAPlugInObject.Restore();
    // Three slots stand as samples for the way back: each must hold the host's own function again,
    // not merely something other than the tool's.
    EXPECT_EQ(RTRenderGLLot.Current(), &HostRTRenderGLLot);
    EXPECT_EQ(SetupTopoGrid.Current(), &HostSetupTopoGrid);
    EXPECT_EQ(TopoInUse.Current(), &HostTopoInUse);
}

}  // namespace

// ---- the plan drawing and the edit trackers ----

#include "engine/model/doc_state.h"
#include "engine/model/plan_display.h"
#include "engine/plan/slots.h"
#include "engine/tracking/scale_rotate_tracker.h"
#include "engine/tracking/translate_tracker.h"
#include "tools/terravel/terrain_edit_trackers.h"
#include "tools/terravel/terrain_plan_drawing.h"

namespace {

// Covers the slots for plan drawing, for document defaults and for the move, scale and rotate
// trackers, which the first test does not look at.
TEST(TerravelReplacements, ThePlanDrawingAndTheEditTrackersAreTheTools)
{
    // Installs afresh, so the test does not depend on the first one having run.
    InstallTerravelReplacements();
    EXPECT_EQ(DrawObject.Current(), &TerravelDrawObject);
    EXPECT_EQ(GetLineWeight.Current(), &TerravelGetLineWeight);
    EXPECT_EQ(ApplePortDrawDetailObject.Current(), &TerravelApplePortDrawDetailObject);
    EXPECT_EQ(Base2DViewDrawDetailPatternObject.Current(), &TerravelDrawDetailPatternObject);
    EXPECT_EQ(DrawTopoLineElevation.Current(), &TerravelDrawTopoLineElevation);
    EXPECT_EQ(DrawTopoSlopeElevation.Current(), &TerravelDrawTopoSlopeElevation);
    EXPECT_EQ(DrawObjectFrameHandles.Current(), &TerravelDrawObjectFrameHandles);
    EXPECT_EQ(Base2DViewDoDraw3DWithFlags.Current(), &TerravelDoDraw3DWithFlags);
    EXPECT_EQ(SetDocStateMetricDefaults.Current(), &TerravelSetDocStateMetricDefaults);
    EXPECT_EQ(TrackTranslate.Current(), &TerravelTrackTranslate);
    EXPECT_EQ(TrackScale.Current(), &TerravelTrackScale);
    EXPECT_EQ(TrackRotate.Current(), &TerravelTrackRotate);
    // One call gives back whatever is replaced, so this test needs no list that must be kept in
    // step with the installer.
    RestoreEveryReplacedSlot();
    // One drawing slot and one tracker slot are enough here to show that the single call reached
    // both groups.
    EXPECT_EQ(DrawObject.Current(), &HostDrawObject);
    EXPECT_EQ(TrackScale.Current(), &HostTrackScale);
}

}  // namespace
