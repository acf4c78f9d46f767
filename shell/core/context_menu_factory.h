#pragma once
// Menus built in code for the plan view, the document toolbar and the
// panels, made anew on every request. Their items carry command numbers
// (command_numbers.h) and send their actions to the first responder, the
// plan view of the main document window, which forwards them to the command
// handler and validates them when the menu opens. Titles that validation
// replaces are built with their show titles. A menu belongs to the parent it
// is made with; no item has a key equivalent.

#include "engine/model/replaceable.h"
#include "engine/model/view_rects.h"

#include <cstdint>

class QMenu;
class QWidget;
struct ClickInfo;

class ContextMenuFactory {
public:
    // A press on the empty plan.
    static QMenu* baseContextMenu(QWidget* parent);
    // A press on an object: the items of its kind, then "Move to Plan".
    // Records the object and its top-level object (gContextFoundObj,
    // gContextParentObj); a hit on a top-level group stands for its first
    // child. Null without a hit object and for the kinds that have no menu
    // (doors, windows, components, accessories, skylights, dormers; floors
    // and excavations inside a group made by a tool).
    static QMenu* objectContextMenuWithClickInfo(const ClickInfo* click, QWidget* parent);
    // The three floors, 5275 to 5277.
    static QMenu* toolbarFloorMenu(QWidget* parent);
    // The document toolbar's visible-plans pull-down: an empty first item
    // (the pull-down's face, not shown here, where the button carries the
    // title), then the nine plans, 11000 to 11008.
    static QMenu* visiblePlanMenu(QWidget* parent);
    // The same nine plans without the empty first item.
    static QMenu* toolbarVisiblePlanMenu(QWidget* parent);
    // The elevation slider's menu: the working elevation while no selected
    // object gave the elevation, else the selection's elevation and floating
    // above the terrain. Null without a document.
    static QMenu* elevationSliderContextMenu(QWidget* parent);
    // The 3D view panel's render styles (10000 to 10003) and viewpoints
    // (5154, 5153, 5151, 5152); the non-toolbar forms begin with the empty
    // face item.
    static QMenu* toolbarLiveViewRenderStyleMenu(QWidget* parent);
    static QMenu* liveViewRenderStyleMenu(QWidget* parent);
    static QMenu* toolbarLiveViewViewpointMenu(QWidget* parent);
    static QMenu* liveViewViewpointMenu(QWidget* parent);
    // The content library's action pull-down for a library page (0 to 8;
    // any other page gives an empty menu). The first item is the pull-down's
    // face. Each item carries its tag and its action name ("deleteObject:")
    // in its "action" property; the content palette carries them out when
    // the menu reports the triggered item. Target and library type are not
    // consulted.
    static QMenu* contentActionMenuUsingTarget(void* target, int16_t categoryType, int16_t libraryType,
                                               QWidget* parent);
};

// The plan view's context menus as the click handler pops them up
// (gPlanClickSeams of plan_clicks.h), validated by the plan view first.
void InstallContextMenus();

// Pops the menu up at the plan view point of the widget, validated by the
// main window's plan view first, and deletes it when it closes.
void PopUpPlanContextMenu(QMenu* menu, QWidget* widget, POINT where);

// The title of the render style 10003 in the render style menus ("Solid");
// a tool program varies it (shell/core/slots.h).
// The content library's action menu (contentActionMenuUsingTarget); a tool
// program offers fewer actions (shell/core/slots.h).
QMenu* HostContentActionMenu(void* target, int16_t categoryType, int16_t libraryType, QWidget* parent);
extern Replaceable<QMenu*(void*, int16_t, int16_t, QWidget*)> ContentActionMenu;

// What the object menu offers beyond an object's own items: the host's
// stands a top-level group for its first child and offers the items that
// launch the imported-object and cabinet tools and the professional-edition
// objects' items. The tool programs that show a plan act on the object
// clicked and offer none of them (shell/core/slots.h).
struct ObjectContextMenuRules {
    bool groupStandsForFirstChild = true;
    bool toolLaunchItems = true;
    bool professionalItems = true;
};
ObjectContextMenuRules HostObjectContextMenuRules();
extern Replaceable<ObjectContextMenuRules()> ObjectContextMenuRulesFor;

const char* HostSolidRenderStyleTitle();
extern Replaceable<const char*()> SolidRenderStyleTitle;
