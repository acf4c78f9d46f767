// The plan view's menus and clicks: the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/chambrino/room_commands.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/tracking/tracking_context.h"
#include "shell/core/context_menu_factory.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/plan_view_actions.h"
#include "tools/chambrino/room_display.h"
#include "shell/core/window_controller.h"
#include "tools/chambrino/room_merge.h"
#include "tools/chambrino/room_preferences_window.h"
#include "tools/common/frame/edit_tool_window.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <cstring>

namespace {

// Looks texts up in the ContextMenuFactory context, so a menu text here is translated only if it
// is filed there word for word.
QString Tr(const char* text) { return QCoreApplication::translate("ContextMenuFactory", text); }

bool InRange(int tag, int low, int high) { return tag >= low && tag <= high; }

bool CurrentLayerIs(const DocumentModel* model, const char* name)
{
    return model && model->itsCurLayer && std::strcmp(model->itsCurLayer->name, name) == 0;
}

}  // namespace

// Starts from the host's answer and overrides it for the command numbers below; it stands for
// other numbers, and when the document settings or the current layer are missing. The first
// matching branch wins, so edit tool commands are settled before the ranges.
QDVDocumentView::MenuItemState ChambrinoValidatePlanMenuItem(const QDVDocumentView& view, int tag,
                                                             const QString& title, bool checked)
{
    QDVDocumentView::MenuItemState state = view.hostValidateMenuItem(tag, title, checked);
    const DocumentModel* model = view.documentModel();
    const DocState* settings = model ? model->itsDocState : nullptr;
    if (!settings || !model->itsCurLayer)
        return state;
    const int tab = RoomSelectedTab();
    bool editChecked = false;
    if (ValidateEditToolCommand(tag, &editChecked)) {
        state.enabled = true;
        state.checked = editChecked;
    } else if (InRange(tag, 3005, 3015) || tag == 5008 || InRange(tag, 5034, 5039) || tag == 5138 || tag == 5363 ||
               tag == 5364) {
        state.enabled = tab == 0;
    } else if (InRange(tag, 5300, 5302)) {
        state.enabled = tab == 1;
    } else if (tag == 5168 || tag == 5170) {
        // 5168 and 5170 are off while the layer named "Third Floor" is current, 5169 and 5171 on
        // "First Floor". The layer's name decides, not its place in the list; the walls tab turns
        // all four off.
        state.enabled = tab != 1 && !CurrentLayerIs(model, "Third Floor");
    } else if (tag == 5169 || tag == 5171) {
        state.enabled = tab != 1 && !CurrentLayerIs(model, "First Floor");
    } else if (InRange(tag, 5335, 5342) || tag == 5389) {
        // The context object is held by identifier, 0 for none. When no object is found, the item
        // stays enabled with the check mark passed in.
        const Objex* root = gContextParentObj ? GetObjectFromObjectID(gContextParentObj) : nullptr;
        state.checked = checked;
        state.enabled = true;
        if (root) {
            // An equality test, not a mask: an object with planBits 4 checks and disables 5336,
            // which maps to 4, so it cannot be moved to the plan it is already on.
            state.checked = root->planBits == RoomPlanBitOfCommand(tag);
            state.enabled = !state.checked;
        }
    } else if (InRange(tag, 5343, 5350) || tag == 5390) {
        state.enabled = true;
        state.checked = checked;
        if (tag == 5343)
            state.checked = settings->currentPlan == kRoomPlans::kFoundation;
        else if (tag == 5390)
            state.checked = settings->currentPlan == kRoomPlans::kDetail;
    } else if (InRange(tag, 11000, 11008)) {
        const int32_t bit = RoomPlanBitOfCommand(tag);
        // visiblePlans is a mask, so several items can be checked at once. With currentPlan 8,
        // command 11002 maps to 8 and is disabled, which keeps the plan being worked on from being
        // switched off here.
        state.checked = (settings->visiblePlans & bit) != 0;
        state.enabled = settings->currentPlan != bit;
    }
    return state;
}

// The menu is a child of `parent` and goes with it if not deleted sooner. 5278 and 5279 share the
// action name setFloorView: and differ by their command number.
QMenu* RoomBaseContextMenu(QWidget* parent, int tab)
{
    auto* menu = new QMenu(parent);
    if (tab == 0) {
        AddActionItem(menu, Tr("Set Working Elevation..."), "setWorkingElevation:");
        menu->addSeparator();
    }
    AddCommandItem(menu, Tr("Show Automatic Dimensions"), 5290, "toggleDimensions:");
    menu->addSeparator();
    AddCommandItem(menu, Tr("View All Floors"), 5278, "setFloorView:");
    AddCommandItem(menu, Tr("View Working Floor Only"), 5279, "setFloorView:");
    menu->addSeparator();
    AddActionItem(menu, Tr("Grid Properties..."), "setGridProperties:");
    AddCommandItem(menu, Tr("Show Grid"), 5044, "toggleGrid:");
    menu->addSeparator();
    AddCommandItem(menu, Tr("Show Virtual Ruler"), 5274, "toggleVirtualRuler:");
    if (tab == 0) {
        menu->addSeparator();
        AddActionItem(menu, Tr("Paste"), "paste:");
    }
    return menu;
}

void PopUpRoomBaseContextMenu(QWidget* view, POINT where)
{
    if (view)
        PopUpPlanContextMenu(RoomBaseContextMenu(view, RoomSelectedTab()), view, where);
}

void ChambrinoDoClickWithEvent(PlanPressView& view, const PlanPress& press)
{
    const int16_t tool = gCurTool;
    ClickInfo probe;
    probe.mousePoint = press.where;
    // The pointer tests come first because the pick is handed itsLayers. A right press or another
    // tool skips the pick, and the press then goes to the host as it is.
    const bool probed = gCurDocument && gCurDocument->itsDocState && gCurDocument->itsLayers &&
                        !press.rightButton && (tool == kArrowTool || tool == kKeyEntryTool) &&
                        SelectFromAllLayers(gCurDocument->itsLayers, &probe, false, nullptr, 0) != 0;
    Objex* room = probed && probe.hitObject && probe.hitObject->type == kDetailShapeObj ? probe.hitObject : nullptr;
    // A corner of a room is not a handle here: the press ends at once.
    if (room && probe.pointHit) {
        // The host does not get this press, so the capture flag has to be cleared here.
        gMouseCaptured = 0;
        return;
    }
    // 0 stands for no side pressed and skips the selection after the host's click.
    const uint32_t sideOfRoom = room && probe.segmentHit ? room->objectID : 0;
    HostDoClickWithEvent(view, press);
    // A press on a room's side selects the room (found again: the run may
    // have changed the design).
    Objex* pressed = sideOfRoom ? GetObjectFromObjectID(sideOfRoom) : nullptr;
    if (pressed && !IsEntireObjectSelected(pressed)) {
        SelectObj(pressed, kSelect, 0);
        gShellServices.UpdatePropertiesState(1);
        view.redisplayVisibleRect();
    }
}

void ChambrinoBuildDocumentMenus(QDVWindowController& controller)
{
    // The host's menus must exist first: the steps below search the bar for its preferences action
    // and its Window menu.
    controller.hostBuildMenus();
    QMainWindow* window = controller.window();
    QMenuBar* bar = window ? window->menuBar() : nullptr;
    if (!bar)
        return;
    for (QAction* action : bar->findChildren<QAction*>()) {
        if (action->menuRole() != QAction::PreferencesRole)
            continue;
        // Drops every receiver of the action; otherwise the host's own response would still run
        // beside the room tool's window.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(action, &QAction::triggered, action, [] {
            auto* preferences = chambrino::PreferencesController::sharedPreferencesController();
            preferences->show();
            preferences->raise();
        });
    }
    QMenu* tools = ToolbarEditToolsMenu(bar);
    tools->setTitle(QCoreApplication::translate("QDVWindowController", "&Tools"));
    QAction* before = nullptr;
    // Finds the Window menu by its translated title. With no match `before` stays null and
    // insertMenu puts Tools at the end of the bar.
    for (QAction* action : bar->actions()) {
        if (action->menu() && action->menu()->title() == QCoreApplication::translate("QDVWindowController", "&Window"))
            before = action;
    }
    bar->insertMenu(before, tools);
    QDVWindowController* owner = &controller;
    // Validation runs at each opening, so check marks follow the current state. The controller is
    // held by plain pointer and must outlive the menu.
    QObject::connect(tools, &QMenu::aboutToShow, tools, [owner, tools] {
        if (QDVDocumentView* view = owner->docView())
            view->validateMenu(tools);
    });
}

void InstallRoomToolStartsNoTool()
{
    // The entries are given functions that do nothing rather than being cleared, so a call through
    // them still returns: no entry, or false.
    gPlanClickSeams.AuxletEntryForID = [](int32_t) -> std::optional<AuxletEntryInfo> { return std::nullopt; };
    gPlanClickSeams.LaunchAuxlet = [](int32_t) { return false; };
    gPlanClickSeams.ShowAuxletLauncherWindow = [] {};
}

#endif  // DOMISTO_TOOL_FRAME
