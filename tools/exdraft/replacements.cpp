#include "tools/exdraft/replacements.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/plan/dimension_objects.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_drawing.h"
#include "tools/common/shared_versions.h"
#include "tools/exdraft/export_walk.h"

#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/application.h"
#include "tools/common/frame/tool_auxlet_dispatcher.h"
#include "tools/exdraft/export_panel.h"
#endif

void LeaveWallFigureUnfilled(Objex*, Objex*) {}

void InstallExdraftReplacements()
{
    FillWallFigure.Install(&LeaveWallFigureUnfilled);
    DynamicDrawEngineKeepsFillColors.Install(&DynamicDrawEngineWithoutFillColors);
    // The export walk: lines and outlines become records, nothing is stroked.
    DrawLayer.Install(&ExportDrawLayer);
    DrawObject.Install(&ExportDrawObject);
    DrawLine.Install(&ExportDrawLine);

    // Shared tool versions (tools/common).
    KeyFileWrite.Install(&ToolKeyFileWrite);
    ReadAPlugInObject.Install(&ToolReadAPlugInObject);

#ifdef DOMISTO_TOOL_FRAME
    // ---- the shell's slots and seams ----
    TerminateApplication.Install(&ExdraftTerminateApplication);
    InstallToolAuxletDispatcher();
#endif
}
