#pragma once
// The terrain tool's versions of shared functions, and the slot each fills:
//   RTRenderGLLot (engine/render/rt_site.h)  <- TerrainToolRTRenderGLLot
//   RTRenderGLLotBase (engine/render/rt_site.h)  <- TerrainToolRTRenderGLLotBase
//   RenderGLLot, RenderGLLotBase (engine/render/ground_surface.h)  <- TerrainToolRenderGLLot,
//     TerrainToolRenderGLLotBase
//   SetupTopoGrid (engine/model/terrain_grid.h)  <- TerrainSetupTopoGrid (terrain/terrain_generation.h)
//   TopoInUse (engine/model/terrain_grid.h)  <- TerrainTopoInUse (terrain/terrain_generation.h)
//   CanObjectBeSelected (engine/model/selection.h)  <- TerrainCanObjectBeSelected (terrain/plot_extent.h)
//   GetLayer3DBounds (engine/model/bounds.h)  <- TerrainGetLayer3DBounds (terrain/plot_extent.h)
//   DoWriteObjects (engine/fileformats/object_section.h)  <- TerrainDoWriteObjects (terrain/topo_file.h)
//   PlugInFileRead (engine/fileformats/exchange_read_tool.h)  <- TerrainPlugInFileRead (terrain/topo_result.h)
//   FileWriteToHub (tools/common/tool_result.h)  <- SelectionKeepingFileWriteToHub (tools/common)
//   DoWriteObjectsToHub (tools/common/tool_result.h)  <- TerrainDoWriteObjectsToHub (terrain/topo_result.h)
//   DoWriteBlackBoxToHub (tools/common/tool_result.h)  <- EmptyDoWriteBlackBoxToHub (tools/common)
//   SelectedObject (engine/model/dispatch.h)  <- TerrainSelectedObject (terrain/topo_commands.h)
//   TopLevelObject (engine/model/top_level_commands.h)  <- TerrainTopLevelObject (terrain/topo_commands.h)
//   ConvertObjectType (engine/model/conversion.h)  <- TerrainConvertObjectType (terrain/topo_commands.h)
//   RenderAllLayers (engine/construct3d/scene_build.h)  <- TerrainRenderAllLayers (terrain/topo_commands.h)
//   ToolIsPointOriented (engine/model/selection.h)  <- TerrainToolIsPointOriented (terrain/topo_commands.h)
//   UpdateSelectionState40 (engine/model/selection_summary.h)  <- TerrainUpdateSelectionState40 (terrain/topo_commands.h)
//   DoPasteObjects (engine/fileformats/clipboard.h)  <- TerrainDoPasteObjects (terrain/topo_commands.h)
//   SelectFromObject (engine/model/hit_testing.h)  <- ToolSelectFromObject (tools/common)
//   DoSelectVisualObjectPoints (engine/model/selection.h)  <- ToolDoSelectVisualObjectPoints (tools/common)
//   KeyFileWrite (engine/fileformats/document_file.h)  <- ToolKeyFileWrite (tools/common)
//   ReadAPlugInObject (engine/fileformats/exchange_objects.h)  <- ToolReadAPlugInObject (tools/common)
//   TrackObject, EvaluatePoint, ConstrainPoint, UndoNameAfterTracking
//     (engine/tracking/slots.h)  <- terrain_tracking.h
//   ResetStandardTool (engine/model/edit_state.h)  <- TerravelResetStandardTool (terrain_tracking.h)
//   ApplicationTemporaryPath, UndoSnapshotNamePrefix  <- terrain_launch.h
//   DrawObject, GetLineWeight, ApplePortDrawDetailObject, Base2DViewDrawDetailPatternObject,
//     DrawTopoLineElevation, DrawTopoSlopeElevation, DrawObjectFrameHandles,
//     Base2DViewDoDraw3DWithFlags, SetDocStateMetricDefaults  <- terrain_plan_drawing.h
//   TrackTranslate, TrackScale, TrackRotate (engine/tracking/slots.h)  <- terrain_edit_trackers.h
//   ValidatePlanMenuItem, PanelMenuItemTitle, LaunchManual, BuildDocumentMenus, PlanClickRulesFor,
//     PerformPlanDrop, TraceImageMissingMessage
//     (shell/core/slots.h, full build)  <- terrain_menus.h
//   GetMinZoom (engine/model/units.h), GetAdjustedPaperWidthAndHeight (engine/plan/base_2d_view.h),
//     RestoreState, DoUndo, DoRedo (engine/fileformats/undo_snapshots.h)  <- terrain_commands.h

// and, in the full build, the frame's:
//   AuxletClosingUserInfo (tools/common/frame/auxlet_frame.h)  <- TerrainAuxletClosingUserInfo
//   AuxletIsBusy (tools/common/frame/auxlet_frame.h)  <- TopoGenerationRunning (terrain/terrain_generation.h)
//   TerminateApplication (shell/core/application.h)  <- TerravelTerminateApplication (terrain_launch.h)
//   RegisterPreferenceDefaults (shell/core/preferences.h)  <- RegisterTerravelPreferenceDefaults
//   PlanToolPaletteLayoutFor (shell/inspectors/plan_tool_palette.h)  <- TerravelPlanToolPaletteLayout
//   EditToolPaletteLayoutFor (shell/inspectors/edit_tool_palette.h)  <- TerravelEditToolPaletteLayout
//   MakeWindowController (shell/core/document.h)  <- TerravelMakeWindowController (terrain_window.h)
//   ToolPropertyType, ProgramInspectorPane, PaneClassForType
//     (shell/inspectors/inspector_tables.h)  <- terrain_panes.h
//   ShowPreferenceWindow (shell/core/app_controller.h)  <- TerravelShowPreferenceWindow (terrain_preferences.h)
//   LiveViewKeepsFrame (shell/core/live_view_controller.h)  <- TerravelLiveViewKeepsFrame (terrain_preferences.h)
//   PerformToolPlanAction, SheetEditDone, gPlanClickSeams' two context menus  <- terrain_context_menus.h
//   AroundPlanKeyEdit (shell/core/document_view.h)  <- TerravelAroundPlanKeyEdit (terrain_launch.h)

#ifdef DOMISTO_TOOL_FRAME
#include <QVariantMap>
struct DocumentModel;
// The terrain file under AuxDictTopographyKey: the main window's document's
// path, when it has one that the host can hold.
QVariantMap TerrainAuxletClosingUserInfo(const DocumentModel* model);
#endif

// The real-time ground: the tool's elevation grid whenever one is in use,
// falling back to the flat ground above speed 8.
void TerrainToolRTRenderGLLot();

// The tool edits the terrain itself: the final-quality ground follows the
// grid while terrain objects and a grid exist (TopoInUse), whatever the
// terrain file; without terrain objects it is flat even over a grid with
// heights. The real-time earth block follows the grid corners whenever a
// grid exists.
void TerrainToolRenderGLLot();
void TerrainToolRenderGLLotBase();
void TerrainToolRTRenderGLLotBase();

// Fills every slot above with the terrain tool's version.
void InstallTerravelReplacements();
