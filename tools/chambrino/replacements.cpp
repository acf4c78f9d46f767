/*
 * Turns the shared engine, and in the full build the shell, into the room tool by putting its own
 * functions into their replaceable slots. Three small versions are defined here; the rest come
 * from the room tool's other headers and from tools/common. The program's main installs them
 * before it starts the frame, so the design read at the end of launching already goes through
 * them. RestoreChambrinoEngineSlots takes back the engine part alone, and its list has to be kept
 * in step with the install list by hand.
 */
#include "tools/chambrino/replacements.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document_lists.h"
#include "engine/model/edit_state.h"
#include "engine/model/groups_floors.h"
#include "engine/model/hit_testing.h"
#include "engine/model/plan_display.h"
#include "engine/model/selection.h"
#include "engine/model/top_level_commands.h"
#include "engine/construct3d/wall_rubber_band.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/tracking_cycle.h"
#include "engine/tracking/translate_tracker.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_text.h"
#include "tools/chambrino/room_display.h"
#include "tools/chambrino/room_exchange.h"
#include "tools/chambrino/room_labels.h"
#include "tools/chambrino/room_merge.h"
#include "tools/chambrino/room_tracking.h"
#include "tools/chambrino/room_undo.h"
#include "tools/chambrino/room_write_back.h"
#include "tools/common/edit_tools.h"
#include "tools/common/tool_result.h"
#include "tools/common/shared_versions.h"

// The shell's versions come with the shell (the full build).
#ifdef DOMISTO_TOOL_FRAME
#include "tools/common/library/library_categories.h"
#include "shell/core/application.h"
#include "shell/core/preferences.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/window_controller.h"
#include "shell/core/plan_clicks.h"
#include "shell/inspectors/inspector_tables.h"
#include "tools/chambrino/room_commands.h"
#include "tools/chambrino/room_panes.h"
#include "tools/chambrino/room_preferences.h"
#include "shell/core/context_menu_factory.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/common/frame/edit_tool_window.h"
#include "tools/common/frame/tool_auxlet_dispatcher.h"
#include "tools/common/frame/plan_object_menu.h"
#endif

void ChambrinoCorrectReadDocState(DocState* record, DocStateReadGroup group)
{
    // The slot's signature has no place for the plan bit, so this wrapper fixes it at 1 and hands
    // record and group on unchanged.
    CorrectReadDocStateWithDetailBit(record, group, 1);
}

// The program's main passes the same constant when it reads the exchange file and when it names
// the result tool, so a change to the identifier reaches all three uses together.
OptionalPath ChambrinoApplicationTemporaryPath() { return TemporaryPathForBundle(kChambrinoBundleIdentifier); }

// Spelled out because it cannot be built from kChambrinoBundleIdentifier: that one has a small c
// in "chambrino", this one a capital.
std::string ChambrinoUndoSnapshotNamePrefix() { return "com.velmorworks.Chambrino_"; }

// Has to run before the design is read and before the first selection, drawing or undo. Anything
// that goes through a slot earlier gets the version that was there before.
void InstallChambrinoReplacements()
{
    // This slot and the two plug-in readers below shape how the design comes in, so filling them
    // after ReadAuxletExchangeFile would be too late for the document already read.
    CorrectReadDocState.Install(&ChambrinoCorrectReadDocState);
    DoReadPlugInObjects.Install(&ChambrinoReadPlugInObjects);
    DoReadPlugInBlackBox.Install(&ChambrinoReadPlugInBlackBox);
    ApplicationTemporaryPath.Install(&ChambrinoApplicationTemporaryPath);
    UndoSnapshotNamePrefix.Install(&ChambrinoUndoSnapshotNamePrefix);
    // This version and the three Tool... ones below live in tools/common. Changing one of them
    // there affects any other tool that installs it; behaviour meant for the room tool alone needs
    // a function of its own.
    StorePlugInData.Install(&StoreNoPlugInData);
    LocalDomainAuxletPath.Install(&ToolLocalDomainAuxletPath);
    KeyFileWrite.Install(&ToolKeyFileWrite);
    ReadAPlugInObject.Install(&ToolReadAPlugInObject);
    // ---- selection, plan display and the merge ----
    CanObjectBeSelected.Install(&ChambrinoCanObjectTypeBeSelected);
    SelectObj.Install(&ChambrinoSelectObj);
    SelectLayer.Install(&ChambrinoSelectLayer);
    // Already used during launching: the program's main deselects all layers through this slot
    // once the floors are set up.
    SelectAllLayers.Install(&ChambrinoSelectAllLayers);
    SelectFromLayer.Install(&ChambrinoSelectFromLayer);
    IsObjectOnCurrentPlan.Install(&ChambrinoIsObjectOnCurrentPlan);
    GetObjectPlanColor.Install(&ChambrinoGetObjectPlanColor);
    DrawObject.Install(&ChambrinoDrawObject);
    DrawNormalText.Install(&ChambrinoDrawNormalText);
    ConvertWallToInterior.Install(&ChambrinoConvertWallToInterior);
    ConvertWallToExterior.Install(&ChambrinoConvertWallToExterior);
    // ---- undo ----
    StoreUndo.Install(&ChambrinoStoreUndo);
    // Storing, undoing, redoing and restoring deal with the same snapshots, so a change to one of
    // the four versions calls for a look at the other three.
    DoUndo.Install(&ChambrinoDoUndo);
    DoRedo.Install(&ChambrinoDoRedo);
    RestoreState.Install(&ChambrinoRestoreState);
    // ---- the write-back ----
    FileWriteToHub.Install(&ChambrinoFileWriteToHub);
    DoWriteObjectsToHub.Install(&ChambrinoWriteObjectsToHub);
    DoWriteBlackBoxToHub.Install(&ChambrinoWriteBlackBoxToHub);
    // ---- the trackers ----
    TrackObject.Install(&ChambrinoTrackObject);
    EvaluatePoint.Install(&ChambrinoEvaluatePoint);
    TrackTranslate.Install(&ChambrinoTrackTranslate);
    UndoNameAfterTracking.Install(&ChambrinoUndoNameAfterTracking);
    TranslatedBandWidth.Install(&RoomToolTranslatedBandWidth);
    // This slot and the next again take versions from tools/common, so the warning about shared
    // changes holds for them too.
    ResetStandardTool.Install(&ToolResetStandardTool);
    Base2DViewDrawViewPoint.Install(&DrawNoViewPoint);
    TopLevelObject.Install(&ChambrinoTopLevelObject);
#ifdef DOMISTO_TOOL_FRAME
    // ---- the shell's slots and seams ----
    RegisterPreferenceDefaults.Install(&ChambrinoRegisterPreferenceDefaults);
    TerminateApplication.Install(&ConfirmCloseTerminateApplication);
    InstallToolAuxletDispatcher();
    // Must come after InstallToolAuxletDispatcher: both fill the add-on entries of
    // gPlanClickSeams, and the later call has the last word. In the other order the dispatcher's
    // entries would replace the ones set here.
    InstallRoomToolStartsNoTool();
    ValidatePlanMenuItem.Install(&ChambrinoValidatePlanMenuItem);
    DoClickWithEvent.Install(&ChambrinoDoClickWithEvent);
    // A plain assignment, not a slot with Install and Restore: the former value is not kept, so
    // nothing here can put it back.
    gPlanClickSeams.PopUpBaseContextMenu = &PopUpRoomBaseContextMenu;
    ProgramInspectorPane.Install(&ChambrinoInspectorPane);
    ToolPropertyType.Install(&ChambrinoToolPropertyType);
    PlanBitOfPlanCommand.Install(&RoomPlanBitOfCommand);
    BuildDocumentMenus.Install(&ChambrinoBuildDocumentMenus);
    SolidRenderStyleTitle.Install(&ToolSolidRenderStyleTitle);
    InstallToolLibraryCategories();
    ObjectContextMenuRulesFor.Install(&PlanToolObjectContextMenuRules);
#endif
}

// Restores the 35 slots that are filled ahead of the DOMISTO_TOOL_FRAME block, in the same order.
// In the full build the shell's slots and the gPlanClickSeams entries keep the tool's versions
// afterwards. An engine slot added to InstallChambrinoReplacements needs its line here too, or a
// program that borrowed the tool's forms would go on running the tool's version of it.
void RestoreChambrinoEngineSlots()
{
    CorrectReadDocState.Restore();
    DoReadPlugInObjects.Restore();
    DoReadPlugInBlackBox.Restore();
    ApplicationTemporaryPath.Restore();
    UndoSnapshotNamePrefix.Restore();
    StorePlugInData.Restore();
    LocalDomainAuxletPath.Restore();
    KeyFileWrite.Restore();
    ReadAPlugInObject.Restore();
    CanObjectBeSelected.Restore();
    SelectObj.Restore();
    SelectLayer.Restore();
    SelectAllLayers.Restore();
    SelectFromLayer.Restore();
    IsObjectOnCurrentPlan.Restore();
    GetObjectPlanColor.Restore();
    DrawObject.Restore();
    DrawNormalText.Restore();
    ConvertWallToInterior.Restore();
    ConvertWallToExterior.Restore();
    StoreUndo.Restore();
    DoUndo.Restore();
    DoRedo.Restore();
    RestoreState.Restore();
    FileWriteToHub.Restore();
    DoWriteObjectsToHub.Restore();
    DoWriteBlackBoxToHub.Restore();
    // The tracker slots, ending with TopLevelObject just as the engine part of the install list
    // does; a new engine slot belongs before the #ifdef there and in this function.
    TrackObject.Restore();
    EvaluatePoint.Restore();
    TrackTranslate.Restore();
    UndoNameAfterTracking.Restore();
    TranslatedBandWidth.Restore();
    ResetStandardTool.Restore();
    Base2DViewDrawViewPoint.Restore();
    TopLevelObject.Restore();
}
