// The cabinet tool: the tool-side frame with one document and its window.
// Once launching is over it reads the host's design and keeps only the
// cabinet the user had selected, rebuilt from its settings; a file it
// cannot read ends it after its alert.

#include "engine/construct3d/scene_build.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/model/document.h"
#include "engine/model/type_data.h"
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/window_controller.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/kistra/cabinet_model.h"
#include "tools/kistra/cabinet_start_up.h"
#include "tools/kistra/replacements.h"
#include "tools/kistra/window/cabinet_window.h"
#include "tools/kistra/window/cabinet_wizard.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("AppController", text); }

void ApplicationDidFinishLaunching()
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    QDVDocument* document = documents && !documents->documents().empty() ? documents->documents().front() : nullptr;
    if (document)
        gCurDocument = document->documentModel();
    QDVWindowController* window = document ? document->windowController() : nullptr;
    if (window)
        SetUpCabinetWindow(*window);
    const std::optional<std::filesystem::path> path = PlugInExchangeFilePath(kKistraBundleIdentifier);
    if (!document || !path || !PlugInFileRead(path->c_str(), kKistraAuxletID)) {
        AlertUnableToLaunchAndTerminate(Tr("Kistra"));
        return;
    }
    ForceKistraStartUpSettings(gCurDocument->itsDocState);
    // Both records live until the program ends; a cabinet exists once its kind is set.
    static CabinetState current{};
    static CabinetState wizard{};
    gCurCabinetState = &current;
    WizardCabinet = &wizard;
    UpdateCabinetDimensionControls();
    GetActiveCabinetFromAZF();
    if (gActiveCabinetObject == 1) {
        CreateCabinet();
        ResizeCabinet();
        document->setDocumentEdited(true);
    } else {
        document->setDocumentEdited(false);
        ShowCabinetWizard();
    }
    RenderAllLayers();
    ResetCabinet3DView();
    UpdateCabinetDimensionControls();
    if (window) {
        window->resetDocumentViewFrame();
        window->refreshDocumentVisibleView();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QDVApplication app(argc, argv, QStringLiteral("Kistra"), QStringLiteral("Kistra"));
    StartShellCore();
    InstallKistraReplacements();
    StartAuxletFrame(kKistraAuxletID);
    SetAuxletResultTool(QStringLiteral("Kistra"), kKistraBundleIdentifier);
    AfterAuxletLaunch(&ApplicationDidFinishLaunching);
    return app.run({});
}
