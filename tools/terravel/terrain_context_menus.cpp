/*
 * Builds the plan's and the elevation slider's context menus and carries out the plan actions
 * their entries name. An entry holds a title, an action string and sometimes a command number;
 * TerravelPerformToolPlanAction compares the string with those it handles and answers false for
 * the rest. The object menu also leaves the IDs of the clicked object and its root in two globals.
 * Edits made through sheets end in TerravelSheetEditDone, which reads and clears gTopoLineHit.
 */
#ifdef DOMISTO_TOOL_FRAME
#include "tools/terravel/terrain_context_menus.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "shell/core/command_numbers.h"
#include "shell/core/context_menu_factory.h"
#include "shell/core/document_view.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/plan_view_actions.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/topo_commands.h"
#include "tools/terravel/terrain_commands.h"
#include "tools/terravel/terrain_panes.h"
#include "tools/terravel/terrain_sheets.h"
#include "tools/terravel/terrain_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

// The translation context is the shared factory's, so a title that appears in both places needs
// one translation. MENU_TEXT must name the same context: it leaves the literal unchanged and only
// marks it for extraction, and a title marked under another context would not be found here.
QString Tr(const char* text) { return QCoreApplication::translate("ContextMenuFactory", text); }
#define MENU_TEXT(text) QT_TRANSLATE_NOOP("ContextMenuFactory", text)

// A number of 0 stands for "no command number", so such an entry is told apart by its action
// string alone.
QAction* Item(QMenu* menu, const char* title, const char* action, int32_t number = 0)
{
    return number ? AddCommandItem(menu, Tr(title), number, action) : AddActionItem(menu, Tr(title), action);
}

constexpr int32_t kShowTopographyElevations = 5415;
constexpr int32_t kFirstOutlineShape = 1;
constexpr int32_t kLastOutlineShape = 7;

// The "Move to Plan" submenu of the shared object menu, moved into `menu`.
void AddMoveToPlan(QMenu* menu, const ClickInfo* click)
{
    // Built without a parent, so this function owns the shared menu and has to delete it after
    // taking the submenu out.
    QMenu* shared = ContextMenuFactory::objectContextMenuWithClickInfo(click, nullptr);
    if (!shared)
        return;
    const QList<QAction*> actions = shared->actions();
    // The submenu is looked for only in the last entry. If that entry has no submenu, or the menu
    // is empty, nothing is added and the shared menu is still deleted.
    if (!actions.isEmpty() && actions.last()->menu()) {
        QMenu* plans = actions.last()->menu();
        // The submenu must change parents before the shared menu is deleted, or it would be
        // destroyed with it. The window flags are passed along because setParent without them
        // resets them, and the submenu would no longer open as a popup. addMenu does not take
        // ownership, so this call also gives the submenu its new owner.
        plans->setParent(menu, plans->windowFlags());
        menu->addMenu(plans);
    }
    delete shared;
}

}  // namespace

QMenu* TerravelBaseContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    Item(menu, MENU_TEXT("Set Working Elevation..."), "setWorkingElevation:");
    menu->addSeparator();
    Item(menu, MENU_TEXT("Show Automatic Dimensions"), "toggleDimensions:", command::kToggleDimensions);
    // The doubled ampersand shows as a single one; Qt would take a lone one as the mark of a
    // shortcut letter.
    Item(menu, MENU_TEXT("Show Window && Door Callouts"), "toggleCallouts:", command::kToggleCallouts);
    Item(menu, MENU_TEXT("Show Topography Elevations"), "toggleTopographyElevations:", kShowTopographyElevations);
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

QMenu* TerravelObjectContextMenuWithClickInfo(const ClickInfo* click, QWidget* parent)
{
    Objex* found = click ? click->hitObject : nullptr;
    if (!found)
        return nullptr;
    Objex* root = GetRootObject(found);
    // The object clicked stands for itself, a group too.
    const auto record = [found, root] {
        // An object without a root counts as its own parent, so both IDs are valid after a click
        // on a single object.
        gContextFoundObj = found->objectID;
        gContextParentObj = root ? root->objectID : found->objectID;
    };
    switch (found->type) {
    case kTopoLineObj: {
        // Recorded before the tests below, so the globals name the clicked line even when it gets
        // no menu.
        record();
        if (IsBuildingPad(found)) {
            auto* menu = new QMenu(parent);
            Item(menu, MENU_TEXT("Convert to Topography Contour"), "convertToTopoType:", kConvertToTopoContourCommand);
            return menu;
        }
        // An open line of 2 points fails both tests and gets null; with 3 points, open or closed,
        // it gets the entry.
        if (found->pointCount > 2 || (found->pointCount == 2 && found->closed)) {
            auto* menu = new QMenu(parent);
            Item(menu, MENU_TEXT("Convert to Building Pad"), "convertToTopoType:", kConvertToBuildingPadCommand);
            return menu;
        }
        return nullptr;
    }
    case kImportedSolidObj:
    case kCabinetPieceObj: {
        auto* menu = new QMenu(parent);
        AddMoveToPlan(menu, click);
        // Recorded after AddMoveToPlan has called the shared factory, so these IDs stand whatever
        // that call left in the globals.
        record();
        return menu;
    }
    case kDetailShapeObj: {
        auto* menu = new QMenu(parent);
        // Only subtypes 1 to 7, both ends included, that belong to neither the symbol editor nor a
        // section detail get the ordering, planting and area entries. Other detail shapes get just
        // the "Move to Plan" submenu.
        const bool outline = !IsObjectSymbolEditorObject(found) && !IsObjectSectionDetailObject(found) &&
                             found->subtype >= kFirstOutlineShape && found->subtype <= kLastOutlineShape;
        if (outline) {
            Item(menu, MENU_TEXT("Bring to Front"), "alterObjectPosition:", command::kBringToFront);
            Item(menu, MENU_TEXT("Send to Back"), "alterObjectPosition:", command::kSendToBack);
            menu->addSeparator();
            Item(menu, MENU_TEXT("Fill with Plants..."), "fillObjectWithPlants:", command::kFillObjectWithPlants);
            menu->addSeparator();
            Item(menu, MENU_TEXT("Calculate Area"), "calculateAndDisplayArea:");
            menu->addSeparator();
        }
        AddMoveToPlan(menu, click);
        record();
        return menu;
    }
    default: {
        // Other types keep the shared menu as it is. The IDs are recorded only when there is a
        // menu, so a click that offers nothing leaves the previous ones in place.
        QMenu* menu = ContextMenuFactory::objectContextMenuWithClickInfo(click, parent);
        if (menu)
            record();
        return menu;
    }
    }
}

QMenu* TerravelElevationSliderContextMenu(QWidget* parent)
{
    const DocState* settings = gCurDocument ? gCurDocument->itsDocState : nullptr;
    if (!settings)
        return nullptr;
    auto* menu = new QMenu(parent);
    // The two entries take different routes: "setObjectElevation:" is handled in
    // TerravelPerformToolPlanAction, while "setWorkingElevation:" gets false there and is left to
    // the caller.
    if (settings->elevationSelectionState.ssStateFresh)
        Item(menu, MENU_TEXT("Set Working Elevation..."), "setWorkingElevation:");
    else
        Item(menu, MENU_TEXT("Set Elevation..."), "setObjectElevation:");
    return menu;
}

void PopUpTerravelBaseContextMenu(QWidget* view, POINT where)
{
    if (view)
        PopUpPlanContextMenu(TerravelBaseContextMenu(view), view, where);
}

void PopUpTerravelObjectContextMenu(QWidget* view, POINT where, const ClickInfo& click)
{
    if (!view)
        return;
    // A null menu means the object has nothing to offer, and then nothing pops up.
    if (QMenu* menu = TerravelObjectContextMenuWithClickInfo(&click, view))
        PopUpPlanContextMenu(menu, view, where);
}

bool TerravelPerformToolPlanAction(QDVDocumentView& view, std::string_view action, int32_t tag)
{
    DocumentModel* model = view.documentModel();
    if (!model)
        return false;
    // The handlers below take no document argument, so the current document has to be this view's
    // model for as long as they run.
    const ScopedGlobal<DocumentModel*> current(gCurDocument, model);
    TerravelWindowController* window = MainTerravelWindow();
    if (action == "convertToTopoType:")
        ConvertToTopoTypeUsingCommand(tag);
    else if (action == "toggleTopographyElevations:")
        ToggleTopographyElevations();
    else if (action == "generateTopography:")
        GenerateTopography();
    else if (action == "displayLotProperties:" && window)
        window->displayLotProperties();
    else if (action == "importTopographyGrid:" && window)
        window->displayImportTopographyGridPanel();
    else if (action == "cut:")
        TerrainCutObjects();
    else if (action == "unsmoothSelected:")
        TerrainUnsmoothSelected();
    else if (action == "moveObjects:")
        TerrainMoveObjectsController::newMoveObjectsPanelForParent(view.window());
    else if (action == "rotateObjects:")
        TerrainRotateObjectsController::newRotateObjectsPanelForParent(view.window());
    else if (action == "smoothSelected:")
        TerrainCurveTensionController::newCurveTensionSheetForParent(view.window());
    else if (action == "setObjectElevation:")
        TerrainObjectElevationController::newObjectElevationSheetForParent(view.window());
    else if (action == "resizeFloorplanTraceImage:")
        TerrainTraceImageScaleController::newTraceImageScaleSheetForParent(view.window());
    else
        return false;
    // Reached after each handled action, whether or not its handler changed something.
    view.redisplayVisibleRect();
    return true;
}

void TerravelSheetEditDone()
{
    // The flag is cleared even when it was not set, so the next sheet starts clean and one edit
    // cannot trigger a second update.
    if (gTopoLineHit)
        UpdateTopo();
    gTopoLineHit = 0;
}
#endif
