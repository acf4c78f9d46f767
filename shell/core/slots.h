#pragma once
// Every function of shell_core that a tool program may replace (Replaceable,
// engine/model/replaceable.h), with the header that declares the slot and its
// host version. A tool installs its versions in tools/<program>/replacements.cpp,
// as it does the engine's; it subclasses a shell class only where its design
// names the subclass. The host's layer (shell/host/) has no slots: no tool
// links it.
//
//   slot                  header               host version
//   AroundPlanKeyEdit     document_view.h      HostAroundPlanKeyEdit
//   BuildDocumentMenus    window_controller.h  HostBuildDocumentMenus
//   CalculatePaperScale   document.h           HostCalculatePaperScale
//   CalculateTileScale    document.h           HostCalculateTileScale
//   ContentActionMenu     context_menu_factory.h  HostContentActionMenu
//   DeleteKeyDeselectsAll document_view.h      HostDeleteKeyDeselectsAll
//   DoClickWithEvent      plan_clicks.h        HostDoClickWithEvent
//   FloorCommandDone      event_handler.h      HostFloorCommandDone
//   DocumentDisplayName   document.h           HostDocumentDisplayName
//   KeyEntrySheetAllowed  event_handler.h      HostKeyEntrySheetAllowed
//   LaunchManual          app_controller.h     HostLaunchManual
//   MakeDocumentController  application.h      HostMakeDocumentController
//   LiveViewKeepsFrame    live_view_controller.h  HostLiveViewKeepsFrame
//   MakeWindowController  document.h           HostMakeWindowController
//   ObjectContextMenuRulesFor  context_menu_factory.h  HostObjectContextMenuRules
//   PanelMenuItemTitle    app_controller.h     HostPanelMenuItemTitle
//   PaletteCloseRecordsHidden  tool_palettes.h  HostPaletteCloseRecordsHidden
//   PerformPlanDrop       plan_drops.h         HostPerformPlanDrop
//   PerformToolPlanAction plan_view_actions.h  HostPerformToolPlanAction
//   PlanBitOfPlanCommand  event_handler.h      HostPlanBitOfPlanCommand
//   PlanClickRulesFor     plan_clicks.h        HostPlanClickRules
//   PlantDetailsText      plant_sheets.h       HostPlantDetailsText
//   RegisterPreferenceDefaults  preferences.h  HostRegisterPreferenceDefaults
//   RenderLiveViewForExport  live_view_export.h  HostRenderLiveViewForExport
//   ResetLiveViewCamera   live_view_protocol.h  HostResetLiveViewCamera
//   ScrollWheelZoom       window_controller.h  HostScrollWheelZoom
//   ShowPreferenceWindow  app_controller.h     HostShowPreferenceWindow
//   SolidRenderStyleTitle  context_menu_factory.h  HostSolidRenderStyleTitle
//   TextSheetSetsEnabling edit_sheets.h        HostTextSheetSetsEnabling
//   TakeExportSide        live_view_export.h   HostTakeExportSide
//   SharedLiveViewController  live_view_protocol.h  HostSharedLiveViewController
//   TerminateApplication  application.h        HostTerminateApplication
//   SheetEditDone         edit_sheets.h        HostSheetEditDone
//   TopViewZoomLimits     settings_sheets.h    HostTopViewZoomLimits
//   TraceImageMissingMessage  document.h       HostTraceImageMissingMessage
//   TraceImageResizeUndoName  settings_sheets.h  HostTraceImageResizeUndoName
//   MeasurementOptionsChanged  settings_sheets.h  HostMeasurementOptionsChanged
//   ValidatePlanMenuItem  document_view.h      HostValidatePlanMenuItem
//   WindowDidBecomeMain   window_controller.h  HostWindowDidBecomeMain

#include "shell/core/app_controller.h"
#include "shell/core/application.h"
#include "shell/core/context_menu_factory.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/edit_sheets.h"
#include "shell/core/event_handler.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/live_view_export.h"
#include "shell/core/live_view_protocol.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/plan_drops.h"
#include "shell/core/plan_view_actions.h"
#include "shell/core/plant_sheets.h"
#include "shell/core/preferences.h"
#include "shell/core/settings_sheets.h"
#include "shell/core/tool_palettes.h"
#include "shell/core/window_controller.h"
