/*
 * Runs the cabinet tool's New, Open, Save and Save As, and the export of its 3D object. New and
 * Open pass through SaveBefore, which goes on at once when nothing would be lost and otherwise
 * waits for an answer and, if asked, a successful save. The file panels return immediately and
 * report the chosen path through a callback. SaveCabinetFile and OpenCabinetFile do the actual
 * work and are where the document gets its name and loses its edited mark.
 * ReplaceCabinetFileCommands connects the commands to the shell's menu items.
 */
#include "tools/kistra/window/cabinet_files_window.h"

#include "engine/model/document.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/window_controller.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/common/live_view/object_export_panel.h"
#include "tools/kistra/cabinet_editing.h"
#include "tools/kistra/cabinet_export.h"
#include "tools/kistra/cabinet_files.h"
#include "tools/kistra/cabinet_model.h"
#include "tools/kistra/window/cabinet_commands.h"
#include "tools/kistra/window/cabinet_window.h"
#include "tools/kistra/window/cabinet_wizard.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <functional>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("Kistra", text); }

QDVDocument* MainDocument()
{
    // The tool works on the first open document; the result is null when there is none, and
    // callers test for that.
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    return documents && !documents->documents().empty() ? documents->documents().front() : nullptr;
}

QWidget* MainWindow()
{
    QDVDocument* document = MainDocument();
    return document && document->windowController() ? document->windowController()->window() : nullptr;
}

void Alert(const QString& message, const QString& informative, bool sheet)
{
    AlertRequest request;
    request.message = message.toStdString();
    request.informative = informative.toStdString();
    request.buttons = {Tr("OK").toStdString()};
    request.sheet = sheet;
    gShellServices.Alert(request);
}

// A panel window-modal on the main window; `done` gets the one chosen path.
void BeginFilePanel(QFileDialog::AcceptMode mode, const QString& suffix, const QString& proposed,
                    std::function<void(const QString&)> done)
{
    // The panel lives on the heap because open() returns before the user has chosen. It deletes
    // itself when closed, and the finished handler holds its own copy of the callback.
    auto* panel = new QFileDialog(MainWindow());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setAcceptMode(mode);
    panel->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFiles);
    panel->setNameFilters({QStringLiteral("*.%1").arg(suffix), QStringLiteral("*")});
    if (mode == QFileDialog::AcceptSave) {
        panel->setDefaultSuffix(suffix);
        // An absolute proposal sets both folder and name: "/plans/Sink.kvb" opens in "/plans" with
        // "Sink.kvb" filled in. A bare "Sink.kvb" fills in the name and leaves the folder alone.
        // An empty proposal gives the translated "Untitled", to which the default suffix is added.
        const QFileInfo info(proposed);
        if (!proposed.isEmpty() && info.isAbsolute())
            panel->setDirectory(info.absolutePath());
        panel->selectFile(info.fileName().isEmpty() ? Tr("Untitled") : info.fileName());
    }
    QObject::connect(panel, &QFileDialog::finished, panel, [panel, done](int result) {
        const QStringList chosen = panel->selectedFiles();
        // Nothing for a cancel, an empty name or more than one file.
        if (result == QDialog::Accepted && chosen.size() == 1 && !chosen.front().isEmpty())
            done(chosen.front());
    });
    panel->open();
}

bool RefuseWithoutCabinet()
{
    // The result is true when the caller must stop, and the user has then already been told why.
    if (CabinetExists())
        return false;
    Alert(Tr("Unable save your cabinet."), Tr("You must first create a cabinet before you can save it."), true);
    return true;
}

void BeginOpenPanel()
{
    BeginFilePanel(QFileDialog::AcceptOpen, QStringLiteral("kvb"), {}, [](const QString& path) { OpenCabinetFile(path); });
}

// Asks to save the changed cabinet first; `then` follows a save or Don't Save.
void SaveBefore(std::function<void()> then)
{
    // There is nothing to ask without a document, without unsaved edits or without a cabinet, so
    // the continuation runs before this function returns.
    QDVDocument* document = MainDocument();
    if (!document || !document->isDocumentEdited() || !CabinetExists()) {
        then();
        return;
    }
    // A document without a file name needs a path first, so its button carries dots and its answer
    // leads to a save panel.
    const bool named = !document->fileName().isEmpty();
    const QString title = named ? Tr("Do you want to save the changes you made in the document \"%1\"?")
                                      .arg(QFileInfo(document->fileName()).fileName())
                                : Tr("Do you want to save the changes you made in the document Untitled?");
    // The answer handler captures nothing, so the continuation waits in this static. One question
    // can be pending at a time: the next call replaces what is held here.
    static std::function<void()> sThen;
    sThen = std::move(then);
    AskOnAuxletWindow(MainWindow(), title, Tr("Your changes will be lost if you don't save them"),
                      {{named ? Tr("Save") : Tr("Save..."), kCloseUpdate},
                       {Tr("Don't Save"), kCloseDontUpdate},
                       {Tr("Cancel"), kCloseCancel}},
                      [](int answer) {
                          // The document is looked up again because the answer may come after
                          // SaveBefore has returned. On Cancel the continuation is simply not run.
                          QDVDocument* document = MainDocument();
                          if (!document || answer == kCloseCancel)
                              return;
                          if (answer == kCloseDontUpdate) {
                              sThen();
                              return;
                          }
                          // The continuation depends on the save in both branches. If the panel is
                          // cancelled or the write fails, New or Open does not go ahead and the
                          // unsaved cabinet stays.
                          if (document->fileName().isEmpty()) {
                              BeginFilePanel(QFileDialog::AcceptSave, QStringLiteral("kvb"), {},
                                             [](const QString& path) {
                                                 if (SaveCabinetFile(path))
                                                     sThen();
                                             });
                              return;
                          }
                          if (SaveCabinetFile(document->fileName()))
                              sThen();
                      });
}

void Rewire(QAction* item, std::function<void()> action)
{
    // Drops every existing connection of the triggered signal, the shell's own handler included;
    // otherwise one click would run both commands.
    QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
    QObject::connect(item, &QAction::triggered, item, [action] { action(); });
}

}  // namespace

bool SaveCabinetFile(const QString& path)
{
    QDVDocument* document = MainDocument();
    // The encoded name is a temporary that lasts until the whole condition has been evaluated, so
    // the pointer holds for the call. Do not keep it in a variable beyond that.
    if (!document || !SaveCabinet(QFile::encodeName(path).constData())) {
        Alert(Tr("Unable to save the cabinet file."), Tr("Please ensure that adequate disk space exists on your hard drive."),
              false);
        return false;
    }
    // Name and edited mark change only after the file was written, so a failed save still counts
    // as unsaved in SaveBefore.
    document->setFileName(path);
    document->setDocumentEdited(false);
    return true;
}

bool OpenCabinetFile(const QString& path)
{
    QDVDocument* document = MainDocument();
    // These objects are needed for the file's contents to go into; without them the call fails
    // before reading and shows no alert.
    if (!document || !gCurDocument || !gCurDocument->itsDocState || !gCurDocument->itsLayers)
        return false;
    if (!OpenCabinet(QFile::encodeName(path).constData())) {
        Alert(Tr("Unable to read cabinet file."),
              Tr("The file '%1' might be damaged or created with a more recent version of Velmor! Kistra").arg(path),
              false);
        return false;
    }
    document->setFileName(path);
    document->setDocumentEdited(false);
    // The unit is built and sized from the settings just read, then the camera is reset, so that
    // it looks at the finished unit. CabinetChanged comes last and brings the dimension fields up
    // to the loaded values.
    CreateCabinet();
    ResizeCabinet();
    ResetCabinet3DView();
    CabinetChanged();
    return true;
}

void KistraSaveDocument()
{
    if (RefuseWithoutCabinet())
        return;
    QDVDocument* document = MainDocument();
    if (!document)
        return;
    // A first save has no path yet, so it goes on as Save As.
    if (document->fileName().isEmpty()) {
        KistraSaveDocumentAs();
        return;
    }
    SaveCabinetFile(document->fileName());
}

void KistraSaveDocumentAs()
{
    if (RefuseWithoutCabinet())
        return;
    // The current name is offered as the proposal. SaveCabinetFile then makes the chosen path the
    // document's name, so later saves go there.
    QDVDocument* document = MainDocument();
    BeginFilePanel(QFileDialog::AcceptSave, QStringLiteral("kvb"), document ? document->fileName() : QString(),
                   [](const QString& path) { SaveCabinetFile(path); });
}

void KistraOpenDocument() { SaveBefore(&BeginOpenPanel); }

void KistraNewDocument()
{
    if (!gCurCabinetState)
        return;
    SaveBefore(&ShowCabinetWizard);
}

void ReplaceCabinetFileCommands(QMainWindow* window)
{
    // The File menu is taken by position, as the first in the bar, so its translated title does
    // not matter. A bar without menus leaves everything as it is.
    QMenu* file = window && !window->menuBar()->actions().isEmpty() ? window->menuBar()->actions().front()->menu()
                                                                    : nullptr;
    if (!file)
        return;
    for (QAction* item : file->actions()) {
        // Items are recognised by their standard shortcuts rather than their texts, and the
        // preferences item by its menu role. Changing a shortcut in the shell's menu would leave
        // that item with the shell's command.
        const QKeySequence keys = item->shortcut();
        if (keys == QKeySequence(QKeySequence::New))
            Rewire(item, &KistraNewDocument);
        else if (keys == QKeySequence(QKeySequence::Open))
            Rewire(item, &KistraOpenDocument);
        else if (keys == QKeySequence(QKeySequence::Save))
            Rewire(item, &KistraSaveDocument);
        else if (keys == QKeySequence(QKeySequence::SaveAs))
            Rewire(item, &KistraSaveDocumentAs);
        else if (item->menuRole() == QAction::PreferencesRole)
            Rewire(item, [window] { CabinetPreferencesController::showPreferencesForParent(window); });
    }
}

void Export3DObjectUsingWindow(QWidget*)
{
    if (!gCurDocument)
        return;
    // The panel goes on the main window whichever window is passed in, and the export runs from
    // the callback with the chosen path.
    DisplayExport3DObjectSavePanel(MainWindow(), [](const char* path) { ExportToForgewell(path); });
}
