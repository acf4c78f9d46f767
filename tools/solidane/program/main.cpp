// The scale-model template tool: the tool-side frame with one document and
// its window. Once launching is over it reads the host's design and keeps
// only its walls, roofs and roof panels; a file it cannot read ends it after
// its alert.

#include "engine/construct3d/scene_build.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/model/document.h"
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/window_controller.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/common/frame/live_view_centred_window.h"
#include "tools/solidane/model_start_up.h"
#include "tools/solidane/replacements.h"
#include "tools/solidane/templates.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("AppController", text); }

// Runs from the event loop once, and fails early: everything after the read relies on a document
// and a design that was read in full.
void ApplicationDidFinishLaunching()
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    QDVDocument* document = documents && !documents->documents().empty() ? documents->documents().front() : nullptr;
    // The settings call further down goes through gCurDocument, so it is set before anything else.
    // Without a document the function returns before reaching that call.
    if (document)
        gCurDocument = document->documentModel();
    if (QDVWindowController* window = document ? document->windowController() : nullptr)
        SetUpLiveViewCentredWindow(*window);
    const std::optional<std::filesystem::path> path = PlugInExchangeFilePath(kSolidaneBundleIdentifier);
    // Objects are numbered as they are read, so the counter goes back to its start before the
    // read, not after it.
    ResetTemplateCounter();
    // The tests run left to right: the file is read only when there is a document and a path, so
    // an empty path is not dereferenced.
    if (!document || !path || !PlugInFileRead(path->c_str(), kSolidaneAuxletID)) {
        AlertUnableToLaunchAndTerminate(Tr("Solidane"));
        return;
    }
    gPrintHeaderAndFooter = true;
    ForceSolidaneStartUpSettings(gCurDocument->itsDocState);
    // Deletion comes before the 3D build, so that the build covers only the objects that stay.
    DeleteAllButWallsAndRoofs();
    RenderAllLayers();
    document->setDocumentEdited(false);
    if (QDVWindowController* window = document->windowController()) {
        window->resetDocumentViewFrame();
        window->refreshDocumentVisibleView();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QDVApplication app(argc, argv, QStringLiteral("Solidane"), QStringLiteral("Solidane"));
    StartShellCore();
    // The slots must be filled before run(), because the launch callback reads the design and
    // builds the 3D through them.
    InstallSolidaneReplacements();
    StartAuxletFrame(kSolidaneAuxletID);
    SetAuxletResultTool(QStringLiteral("Solidane"), kSolidaneBundleIdentifier);
    AfterAuxletLaunch(&ApplicationDidFinishLaunching);
    return app.run({});
}
