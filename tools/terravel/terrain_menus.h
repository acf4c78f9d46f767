#pragma once
// The terrain tool's menus: the plan view's items for the trace image, the
// topography elevations and lines and the 3D view; the Window menu's title of
// the plan-tool palette; the manual; Open, which replaces the terrain with a
// terrain file's; Save and Save As, which write the terrain file (the grid
// brought up to date first); a double click that only
// selects (a contour line whole) and never starts an add-on tool.
//
// Slots filled (shell/core/slots.h):
//   ValidatePlanMenuItem  <- TerravelValidatePlanMenuItem
//   PanelMenuItemTitle    <- TerravelPanelMenuItemTitle
//   TraceImageMissingMessage  <- TerravelTraceImageMissingMessage
//   LaunchManual          <- TerravelLaunchManual
//   BuildDocumentMenus    <- TerravelBuildDocumentMenus
//   PlanClickRulesFor     <- TerravelPlanClickRules
//   PerformPlanDrop       <- TerravelPerformPlanDrop

#ifdef DOMISTO_TOOL_FRAME
#include "shell/core/document_view.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/plan_drops.h"

#include <QString>

class AppController;
class QMimeData;
class QDVDocument;
class QDVWindowController;

inline constexpr int kToggleTopographyElevationsTag = 5415;
inline constexpr int kLiveViewWindowTag = 50001;

QDVDocumentView::MenuItemState TerravelValidatePlanMenuItem(const QDVDocumentView& view, int tag,
                                                            const QString& title, bool checked);
// 14003 names the plan-tool palette "Topography Tools"; the rest are the host's.
const char* TerravelPanelMenuItemTitle(int tag, bool hide);
// A design read with a trace image that cannot be loaded.
const char* TerravelTraceImageMissingMessage();
// "TerravelManual.pdf" beside the program, opened by the desktop's viewer;
// nothing is shown when it or the viewer is missing. True when opened.
bool LaunchTerravelManual();
void TerravelLaunchManual(AppController& app);
// The host's menus with Open reading and Save and Save As writing the
// terrain file.
void TerravelBuildDocumentMenus(QDVWindowController& controller);
// Save: a document without a name goes on as Save As. False when nothing
// was written (cancelled, stale grid left by Escape, or not written).
bool TerravelSaveDocument(QDVDocument* document);
// Save As: the name chosen in the document controller's save panel
// (".qto" added when it has no suffix), then the terrain file there.
bool TerravelSaveDocumentAs(QDVDocument* document);
PlanClickRules TerravelPlanClickRules();
// Dropped files as the host takes them; entries dragged from the content
// library's 2D pages are refused (the terrain plan places no symbols).
bool TerravelPerformPlanDrop(QDVDocumentView& view, const QMimeData* data, POINT where);
#endif
