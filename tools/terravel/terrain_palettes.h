#pragma once
// The terrain tool's plan tools: its contour-line, pad and slope tools and
// the host's excavation, on the landscape plan (the only one it draws on).
#ifdef DOMISTO_WITH_PANES
#include "shell/inspectors/plan_tool_palette.h"

PlanToolPaletteLayout TerravelPlanToolPaletteLayout();
#endif
