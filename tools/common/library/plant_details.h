#pragma once
// The plant details of the tools (the PlantDetailsText slot of
// shell/core/plant_sheets.h): the common and botanical names and the
// temperature text in the system's default encoding for C strings, UTF-8
// here, where the host reads ISO Latin-1.

#include <QString>

QString ToolPlantDetailsText(const char* text);
