#pragma once
// The terrain tool's palettes: one plan-tool page of the nine terrain
// drawing tools, shown whatever plan is asked for, and an edit palette
// without the text, the dimensions other than the zero-offset one, the
// segment resize and the corner tools.
#ifdef DOMISTO_WITH_PANES
#include "shell/inspectors/edit_tool_palette.h"
#include "shell/inspectors/plan_tool_palette.h"

PlanToolPaletteLayout TerravelPlanToolPaletteLayout();
EditToolPaletteLayout TerravelEditToolPaletteLayout();
#endif
