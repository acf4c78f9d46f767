#pragma once
// The fireplace tool's (Flarion) versions of shared functions, and the slot
// each fills:
//   DoReadPlugInObjects (engine/fileformats/exchange_read_tool.h)  <- FireplaceReadPlugInObjects
//   DoReadPlugInBlackBox (engine/fileformats/exchange_read_tool.h)  <- FireplaceReadPlugInBlackBox
//   DoWriteObjectsToHub (tools/common/tool_result.h)  <- FireplaceWriteObjectsToHub
//   DoWriteBlackBoxToHub (tools/common/tool_result.h)  <- FireplaceWriteBlackBoxToHub
//   DynamicDrawEngineKeepsFillColors (engine/plan/dynamic_draw_engine.h)  <- DynamicDrawEngineWithoutFillColors (tools/common)
//   StandardTextBottomGrowth (engine/plan/plan_text.h)  <- StandardTextWithoutBottomGrowth (tools/common)
//   LocalDomainAuxletPath (engine/model/support_folders.h)  <- ToolLocalDomainAuxletPath (tools/common)
//   KeyFileWrite (engine/fileformats/document_file.h)  <- ToolKeyFileWrite (tools/common)
//   ReadAPlugInObject (engine/fileformats/exchange_objects.h)  <- ToolReadAPlugInObject (tools/common)
//   SaveState, RestoreState, StoreUndo, DoUndo, DoRedo, UndoSnapshotNamePrefix
//     (engine/fileformats/undo_snapshots.h)  <- the Flarion versions (fireplace_undo.h)
//   ApplyMaterialToPick (engine/render/apply_material.h)  <- FlarionApplyMaterialToPick (fireplace_materials.h)
//   ObjectFileWrite (engine/fileformats/library_object_file.h)  <- CurrentLayerObjectFileWrite (tools/common)
//   RepositionToActiveFace (fireplace_window.h)  <- FireplaceRepositionToActiveFace (fireplace_commands.h)
//   NavigationPlanRulesFor (engine/render/navigation.h)  <- MainWindowNavigationPlanRules (tools/common)
//   RenderLayerShowsStatus (engine/construct3d/scene_build.h)  <- RenderLayerWithoutStatus (tools/common)
// and, in the full build, the shell's:
//   TerminateApplication (shell/core/application.h)  <- ConfirmCloseTerminateApplication (tools/common/frame)
//   the add-on tool entries of gPlanClickSeams  <- InstallToolAuxletDispatcher (tools/common/frame)
//   RegisterPreferenceDefaults (shell/core/preferences.h)  <- FlarionRegisterPreferenceDefaults
//   InitializeDocState (engine/model/doc_state.h)  <- FlarionInitializeDocState
//   MakeAssistantPages (tools/common/assistant/assistant_controller.h)  <- MakeFireplaceAssistantPages
//   MakeWindowController (shell/core/document.h)  <- FireplaceMakeWindowController
//   SharedLiveViewController (shell/core/live_view_protocol.h)  <- MainWindowSharedLiveViewController (tools/common/live_view)
//   SetupBoxTabViewForCurrentFireplace, UpdateFireplaceDimensionControls,
//   UpdateStepperIncrementWithValue (fireplace_window.h), UpdateBoxTabViewSelection
//     (fireplace_commands.h)  <- the main window's (fireplace_main_window.h)
//   FireplaceToolbarViewpointMenu (fireplace_main_window.h)  <- ToolbarDesignViewpointMenu (tools/common/live_view)
//   RenderSheetHasFieldOfView (tools/common/live_view/main_window_live_view.h)  <- RenderSheetWithFieldOfView
//   ContentActionMenu (shell/core/context_menu_factory.h)  <- PaintOnlyContentActionMenu (tools/common/live_view)
//   MakeDocumentController (shell/core/application.h)  <- FlarionDocumentController::make (fireplace_documents.h)
//   BuildDocumentMenus (shell/core/window_controller.h)  <- FlarionBuildDocumentMenus (fireplace_documents.h)
//   ShowPreferenceWindow (shell/core/app_controller.h)  <- FlarionShowPreferenceWindow (fireplace_preferences_window.h)
//   ContentPanelPagesFor (shell/inspectors/content_palette_controller.h)  <- FlarionContentPanelPages
//   BuildAccessoriesCategoryTree and the six other trees but the colours' and the materials'
//     (shell/library/category_trees.h)  <- none (InstallFlarionContentTrees, fireplace_content.h)
//   PaneTypeOfObject, PaneClassForType, PaneClassForObject (shell/inspectors/inspector_tables.h)  <- InstallToolPaneChoice (tools/common/frame)

#include <cstdint>

// ---- the program ----
// Its tool identifier, and the bundle identifier that names its exchange
// folder (its ".QEG" descriptor carries both).
inline constexpr int32_t kFlarionAuxletID = 111;
inline constexpr const char* kFlarionBundleIdentifier = "com.velmorworks.flarion";

void InstallFlarionReplacements();
