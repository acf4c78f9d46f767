// The site survey tool: the tool-side frame with one document and its
// window. Once launching is over it reads the host's design, keeping only the
// selected property line as the survey; a file it cannot read ends it after
// its alert.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/shell_services.h"
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/window_controller.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/plotara/replacements.h"
#include "tools/plotara/survey_points.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("AppController", text); }

void ApplicationDidFinishLaunching()
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    QDVDocument* document = documents && !documents->documents().empty() ? documents->documents().front() : nullptr;
    if (document)
        gCurDocument = document->documentModel();
    const bool started = StartSurvey();
    if (!document || !started || !ReadAuxletExchangeFile(kPlotaraBundleIdentifier, kPlotaraAuxletID)) {
        DiscardSurvey();
        AlertRequest alert;
        alert.message = Tr("Unable to launch %1.").arg(Tr("Plotara")).toStdString();
        alert.informative =
            Tr("Please make sure that you launched this application from a Velmor! Auxlet-enabled product.")
                .toStdString();
        alert.buttons = {Tr("OK").toStdString()};
        alert.sheet = true;
        gShellServices.Alert(alert);
        TerminateAuxlet();
        return;
    }
    if (gCurDocument->itsDocState)
        gCurDocument->itsDocState->showGrid = 0;
    if (QDVWindowController* window = document->windowController())
        window->refreshDocumentVisibleView();
}

}  // namespace

int main(int argc, char** argv)
{
    QDVApplication app(argc, argv, QStringLiteral("Plotara"), QStringLiteral("Plotara"));
    StartShellCore();
    InstallPlotaraReplacements();
    StartAuxletFrame(kPlotaraAuxletID);
    SetAuxletResultTool(QStringLiteral("Plotara"), kPlotaraBundleIdentifier);
    AfterAuxletLaunch(&ApplicationDidFinishLaunching);
    return app.run({});
}
