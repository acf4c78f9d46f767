#pragma once
// The site survey tool's versions of shared functions, and the slot each fills:
//   TranslateObject (engine/model/transforms.h)  <- PlotaraTranslateObject
//   KeyFileWrite (engine/fileformats/document_file.h)  <- ToolKeyFileWrite (tools/common)
//   ReadAPlugInObject (engine/fileformats/exchange_objects.h)  <- ToolReadAPlugInObject (tools/common)

struct Objex;
struct TransformRecord;

// Moves every point, selected or not, locked or not: a survey moves as a whole.
void PlotaraTranslateObject(Objex* object, const TransformRecord* record);

// Fills every slot above with the site survey tool's version.
void InstallPlotaraReplacements();
