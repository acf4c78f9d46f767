/*
 * Asks for a file name and writes the design as a 3D object file. The panel opens without
 * blocking; its finished signal carries the result code and chosen path to
 * Export3DObjectSavePanelDidEnd, which writes through the tool's step or, without one, through
 * ObjectFileWrite.
 */
#include "tools/common/live_view/object_export_panel.h"

#include "engine/fileformats/library_object_file.h"
#include "shell/core/sheet_controller.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("LiveViewController", text); }

}  // namespace

QFileDialog* DisplayExport3DObjectSavePanel(QWidget* window, ObjectExportStep exportStep)
{
    if (!window)
        return nullptr;
    auto* panel = new QFileDialog(window);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setWindowModality(Qt::WindowModal);
    panel->setNameFilters({Tr("3D object (*.qob)"), Tr("All files (*)")});
    panel->setDefaultSuffix(QStringLiteral("qob"));
    panel->selectFile(Tr("Untitled"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // finished is emitted on cancel too, so the code is passed on and tested there. The step is
    // captured by value because this function has returned by then.
    QObject::connect(panel, &QDialog::finished, panel, [panel, exportStep](int code) {
        const QStringList files = panel->selectedFiles();
        Export3DObjectSavePanelDidEnd(code, files.isEmpty() ? QString() : files.front(), exportStep);
    });
    panel->open();
    return panel;
}

bool Export3DObjectSavePanelDidEnd(int returnCode, const QString& path, ObjectExportStep exportStep)
{
    if (returnCode != QDialog::Accepted || path.isEmpty())
        return false;
    if (exportStep) {
        // The step returns nothing, so true here means only that it was called.
        exportStep(QFile::encodeName(path).constData());
        return true;
    }
    if (ObjectFileWrite(QFile::encodeName(path).constData()))
        return true;
    SheetAlert(QT_TRANSLATE_NOOP("SheetController", "The 3D object could not be exported."),
               QT_TRANSLATE_NOOP("SheetController", "The file could not be written. Check that the folder exists and "
                                                    "that you may write to it."));
    return false;
}
