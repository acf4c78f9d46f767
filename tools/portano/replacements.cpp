/*
 * Points the engine's and the shell's replaceable function slots at the component tool's versions,
 * so shared code that calls through a slot gets the tool's behaviour. InstallPortanoReplacements
 * picks the door build first and then hands over to InstallComponentToolReplacements, which fills
 * the slots for either build. The engine slots are filled in every configuration, the inspector
 * and library slots only with panes, and the shell's slots only in the full build. Three small
 * rules for dimension spacing, crossing marks and window flips are defined here; the other
 * versions come from the included headers and only their addresses are used.
 */
#include "tools/portano/replacements.h"

#include "engine/construct3d/mesh_objects.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/library_object_file.h"
#include "engine/fileformats/object_section.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/fileformats/template_file.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document_lists.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/selection.h"
#include "engine/model/support_folders.h"
#include "engine/model/terrain_elevation.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/type_data.h"
#include "engine/openings3d/attachment_frame.h"
#include "engine/openings3d/opening_holes.h"
#include "engine/openings3d/wall_faces.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/dimension_objects.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/plan_text.h"
#include "engine/plan/plan_zoom.h"
#include "engine/construct3d/scene_build.h"
#include "engine/render/final_billboards.h"
#include "engine/render/ground_surface.h"
#include "engine/render/rt_frame.h"
#include "engine/render/navigation.h"
#include "engine/render/plan_driven_frames.h"
#include "engine/render/rt_site.h"
#include "engine/tracking/slots.h"
#include "tools/common/object_file_read.h"
#include "tools/common/shared_versions.h"
#include "tools/portano/pro_object_read.h"
#include "tools/portano/component_builders.h"
#include "tools/portano/component_edits.h"
#include "tools/portano/component_files.h"
#include "tools/portano/component_outlines.h"
#include "tools/portano/component_plan.h"
#include "tools/portano/component_trackers.h"
#include "tools/portano/home_view.h"
#include "tools/portano/preview_wall.h"
#include "tools/portano/tool_builds.h"
#include "tools/portano/tool_undo.h"
#include "tools/portano/tracking_dispatch.h"
#include "tools/portano/tracking_points.h"
#include "tools/portano/workspace_drawing.h"

#ifdef DOMISTO_WITH_PANES
#include "shell/inspectors/slots.h"
#include "shell/library/content_view.h"
#include "shell/library/plant_search_sheets.h"
#include "tools/portano/component_content.h"
#include "tools/portano/component_palettes.h"
#include "tools/portano/component_panes.h"
#endif
// The shell's versions come with the shell (the full build).
#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/application.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/tool_auxlet_dispatcher.h"
#include "tools/common/live_view/main_window_live_view.h"
#include "shell/core/document.h"
#include "shell/core/preferences.h"
#include "shell/core/slots.h"
#include "tools/portano/component_drops.h"
#include "tools/portano/component_menus.h"
#include "tools/portano/component_sheets.h"
#include "shell/core/edit_sheets.h"
#include "shell/core/settings_sheets.h"
#include "shell/core/plan_clicks.h"
#include "tools/portano/component_preferences.h"
#include "shell/core/plan_drops.h"
#include "tools/portano/component_window.h"
#include "tools/portano/tool_launch.h"
#include "tools/portano/tool_quit.h"
#endif

// Fills the DimensionLineSpacingFor slot, so it asks the host's function by its own name. Going
// through the slot instead would come straight back here and never end.
DimensionLineSpacing ComponentToolDimensionLineSpacing(uint8_t tracking, float offset, float gap)
{
    // Offset and gap play no part while tracking: an offset of 4 and one of 40 give the same five
    // numbers.
    if (tracking)
        return {3.0f, 1.0f, 2.0f, 2.0f, 8.5f};
    // Static dimensions keep the host's spacing for this offset and gap, and only the short limit
    // changes. The override has to follow the call, since the call fills the whole struct. A span
    // of 900 then counts as short and one of 1001 does not.
    DimensionLineSpacing spacing = HostDimensionLineSpacingFor(tracking, offset, gap);
    spacing.shortSpan = 1000.5f;
    return spacing;
}

// Tests for the one style that is refused instead of listing those allowed, so a style added later
// can be flipped unless it is excluded here.
bool ComponentToolWindowFlipsEnabled(int16_t style) { return style != kRectangularWindowStyle; }

// Both results are plain sums in plan distances, with the short limit last. The start of a static
// mark follows the gap and its end follows the offset, so the two move independently when a caller
// changes one of them.
CrossingMarkSpacing ComponentToolCrossingMarkSpacing(uint8_t tracking, float offset, float gap)
{
    // The gap is ignored here and both ends fall on the same value: an offset of 4 gives 5 and 5,
    // with 6.5 as the short limit.
    if (tracking)
        return {offset + 1.0f, offset + 1.0f, 6.5f};
    // With a gap of 2 and an offset of 20 the mark runs from 12 to 21.
    return {gap + 10.0f, offset + 1.0f, 71.5f};
}

// Names no build anywhere, because the door and window builds both run it. Anything that differs
// between them belongs in the build's row, which is set before this is called, or in the build's
// own install function.
void InstallComponentToolReplacements()
{
    // One function that draws no ground serves several slots, since each render path has its own.
    // RTRenderGLLotBase gets the same function further down, with the workspace slots.
    RenderGLLot.Install(&NoGround);
    RenderGLLotBase.Install(&NoGround);
    RTRenderGLLot.Install(&NoGround);
    // These two are the spacing rules defined at the top of this file. They are installed together
    // because dimension lines and their crossing marks are both measured from the same offset and
    // gap.
    DimensionLineSpacingFor.Install(&ComponentToolDimensionLineSpacing);
    CrossingMarkSpacingFor.Install(&ComponentToolCrossingMarkSpacing);

    // Plan and preview: white panels and casings, bare labels, narrow margin.
    ShapeSegmentDimensionOffset.Install(&ComponentToolShapeSegmentDimensionOffset);
    Base2DViewDraw2DPatternRegion.Install(&ComponentToolDraw2DPatternRegion);
    Base2DViewDrawViewPoint.Install(&NoViewPoint);
    TransformPreviewShapeLineWidth.Install(&ComponentToolTransformPreviewShapeLineWidth);
    PaperMargin.Install(&ComponentToolPaperMargin);
    InitializeDocState.Install(&ComponentToolInitializeDocState);
    DrawLayerShape.Install(&ComponentToolDrawLayerShape);
    Draw2DWall.Install(&ComponentToolDraw2DWall);
    FillRegionBrush.Install(&ComponentToolFillRegionBrush);
    DynamicLabelFontHeight.Install(&ComponentToolDynamicLabelFontHeight);
    ZoomDragStep.Install(&ComponentToolZoomDragStep);
    // The workspace: the boundary drawn with the grid, printed bare, fitted.
    Base2DViewDoDraw3DWithFlags.Install(&ComponentToolDoDraw3DWithFlags);
    Base2DViewFillPlanPage.Install(&ComponentToolFillPlanPage);
    PrintViewDrawRect.Install(&ComponentToolPrintViewDrawRect);
    FitViewToWindow.Install(&ComponentToolFitToWindow);
    OrbitRulesFor.Install(&ComponentToolOrbitRulesFor);
    PlaneObjectLift.Install(&ComponentToolPlaneObjectLift);
    // Completes the ground slots begun at the top of this function. Without it this one path would
    // keep the version it had before, while the other three draw no ground.
    RTRenderGLLotBase.Install(&NoGround);
    RenderGLBackground.Install(&ComponentToolRenderGLBackground);
    OrbitTargetHeight.Install(&ComponentToolOrbitTargetHeight);
    RenderAllLayers.Install(&ComponentToolRenderAllLayers);
    Draw2DFillRegion.Install(&ComponentToolDraw2DFillRegion);
    DrawDimensionText.Install(&ComponentToolDrawDimensionText);
    ApplePortDrawDetailObject.Install(&ComponentToolApplePortDrawDetailObject);
    DrawTopoLineElevation.Install(&ToolDrawTopoLineElevation);

    // Component builders: the preview opening is built from the drawing.
    BuildCustomWindowFrame.Install(&ComponentToolBuildCustomWindowFrame);
    CarveDoorWindowAttachment.Install(&ComponentToolCarveDoorWindowAttachment);
    // The slot and its version differ in name here, Opening against Shape, so a search for one
    // does not find the other.
    CarveCustomOpening.Install(&ComponentToolCarveCustomShape);

    // Files: the handed design is read bare, documents saved at 11200.
    KeyFileWrite.Install(&ToolKeyFileWrite);
    // This and KeyFileWrite take versions from tools/common, while the readers that follow are the
    // component tool's own. A change to the shared pair therefore reaches beyond this tool.
    ObjectFileRead.Install(&ToolObjectFileRead);
    FgProFileRead.Install(&ComponentToolFgProFileRead);
    PlugInFileRead.Install(&ComponentToolPlugInFileRead);
    ReadAPlugInObject.Install(&ComponentToolReadAPlugInObject);
    ReadAnObject.Install(&ComponentToolReadAnObject);
    StorePlugInData.Install(&StoreNoPlugInData);
    DefinitionEndStopsReading.Install(&ComponentToolDefinitionEndStopsReading);

    // Edits and selection: the preview wall is out of reach, outlines rebuilt.
    CanObjectBeSelected.Install(&ComponentToolCanObjectBeSelected);
    SelectVisualLayer.Install(&ComponentToolSelectVisualLayer);
    SelectedObject.Install(&ComponentToolSelectedObject);
    TopLevelObject.Install(&ComponentToolTopLevelObject);
    NudgeStep.Install(&ComponentToolNudgeStep);
    // An ordinary function of the tool goes into the slot directly, without a wrapper. Its
    // parameters and result must therefore stay those of the slot, whatever its other callers
    // need.
    Rebuild2DShape3D.Install(&UpdateWindowGrill);

    // Shape tools: outlines of the current set, ends that may come close.
    FinishMadeShape.Install(&ComponentToolFinishMadeShape);
    EndDragMinimumGap.Install(&ComponentToolEndDragMinimumGap);
    UndoNameAfterTracking.Install(&ComponentToolUndoNameAfterTracking);

    // Tracking: the sets dispatched by place, pitch steps, a wider plan for
    // the marquee, fine resizing, outlines rebuilt after point and corner edits.
    TrackObject.Install(&ComponentToolTrackObject);
    DrawingShapeTool.Install(&ComponentToolDrawingShapeTool);
    EvaluatePoint.Install(&ComponentToolEvaluatePoint);
    ConstrainPoint.Install(&ComponentToolConstrainPoint);
    SnapCursorToAngleConstraint.Install(&ComponentToolSnapCursorToAngleConstraint);
    SnapCursorToPolyAngleConstraint.Install(&ComponentToolSnapCursorToPolyAngleConstraint);
    FinishPointEdit.Install(&ComponentToolFinishPointEdit);
    ResizeLimitsFor.Install(&ComponentToolResizeLimitsFor);
    // Fillets and chamfers have separate slots, so a change to how corners are tracked has to be
    // made in both versions.
    SupportTrackFillet.Install(&ComponentToolSupportTrackFillet);
    SupportTrackChamfer.Install(&ComponentToolSupportTrackChamfer);
    ShowPolylineSegment.Install(&ComponentToolShowPolylineSegment);
    ShowArcSweep.Install(&ComponentToolShowArcSweep);
    ShowPointDrag.Install(&ComponentToolShowPointDrag);

#ifdef DOMISTO_WITH_PANES
    // The function is compiled in every configuration, but its slot belongs to the shell's
    // inspectors, whose headers are included only with panes. That is why it is installed here and
    // not beside the spacing rules.
    WindowFlipsEnabled.Install(&ComponentToolWindowFlipsEnabled);
    PlanToolPaletteLayoutFor.Install(&ComponentToolPlanToolPaletteLayout);
    EditToolPaletteLayoutFor.Install(&ComponentToolEditToolPaletteLayout);
    PaletteCloseRecordsHidden.Install(&ComponentToolPaletteCloseRecordsHidden);
    ToolPropertyType.Install(&ComponentToolGetToolPropertyType);
    PaneTypeOfObject.Install(&ComponentToolPaneTypeOfObject);
    PaneClassForType.Install(&ComponentToolPaneClassForType);
    PaneClassForObject.Install(&ComponentToolPaneClassForObject);
    MakePane.Install(&ComponentToolMakePane);
    ContentPanelPagesFor.Install(&ComponentToolContentPanelPages);
    // A call instead of an Install, because the content panel has several tree builders and this
    // function fills their slots itself.
    InstallComponentToolContentTrees();
    ContentGridDragData.Install(&ComponentToolContentGridDragData);
    ContentGridAppliesEntries.Install(&ComponentToolContentGridAppliesEntries);
    PlantNameSearchAllowed.Install(&ComponentToolPlantNameSearchAllowed);
#endif

    // Every tool's tools folder.
    LocalDomainAuxletPath.Install(&ToolLocalDomainAuxletPath);

    // ---- start-up and undo: the build's own folder and snapshot names; a
    // restore keeps the workspace with the design, undo shows no floors ----
    ApplicationTemporaryPath.Install(&ComponentToolTemporaryPath);
    UndoSnapshotNamePrefix.Install(&ComponentToolUndoSnapshotNamePrefix);
    RestoreState.Install(&ComponentToolRestoreState);
    // Undo and redo are replaced as a pair, so that stepping back and stepping forward follow the
    // same rules about floors.
    DoUndo.Install(&ComponentToolDoUndo);
    DoRedo.Install(&ComponentToolDoRedo);
#ifdef DOMISTO_TOOL_FRAME
    // ---- the shell's slots and seams ----
    TerminateApplication.Install(&ComponentToolTerminateApplication);
    // Also fills the add-on tool entries of gPlanClickSeams, the structure whose two menu entries
    // are set near the end of this block.
    InstallToolAuxletDispatcher();
    RegisterPreferenceDefaults.Install(&ComponentToolRegisterPreferenceDefaults);
    DocumentDisplayName.Install(&ComponentToolDocumentDisplayName);
    // The save window renders its preview through this slot and the home view slot below it, so
    // both affect the picture stored with a saved design.
    SharedLiveViewController.Install(&MainWindowSharedLiveViewController);
    SetToHomeView.Install(&ComponentToolSetToHomeView);
    MakeWindowController.Install(&ComponentToolMakeWindowController);
    PlanClickRulesFor.Install(&ComponentToolPlanClickRules);
    ScrollWheelZoom.Install(&ComponentToolScrollWheelZoom);
    TopViewZoomLimits.Install(&ComponentToolTopViewZoomLimits);
    CalculatePaperScale.Install(&ComponentToolCalculatePaperScale);
    CalculateTileScale.Install(&ComponentToolCalculateTileScale);
    ShowPreferenceWindow.Install(&ComponentToolShowPreferenceWindow);
    PerformPlanDrop.Install(&ComponentToolPerformPlanDrop);
    // These are plain function pointers in a shared structure, so they are assigned and not
    // installed. Only the two menu members change; the entries set by the dispatcher stay as they
    // are.
    gPlanClickSeams.PopUpBaseContextMenu = &PopUpComponentToolBaseContextMenu;
    gPlanClickSeams.PopUpObjectContextMenu = &PopUpComponentToolObjectContextMenu;
    SheetEditDone.Install(&ComponentToolSheetEditDone);
    TraceImageResizeUndoName.Install(&ComponentToolTraceImageResizeUndoName);
    MeasurementOptionsChanged.Install(&ComponentToolMeasurementOptionsChanged);
#endif
}

// The entry point for the door build; the window build calls the shared install function from its
// own.
void InstallPortanoReplacements()
{
    // Comes first so that a shared version asking for the current build, even during installation,
    // already finds the door build's row.
    SetComponentToolBuild(kPortanoBuild);
    // Versions both builds share.
    InstallComponentToolReplacements();
}
