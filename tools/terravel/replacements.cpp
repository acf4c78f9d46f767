/*
 * Fills the shared engine and shell slots with the terrain tool's own functions, so that common
 * code calling through a slot reaches the tool's behaviour. The small render functions first
 * decide whether the ground follows the elevation grid or stays flat, and pass that answer to the
 * shared renderers. Another function builds the data handed over when the tool closes.
 * InstallTerravelReplacements ties everything together and has to run before the code that relies
 * on the slots. The parts that need the tool's window frame are compiled only with
 * DOMISTO_TOOL_FRAME; the engine, tracking and drawing slots are filled in either build.
 */
#include "tools/terravel/replacements.h"

#include "engine/fileformats/clipboard.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/object_section.h"
#include "engine/construct3d/scene_build.h"
#include "engine/model/bounds.h"
#include "engine/model/conversion.h"
#include "engine/model/dispatch.h"
#include "engine/model/hit_testing.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/terrain_grid.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/units.h"
#include "engine/plan/base_2d_view.h"
#include "engine/render/ground_surface.h"
#include "engine/model/doc_state.h"
#include "engine/model/plan_display.h"
#include "engine/plan/slots.h"
#include "engine/render/rt_site.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/support_folders.h"
#include "engine/tracking/grid_snap.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/tracking_cycle.h"
#include "tools/common/shared_versions.h"
#include "tools/common/tool_result.h"
#include "tools/common/tool_selection.h"
#include "tools/terravel/terrain/plot_extent.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/topo_commands.h"
#include "tools/terravel/terrain/topo_file.h"
#include "tools/terravel/terrain/topo_result.h"
#include "tools/terravel/terrain_launch.h"
#include "tools/terravel/terrain_plan_drawing.h"
#include "tools/terravel/terrain_edit_trackers.h"
#include "engine/tracking/scale_rotate_tracker.h"
#include "engine/tracking/translate_tracker.h"
#include "tools/terravel/terrain_commands.h"
#include "tools/terravel/terrain_tracking.h"

#ifdef DOMISTO_TOOL_FRAME
#include "tools/common/frame/tool_auxlet_dispatcher.h"
#include "shell/core/app_controller.h"
#include "shell/core/document.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/library/library_categories.h"
#include "shell/core/application.h"
#include "shell/core/document_view.h"
#include "shell/core/preferences.h"
#include "tools/terravel/terrain_palettes.h"
#include "tools/terravel/terrain_menus.h"
#include "shell/core/slots.h"
#include "toollink/auxlet_link.h"
#include "tools/terravel/terrain_window.h"
#include "tools/terravel/terrain_panes.h"
#include "tools/terravel/terrain_preferences.h"
#include "tools/terravel/terrain_context_menus.h"
#include "shell/core/edit_sheets.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/plan_view_actions.h"
#include "shell/inspectors/inspector_tables.h"
#endif

void TerrainToolRTRenderGLLot()
{
    // Without a current document state nothing is drawn, not even the flat ground, and TopoInUse
    // is not asked.
    if (!CurrentDocState())
        return;
    RTRenderGround(TopoInUse(), 8);
}

// The answer of TopoInUse is fetched anew on each call and not kept, so the ground changes over as
// soon as terrain objects or the grid come or go.
void TerrainToolRenderGLLot() { RenderGLLotFollowing(TopoInUse()); }

void TerrainToolRenderGLLotBase() { RenderGLLotBaseFollowing(TopoInUse()); }

// Tests the grid pointer itself and not TopoInUse: with a grid but no terrain objects this block
// still follows the grid, while the final-quality one is flat.
void TerrainToolRTRenderGLLotBase() { RTRenderGLLotBaseFollowing(gTopographyGrid != nullptr); }

#ifdef DOMISTO_TOOL_FRAME
// The model argument is left unnamed because the path comes from the main window's document. With
// no controller, no document or a document without a file name the map comes back empty, so a
// reader must allow for the key being absent.
QVariantMap TerrainAuxletClosingUserInfo(const DocumentModel*)
{
    QVariantMap info;
    AppController* app = AppController::sharedAppController();
    QDVDocument* document = app ? app->mainWindowDocument() : nullptr;
    if (!document || document->fileName().isEmpty())
        return info;
    // The limit is checked against the UTF-8 bytes, not the characters: a path of 300 characters
    // that take two bytes each counts as 600. The conversion therefore has to come before the
    // test.
    const QByteArray path = document->fileName().toUtf8();
    // A path over the limit is left out whole and not shortened, since a cut path would name a
    // different file. A path of exactly kMaxTerrainPathBytes still goes in.
    if (static_cast<size_t>(path.size()) <= kMaxTerrainPathBytes)
        info.insert(QString::fromLatin1(AuxDictTopographyKey), QString::fromUtf8(path));
    return info;
}
#endif

// main calls this after StartShellCore and before StartToolPalettes and StartAuxletFrame, so the
// palette layouts, the window factory and the frame's own slots are already in place when those
// two run. A new replacement needs its line here as well as its function; one that uses frame
// types belongs inside the conditional blocks.
void InstallTerravelReplacements()
{
    RTRenderGLLot.Install(&TerrainToolRTRenderGLLot);
    RTRenderGLLotBase.Install(&TerrainToolRTRenderGLLotBase);
    RenderGLLot.Install(&TerrainToolRenderGLLot);
    RenderGLLotBase.Install(&TerrainToolRenderGLLotBase);
    SetupTopoGrid.Install(&TerrainSetupTopoGrid);
    // The final-quality ground, its base and the real-time ground above all ask through this slot,
    // so TerrainTopoInUse settles the choice between grid and flat for the three of them.
    TopoInUse.Install(&TerrainTopoInUse);
    // The same test also decides which objects are left out when the house is measured and whose
    // plans SetTopoPlansToVisible shows, so a kind added to it changes all three.
    CanObjectBeSelected.Install(&TerrainCanObjectBeSelected);
    // This version is the one that reads gSkipTopoBounds, the flag SetupLotBoundsFromDrawingBounds
    // raises to measure the house without the terrain. CenterLayersObjects also gets its box
    // through this slot.
    GetLayer3DBounds.Install(&TerrainGetLayer3DBounds);
    DoWriteObjects.Install(&TerrainDoWriteObjects);
    PlugInFileRead.Install(&TerrainPlugInFileRead);
    FileWriteToHub.Install(&SelectionKeepingFileWriteToHub);
    DoWriteObjectsToHub.Install(&TerrainDoWriteObjectsToHub);
    DoWriteBlackBoxToHub.Install(&EmptyDoWriteBlackBoxToHub);
    SelectedObject.Install(&TerrainSelectedObject);
    TopLevelObject.Install(&TerrainTopLevelObject);
    ConvertObjectType.Install(&TerrainConvertObjectType);
    RenderAllLayers.Install(&TerrainRenderAllLayers);
    ToolIsPointOriented.Install(&TerrainToolIsPointOriented);
    UpdateSelectionState40.Install(&TerrainUpdateSelectionState40);
    DoPasteObjects.Install(&TerrainDoPasteObjects);
    SelectFromObject.Install(&ToolSelectFromObject);
    DoSelectVisualObjectPoints.Install(&ToolDoSelectVisualObjectPoints);
#ifdef DOMISTO_TOOL_FRAME
    AuxletClosingUserInfo.Install(&TerrainAuxletClosingUserInfo);
    // The frame's busy question is answered directly by the terrain generator: the tool counts as
    // busy while a generation is running.
    AuxletIsBusy.Install(&TopoGenerationRunning);
    TerminateApplication.Install(&TerravelTerminateApplication);
    RegisterPreferenceDefaults.Install(&RegisterTerravelPreferenceDefaults);
    // Both palette layouts have to be set before main reaches StartToolPalettes.
    PlanToolPaletteLayoutFor.Install(&TerravelPlanToolPaletteLayout);
    EditToolPaletteLayoutFor.Install(&TerravelEditToolPaletteLayout);
    AroundPlanKeyEdit.Install(&TerravelAroundPlanKeyEdit);
    InstallToolLibraryCategories();
#endif
    // From here on the slots are filled in both builds, because tracking, undo and temporary paths
    // do not depend on the window frame.
    TrackObject.Install(&TerravelTrackObject);
    EvaluatePoint.Install(&TerravelEvaluatePoint);
    ConstrainPoint.Install(&TerravelConstrainPoint);
    UndoNameAfterTracking.Install(&TerravelUndoNameAfterTracking);
    ResetStandardTool.Install(&TerravelResetStandardTool);
    ApplicationTemporaryPath.Install(&TerravelApplicationTemporaryPath);
    UndoSnapshotNamePrefix.Install(&TerravelUndoSnapshotNamePrefix);

    // The plot's zoom range and undo (terrain_commands.h); the window.
    GetMinZoom.Install(&TerrainGetMinZoom);
    GetAdjustedPaperWidthAndHeight.Install(&TerrainGetAdjustedPaperWidthAndHeight);
    // Restoring, undo and redo are replaced as a set; keep the three together so that a step back
    // and a step forward treat the terrain alike.
    RestoreState.Install(&TerrainRestoreState);
    DoUndo.Install(&TerrainDoUndo);
    DoRedo.Install(&TerrainDoRedo);
#ifdef DOMISTO_TOOL_FRAME
    MakeWindowController.Install(&TerravelMakeWindowController);
    InstallToolAuxletDispatcher();
    PrepareToolLaunch.Install(&CloseLiveViewForLaunch);
    ToolPropertyType.Install(&TerravelToolPropertyType);
    ShowPreferenceWindow.Install(&TerravelShowPreferenceWindow);
    LiveViewKeepsFrame.Install(&TerravelLiveViewKeepsFrame);
    PerformToolPlanAction.Install(&TerravelPerformToolPlanAction);
    SheetEditDone.Install(&TerravelSheetEditDone);
    // These two are plain function pointers and not slots, so they are assigned directly and
    // whatever they held before is overwritten.
    gPlanClickSeams.PopUpBaseContextMenu = &PopUpTerravelBaseContextMenu;
    gPlanClickSeams.PopUpObjectContextMenu = &PopUpTerravelObjectContextMenu;
    ProgramInspectorPane.Install(&TerravelInspectorPane);
    PaneClassForType.Install(&TerravelPaneClassForType);
    ObjectHasProperties.Install(&TerravelObjectHasProperties);
    // Also a plain pointer, set only in the full build because it acts on the main document's
    // view. Code that calls it must cope with a build in which this line is absent.
    gTerrainPlotExtentsRestored = &AdjustAndCenterMainDocumentView;
#endif

    // Shared tool versions (tools/common).
    KeyFileWrite.Install(&ToolKeyFileWrite);
    ReadAPlugInObject.Install(&ToolReadAPlugInObject);

    // The terrain plan (terrain_plan_drawing.h).
    DrawObject.Install(&TerravelDrawObject);
    GetLineWeight.Install(&TerravelGetLineWeight);
    ApplePortDrawDetailObject.Install(&TerravelApplePortDrawDetailObject);
    Base2DViewDrawDetailPatternObject.Install(&TerravelDrawDetailPatternObject);
    DrawTopoLineElevation.Install(&TerravelDrawTopoLineElevation);
    DrawTopoSlopeElevation.Install(&TerravelDrawTopoSlopeElevation);
    DrawObjectFrameHandles.Install(&TerravelDrawObjectFrameHandles);
    Base2DViewDoDraw3DWithFlags.Install(&TerravelDoDraw3DWithFlags);
    SetDocStateMetricDefaults.Install(&TerravelSetDocStateMetricDefaults);

    // The edit trackers bring the terrain up to date (terrain_edit_trackers.h).
    TrackTranslate.Install(&TerravelTrackTranslate);
    TrackScale.Install(&TerravelTrackScale);
    TrackRotate.Install(&TerravelTrackRotate);

#ifdef DOMISTO_TOOL_FRAME
    // The menus and the double click (terrain_menus.h).
    ValidatePlanMenuItem.Install(&TerravelValidatePlanMenuItem);
    PanelMenuItemTitle.Install(&TerravelPanelMenuItemTitle);
    TraceImageMissingMessage.Install(&TerravelTraceImageMissingMessage);
    LaunchManual.Install(&TerravelLaunchManual);
    BuildDocumentMenus.Install(&TerravelBuildDocumentMenus);
    PlanClickRulesFor.Install(&TerravelPlanClickRules);
    PerformPlanDrop.Install(&TerravelPerformPlanDrop);
#endif
}
