/*
 * Connects a tool program to its host: the client gets the identifiers and the quit callback at
 * the start, closing notifications leave through it, and the exchange file is read into the first
 * document. StartAuxletFrame has to come first, since it stores the tool ID that the identifiers
 * carry. A quit asked for by the host clears the edited marks and goes through
 * TerminateApplication, while AuxletTerminateApplication may refuse or ask before it notifies the
 * host and ends the run.
 */
#include "tools/common/frame/auxlet_frame.h"

#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/shell_services.h"
#include "platform/session.h"
#include "shell/core/app_controller.h"
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/window_controller.h"
#include "tools/common/frame/close_confirmation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include <filesystem>
#include <system_error>

namespace {

int32_t sAuxletToolID = 0;

QDVWindowController* MainWindowController()
{
    AppController* app = AppController::sharedAppController();
    return app ? app->mainWindowController() : nullptr;
}

QDVDocument* FirstDocument()
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    if (!documents || documents->documents().empty())
        return nullptr;
    return documents->documents().front();
}

bool SendForDocument(const DocumentModel* model, bool update)
{
    if (!model)
        return false;
    AuxletClient* client = AuxletClient::sharedAuxletClient();
    const AuxletIdentifiers ids = CurrentAuxletIdentifiers();
    const QVariantMap more = AuxletClosingUserInfo(model);
    return update ? client->sendCloseAuxletUpdateNotification(ids, more)
                  : client->sendCloseAuxletNoUpdateNotification(ids, more);
}

}  // namespace

QVariantMap HostAuxletClosingUserInfo(const DocumentModel*) { return {}; }

// Constant initialization fills the slot before any dynamic initializer runs, so it cannot
// overwrite a replacement installed early.
constinit Replaceable<QVariantMap(const DocumentModel*)> AuxletClosingUserInfo(&HostAuxletClosingUserInfo);

void StartAuxletFrame(int32_t toolID)
{
    sAuxletToolID = toolID;
    AuxletClient* client = AuxletClient::sharedAuxletClient();
    client->setIdentifiersSource(&CurrentAuxletIdentifiers);
    client->setQuitAuxlet(&ForceQuitAuxlet);
    client->registerAllClientObservers();
}

int32_t AuxletToolID() { return sAuxletToolID; }

AuxletIdentifiers CurrentAuxletIdentifiers()
{
    AppController* app = AppController::sharedAppController();
    // Without a controller the session comes from SessionID(), so the identifiers can be built at
    // any time.
    const long session = app ? app->sessionID() : SessionID();
    return AuxletIdentifiers{sAuxletToolID, static_cast<int32_t>(session), gAuxletOwnerDocumentID};
}

bool SendCloseAuxletUpdateNotificationForDocument(const DocumentModel* model) { return SendForDocument(model, true); }

bool SendCloseAuxletNoUpdateNotificationForDocument(const DocumentModel* model)
{
    return SendForDocument(model, false);
}

bool HostAuxletIsBusy() { return false; }

constinit Replaceable<bool()> AuxletIsBusy(&HostAuxletIsBusy);

bool gBypassUpdateSheet = false;

void ForceQuitAuxlet()
{
    // Set ahead of the busy check, so the flag already holds while the quit is waiting.
    gBypassUpdateSheet = true;
    if (AuxletIsBusy()) {
        // Goes back to the event loop and starts over 50 ms later. If the work ends 120 ms after
        // the first call, the tries near 50 and 100 ms wait again and the one near 150 ms quits.
        QTimer::singleShot(50, &ForceQuitAuxlet);
        return;
    }
    // The sheet has to go first: AuxletTerminateApplication refuses to quit while one is attached.
    if (QDVWindowController* window = MainWindowController())
        window->closeMainWindowSheet();
    if (QDVDocumentController* documents = QDVDocumentController::sharedDocumentController()) {
        // With the edited mark gone, AuxletTerminateApplication skips closeAllDocuments and its
        // question.
        for (QDVDocument* document : documents->documents())
            document->setDocumentEdited(false);
    }
    TerminateApplication();
}

void TerminateAuxlet()
{
    // Unlike ForceQuitAuxlet this leaves the edited marks alone, so the quit handling can still
    // ask about a changed document.
    if (QDVWindowController* window = MainWindowController())
        window->closeMainWindowSheet();
    TerminateApplication();
}

void AlertUnableToLaunchAndTerminate(const QString& displayName)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("AppController", text); };
    AlertRequest alert;
    alert.message = tr("Unable to launch %1.").arg(displayName).toStdString();
    alert.informative =
        tr("Please make sure that you launched this application from a Velmor! Auxlet-enabled product.").toStdString();
    alert.buttons = {tr("OK").toStdString()};
    alert.sheet = true;
    gShellServices.Alert(alert);
    TerminateAuxlet();
}

void AuxletTerminateApplication()
{
    // A quit that arrives while the loops are unwinding must not post the closing notification a
    // second time.
    if (AuxletRunIsEnding())
        return;
    if (QDVWindowController* window = MainWindowController(); window && window->attachedSheet()) {
        AuxletQuitRefused();
        return;
    }
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    // Null also when there is no document controller, so testing first below covers the use of
    // documents as well.
    QDVDocument* first = FirstDocument();
    const DocumentModel* model = first ? first->documentModel() : nullptr;
    // Unchanged documents close without a question; a changed one may keep
    // the tool running.
    if (first && first->isDocumentEdited() && !documents->closeAllDocuments())
        return;
    // With no document open the model is null: nothing is posted, but the run still ends.
    SendCloseAuxletNoUpdateNotificationForDocument(model);
    // Every loop ends, a panel's own too: its caller unwinds before the
    // documents close after the main loop (QDVApplication::run).
    EndAuxletRun();
}

void AfterAuxletLaunch(std::function<void()> action)
{
    // The first document's splash lets events through before launching ends.
    QTimer::singleShot(10, qApp, [action = std::move(action)]() mutable {
        AppController* app = AppController::sharedAppController();
        // Until launching is over, the action is moved on into a new 10 ms timer, which is why the
        // lambda is mutable. The action runs once, from the timer that finds the launch done.
        if (app && app->applicationDidLaunch())
            action();
        else
            AfterAuxletLaunch(std::move(action));
    });
}

bool ReadAuxletExchangeFile(const char* bundleIdentifier, int32_t toolID)
{
    QDVDocument* document = FirstDocument();
    if (!document || !bundleIdentifier)
        return false;
    const std::optional<std::filesystem::path> path = PlugInExchangeFilePath(bundleIdentifier);
    // With an error code the file check reports a failure as false instead of throwing.
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(*path, error))
        return false;
    bool read = false;
    {
        // Makes the first document current for the read alone; the block ends before the window is
        // refreshed.
        const ScopedGlobal<DocumentModel*> current(gCurDocument, document->documentModel());
        read = PlugInFileRead(path->c_str(), toolID);
    }
    // Done after a failed read too, so whatever the read left in the document does not count as
    // the user's change.
    document->setDocumentEdited(false);
    if (QDVWindowController* window = document->windowController()) {
        window->resetDocumentViewFrame();
        window->refreshDocumentVisibleView();
    }
    return read;
}
