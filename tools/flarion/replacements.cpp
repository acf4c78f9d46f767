/*
 * Points the replaceable functions of the engine, the shared tools and the shell at the fireplace
 * tool's versions. One call from main does it, after StartShellCore and before StartAuxletFrame,
 * so the launch code that runs later already finds this tool's behaviour. The engine and 3D view
 * slots are filled in every build, while those that need the shell's headers sit behind
 * DOMISTO_TOOL_FRAME.
 */
#include "tools/flarion/replacements.h"
#include "engine/construct3d/scene_build.h"
#include "engine/render/navigation.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/library_object_file.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/support_folders.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_text.h"
#include "engine/render/apply_material.h"
#include "tools/common/object_file_write.h"
#include "tools/common/shared_versions.h"
#include "tools/common/tool_result.h"
#include "tools/flarion/fireplace_commands.h"
#include "tools/flarion/fireplace_hub.h"
#include "tools/flarion/fireplace_materials.h"
#include "tools/flarion/fireplace_undo.h"
#include "tools/flarion/fireplace_window.h"

// The shell's versions come with the shell (the full build).
#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "shell/core/live_view_protocol.h"
#include "shell/core/preferences.h"
#include "tools/common/assistant/assistant_controller.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/flarion/fireplace_assistant.h"
#include "tools/flarion/fireplace_preferences.h"
#include "tools/common/frame/tool_auxlet_dispatcher.h"
#include "tools/common/live_view/main_window_live_view.h"
#include "shell/core/context_menu_factory.h"
#include "tools/common/live_view/design_viewpoint_menus.h"
#include "tools/common/live_view/paint_content_menu.h"
#include "tools/flarion/fireplace_main_window.h"
#include "tools/flarion/fireplace_document_controller.h"
#include "tools/flarion/fireplace_documents.h"
#include "shell/core/window_controller.h"
#include "shell/core/app_controller.h"
#include "tools/flarion/fireplace_content.h"
#include "tools/flarion/fireplace_preferences_window.h"
#include "tools/common/frame/plain_object_panes.h"
#endif

// Has to run before launching ends: ApplicationDidFinishLaunching calls slots filled here, and
// those declared in fireplace_window.h do nothing by default. One left out would raise no error;
// its controls would simply stay as they were.
void InstallFlarionReplacements()
{
    DoReadPlugInObjects.Install(&FireplaceReadPlugInObjects);
    DoReadPlugInBlackBox.Install(&FireplaceReadPlugInBlackBox);
    DoWriteObjectsToHub.Install(&FireplaceWriteObjectsToHub);
    DoWriteBlackBoxToHub.Install(&FireplaceWriteBlackBoxToHub);
    DynamicDrawEngineKeepsFillColors.Install(&DynamicDrawEngineWithoutFillColors);
    StandardTextBottomGrowth.Install(&StandardTextWithoutBottomGrowth);
    LocalDomainAuxletPath.Install(&ToolLocalDomainAuxletPath);
    KeyFileWrite.Install(&ToolKeyFileWrite);
    ReadAPlugInObject.Install(&ToolReadAPlugInObject);
    // ---- undo ----
    SaveState.Install(&FlarionSaveState);
    // Keep the undo slots together as one set, since a snapshot saved by one version has to be
    // read back by its partner.
    RestoreState.Install(&FlarionRestoreState);
    StoreUndo.Install(&FlarionStoreUndo);
    DoUndo.Install(&FlarionDoUndo);
    DoRedo.Install(&FlarionDoRedo);
    UndoSnapshotNamePrefix.Install(&FlarionUndoSnapshotNamePrefix);
    // ---- the 3D view ----
    ApplyMaterialToPick.Install(&FlarionApplyMaterialToPick);
    ObjectFileWrite.Install(&CurrentLayerObjectFileWrite);
    // Filled outside the shell block, unlike the other three slots of fireplace_window.h, so a
    // build without the shell still turns the camera.
    RepositionToActiveFace.Install(&FireplaceRepositionToActiveFace);
    NavigationPlanRulesFor.Install(&MainWindowNavigationPlanRules);
    RenderLayerShowsStatus.Install(&RenderLayerWithoutStatus);
#ifdef DOMISTO_TOOL_FRAME
    // ---- the shell's slots and seams ----
    TerminateApplication.Install(&ConfirmCloseTerminateApplication);
    // A call rather than an Install, because it fills several entries of gPlanClickSeams at once.
    InstallToolAuxletDispatcher();
    RegisterPreferenceDefaults.Install(&FlarionRegisterPreferenceDefaults);
    InitializeDocState.Install(&FlarionInitializeDocState);
    // The launch code opens the assistant when no stored fireplace was rebuilt and the preference
    // allows it; its pages come from here.
    MakeAssistantPages.Install(&MakeFireplaceAssistantPages);
    // ---- the main window ----
    MakeWindowController.Install(&FireplaceMakeWindowController);
    SharedLiveViewController.Install(&MainWindowSharedLiveViewController);
    // These slots carry the launch's work to the main window: the stepper increment is sent on
    // every successful launch, the tabs and dimension controls when a stored fireplace was
    // rebuilt.
    SetupBoxTabViewForCurrentFireplace.Install(&FireplaceWindowSetupBoxTabView);
    UpdateFireplaceDimensionControls.Install(&FireplaceWindowUpdateDimensionControls);
    UpdateStepperIncrementWithValue.Install(&FireplaceWindowUpdateStepperIncrement);
    UpdateBoxTabViewSelection.Install(&FireplaceWindowUpdateBoxTabViewSelection);
    FireplaceToolbarViewpointMenu.Install(&ToolbarDesignViewpointMenu);
    RenderSheetHasFieldOfView.Install(&RenderSheetWithFieldOfView);
    ContentActionMenu.Install(&PaintOnlyContentActionMenu);
    // ---- fireplace files ----
    MakeDocumentController.Install(&FlarionDocumentController::make);
    BuildDocumentMenus.Install(&FlarionBuildDocumentMenus);
    // ---- preferences and the content panel ----
    ShowPreferenceWindow.Install(&FlarionShowPreferenceWindow);
    ContentPanelPagesFor.Install(&FlarionContentPanelPages);
    // Leaves the library's category trees empty except those of the colours and the materials.
    InstallFlarionContentTrees();
    InstallToolPaneChoice();
#endif
}
