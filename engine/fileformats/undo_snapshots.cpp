#include "engine/fileformats/undo_snapshots.h"

#include "engine/fileformats/byte_stream.h"
#include "engine/fileformats/cabinet_file.h"
#include "engine/fileformats/document_file.h"
#include "engine/fileformats/terrain_file.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/file_format_hooks.h"
#include "engine/model/globals.h"
#include "engine/model/localized.h"
#include "engine/model/objects.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection_summary.h"
#include "engine/model/shell_services.h"
#include "engine/model/support_folders.h"
#include "engine/model/top_level_commands.h"
#include "platform/numbers.h"
#include "platform/session.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

uint8_t gUndoActive = 1;
int32_t gUndoLevels = 200;

constinit Replaceable<int(const char*)> StoreUndo(&HostStoreUndo);
constinit Replaceable<void()> DoUndo(&HostDoUndo);
constinit Replaceable<void()> DoRedo(&HostDoRedo);
constinit Replaceable<int(const char*)> SaveState(&HostSaveState);
constinit Replaceable<int(const char*)> RestoreState(&HostRestoreState);
constinit Replaceable<std::string()> UndoSnapshotNamePrefix(&HostUndoSnapshotNamePrefix);

namespace {

constexpr const char* kNoAction = " ";

// What the Undo and Redo menu items offer, beside the ring: the action that
// led to the state of each slot, and how many steps each way the menus allow.
// Also the file each slot's snapshot is in, and the spare file beyond the
// ring that the next snapshot is written to: once it is complete it takes
// the slot's place and the slot's old file becomes the spare, so that a
// failed write touches no snapshot of the ring and no file is renamed.
struct UndoMenus {
    std::string names[gTotalUndos + 1];
    int32_t undoSteps = 0;
    int32_t redoSteps = 0;
    int32_t files[gTotalUndos + 1];
    int32_t spare = gTotalUndos + 1;
    UndoMenus()
    {
        for (int32_t slot = 0; slot <= gTotalUndos; ++slot)
            files[slot] = slot;
    }
};

std::map<const DocumentModel*, UndoMenus>& AllMenus()
{
    static std::map<const DocumentModel*, UndoMenus> menus;
    return menus;
}

UndoMenus& MenusOf(const DocumentModel* document) { return AllMenus()[document]; }

// Only models that are open documents own snapshot files; a model that a
// reader fills before it is swapped in shares the identifier of the document
// it is read for.
void ForgetDocumentUndo(DocumentModel* document)
{
    AllMenus().erase(document);
    if (FindOpenDocument(document->itsDocID) == document)
        SanitizeUndoFiles(document);
}

void ResetUndoGlobals()
{
    gUndoActive = 1;
    gUndoLevels = 200;
    AllMenus().clear();
}

// Another running copy of the program keeps its snapshots in the same folder
// under the same session: a new document must not take an identifier that
// names some of them, or closing one document would delete the other's.
bool SnapshotFilesUseID(int32_t docID)
{
    const OptionalPath folder = ApplicationTemporaryPath();
    if (!folder)
        return false;
    const std::string prefix =
        UndoSnapshotNamePrefix() + numbers::FormatInt(SessionID()) + "_" + numbers::FormatInt(docID) + "_";
    std::error_code error;
    for (std::filesystem::directory_iterator entry(*folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().filename().string().compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

const bool sRegistered = RegisterGlobalsReset(&ResetUndoGlobals) &&
                         RegisterDocumentListDisposer(&ForgetDocumentUndo) &&
                         RegisterDocumentIDInUseCheck(&SnapshotFilesUseID);

void ShowUndoAlert(const char* message)
{
    ShowAlert(Localized(message), Localized("Please ensure that adequate disk space exists on your hard drive."),
              true);
}

int32_t NextSlot(int32_t slot) { return slot + 1 > gTotalUndos ? 1 : slot + 1; }
int32_t PreviousSlot(int32_t slot) { return slot - 1 < 1 ? gTotalUndos : slot - 1; }

int32_t MenuStepLimit() { return std::clamp(gUndoLevels, 0, gTotalUndos - 1); }

bool IsNoAction(const char* name) { return std::strcmp(name, kNoAction) == 0; }

std::optional<std::string> SnapshotFolder()
{
    const OptionalPath folder = ApplicationTemporaryPath();
    if (!folder || !EnsurePrivateFolder(*folder))
        return std::nullopt;
    return folder;
}

// Restores the slot's snapshot into the current document; on failure the
// current slot goes back, the user is told and undo is turned off.
bool StepTo(DocumentModel* document, int32_t slot)
{
    const int32_t previous = document->itsCurrentUndo;
    document->itsCurrentUndo = slot;
    const std::optional<std::string> path = UndoSnapshotPath(document, slot);
    if (path && RestoreState(path->c_str()))
        return true;
    document->itsCurrentUndo = previous;
    ShowUndoAlert("Unable to restore the undo state.");
    gUndoActive = 0;
    return false;
}

// The main window shows the restored document's floor and plan.
void ShowRestoredFloorAndPlan(const DocumentModel* document)
{
    ShowCurrentFloorInPopUp(document);
    if (document->itsDocState)
        gShellServices.SelectToolSet(document->itsDocState->currentPlan);
}

bool RingIsSet(const DocumentModel* document)
{
    return document->itsFirstUndo >= 1 && document->itsLastUndo >= 1 && document->itsCurrentUndo >= 1;
}

}  // namespace

int32_t CountUndos(int32_t a, int32_t b)
{
    if (a <= 0 || b <= 0)
        return 0;
    int32_t count = 1;
    // The bound stops the walk for slots outside the ring.
    for (int32_t slot = a; slot != b && count <= gTotalUndos; slot = NextSlot(slot))
        ++count;
    return count;
}

std::string HostUndoSnapshotNamePrefix() { return "com.velmorworks.domistopro_1200_"; }

std::string UndoSnapshotPrefix(const DocumentModel* document)
{
    return UndoSnapshotNamePrefix() + numbers::FormatInt(SessionID()) + "_"
           + numbers::FormatInt(document ? document->itsDocID : 0) + "_";
}

std::optional<std::string> UndoSnapshotPath(const DocumentModel* document, int32_t slot)
{
    if (!document)
        return std::nullopt;
    const std::optional<std::string> folder = SnapshotFolder();
    if (!folder)
        return std::nullopt;
    const UndoMenus& ring = MenusOf(document);
    const int32_t file = slot == 0 ? ring.spare : slot >= 1 && slot <= gTotalUndos ? ring.files[slot] : slot;
    return *folder + "/" + UndoSnapshotPrefix(document) + numbers::FormatInt(file) + "." +
           numbers::FormatInt(CurrentProcessID()) + ".dat";
}

int RemoveSnapshotsOfEndedPrograms()
{
    const OptionalPath folder = ApplicationTemporaryPath();
    if (!folder)
        return 0;
    const std::string session = UndoSnapshotNamePrefix() + numbers::FormatInt(SessionID()) + "_";
    const std::string suffix = ".dat";
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(*folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.size() <= session.size() + suffix.size() || name.compare(0, session.size(), session) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // "<document>_<n>.<process>": the process after the last point.
        const std::string stem = name.substr(session.size(), name.size() - session.size() - suffix.size());
        const size_t point = stem.rfind('.');
        if (point == std::string::npos || stem.find('_') > point)
            continue;
        const std::optional<long long> process = numbers::ParseInt(std::string_view(stem).substr(point + 1));
        if (!process || *process <= 0 || *process == CurrentProcessID() || ProcessIsRunning(*process))
            continue;
        std::error_code status;
        if (!std::filesystem::is_regular_file(entry->symlink_status(status)))
            continue;
        std::error_code ignored;
        removed += std::filesystem::remove(entry->path(), ignored) ? 1 : 0;
    }
    return removed;
}

void SanitizeUndoFiles(const DocumentModel* document)
{
    if (!document)
        return;
    const OptionalPath folder = ApplicationTemporaryPath();
    if (!folder)
        return;
    const std::string prefix = UndoSnapshotPrefix(document);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(*folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0 && entry->is_regular_file(error)) {
            std::error_code ignored;
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}

void InitializeUndo()
{
    DocumentModel* const document = gCurDocument;
    if (!document)
        return;
    document->itsFirstUndo = document->itsLastUndo = document->itsCurrentUndo = -1;
    MenusOf(document) = UndoMenus{};
    StoreUndo(kNoAction);
}

DocumentModel* CreateDocumentModelWithUndo()
{
    DocumentModel* const document = CreateDocumentModel();
    if (document)
        InitializeUndo();
    return document;
}

int HostStoreUndo(const char* name)
{
    DocumentModel* const document = gCurDocument;
    if (!name || !document)
        return 0;
    const bool named = !IsNoAction(name);
    if (!gUndoActive || !document->itsDocState) {
        if (named)
            gShellServices.DocumentChanged();
        return 0;
    }

    const int32_t first = document->itsFirstUndo;
    const int32_t last = document->itsLastUndo;
    const int32_t current = document->itsCurrentUndo;
    if (first < 0) {
        document->itsFirstUndo = document->itsLastUndo = document->itsCurrentUndo = 1;
    } else if (current > 0) {
        const int32_t stored = first == 0 ? 0 : CountUndos(first, current);
        document->itsCurrentUndo = NextSlot(current);
        document->itsLastUndo = document->itsCurrentUndo;
        if (stored >= gTotalUndos)
            document->itsFirstUndo = NextSlot(first);
    }

    const std::optional<std::string> path = UndoSnapshotPath(document, 0);
    const bool written = path ? SaveState(path->c_str()) != 0 : false;
    if (!path)
        ShowUndoAlert("Unable to store the undo state.");
    if (!written) {
        // The ring never points at a snapshot that is not there.
        document->itsFirstUndo = first;
        document->itsLastUndo = last;
        document->itsCurrentUndo = current;
        if (named)
            gShellServices.DocumentChanged();
        return 0;
    }
    UndoMenus& ring = MenusOf(document);
    std::swap(ring.files[document->itsCurrentUndo], ring.spare);
    if (named) {
        UndoMenus& menus = ring;
        menus.names[document->itsCurrentUndo] = name;
        menus.redoSteps = 0;
        menus.undoSteps = std::min(menus.undoSteps + 1, MenuStepLimit());
        gShellServices.DocumentChanged();
    }
    return 1;
}

int HostSaveState(const char* path) { return SaveStateWith(path, nullptr); }

int SaveStateWith(const char* path, void (*writeTrailer)())
{
    sWriteVersion = kDocumentWriteVersion;
    if (!gCurDocument || !path || !*path)
        return 0;
    BeginSpareFileWrite(path);
    WriteDocumentSections();
    if (writeTrailer)
        writeTrailer();
    if (!FinishFileWrite()) {
        ShowUndoAlert("Unable to store the undo state.");
        return 0;
    }
    return 1;
}

bool CanUndo()
{
    const DocumentModel* const document = gCurDocument;
    return document && gUndoActive && RingIsSet(document)
           && CountUndos(document->itsFirstUndo, document->itsCurrentUndo) >= 2
           && MenusOf(document).undoSteps > 0;
}

bool CanRedo()
{
    const DocumentModel* const document = gCurDocument;
    return document && gUndoActive && RingIsSet(document)
           && CountUndos(document->itsCurrentUndo, document->itsLastUndo) >= 2
           && MenusOf(document).redoSteps > 0;
}

std::string UndoActionName()
{
    return CanUndo() ? MenusOf(gCurDocument).names[gCurDocument->itsCurrentUndo] : std::string();
}

std::string RedoActionName()
{
    return CanRedo() ? MenusOf(gCurDocument).names[NextSlot(gCurDocument->itsCurrentUndo)] : std::string();
}

bool StepUndoRing(bool back)
{
    DocumentModel* const document = gCurDocument;
    if (back ? !CanUndo() : !CanRedo())
        return false;
    const int32_t slot = back ? PreviousSlot(document->itsCurrentUndo) : NextSlot(document->itsCurrentUndo);
    if (StepTo(document, slot)) {
        UndoMenus& menus = MenusOf(document);
        menus.undoSteps += back ? -1 : 1;
        menus.redoSteps += back ? 1 : -1;
    }
    return true;
}

void ShowCurrentFloorInPopUp(const DocumentModel* document)
{
    static const struct {
        const char* name;
        int tag;
    } kFloorItems[] = {{"First Floor", 5275}, {"Second Floor", 5276}, {"Third Floor", 5277}};
    const Layer* layer = document ? document->itsCurLayer : nullptr;
    if (!layer)
        return;
    for (const auto& item : kFloorItems) {
        if (std::strcmp(layer->name, item.name) == 0)
            gShellServices.SelectFloorMenuItem(item.tag);
    }
}

void HostDoUndo()
{
    if (StepUndoRing(true))
        ShowRestoredFloorAndPlan(gCurDocument);
}

void HostDoRedo()
{
    if (StepUndoRing(false))
        ShowRestoredFloorAndPlan(gCurDocument);
}

int HostRestoreState(const char* path) { return RestoreStateWith(path, nullptr); }

int RestoreStateWith(const char* path, void (*afterRead)(), void (*readTrailer)())
{
    DocumentModel* const document = gCurDocument;
    if (!document || !path || !*path || !ReadFileIntoStream(path))
        return 0;
    if (!document->itsLayers) {
        ReleaseInputStream();
        ShowUndoAlert("Unable to restore the undo state.");
        gUndoActive = 0;
        return 0;
    }
    std::string terrainPath;
    std::string tracePath;
    if (const DocState* settings = document->itsDocState) {
        terrainPath = settings->terrainFilePath;
        tracePath = settings->traceImagePath;
    }
    if (!ReadDocumentStream(DocumentStreamKind::kSnapshot, readTrailer))
        return 0;
    ChooseCurrentFloor();
    if (afterRead && document->itsDocState)
        afterRead();

    DocState& settings = *document->itsDocState;
    settings.documentDirty = 1;
    ClearSelectionState40(&settings, &settings.elevationSelectionState);
    TopLevelObjectAllLayers(document->itsLayers, kElevationSummaryCommand, reinterpret_cast<intptr_t>(&settings));
    UpdateSelectionState40Controls(&settings.elevationSelectionState);
    if (terrainPath != settings.terrainFilePath)
        ReadTopoGridFile(settings.terrainFilePath);
    if (tracePath != settings.traceImagePath) {
        const bool loaded = gShellServices.LoadTraceImage(settings.traceImagePath);
        if (!loaded)
            settings.traceImagePath[0] = '\0';
    }
    gShellServices.UpdatePropertiesState(1);
    Refresh();
    gRenderHooks.RenderAllLayers();
    return 1;
}

void InstallFileFormatHooks()
{
    gFileFormatHooks.StoreUndo = [](const char* name) { return StoreUndo(name); };
    gConstructionHooks.AdjustTheCabinetObjectElevation = &AdjustTheCabinetObjectElevation;
}
