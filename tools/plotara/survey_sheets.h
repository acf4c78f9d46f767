#pragma once
// The six sheets that enter and change survey legs: a "new" and an "edit"
// sheet for each notation (kCoordAzimuth, kCoordBearing, kCoordRelative).
// OK reads the fields, corrects them, and adds or edits the leg through the
// survey edits; Cancel changes nothing. Full build only.

#include <cstdint>

class QWidget;

// Opens the sheet on the window; nothing without a window. The edit sheets
// change the leg of the main window's first selected row.
void OpenSurveySheet(QWidget* window, uint16_t notation, bool edit);
