#pragma once
// The room tool's (Chambrino) versions of shared functions, and the slot each
// fills:
//   CorrectReadDocState (engine/fileformats/settings_block.h)  <- ChambrinoCorrectReadDocState
//   DoReadPlugInObjects (engine/fileformats/exchange_read_tool.h)  <- ChambrinoReadPlugInObjects
//   DoReadPlugInBlackBox (engine/fileformats/exchange_read_tool.h)  <- ChambrinoReadPlugInBlackBox
//   ApplicationTemporaryPath (engine/model/support_folders.h)  <- ChambrinoApplicationTemporaryPath
//   UndoSnapshotNamePrefix (engine/fileformats/undo_snapshots.h)  <- ChambrinoUndoSnapshotNamePrefix
//   StorePlugInData (engine/model/document_lists.h)  <- StoreNoPlugInData (tools/common)
//   LocalDomainAuxletPath (engine/model/support_folders.h)  <- ToolLocalDomainAuxletPath (tools/common)
//   KeyFileWrite (engine/fileformats/document_file.h)  <- ToolKeyFileWrite (tools/common)
//   ReadAPlugInObject (engine/fileformats/exchange_objects.h)  <- ToolReadAPlugInObject (tools/common)
// the selection and plan rules (room_display.h), the merge's conversions
// (room_merge.h) and the boxed plan text (room_labels.h):
//   CanObjectBeSelected (engine/model/selection.h)  <- ChambrinoCanObjectTypeBeSelected
//   SelectObj, SelectLayer, SelectAllLayers (engine/model/selection.h)  <- ChambrinoSelectObj, ...
//   SelectFromLayer (engine/model/hit_testing.h)  <- ChambrinoSelectFromLayer
//   IsObjectOnCurrentPlan (engine/model/plan_display.h)  <- ChambrinoIsObjectOnCurrentPlan
//   GetObjectPlanColor, DrawObject (engine/plan/plan_drawing.h)  <- ChambrinoGetObjectPlanColor, ChambrinoDrawObject
//   DrawNormalText (engine/plan/plan_text.h)  <- ChambrinoDrawNormalText
//   ConvertWallToInterior, ConvertWallToExterior (engine/model/groups_floors.h)  <- ChambrinoConvertWallTo...
// undo (room_undo.h):
//   StoreUndo, DoUndo, DoRedo, RestoreState (engine/fileformats/undo_snapshots.h)  <- ChambrinoStoreUndo, ...
// the write-back (room_write_back.h):
//   FileWriteToHub, DoWriteObjectsToHub, DoWriteBlackBoxToHub (tools/common/tool_result.h)  <- Chambrino...
// the trackers (room_tracking.h):
//   TrackObject (engine/tracking/tracking_cycle.h)  <- ChambrinoTrackObject
//   EvaluatePoint (engine/tracking/point_evaluation.h)  <- ChambrinoEvaluatePoint
//   TrackTranslate (engine/tracking/translate_tracker.h)  <- ChambrinoTrackTranslate
//   UndoNameAfterTracking (engine/tracking/tool_table.h)  <- ChambrinoUndoNameAfterTracking
//   TranslatedBandWidth (engine/construct3d/wall_rubber_band.h)  <- RoomToolTranslatedBandWidth
//   ResetStandardTool (engine/model/edit_state.h)  <- ToolResetStandardTool (tools/common)
//   Base2DViewDrawViewPoint (engine/plan/base_2d_view.h)  <- DrawNoViewPoint (tools/common)
//   TopLevelObject (engine/model/top_level_commands.h)  <- ChambrinoTopLevelObject (room_display.h)
// and, in the full build, the shell's:
//   RegisterPreferenceDefaults (shell/core/preferences.h)  <- ChambrinoRegisterPreferenceDefaults
//   TerminateApplication (shell/core/application.h)  <- ConfirmCloseTerminateApplication (tools/common/frame)
//   the add-on tool entries of gPlanClickSeams  <- InstallToolAuxletDispatcher (tools/common/frame)
//   SolidRenderStyleTitle (shell/core/context_menu_factory.h)  <- ToolSolidRenderStyleTitle (tools/common/frame)
//   ObjectContextMenuRulesFor (shell/core/context_menu_factory.h)  <- PlanToolObjectContextMenuRules (tools/common/frame)
//   ValidatePlanMenuItem (shell/core/document_view.h)  <- ChambrinoValidatePlanMenuItem (room_commands.h)
//   DoClickWithEvent (shell/core/plan_clicks.h)  <- ChambrinoDoClickWithEvent
//   gPlanClickSeams.PopUpBaseContextMenu  <- PopUpRoomBaseContextMenu
//   gPlanClickSeams' add-on entries, launch and launcher  <- InstallRoomToolStartsNoTool (room_commands.h)
//   ProgramInspectorPane, ToolPropertyType (shell/inspectors/inspector_tables.h)
//     <- ChambrinoInspectorPane, ChambrinoToolPropertyType (room_panes.h)
//   PlanBitOfPlanCommand (shell/core/event_handler.h)  <- RoomPlanBitOfCommand (room_display.h)
//   BuildDocumentMenus (shell/core/window_controller.h)  <- ChambrinoBuildDocumentMenus (room_commands.h)

#include "engine/fileformats/slots.h"
#include "engine/model/support_folders.h"

#include <cstdint>
#include <string>

// ---- the program ----
// Its tool identifier, and the bundle identifier that names its exchange
// and scratch folder (its ".QEG" descriptor carries both).
inline constexpr int32_t kChambrinoAuxletID = 129;
inline constexpr const char* kChambrinoBundleIdentifier = "com.velmorworks.chambrino";

// The readers add the Floor plan bit 1 where the host adds the Detail bit.
void ChambrinoCorrectReadDocState(DocState* record, DocStateReadGroup group);

// The folder of the bundle identifier in the private temporary folder.
OptionalPath ChambrinoApplicationTemporaryPath();

// Its undo snapshots are named after it: "com.velmorworks.Chambrino_".
std::string ChambrinoUndoSnapshotNamePrefix();

// Fills every slot above with the room tool's version.
void InstallChambrinoReplacements();
// Puts the host's versions back in the engine's and toolcommon's slots above (a test or a
// bench of the tool's forms inside another program).
void RestoreChambrinoEngineSlots();
