#pragma once
// The export tool's run: start-up reads the host's design from the exchange
// file and opens the export panel at once (a save panel with the format,
// version and contour choices); an accepted panel draws the plan into the
// record stream and has the kit write the file; every way out quits with the
// no-update notice, since the tool never writes the exchange file back.

#include "tools/exdraft/export.h"

#include <QString>

class QMainWindow;

inline constexpr const char* DXFExportFormatKey = "ExportFormatKey";
inline constexpr const char* DXFExportVersionKey = "ExportVersionKey";
inline constexpr const char* DXFExportIncludeContoursKey = "ExportIncludeContoursKey";

// The stored choices, each out-of-range value read as its default.
struct ExportChoices {
    int format = 0;   // 0 DXF, 1 DWG
    int version = 3;  // 0 R12 to 3 2004
    bool contours = false;
};
ExportChoices StoredExportChoices();
void StoreExportChoices(const ExportChoices& choices);

// Stream units per drawing unit for the document's unit system.
double ExportScaleForUnitSystem(int16_t unitSystem);

// The program's run (the full build only).
// Start-up once launching is over: read the exchange file, then the panel,
// or the alert that ends a tool started without one.
void ExdraftDidFinishLaunching();
// Opens the export panel as a sheet on the document window.
void DisplayDXFExportPanel();
// The tool's quit: the no-update notice for the first document, then the end.
void ExdraftTerminateApplication();
