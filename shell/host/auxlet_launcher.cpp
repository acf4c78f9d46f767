/*
 * Shows the add-on tools in a modal window, one table row per entry of the dispatcher's list, and
 * lets the user start or close the selected one. A row and its entry point at each other, so the
 * dispatcher can refresh the row when a tool starts or ends. The selection drives the highlighting
 * and decides which buttons are enabled. The window is built once from the current list and
 * reused, so it must be discarded before that list is replaced, while the entries still exist.
 */
#include "shell/host/auxlet_launcher.h"

#include "engine/model/shell_services.h"
#include "shell/core/app_controller.h"
#include "shell/host/auxlet_dispatcher.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/window_controller.h"

#include "ui_AuxletEntryView.h"
#include "ui_AuxletLauncher.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QPalette>
#include <QPixmap>

namespace {

// Null until the window is first asked for. existingAuxletLauncherController hands it out as it
// is, so a caller can refresh an open launcher without creating one.
AuxletLauncherController* sLauncher = nullptr;

QString Tr(const char* text) { return QCoreApplication::translate("AuxletLauncher", text); }

// The selected row of the one-column table; -1 without a selection.
int SelectedRow(const QTableWidget* table)
{
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

// QLabel draws its text in the WindowText role. The palette is copied, changed and set again,
// which leaves its other colours alone.
void SetTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace

// ---- AuxletEntryController ----

AuxletEntryController::AuxletEntryController() : ui_(std::make_unique<Ui::AuxletEntryView>())
{
    // Made without a parent. The table takes it over in setCellWidget, and the destructor deletes
    // it only if that never happened.
    entryView_ = new QWidget();
    ui_->setupUi(entryView_);
}

AuxletEntryController::~AuxletEntryController()
{
    // The link is cleared only while it still points here, since a newer row may have taken the
    // entry over. The entry must still be alive at this point.
    if (owner_ && owner_->plugInViewController() == this)
        owner_->setPlugInViewController(nullptr);
    // A view the table never took goes with its row.
    if (entryView_ && !entryView_->parent())
        delete entryView_;
}

// Links entry and row in both directions before the first updateControls, which does nothing
// without an owner. The caller owns the row; the entry only points at it.
std::unique_ptr<AuxletEntryController> AuxletEntryController::newAuxletEntryControllerUsingEntry(AuxletEntry* entry)
{
    if (!entry)
        return nullptr;
    std::unique_ptr<AuxletEntryController> row(new AuxletEntryController());
    entry->setPlugInViewController(row.get());
    row->setAuxletOwner(entry);
    row->updateControls();
    row->highlightEntryText(false);
    return row;
}

QLabel* AuxletEntryController::auxletImageView() const { return ui_->auxletImageView; }
QLabel* AuxletEntryController::auxletNameText() const { return ui_->auxletNameText; }
QLabel* AuxletEntryController::auxletStatusText() const { return ui_->auxletStatusText; }
QLabel* AuxletEntryController::auxletDescriptionText() const { return ui_->auxletDescriptionText; }

// Reads everything afresh from the entry, so it has to be called after the entry's state has
// changed, as the dispatcher does when it starts or frees a tool.
void AuxletEntryController::updateControls()
{
    if (!owner_)
        return;
    ui_->auxletStatusText->setText(owner_->plugInAvailable() ? Tr("Available") : Tr("Running"));
    ui_->auxletNameText->setText(owner_->plugInName().isEmpty() ? Tr("Unknown") : owner_->plugInName());
    ui_->auxletDescriptionText->setText(owner_->plugInDescription());
    ui_->auxletImageView->setPixmap(QPixmap::fromImage(owner_->plugInPreview()));
}

void AuxletEntryController::highlightEntryText(bool highlighted)
{
    const QColor text = highlighted ? QColor(Qt::white) : QColor(Qt::black);
    // Unselected descriptions are dark grey, one third of full intensity or 85 of 255 in each
    // channel, to set them off from the black name and status.
    const QColor description = highlighted ? QColor(Qt::white) : QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3);
    SetTextColor(ui_->auxletNameText, text);
    SetTextColor(ui_->auxletStatusText, text);
    SetTextColor(ui_->auxletDescriptionText, description);
}

// ---- AuxletLauncherController ----

AuxletLauncherController* AuxletLauncherController::sharedAuxletLauncherController()
{
    if (!sLauncher)
        sLauncher = new AuxletLauncherController();
    return sLauncher;
}

AuxletLauncherController* AuxletLauncherController::existingAuxletLauncherController() { return sLauncher; }

void AuxletLauncherController::discardSharedAuxletLauncherController()
{
    delete sLauncher;
    sLauncher = nullptr;
}

AuxletLauncherController::AuxletLauncherController() : ui_(std::make_unique<Ui::AuxletLauncher>())
{
    window_ = new QDialog();
    ui_->setupUi(window_);
    awakeFromNib();
}

AuxletLauncherController::~AuxletLauncherController()
{
    // The rows first: they unlink their entries while the table still holds their views.
    rows_.clear();
    // The table and the row views it took over are children of the dialog and go with it.
    delete window_;
    if (sLauncher == this)
        sLauncher = nullptr;
}

QTableWidget* AuxletLauncherController::auxletEntryTableView() const { return ui_->auxletEntryTableView; }
QPushButton* AuxletLauncherController::launchButton() const { return ui_->launchButton; }
QPushButton* AuxletLauncherController::cancelButton() const { return ui_->cancelButton; }
QPushButton* AuxletLauncherController::closeAuxletButton() const { return ui_->closeAuxletButton; }

// Fills the table from the dispatcher's list, connects the signals and selects the first row, in
// that order, because the selection at the end relies on both earlier steps.
void AuxletLauncherController::awakeFromNib()
{
    QTableWidget* table = ui_->auxletEntryTableView;
    for (const auto& entry : AuxletDispatcher::sharedAuxletDispatcher()->pluginList()) {
        if (std::unique_ptr<AuxletEntryController> row = AuxletEntryController::newAuxletEntryControllerUsingEntry(entry.get()))
            rows_.push_back(std::move(row));
    }
    // The cells must exist before setCellWidget can put a view into them.
    table->setRowCount(static_cast<int>(rows_.size()));
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        table->setCellWidget(i, 0, rows_[i]->view());
        // The table does not fit a row to its cell widget by itself, so the height is taken from
        // the view's size hint.
        table->setRowHeight(i, rows_[i]->view()->sizeHint().height());
    }
    // Going from row 1 to row 3 turns row 1 back to black, stores 3 and turns row 3 white. The
    // range checks cover the case of no selected row, where the index is -1.
    connect(table, &QTableWidget::itemSelectionChanged, this, [this] {
        const int count = static_cast<int>(rows_.size());
        if (highlightedRow_ >= 0 && highlightedRow_ < count)
            rows_[highlightedRow_]->highlightEntryText(false);
        highlightedRow_ = SelectedRow(ui_->auxletEntryTableView);
        if (highlightedRow_ >= 0 && highlightedRow_ < count)
            rows_[highlightedRow_]->highlightEntryText(true);
        updateButtonStates();
    });
    connect(table, &QTableWidget::cellDoubleClicked, this, [this] { doubleClickLaunchAuxlet(); });
    connect(ui_->launchButton, &QPushButton::clicked, this, [this] { launchButtonChanged(); });
    connect(ui_->cancelButton, &QPushButton::clicked, this, [this] { cancelButtonChanged(); });
    connect(ui_->closeAuxletButton, &QPushButton::clicked, this, [this] { closeAuxletButtonChanged(); });
    // Both buttons start disabled because an empty list selects nothing, and updateButtonStates
    // would then never set them.
    ui_->launchButton->setEnabled(false);
    ui_->closeAuxletButton->setEnabled(false);
    // Comes after the connections, so that the selection signal highlights the row and sets the
    // buttons.
    if (!rows_.empty())
        selectRow(0);
}

// An index outside the table, such as -1, clears the selection.
void AuxletLauncherController::selectRow(int row)
{
    QTableWidget* table = ui_->auxletEntryTableView;
    if (row < 0 || row >= table->rowCount()) {
        table->clearSelection();
        return;
    }
    table->selectRow(row);
    // The current cell moves along, so that keyboard navigation goes on from the selected row.
    table->setCurrentCell(row, 0);
}

// Null without a selection, for an index beyond the rows or the list, and for a row without an
// entry. Callers can therefore use auxletOwner without checking it.
AuxletEntryController* AuxletLauncherController::selectedRowController() const
{
    const int row = SelectedRow(ui_->auxletEntryTableView);
    const auto& list = AuxletDispatcher::sharedAuxletDispatcher()->pluginList();
    if (row < 0 || row >= static_cast<int>(rows_.size()) || row >= static_cast<int>(list.size()))
        return nullptr;
    return rows_[row]->auxletOwner() ? rows_[row].get() : nullptr;
}

int AuxletLauncherController::runModal() { return RunAuxletLauncherWindow(window_); }

void AuxletLauncherController::launchButtonChanged()
{
    AuxletEntryController* row = selectedRowController();
    if (!row)
        return;
    AuxletEntry* entry = row->auxletOwner();
    // When the start fails the window stays open with its selection, so another tool can be
    // chosen.
    if (!LaunchAuxletForDocument(entry->plugInID()))
        return;
    window_->done(1);
    window_->hide();
    // The window is kept for the next time, so its buttons and the row must already show the tool
    // as running.
    updateButtonStates();
    row->updateControls();
}

void AuxletLauncherController::doubleClickLaunchAuxlet()
{
    AuxletEntryController* row = selectedRowController();
    // The launch button is disabled for a running tool but a double click still arrives, so
    // availability is checked here.
    if (row && row->auxletOwner()->plugInAvailable())
        launchButtonChanged();
}

// Ends the modal run with -1, where a successful launch ends it with 1.
void AuxletLauncherController::cancelButtonChanged() { window_->done(-1); }

void AuxletLauncherController::closeAuxletButtonChanged()
{
    AuxletEntryController* row = selectedRowController();
    if (!row)
        return;
    AuxletEntry* entry = row->auxletOwner();
    AlertRequest request;
    request.message = Tr("Are you sure you want to close '%1'?").arg(entry->plugInName()).toStdString();
    request.informative = Tr("You will lose all unsaved settings in this Auxlet if you choose to close it.").toStdString();
    request.buttons = {Tr("Close Auxlet").toStdString(), Tr("Cancel").toStdString()};
    // The answer is the index in request.buttons: 0 is "Close Auxlet", and any other answer keeps
    // the tool running.
    if (gShellServices.Alert(request) != 0)
        return;
    // Read after the alert, because the tool may have ended while the question was open. The owner
    // is then null, no sheet is looked for and the forced quit returns at once.
    DocumentModel* owner = entry->plugInOwnerDocument();
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    if (QDVDocument* document = documents && owner ? documents->documentForModel(owner) : nullptr) {
        if (QDVWindowController* window = document->windowController())
            window->endAuxletProgressSheet();
    }
    // Frees the entry as well, which refreshes this window's row and buttons. It does not bring
    // the panels back, so that follows here.
    AuxletDispatcher::sharedAuxletDispatcher()->forceQuitAuxletOwnedByDocument(owner);
    if (AppController* app = AppController::sharedAppController())
        app->restoreAllVisiblePanels();
}

// Exactly one of launching and closing can apply to a tool. Without a selected row the buttons
// stay as they are.
void AuxletLauncherController::updateButtonStates()
{
    AuxletEntryController* row = selectedRowController();
    if (!row)
        return;
    const AuxletEntry* entry = row->auxletOwner();
    if (entry->plugInAvailable()) {
        ui_->launchButton->setEnabled(true);
        ui_->closeAuxletButton->setEnabled(false);
    } else {
        ui_->launchButton->setEnabled(false);
        // The photo tool runs inside the host and has no process to ask to close, so while it is
        // running both buttons are disabled.
        ui_->closeAuxletButton->setEnabled(entry->plugInID() != kPhotoViewAuxletID);
    }
}
