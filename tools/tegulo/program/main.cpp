// The roof tool: the tool-side frame with one document and its window. Once
// launching is over it reads the host's design (a file it cannot read ends
// it after its alert), shows the host's floor with nothing selected on the
// roofing plan, takes the roof options from the preferences and opens the
// wizard when the user wants it.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document.h"
#include "engine/model/selection.h"
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/preferences.h"
#include "shell/core/window_controller.h"
#include "tools/common/assistant/assistant_controller.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/tegulo/replacements.h"
#include "tools/tegulo/roof_preferences.h"
#include "tools/tegulo/roof_start_up.h"

#include <QCoreApplication>
#include <QMainWindow>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("AppController", text); }

void ApplicationDidFinishLaunching()
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    QDVDocument* document = documents && !documents->documents().empty() ? documents->documents().front() : nullptr;
    if (!document || !ReadAuxletExchangeFile(kTeguloBundleIdentifier, kTeguloAuxletID)) {
        AlertUnableToLaunchAndTerminate(Tr("Tegulo"));
        return;
    }
    gCurDocument = document->documentModel();
    QDVWindowController* window = document->windowController();
    if (gCurDocument->itsDocState && gCurDocument->itsLayers) {
        ShowCurrentFloorInPopUp(gCurDocument);
        if (window)
            window->resetDocumentViewFrame();
        SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
        SetUpRoofToolDocState(gCurDocument->itsDocState);
        InitializeUndo();
        LoadTeguloOptions();
        document->setDocumentEdited(false);
        if (window)
            window->refreshDocumentVisibleView();
        if (PreferenceBool(ASXShowAssistantKey))
            ShowAssistantWindow();
    }
    if (window && window->window())
        window->window()->update();
}

}  // namespace

int main(int argc, char** argv)
{
    QDVApplication app(argc, argv, QStringLiteral("Tegulo"), QStringLiteral("Tegulo"));
    StartShellCore();
    InstallTeguloReplacements();
    StartAuxletFrame(kTeguloAuxletID);
    SetAuxletResultTool(QStringLiteral("Tegulo"), kTeguloBundleIdentifier);
    AfterAuxletLaunch(&ApplicationDidFinishLaunching);
    return app.run({});
}
