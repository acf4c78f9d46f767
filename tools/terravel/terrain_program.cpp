// The terrain tool's start-up, missing-file question and quit in the
// program's frame (the shell's documents and windows).
#include "tools/terravel/terrain_launch.h"

#ifdef DOMISTO_TOOL_FRAME
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "shell/core/app_controller.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/preferences.h"
#include "shell/core/tool_palettes.h"
#include "shell/core/window_controller.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/common/host_objects.h"
#include "tools/common/tool_result.h"
#include "tools/terravel/terrain/plot_extent.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/terrain_pads.h"
#include "tools/terravel/terrain/topo_commands.h"
#include "tools/terravel/terrain/topo_file.h"
#include "tools/terravel/terrain_tracking.h"
#include "tools/terravel/terrain_window.h"

#include "engine/fileformats/exchange_layout.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>

namespace {

constexpr int kLandscapeToolSet = 7;

QString Tr(const char* text) { return QCoreApplication::translate("AppController", text); }

// Null when there is no document controller or it has no documents, so callers have to test the
// result.
QDVDocument* FirstToolDocument()
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    return documents && !documents->documents().empty() ? documents->documents().front() : nullptr;
}

void DeselectEverything()
{
    if (gCurDocument && gCurDocument->itsLayers)
        SelectAllLayersUnConditional(gCurDocument->itsLayers, 2, 0);
}

// The named terrain file: its grid, objects and settings over the host's;
// the host's measurement system stays.
void StartWithTerrainFile(QDVDocument* document, DocState* s, int16_t savedUnits)
{
    // Taken before the loop below, which overwrites the landscape colour too. In the other order
    // the terrain would be drawn in the floor plan's colour.
    gTopoColor = s->landscapePlanColor;
    for (RGBColor* color : {&s->foundationPlanColor, &s->electricalPlanColor, &s->plumbingPlanColor,
                            &s->roofingPlanColor, &s->hvacPlanColor, &s->deckPlanColor, &s->landscapePlanColor,
                            &s->detailPlanColor})
        *color = s->floorPlanColor;
    SetTopoPlansToVisible();
    s->currentPlan = kLandscapePlanBit;
    s->visiblePlans = s->landscapePlanMask;
    gMissingTopoFile = 0;
    gCapLotAt305Meters = 1;
    // The path is copied out first because the read replaces the record that holds it.
    const std::string path = s->terrainFilePath;
    const bool read = TopoFileRead(path.c_str());
    // The read replaced the record.
    s = CurrentDocState();
    // Read from the new record before the units are settled; savedUnits still holds the host's
    // system from before the read.
    const int16_t fileUnits = s->unitSystem;
    AdoptTerrainFileUnits(s, savedUnits, fileUnits, read);
    // Only a successful read resets the view frame and renames the document; after a failed one
    // the document keeps the name it had.
    if (read) {
        if (QDVWindowController* window = document->windowController())
            window->resetDocumentViewFrame();
        document->setFileName(QString::fromLocal8Bit(path.c_str()));
    }
    DeselectEverything();
}

void SetStatusText(const QString& text)
{
    if (QDVWindowController* window = SharedMainWindowController()) {
        window->setStatusBarText(text);
        // repaint draws at once instead of waiting for the event loop, so the message is visible
        // before a long regeneration begins.
        if (window->window())
            window->window()->repaint();
    }
}

}  // namespace

bool SaveTerravelDocument(QDVDocument* document)
{
    // The message appears only when the grid is out of date, but the status text is cleared below
    // in either case, even when the regeneration fails or is cancelled.
    if (gTopoGridNeedsUpdate)
        SetStatusText(Tr("Generating topography (press Escape to cancel)"));
    const bool regenerated = RegenerateBeforeSaving();
    SetStatusText(QString());
    if (!regenerated)
        return false;
    // The name is turned into the file system's bytes and passed on with its length. An empty name
    // is not caught here; TerravelConfirmCloseDidEnd deals with it before calling.
    const QByteArray path = QFile::encodeName(document->fileName());
    if (!SaveTerrainDocument(std::string(path.constData(), static_cast<size_t>(path.size()))))
        return false;
    // Reached only after the file has been written, so a failed save leaves the document marked as
    // edited.
    document->setDocumentEdited(false);
    return true;
}

void RegisterTerravelPreferenceDefaults()
{
    HostRegisterPreferenceDefaults();
    RegisterPreferenceDefault(QDVUndoLevelsKey, 200);
    // The same key that the preferences window stores as TVXResetToolsKey, so the two spellings
    // must stay equal.
    RegisterPreferenceDefault("ResetTools", true);
}

void TerravelApplicationDidFinishLaunching()
{
    QDVDocument* document = FirstToolDocument();
    if (!document || !ReadAuxletExchangeFile(kTerravelBundleIdentifier, kTerravelAuxletID)) {
        // Set before the program is told to end, so that TerravelTerminateApplication does not
        // offer to update a design that was never loaded.
        gBypassUpdateSheet = true;
        AlertUnableToLaunchAndTerminate(Tr("Terravel"));
        return;
    }
    // Must come before the calls to DeselectEverything, which does nothing while gCurDocument is
    // null.
    gCurDocument = document->documentModel();
    gResetStdTool = PreferenceBool("ResetTools") ? 1 : 0;
    ShowCurrentFloorInPopUp(gCurDocument);
    DisplayTopoLinesWarning();
    if (DocState* s = CurrentDocState()) {
        // The host's unit system is kept now because reading the terrain file replaces the record
        // it stands in.
        const int16_t savedUnits = s->unitSystem;
        DeselectEverything();
        // Noted before the terrain file is read, while the record still holds the host's next
        // object number.
        gStartingObjectID = s->nextObjectID;
        // An empty path means that the design has no terrain file yet, so new settings are
        // prepared instead of a read.
        if (s->terrainFilePath[0] != '\0') {
            StartWithTerrainFile(document, s, savedUnits);
        } else {
            SetUpNewTerrainDocState(s);
            if (QDVWindowController* window = document->windowController())
                window->resetDocumentViewFrame();
        }
    }
    // The record is fetched again because the one used above may have been replaced. The test
    // comes after the units are settled, so it sees the system that is really in use.
    if (DocState* s = CurrentDocState(); s && s->unitSystem == 4)
        SetDocStateMetricDefaults(s);
    if (SnapPalette* snaps = SharedSnapPalette())
        snaps->updateSnapOffsetText();
    DeselectEverything();
    InitializeUndo();
    MoveAllTopoToLandscapePlan();
    // Cleared after the whole set-up, so that the changes made while loading do not count as the
    // user's edits.
    document->setDocumentEdited(false);
    // The question takes the place of the refresh, since AskMissingTopoFile redraws by itself when
    // no file is to be loaded.
    if (gMissingTopoFile && CurrentDocState())
        AskMissingTopoFile(CurrentDocState()->terrainFilePath);
    else
        Refresh();
    if (QDVWindowController* window = document->windowController())
        window->refreshDocumentVisibleView();
    // The terrain is drawn on the landscape plan: its tools show. A palette
    // that had no tools for the design's plan was left unmapped; it shows again.
    gCurToolSet = kLandscapeToolSet;
    if (PlanToolPalette* palette = SharedPlanToolPalette())
        palette->loadToolPaletteForPlan(kLandscapeToolSet);
    if (AppController* app = AppController::sharedAppController(); app && app->panelFlag(AppController::kPlanTools))
        app->panel(AppController::kPlanTools)->show();
    // From here on a quit asks whether to update the design.
    gBypassUpdateSheet = false;
}

void AskMissingTopoFile(const std::string& path)
{
    QDVWindowController* main = SharedMainWindowController();
    QMessageBox box(main ? main->window() : nullptr);
    box.setIcon(QMessageBox::Warning);
    const QString name = QFileInfo(QString::fromLocal8Bit(path.c_str())).fileName();
    box.setText(Tr("The topography file '%1' could not be found.  Would you like to load a new topography file?")
                    .arg(name));
    box.setInformativeText(Tr("If you choose not to load a new file you will be presented with a blank design."));
    QPushButton* load = box.addButton(Tr("Load New File..."), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(Tr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(load);
    box.exec();
    (void)cancel;
    // Only the load button leads to the open panel. Any other way out of the box, Escape included,
    // goes on to the blank design below.
    if (box.clickedButton() == load) {
        // The open panel's end fits the plot when no file is chosen.
        TerravelAssignTopoDocument();
        return;
    }
    // The plot's bounds are settled before the view frame is reset and the plan redrawn, so both
    // work with the new plot.
    SetupLotBoundsFromDrawingBounds();
    if (main)
        main->resetDocumentViewFrame();
    Refresh();
}

void TerravelAroundPlanKeyEdit(bool after)
{
    // Called once before and once after a key edit. The first call clears the flag and the second
    // updates the terrain only if the flag was set in between, so an edit that touches no contour
    // line costs no rebuild.
    if (!after) {
        gTopoLineHit = 0;
        return;
    }
    if (gTopoLineHit) {
        UpdateTopo();
        Refresh();
    }
}

void TerravelTerminateApplication()
{
    LiveViewController* live = LiveViewController::sharedLiveViewController();
    // The 3D window is closed first, even if the user then cancels the quit.
    if (live && live->isVisible() && live->window())
        live->window()->close();
    if (gBypassUpdateSheet) {
        // Nothing to ask, but the host still learns that no update comes.
        if (!AuxletRunIsEnding()) {
            if (QDVDocument* document = FirstToolDocument())
                EndAuxletWithoutUpdate(document);
            else
                EndAuxletRun();
        }
        return;
    }
    // Asked whether or not the design changed: the terrain file may be new.
    if (AuxletRunIsEnding())
        return;
    // An open sheet on the main window takes precedence: the quit is refused and no second
    // question is put on top of it.
    if (QDVWindowController* main = SharedMainWindowController(); main && main->attachedSheet()) {
        AuxletQuitRefused();
        return;
    }
    QDVDocument* document = FirstToolDocument();
    if (!document) {
        EndAuxletRun();
        return;
    }
    // The question has no parent window when the document has no window controller.
    QWidget* parent = document->windowController() ? document->windowController()->window() : nullptr;
    // This call only asks. The answer arrives in TerravelConfirmCloseDidEnd, which decides whether
    // the run ends.
    AskOnAuxletWindow(parent, Tr("Update your design before closing?"),
                      Tr("Updating will save your current topography gird file and update your Domisto "
                         "document's topography."),
                      {{Tr("Update"), kCloseUpdate}, {Tr("Don't Update"), kCloseDontUpdate}, {Tr("Cancel"), kCloseCancel}},
                      &TerravelConfirmCloseDidEnd);
}

void TerravelConfirmCloseDidEnd(int returnCode)
{
    QDVDocument* document = FirstToolDocument();
    if (!document)
        return;
    if (returnCode == kCloseDontUpdate) {
        EndAuxletWithoutUpdate(document);
        return;
    }
    // Cancel, like any unknown code, leaves the program running with nothing saved.
    if (returnCode != kCloseUpdate)
        return;
    // Cleared before each attempt, so that an earlier cancelled save does not count against this
    // one.
    gAZFSaveCanceled = 0;
    if (document->fileName().isEmpty()) {
        // A new terrain file first: the save panel's end writes the result.
        if (!RegenerateBeforeSaving())
            return;
        if (TerravelWindowController* window = MainTerravelWindow())
            window->beginExportSavePanel();
        else
            gAZFSaveCanceled = 1;
        // The run does not end here, as the save has yet to be finished from the panel. Without a
        // window to show the panel, the save counts as cancelled.
        return;
    }
    // A failed or cancelled save also stops the quit, so the user's work stays open.
    if (!SaveTerravelDocument(document))
        return;
    const std::optional<std::filesystem::path> path = PlugInExchangeFilePath(kTerravelBundleIdentifier);
    const DocumentModel* model = document->documentModel();
    // By now the terrain file is saved. Without an exchange path, or if writing the exchange file
    // fails, the host is told that no update comes, and the run ends in both cases.
    if (path && FileWriteToHub(path->c_str(), static_cast<uint32_t>(kTerravelAuxletID)))
        SendCloseAuxletUpdateNotificationForDocument(model);
    else
        SendCloseAuxletNoUpdateNotificationForDocument(model);
    document->setDocumentEdited(false);
    EndAuxletRun();
}
#endif
