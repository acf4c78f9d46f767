/*
 * Runs the export tool from launch to exit. ExdraftDidFinishLaunching reads the exchange file and
 * opens the save panel; when the panel finishes, DXFExportPanelDidEnd stores the choices, walks
 * the design into the record stream and lets Export write the file. Format and version travel as
 * the same small numbers through QSettings, the combo boxes' item data and DXFExportParams, so
 * these must stay in step. The window code is compiled only with DOMISTO_TOOL_FRAME, while the
 * stored choices and the scale do not depend on it.
 */
#include "tools/exdraft/export_panel.h"

#include <QSettings>

namespace {

constexpr int16_t kImperialUnits = 3;

}  // namespace

ExportChoices StoredExportChoices()
{
    QSettings settings;
    ExportChoices choices;
    // On a first run, with nothing stored, the choices are DXF, version 2004 and no contours.
    const int format = settings.value(DXFExportFormatKey, 0).toInt();
    const int version = settings.value(DXFExportVersionKey, 3).toInt();
    // A stored number outside the known range falls back to the default, so a version of 7 becomes
    // 3. This also keeps the later findData lookups from missing.
    choices.format = format == 0 || format == 1 ? format : 0;
    choices.version = version >= 0 && version <= 3 ? version : 3;
    choices.contours = settings.value(DXFExportIncludeContoursKey, false).toBool();
    return choices;
}

void StoreExportChoices(const ExportChoices& choices)
{
    QSettings settings;
    settings.setValue(DXFExportFormatKey, choices.format);
    settings.setValue(DXFExportVersionKey, choices.version);
    settings.setValue(DXFExportIncludeContoursKey, choices.contours);
}

// The stream has 2 units to the inch, and a metre is 39.37 inches, hence 2 * 39.37 = 78.74. A
// stream length of 787.4 becomes 393.7 inches or 10 metres.
double ExportScaleForUnitSystem(int16_t unitSystem) { return unitSystem == kImperialUnits ? 2.0 : 78.74; }

#ifdef DOMISTO_TOOL_FRAME

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/globals.h"
#include "engine/model/selection.h"
#include "shell/core/app_controller.h"
#include "shell/core/application.h"
#include "shell/core/document.h"
#include "shell/core/document_controller.h"
#include "shell/core/window_controller.h"
#include "tools/common/frame/auxlet_frame.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/common/frame/tool_window.h"
#include "tools/exdraft/export_walk.h"
#include "tools/exdraft/replacements.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>

namespace {

// Called by Export once the stream is read. Writing reports no percentage, so the bar goes back to
// its indeterminate form.
void WritingExportedFile()
{
    SetToolProgressText(QApplication::translate("Exdraft", "Writing exported file"));
    StartIndeterminantProgress();
}

QString RequiredSuffix(int format) { return format == 0 ? QStringLiteral("dxf") : QStringLiteral("dwg"); }

// Keeps the suffix added to a bare file name and the file filter in line with the format; format 0
// gives "DXF (*.dxf)".
void ExportFormatPopUpButtonChanged(QFileDialog* panel, int format)
{
    const QString suffix = RequiredSuffix(format);
    panel->setDefaultSuffix(suffix);
    panel->setNameFilter(QStringLiteral("%1 (*.%2)").arg(suffix.toUpper(), suffix));
}

void DXFExportPanelDidEnd(QFileDialog* panel, int returnCode, const ExportChoices& chosen)
{
    const QStringList files = panel->selectedFiles();
    // Deletion waits for the event loop, because this runs inside the panel's own finished signal.
    // The chosen files were copied out first.
    panel->deleteLater();
    DocumentModel* model = FirstDocumentModel();
    // A cancelled panel, or a missing document or settings, skips the export and stores nothing.
    if (returnCode == QDialog::Accepted && !files.isEmpty() && model && model->itsDocState) {
        StoreExportChoices(chosen);
        DXFExportParams params;
        params.pszOutputFile = files.front().toStdString();
        params.dScalar = ExportScaleForUnitSystem(model->itsDocState->unitSystem);
        params.bIncludeHatches = 0;
        params.iFormat = chosen.format;
        params.iVersion = chosen.version;

        StartIndeterminantProgress();
        SetToolProgressText(chosen.format != 0 ? QApplication::translate("Exdraft", "Exporting design to a DWG file")
                                              : QApplication::translate("Exdraft", "Exporting design to a DXF file"));
        {
            // The walk works on the current document, so the model is made current for this block.
            const ScopedGlobal<DocumentModel*> current(gCurDocument, model);
            // Must come before Export, which reads the record stream and not the design itself.
            ExportASDXFFile(chosen.contours);
        }
        // Reading the stream reports percentages, so the bar switches to a measured one before
        // Export starts.
        StartDeterminantProgress();
        std::string reason;
        if (!Export(&params, ExportProgress{&SetProgressIndicatorValue, &WritingExportedFile}, &reason)) {
            QMessageBox alert(QMessageBox::Warning, QApplication::translate("Exdraft", "Exdraft"),
                              QApplication::translate("Exdraft", "The file \"%1\" could not be written.")
                                  .arg(files.front()),
                              QMessageBox::Ok, DocumentWindow());
            alert.setInformativeText(QString::fromStdString(reason));
            // Blocks until the user has read the reason, since the application ends right after.
            alert.exec();
        }
    }
    // Reached after success, failure and cancelling alike: the tool has nothing to do beyond one
    // export.
    TerminateApplication();
}

}  // namespace

void DisplayDXFExportPanel()
{
    QMainWindow* window = DocumentWindow();
    const ExportChoices stored = StoredExportChoices();

    auto* panel = new QFileDialog(window);
    // The accessory row needs a panel made of Qt widgets with a layout; a native dialog would
    // offer no place for it.
    panel->setOption(QFileDialog::DontUseNativeDialog, true);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setLabelText(QFileDialog::FileName, QApplication::translate("Exdraft", "Export As:"));
    panel->setLabelText(QFileDialog::Accept, QApplication::translate("Exdraft", "Export"));
    panel->setWindowTitle(QApplication::translate("Exdraft", "Export Design"));
    panel->setWindowModality(Qt::WindowModal);

    // The accessory: format, version and contours, below the panel's own rows.
    auto* accessory = new QWidget(panel);
    accessory->setObjectName(QStringLiteral("exportPanelView"));
    auto* row = new QHBoxLayout(accessory);
    auto* format = new QComboBox(accessory);
    format->setObjectName(QStringLiteral("exportFormatPopUpButton"));
    format->addItem(QStringLiteral("DXF"), 0);
    format->addItem(QStringLiteral("DWG"), 1);
    auto* version = new QComboBox(accessory);
    version->setObjectName(QStringLiteral("exportVersionPopUpButton"));
    version->addItem(QStringLiteral("R12"), 0);
    version->addItem(QStringLiteral("R14"), 1);
    version->addItem(QStringLiteral("2000"), 2);
    version->addItem(QStringLiteral("2004"), 3);
    auto* contours = new QCheckBox(QApplication::translate("Exdraft", "Include terrain contour lines"), accessory);
    contours->setObjectName(QStringLiteral("exportContoursButton"));
    row->addWidget(new QLabel(QApplication::translate("Exdraft", "Format:"), accessory));
    row->addWidget(format);
    row->addWidget(new QLabel(QApplication::translate("Exdraft", "Version:"), accessory));
    row->addWidget(version);
    row->addWidget(contours);
    // Adds a new last row across all columns. If the layout is not a grid, the accessory is left
    // out of it and the panel still works.
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout()))
        grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());

    // Items are looked up by their data, not by position, so reordering the list would not change
    // the meaning of a stored choice.
    format->setCurrentIndex(format->findData(stored.format));
    version->setCurrentIndex(version->findData(stored.version));
    contours->setChecked(stored.contours);
    // Needed because the signal is not connected yet, and it would not fire anyway when the stored
    // format is already the current item.
    ExportFormatPopUpButtonChanged(panel, stored.format);
    QObject::connect(format, &QComboBox::currentIndexChanged, panel,
                     [panel, format] { ExportFormatPopUpButtonChanged(panel, format->currentData().toInt()); });
    // The controls are read here, while the panel still exists, and handed on as plain values. The
    // signal comes for both accepting and cancelling, told apart by the result.
    QObject::connect(panel, &QDialog::finished, panel, [panel, format, version, contours](int result) {
        const ExportChoices chosen{format->currentData().toInt(), version->currentData().toInt(),
                                   contours->isChecked()};
        DXFExportPanelDidEnd(panel, result, chosen);
    });
    // Returns at once; the rest of the work happens in the finished handler.
    panel->open();
}

void ExdraftDidFinishLaunching()
{
    StartIndeterminantProgress();
    SetToolProgressText(QApplication::translate("Exdraft", "Initializing"));
    if (ReadAuxletExchangeFile(kExdraftBundleIdentifier, kExdraftAuxletID)) {
        if (DocumentModel* model = FirstDocumentModel(); model && model->itsLayers) {
            // Deselecting runs with the model as current document, so that the export starts with
            // no selection carried over from the exchange file.
            const ScopedGlobal<DocumentModel*> current(gCurDocument, model);
            SelectAllLayers(model->itsLayers, kDeselect, 0);
        }
        DisplayDXFExportPanel();
        return;
    }
    // Reached only when the exchange file could not be read. The indeterminate progress is stopped
    // before the alert goes up.
    StartDeterminantProgress();
    auto* alert = new QMessageBox(QMessageBox::Warning,
                                  QApplication::translate("Exdraft", "Unable to launch %1.")
                                      .arg(QApplication::translate("Exdraft", "Exdraft")),
                                  QApplication::translate("Exdraft", "Unable to launch %1.")
                                      .arg(QApplication::translate("Exdraft", "Exdraft")),
                                  QMessageBox::Ok, DocumentWindow());
    alert->setInformativeText(QApplication::translate(
        "Exdraft", "Please make sure that you launched this application from a Velmor! Auxlet-enabled product."));
    alert->setWindowModality(Qt::WindowModal);
    // The alert is opened without blocking, so the tool ends from this handler once it is
    // dismissed.
    QObject::connect(alert, &QDialog::finished, alert, [alert] {
        alert->deleteLater();
        TerminateAuxlet();
    });
    alert->open();
}

void ExdraftTerminateApplication()
{
    // When the run is already ending, a second call must not send the close notification again.
    if (AuxletRunIsEnding())
        return;
    // The notification goes out before the run is ended.
    SendCloseAuxletNoUpdateNotificationForDocument(FirstDocumentModel());
    EndAuxletRun();
}

#endif
