#pragma once
// The cabinet tool's (Kistra) versions of shared functions, and the slot
// each fills:
//   ObjectFileRead (engine/fileformats/library_object_file.h)  <- ToolObjectFileRead (tools/common)
//   DynamicDrawEngineKeepsFillColors (engine/plan/dynamic_draw_engine.h)  <- DynamicDrawEngineWithoutFillColors (tools/common)
//   StandardTextBottomGrowth (engine/plan/plan_text.h)  <- StandardTextWithoutBottomGrowth (tools/common)
//   ReadAPlugInObject (engine/fileformats/exchange_objects.h)  <- ToolReadAPlugInObject (tools/common: the host's
//       selection is kept, so the selected cabinet can be found)
//   DoWriteObjectsToHub (tools/common/tool_result.h)  <- KistraWriteObjectsToHub (cabinet_hub.h)
//   DoWriteBlackBoxToHub (tools/common/tool_result.h)  <- EmptyDoWriteBlackBoxToHub (tools/common)
//   FileWriteToHub (tools/common/tool_result.h)  <- KistraFileWriteToHub (over the terrain tool's
//       SelectionKeepingFileWriteToHub)
//   StoreUndo, SaveState, DoUndo, DoRedo (engine/fileformats/undo_snapshots.h)  <- KistraStoreUndo (marks the
//       document edited), no snapshot, no steps
// and, in the full build, the shell's:
//   TerminateApplication (shell/core/application.h)  <- KistraTerminateApplication
//   RegisterPreferenceDefaults (shell/core/preferences.h)  <- KistraRegisterPreferenceDefaults (window/)
//   DocumentDisplayName (shell/core/document.h)  <- KistraDocumentDisplayName (window/)
//   BuildDocumentMenus (shell/core/window_controller.h)  <- KistraBuildDocumentMenus (window/: the cabinet
//       files behind the File items, the Cabinet menu)
//   ResetLiveViewCamera (shell/core/live_view_protocol.h)  <- ResetCabinetCamera (cabinet_start_up.h: the 3D
//       view's reset looks at the unit)
//   MakeAssistantPages (tools/common/assistant)  <- MakeCabinetAssistantPages (window/: the wizard's pages)
//   the add-on tool entries of gPlanClickSeams  <- InstallToolAuxletDispatcher (tools/common/frame)
//   gShellServices.Refresh, IsLiveViewVisible  <- InstallLiveViewCentredShellServices (tools/common/frame)
//   ObjectContextMenuRulesFor (shell/core/context_menu_factory.h)  <- PlanToolObjectContextMenuRules (tools/common/frame)
//   NavigationPlanRulesFor (engine/render/navigation.h)  <- MainWindowNavigationPlanRules (tools/common)
//   PaneTypeOfObject, PaneClassForType, PaneClassForObject (shell/inspectors/inspector_tables.h)  <- InstallToolPaneChoice (tools/common/frame)

void InstallKistraReplacements();

// The cabinet's undo: nothing is kept; a named edit only marks the document
// as changed (the single blank names none).
int KistraStoreUndo(const char* actionName);

// The tool's quit: without a cabinet (or after the host's close request) it
// asks nothing and tells the host no update comes; with one it asks whether
// to incorporate the changed cabinet, or to add the new one.
void KistraTerminateApplication();
