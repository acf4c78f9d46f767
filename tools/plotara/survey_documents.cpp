// Panels and alerts: the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/plotara/survey_documents.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document.h"
#include "engine/model/shell_services.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/event_handler.h"
#include "shell/core/window_controller.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/plotara/property_line.h"
#include "tools/plotara/survey_file.h"
#include "tools/plotara/survey_points.h"
#include "tools/plotara/survey_window.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include <filesystem>

namespace {

// Looks the text up in the QDVDocumentController translation context; a text without a translation
// there comes back unchanged.
QString Tr(const char* text) { return QCoreApplication::translate("QDVDocumentController", text); }

enum : int { kAnswerSave = 1, kAnswerDontSave = 0 };

// Null when there is no shared controller or it holds no document, so callers test the result.
// With documents open, the first one is the survey's.
QDVDocument* MainDocument()
{
    QDVDocumentController* documents = QDVDocumentController::sharedDocumentController();
    return documents && !documents->documents().empty() ? documents->documents().front() : nullptr;
}

// Null without a document, a window controller or a window; the panels and alerts below then open
// without a parent.
QWidget* MainWindow()
{
    QDVDocument* document = MainDocument();
    QDVWindowController* controller = document ? document->windowController() : nullptr;
    return controller ? controller->window() : nullptr;
}

std::filesystem::path PathOf(const QString& name) { return std::filesystem::path(name.toStdString()); }

// A null name keeps the document's present name, while a pointer to an empty string clears it and
// makes the document unnamed again. The title is brought up to date last, when the name and the
// edited flag are both set.
void MarkClean(QDVDocument* document, const QString* name = nullptr)
{
    if (!document)
        return;
    if (name)
        document->setFileName(*name);
    document->setDocumentEdited(false);
    if (QDVWindowController* controller = document->windowController())
        controller->synchronizeWindowTitleWithDocumentName();
}

void SaveAlert()
{
    QMessageBox box(QMessageBox::Warning, Tr("Unable to save the survey file."),
                    Tr("Unable to save the survey file."), QMessageBox::Ok, MainWindow());
    box.setInformativeText(Tr("Please ensure that adequate disk space exists on your hard drive."));
    box.exec();
}

// A save panel for a survey file, then `done` with the chosen path.
void AskForSurveyFile(const QString& suggested, const QString& directory, void (*done)(const QString&))
{
    // open() returns at once, so the panel lives on the heap and deletes itself when it closes.
    auto* panel = new QFileDialog(MainWindow(), Tr("Save"), directory);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setNameFilters({Tr("Survey files (*.sdo)"), Tr("All files (*)")});
    panel->setDefaultSuffix(QStringLiteral("sdo"));
    panel->selectFile(suggested);
    panel->setWindowModality(Qt::WindowModal);
    // `done` is captured by value because the choice arrives after AskForSurveyFile has returned.
    // A cancelled panel emits no fileSelected, so `done` is not called then.
    QObject::connect(panel, &QFileDialog::fileSelected, panel, [done](const QString& path) {
        if (!path.isEmpty())
            done(path);
    });
    panel->open();
}

// Writes the survey to the path; on success the document is clean and named.
bool SaveSurveyTo(const QString& path)
{
    // A failed write leaves the name and the edited flag alone, so the changes still count as
    // unsaved, and false keeps SaveThen from going on to New or Open.
    if (!WriteSurveyFile(PathOf(path), true)) {
        SaveAlert();
        return false;
    }
    MarkClean(MainDocument(), &path);
    return true;
}

// The second half of Open, run with the path chosen in ShowOpenPanel. The legs are read first; the
// undo store, the name, the view and the table follow only when that worked.
void SurveyFileOpenPanelDidEnd(const QString& path)
{
    QDVDocument* document = MainDocument();
    if (!document || !gCurDocument || !gCurDocument->itsDocState || !gCurDocument->itsLayers || path.isEmpty())
        return;
    // ReadSurveyFile touches the survey only after the whole file has parsed, so a refused file
    // leaves the old legs, name and undo steps in place.
    if (!ReadSurveyFile(PathOf(path))) {
        QMessageBox box(QMessageBox::Warning, Tr("Unable to open the survey file."),
                        Tr("The survey file \"%1\" cannot be read.").arg(QFileInfo(path).fileName()),
                        QMessageBox::Ok, MainWindow());
        box.setInformativeText(Tr("It is not a survey file, or it is damaged."));
        box.exec();
        return;
    }
    // The undo steps recorded so far belong to the survey just replaced, so the undo store starts
    // again once the new legs are in.
    InitializeUndo();
    MarkClean(document, &path);
    gImportedPropertyLineObjectID = 0;
    if (Win32EventHandler* handler = Win32EventHandler::sharedEventHandler())
        handler->fitToWindow();
    if (SurveyWindowController* main = SurveyWindowController::mainSurveyWindow()) {
        main->updateCoordinateEditingUIElements();
        main->reloadSurveyCoordTable();
        main->window().refreshDocumentVisibleView();
    }
}

void ShowOpenPanel()
{
    auto* panel = new QFileDialog(MainWindow(), Tr("Open"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(Tr("Survey files (*.sdo)"));
    panel->setWindowModality(Qt::WindowModal);
    // The panel is hidden before the file is read, so that an alert about an unreadable file does
    // not appear together with it.
    QObject::connect(panel, &QFileDialog::filesSelected, panel, [panel](const QStringList& files) {
        panel->hide();
        if (files.size() == 1)
            SurveyFileOpenPanelDidEnd(files.front());
    });
    panel->open();
}

// Saves the survey before New or Open: a named survey to its file, an
// unnamed one through the save panel; `then` follows a save that worked.
void SaveThen(void (*then)())
{
    QDVDocument* document = MainDocument();
    if (!document)
        return;
    if (document->fileName().isEmpty()) {
        // AskForSurveyFile takes a plain function pointer, so the lambda cannot capture `then`;
        // this static carries it until the panel answers. A later call overwrites it.
        static void (*sThen)() = nullptr;
        sThen = then;
        AskForSurveyFile(Tr("Untitled"), QString(), [](const QString& path) {
            // The order matters: a save that fails returns false and `sThen` is skipped, so
            // unsaved legs are not thrown away.
            if (SaveSurveyTo(path) && sThen)
                sThen();
        });
        return;
    }
    if (SaveSurveyTo(document->fileName()))
        then();
}

// The question whether to save the changes first.
void AskToSaveThen(void (*answer)(int))
{
    QDVDocument* document = MainDocument();
    const bool named = document && !document->fileName().isEmpty();
    const QString message = named ? Tr("Do you want to save the changes you made in the document \"%1\"?")
                                        .arg(QFileInfo(document->fileName()).fileName())
                                  : Tr("Do you want to save the changes you made in the document Untitled?");
    // For an unnamed document the button reads "Save..." because a save panel follows. The chosen
    // button's number goes to `answer`.
    AskOnAuxletWindow(MainWindow(), message, Tr("Your changes will be lost if you don't save them"),
                      {{named ? Tr("Save") : Tr("Save..."), kAnswerSave},
                       {Tr("Don't Save"), kAnswerDontSave},
                       {Tr("Cancel"), kCloseCancel}},
                      answer);
}

// False without a document, so New and Open then go ahead without a question.
bool Edited()
{
    QDVDocument* document = MainDocument();
    return document && document->isDocumentEdited();
}

}  // namespace

// Without a survey nothing happens. Otherwise the line and legs go first, then the table is
// refreshed and the undo store restarted, so that undo starts from the empty design.
void CreateNewPlotaraDesign()
{
    if (!gSurveyListHead)
        return;
    RemovePropertyLine();
    ClearSurveyList(gSurveyListHead);
    gImportedPropertyLineObjectID = 0;
    if (SurveyWindowController* main = SurveyWindowController::mainSurveyWindow()) {
        main->updateCoordinateEditingUIElements();
        main->reloadSurveyCoordTable();
    }
    InitializeUndo();
    // The address of an empty string is passed on purpose: MarkClean clears the name for it, while
    // a null pointer would keep the old file name and the next Save would overwrite that file.
    const QString none;
    MarkClean(MainDocument(), &none);
    if (Win32EventHandler* handler = Win32EventHandler::sharedEventHandler())
        handler->resetPlanView();
    Refresh();
}

// An unedited document is cleared at once. An answer that is neither Save nor Don't Save, as from
// Cancel, matches no branch and leaves the survey as it is.
void NewSurveyDocument()
{
    if (!Edited()) {
        CreateNewPlotaraDesign();
        return;
    }
    AskToSaveThen([](int answer) {
        if (answer == kAnswerSave)
            SaveThen(&CreateNewPlotaraDesign);
        else if (answer == kAnswerDontSave)
            CreateNewPlotaraDesign();
    });
}

// Follows the same path as NewSurveyDocument, with the open panel as the last step; the current
// survey stays until a file has been chosen and read.
void OpenSurveyDocument()
{
    if (!Edited()) {
        ShowOpenPanel();
        return;
    }
    AskToSaveThen([](int answer) {
        if (answer == kAnswerSave)
            SaveThen(&ShowOpenPanel);
        else if (answer == kAnswerDontSave)
            ShowOpenPanel();
    });
}

void SaveSurveyDocument()
{
    QDVDocument* document = MainDocument();
    if (!document)
        return;
    // An unnamed document has no file to write to, so Save becomes Save As.
    if (document->fileName().isEmpty()) {
        SaveSurveyDocumentAs();
        return;
    }
    SaveSurveyTo(document->fileName());
}

void SaveSurveyDocumentAs()
{
    QDVDocument* document = MainDocument();
    if (!document)
        return;
    const QString name = document->fileName();
    const QFileInfo file(name);
    // The panel starts from the present file: for "/plans/lot.sdo" it suggests "lot.sdo" in
    // "/plans". An unnamed document gets "Untitled" and the panel's default folder.
    AskForSurveyFile(name.isEmpty() ? Tr("Untitled") : file.fileName(), name.isEmpty() ? QString() : file.path(),
                     [](const QString& path) { SaveSurveyTo(path); });
}

void PlotaraBuildDocumentMenus(QDVWindowController& controller)
{
    // The host's menus must exist first, since the loop below finds their actions and rewires
    // them.
    controller.hostBuildMenus();
    QMainWindow* window = controller.window();
    QMenuBar* bar = window ? window->menuBar() : nullptr;
    if (!bar)
        return;
    const std::pair<QKeySequence::StandardKey, void (*)()> flows[] = {
        {QKeySequence::New, &NewSurveyDocument},
        {QKeySequence::Open, &OpenSurveyDocument},
        {QKeySequence::Save, &SaveSurveyDocument},
        {QKeySequence::SaveAs, &SaveSurveyDocumentAs},
    };
    for (QAction* action : bar->findChildren<QAction*>()) {
        for (const auto& [key, flow] : flows) {
            // A platform may have no binding for a standard key, such as Save As, and its key
            // sequence is then empty. Without the isEmpty test such a key would match the actions
            // that have no shortcut and turn them into Save As.
            if (action->shortcut().isEmpty() || action->shortcut() != QKeySequence(key))
                continue;
            // The null receiver and slot drop all handlers of this signal, so that one click does
            // not run the host's flow as well as the survey's.
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, action, flow);
        }
    }
}

#endif  // DOMISTO_TOOL_FRAME
