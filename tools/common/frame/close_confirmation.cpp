/*
 * Settles a quit when the tool may hold changes the host has not received.
 * ChangedDocumentToAskAbout deals with the cases that need no question; otherwise a window-modal
 * box opens and its answer arrives later in ConfirmCloseSheetDidEnd. Update writes the exchange
 * file, notifies the host and ends the run, and a failed write opens a second box with its own
 * handler. SetAuxletResultTool has to run before the question, as it supplies the tool's name and
 * the identifier that locates the file.
 */
#include "tools/common/frame/close_confirmation.h"

#include "engine/fileformats/exchange_layout.h"
#include "shell/core/app_controller.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/window_controller.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/tool_result.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>

#include <string>

// LeaveAuxletEventLoops is the one place that sets sEnding, so a replacement that does not call it
// leaves AuxletRunIsEnding() false.
Replaceable<void()> EndAuxletRun{&LeaveAuxletEventLoops};
Replaceable<void()> AuxletQuitRefused{&QApplication::beep};

namespace {

bool sEnding = false;

QString sDisplayName;
std::string sBundleIdentifier;

QString Tr(const char* text) { return QCoreApplication::translate("QDVApplication", text); }

QDVDocument* FirstDocument()
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    return documents && !documents->documents().empty() ? documents->documents().front() : nullptr;
}

QDVWindowController* MainWindowController()
{
    AppController* app = AppController::sharedAppController();
    return app ? app->mainWindowController() : nullptr;
}

void UpdateFailedDidEnd(int returnCode);

}  // namespace

void AskOnAuxletWindow(QWidget* window, const QString& title, const QString& message,
                       const std::vector<std::pair<QString, int>>& buttons, void (*answer)(int))
{
    auto* box = new QMessageBox(window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(message);
    std::vector<std::pair<QAbstractButton*, int>> codes;
    for (const auto& [text, code] : buttons) {
        // Update, Don't Update, Cancel get the accept, destructive and reject roles. Cancel is
        // tested first, so it would keep the reject role even as the first button.
        const QMessageBox::ButtonRole role = code == kCloseCancel ? QMessageBox::RejectRole
                                             : code == buttons.front().second ? QMessageBox::AcceptRole
                                                                                : QMessageBox::DestructiveRole;
        QPushButton* button = box->addButton(text, role);
        if (code == buttons.front().second)
            box->setDefaultButton(button);
        codes.emplace_back(button, code);
    }
    // The function returns while the box is still open, so the codes are captured by value; a
    // reference would dangle by the time the box finishes.
    QObject::connect(box, &QMessageBox::finished, box, [box, codes, answer] {
        // Stays cancel when no listed button was clicked, so dismissing the box in another way
        // never updates or quits.
        int code = kCloseCancel;
        for (const auto& [button, value] : codes) {
            if (box->clickedButton() == button)
                code = value;
        }
        answer(code);
    });
    box->open();
}

namespace {

void UpdateFailedDidEnd(int returnCode)
{
    // Looked up again, because the document may have changed while the box was open.
    QDVDocument* document = FirstDocument();
    if (document && returnCode == kCloseDontUpdate)
        EndAuxletWithoutUpdate(document);
}

}  // namespace

void LeaveAuxletEventLoops()
{
    // Set before the exit, so code that runs while the loops unwind already sees the run as
    // ending.
    sEnding = true;
    QCoreApplication::exit(0);
}

bool AuxletRunIsEnding() { return sEnding; }

void SetAuxletResultTool(const QString& displayName, const char* bundleIdentifier)
{
    sDisplayName = displayName;
    // A std::string must not be built from a null pointer.
    sBundleIdentifier = bundleIdentifier ? bundleIdentifier : "";
}

void EndAuxletWithoutUpdate(QDVDocument* document)
{
    // Cleared so that the document's later close finds no change to ask about.
    document->setDocumentEdited(false);
    SendCloseAuxletNoUpdateNotificationForDocument(document->documentModel());
    EndAuxletRun();
}

// Null tells the caller to do nothing more: the quit was already under way, was refused because of
// a sheet, or has been completed here. The sheet test precedes the others, so a second quit cannot
// end the run behind an open question.
QDVDocument* ChangedDocumentToAskAbout()
{
    if (AuxletRunIsEnding())
        return nullptr;
    QDVWindowController* window = MainWindowController();
    if (window && window->attachedSheet()) {
        AuxletQuitRefused();
        return nullptr;
    }
    QDVDocument* document = FirstDocument();
    if (!document) {
        EndAuxletRun();
        return nullptr;
    }
    if (!document->isDocumentEdited()) {
        SendCloseAuxletNoUpdateNotificationForDocument(document->documentModel());
        EndAuxletRun();
        return nullptr;
    }
    return document;
}

void ConfirmCloseTerminateApplication()
{
    QDVDocument* document = ChangedDocumentToAskAbout();
    if (!document)
        return;
    QWidget* parent = document->windowController() ? document->windowController()->window() : nullptr;
    // The stored name is itself a translation key; without a translation it appears as it is.
    AskOnAuxletWindow(parent, Tr("Update your design before closing?"),
                Tr("Updating will incorporate the changes you made in %1 to your Domisto file.")
                    .arg(Tr(sDisplayName.toUtf8().constData())),
                {{Tr("Update"), kCloseUpdate}, {Tr("Don't Update"), kCloseDontUpdate}, {Tr("Cancel"), kCloseCancel}},
                &ConfirmCloseSheetDidEnd);
}

void ConfirmCloseSheetDidEnd(int returnCode)
{
    QDVDocument* document = FirstDocument();
    if (!document)
        return;
    if (returnCode == kCloseDontUpdate) {
        EndAuxletWithoutUpdate(document);
        return;
    }
    if (returnCode != kCloseUpdate)
        return;
    const std::optional<std::filesystem::path> path = PlugInExchangeFilePath(sBundleIdentifier);
    if (path && FileWriteToHub(path->c_str(), static_cast<uint32_t>(AuxletToolID()))) {
        // Posted only once the file is written, so the host is not told of an update that has no
        // result to read.
        SendCloseAuxletUpdateNotificationForDocument(document->documentModel());
        document->setDocumentEdited(false);
        EndAuxletRun();
        return;
    }
    // The design would be lost: the user decides.
    QWidget* parent = document->windowController() ? document->windowController()->window() : nullptr;
    // Cancel here leaves the document edited and the tool running, so the user can try the update
    // again. UpdateFailedDidEnd takes the answer and does not write the file again.
    AskOnAuxletWindow(parent, Tr("Unable to update your design."), QString(),
                {{Tr("Quit Without Updating"), kCloseDontUpdate}, {Tr("Cancel"), kCloseCancel}}, &UpdateFailedDidEnd);
}
