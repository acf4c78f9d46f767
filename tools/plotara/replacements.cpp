/*
 * Turns the shared engine into the site survey tool by filling its slots with this tool's
 * functions. InstallPlotaraReplacements does all the wiring, so a call through a slot such as
 * TranslateObject or SaveState reaches the version installed here. Several slots work in pairs
 * that must be filled together: what the save version writes the restore version reads, and what
 * the exchange reader notes the hub writer uses. The small functions defined here cover
 * translation, preference defaults and the temporary folder. The shell's slots and the preference
 * defaults exist only when DOMISTO_TOOL_FRAME is defined.
 */
#include "tools/plotara/replacements.h"

#include "engine/fileformats/document_file.h"
#include "engine/fileformats/exchange_objects.h"
#include "engine/fileformats/exchange_read_tool.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/slots.h"
#include "engine/model/support_folders.h"
#include "engine/model/edit_state.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/dimension_objects.h"
#include "tools/common/edit_tools.h"
#include "tools/common/shared_versions.h"
#include "tools/common/tool_result.h"
#include "tools/plotara/site_exchange.h"
#include "tools/plotara/survey_dimensions.h"
#include "tools/plotara/survey_points.h"
#include "tools/plotara/site_undo.h"
#include "tools/plotara/site_tracking.h"
#include "engine/tracking/tool_table.h"
#include "engine/tracking/tracking_cycle.h"

#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/context_menu_factory.h"
#include "tools/common/frame/plain_object_panes.h"
#include "tools/common/frame/plan_object_menu.h"
#include "shell/core/application.h"
#include "shell/core/preferences.h"
#include "shell/core/slots.h"
#include "shell/core/context_menu_factory.h"
#include "tools/common/frame/close_confirmation.h"
#include "tools/common/library/library_categories.h"
#include "tools/common/frame/edit_tool_window.h"
#include "tools/common/frame/tool_auxlet_dispatcher.h"
#include "shell/core/window_controller.h"
#include "tools/plotara/site_commands.h"
#include "tools/plotara/site_preferences.h"
#include "tools/plotara/survey_documents.h"
#endif

void PlotaraTranslateObject(Objex* object, const TransformRecord* record)
{
    // The last argument lifts the shared routine's limits on selected and unlocked points. Without
    // it a partly selected line could shift some corners and leave others, and the drawn legs
    // would no longer match the survey.
    TranslateObjectPoints(object, record, true);
}

#ifdef DOMISTO_TOOL_FRAME
void PlotaraRegisterPreferenceDefaults()
{
    // The shared defaults go in first, so the measurement system registered next comes after the
    // host's own choice for the same key.
    HostRegisterPreferenceDefaults();
    // Surveys are read in feet and inches whatever the user's locale.
    RegisterPreferenceDefault(QDVMeasurementSystemKey, 3);
    // Bearing is also the notation SurveyLabelText falls back to for a value it does not know.
    RegisterPreferenceDefault(PlotaraCoordSysKey, kCoordBearing);
    for (const char* key : {PlotaraShowPointIDKey, PlotaraShowCoordinateKey, PlotaraShowSegmentLengthKey,
                            PlotaraConfirmDeleteKey, PlotaraAutoFitToWindowKey})
        RegisterPreferenceDefault(key, true);
}
#endif

// The folder follows from the bundle identifier alone, so changing that constant also changes
// where the tool looks for its temporary files.
OptionalPath PlotaraApplicationTemporaryPath() { return TemporaryPathForBundle(kPlotaraBundleIdentifier); }

void InstallPlotaraReplacements()
{
    TranslateObject.Install(&PlotaraTranslateObject);
    PlugInFileRead.Install(&PlotaraPlugInFileRead);
    DoReadPlugInObjects.Install(&PlotaraReadPlugInObjects);
    DoWriteObjectsToHub.Install(&PlotaraWriteObjectsToHub);
    // The tool sends back objects only, so this slot gets a version that writes nothing.
    DoWriteBlackBoxToHub.Install(&EmptyDoWriteBlackBoxToHub);
    // This version handles property lines itself and passes other objects on to the host's, so
    // ordinary dimensions still work.
    DimensionWallSegment.Install(&PlotaraDimensionWallSegment);
    ApplicationTemporaryPath.Install(&PlotaraApplicationTemporaryPath);
    UndoSnapshotNamePrefix.Install(&PlotaraUndoSnapshotNamePrefix);
    // Save and restore belong together: the save appends the legs after the design, and the
    // restore expects to find them there.
    SaveState.Install(&PlotaraSaveState);
    RestoreState.Install(&PlotaraRestoreState);
    DoUndo.Install(&PlotaraDoUndo);
    DoRedo.Install(&PlotaraDoRedo);
    // Selection tools run a marquee instead of moving objects, and the slot below keeps an arrow
    // run from recording an undo step.
    TrackObject.Install(&PlotaraTrackObject);
    UndoNameAfterTracking.Install(&PlotaraUndoNameAfterTracking);

    // Shared tool versions (tools/common).
    LocalDomainAuxletPath.Install(&ToolLocalDomainAuxletPath);
    KeyFileWrite.Install(&ToolKeyFileWrite);
    ReadAPlugInObject.Install(&ToolReadAPlugInObject);
    // The room tool's forms, which the site survey tool shares.
    ResetStandardTool.Install(&ToolResetStandardTool);
    Base2DViewDrawViewPoint.Install(&DrawNoViewPoint);
#ifdef DOMISTO_TOOL_FRAME
    // ---- the shell's slots and seams ----
    RegisterPreferenceDefaults.Install(&PlotaraRegisterPreferenceDefaults);
    TerminateApplication.Install(&ConfirmCloseTerminateApplication);
    InstallToolAuxletDispatcher();
    ObjectContextMenuRulesFor.Install(&PlanToolObjectContextMenuRules);
    InstallToolPaneChoice();
    SolidRenderStyleTitle.Install(&ToolSolidRenderStyleTitle);
    BuildDocumentMenus.Install(&PlotaraBuildDocumentMenus);
    // Validation and execution share the same tags. A command added to one needs its counterpart
    // in the other, or the item is shown without doing anything, or works with the wrong check
    // mark.
    ValidatePlanMenuItem.Install(&PlotaraValidatePlanMenuItem);
    PerformToolPlanAction.Install(&PlotaraPerformToolPlanAction);
    FloorCommandDone.Install(&PlotaraFloorCommandDone);
    ShowPreferenceWindow.Install(&PlotaraShowPreferenceWindow);
    InstallToolLibraryCategories();
#endif
}
