#pragma once
// Every function of shell_inspectors that a tool program may replace
// (Replaceable, engine/model/replaceable.h), with the header that declares
// the slot and its host version. A tool installs its versions in
// tools/<program>/replacements.cpp.
//
//   slot                      header               host version
//   ContentActionsOffered     content_palette_controller.h  HostContentActionsOffered
//   ContentPanelPagesFor      content_palette_controller.h  HostContentPanelPagesFor
//   EditToolPaletteLayoutFor  edit_tool_palette.h  HostEditToolPaletteLayout
//   MakePane                  inspector_tables.h   HostMakePane
//   ObjectHasProperties       inspector_tables.h   HostObjectHasProperties
//   PaneClassForObject        inspector_tables.h   HostPaneClassForObject
//   PaneClassForType          inspector_tables.h   HostPaneClassForType
//   PaneTypeOfObject          inspector_tables.h   HostPaneTypeOfObject
//   PlanToolPaletteLayoutFor  plan_tool_palette.h  HostPlanToolPaletteLayout
//   ProgramInspectorPane      inspector_tables.h   HostProgramInspectorPane
//   ToolPropertyType          inspector_tables.h   HostToolPropertyType
//   WindowFlipsEnabled        opening_styles.h     HostWindowFlipsEnabled

#include "shell/inspectors/content_palette_controller.h"
#include "shell/inspectors/edit_tool_palette.h"
#include "shell/inspectors/inspector_tables.h"
#include "shell/inspectors/opening_styles.h"
#include "shell/inspectors/plan_tool_palette.h"
