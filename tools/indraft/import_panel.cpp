/*
 * Runs the import from the file panel to the notice that ends the tool. Launching reads the host's
 * design and opens the panel; its finished signal carries the choice on to the capture, the record
 * reader and the write-back into the exchange file. Success sends the update notice and ends the
 * run directly, while cancelling or failing goes through TerminateApplication, which sends the
 * no-update notice.
 */
#include "tools/indraft/import_panel.h"

#ifdef DOMISTO_TOOL_FRAME

#include "engine/fileformats/exchange_layout.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/shell_services.h"
#include "shell/core/app_controller.h"
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/window_controller.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/common/frame/tool_window.h"
#include "tools/common/tool_result.h"
#include "tools/indraft/dxf_records.h"
#include "tools/indraft/import.h"
#include "tools/indraft/import_exchange.h"
#include "tools/indraft/replacements.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>

namespace {

QString tr(const char* text) { return QApplication::translate("Indraft", text); }

// The user learns why nothing came of the file before the tool closes.
void AlertNothingImported(const QString& file, const std::string& reason)
{
    AlertRequest alert;
    alert.message = tr("Nothing could be imported from \"%1\".").arg(QFileInfo(file).fileName()).toStdString();
    alert.informative =
        reason.empty() ? tr("The drawing holds nothing that can be drawn in the plan.").toStdString() : reason;
    alert.buttons = {tr("OK").toStdString()};
    alert.sheet = true;
    gShellServices.Alert(alert);
}

// Import, reading and write-back; true when the host has a result to take.
bool ImportIntoDocument(DocumentModel* model, const QString& file, int unitTag)
{
    // Stored before the import starts, so the choice is remembered even when the file gives
    // nothing.
    StoreImportUnitTag(unitTag);
    if (const std::optional<float> scale = DXFScaleForUnitTag(unitTag))
        gDXFScale = *scale;
    DXFImportParams params;
    params.pszInputFile = file.toStdString();
    params.dScalar = static_cast<double>(gDXFScale);

    StartIndeterminantProgress();
    SetToolProgressText(tr("Reading design file"));
    std::string reason;
    // A failure does not return here: the reader below still runs, releases the stream's buffer
    // and reports that there are no records.
    const bool read = Import(&params, &reason);
    StartDeterminantProgress();
    SetToolProgressText(tr("Importing geometry"));
    // Holds for the rest of the function, because the reader and the write-back both work on the
    // current document; the former value returns on every exit.
    const ScopedGlobal<DocumentModel*> current(gCurDocument, model);
    if (!ReadDXFBinaryFile(&SetProgressIndicatorValue)) {
        // The kit's reason is passed on only when reading failed; a file that was read but came
        // out empty gets the general text.
        AlertNothingImported(file, read ? std::string() : reason);
        return false;
    }
    StartIndeterminantProgress();
    const std::optional<std::filesystem::path> path = PlugInExchangeFilePath(kIndraftBundleIdentifier);
    // A missing exchange path and a failed write end in the same alert.
    if (path && FileWriteToHub(path->c_str(), kIndraftAuxletID))
        return true;
    AlertRequest alert;
    alert.message = tr("The imported drawing could not be handed to your design.").toStdString();
    alert.informative = tr("The exchange file could not be written; your design stays as it was.").toStdString();
    alert.buttons = {tr("OK").toStdString()};
    alert.sheet = true;
    gShellServices.Alert(alert);
    return false;
}

void DXFImportPanelDidEnd(QFileDialog* panel, int returnCode, int unitTag)
{
    const QStringList files = panel->selectedFiles();
    panel->deleteLater();
    DocumentModel* model = FirstDocumentModel();
    // Beyond an accepted file, a document with its state must exist, as the import has nowhere to
    // put objects otherwise.
    const bool accepted = returnCode == QDialog::Accepted && !files.isEmpty() && model && model->itsDocState;
    if (accepted && ImportIntoDocument(model, files.front(), unitTag)) {
        SendCloseAuxletUpdateNotificationForDocument(model);
        EndAuxletRun();
        // Returns before TerminateApplication, so the host gets one notice and not two.
        return;
    }
    TerminateApplication();
}

}  // namespace

void DisplayDXFImportPanel()
{
    auto* panel = new QFileDialog(DocumentWindow());
    // Qt's own dialog is needed because the unit menu is added to its grid layout, which a native
    // panel does not offer.
    panel->setOption(QFileDialog::DontUseNativeDialog, true);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(tr("DXF and DWG drawings (*.dxf *.dwg *.DXF *.DWG)"));
    panel->setLabelText(QFileDialog::Accept, tr("Import"));
    panel->setWindowTitle(tr("Import Design"));
    panel->setWindowModality(Qt::WindowModal);

    // The accessory: the unit the file's lengths are in.
    auto* accessory = new QWidget(panel);
    accessory->setObjectName(QStringLiteral("importPanelView"));
    auto* row = new QHBoxLayout(accessory);
    auto* units = new QComboBox(accessory);
    units->setObjectName(QStringLiteral("importScalePopUpButton"));
    // The order is that of the scale table: the position of a name is its tag.
    const char* names[] = {"Inches", "Feet", "Yards", "Millimeters", "Centimeters", "Decimeters", "Meters"};
    for (int tag = 0; tag < 7; ++tag)
        units->addItem(tr(names[tag]), tag);
    // The stored tag is already limited to 0 to 6, so an entry is always found.
    units->setCurrentIndex(units->findData(StoredImportUnitTag()));
    row->addWidget(new QLabel(tr("Units of the drawing:"), accessory));
    row->addWidget(units);
    // Takes a new row below the existing ones, across the full width.
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout()))
        grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());

    // The combo box belongs to the panel, which is deleted only later through the event loop, so
    // its choice can still be read here.
    QObject::connect(panel, &QDialog::finished, panel, [panel, units](int result) {
        DXFImportPanelDidEnd(panel, result, units->currentData().toInt());
    });
    // Returns at once; the run continues in the finished handler.
    panel->open();
}

void IndraftDidFinishLaunching()
{
    StartIndeterminantProgress();
    SetToolProgressText(tr("Initializing"));
    if (ReadAuxletExchangeFile(kIndraftBundleIdentifier, kIndraftAuxletID)) {
        DisplayDXFImportPanel();
        return;
    }
    StartDeterminantProgress();
    AlertUnableToLaunchAndTerminate(tr("Indraft"));
}

void IndraftTerminateApplication()
{
    // After a successful import the run is already ending, and a no-update notice now would
    // contradict the one sent.
    if (AuxletRunIsEnding())
        return;
    SendCloseAuxletNoUpdateNotificationForDocument(FirstDocumentModel());
    EndAuxletRun();
}

#endif
