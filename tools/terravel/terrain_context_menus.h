#pragma once
// The terrain tool's context menus, its plan actions, the floor pane and the
// curve tension sheet (the full build only): the background menu can show
// the elevation labels, a contour line's menu converts it between line and
// pad and offers nothing else, no menu starts another tool, and smoothing
// keeps the terrain up to date.
//   gPlanClickSeams.PopUpBaseContextMenu, PopUpObjectContextMenu (shell/core/plan_clicks.h)
//     <- PopUpTerravelBaseContextMenu, PopUpTerravelObjectContextMenu
//   PerformToolPlanAction (shell/core/plan_view_actions.h)  <- TerravelPerformToolPlanAction
//   SheetEditDone (shell/core/edit_sheets.h)  <- TerravelSheetEditDone
#ifdef DOMISTO_TOOL_FRAME
#include "engine/model/view_rects.h"

#include <cstdint>
#include <string_view>

class QDVDocumentView;
class QMenu;
class QWidget;
struct ClickInfo;

QMenu* TerravelBaseContextMenu(QWidget* parent);
// Null without an object and for a contour line that cannot become a pad.
QMenu* TerravelObjectContextMenuWithClickInfo(const ClickInfo* click, QWidget* parent);
// "Set Working Elevation..." while nothing with an elevation is selected,
// else "Set Elevation..."; null without a document.
QMenu* TerravelElevationSliderContextMenu(QWidget* parent);
void PopUpTerravelBaseContextMenu(QWidget* view, POINT where);
void PopUpTerravelObjectContextMenu(QWidget* view, POINT where, const ClickInfo& click);

// The terrain's own actions ("convertToTopoType:", "toggleTopographyElevations:",
// "generateTopography:", "displayLotProperties:", "importTopographyGrid:") and
// its versions of "cut:", "smoothSelected:", "unsmoothSelected:", "moveObjects:",
// "rotateObjects:", "setObjectElevation:" and "resizeFloorplanTraceImage:";
// false for any other action.
bool TerravelPerformToolPlanAction(QDVDocumentView& view, std::string_view action, int32_t tag);

// After the move, rotate and smoothing sheets: an edit that changed a
// contour line brings the terrain up to date before the redraw.
void TerravelSheetEditDone();
#endif
