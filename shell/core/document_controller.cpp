/*
 * Keeps the open plan documents in one owning list and carries out the commands on them. New and
 * Open build a document and pass it to adopt, which appends it and shows its window; closing goes
 * through the save question and then forget, which removes the entry and destroys it. gCurDocument
 * is shared with other code, so forget moves it off a model before that model dies, and a failed
 * New or Open puts the earlier value back. The file dialogs and the save question are virtual, so
 * a subclass can answer them without a user.
 */
#include "shell/core/document_controller.h"

#include "engine/model/document.h"
#include "engine/model/shell_services.h"
#include "shell/core/app_controller.h"
#include "shell/core/document.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/window_controller.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>

#include <algorithm>

namespace {

QDVDocumentController* sShared = nullptr;

QString PlanFileFilter()
{
    // The extension fills the marker, which gives "Plan files (*.pro)".
    return QDVDocumentController::tr("Plan files (*.%1)").arg(QDVDocumentController::kPlanFileExtension);
}

QWidget* WindowOf(QDVDocument* document)
{
    // Null is a valid answer, for no document or one whose window controller is not made yet; the
    // dialogs then open without a parent.
    return document && document->windowController() ? document->windowController()->window() : nullptr;
}

// A document's failure as a sheet on its window (or the main window).
void ShowDocumentAlert(const QString& message, const QString& informative)
{
    AlertRequest request;
    request.message = message.toStdString();
    request.informative = informative.toStdString();
    request.sheet = true;
    gShellServices.Alert(request);
}

}  // namespace

QDVDocumentController::QDVDocumentController()
{
    if (!sShared)
        installSharedDocumentController(this);
}

QDVDocumentController::~QDVDocumentController()
{
    // Windows first, then the models, newest first.
    while (!documents_.empty())
        documents_.pop_back();
    // A controller that has been replaced in the slot leaves it alone, so the one now installed
    // stays reachable.
    if (sShared == this)
        resetSharedDocumentController();
}

QDVDocumentController* QDVDocumentController::sharedDocumentController() { return sShared; }

void QDVDocumentController::installSharedDocumentController(QDVDocumentController* controller)
{
    sShared = controller;
}

std::vector<QDVDocument*> QDVDocumentController::documents() const
{
    // The result is a snapshot of borrowed pointers. Closing a document while walking it leaves
    // the walk intact, but that document's entry then dangles.
    std::vector<QDVDocument*> list;
    for (const auto& document : documents_)
        list.push_back(document.get());
    return list;
}

QDVDocument* QDVDocumentController::documentForModel(const DocumentModel* model) const
{
    if (!model)
        return nullptr;
    for (const auto& document : documents_) {
        // Models are matched by address and not read.
        if (document->documentModel() == model)
            return document.get();
    }
    return nullptr;
}

int QDVDocumentController::deMiniaturizedDocumentWindowCount() const
{
    int count = 0;
    for (const auto& document : documents_) {
        QWidget* window = WindowOf(document.get());
        if (window && !window->isMinimized())
            ++count;
    }
    return count;
}

QDVDocument* QDVDocumentController::adopt(std::unique_ptr<QDVDocument> document)
{
    QDVDocument* added = document.get();
    // The list takes ownership before the window is made, so code that runs during its creation
    // already finds the document. The raw pointer is taken first because the move empties
    // `document`.
    documents_.push_back(std::move(document));
    added->makeWindowControllers();
    added->windowController()->showWindow();
    return added;
}

void QDVDocumentController::forget(QDVDocument* document)
{
    auto found = std::find_if(documents_.begin(), documents_.end(),
                              [document](const auto& entry) { return entry.get() == document; });
    if (found == documents_.end())
        return;
    // Taking the entry out first means that code run by the teardown no longer finds the document
    // in the list, while its model still lives for the steps that need it.
    std::unique_ptr<QDVDocument> closing = std::move(*found);
    documents_.erase(found);
    // A tool still working for the design is asked to quit and lets go of it.
    gPlanClickSeams.ForceQuitAuxletOwnedByDocument(closing->documentModel());
    if (gCurDocument == closing->documentModel())
        gCurDocument = nullptr;
    // Destroyed here and not at the end of the function, so the next current document is chosen
    // after this one has gone.
    closing.reset();
    // Another window becomes main and makes its document current.
    if (!gCurDocument && !documents_.empty())
        gCurDocument = documents_.back()->documentModel();
    // Without a document window there is nothing left to work in.
    if (documents_.empty())
        QCoreApplication::quit();
}

QDVDocument* QDVDocumentController::newDocument()
{
    // Remembered so that a failed create leaves the program on the document it had.
    DocumentModel* const before = gCurDocument;
    std::unique_ptr<QDVDocument> document = QDVDocument::create();
    if (!document) {
        gCurDocument = before;
        ShowAlert("Unable to create a new document.", "There is not enough memory.");
        return nullptr;
    }
    return adopt(std::move(document));
}

void QDVDocumentController::openDocument()
{
    // The main window's document serves just to give the dialog a parent.
    QDVDocument* current = AppController::sharedAppController()
                               ? AppController::sharedAppController()->mainWindowDocument()
                               : nullptr;
    const QString path = chooseFileToOpen(WindowOf(current));
    if (!path.isEmpty())
        openDocumentWithContentsOfFile(path);
}

QDVDocument* QDVDocumentController::openDocumentWithContentsOfFile(const QString& path)
{
    // The canonical path resolves links and "..", so two spellings of one file match. It is empty
    // for a file that does not exist, and so is that of an untitled document; the isEmpty test
    // below keeps those two from matching.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (const auto& document : documents_) {
        if (!canonical.isEmpty() && QFileInfo(document->fileName()).canonicalFilePath() == canonical) {
            document->windowController()->showWindow();
            return document.get();
        }
    }
    DocumentModel* const before = gCurDocument;
    std::unique_ptr<QDVDocument> document = QDVDocument::create();
    if (!document || !document->readFromFile(path)) {
        // The half-read document goes before gCurDocument is put back, so nothing its destruction
        // does to the global outlasts the restore.
        document.reset();
        gCurDocument = before;
        ShowDocumentAlert(tr("The document “%1” could not be opened.").arg(QFileInfo(path).fileName()),
                          tr("The file is damaged or is not a plan file of a version this program reads."));
        return nullptr;
    }
    return adopt(std::move(document));
}

bool QDVDocumentController::saveDocument(QDVDocument* document)
{
    if (!document)
        return false;
    if (document->fileName().isEmpty())
        return saveDocumentAs(document);
    if (!document->writeToFile(document->fileName())) {
        ShowDocumentAlert(tr("Unable to save the plan file."),
                          tr("Please ensure that adequate disk space exists on your hard drive."));
        return false;
    }
    // Cleared after a successful write; a failed save leaves the mark set, and closing still asks.
    document->setDocumentEdited(false);
    return true;
}

bool QDVDocumentController::saveDocumentAs(QDVDocument* document)
{
    if (!document)
        return false;
    const QString suggested = document->fileName().isEmpty() ? document->displayName() : document->fileName();
    QString path = chooseFileToSave(WindowOf(document), suggested);
    if (path.isEmpty())
        return false;
    // The suffix is what follows the last dot: "house" becomes "house.pro", while "house.v2" is
    // kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".") + kPlanFileExtension;
    if (!document->writeToFile(path)) {
        ShowDocumentAlert(tr("Unable to save the plan file."),
                          tr("Please ensure that adequate disk space exists on your hard drive."));
        return false;
    }
    // The new name is taken once the write has succeeded, so a failed Save As leaves the document
    // on its old file.
    document->setFileName(path);
    document->setDocumentEdited(false);
    return true;
}

bool QDVDocumentController::closeDocument(QDVDocument* document)
{
    // The lookup confirms that the document is in this controller's list; one held elsewhere is
    // refused.
    if (!document || !documentForModel(document->documentModel()))
        return false;
    // The 3D view shows the current document: it closes first.
    if (LiveViewController* liveView = LiveViewController::existingLiveViewController()) {
        if (liveView->isVisible())
            liveView->window()->close();
    }
    if (document->isDocumentEdited()) {
        switch (askToSave(document)) {
        case SaveAnswer::kCancel:
            return false;
        case SaveAnswer::kSave:
            // False also when the user cancels the Save As dialog of an untitled document, so
            // cancelling there cancels the close as well.
            if (!saveDocument(document))
                return false;
            break;
        case SaveAnswer::kDontSave:
            break;
        }
    }
    forget(document);
    return true;
}

bool QDVDocumentController::closeAllDocuments()
{
    while (!documents_.empty()) {
        // Newest first. Each success shortens the list through forget, which ends the loop;
        // documents closed before a cancel stay closed.
        if (!closeDocument(documents_.back().get()))
            return false;
    }
    return true;
}

QString QDVDocumentController::chooseFileToOpen(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, tr("Open"), QString(), PlanFileFilter());
}

QString QDVDocumentController::chooseFileToSave(QWidget* parent, const QString& suggested)
{
    return QFileDialog::getSaveFileName(parent, tr("Save As"), suggested, PlanFileFilter());
}

QDVDocumentController::SaveAnswer QDVDocumentController::askToSave(QDVDocument* document)
{
    QWidget* window = WindowOf(document);
    if (window) {
        window->show();
        window->raise();
    }
    QMessageBox box(QMessageBox::Warning, tr("Save changes"),
                    tr("Do you want to save the changes you made in the document “%1”?").arg(document->displayName()),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window);
    box.setInformativeText(tr("Your changes will be lost if you don’t save them."));
    box.setDefaultButton(QMessageBox::Save);
    // Blocks the document's own window, while exec still waits here for the answer.
    box.setWindowModality(Qt::WindowModal);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::kSave;
    case QMessageBox::Discard:
        return SaveAnswer::kDontSave;
    // Anything but Save or Discard counts as Cancel, so dismissing the box loses no changes.
    default:
        return SaveAnswer::kCancel;
    }
}
