#pragma once
// The export of a tool's design as a 3D object file (".qob") from its 3D
// view: a save panel as a sheet on the main window, and the file written by
// the ObjectFileWrite slot when the panel ends with a name. A file that could
// not be written is reported; an existing file of that name is then left
// whole by the writer.

class QFileDialog;
class QString;
class QWidget;

// A tool's own export in place of the ObjectFileWrite slot: it writes the
// file at the path and reports its own failure.
using ObjectExportStep = void (*)(const char* path);

// Opens the panel on the window; returns it (it deletes itself when done).
QFileDialog* DisplayExport3DObjectSavePanel(QWidget* window, ObjectExportStep exportStep = nullptr);
// What the panel's end does: with OK and a name of at least one character
// the file is written (by the tool's step when it gives one, which then
// answers for the outcome); false when nothing was written.
bool Export3DObjectSavePanelDidEnd(int returnCode, const QString& path, ObjectExportStep exportStep = nullptr);
