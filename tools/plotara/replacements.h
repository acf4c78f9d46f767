#pragma once
// The site survey tool's (Plotara) versions of shared functions, and the slot
// each fills:
//   TranslateObject (engine/model/transforms.h)  <- PlotaraTranslateObject
//   PlugInFileRead (engine/fileformats/exchange_read_tool.h)  <- PlotaraPlugInFileRead
//   DoReadPlugInObjects (engine/fileformats/exchange_read_tool.h)  <- PlotaraReadPlugInObjects
//   DoWriteObjectsToHub (tools/common/tool_result.h)  <- PlotaraWriteObjectsToHub
//   DoWriteBlackBoxToHub (tools/common/tool_result.h)  <- EmptyDoWriteBlackBoxToHub (tools/common)
//   DimensionWallSegment (engine/plan/dimension_objects.h)  <- PlotaraDimensionWallSegment
//   ApplicationTemporaryPath (engine/model/support_folders.h)  <- PlotaraApplicationTemporaryPath
//   UndoSnapshotNamePrefix, SaveState, RestoreState, DoUndo, DoRedo
//     (engine/fileformats/undo_snapshots.h)  <- the site versions (tools/plotara/site_undo.h)
//   TrackObject (engine/tracking/tracking_cycle.h)  <- PlotaraTrackObject (tools/plotara/site_tracking.h)
//   UndoNameAfterTracking (engine/tracking/tool_table.h)  <- PlotaraUndoNameAfterTracking (tools/plotara/site_tracking.h)
//   LocalDomainAuxletPath (engine/model/support_folders.h)  <- ToolLocalDomainAuxletPath (tools/common)
//   KeyFileWrite (engine/fileformats/document_file.h)  <- ToolKeyFileWrite (tools/common)
//   ReadAPlugInObject (engine/fileformats/exchange_objects.h)  <- ToolReadAPlugInObject (tools/common)
//   ResetStandardTool (engine/model/edit_state.h)  <- ToolResetStandardTool (tools/common)
//   Base2DViewDrawViewPoint (engine/plan/base_2d_view.h)  <- DrawNoViewPoint (tools/common)
// and, in the full build, the shell's:
//   RegisterPreferenceDefaults (shell/core/preferences.h)  <- PlotaraRegisterPreferenceDefaults
//   TerminateApplication (shell/core/application.h)  <- ConfirmCloseTerminateApplication (tools/common/frame)
//   the add-on tool entries of gPlanClickSeams  <- InstallToolAuxletDispatcher (tools/common/frame)
//   SolidRenderStyleTitle (shell/core/context_menu_factory.h)  <- ToolSolidRenderStyleTitle (tools/common/frame)
//   BuildDocumentMenus (shell/core/window_controller.h)  <- PlotaraBuildDocumentMenus (tools/plotara/survey_documents.h)
//   ValidatePlanMenuItem, PerformToolPlanAction, FloorCommandDone  <- the site versions (tools/plotara/site_commands.h)
//   ShowPreferenceWindow (shell/core/app_controller.h)  <- PlotaraShowPreferenceWindow (tools/plotara/site_preferences.h)

#include "engine/model/support_folders.h"

#include <cstdint>

struct Objex;
struct TransformRecord;

// ---- the program ----
// Its tool identifier, and the bundle identifier that names its exchange
// folder (its ".QEG" descriptor carries both).
inline constexpr int32_t kPlotaraAuxletID = 116;
inline constexpr const char* kPlotaraBundleIdentifier = "com.velmorworks.plotara";

// The tool's temporary folder, named after its bundle identifier.
OptionalPath PlotaraApplicationTemporaryPath();

// The host's keys with the measurement system fixed to imperial, and the
// survey's six (full build only).
void PlotaraRegisterPreferenceDefaults();

// Moves every point, selected or not, locked or not: a survey moves as a whole.
void PlotaraTranslateObject(Objex* object, const TransformRecord* record);

// Fills every slot above with the site survey tool's version.
void InstallPlotaraReplacements();
