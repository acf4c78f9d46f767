#include "tools/plotara/replacements.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/model/slots.h"
#include "tools/common/shared_versions.h"

void PlotaraTranslateObject(Objex* object, const TransformRecord* record)
{
    TranslateObjectPoints(object, record, true);
}

void InstallPlotaraReplacements()
{
    TranslateObject.Install(&PlotaraTranslateObject);

    // Shared tool versions (tools/common).
    KeyFileWrite.Install(&ToolKeyFileWrite);
    ReadAPlugInObject.Install(&ToolReadAPlugInObject);
}
