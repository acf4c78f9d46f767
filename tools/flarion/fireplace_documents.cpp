/*
 * Runs New, Open, Save and Save As for the single design in gCurFireplace, whose file name and
 * edited mark live in the first open document. A command first asks about unsaved changes where
 * needed, then shows a panel and passes the chosen path to a DidEnd method, where an empty path
 * ends the chain. Files go through ReadKRZFile and WriteKRZFile, and a document is marked as saved
 * after a successful read or write, or once a new design has been started. StartNewFireplaceDesign
 * does the emptying and is compiled in every build; the controller and the menu wiring need
 * DOMISTO_TOOL_FRAME.
 */
#include "tools/flarion/fireplace_documents.h"

#include "engine/construct3d/scene_build.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/shell_services.h"
#include "tools/flarion/fireplace_defaults.h"
#include "tools/flarion/fireplace_hub.h"
#include "tools/flarion/fireplace_state.h"
#include "tools/flarion/fireplace_window.h"

void StartNewFireplaceDesign()
{
    if (!gCurFireplace)
        return;
    if (gCurDocument && gCurDocument->itsCurLayer) {
        Layer* layer = gCurDocument->itsCurLayer;
        // The head is read afresh on each pass, because a deleted object cannot lead to the next
        // one. The loop ends only if DeleteObjItem takes the object off the layer.
        while (layer->firstObject)
            DeleteObjItem(layer->firstObject);
    }
    RenderAllLayers();
    Refresh();
    // The style is cleared before the tab strip and the dimension controls are refreshed, so that
    // they show no fireplace. The single style's defaults are written after that refresh and are
    // not yet on display when this returns.
    gCurFireplace->style = kNoFireplace;
    gCurFireplace->isBuilt = 0;
    SetupBoxTabViewForCurrentFireplace();
    UpdateFireplaceDimensionControls();
    *gCurFireplace = FireplaceState{};
    gFirePlugState.centerH = 0.0f;
    gFirePlugState.centerD = 0.0f;
    gFirePlugState.editedFireplaceID = -1;
    // InitializeFireplace, run inside this call, keeps the reserved words, so it is the
    // whole-record assignment above that resets them. Without document settings the call does
    // nothing and the blank record stays.
    SetSingleFireplaceDefaults(gCurFireplace);
}

#ifdef DOMISTO_TOOL_FRAME
#include "tools/flarion/fireplace_document_controller.h"

#include "shell/core/document.h"
#include "shell/core/window_controller.h"
#include "tools/common/assistant/assistant_controller.h"
#include "tools/flarion/fireplace_build.h"
#include "tools/flarion/fireplace_file.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("QDVDocumentController", text); }

// A record without a style counts as no design: it cannot be saved, and New and Open do not ask
// about it.
bool HasFireplace() { return gCurFireplace && gCurFireplace->style != kNoFireplace; }

void Alert(const QString& message, const QString& informative, bool sheet)
{
    AlertRequest request;
    request.message = message.toStdString();
    request.informative = informative.toStdString();
    request.buttons = {Tr("OK").toStdString()};
    request.sheet = sheet;
    gShellServices.Alert(request);
}

void NoFireplaceAlert()
{
    Alert(Tr("Unable save your fireplace."), Tr("You must first create a fireplace before you can save it."), true);
}

void SaveFailedAlert()
{
    Alert(Tr("Unable to save the fireplace file."),
          Tr("Please ensure that adequate disk space exists on your hard drive."), false);
}

// A null path keeps the document's present name. The title is brought in step last, when both the
// name and the edited mark are final.
void MarkSaved(QDVDocument* document, const QString* path)
{
    if (!document)
        return;
    if (path)
        document->setFileName(*path);
    document->setDocumentEdited(false);
    if (QDVWindowController* window = document->windowController())
        window->synchronizeWindowTitleWithDocumentName();
}

}  // namespace

std::unique_ptr<QDVDocumentController> FlarionDocumentController::make()
{
    return std::make_unique<FlarionDocumentController>();
}

FlarionDocumentController* FlarionDocumentController::shared()
{
    // Null when the shared controller is of another class, so callers have to test the result.
    return dynamic_cast<FlarionDocumentController*>(sharedDocumentController());
}

// The tool works on the first open document; with none open this is null, and the file commands
// test for it.
QDVDocument* FlarionDocumentController::mainDocument() const
{
    const std::vector<QDVDocument*> open = documents();
    return open.empty() ? nullptr : open.front();
}

QWidget* FlarionDocumentController::mainWindow() const
{
    QDVDocument* document = mainDocument();
    return document && document->windowController() ? document->windowController()->window() : nullptr;
}

// On false the user has already seen the alert; the caller must stop there and leave the edited
// mark set.
bool FlarionDocumentController::writeFireplaceFile(const QString& path)
{
    if (WriteKRZFile(path.toLocal8Bit().constData()))
        return true;
    SaveFailedAlert();
    return false;
}

// ---- Save and Save As ----

void FlarionDocumentController::saveFireplaceDocument()
{
    QDVDocument* document = mainDocument();
    if (!document)
        return;
    if (!HasFireplace()) {
        NoFireplaceAlert();
        return;
    }
    // An untitled design has no path to write to, so Save turns into Save As, which marks the
    // document itself.
    if (document->fileName().isEmpty()) {
        saveFireplaceDocumentAs();
        return;
    }
    if (writeFireplaceFile(document->fileName()))
        MarkSaved(document, nullptr);
}

void FlarionDocumentController::saveFireplaceDocumentAs()
{
    QDVDocument* document = mainDocument();
    if (!document)
        return;
    if (!HasFireplace()) {
        NoFireplaceAlert();
        return;
    }
    // The full path is suggested, not just the name, so that the panel can open in the file's own
    // folder.
    const QString name = document->fileName();
    fireplaceFileSavePanelDidEnd(chooseFileToSave(mainWindow(), name.isEmpty() ? Tr("Untitled") : name));
}

void FlarionDocumentController::fireplaceFileSavePanelDidEnd(const QString& path)
{
    // The cancelled panel is tested first, so nothing is written for it. After a failed write the
    // document keeps its old name and edited mark.
    if (path.isEmpty() || !writeFireplaceFile(path))
        return;
    MarkSaved(mainDocument(), &path);
}

// ---- Open ----

void FlarionDocumentController::openFireplaceDocument()
{
    QDVDocument* document = mainDocument();
    if (document && document->isDocumentEdited() && HasFireplace()) {
        saveBeforeOpenSheetDidEnd(askToSave(document));
        return;
    }
    runOpenPanel();
}

void FlarionDocumentController::runOpenPanel() { fireplaceFileOpenPanelDidEnd(chooseFileToOpen(mainWindow())); }

void FlarionDocumentController::fireplaceFileOpenPanelDidEnd(const QString& path)
{
    QDVDocument* document = mainDocument();
    // Tested before the file is read, so that a cancelled panel or an incomplete document leaves
    // the present design alone.
    if (path.isEmpty() || !document || !gCurDocument || !gCurDocument->itsDocState || !gCurDocument->itsLayers)
        return;
    if (!ReadKRZFile(path.toLocal8Bit().constData())) {
        Alert(Tr("Unable to read fireplace file."),
              Tr("The file '%1' might be damaged or created with a more recent version of Velmor! Flarion")
                  .arg(QFileInfo(path).absoluteFilePath()),
              false);
        return;
    }
    // Whatever view the file was saved with, the design opens on face 0 and unturned. This is set
    // before the build, which works from the record.
    gCurFireplace->isBuilt = 1;
    gCurFireplace->activeFace = 0;
    gCurFireplace->rotationAngle = 0.0f;
    gFirePlugState.placementAngle = 0.0f;
    BuildFireplaceOfStyle(true);
    // Undo starts afresh after the build, so that steps of the previous design cannot be applied
    // to the loaded one. Marking the document after the build also clears an edited mark the build
    // may have set.
    InitializeUndo();
    MarkSaved(document, &path);
    SetupBoxTabViewForCurrentFireplace();
    UpdateFireplaceDimensionControls();
}

// Don't Save goes straight to the open panel with the design untouched, so cancelling that panel
// still loses nothing.
void FlarionDocumentController::saveBeforeOpenSheetDidEnd(SaveAnswer answer)
{
    QDVDocument* document = mainDocument();
    if (!document || answer == SaveAnswer::kCancel)
        return;
    if (answer == SaveAnswer::kSave) {
        if (document->fileName().isEmpty()) {
            // The method called here shows the open panel itself after saving; the return keeps a
            // second one from appearing.
            fireplaceOpenOpSavePanelDidEnd(chooseFileToSave(mainWindow(), Tr("Untitled")));
            return;
        }
        // A failed save stops the opening, as the unsaved design would otherwise be replaced.
        if (!writeFireplaceFile(document->fileName()))
            return;
        MarkSaved(document, nullptr);
    }
    runOpenPanel();
}

void FlarionDocumentController::fireplaceOpenOpSavePanelDidEnd(const QString& path)
{
    if (path.isEmpty() || !writeFireplaceFile(path))
        return;
    InitializeUndo();
    MarkSaved(mainDocument(), &path);
    runOpenPanel();
}

// ---- New ----

void FlarionDocumentController::newFireplaceDocument()
{
    if (!gCurFireplace)
        return;
    QDVDocument* document = mainDocument();
    // With nothing to lose, the assistant opens at once and this method leaves the present design
    // as it is.
    if (!document || !document->isDocumentEdited() || !HasFireplace()) {
        ShowAssistantWindow();
        return;
    }
    saveBeforeCreateDocSheetDidEnd(askToSave(document));
}

// Runs after StartNewFireplaceDesign, so that the undo steps and the edited mark left by the
// emptying are cleared as well.
void FlarionDocumentController::finishNewDesign()
{
    InitializeUndo();
    MarkSaved(mainDocument(), nullptr);
    ShowAssistantWindow();
}

void FlarionDocumentController::saveBeforeCreateDocSheetDidEnd(SaveAnswer answer)
{
    QDVDocument* document = mainDocument();
    if (!document || answer == SaveAnswer::kCancel)
        return;
    if (answer == SaveAnswer::kSave) {
        if (document->fileName().isEmpty()) {
            fireplaceCreateDocOpSavePanelDidEnd(chooseFileToSave(mainWindow(), Tr("Untitled")));
            return;
        }
        // No MarkSaved is needed after this write, because finishNewDesign clears the edited mark.
        if (!writeFireplaceFile(document->fileName()))
            return;
    }
    StartNewFireplaceDesign();
    finishNewDesign();
}

void FlarionDocumentController::fireplaceCreateDocOpSavePanelDidEnd(const QString& path)
{
    if (path.isEmpty() || !writeFireplaceFile(path))
        return;
    StartNewFireplaceDesign();
    // The name is set before finishNewDesign, whose MarkSaved gets no path but refreshes the
    // window title from the document.
    if (QDVDocument* document = mainDocument())
        document->setFileName(path);
    finishNewDesign();
}

// ---- panels and the question ----

QString FlarionDocumentController::chooseFileToOpen(QWidget* parent)
{
    QFileDialog panel(parent, Tr("Open"));
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setNameFilter(Tr("Fireplace files (*.krz)"));
    panel.setWindowModality(Qt::WindowModal);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().size() != 1)
        return {};
    return panel.selectedFiles().front();
}

QString FlarionDocumentController::chooseFileToSave(QWidget* parent, const QString& suggested)
{
    // A saved design's full path splits into its folder and file name. The plain name "Untitled"
    // is not absolute, so the panel starts in its default folder with that name filled in.
    const QFileInfo file(suggested);
    QFileDialog panel(parent, Tr("Save"), file.isAbsolute() ? file.path() : QString());
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setNameFilters({Tr("Fireplace files (*.krz)"), Tr("All files (*)")});
    // A name typed without an extension gets this one: "den" is saved as "den.krz".
    panel.setDefaultSuffix(QStringLiteral("krz"));
    panel.selectFile(file.fileName());
    panel.setWindowModality(Qt::WindowModal);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return {};
    return panel.selectedFiles().front();
}

QString FlarionDocumentController::saveFirstTitle(const QDVDocument* document)
{
    if (!document || document->fileName().isEmpty())
        return Tr("Do you want to save the changes you made in the document Untitled?");
    return Tr("Do you want to save the changes you made in the document \"%1\"?")
        .arg(QFileInfo(document->fileName()).fileName());
}

QDVDocumentController::SaveAnswer FlarionDocumentController::askToSave(QDVDocument* document)
{
    const bool named = document && !document->fileName().isEmpty();
    QMessageBox box(QMessageBox::Warning, QString(), saveFirstTitle(document), QMessageBox::NoButton, mainWindow());
    box.setInformativeText(Tr("Your changes will be lost if you don't save them"));
    // The dots tell the user that a file panel follows, as it does for an untitled design.
    QPushButton* save = box.addButton(named ? Tr("Save") : Tr("Save..."), QMessageBox::AcceptRole);
    QPushButton* dontSave = box.addButton(Tr("Don't Save"), QMessageBox::DestructiveRole);
    box.addButton(Tr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setWindowModality(Qt::WindowModal);
    box.exec();
    // Anything but the two named buttons counts as Cancel, so dismissing the question never
    // discards the design.
    if (box.clickedButton() == save)
        return SaveAnswer::kSave;
    if (box.clickedButton() == dontSave)
        return SaveAnswer::kDontSave;
    return SaveAnswer::kCancel;
}

void FlarionBuildDocumentMenus(QDVWindowController& controller)
{
    // The host's menus must exist first, since the loop below only rewires their actions.
    controller.hostBuildMenus();
    QMainWindow* window = controller.window();
    QMenuBar* bar = window ? window->menuBar() : nullptr;
    if (!bar)
        return;
    using Flow = void (FlarionDocumentController::*)();
    // By the host's shortcut, or by its title where the platform gives the
    // command no shortcut.
    const struct {
        QKeySequence::StandardKey key;
        QString title;
        Flow flow;
    } flows[] = {
        {QKeySequence::New, QDVWindowController::tr("&New"), &FlarionDocumentController::newFireplaceDocument},
        {QKeySequence::Open, QDVWindowController::tr("&Open…"), &FlarionDocumentController::openFireplaceDocument},
        {QKeySequence::Save, QDVWindowController::tr("&Save"), &FlarionDocumentController::saveFireplaceDocument},
        {QKeySequence::SaveAs, QDVWindowController::tr("Save &As…"), &FlarionDocumentController::saveFireplaceDocumentAs},
    };
    for (QAction* action : bar->findChildren<QAction*>()) {
        for (const auto& f : flows) {
            const QKeySequence keys(f.key);
            // The test for empty keys matters: a platform without a shortcut for Save As gives an
            // empty sequence, which would equal that of every action without a shortcut.
            const bool byKey = !keys.isEmpty() && action->shortcut() == keys;
            if (!byKey && action->text() != f.title)
                continue;
            // Drops all receivers of the signal; otherwise the host's own command would run along
            // with the tool's.
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            // Copied because the table is local and gone by the time the menu item is chosen. The
            // controller is looked up at that moment too, so no pointer to it is kept.
            const Flow flow = f.flow;
            QObject::connect(action, &QAction::triggered, action, [flow] {
                if (FlarionDocumentController* documents = FlarionDocumentController::shared())
                    (documents->*flow)();
            });
            break;
        }
    }
}
#endif  // DOMISTO_TOOL_FRAME
