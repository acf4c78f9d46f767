#pragma once
// Every function of shell_core that a tool program may replace (Replaceable,
// engine/model/replaceable.h), with the header that declares the slot and its
// host version. A tool installs its versions in tools/<program>/replacements.cpp,
// as it does the engine's; it subclasses a shell class only where its design
// names the subclass. The host's layer (shell/host/) has no slots: no tool
// links it.
//
//   slot                  header               host version
//   BuildDocumentMenus    window_controller.h  HostBuildDocumentMenus
//   ContentActionMenu     context_menu_factory.h  HostContentActionMenu (tools/flarion)
//   DoClickWithEvent      plan_clicks.h        HostDoClickWithEvent
//   DocumentDisplayName   document.h           HostDocumentDisplayName
//   MakeWindowController  document.h           HostMakeWindowController
//   PlanBitOfPlanCommand  event_handler.h      HostPlanBitOfPlanCommand
//   RegisterPreferenceDefaults  preferences.h  HostRegisterPreferenceDefaults
//   SolidRenderStyleTitle  context_menu_factory.h  HostSolidRenderStyleTitle
//   SharedLiveViewController  live_view_protocol.h  HostSharedLiveViewController
//   TerminateApplication  application.h        HostTerminateApplication
//   ValidatePlanMenuItem  document_view.h      HostValidatePlanMenuItem
//   WindowDidBecomeMain   window_controller.h  HostWindowDidBecomeMain

#include "shell/core/application.h"
#include "shell/core/context_menu_factory.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/live_view_protocol.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/preferences.h"
#include "shell/core/window_controller.h"
