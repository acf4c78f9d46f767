/*
 * Runs a modal dialog that leads the user through a table of pages with Continue, Go Back and
 * Cancel. The pages come from a replaceable factory and are told of each page change, of finishing
 * and of cancelling. One shared controller exists at a time: ShowAssistantWindow obtains it, runs
 * it and deletes it. The ending_ flag separates a close that is already decided from one the user
 * has just asked for, which counts as Cancel.
 */
#include "tools/common/assistant/assistant_controller.h"

#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/window_controller.h"
#include "tools/common/assistant/qdv_box.h"
#include "ui_AssistantWindow.h"

#include <QCoreApplication>
#include <QMainWindow>

namespace {

AssistantController* sShared = nullptr;

QString Tr(const char* text) { return QCoreApplication::translate("AssistantController", text); }

}  // namespace

// The default supplies no pages, so no assistant appears unless MakeAssistantPages is replaced.
std::unique_ptr<AssistantPages> HostMakeAssistantPages() { return nullptr; }
Replaceable<std::unique_ptr<AssistantPages>()> MakeAssistantPages(&HostMakeAssistantPages);

QWidget* AssistantParentWindow()
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    // Without a document there is no parent window, and the dialog is then created with none.
    if (!documents || documents->documents().empty())
        return nullptr;
    QDVWindowController* window = documents->documents().front()->windowController();
    return window ? window->window() : nullptr;
}

AssistantController* AssistantController::sharedAssistantController()
{
    if (sShared)
        return sShared;
    std::unique_ptr<AssistantPages> pages = MakeAssistantPages();
    // Nothing is stored on this path, so a later call asks the factory again.
    if (!pages || pages->pageTable().empty())
        return nullptr;
    // The pointer is set before awakeFromNib, so page code that asks for the shared controller
    // during initializePages gets this one and not a second.
    sShared = new AssistantController(std::move(pages), AssistantParentWindow());
    sShared->awakeFromNib();
    return sShared;
}

bool AssistantController::hasSharedAssistantController() { return sShared != nullptr; }

void AssistantController::releaseSharedAssistantController()
{
    AssistantController* controller = sShared;
    // Cleared first, so code that runs during the close already finds no shared controller.
    sShared = nullptr;
    if (!controller)
        return;
    // Closing a visible QDialog calls reject(). With the flag set, that skips the pages' cancel().
    controller->ending_ = true;
    controller->close();
    delete controller;
}

AssistantController::AssistantController(std::unique_ptr<AssistantPages> pages, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::AssistantWindow>()), pages_(std::move(pages))
{
    ui_->setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(pages_->windowTitle());
    // Every page lives in the box from the start, hidden until it is shown.
    for (const AssistantPage& page : pages_->pageTable()) {
        if (page.pageView) {
            // The box becomes the views' Qt parent and deletes them with the dialog. Rows without
            // a view are allowed.
            page.pageView->setParent(ui_->pageBox);
            page.pageView->hide();
        }
    }
    connect(ui_->continueButton, &QPushButton::clicked, this, [this] { continueButtonChanged(); });
    connect(ui_->goBackButton, &QPushButton::clicked, this, [this] { goBackButtonChanged(); });
    connect(ui_->cancelButton, &QPushButton::clicked, this, [this] { cancelButtonChanged(); });
}

AssistantController::~AssistantController()
{
    // Covers deletion by the parent window, which does not go through
    // releaseSharedAssistantController.
    if (sShared == this)
        sShared = nullptr;
    // The pages' controllers go before the views they point at.
    pages_.reset();
}

void AssistantController::awakeFromNib()
{
    assistantPageID_ = 0;
    // The first page is already in the box when initializePages runs.
    setControlsForPage(0);
    pages_->initializePages();
}

void AssistantController::setControlsForPage(int16_t page)
{
    const std::vector<AssistantPage>& table = pages_->pageTable();
    // An index outside the table leaves the controls as they are.
    if (page < 0 || page >= static_cast<int>(table.size()))
        return;
    const AssistantPage& row = table[static_cast<std::size_t>(page)];
    ui_->pageDescriptionText->setText(Tr(row.title));
    ui_->continueButton->setText(Tr(row.continueCaption));
    ui_->goBackButton->setEnabled(page != 0);
    ui_->pageBox->setContentView(row.pageView);
    // The keyboard starts from Continue on every page, never inside a page
    // that was just hidden or a table that keeps Return.
    ui_->continueButton->setFocus();
}

void AssistantController::continueButtonChanged()
{
    const int last = static_cast<int>(pages_->pageTable().size()) - 1;
    // With three pages last is 2: two presses lead from page 0 to page 2, and the third finishes.
    if (assistantPageID_ >= last) {
        ending_ = true;
        // The dialog is hidden before finish() runs, yet the controller still exists, because
        // exec() has not returned to ShowAssistantWindow.
        done(QDialog::Accepted);
        pages_->finish();
        return;
    }
    // The pages hear of the change while the old page is still shown and current, and
    // pageContinued() follows once the new one is in place. Going back makes only the first of
    // these calls.
    pages_->pageWillChange(assistantPageID_, static_cast<int16_t>(assistantPageID_ + 1));
    ++assistantPageID_;
    setControlsForPage(assistantPageID_);
    pages_->pageContinued();
}

void AssistantController::goBackButtonChanged()
{
    if (assistantPageID_ <= 0)
        return;
    pages_->pageWillChange(assistantPageID_, static_cast<int16_t>(assistantPageID_ - 1));
    --assistantPageID_;
    setControlsForPage(assistantPageID_);
}

void AssistantController::cancelButtonChanged()
{
    // Unlike finish(), cancel() runs while the dialog is still open.
    pages_->cancel();
    ending_ = true;
    done(QDialog::Rejected);
}

void AssistantController::reject()
{
    // Escape and the window's close button arrive here and are treated like the Cancel button,
    // unless the end is already decided.
    if (ending_) {
        QDialog::reject();
        return;
    }
    cancelButtonChanged();
}

QPushButton* AssistantController::continueButton() const { return ui_->continueButton; }
QPushButton* AssistantController::goBackButton() const { return ui_->goBackButton; }
QPushButton* AssistantController::cancelButton() const { return ui_->cancelButton; }
QLabel* AssistantController::pageDescriptionText() const { return ui_->pageDescriptionText; }
QDVBox* AssistantController::pageBox() const { return ui_->pageBox; }

void ShowAssistantWindow()
{
    AssistantController* controller = AssistantController::sharedAssistantController();
    if (!controller)
        return;
    controller->exec();
    // Deleting the controller after each run makes the next one start with new pages at page 0.
    AssistantController::releaseSharedAssistantController();
}
