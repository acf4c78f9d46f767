#pragma once
// The cabinet tool's File commands over its cabinet files ("kvb"): New (the
// wizard), Open, Save and Save As with their panels and the question to
// save first, the preferences window, and the 3D object export ("qob").
// The panels are sheets on the main window; a refused or failed command
// leaves the cabinet and the document as they were.

#include <QString>

class QMainWindow;
class QWidget;
class QDVDocument;

// Puts the tool's commands behind the shell's File items (New, Open, Save,
// Save As, Preferences) of the window's menus.
void ReplaceCabinetFileCommands(QMainWindow* window);

void KistraNewDocument();
void KistraOpenDocument();
void KistraSaveDocument();
void KistraSaveDocumentAs();

// The cabinet file at the path opened into the tool: the settings, the part
// materials, the unit built again, the document named after the file and
// clean. A file that cannot be read is told and changes nothing.
bool OpenCabinetFile(const QString& path);
// The cabinet saved to the path; the document named after it and clean.
// A failure is told and the document stays as it was.
bool SaveCabinetFile(const QString& path);

// The save panel for the 3D object file, then the export.
void Export3DObjectUsingWindow(QWidget* window);
