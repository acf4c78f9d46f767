#pragma once
// The menu actions the plan view receives as its window's first responder
// and forwards, in one line each, to the command handler. A menu item built
// in code carries its command number (command_numbers.h) as its data and the
// action it sends as its "action" property; choosing it sends the action
// with the number to the plan view of the main document window.

#include "engine/model/replaceable.h"

#include <cstdint>
#include <span>
#include <string_view>

class QAction;
class QMenu;
class QString;
class QDVDocumentView;

struct PlanViewAction {
    const char* name;  // "cut:", "setVisiblePlans:"
    void (*forward)(QDVDocumentView& view, int32_t tag);
};

// Every action the plan view forwards, with where it goes.
std::span<const PlanViewAction> PlanViewActions();

// The plan view of the main document window performs the action with the
// tag; false when there is no such view or it does not take the action.
bool SendActionToFirstResponder(std::string_view action, int32_t tag);

// A menu item that carries a command number and sends the number's action
// (or the action given) to the first responder.
QAction* AddCommandItem(QMenu* menu, const QString& title, int32_t number, const char* action = nullptr);
// An item that sends an action without a number.
QAction* AddActionItem(QMenu* menu, const QString& title, const char* action);

// An action of a tool's own that the plan view takes (the roof tool's
// "generateRoof:"), or a tool's version of a shared one, asked before the
// shared ones; the host's takes none and answers false.
bool HostPerformToolPlanAction(QDVDocumentView& view, std::string_view action, int32_t tag);
extern Replaceable<bool(QDVDocumentView&, std::string_view, int32_t)> PerformToolPlanAction;
