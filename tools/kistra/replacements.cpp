#include "tools/kistra/replacements.h"

#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/library_object_file.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document.h"
#include "engine/model/shell_services.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_text.h"
#include "tools/common/object_file_read.h"
#include "engine/render/navigation.h"
#include "tools/common/shared_versions.h"
#include "tools/common/tool_result.h"
#include "tools/kistra/cabinet_editing.h"
#include "tools/kistra/cabinet_hub.h"
#include "tools/kistra/cabinet_start_up.h"

#include <cstring>

#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/preferences.h"
#include "shell/core/slots.h"
#include "shell/core/window_controller.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/common/library/library_categories.h"
#include "tools/common/frame/live_view_centred_window.h"
#include "tools/common/frame/tool_auxlet_dispatcher.h"
#include "tools/kistra/window/cabinet_commands.h"
#include "tools/kistra/window/cabinet_window.h"
#include "tools/kistra/window/cabinet_wizard.h"

#include <QCoreApplication>
#include <QMainWindow>
#include "tools/common/frame/plan_object_menu.h"
#include "tools/common/frame/plain_object_panes.h"
#endif

namespace {

int NoSnapshot(const char*) { return 1; }
void NoUndoStep() {}

}  // namespace

int KistraStoreUndo(const char* actionName)
{
    // The null test must stand before strcmp, which may not be given a null pointer. Both ways out
    // return 0, so the result does not tell a caller whether the document was marked.
    if (!actionName || std::strcmp(actionName, " ") == 0)
        return 0;
#ifdef DOMISTO_TOOL_FRAME
    MarkCabinetDocumentEdited();
#endif
    return 0;
}

#ifdef DOMISTO_TOOL_FRAME
void KistraTerminateApplication()
{
    // A quit asked for again while the run is already ending must not end it twice or put up a
    // second question.
    if (AuxletRunIsEnding())
        return;
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    QDVDocument* document = documents && !documents->documents().empty() ? documents->documents().front() : nullptr;
    QDVWindowController* window = document ? document->windowController() : nullptr;
    // An attached sheet still waits for its own answer, so the quit is refused before a branch
    // below can end the run. Without a document the window is null and this test is passed over.
    if (window && window->attachedSheet()) {
        AuxletQuitRefused();
        return;
    }
    if (!document) {
        EndAuxletRun();
        return;
    }
    // A cabinet is offered to the host whether or not it was saved to a
    // cabinet file since; the host's close request asks nothing.
    if (gBypassUpdateSheet || !CabinetExists()) {
        EndAuxletWithoutUpdate(document);
        return;
    }
    const auto tr = [](const char* text) { return QCoreApplication::translate("QDVApplication", text); };
    // The value 1 selects the wording for changing a cabinet of the host's file; with 0, for
    // example, the text speaks of adding one. The buttons and their answers are the same for both.
    const QString message = gActiveCabinetObject == 1
                                ? tr("Updating will incorporate the cabinet changes you made to your Domisto file.")
                                : tr("Updating will add the cabinet you made to your Domisto file.");
    AskOnAuxletWindow(window ? window->window() : nullptr, tr("Update your design before closing?"), message,
                      {{tr("Update"), kCloseUpdate}, {tr("Don't Update"), kCloseDontUpdate}, {tr("Cancel"), kCloseCancel}},
                      &ConfirmCloseSheetDidEnd);
}
#endif

void InstallKistraReplacements()
{
    // The appliance models are read as the door and window tool reads its objects.
    ObjectFileRead.Install(&ToolObjectFileRead);
    DynamicDrawEngineKeepsFillColors.Install(&DynamicDrawEngineWithoutFillColors);
    StandardTextBottomGrowth.Install(&StandardTextWithoutBottomGrowth);
    NavigationPlanRulesFor.Install(&MainWindowNavigationPlanRules);
    ReadAPlugInObject.Install(&ToolReadAPlugInObject);
    DoWriteObjectsToHub.Install(&KistraWriteObjectsToHub);
    DoWriteBlackBoxToHub.Install(&EmptyDoWriteBlackBoxToHub);
    FileWriteToHub.Install(&KistraFileWriteToHub);
    StoreUndo.Install(&KistraStoreUndo);
    // SaveState gets an answer of 1 with no snapshot taken, and undo and redo share one empty
    // function because there is no state to step to.
    SaveState.Install(&NoSnapshot);
    DoUndo.Install(&NoUndoStep);
    DoRedo.Install(&NoUndoStep);
#ifdef DOMISTO_TOOL_FRAME
    TerminateApplication.Install(&KistraTerminateApplication);
    RegisterPreferenceDefaults.Install(&KistraRegisterPreferenceDefaults);
    DocumentDisplayName.Install(&KistraDocumentDisplayName);
    BuildDocumentMenus.Install(&KistraBuildDocumentMenus);
    ResetLiveViewCamera.Install(&ResetCabinetCamera);
    MakeAssistantPages.Install(&MakeCabinetAssistantPages);
    InstallToolAuxletDispatcher();
    InstallLiveViewCentredShellServices();
    InstallToolLibraryCategories();
    ObjectContextMenuRulesFor.Install(&PlanToolObjectContextMenuRules);
    InstallToolPaneChoice();
#endif
}
