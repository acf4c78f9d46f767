#pragma once
// The component tool's palettes: the plan tools palette holds the four sets
// of eight shape tools, one view per tool set (20001 casings, 20002 panels,
// 20003 grills), the casing set being the door casings in the door build and
// the window casings in the window build (the other casing view is never
// shown), without the plant growth control; the edit tools palette holds ten
// cells, with this tool's point tools (7620, 7621) and corner tools.

#include "shell/core/tool_palettes.h"
#include "shell/inspectors/edit_tool_palette.h"
#include "shell/inspectors/plan_tool_palette.h"

// The tool sets the toolbar and the menus choose.
inline constexpr int kCasingsToolSet = 20001;
inline constexpr int kPanelsToolSet = 20002;
inline constexpr int kGrillsToolSet = 20003;

// PlanToolPaletteLayoutFor: the build's four views, the casings shown first.
PlanToolPaletteLayout ComponentToolPlanToolPaletteLayout();
// EditToolPaletteLayoutFor: Selection, Resize Segment, Rotate, Zoom, Pan,
// Insert Point, Remove Point, Chamfer, Fillet and Inverted Fillet Corner.
EditToolPaletteLayout ComponentToolEditToolPaletteLayout();

// PaletteCloseRecordsHidden: closing a tool palette or the content panel
// only keeps its frame; which palettes come up is the start-up's and the
// quit's to decide. The inspector keeps the shell's rule.
bool ComponentToolPaletteCloseRecordsHidden(AppController::Panel which);
