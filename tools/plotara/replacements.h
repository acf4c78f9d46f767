#pragma once
// The site survey tool's versions of shared functions, and the slot each fills:
//   TranslateObject (engine/model/transforms.h)  <- PlotaraTranslateObject

struct Objex;
struct TransformRecord;

// Moves every point, selected or not, locked or not: a survey moves as a whole.
void PlotaraTranslateObject(Objex* object, const TransformRecord* record);

// Fills every slot above with the site survey tool's version.
void InstallPlotaraReplacements();
