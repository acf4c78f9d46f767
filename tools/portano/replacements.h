#pragma once
// The door and window component tool's versions of shared functions (both of
// its builds, Portano for doors and Fenstra for windows), and the slot each
// fills:
//   RenderGLLot, RenderGLLotBase (engine/render/ground_surface.h), RTRenderGLLot (engine/render/rt_site.h)  <- NoGround (tools/common)
//   DimensionLineSpacingFor (engine/plan/dimension_lines.h)  <- ComponentToolDimensionLineSpacing
//   CrossingMarkSpacingFor (engine/plan/dimension_lines.h)  <- ComponentToolCrossingMarkSpacing
//   ShapeSegmentDimensionOffset (engine/plan/dimension_objects.h)  <- ComponentToolShapeSegmentDimensionOffset
//   Base2DViewDraw2DPatternRegion (engine/plan/base_2d_view.h)  <- ComponentToolDraw2DPatternRegion
//   Base2DViewDrawViewPoint (engine/plan/base_2d_view.h)  <- NoViewPoint
//   TransformPreviewShapeLineWidth (engine/plan/dynamic_draw_engine.h)  <- ComponentToolTransformPreviewShapeLineWidth
//   PaperMargin (engine/plan/base_2d_view.h)  <- ComponentToolPaperMargin
//   Base2DViewDoDraw3DWithFlags (engine/plan/base_2d_view.h)  <- ComponentToolDoDraw3DWithFlags
//   PrintViewDrawRect (engine/plan/base_2d_view.h)  <- ComponentToolPrintViewDrawRect
//   FitViewToWindow (engine/plan/plan_zoom.h)  <- ComponentToolFitToWindow
//   InitializeDocState (engine/model/doc_state.h)  <- ComponentToolInitializeDocState
//   DrawLayerShape (engine/plan/plan_drawing.h)  <- ComponentToolDrawLayerShape
//   Draw2DWall (engine/plan/plan_symbols.h)  <- ComponentToolDraw2DWall
//   FillRegionBrush (engine/plan/plan_symbols.h)  <- ComponentToolFillRegionBrush
//   DynamicLabelFontHeight (engine/plan/plan_text.h)  <- ComponentToolDynamicLabelFontHeight
//   DrawDimensionText (engine/plan/plan_text.h)  <- ComponentToolDrawDimensionText
//   ZoomDragStep (engine/render/plan_driven_frames.h)  <- ComponentToolZoomDragStep
//   OrbitRulesFor (engine/render/navigation.h)  <- ComponentToolOrbitRulesFor
//   PlaneObjectLift (engine/model/terrain_elevation.h)  <- ComponentToolPlaneObjectLift
//   RTRenderGLLotBase (engine/render/rt_site.h)  <- NoGround (tools/common)
//   RenderGLBackground (engine/render/final_billboards.h)  <- ComponentToolRenderGLBackground
//   OrbitTargetHeight (engine/render/rt_frame.h)  <- ComponentToolOrbitTargetHeight
//   RenderAllLayers (engine/construct3d/scene_build.h)  <- ComponentToolRenderAllLayers (preview_wall.h)
//   Draw2DFillRegion, ApplePortDrawDetailObject (engine/plan/plan_symbols.h)  <- ComponentToolDraw2DFillRegion,
//     ComponentToolApplePortDrawDetailObject
//   DrawTopoLineElevation (engine/plan/plan_symbols.h)  <- ToolDrawTopoLineElevation (tools/common)
//   WindowFlipsEnabled (shell/inspectors/opening_styles.h)  <- ComponentToolWindowFlipsEnabled
//   PlanToolPaletteLayoutFor (shell/inspectors/plan_tool_palette.h)  <- ComponentToolPlanToolPaletteLayout
//   EditToolPaletteLayoutFor (shell/inspectors/edit_tool_palette.h)  <- ComponentToolEditToolPaletteLayout
//   ToolPropertyType, PaneTypeOfObject, PaneClassForType, PaneClassForObject, MakePane
//     (shell/inspectors/inspector_tables.h)  <- ComponentToolGetToolPropertyType, ComponentToolPaneTypeOfObject,
//     ComponentToolPaneClassForType, ComponentToolPaneClassForObject, ComponentToolMakePane
//   BuildCustomWindowFrame (engine/openings3d/attachment_frame.h)  <- ComponentToolBuildCustomWindowFrame
//     (BuildAttachmentFrame stays the host's: its custom window row is this slot)
//   CarveDoorWindowAttachment (engine/openings3d/wall_faces.h)  <- ComponentToolCarveDoorWindowAttachment
//   CarveCustomOpening (engine/openings3d/opening_holes.h)  <- ComponentToolCarveCustomShape
//   KeyFileWrite (engine/fileformats/document_file.h)  <- ToolKeyFileWrite (tools/common)
//   ObjectFileRead (engine/fileformats/library_object_file.h)  <- ToolObjectFileRead (tools/common)
//   FgProFileRead (engine/construct3d/mesh_objects.h)  <- ComponentToolFgProFileRead (pro_object_read.h)
//   PlugInFileRead (engine/fileformats/exchange_read_tool.h)  <- ComponentToolPlugInFileRead
//   ReadAPlugInObject (engine/fileformats/exchange_objects.h)  <- ComponentToolReadAPlugInObject
//   ReadAnObject (engine/fileformats/object_section.h)  <- ComponentToolReadAnObject
//   StorePlugInData (engine/model/document_lists.h)  <- StoreNoPlugInData (tools/common)
//   DefinitionEndStopsReading (engine/fileformats/template_file.h)  <- ComponentToolDefinitionEndStopsReading
//   CanObjectBeSelected (engine/model/selection.h)  <- ComponentToolCanObjectBeSelected
//   SelectVisualLayer (engine/model/selection.h)  <- ComponentToolSelectVisualLayer
//   SelectedObject (engine/model/dispatch.h)  <- ComponentToolSelectedObject
//   TopLevelObject (engine/model/top_level_commands.h)  <- ComponentToolTopLevelObject
//   NudgeStep (engine/model/dispatch.h)  <- ComponentToolNudgeStep
//   Rebuild2DShape3D (engine/model/rebuild_3d.h)  <- UpdateWindowGrill
//   FinishMadeShape (engine/tracking/shape_trackers.h)  <- ComponentToolFinishMadeShape
//   EndDragMinimumGap (engine/tracking/translate_tracker.h)  <- ComponentToolEndDragMinimumGap
//   UndoNameAfterTracking (engine/tracking/tool_table.h)  <- ComponentToolUndoNameAfterTracking
//   TrackObject (engine/tracking/tracking_cycle.h)  <- ComponentToolTrackObject
//   DrawingShapeTool (engine/tracking/shape_trackers.h)  <- ComponentToolDrawingShapeTool
//   EvaluatePoint (engine/tracking/point_evaluation.h)  <- ComponentToolEvaluatePoint
//   ConstrainPoint (engine/tracking/grid_snap.h)  <- ComponentToolConstrainPoint
//   SnapCursorToAngleConstraint, SnapCursorToPolyAngleConstraint (engine/tracking/constraints.h)
//     <- ComponentToolSnapCursorToAngleConstraint, ComponentToolSnapCursorToPolyAngleConstraint
//   FinishPointEdit (engine/tracking/tracking_cycle.h)  <- ComponentToolFinishPointEdit
//   ResizeLimitsFor (engine/tracking/scale_rotate_tracker.h)  <- ComponentToolResizeLimitsFor
//   SupportTrackFillet, SupportTrackChamfer (engine/tracking/fillets_chamfers.h)
//     <- ComponentToolSupportTrackFillet, ComponentToolSupportTrackChamfer
//   ShowPolylineSegment (engine/tracking/polyline_tracker.h)  <- ComponentToolShowPolylineSegment
//   ShowArcSweep (engine/tracking/arc_trackers.h)  <- ComponentToolShowArcSweep
//   LocalDomainAuxletPath (engine/model/support_folders.h)  <- ToolLocalDomainAuxletPath (tools/common)
//   ApplicationTemporaryPath (engine/model/support_folders.h)  <- ComponentToolTemporaryPath
//   UndoSnapshotNamePrefix (engine/fileformats/undo_snapshots.h)  <- ComponentToolUndoSnapshotNamePrefix
//   RestoreState (engine/fileformats/undo_snapshots.h)  <- ComponentToolRestoreState
//   DoUndo, DoRedo (engine/fileformats/undo_snapshots.h)  <- ComponentToolDoUndo, ComponentToolDoRedo
// (each build's row of tool_builds.h names its folder, snapshots and windows)
// and, in the full build, the shell's:
//   TerminateApplication (shell/core/application.h)  <- ComponentToolTerminateApplication
//   RegisterPreferenceDefaults (shell/core/preferences.h)  <- ComponentToolRegisterPreferenceDefaults
//   DocumentDisplayName (shell/core/document.h)  <- ComponentToolDocumentDisplayName
//   SharedLiveViewController (shell/core/live_view_protocol.h)  <- MainWindowSharedLiveViewController (tools/common/live_view)
//   SetToHomeView (tools/common/live_view/main_window_live_view.h)  <- ComponentToolSetToHomeView
//   MakeWindowController (shell/core/document.h)  <- ComponentToolMakeWindowController
//   PlanClickRulesFor (shell/core/plan_clicks.h)  <- ComponentToolPlanClickRules
//   ScrollWheelZoom (shell/core/window_controller.h)  <- ComponentToolScrollWheelZoom
//   TopViewZoomLimits (shell/core/settings_sheets.h)  <- ComponentToolTopViewZoomLimits
//   ShowPreferenceWindow (shell/core/app_controller.h)  <- ComponentToolShowPreferenceWindow (component_preferences.h)
//   PerformPlanDrop (shell/core/plan_drops.h)  <- ComponentToolPerformPlanDrop (component_drops.h)
//   ContentPanelPagesFor (shell/inspectors/content_palette_controller.h)  <- ComponentToolContentPanelPages
//   the content panel's tree builders of shell/library/category_trees.h  <- InstallComponentToolContentTrees
//   ContentGridDragData (shell/library/content_view.h)  <- ComponentToolContentGridDragData (component_content.h)
//   ContentGridAppliesEntries (shell/library/content_view.h)  <- ComponentToolContentGridAppliesEntries
//   PlantNameSearchAllowed (shell/library/plant_search_sheets.h)  <- ComponentToolPlantNameSearchAllowed
//   the content panel itself: the tool's subclass, registered at start-up (RegisterComponentToolContentPanel)
//   SheetEditDone (shell/core/edit_sheets.h)  <- ComponentToolSheetEditDone (component_sheets.h)
//   TraceImageResizeUndoName (shell/core/settings_sheets.h)  <- ComponentToolTraceImageResizeUndoName
//   MeasurementOptionsChanged (shell/core/settings_sheets.h)  <- ComponentToolMeasurementOptionsChanged
//   PaletteCloseRecordsHidden (shell/core/tool_palettes.h)  <- ComponentToolPaletteCloseRecordsHidden (component_palettes.h)
//   gPlanClickSeams.PopUpBaseContextMenu / PopUpObjectContextMenu  <- the tool's menus (component_menus.h)
//   the add-on tool entries of gPlanClickSeams and the tool list of the
//   engine's services  <- the tool build of the dispatcher (InstallToolAuxletDispatcher, tools/common/frame)

#include "engine/plan/dimension_lines.h"
#include "tools/common/shared_versions.h"
#include "tools/portano/tool_builds.h"

#include <cstdint>

// ---- the door build (Portano) ----
// Its tool identifier, and the bundle identifier that names its exchange
// folder (its ".QEG" descriptor carries both).
inline constexpr int32_t kPortanoAuxletID = kPortanoBuild.auxletID;
inline constexpr const char* kPortanoBundleIdentifier = kPortanoBuild.bundleIdentifier;

// The small preview: while tracking, the extensions run from 3 to 1 and the
// line stands at 2 whatever the offset, short below 8.5; static dimensions
// are short below 1000.5.
DimensionLineSpacing ComponentToolDimensionLineSpacing(uint8_t tracking, float offset, float gap);

// The tool's window pane flips every shaped window, its custom windows too.
bool ComponentToolWindowFlipsEnabled(int16_t style);

// Crossing marks close to the segment: static from gap + 10 to offset + 1,
// short below 71.5; while tracking from offset + 1 to offset + 1, short below
// 6.5.
CrossingMarkSpacing ComponentToolCrossingMarkSpacing(uint8_t tracking, float offset, float gap);

// Fills every slot above with the version both builds share; the window
// build (tools/fenstra) calls it too.
void InstallComponentToolReplacements();

// The door build: the shared versions and the door build's own.
void InstallPortanoReplacements();
