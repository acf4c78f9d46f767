#pragma once
// The changes the coordinate table and its sheets make to the survey: legs
// entered in one of the three notations and corrected as the sheets do,
// inserted at a row or appended, edited in place, or deleted by row. Each
// change rebuilds the property line, records one undo step and, when the
// survey asks for it, fits the plan to the window.

#include "tools/plotara/survey_points.h"

#include <cstdint>
#include <string>
#include <vector>

// What a sheet's fields hold when it closes with OK, as typed.
struct SurveyEntry {
    uint16_t meridian = kMeridianNorth;
    int16_t lineDirection = kDirectionEast;
    int32_t degrees = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    float length = 0;             // inches (bearing, azimuth)
    float horizontalLength = 0;   // inches (relative)
    float verticalLength = 0;     // inches (relative)
};

// One foot in an imperial document, one metre otherwise.
float DefaultSurveyLength();

// The leg an entry in the notation (kCoordAzimuth, kCoordBearing,
// kCoordRelative) stands for: signs dropped, angles and a zero length
// corrected. The point ID is left 0.
SurveyPoint SurveyLegFromEntry(uint16_t notation, SurveyEntry entry);

// A new leg: with a selected row it takes the first selected row's ID and
// goes in before that row ("Insert Coordinate"), else it is appended ("New
// Coordinate"). False, nothing changed, without a survey or a document.
bool AddSurveyLeg(SurveyPoint leg, const std::vector<int>& selectedRows);
// The leg of the first selected row takes the new angle and length ("Edit
// Coordinate"). False, nothing changed, without a selected row or its leg.
bool EditSurveyLeg(SurveyPoint leg, const std::vector<int>& selectedRows);
// The legs of the rows go, the rest are renumbered from 0; the count and
// the next ID follow the list ("Delete Coordinate", "Delete %ld
// Coordinates"). The number of legs deleted (0: nothing changed).
int DeleteSurveyLegsOfRows(const std::vector<int>& rows);

// The undo names of a deletion of n legs.
std::string DeleteCoordinatesUndoName(int n);

// The plan fitted to the window, and the coordinate table shown afresh; set
// by the window (null: no window).
extern void (*gSurveyFitToWindow)();
extern void (*gSurveyTableReload)();
