/*
 * Fills the slots through which shared code calls functions that differ in this tool. The
 * program's main calls it before the frame starts, so the launch step already finds the tool's
 * versions in place; the shell's slots are filled only in the full build.
 */
#include "tools/indraft/replacements.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/opening_symbols.h"
#include "tools/common/shared_versions.h"
#include "tools/common/tool_result.h"
#include "tools/indraft/dxf_records.h"
#include "tools/indraft/import_exchange.h"

#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/context_menu_factory.h"
#include "tools/common/frame/plain_object_panes.h"
#include "tools/common/frame/plan_object_menu.h"
#include "tools/common/library/library_categories.h"
#include "shell/core/application.h"
#include "tools/common/frame/tool_auxlet_dispatcher.h"
#include "tools/indraft/import_panel.h"
#endif

void InstallIndraftReplacements()
{
    // Pairs with the object writer below: reading drops the host's objects, so writing hands back
    // the imported ones alone.
    PlugInFileRead.Install(&IndraftPlugInFileRead);
    DynamicDrawEngineKeepsFillColors.Install(&DynamicDrawEngineWithoutFillColors);
    Draw3DEllipse.Install(&IndraftDraw3DEllipse);
    DoWriteObjectsToHub.Install(&IndraftWriteObjectsToHub);
    DoWriteBlackBoxToHub.Install(&EmptyDoWriteBlackBoxToHub);

    // Shared tool versions (tools/common).
    KeyFileWrite.Install(&ToolKeyFileWrite);
    ReadAPlugInObject.Install(&ToolReadAPlugInObject);

#ifdef DOMISTO_TOOL_FRAME
    // ---- the shell's slots and seams ----
    TerminateApplication.Install(&IndraftTerminateApplication);
    InstallToolAuxletDispatcher();
    ObjectContextMenuRulesFor.Install(&PlanToolObjectContextMenuRules);
    InstallToolPaneChoice();
    InstallToolLibraryCategories();
#endif
}
