/*
 * Builds the menus as QMenu trees and, for plan clicks, shows them. InstallContextMenus hands two
 * pop-up functions to gPlanClickSeams; a click then goes through a builder to PopUp, which
 * validates the menu, runs it at the click and deletes it. The object menu works from the globals
 * gContextFoundObj and gContextParentObj, which must be set before the objects are looked up. Some
 * titles, rules and one whole menu come from Replaceable functions called at build time, so a
 * replacement has to be in place before the menu is requested.
 */
#include "shell/core/context_menu_factory.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "shell/core/app_controller.h"
#include "shell/core/command_numbers.h"
#include "shell/core/document_view.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/plan_view_actions.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

#include <array>
#include <vector>

namespace {

// The context string must stay the same as the one in MENU_TEXT: a title marked under one context
// and looked up under another finds no translation and comes out in its source wording.
QString Tr(const char* text) { return QCoreApplication::translate("ContextMenuFactory", text); }

// Marks a literal for the translation tools and yields it unchanged, so titles can sit in
// constexpr tables and be translated later by Tr.
#define MENU_TEXT(text) QT_TRANSLATE_NOOP("ContextMenuFactory", text)

// Add-on tools some object menus offer.
constexpr int32_t kImportToolID = 107;
constexpr int32_t kProImportToolID = 133;
constexpr int32_t kCabinetToolID = 131;
// 2D shapes of these subtypes are closed outlines with an area.
constexpr int32_t kFirstOutlineShape = 1;
constexpr int32_t kLastOutlineShape = 7;

// An item that sends the action, with the number as its tag when it has one.
QAction* Item(QMenu* menu, const char* title, const char* action, int32_t number = 0)
{
    // Zero means no number, so a command whose number is 0 could not be given a tag here.
    return number ? AddCommandItem(menu, Tr(title), number, action) : AddActionItem(menu, Tr(title), action);
}

// The pull-down's face: an item without a title, not shown in the menu.
void FaceItem(QMenu* menu) { menu->addAction(QString())->setVisible(false); }

bool IsRegistered(int32_t toolID)
{
    return gPlanClickSeams.AuxletEntryForID && gPlanClickSeams.AuxletEntryForID(toolID).has_value();
}

bool InsideToolGroup(Objex* parent) { return parent && parent->type == kGroupObj && parent->ownerToolID != 0; }

void ElevationItems(QMenu* menu)
{
    Item(menu, MENU_TEXT("Set Elevation..."), "setObjectElevation:");
    Item(menu, MENU_TEXT("Float Above Topography"), "floatObjectAboveTopo:");
}

void AreaItems(QMenu* menu)
{
    Item(menu, MENU_TEXT("Calculate Area"), "calculateAndDisplayArea:");
    menu->addSeparator();
}

// The imported-object tool's items: the professional tool's for its own
// objects or when the plain tool is missing.
void ImportedObjectItems(QMenu* menu, Objex* parent, const ObjectContextMenuRules& rules)
{
    // Without launch items what remains is the name item, and a professional object gets it only
    // under professionalItems. With both rules false such an object adds nothing here, and its
    // menu comes down to "Move to Plan".
    if (!rules.toolLaunchItems) {
        if (rules.professionalItems || !IsObjectAFgProObject(parent)) {
            Item(menu, MENU_TEXT("Object Name..."), "setObjectName:");
            menu->addSeparator();
        }
        return;
    }
    // A professional object tries the professional tool alone. A plain object whose import tool
    // (107) is missing falls back to the professional one (133) when that is registered; with
    // neither registered no launch item appears, but the name item still follows.
    if (IsObjectAFgProObject(parent) || !IsRegistered(kImportToolID)) {
        if (IsRegistered(kProImportToolID)) {
            Item(menu, MENU_TEXT("Launch Forgewell Pro..."), "launchObjectAuxlet:");
            menu->addSeparator();
        }
    } else {
        Item(menu, MENU_TEXT("Launch Forgewell..."), "launchObjectAuxlet:");
        menu->addSeparator();
    }
    Item(menu, MENU_TEXT("Object Name..."), "setObjectName:");
    menu->addSeparator();
}

// The items before "Move to Plan" by the object's kind; false when the kind
// has no menu.
bool HeadItems(QMenu* menu, Objex* found, Objex* parent, const ObjectContextMenuRules& rules)
{
    // True with nothing added is a valid answer: the caller then shows "Move to Plan" alone, as
    // for types that fall to the default. False makes the caller throw the menu away.
    switch (found->type) {
    case kWallObj:
        if (found->subtype == kExteriorWallSubtype)
            Item(menu, MENU_TEXT("Convert Wall to Interior"), "convertWallType:", command::kConvertWallToInterior);
        else
            Item(menu, MENU_TEXT("Convert Wall to Exterior"), "convertWallType:", command::kConvertWallToExterior);
        menu->addSeparator();
        return true;
    case kFloorObj:
        if (InsideToolGroup(parent))
            return false;
        Item(menu, MENU_TEXT("Set Elevation..."), "setObjectElevation:");
        menu->addSeparator();
        AreaItems(menu);
        return true;
    case kImportedSolidObj: ImportedObjectItems(menu, parent, rules); return true;
    case kDoorObj:
    case kWindowObj:
    case kComponentObj:
    case kAccessoryObj:
    case kSkylightObj:
    case kDormerObj: return false;
    case kPropertyLineObj:
        Item(menu, MENU_TEXT("Fill with Plants..."), "fillObjectWithPlants:", command::kFillObjectWithPlants);
        menu->addSeparator();
        AreaItems(menu);
        return true;
    case kPathwayObj:
    case kFillObj:
    case kGroundFillObj:
        Item(menu, MENU_TEXT("Fill with Plants..."), "fillObjectWithPlants:", command::kFillObjectWithPlants);
        ElevationItems(menu);
        menu->addSeparator();
        AreaItems(menu);
        return true;
    case kFenceObj:
        ElevationItems(menu);
        menu->addSeparator();
        return true;
    case kPlantObj:
        Item(menu, MENU_TEXT("Locate Plant"), "locatePlant:");
        Item(menu, MENU_TEXT("Plant Details..."), "showPlantDetails:");
        menu->addSeparator();
        ElevationItems(menu);
        menu->addSeparator();
        return true;
    case kDetailShapeObj:
        // Shapes of the symbol editor or a section detail get no items of their own, yet the
        // result is true, so they can still be moved to another plan. Texts are treated the same
        // way below.
        if (IsObjectSymbolEditorObject(found) || IsObjectSectionDetailObject(found))
            return true;
        // The professional test wins over the subtype: such an object gets the imported-object
        // items and no stacking, planting or area items. Otherwise the subtype decides: 1 to 7 get
        // the outline items, while 0 or 8 get "Move to Plan" alone.
        if (rules.professionalItems && IsObjectAFgProObject(parent)) {
            ImportedObjectItems(menu, parent, rules);
        } else if (found->subtype >= kFirstOutlineShape && found->subtype <= kLastOutlineShape) {
            Item(menu, MENU_TEXT("Bring to Front"), "alterObjectPosition:", command::kBringToFront);
            Item(menu, MENU_TEXT("Send to Back"), "alterObjectPosition:", command::kSendToBack);
            menu->addSeparator();
            Item(menu, MENU_TEXT("Fill with Plants..."), "fillObjectWithPlants:", command::kFillObjectWithPlants);
            menu->addSeparator();
            AreaItems(menu);
        }
        return true;
    case kStaircaseObj:
        Item(menu, MENU_TEXT("Reverse Staircase Direction"), "reverseStairDirection:",
             command::kReverseStairDirection);
        menu->addSeparator();
        return true;
    case kFloorCutoutObj:
    case kDeckObj: AreaItems(menu); return true;
    case kExcavationObj: return !InsideToolGroup(parent);
    case kCabinetPieceObj:
        if (rules.toolLaunchItems && IsRegistered(kCabinetToolID))
            Item(menu, MENU_TEXT("Launch Kistra..."), "launchObjectAuxlet:");
        // Added even when there is no launch item; QMenu collapses separators by default, so one
        // at the top of the menu is not shown.
        menu->addSeparator();
        return true;
    case kDynamicTextObj:
    case kStandardTextObj:
        if (!IsObjectSymbolEditorObject(found) && !IsObjectSectionDetailObject(found)) {
            Item(menu, MENU_TEXT("Edit Text..."), "editTextObject:");
            menu->addSeparator();
        }
        return true;
    default: return true;
    }
}

// The menu's tagged items (and those of its submenus, when they open) take
// the plan view's validation.
void Validate(QMenu* menu)
{
    AppController* app = AppController::sharedAppController();
    QDVDocumentView* view = app ? app->mainWindowDocumentView() : nullptr;
    if (!view)
        return;
    view->validateMenu(menu);
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            // The submenu is both sender and context object, so the connection ends with it. The
            // view is fetched again inside the handler because the main window's view may have
            // changed since the menu was built.
            QPointer<QMenu> guarded(sub);
            QObject::connect(sub, &QMenu::aboutToShow, sub, [guarded] {
                AppController* app = AppController::sharedAppController();
                if (QDVDocumentView* v = app ? app->mainWindowDocumentView() : nullptr; v && guarded)
                    v->validateMenu(guarded);
            });
        }
    }
}

// The screen position of a plan view point.
QPoint ScreenPoint(QWidget* widget, POINT where)
{
    // Plan points are measured in the view's bounds, widget points from the widget's own corner,
    // so the bounds' origin is taken off first: with bounds starting at (100, 50), the point (130,
    // 90) becomes the widget point (30, 40). For a widget of another class the point is taken as a
    // widget point already.
    QPointF local(where.x, where.y);
    if (auto* view = dynamic_cast<QDVDocumentView*>(widget))
        local -= view->bounds().topLeft();
    return widget->mapToGlobal(local.toPoint());
}

void PopUp(QMenu* menu, QWidget* widget, POINT where)
{
    // Takes over the menu; null, as for an object kind without one, shows nothing. exec returns
    // after the menu has closed, so the deletion has to stay behind it. Without it, used menus
    // would pile up under the parent widget.
    if (!menu)
        return;
    Validate(menu);
    menu->exec(ScreenPoint(widget, where));
    delete menu;
}

void PopUpBaseContextMenu(QWidget* view, POINT where)
{
    if (view)
        PopUp(ContextMenuFactory::baseContextMenu(view), view, where);
}

void PopUpObjectContextMenu(QWidget* view, POINT where, const ClickInfo& click)
{
    if (view)
        PopUp(ContextMenuFactory::objectContextMenuWithClickInfo(&click, view), view, where);
}

}  // namespace

QMenu* ContextMenuFactory::baseContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    Item(menu, MENU_TEXT("Set Working Elevation..."), "setWorkingElevation:");
    menu->addSeparator();
    Item(menu, MENU_TEXT("Show Automatic Dimensions"), "toggleDimensions:", command::kToggleDimensions);
    // The doubled ampersand shows as a single one; on its own it would mark the next character as
    // the item's mnemonic.
    Item(menu, MENU_TEXT("Show Window && Door Callouts"), "toggleCallouts:", command::kToggleCallouts);
    menu->addSeparator();
    Item(menu, MENU_TEXT("View All Floors"), "setFloorView:", command::kViewAllFloors);
    Item(menu, MENU_TEXT("View Working Floor Only"), "setFloorView:", command::kViewWorkingFloorOnly);
    menu->addSeparator();
    Item(menu, MENU_TEXT("Grid Properties..."), "setGridProperties:");
    Item(menu, MENU_TEXT("Show Grid"), "toggleGrid:", command::kToggleGrid);
    Item(menu, MENU_TEXT("Snap to Grid"), "snapToGrid:", command::kSnapToGrid)->setCheckable(true);
    menu->addSeparator();
    Item(menu, MENU_TEXT("Show Virtual Ruler"), "toggleVirtualRuler:", command::kToggleVirtualRuler);
    menu->addSeparator();
    Item(menu, MENU_TEXT("Paste"), "paste:");
    return menu;
}

// constinit makes the default part of static initialization, so the host's function is in place
// before code that runs during startup can call or replace it.
constinit Replaceable<ObjectContextMenuRules()> ObjectContextMenuRulesFor(&HostObjectContextMenuRules);

ObjectContextMenuRules HostObjectContextMenuRules() { return {}; }

QMenu* ContextMenuFactory::objectContextMenuWithClickInfo(const ClickInfo* click, QWidget* parent)
{
    if (!click || !click->hitObject)
        return nullptr;
    const ObjectContextMenuRules rules = ObjectContextMenuRulesFor();
    // SetContextObjects writes the globals read just below and may put a group's first child in
    // place of the group. The override has to follow it: under rules without that substitution it
    // puts the clicked object's own ID back, while gContextParentObj stays as set.
    SetContextObjects(*click);
    if (!rules.groupStandsForFirstChild)
        gContextFoundObj = click->hitObject->objectID;
    Objex* found = GetObjectFromObjectID(gContextFoundObj);
    Objex* root = GetObjectFromObjectID(gContextParentObj);
    if (!found)
        return nullptr;

    auto* menu = new QMenu(parent);
    // The submenu is a child of the menu from the start, so deleting the menu also frees it on the
    // path where HeadItems finds no menu for the kind.
    auto* plans = new QMenu(Tr(MENU_TEXT("Move to Plan")), menu);
    static constexpr std::array<const char*, command::kPlanCount> kPlans = {
        MENU_TEXT("Foundation"), MENU_TEXT("Floor"), MENU_TEXT("Electrical"),
        MENU_TEXT("Plumbing"),   MENU_TEXT("Roofing"), MENU_TEXT("HVAC"),
        MENU_TEXT("Deck"),       MENU_TEXT("Landscape"), MENU_TEXT("Detail")};
    for (int i = 0; i < command::kPlanCount; ++i) {
        // The plans are numbered in a row from kFirstMoveToPlan, except the last, which has a
        // constant of its own. With nine plans, i = 0 (Foundation) to 7 (Landscape) give
        // kFirstMoveToPlan + i, and i = 8 (Detail) gives kMoveToDetailPlan. The titles must
        // therefore keep this order.
        const int32_t number = i + 1 < command::kPlanCount ? command::kFirstMoveToPlan + i : command::kMoveToDetailPlan;
        Item(plans, kPlans[i], "moveToPlan:", number)->setCheckable(true);
    }
    if (!HeadItems(menu, found, root, rules)) {
        delete menu;
        return nullptr;
    }
    menu->addMenu(plans);
    return menu;
}

QMenu* ContextMenuFactory::toolbarFloorMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    Item(menu, MENU_TEXT("First Floor"), "setFloorView:", command::kWorkOnFirstFloor)->setCheckable(true);
    Item(menu, MENU_TEXT("Second Floor"), "setFloorView:", command::kWorkOnSecondFloor)->setCheckable(true);
    Item(menu, MENU_TEXT("Third Floor"), "setFloorView:", command::kWorkOnThirdFloor)->setCheckable(true);
    return menu;
}

namespace {
void PlanItems(QMenu* menu)
{
    // Here the numbers run on through Detail: Foundation is kFirstVisiblePlan and Detail
    // kFirstVisiblePlan + 8. Reordering the titles alone would make items switch the wrong plans.
    static constexpr std::array<const char*, command::kPlanCount> kPlans = {
        MENU_TEXT("Foundation Plan"), MENU_TEXT("Floor Plan"),      MENU_TEXT("Electrical Plan"),
        MENU_TEXT("Plumbing Plan"),   MENU_TEXT("Roofing Plan"),    MENU_TEXT("HVAC Plan"),
        MENU_TEXT("Deck Plan"),       MENU_TEXT("Landscape Plan"), MENU_TEXT("Detail Plan")};
    for (int i = 0; i < command::kPlanCount; ++i)
        Item(menu, kPlans[i], "setVisiblePlans:", command::kFirstVisiblePlan + i)->setCheckable(true);
}

void RenderStyleItems(QMenu* menu)
{
    Item(menu, MENU_TEXT("Wireframe"), "setRenderStyle:", command::kRenderStyleWireframe)->setCheckable(true);
    Item(menu, MENU_TEXT("Textured Wireframe"), "setRenderStyle:", command::kRenderStyleTexturedWireframe)
        ->setCheckable(true);
    Item(menu, MENU_TEXT("ClearView"), "setRenderStyle:", command::kRenderStyleClearView)->setCheckable(true);
    // The title is asked for each time the menu is built and goes through Tr like the others; a
    // replacement title with no translation in this context appears as written.
    Item(menu, SolidRenderStyleTitle(), "setRenderStyle:", command::kRenderStyleSolid)->setCheckable(true);
}

void ViewpointItems(QMenu* menu)
{
    // These numbers do not follow the order of the items, so they are named one by one instead of
    // being counted up from a first one.
    Item(menu, MENU_TEXT("View from Lot's Top Edge"), "setViewpoint:", command::kViewFromLotTop);
    Item(menu, MENU_TEXT("View from Lot's Bottom Edge"), "setViewpoint:", command::kViewFromLotBottom);
    Item(menu, MENU_TEXT("View from Lot's Left Edge"), "setViewpoint:", command::kViewFromLotLeft);
    Item(menu, MENU_TEXT("View from Lot's Right Edge"), "setViewpoint:", command::kViewFromLotRight);
}
}  // namespace

QMenu* ContextMenuFactory::visiblePlanMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    FaceItem(menu);
    PlanItems(menu);
    return menu;
}

QMenu* ContextMenuFactory::toolbarVisiblePlanMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    PlanItems(menu);
    return menu;
}

QMenu* ContextMenuFactory::elevationSliderContextMenu(QWidget* parent)
{
    // ssStateFresh picks the menu: when set, the item changes the working elevation; when clear,
    // the items act on the selection. A document without settings gives null, as does having no
    // document.
    const DocState* settings = gCurDocument ? gCurDocument->itsDocState : nullptr;
    if (!settings)
        return nullptr;
    auto* menu = new QMenu(parent);
    if (settings->elevationSelectionState.ssStateFresh)
        Item(menu, MENU_TEXT("Set Working Elevation..."), "setWorkingElevation:");
    else
        ElevationItems(menu);
    return menu;
}

QMenu* ContextMenuFactory::toolbarLiveViewRenderStyleMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    RenderStyleItems(menu);
    return menu;
}

QMenu* ContextMenuFactory::liveViewRenderStyleMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    FaceItem(menu);
    RenderStyleItems(menu);
    return menu;
}

QMenu* ContextMenuFactory::toolbarLiveViewViewpointMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    ViewpointItems(menu);
    return menu;
}

QMenu* ContextMenuFactory::liveViewViewpointMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    FaceItem(menu);
    ViewpointItems(menu);
    return menu;
}

QMenu* ContextMenuFactory::contentActionMenuUsingTarget(void* target, int16_t categoryType, int16_t libraryType,
                                                        QWidget* parent)
{
    return ContentActionMenu(target, categoryType, libraryType, parent);
}

constinit Replaceable<QMenu*(void*, int16_t, int16_t, QWidget*)> ContentActionMenu(&HostContentActionMenu);

QMenu* HostContentActionMenu(void*, int16_t categoryType, int16_t, QWidget* parent)
{
    struct Entry {
        const char* title;  // null: a separator
        const char* action;
        int32_t tag;
    };
    static const Entry kSeparator{nullptr, nullptr, 0};
    // The position in the table is the categoryType, so pages must not be reordered: 5 is the
    // plant page, 7 doors and 8 windows. The tags follow no such order (the door organizer is
    // 12108, the window one 12107), and accessories and materials share 12011 and 12012. Titles
    // are kept untranslated, since the table is built once and Tr runs for every menu.
    static const std::array<std::vector<Entry>, 9> kPages = {{
        {{MENU_TEXT("Edit Details..."), "setMaterialInfo:", 12011},
         {MENU_TEXT("Delete Accessory..."), "deleteMaterial:", 12012},
         kSeparator,
         {MENU_TEXT("Accessories Organizer..."), "showItemOrganizer:", 12100}},
        {{MENU_TEXT("Change Color..."), "changeSymItemColor:", 12000}},
        {{MENU_TEXT("Edit Details..."), "setMaterialInfo:", 12011},
         {MENU_TEXT("Delete Custom Material..."), "deleteMaterial:", 12012},
         kSeparator,
         {MENU_TEXT("Custom Material Organizer..."), "showItemOrganizer:", 12101}},
        {{MENU_TEXT("Edit Details..."), "setObjectInfo:", 12009},
         {MENU_TEXT("Delete Trim..."), "deleteObject:", 12010},
         kSeparator,
         {MENU_TEXT("Custom Trim Organizer..."), "showItemOrganizer:", 12102}},
        {{MENU_TEXT("Find Object by Name..."), "findObjectByName:", 0},
         kSeparator,
         {MENU_TEXT("Edit Details..."), "setObjectInfo:", 12001},
         {MENU_TEXT("Delete Object..."), "deleteObject:", 12002},
         kSeparator,
         {MENU_TEXT("2D Object Organizer..."), "showItemOrganizer:", 12103},
         {MENU_TEXT("3D Object Organizer..."), "showItemOrganizer:", 12104}},
        {{MENU_TEXT("PlantFinder..."), "showPlantFinder:", 0},
         {MENU_TEXT("Find Plant by Name..."), "findPlantByName:", 0},
         {MENU_TEXT("Plant Hardiness Zones..."), "showPlantHardinessZones:", 0},
         kSeparator,
         {MENU_TEXT("Edit Details..."), "setPlantInfo:", 12013},
         {MENU_TEXT("Delete Custom Plant..."), "deleteObject:", 12014},
         kSeparator,
         {MENU_TEXT("Custom Plant Organizer..."), "showItemOrganizer:", 12105}},
        {{MENU_TEXT("Edit Details..."), "setObjectInfo:", 12003},
         {MENU_TEXT("Delete Template..."), "deleteObject:", 12004},
         kSeparator,
         {MENU_TEXT("Template Organizer..."), "showItemOrganizer:", 12106}},
        {{MENU_TEXT("Edit Details..."), "setObjectInfo:", 12007},
         {MENU_TEXT("Delete Door..."), "deleteObject:", 12008},
         kSeparator,
         {MENU_TEXT("Custom Door Organizer..."), "showItemOrganizer:", 12108}},
        {{MENU_TEXT("Edit Details..."), "setObjectInfo:", 12005},
         {MENU_TEXT("Delete Window..."), "deleteObject:", 12006},
         kSeparator,
         {MENU_TEXT("Custom Window Organizer..."), "showItemOrganizer:", 12107}},
    }};
    auto* menu = new QMenu(parent);
    // An unknown page returns before the face is added, so that menu has no actions at all, but it
    // is not null.
    if (categoryType < 0 || categoryType >= static_cast<int16_t>(kPages.size()))
        return menu;
    QAction* face = menu->addAction(QString());
    face->setObjectName(QStringLiteral("ContentActions"));
    face->setVisible(false);
    for (const Entry& entry : kPages[static_cast<size_t>(categoryType)]) {
        if (!entry.title) {
            menu->addSeparator();
            continue;
        }
        QAction* item = menu->addAction(Tr(entry.title));
        // Set directly and not through Item, because these items are not sent to the plan view;
        // the receiver reads the action name from the property.
        item->setProperty("action", QString::fromLatin1(entry.action));
        // A tag of 0, as on "Find Object by Name...", leaves the action's data an invalid
        // QVariant, so a reader can tell a missing tag from a number.
        if (entry.tag)
            item->setData(entry.tag);
    }
    return menu;
}

// Gives other code the validation and deletion of PopUp; the caller must not use the menu after
// this returns.
void PopUpPlanContextMenu(QMenu* menu, QWidget* widget, POINT where) { PopUp(menu, widget, where); }

const char* HostSolidRenderStyleTitle() { return MENU_TEXT("Solid"); }

constinit Replaceable<const char*()> SolidRenderStyleTitle(&HostSolidRenderStyleTitle);

void InstallContextMenus()
{
    // Plan clicks reach these two functions through the pointers, so this has to run before the
    // first click that should open a menu.
    gPlanClickSeams.PopUpBaseContextMenu = &PopUpBaseContextMenu;
    gPlanClickSeams.PopUpObjectContextMenu = &PopUpObjectContextMenu;
}
