#pragma once
// The sun tool's sheets and windows over its main window: the lighting
// curves, adding/editing and deleting cities, the preferences, and the
// import window that settles a design place that differs from the database.

#include "tools/zelvora/zlv_state.h"

#include <QString>

#include <vector>

class QWidget;
class ZLVLocationRecord;

void ShowLightingSheet(QWidget* parent);
void ShowEditCitySheet(QWidget* parent, bool editMode, ZLVLocationRecord* record);
void ShowDeleteCitySheet(QWidget* parent);
void ShowPreferencesWindow();
// Modal; 0 keep the database's place, 1 take the design's, else nothing.
int RunImportLocationWindow(const ZLVLocationRecord& databaseRecord, const ZLVLocationRecord& designRecord);

// The checks behind the city sheets, without windows.
// The name the edit sheet stores: 50 characters or more keep the first 48.
QString EditedCityName(const QString& typed);
// The list after deleting the given rows (ascending); false, and nothing
// changed, when they are every place of the country.
bool DeleteCityRows(std::vector<ZLVLocationRecord>& list, std::vector<int> rows);
// The five value rows of the import window for one place.
QStringList ImportWindowRows(const ZLVLocationRecord& record);
