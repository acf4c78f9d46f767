/*
 * Runs the add-on tools as separate processes that work on a copy of the design and hand it back
 * through an exchange file. A launch writes that file, starts the program and marks the tool's
 * entry with its owner document and process id; those marks are the lock, and later steps find the
 * run through them. A run ends by a closing notification, a forced quit or the watch timer
 * noticing that the process is gone, and these paths meet in releaseLockForAuxlet. Results are
 * merged only after the owner document is current again. InstallAuxletDispatcher hands the core
 * plain functions that lead here.
 */
#include "shell/host/auxlet_dispatcher.h"

#include "engine/construct3d/scene_build.h"
#include "engine/fileformats/exchange_layout.h"
#include "engine/fileformats/exchange_read_result.h"
#include "engine/fileformats/exchange_write.h"
#include "engine/fileformats/terrain_file.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/document_lists.h"
#include "engine/model/groups_floors.h"
#include "engine/model/hooks.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "engine/model/render_flags.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/shell_services.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/transforms.h"
#include "platform/session.h"
#include "shell/core/app_controller.h"
#include "shell/host/auxlet_launcher.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/window_controller.h"
#include "toollink/auxlet_link.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {

// Null when there is no documents controller or no model, so callers can pass an entry's owner
// straight in even if it is already cleared.
QDVDocument* OpenDocumentOf(const DocumentModel* model)
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    return documents && model ? documents->documentForModel(model) : nullptr;
}

// Close requests carry this number and closing notifications are compared with it, so both must
// take it from here. Without an app controller it comes from the platform's session directly.
long SessionOfHost()
{
    AppController* app = AppController::sharedAppController();
    return app ? app->sessionID() : SessionID();
}

void RestorePanels()
{
    if (AppController* app = AppController::sharedAppController())
        app->restoreAllVisiblePanels();
}

void CloseLiveViewWindow()
{
    if (LiveViewController* liveView = LiveViewController::existingLiveViewController()) {
        if (liveView->isVisible())
            liveView->window()->close();
    }
}

// The professional-edition object tool gets its object alone, selected and in
// the middle of the plan; answers whether there was one.
bool CentreFgProObjectForExchange()
{
    // Reset first, so that a search that finds nothing leaves a zero point and not the centre from
    // an earlier launch.
    gFgProObjectCenter = FloatPoint{};
    Layer* layers = gCurDocument->itsLayers;
    // The lookup relies on the selection, so it has to come before everything is deselected.
    Objex* found = GetFirstSelectedFgObject(true);
    SelectAllLayers(layers, kDeselect, 0);
    if (!found)
        return false;
    // A part of a larger object stands for the whole: the topmost object is selected and moved. An
    // object without a root is its own.
    Objex* root = GetRootObject(found);
    if (!root)
        root = found;
    SelectObj(root, kSelect, 0);
    UpdateObjectBounds(root);
    const Float3DRect& b = root->bounds3D;
    // The midpoint of the bounds in plan, taken before the move so that the object can be put back
    // later. With left 100, right 300, back 40 and front 80 it is (200, 60).
    gFgProObjectCenter = FloatPoint{(b.floatLeft + b.floatRight) / 2.0f, (b.floatBack + b.floatFront) / 2.0f};
    FloatRect moved;
    CenterObjects(true, &moved);
    // The move made the bounds stale, and the exchange file is written right after this.
    UpdateObjectBounds(root);
    return true;
}

// The values of a closing notification that the design takes: the sun
// tool's lighting (a value that is missing or not finite is left out) and
// the terrain tool's file (a text only).
ToolResultValues ResultValues(const QVariantMap& info)
{
    ToolResultValues values;
    values.sunLotAngle = AuxletUserInfoNumber(info, AuxDictZLVSunLotAngleKey);
    values.sunOverheadAngle = AuxletUserInfoNumber(info, AuxDictZLVSunOverheadAngleKey);
    values.adjustBackgroundLight = AuxletUserInfoNumber(info, AuxDictZLVAdjustBkgLightKey);
    values.sceneBrightness = AuxletUserInfoNumber(info, AuxDictZLVSceneBrightnessKey);
    values.sunBrightness = AuxletUserInfoNumber(info, AuxDictZLVSunBrightnessKey);
    values.shadingIntensity = AuxletUserInfoNumber(info, AuxDictZLVShadingIntensityKey);
    // The type is checked because QVariant would turn a number into text as well, and 5 would then
    // become a file called "5".
    const auto found = info.constFind(QString::fromLatin1(AuxDictTopographyKey));
    if (found != info.constEnd() && found.value().metaType().id() == QMetaType::QString) {
        const QByteArray path = QFile::encodeName(found.value().toString());
        values.terrainFilePath = std::string(path.constData(), static_cast<std::size_t>(path.size()));
    }
    return values;
}

}  // namespace

// ---- AuxletDispatcher ----

namespace {
// Lives to the end of the program unless reset: entries are reached from the
// rows of the launcher and from bus messages still queued at the end.
AuxletDispatcher* sDispatcher = nullptr;
}  // namespace

AuxletDispatcher* AuxletDispatcher::sharedAuxletDispatcher()
{
    if (!sDispatcher)
        sDispatcher = new AuxletDispatcher();
    return sDispatcher;
}

void AuxletDispatcher::resetSharedAuxletDispatcher()
{
    // The launcher's rows point at the entries.
    AuxletLauncherController::discardSharedAuxletLauncherController();
    delete sDispatcher;
    sDispatcher = nullptr;
}

AuxletDispatcher::AuxletDispatcher() = default;
AuxletDispatcher::~AuxletDispatcher() = default;

// Owner, process id and availability live in the entries, so the marks of a run in progress go
// with the old list.
void AuxletDispatcher::buildPluginList()
{
    // The launcher's rows point at the entries of the list they were built for.
    AuxletLauncherController::discardSharedAuxletLauncherController();
    // The counts are keyed by entry address, and a new entry may get the address of an old one.
    goneLooks_.clear();
    pluginList_ = ReadAuxletDescriptors();
}

// The entry belongs to the caller and is not added to the list.
std::unique_ptr<AuxletEntry> AuxletDispatcher::createAuxletEntryWithContentsAtPath(const char* path,
                                                                                   int32_t fileVersion,
                                                                                   int32_t minFileVersion) const
{
    return CreateAuxletEntryWithContentsAtPath(path, fileVersion, minFileVersion);
}

std::vector<int32_t> AuxletDispatcher::pluginIDs() const { return AuxletListIDs(pluginList_); }

AuxletEntry* AuxletDispatcher::auxletEntryForID(int32_t toolID) const
{
    return FindAuxletEntryForID(pluginList_, toolID);
}

AuxletEntry* AuxletDispatcher::auxletEntryForDocument(const DocumentModel* model) const
{
    return FindAuxletEntryForDocument(pluginList_, model);
}

// Notifications name the document only by number, hence this search beside the one by model. Free
// entries have no owner and are passed over; the first match in list order wins.
AuxletEntry* AuxletDispatcher::auxletEntryForDocumentID(int32_t documentID) const
{
    for (const auto& entry : pluginList_) {
        if (entry->plugInOwnerDocument() && entry->plugInOwnerDocument()->itsDocID == documentID)
            return entry.get();
    }
    return nullptr;
}

// Order matters here: exchange file first, then the process, and the entry is marked only once the
// process has started. A false return therefore leaves the entry as it was.
bool AuxletDispatcher::launchAuxlet(AuxletEntry* entry)
{
    if (!entry || !gCurDocument)
        return false;
    CloseLiveViewWindow();
    // The photo tool has no exchange file and no process of its own. Process id 0 makes the watch
    // pass it over and keeps closing notifications from matching it.
    if (entry->plugInID() == kPhotoViewAuxletID) {
        entry->setPlugInAvailable(false);
        entry->setPlugInOwnerDocument(gCurDocument);
        entry->setPlugInProcessID(0);
        return true;
    }
    // The path follows from the tool's application identifier, and the result is later read from
    // the path made the same way.
    const std::optional<std::filesystem::path> exchange =
        PlugInExchangeFilePath(entry->plugInAppleAppID().toStdString());
    if (!exchange)
        return false;

    bool centred = false;
    if (entry->plugInID() == kFgProAuxletID) {
        centred = CentreFgProObjectForExchange();
        // Stays set while the file is written and the process started; both ways out below clear
        // it.
        gLaunchingFgPro = true;
    }
    const bool written = PlugInFileWrite(exchange->c_str(), entry->plugInID(), entry->plugInMinFileVer(),
                                         entry->plugInFileVer());
    // The object was centred only for the file. It goes back before the results are checked, so a
    // failed write or a missing program does not leave it moved in the design.
    if (centred)
        MoveSelectionToFgProObjectCenter();
    const QFileInfo program(QFile::decodeName(entry->plugInEXE().c_str()));
    // Both tests are needed, since a folder can carry the executable permission too.
    if (!written || !program.isFile() || !program.isExecutable()) {
        gLaunchingFgPro = false;
        return false;
    }

    // The tool obeys close requests only from this host.
    QProcess process;
    // An absolute path keeps the start independent of the working folder and of a search through
    // PATH.
    process.setProgram(program.absoluteFilePath());
    // setProcessEnvironment replaces the whole environment, so the host's own is copied and the
    // bus name added; with the bus name alone the tool would lose PATH and the display settings.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kAuxletHostBusNameVariable), AuxletBusName());
    process.setProcessEnvironment(environment);
    qint64 pid = 0;
    // A detached process outlives this QProcess object and sends it no finished signal, which is
    // why the watch has to poll by process id.
    const bool started = process.startDetached(&pid);
    if (started) {
        // From here the tool counts as taken. The process id is also what the sender of a closing
        // notification is checked against.
        entry->setPlugInAvailable(false);
        entry->setPlugInOwnerDocument(gCurDocument);
        entry->setPlugInProcessID(pid);
        if (AuxletEntryController* row = entry->plugInViewController())
            row->updateControls();
        startWatching();
    }
    gLaunchingFgPro = false;
    return started;
}

// The timer is made once and reused. It is started only when idle, because start on a running
// timer begins its interval anew and would delay looks at tools already running.
void AuxletDispatcher::startWatching()
{
    if (!watch_) {
        watch_ = std::make_unique<QTimer>();
        watch_->setInterval(kWatchIntervalMs);
        QObject::connect(watch_.get(), &QTimer::timeout, [this] { watchRunningAuxlets(); });
    }
    if (!watch_->isActive())
        watch_->start();
}

// One look at the started processes. Entries still there have their count cleared, missing ones
// are counted up, and those that reach kGoneLooks are given a verdict through the event queue.
void AuxletDispatcher::watchRunningAuxlets()
{
    std::vector<AuxletEntry*> quit;
    bool running = false;
    for (const auto& entry : pluginList_) {
        const int64_t pid = entry->plugInProcessID();
        // Three cases need no count: a free entry, a run without a process, and a process still
        // alive. Erasing the count makes only looks in a row add up.
        if (entry->plugInAvailable() || pid <= 0 || ProcessIsRunning(pid)) {
            goneLooks_.erase(entry.get());
            // Only a living process keeps the timer going; free entries and the photo tool do not.
            running = running || (!entry->plugInAvailable() && pid > 0);
            continue;
        }
        // A new count starts at 0, so with four looks the first three misses only keep the watch
        // going and the fourth, about 750 ms after the first, puts the entry in the list.
        if (++goneLooks_[entry.get()] >= kGoneLooks)
            quit.push_back(entry.get());
        else
            running = true;
    }
    // Entries given up on no longer count as running. The next launch starts the timer again.
    if (!running && watch_)
        watch_->stop();
    if (quit.empty())
        return;
    // A busy machine can hold a tool's last notification back past the
    // looks: after one round trip to the bus it is queued ahead of the
    // verdict, which a notification that came in the meantime cancels.
    std::vector<int32_t> ids;
    // Identifiers are kept instead of pointers, since the list may be rebuilt before the queued
    // call runs; an identifier no longer found gives null, which auxletQuitUnexpectedly accepts.
    for (AuxletEntry* entry : quit)
        ids.push_back(entry->plugInID());
    SyncWithSessionBus();
    // The timer is the context object: Qt drops the queued call when the timer is destroyed, so it
    // cannot run on a deleted dispatcher.
    QMetaObject::invokeMethod(
        watch_.get(),
        [this, ids] {
            for (int32_t id : ids)
                auxletQuitUnexpectedly(auxletEntryForID(id));
        },
        Qt::QueuedConnection);
}

void AuxletDispatcher::auxletQuitUnexpectedly(AuxletEntry* entry)
{
    // An entry that is free again was closed by a notification handled before this call, or by an
    // earlier verdict on the same run, and needs no alert.
    if (!entry || entry->plugInAvailable())
        return;
    const std::string name = entry->plugInName().toStdString();
    // The run ends before the alert appears, so the sheet is gone and the tool can be started
    // again while the message is up.
    endRunUnchanged(entry);
    AlertRequest alert;
    alert.message = QCoreApplication::translate("AuxletDispatcher", "'%1' quit unexpectedly.")
                        .arg(QString::fromStdString(name))
                        .toStdString();
    alert.informative =
        QCoreApplication::translate("AuxletDispatcher", "The design was not changed.").toStdString();
    alert.buttons = {QCoreApplication::translate("AuxletDispatcher", "OK").toStdString()};
    alert.sheet = true;
    gShellServices.Alert(alert);
}

bool AuxletDispatcher::launchAuxletWithID(int32_t toolID) { return launchAuxlet(auxletEntryForID(toolID)); }

// The one place where a run's marks are cleared. It neither tells the tool to quit nor touches the
// sheet or the panels; callers see to those.
void AuxletDispatcher::releaseLockForAuxlet(AuxletEntry* entry)
{
    if (!entry)
        return;
    // A leftover count would carry over to the tool's next run: starting at 3, a single missed
    // look would end it.
    goneLooks_.erase(entry);
    entry->setPlugInAvailable(true);
    entry->setPlugInOwnerDocument(nullptr);
    entry->setPlugInProcessID(0);
    if (AuxletEntryController* row = entry->plugInViewController())
        row->updateControls();
    // The existing launcher is asked for, so freeing a tool does not create the window just to
    // refresh its buttons.
    if (AuxletLauncherController* launcher = AuxletLauncherController::existingAuxletLauncherController())
        launcher->updateButtonStates();
}

void AuxletDispatcher::releaseLockForAuxletOwnedByDocument(const DocumentModel* model)
{
    releaseLockForAuxlet(auxletEntryForDocument(model));
}

void AuxletDispatcher::forceQuitAuxletOwnedByDocument(const DocumentModel* model)
{
    // Free entries have a null owner, so a null model would match them and post close requests for
    // tools that are not running.
    if (!model)
        return;
    for (const auto& entry : pluginList_) {
        if (entry->plugInOwnerDocument() != model)
            continue;
        // The lock is freed without waiting for an answer. A closing notification the tool still
        // sends finds no entry with its process id and is ignored, so its result is not merged.
        PostAuxletNotification(QString::fromLatin1(kAuxletHubReqClose),
                               AuxletUserInfo(entry->plugInID(), static_cast<int32_t>(SessionOfHost()),
                                              model->itsDocID));
        releaseLockForAuxlet(entry.get());
    }
}

// The listener is made once; a later call only asks it to listen again.
bool AuxletDispatcher::registerAllServerObservers()
{
    if (!listener_)
        listener_ = std::make_unique<AuxletNotificationListener>(
            [this](const AuxletNotification& notification) { receive(notification); });
    return listener_->listen();
}

void AuxletDispatcher::receive(const AuxletNotification& notification)
{
    if (notification.name == QLatin1String(kAuxletClosingUpdate))
        auxletDidCloseUpdate(notification);
    else if (notification.name == QLatin1String(kAuxletClosingNoUpdate))
        auxletDidCloseNoUpdate(notification);
}

// The values in the message are compared first and the sending process last. Failing any check
// gives null, and the caller then does nothing.
AuxletEntry* AuxletDispatcher::entryForClosingNotification(const AuxletNotification& notification)
{
    const QVariantMap& info = notification.userInfo;
    if (AuxletUserInfoLong(info, AuxDictUserIDKey) != static_cast<int32_t>(SessionOfHost()))
        return nullptr;
    AuxletEntry* entry = auxletEntryForDocumentID(AuxletUserInfoLong(info, AuxDictDocumentIDKey));
    // A process id of 0 marks a run inside the host, which has no process that could send a
    // notification.
    if (!entry || entry->plugInID() != AuxletUserInfoLong(info, AuxDictAuxletIDKey) || entry->plugInProcessID() <= 0)
        return nullptr;
    // Without a listener the sender cannot be resolved, and an unknown sender is refused like a
    // wrong one.
    const std::optional<int64_t> sender =
        listener_ ? listener_->senderProcessID(notification.sender) : std::optional<int64_t>();
    if (!sender || *sender != entry->plugInProcessID())
        return nullptr;
    return entry;
}

void AuxletDispatcher::auxletDidCloseUpdate(const AuxletNotification& notification)
{
    if (AuxletEntry* entry = entryForClosingNotification(notification))
        auxletDidCloseUpdateForEntry(entry, notification.userInfo);
}

void AuxletDispatcher::auxletDidCloseUpdateForEntry(AuxletEntry* entry, const QVariantMap& userInfo)
{
    // Read before the release below, which clears the owner. An entry already free has none, so a
    // second update for the same run does nothing.
    DocumentModel* owner = entry ? entry->plugInOwnerDocument() : nullptr;
    if (!owner)
        return;
    QDVDocument* document = OpenDocumentOf(owner);
    QDVWindowController* window = document ? document->windowController() : nullptr;
    if (window)
        window->endAuxletProgressSheet();
    const std::string bundle = entry->plugInAppleAppID().toStdString();
    const int32_t toolID = entry->plugInID();
    const std::string undoName = entry->plugInName().toStdString();
    // Freed before the merge, so that the early return and a failed merge leave the tool available
    // too.
    releaseLockForAuxlet(entry);
    DeleteAllCachedCustomTextures();

    // The result belongs to the document the tool worked for: it comes to
    // the front before anything of it is read. (Without documents of the
    // shell, as in a benchmark, the model is taken as it is.)
    if (!document && QDVDocumentController::sharedDocumentController()) {
        // The shell has no document for the owner any more, so the result is dropped and only the
        // panels come back.
        RestorePanels();
        return;
    }
    if (gCurDocument != owner) {
        if (window)
            window->showWindow();
        // Set here even after showWindow, because the owner may have no window and the merge must
        // still work on the right document.
        gCurDocument = owner;
    }
    if (owner->itsDocState) {
        // Without the exchange folder there is no result to read.
        const std::filesystem::path exchange = PlugInExchangeFilePath(bundle).value_or(std::filesystem::path());
        const ToolResultMerge merge = MergeToolResult(owner, exchange, toolID, undoName.c_str(), ResultValues(userInfo));
        // The plan view is reset only for new terrain, and the refresh below happens only if
        // something was merged.
        if (merge.terrainStored && window)
            Win32EventHandler::sharedEventHandler()->resetPlanView();
        if (merge.merged)
            gShellServices.Refresh();
        UpdateSelectionState40Controls(&owner->itsDocState->elevationSelectionState);
    }
    RestorePanels();
}

void AuxletDispatcher::auxletDidCloseNoUpdate(const AuxletNotification& notification)
{
    if (AuxletEntry* entry = entryForClosingNotification(notification))
        endRunUnchanged(entry);
}

// Shared by the closing without an update and the unexpected quit. The entry must not be null.
void AuxletDispatcher::endRunUnchanged(AuxletEntry* entry)
{
    // The window is found through the owner, so the sheet has to come down before the release
    // clears it.
    if (QDVDocument* document = OpenDocumentOf(entry->plugInOwnerDocument())) {
        if (QDVWindowController* window = document->windowController())
            window->endAuxletProgressSheet();
    }
    releaseLockForAuxlet(entry);
    DeleteAllCachedCustomTextures();
    RestorePanels();
}

// ---- the plan view's entries ----

namespace {

// Hands out copies of the name and the availability, so the core holds no pointer into a list that
// may be rebuilt. Nothing is returned for an unknown tool.
std::optional<AuxletEntryInfo> EntryInfoForID(int32_t toolID)
{
    const AuxletEntry* entry = AuxletDispatcher::sharedAuxletDispatcher()->auxletEntryForID(toolID);
    if (!entry)
        return std::nullopt;
    return AuxletEntryInfo{entry->plugInName().toStdString(), entry->plugInAvailable()};
}

bool LaunchWithID(int32_t toolID) { return AuxletDispatcher::sharedAuxletDispatcher()->launchAuxletWithID(toolID); }

bool OwnsDocument(const DocumentModel* model)
{
    return AuxletDispatcher::sharedAuxletDispatcher()->auxletEntryForDocument(model) != nullptr;
}

void ForceQuitOwnerOf(const DocumentModel* model)
{
    AuxletDispatcher::sharedAuxletDispatcher()->forceQuitAuxletOwnedByDocument(model);
}

void ReleaseLockOf(const DocumentModel* model)
{
    AuxletDispatcher::sharedAuxletDispatcher()->releaseLockForAuxletOwnedByDocument(model);
}

// The launcher runs modally; the main window is redrawn after.
void ShowLauncher()
{
    // runModal returns only after the window has closed, and the main window is looked up then,
    // not before.
    AuxletLauncherController::sharedAuxletLauncherController()->runModal();
    AppController* app = AppController::sharedAppController();
    if (QDVWindowController* controller = app ? app->mainWindowController() : nullptr)
        controller->refreshDocumentVisibleView();
}

std::vector<int32_t> PluginIDs() { return AuxletDispatcher::sharedAuxletDispatcher()->pluginIDs(); }

void ClosePanels()
{
    if (AppController* app = AppController::sharedAppController())
        app->closeVisiblePanelsAndSaveState();
}

void BeginProgressSheet(int32_t toolID)
{
    // The photo tool runs inside the host: its image panel, not a sheet.
    if (toolID == kPhotoViewAuxletID) {
        AppController* app = AppController::sharedAppController();
        if (QDVDocumentView* view = app ? app->mainWindowDocumentView() : nullptr)
            view->launchPhotoView();
        return;
    }
    // The sheet goes on the main window, so the tool's document should be the one in front. An
    // unknown tool or a missing window means no sheet.
    const AuxletEntry* entry = AuxletDispatcher::sharedAuxletDispatcher()->auxletEntryForID(toolID);
    AppController* app = AppController::sharedAppController();
    QDVWindowController* window = app ? app->mainWindowController() : nullptr;
    if (entry && window)
        window->beginAuxletProgressSheet(entry->plugInName());
}

}  // namespace

// The functions fetch the shared dispatcher, launcher or app controller when they are called, so
// this wiring stays good after resetSharedAuxletDispatcher.
void InstallAuxletDispatcher()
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
