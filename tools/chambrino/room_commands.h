#pragma once
// The room tool's plan view rules and menus: which commands the rooms tab
// and the walls tab enable, the plan commands' check marks in the tool's
// plan numbering, the plan's background menu of each tab, and the clicks on
// rooms (a corner press of the Selection tool does nothing, a press on a
// room's side selects the whole room).

#include "shell/core/document_view.h"

class QMenu;
class QWidget;
class PlanPressView;
struct PlanPress;

// The plan view's menu validation (ValidatePlanMenuItem).
QDVDocumentView::MenuItemState ChambrinoValidatePlanMenuItem(const QDVDocumentView& view, int tag,
                                                             const QString& title, bool checked);

// The background menu of the tab shown (0 rooms, 1 walls).
QMenu* RoomBaseContextMenu(QWidget* parent, int tab);
// The background menu popped up (gPlanClickSeams.PopUpBaseContextMenu).
void PopUpRoomBaseContextMenu(QWidget* view, POINT where);

// The plan click (DoClickWithEvent).
void ChambrinoDoClickWithEvent(PlanPressView& view, const PlanPress& press);

class QDVWindowController;
// The window's menu bar (BuildDocumentMenus): the shared one, with the
// room tool's preferences behind "Preferences…" and the edit tools'
// commands 3000-3004 in a "Tools" menu.
void ChambrinoBuildDocumentMenus(QDVWindowController& controller);

// The room tool starts no other tool: no tool is found for a double-clicked
// object and a launch does nothing (the add-on entries of gPlanClickSeams,
// after the tool build of the dispatcher filled them).
void InstallRoomToolStartsNoTool();
