#pragma once
// The site survey tool's commands in its plan view (full build only): the
// validation of its menu items, the plan-view actions that carry its
// commands, and what follows a floor command.
//   ValidatePlanMenuItem (shell/core/document_view.h)  <- PlotaraValidatePlanMenuItem
//   PerformToolPlanAction (shell/core/plan_view_actions.h)  <- PlotaraPerformToolPlanAction
//   FloorCommandDone (shell/core/event_handler.h)  <- PlotaraFloorCommandDone

#include "shell/core/document_view.h"

#include <cstdint>
#include <string_view>

// Without a document, its settings, a current layer or the survey every item
// is disabled. 3000-3002 are checked by the coordinate system, 3006-3008 by
// the current edit tool, 3003-3005 read "Hide …" while their part shows;
// 5440 needs the floor-plan trace image like 5282; the rest are the shared
// plan view's.
QDVDocumentView::MenuItemState PlotaraValidatePlanMenuItem(const QDVDocumentView& view, int tag, const QString& title,
                                                           bool checked);

// "setCoordinateSystem:", "setCoordinateFilters:" and "setEditTool:" with
// the item's tag; false for any other action.
bool PlotaraPerformToolPlanAction(QDVDocumentView& view, std::string_view action, int32_t tag);

// The 3D view is not rebuilt; after a change of floor and a move to the upper
// floor the survey's editing controls follow the floor that holds the line.
void PlotaraFloorCommandDone(int32_t command, bool rebuild3D);
