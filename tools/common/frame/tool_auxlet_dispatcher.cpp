/*
 * Keeps one dispatcher, which holds the list of add-on tools, and one launcher window that shows
 * that list, both built on first use. A launch looks up an entry, writes an exchange file, starts
 * the tool's program and then locks the entry to the current document. Releasing the lock clears
 * that owner again, and both steps refresh the launcher if it exists. The free functions near the
 * end adapt these calls to plain function pointers, which the last function puts into the core's
 * seams.
 */
#include "tools/common/frame/tool_auxlet_dispatcher.h"

#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/model/document.h"
#include "engine/model/shell_services.h"
#include "shell/core/app_controller.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/window_controller.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

#include "ui_AuxletLauncher.h"

namespace {

// Both live to the end of the program unless reset.
ToolAuxletDispatcher* sDispatcher = nullptr;
ToolAuxletLauncherController* sLauncher = nullptr;

// The context has to match the one the window's strings are filed under; a text without a
// translation comes back unchanged.
QString Tr(const char* text) { return QCoreApplication::translate("AuxletLauncherController", text); }

}  // namespace

// ---- ToolAuxletDispatcher ----

ToolAuxletDispatcher* ToolAuxletDispatcher::sharedAuxletDispatcher()
{
    if (!sDispatcher)
        sDispatcher = new ToolAuxletDispatcher();
    return sDispatcher;
}

// The launcher goes first, because its rows describe entries the dispatcher owns.
void ToolAuxletDispatcher::resetSharedAuxletDispatcher()
{
    ToolAuxletLauncherController::discardSharedAuxletLauncherController();
    delete sDispatcher;
    sDispatcher = nullptr;
}

std::vector<int32_t> ToolAuxletDispatcher::pluginIDs() const { return AuxletListIDs(pluginList_); }

AuxletEntry* ToolAuxletDispatcher::auxletEntryForID(int32_t toolID) const
{
    return FindAuxletEntryForID(pluginList_, toolID);
}

AuxletEntry* ToolAuxletDispatcher::auxletEntryForDocument(const DocumentModel* model) const
{
    return FindAuxletEntryForDocument(pluginList_, model);
}

void ToolAuxletDispatcher::buildAuxletList()
{
    // The launcher's rows show the entries of the list they were built for.
    ToolAuxletLauncherController::discardSharedAuxletLauncherController();
    // The assignment frees the old entries, so an AuxletEntry pointer obtained before it dangles,
    // and the locks those entries held are gone.
    pluginList_ = ReadAuxletDescriptors();
}

void KeepLiveViewForLaunch() {}

void CloseLiveViewForLaunch()
{
    // Asks for the existing controller only, so a launch does not create a 3D view just to close
    // it.
    if (LiveViewController* liveView = LiveViewController::existingLiveViewController()) {
        if (QWidget* window = liveView->window())
            window->close();
    }
}

// Constant initialization gives the slot its default before any dynamic initializer runs.
constinit Replaceable<void()> PrepareToolLaunch(&KeepLiveViewForLaunch);

// The entry is locked only after every step that can fail, so a failed launch leaves its
// availability and owner as they were. PrepareToolLaunch has already run by then and is not
// undone.
bool ToolAuxletDispatcher::launchAuxlet(AuxletEntry* entry)
{
    if (!entry)
        return false;
    PrepareToolLaunch();
    if (entry->plugInID() != kPhotoViewAuxletID) {
        // The file is written before the process starts, so the tool finds it complete. With no
        // path or a failed write nothing is started.
        const std::optional<std::filesystem::path> exchange =
            PlugInExchangeFilePath(entry->plugInAppleAppID().toStdString());
        if (!exchange || !PlugInFileWrite(exchange->c_str(), entry->plugInID(), entry->plugInMinFileVer(),
                                          entry->plugInFileVer()))
            return false;
        // The process gets no arguments and runs on independently of this program; true means only
        // that it started.
        if (!QProcess::startDetached(QFile::decodeName(entry->plugInEXE().c_str()), {}))
            return false;
    }
    entry->setPlugInAvailable(false);
    entry->setPlugInOwnerDocument(gCurDocument);
    // The existing launcher is asked for, here and on release, so that changing a lock does not
    // build a window.
    if (ToolAuxletLauncherController* launcher = ToolAuxletLauncherController::existingAuxletLauncherController())
        launcher->reloadEntries();
    return true;
}

void ToolAuxletDispatcher::forceQuitAuxletOwnedByDocument(const DocumentModel* model)
{
    // A released entry has a null owner, so a null model would match free entries in the loop
    // below.
    if (!model)
        return;
    // Visits the whole list, since one document can own several entries. Releasing changes the
    // entries but not the list, so the iteration stays valid.
    for (const auto& entry : pluginList_) {
        if (entry->plugInOwnerDocument() == model)
            releaseLockForAuxlet(entry.get());
    }
}

void ToolAuxletDispatcher::releaseLockForAuxlet(AuxletEntry* entry)
{
    if (!entry)
        return;
    entry->setPlugInAvailable(true);
    entry->setPlugInOwnerDocument(nullptr);
    if (ToolAuxletLauncherController* launcher = ToolAuxletLauncherController::existingAuxletLauncherController())
        launcher->reloadEntries();
}

// Frees just the one entry the lookup returns; when there is none, the null passes on to
// releaseLockForAuxlet, which ignores it.
void ToolAuxletDispatcher::releaseLockForAuxletOwnedByDocument(const DocumentModel* model)
{
    releaseLockForAuxlet(auxletEntryForDocument(model));
}

void ToolAuxletDispatcher::auxletDidLaunch(const AuxletNotification&) {}

// ---- ToolAuxletLauncherController ----

ToolAuxletLauncherController* ToolAuxletLauncherController::sharedAuxletLauncherController()
{
    if (!sLauncher)
        sLauncher = new ToolAuxletLauncherController();
    return sLauncher;
}

ToolAuxletLauncherController* ToolAuxletLauncherController::existingAuxletLauncherController() { return sLauncher; }

void ToolAuxletLauncherController::discardSharedAuxletLauncherController()
{
    delete sLauncher;
    sLauncher = nullptr;
}

ToolAuxletLauncherController::ToolAuxletLauncherController() : ui_(std::make_unique<Ui::AuxletLauncher>())
{
    // The dialog has no parent, so the destructor must delete it. setupUi has to run before
    // awakeFromNib, which uses the widgets it creates.
    window_ = new QDialog();
    ui_->setupUi(window_);
    awakeFromNib();
}

ToolAuxletLauncherController::~ToolAuxletLauncherController()
{
    delete window_;
    // Clears the shared pointer however the launcher is deleted, so
    // existingAuxletLauncherController does not return a dead object.
    if (sLauncher == this)
        sLauncher = nullptr;
}

QTableWidget* ToolAuxletLauncherController::auxletEntryTableView() const { return ui_->auxletEntryTableView; }
QPushButton* ToolAuxletLauncherController::launchButton() const { return ui_->launchButton; }
QPushButton* ToolAuxletLauncherController::cancelButton() const { return ui_->cancelButton; }
QPushButton* ToolAuxletLauncherController::closeAuxletButton() const { return ui_->closeAuxletButton; }

void ToolAuxletLauncherController::awakeFromNib()
{
    // No first row is highlighted and a double click starts nothing.
    reloadEntries();
    connect(ui_->launchButton, &QPushButton::clicked, this, [this] { launchButtonChanged(); });
    connect(ui_->cancelButton, &QPushButton::clicked, this, [this] { cancelButtonChanged(); });
    connect(ui_->closeAuxletButton, &QPushButton::clicked, this, [this] { closeAuxletButtonChanged(); });
}

// Rebuilds every row from the list, with row i showing entry i. The table owns the items:
// clearContents deletes the old ones but keeps the headers, and setItem takes over the new ones.
void ToolAuxletLauncherController::reloadEntries()
{
    QTableWidget* table = ui_->auxletEntryTableView;
    const auto& list = ToolAuxletDispatcher::sharedAuxletDispatcher()->pluginList();
    table->clearContents();
    table->setRowCount(static_cast<int>(list.size()));
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const AuxletEntry& entry = *list[static_cast<std::size_t>(i)];
        // "Running" means locked: with two entries of which the second was launched, row 0 reads
        // "Available" and row 1 "Running".
        const QString status = entry.plugInAvailable() ? Tr("Available") : Tr("Running");
        table->setItem(i, 0, new QTableWidgetItem(entry.plugInName() + QStringLiteral("\n") + status));
    }
}

int ToolAuxletLauncherController::runModal() { return RunAuxletLauncherWindow(window_); }

void ToolAuxletLauncherController::launchButtonChanged() {}

void ToolAuxletLauncherController::closeAuxletButtonChanged() {}

// The code -1 differs from QDialog's own Rejected (0) and Accepted (1), so Cancel can be told from
// an ordinary dismissal.
void ToolAuxletLauncherController::cancelButtonChanged() { window_->done(-1); }

// ---- the core's entries ----

namespace {

ToolAuxletDispatcher* Dispatcher() { return ToolAuxletDispatcher::sharedAuxletDispatcher(); }

// Returns copies, so the caller holds no pointer into a list that may be rebuilt.
std::optional<AuxletEntryInfo> EntryInfoForID(int32_t toolID)
{
    const AuxletEntry* entry = Dispatcher()->auxletEntryForID(toolID);
    if (!entry)
        return std::nullopt;
    return AuxletEntryInfo{entry->plugInName().toStdString(), entry->plugInAvailable()};
}

// An unknown ID gives a null entry, which launchAuxlet answers with false.
bool LaunchWithID(int32_t toolID) { return Dispatcher()->launchAuxlet(Dispatcher()->auxletEntryForID(toolID)); }

bool OwnsDocument(const DocumentModel* model) { return Dispatcher()->auxletEntryForDocument(model) != nullptr; }

void ForceQuitOwnerOf(const DocumentModel* model) { Dispatcher()->forceQuitAuxletOwnedByDocument(model); }

void ReleaseLockOf(const DocumentModel* model) { Dispatcher()->releaseLockForAuxletOwnedByDocument(model); }

void ShowLauncher() { ToolAuxletLauncherController::sharedAuxletLauncherController()->runModal(); }

std::vector<int32_t> PluginIDs() { return Dispatcher()->pluginIDs(); }

void ClosePanels()
{
    if (AppController* app = AppController::sharedAppController())
        app->closeVisiblePanelsAndSaveState();
}

// The sheet needs a known entry and a main window; the tool that runs in-process gets none.
void BeginProgressSheet(int32_t toolID)
{
    const AuxletEntry* entry = Dispatcher()->auxletEntryForID(toolID);
    AppController* app = AppController::sharedAppController();
    QDVWindowController* window = app ? app->mainWindowController() : nullptr;
    if (entry && window && toolID != kPhotoViewAuxletID)
        window->beginAuxletProgressSheet(entry->plugInName());
}

}  // namespace

// Stores function addresses only; the dispatcher is not created until one of these functions is
// called.
void InstallToolAuxletDispatcher()
{
    gPlanClickSeams.AuxletEntryForID = &EntryInfoForID;
    gPlanClickSeams.LaunchAuxlet = &LaunchWithID;
    gPlanClickSeams.CloseVisiblePanelsAndSaveState = &ClosePanels;
    gPlanClickSeams.BeginAuxletProgressSheet = &BeginProgressSheet;
    gPlanClickSeams.AuxletOwnsDocument = &OwnsDocument;
    gPlanClickSeams.ForceQuitAuxletOwnedByDocument = &ForceQuitOwnerOf;
    gPlanClickSeams.ReleaseLockForAuxletOwnedByDocument = &ReleaseLockOf;
    gPlanClickSeams.ShowAuxletLauncherWindow = &ShowLauncher;
    gShellServices.AuxletPluginIDs = &PluginIDs;
}
