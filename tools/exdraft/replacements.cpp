#include "tools/exdraft/replacements.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/plan/dimension_objects.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "tools/common/shared_versions.h"

void LeaveWallFigureUnfilled(Objex*, Objex*) {}

void InstallExdraftReplacements()
{
    FillWallFigure.Install(&LeaveWallFigureUnfilled);
    DynamicDrawEngineKeepsFillColors.Install(&DynamicDrawEngineWithoutFillColors);

    // Shared tool versions (tools/common).
    KeyFileWrite.Install(&ToolKeyFileWrite);
    ReadAPlugInObject.Install(&ToolReadAPlugInObject);
}
