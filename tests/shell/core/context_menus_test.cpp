// The menus built in code: the plan's object and background menus (and their
// pop-up from a press in the window), the toolbar, slider and 3D view menus,
// and the content library's action menu.

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "shell/core/command_numbers.h"
#include "shell/core/context_menu_factory.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <optional>
#include <set>

namespace {

// Checks the menus that ContextMenuFactory builds by reading back their titles, command numbers
// and checked states, without choosing an item. The fixture opens a new document for each test,
// and Make puts objects straight into its model, so a click is only a ClickInfo pointing at one of
// them. This set holds the tool numbers that the replaced AuxletEntryForID seam reports as
// registered. A test fills it before it asks for a menu, and builds a new menu after each change.
// SetUp empties it, so numbers from one test do not reach the next.
std::set<int32_t> sRegistered;

// The titles of the menu's shown items, separators left out.
QStringList Titles(const QMenu* menu)
{
    QStringList titles;
    for (const QAction* item : menu->actions()) {
        // An action's visibility is its own flag and does not depend on the menu being open, so
        // this also works for menus that are never shown.
        if (!item->isSeparator() && item->isVisible())
            titles << item->text();
    }
    return titles;
}

// Records the titles of the first menu shown and closes it.
class MenuShowSpy : public QObject {
public:
    // Empty also means that nothing has been recorded yet, which is how the filter knows the first
    // menu from later ones.
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Installed on the application, the filter sees the events of every object, so the cast
        // gives null for anything that is not a menu.
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu && event->type() == QEvent::Show && shown.isEmpty()) {
            shown = Titles(menu);
            // The close waits for the next turn of the event loop, so the menu can finish handling
            // its Show event first. With the menu as the timer's context, the call is dropped if
            // the menu is destroyed before then.
            QTimer::singleShot(0, menu, &QMenu::close);
        }
        // Returning false passes the event on; swallowing it here would keep the menu from
        // handling its own Show.
        return false;
    }
};

class ContextMenusTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // The whole set of recording seams is copied in first and one entry is replaced
        // afterwards; the other order would overwrite the replacement.
        gPlanClickSeams = kRecordingPlanClickSeams;
        sRegistered.clear();
        // The lambda captures nothing and reads the set at each call, so a test can change the
        // registered tools between two menus. Every registered number gets the same entry, and any
        // other gives no entry.
        gPlanClickSeams.AuxletEntryForID = [](int32_t id) -> std::optional<AuxletEntryInfo> {
            if (!sRegistered.count(id))
                return std::nullopt;
            return AuxletEntryInfo{"tool", true};
        };
        document = documents->newDocument();
        // A fatal failure leaves SetUp at once, before the null document is used, and the test
        // body is then skipped.
        ASSERT_NE(document, nullptr);
        controller = document->windowController();
        // Called directly, so the tests do not depend on the window system making this window the
        // active one.
        controller->windowDidBecomeMain();
        model = document->documentModel();
    }
    void TearDown() override
    {
        // Takes the test's own lookup, and whatever else a test installed in the seams, out again
        // before the host is torn down.
        gPlanClickSeams = kRecordingPlanClickSeams;
        HostTest::TearDown();
    }

    // Makes an object with two points 50 units apart. Without a parent it is appended to the
    // current layer; with one it takes the parent's layer and is not appended to the layer's list.
    // The factory is given the object as built, so subtype and plan bits must be set before a menu
    // is asked for.
    Objex* Make(int16_t type, int32_t subtype = 0, Objex* parent = nullptr)
    {
        Objex* o = CreateObject(type, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                parent, nullptr, nullptr);
        o->subtype = subtype;
        o->planBits = 2;
        AppendPointToObject(CreatePointAt(0, 0, 0, o), o);
        AppendPointToObject(CreatePointAt(50, 0, 0, o), o);
        if (parent) {
            o->layer = parent->layer;
            // Only the first child is linked here; this code would not attach a second child of
            // the same parent to it.
            if (!parent->firstChild)
                parent->firstChild = o;
        } else {
            AppendObjectToLayer(o, model->itsCurLayer);
        }
        return o;
    }

    // Returns null when the object has no menu. A menu that is returned belongs to the caller,
    // which deletes it.
    QMenu* ObjectMenu(Objex* hit)
    {
        // The click lives only for this call, and its other fields keep their defaults.
        ClickInfo click;
        click.hitObject = hit;
        return ContextMenuFactory::objectContextMenuWithClickInfo(&click, controller->docView());
    }

    QDVDocument* document = nullptr;
    QDVWindowController* controller = nullptr;
    DocumentModel* model = nullptr;
};

TEST_F(ContextMenusTest, ObjectMenusFollowTheKindWithMoveToPlanLast)
{
    struct Case {
        int16_t type;
        int32_t subtype;
        QStringList titles;  // empty: no menu
    };
    const QString tail = QStringLiteral("Move to Plan");
    const Case cases[] = {
        {kDoorObj, 0, {}},
        {kWindowObj, 0, {}},
        {kComponentObj, 0, {}},
        {kSkylightObj, 0, {}},
        {kWallObj, kExteriorWallSubtype, {"Convert Wall to Interior", tail}},
        {kWallObj, 0, {"Convert Wall to Exterior", tail}},
        {kCabinetPieceObj, 0, {tail}},
        {kDetailShapeObj, 8, {tail}},
        {kDetailShapeObj, 3, {"Bring to Front", "Send to Back", "Fill with Plants...", "Calculate Area", tail}},
        {kStaircaseObj, 0, {"Reverse Staircase Direction", tail}},
        {kFenceObj, 0, {"Set Elevation...", "Float Above Topography", tail}},
        {kPathwayObj, 0, {"Fill with Plants...", "Set Elevation...", "Float Above Topography", "Calculate Area", tail}},
        {kDeckObj, 0, {"Calculate Area", tail}},
        {kStandardTextObj, 0, {"Edit Text...", tail}},
        {kRectangleObj, 0, {tail}},
    };
    for (const Case& c : cases) {
        // Joins type and subtype into one number for the failure message: a type 7 with subtype 3
        // would print as 703.
        SCOPED_TRACE(c.type * 100 + c.subtype);
        QMenu* menu = ObjectMenu(Make(c.type, c.subtype));
        if (c.titles.isEmpty()) {
            EXPECT_EQ(menu, nullptr);
            continue;
        }
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Titles(menu), c.titles);
        // Move to Plan is the last item in every expected list, so its submenu is found from the
        // end, however many items come before it.
        QMenu* plans = menu->actions().back()->menu();
        ASSERT_NE(plans, nullptr);
        // The size check is fatal because front and back below need a list that is not empty.
        ASSERT_EQ(plans->actions().size(), 9);
        EXPECT_EQ(plans->actions().front()->data().toInt(), command::kFirstMoveToPlan);
        EXPECT_EQ(plans->actions().back()->data().toInt(), command::kMoveToDetailPlan);
        // The item carries its number in data() and the name of its action in a dynamic property,
        // so both are checked.
        EXPECT_EQ(plans->actions().back()->property("action").toString(), QStringLiteral("moveToPlan:"));
        delete menu;
    }
    // Neither a missing click nor a click that hit nothing gives a menu, and in both cases no view
    // is needed to find that out.
    EXPECT_EQ(ContextMenuFactory::objectContextMenuWithClickInfo(nullptr, nullptr), nullptr);
    ClickInfo empty;
    EXPECT_EQ(ContextMenuFactory::objectContextMenuWithClickInfo(&empty, nullptr), nullptr);
}

TEST_F(ContextMenusTest, AGroupOffersItsFirstChildsItemsAndTheCheckFollowsTheGroupsPlan)
{
    Objex* group = Make(kGroupObj);
    group->planBits = 4;  // Electrical
    Objex* stair = Make(kStaircaseObj, 0, group);
    QMenu* menu = ObjectMenu(group);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Titles(menu).front(), QStringLiteral("Reverse Staircase Direction"));
    // The items act on the child while the group is kept as the parent, so the two globals must
    // hold different objects.
    EXPECT_EQ(gContextFoundObj, stair->objectID);
    EXPECT_EQ(gContextParentObj, group->objectID);
    QMenu* plans = menu->actions().back()->menu();
    // Validation comes before the checked and enabled states are read, as it does for the pop-up
    // in the window.
    controller->docView()->validateMenu(plans);
    const QList<QAction*> items = plans->actions();
    // The group's planBits of 4 is 1 << 2, which matches the item at index 2. The staircase inside
    // still has Make's value of 2, or 1 << 1, so a check at index 1 would mean that the child's
    // plan had been used instead. The plan the group is already on is also disabled.
    EXPECT_TRUE(items[2]->isChecked());
    EXPECT_FALSE(items[2]->isEnabled());
    EXPECT_FALSE(items[1]->isChecked());
    EXPECT_TRUE(items[1]->isEnabled());
    delete menu;

    // A floor inside a group a tool made has no menu.
    Objex* toolGroup = Make(kGroupObj);
    toolGroup->ownerToolID = 129;
    Make(kFloorObj, 0, toolGroup);
    EXPECT_EQ(ObjectMenu(toolGroup), nullptr);
}

TEST_F(ContextMenusTest, LaunchItemsNeedTheirToolRegistered)
{
    sRegistered = {131};
    QMenu* cabinet = ObjectMenu(Make(kCabinetPieceObj));
    EXPECT_EQ(Titles(cabinet).front(), QStringLiteral("Launch Kistra..."));
    delete cabinet;

    QMenu* solid = ObjectMenu(Make(kImportedSolidObj));
    // Tool 131 is still registered, but it adds a launch item only to the cabinet piece; the solid
    // depends on 107 and 133.
    EXPECT_EQ(Titles(solid), QStringList({"Object Name...", "Move to Plan"}));
    delete solid;
    // With both registered, 107 decides the launch item. The next menu has 133 alone and gets the
    // other title.
    sRegistered = {107, 133};
    solid = ObjectMenu(Make(kImportedSolidObj));
    EXPECT_EQ(Titles(solid).front(), QStringLiteral("Launch Forgewell..."));
    delete solid;
    sRegistered = {133};
    solid = ObjectMenu(Make(kImportedSolidObj));
    EXPECT_EQ(Titles(solid).front(), QStringLiteral("Launch Forgewell Pro..."));
    delete solid;
}

// The rules of the tool programs that show a plan: the object clicked, no
// launch items, no professional-edition items; everything else as the host's.
TEST_F(ContextMenusTest, WithoutLaunchAndProfessionalItemsTheMenuActsOnTheObjectClicked)
{
    // The replaced rules hold until the end of this test, where the helper's destructor puts the
    // earlier ones back.
    const ScopedReplacement<ObjectContextMenuRules()> rules(ObjectContextMenuRulesFor, [] {
        return ObjectContextMenuRules{false, false, false};
    });
    // All the tools are registered, so a missing launch item can only come from the rules and not
    // from the lookup.
    sRegistered = {107, 131, 133};
    const QString tail = QStringLiteral("Move to Plan");
    Objex* group = Make(kGroupObj);
    // Under the host's rules this child would give the group the item for reversing a staircase;
    // here the group must show only the last item.
    Make(kStaircaseObj, 0, group);
    Objex* mesh = Make(kGroupObj, kMeshGroup);
    Objex* meshSolid = Make(kImportedSolidObj, 0, mesh);
    Objex* meshShape = Make(kGroupObj, kMeshGroup);
    Objex* outline = Make(kDetailShapeObj, 3, meshShape);
    const struct {
        const char* what;
        Objex* hit;
        QStringList titles;
    } cases[] = {
        {"a top-level group", group, {tail}},
        {"a cabinet piece", Make(kCabinetPieceObj), {tail}},
        {"an imported solid", Make(kImportedSolidObj), {"Object Name...", tail}},
        {"a professional-edition solid", meshSolid, {tail}},
        {"a 2D shape of a professional-edition group", outline,
         {"Bring to Front", "Send to Back", "Fill with Plants...", "Calculate Area", tail}},
        {"a 2D shape of sub-kind 8", Make(kDetailShapeObj, 8), {tail}},
        {"a wall", Make(kWallObj, 0), {"Convert Wall to Exterior", tail}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QMenu* menu = ObjectMenu(c.hit);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Titles(menu), c.titles);
        // The found object is the one clicked, even for a group with a child or a shape inside a
        // group.
        EXPECT_EQ(gContextFoundObj, c.hit->objectID);
        EXPECT_EQ(menu->actions().back()->menu()->actions().size(), 9);
        delete menu;
    }
}

TEST_F(ContextMenusTest, ToolbarSliderAndLiveViewMenusCarryTheirNumbers)
{
    // Hidden items are left out but separators are not: one without data would show up as 0 in the
    // list.
    const auto numbers = [](const QMenu* menu) {
        QList<int> tags;
        for (const QAction* item : menu->actions()) {
            if (item->isVisible())
                tags << item->data().toInt();
        }
        return tags;
    };
    // Built without a parent, these menus have no other owner, so each is held by a unique_ptr.
    std::unique_ptr<QMenu> floors(ContextMenuFactory::toolbarFloorMenu(nullptr));
    EXPECT_EQ(numbers(floors.get()), QList<int>({5275, 5276, 5277}));
    std::unique_ptr<QMenu> plans(ContextMenuFactory::toolbarVisiblePlanMenu(nullptr));
    EXPECT_EQ(plans->actions().size(), 9);
    std::unique_ptr<QMenu> pullDown(ContextMenuFactory::visiblePlanMenu(nullptr));
    EXPECT_EQ(pullDown->actions().size(), 10);
    std::unique_ptr<QMenu> styles(ContextMenuFactory::liveViewRenderStyleMenu(nullptr));
    // Five actions but only four numbers below: the fifth is there but hidden.
    EXPECT_EQ(styles->actions().size(), 5);
    EXPECT_EQ(numbers(styles.get()), QList<int>({10000, 10001, 10002, 10003}));
    std::unique_ptr<QMenu> viewpoints(ContextMenuFactory::toolbarLiveViewViewpointMenu(nullptr));
    // The list follows the order of the items in the menu, which is not the order of the numbers.
    EXPECT_EQ(numbers(viewpoints.get()), QList<int>({5154, 5153, 5151, 5152}));
    EXPECT_EQ(viewpoints->actions().front()->text(), QStringLiteral("View from Lot's Top Edge"));

    std::unique_ptr<QMenu> base(ContextMenuFactory::baseContextMenu(nullptr));
    // Qt reads a single ampersand as the mark of a shortcut letter, so the doubled one is how the
    // title shows a plain ampersand.
    EXPECT_EQ(Titles(base.get()),
              QStringList({"Set Working Elevation...", "Show Automatic Dimensions", "Show Window && Door Callouts",
                           "View All Floors", "View Working Floor Only", "Grid Properties...", "Show Grid",
                           "Snap to Grid", "Show Virtual Ruler", "Paste"}));

    DocState* settings = model->itsDocState;
    // The same menu is built twice with only this flag changed. Set to 1 it offers the working
    // elevation; at 0 it offers the elevation items for objects.
    settings->elevationSelectionState.ssStateFresh = 1;
    std::unique_ptr<QMenu> slider(ContextMenuFactory::elevationSliderContextMenu(nullptr));
    EXPECT_EQ(Titles(slider.get()), QStringList({"Set Working Elevation..."}));
    settings->elevationSelectionState.ssStateFresh = 0;
    slider.reset(ContextMenuFactory::elevationSliderContextMenu(nullptr));
    EXPECT_EQ(Titles(slider.get()), QStringList({"Set Elevation...", "Float Above Topography"}));
    // Comes last because the rest of the test needs a current document.
    gCurDocument = nullptr;
    EXPECT_EQ(ContextMenuFactory::elevationSliderContextMenu(nullptr), nullptr);
}

TEST_F(ContextMenusTest, ContentActionMenusByPageAndAnEmptyOneBeyond)
{
    std::unique_ptr<QMenu> objects(ContextMenuFactory::contentActionMenuUsingTarget(nullptr, 4, 0, nullptr));
    EXPECT_EQ(Titles(objects.get()),
              QStringList({"Find Object by Name...", "Edit Details...", "Delete Object...", "2D Object Organizer...",
                           "3D Object Organizer..."}));
    const QAction* organizer = objects->actions().back();
    EXPECT_EQ(organizer->data().toInt(), 12104);
    EXPECT_EQ(organizer->property("action").toString(), QStringLiteral("showItemOrganizer:"));
    std::unique_ptr<QMenu> colours(ContextMenuFactory::contentActionMenuUsingTarget(nullptr, 1, 0, nullptr));
    EXPECT_EQ(Titles(colours.get()), QStringList({"Change Color..."}));
    // Pages outside the known range give an empty menu and not null, so the result can be used
    // without a check.
    for (int16_t page : {9, 12, -1}) {
        std::unique_ptr<QMenu> none(ContextMenuFactory::contentActionMenuUsingTarget(nullptr, page, 0, nullptr));
        EXPECT_TRUE(none->actions().isEmpty()) << page;
    }
}

TEST_F(ContextMenusTest, APressInThePlanPopsUpTheValidatedMenuNotTheRecorder)
{
    // Puts the real pop-up into the seam in place of the recorder that SetUp installed; the last
    // check shows that the recorder was not called.
    InstallContextMenus();
    // The menu is built with the title "Show Grid". With the grid on, validation turns it into
    // "Hide Grid", so that title shows that the menu was validated before it appeared.
    model->itsDocState->showGrid = 1;
    QDVDocumentView* view = controller->docView();
    controller->showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
    // Read the menu when it is shown: on a virtual display shared by parallel
    // tests the pop-up may lose the pointer grab and close at once.
    MenuShowSpy spy;
    qApp->installEventFilter(&spy);
    gPlanClickSeams.PopUpBaseContextMenu(view, POINT{0, 0});
    // The filter is needed only around the pop-up; removing it here keeps the spy from closing
    // menus later on.
    qApp->removeEventFilter(&spy);
    EXPECT_TRUE(spy.shown.contains(QStringLiteral("Hide Grid")));
    EXPECT_EQ(shell.CountCalls("PopUpBaseContextMenu"), 0);
}

}  // namespace
