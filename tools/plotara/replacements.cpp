#include "tools/plotara/replacements.h"

#include "engine/model/slots.h"

void PlotaraTranslateObject(Objex* object, const TransformRecord* record)
{
    TranslateObjectPoints(object, record, true);
}

void InstallPlotaraReplacements() { TranslateObject.Install(&PlotaraTranslateObject); }
