// The roof tool's document window with its palettes and inspector, made by
// the application's delegate in this process on the virtual display: the
// toolbar, the roofing page and the reduced edit palette, the pane a tool
// shows, and the object context menus.

#include "tests/tools/tegulo/window/tegulo_fixture.h"

#include "engine/model/hit_testing.h"
#include "engine/model/object_edits.h"
#include "engine/model/objects.h"
#include "shell/core/app_controller.h"
#include "shell/core/document_view.h"
#include "shell/core/window_controller.h"
#include "shell/inspectors/content_palette_controller.h"
#include "shell/inspectors/inspector_controller.h"
#include "shell/library/content_library_manager.h"
#include "tools/common/library/library_categories.h"
#include "tests/tools/tegulo/tegulo_test_support.h"
#include "tools/tegulo/roof/roof_generation.h"
#include "tools/tegulo/roof/roof_panels.h"
#include "tools/tegulo/roof_launch.h"
#include "tools/tegulo/roof_sheets.h"
#include "tools/tegulo/roof_window.h"

#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <vector>

namespace {

// A plain copy of what a menu action shows, so whole menus can be compared as lists. The tag is
// the action's data as a number, which is 0 when the action carries none.
struct ShownItem {
    QString title;
    bool separator;
    int tag;
};

std::vector<ShownItem> Items(const QMenu* menu)
{
    std::vector<ShownItem> items;
    for (QAction* action : menu->actions())
        items.push_back({action->text(), action->isSeparator(), action->data().toInt()});
    return items;
}

std::vector<QString> Titles(const QMenu* menu)
{
    std::vector<QString> titles;
    for (const ShownItem& item : Items(menu))
        titles.push_back(item.separator ? QStringLiteral("-") : item.title);
    return titles;
}

// Starts the roof tool on a design with one house and keeps the pieces the tests need: model,
// layer, house and window. Launching is part of SetUp, so each test begins with the window already
// made.
class RoofWindowTest : public TeguloShellTest {
protected:
    void SetUp() override
    {
        // The palettes are made as launching ends, after the program has
        // installed its versions: their layouts go in first here too.
        PlanToolPaletteLayoutFor.Install(&TeguloPlanToolPaletteLayout);
        EditToolPaletteLayoutFor.Install(&TeguloEditToolPaletteLayout);
        InstallToolLibraryCategories();
        StartInspectors();
        TeguloShellTest::SetUp();
        tool = handOver(&BuildOneHouse);
        ASSERT_NE(tool, nullptr);
        TeguloApplicationDidFinishLaunching();
        model = tool->documentModel();
        layer = model->itsCurLayer;
        house = layer->firstObject;
        ASSERT_TRUE(IsClosedExteriorWallStructure(house));
        // The cast gives null when the document made a window of another class, which the check
        // below turns into a failure of the set-up.
        controller = dynamic_cast<TeguloWindowController*>(tool->windowController());
        ASSERT_NE(controller, nullptr) << "the document's window is the roof tool's";
    }
    void TearDown() override
    {
        // The last context menu was made for the document's window, so it is deleted before the
        // base class takes that window down.
        menu_.reset();
        for (int i = 0; i < AppController::kPanelCount; ++i)
            AppController::registerPanelMaker(static_cast<AppController::Panel>(i), nullptr);
        TeguloShellTest::TearDown();
    }

    // Runs the roof command through the view by its action name, as a menu would. The house is
    // selected first because the command works on the selection; the panels found on the layer are
    // returned.
    std::vector<Objex*> generate()
    {
        SelectObj(house, kSelect, 0);
        controller->docView()->performAction("generateRoof:", 0);
        return RoofPanels(layer);
    }

    QMenu* menuFor(Objex* object)
    {
        ClickInfo click;
        click.hitObject = object;
        // The holder deletes the menu of the call before, so a pointer from menuFor is good only
        // until the next call.
        menu_.reset(TeguloObjectContextMenuWithClickInfo(&click, controller->window()));
        return menu_.get();
    }

    QDVDocument* tool = nullptr;
    DocumentModel* model = nullptr;
    Layer* layer = nullptr;
    Objex* house = nullptr;
    TeguloWindowController* controller = nullptr;

private:
    std::unique_ptr<QMenu> menu_;
};

TEST_F(RoofWindowTest, TheToolbarOffersTheAssistantInPlaceOfTheLibraryAndTheLauncher)
{
    std::vector<QString> shown;
    // Actions without a name and the flexible space are skipped, which leaves the real items.
    // Their order is part of the comparison.
    for (QAction* action : controller->docToolbar()->actions())
        if (!action->objectName().isEmpty() && action->objectName() != QLatin1String("NSToolbarFlexibleSpaceItem"))
            shown.push_back(action->objectName());
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("Document Toolbar Active Floor Item"),
                                           QStringLiteral("Document Toolbar Visible Plans Item"),
                                           QStringLiteral("Document Toolbar Tegulo Item"),
                                           QStringLiteral("Document Toolbar Inspector Item"),
                                           QStringLiteral("Document Toolbar LiveView Item")}));
    const QStringList allowed = TeguloWindowController::toolbarAllowedItemIdentifiers();
    EXPECT_EQ(allowed.size(), 8);
    EXPECT_FALSE(allowed.contains(QStringLiteral("Document Toolbar Content Item")));
    EXPECT_FALSE(allowed.contains(QStringLiteral("Document Toolbar Auxlets Item")));
    EXPECT_EQ(TeguloWindowController::toolbarDefaultItemIdentifiers().size(), 7);
    for (QAction* action : controller->docToolbar()->actions())
        if (action->objectName() == QLatin1String(kTeguloAssistantItem)) {
            EXPECT_EQ(action->toolTip(), QStringLiteral("Show the Tegulo"));
            EXPECT_EQ(action->property("paletteLabel").toString(), QStringLiteral("Tegulo"));
        }
}

TEST_F(RoofWindowTest, ANewWindowOpensOnTheRoofingPageWithTheArrowTool)
{
    EXPECT_EQ(gCurToolSet, kRoofingToolSet);
    EXPECT_EQ(gCurTool, 200);
    // isVisibleTo asks whether the tabs would show if the window did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(controller->docTabView()->isVisibleTo(controller->window())) << "no floor tabs";

    PlanToolPaletteController* plan = PlanToolPaletteController::sharedPlanToolPaletteController();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->shownPlan(), kRoofingToolSet);
    ToolCellMatrix* roofing = plan->toolButtonsForPlan(kRoofingToolSet);
    ASSERT_NE(roofing, nullptr);
    std::vector<int> tags;
    for (QToolButton* cell : roofing->cells())
        tags.push_back(cell->property("tag").toInt());
    // The cells are compared in order: ten tools numbered 7300 to 7309 without a gap, the last of
    // them the custom roof region.
    EXPECT_EQ(tags, (std::vector<int>{7300, 7301, 7302, 7303, 7304, 7305, 7306, 7307, 7308, 7309}));
    EXPECT_EQ(roofing->cells().back()->toolTip(), QStringLiteral("Custom Roof Region"));

    ToolPaletteController* edit = ToolPaletteController::sharedToolPaletteController();
    ASSERT_NE(edit, nullptr);
    std::vector<QString> tips;
    for (QToolButton* cell : edit->toolButtons()->cells())
        tips.push_back(cell->toolTip());
    // The edit palette is checked by its tool tips, in order, so an extra, missing or moved tool
    // makes the lists differ.
    EXPECT_EQ(tips, (std::vector<QString>{"Selection", "Resize Segment", "Rotate", "Zoom", "Pan", "View Point",
                                          "Insert Point", "Remove Point"}));
}

TEST_F(RoofWindowTest, ClickingCustomRoofRegionShowsTheRegionPaneAndTheDormerToolNone)
{
    InspectorController* inspector = InspectorController::sharedInspectorController();
    ASSERT_NE(inspector, nullptr);
    inspector->show();
    ASSERT_TRUE(WaitForExposed(inspector->window()));
    PlanToolPaletteController* plan = PlanToolPaletteController::sharedPlanToolPaletteController();
    ASSERT_NE(plan, nullptr);
    plan->show();
    QWidget* palette = plan->window();
    ASSERT_TRUE(WaitForExposed(palette));
    QToolButton* region = plan->toolButtonsForPlan(kRoofingToolSet)->cellWithTag(kCustomRoofRegionTool);
    ASSERT_NE(region, nullptr);
    // The cell is clicked through the palette's native window, so the cell's own signal has to set
    // the tool and switch the inspector's pane.
    QTest::mouseClick(palette->windowHandle(), Qt::LeftButton, {}, region->mapTo(palette, region->rect().center()));
    QCoreApplication::processEvents();
    EXPECT_EQ(gCurTool, kCustomRoofRegionTool);
    EXPECT_EQ(inspector->currentPaneView(), RoofRegionToolInspectorController::sharedInspectorController());

    // With nothing selected the pane depends on the tool alone, so an object's own properties
    // cannot stand in the way of the null pane expected below.
    SelectAllLayers(model->itsLayers, kDeselect, 0);
    gCurTool = 7310;
    // The tool was set by plain assignment, which tells nobody, so the inspector is asked to
    // update itself.
    inspector->updatePropertiesState(true);
    EXPECT_EQ(inspector->currentPaneView(), nullptr) << "the dormer cut-out has no pane";
    EXPECT_EQ(TeguloToolPropertyType(kTeguloSkylightTool), 160);
    // A tool can share another one's properties, as 7104 does with 7102, or have its own, as 7703
    // does. A result of 0 means that it has none.
    EXPECT_EQ(TeguloToolPropertyType(7104), 7102);
    EXPECT_EQ(TeguloToolPropertyType(7703), 7703);
    EXPECT_EQ(TeguloToolPropertyType(7509), 0);
}

TEST_F(RoofWindowTest, TheContentLibraryListsItsCategoriesFromTheCategoryListFiles)
{
    EXPECT_EQ(BuildLibraryOfTypeForParent.Current(), &ToolBuildLibraryOfTypeForParent);
    EXPECT_EQ(BuildLibraryOfTypeForMutableArray.Current(), &ToolBuildLibraryOfTypeForMutableArray);

    // The panel opens on the materials, which offer no action; the objects do.
    ContentPaletteController* content = ContentPaletteController::sharedContentPaletteController();
    ASSERT_NE(content, nullptr);
    content->show();
    ASSERT_TRUE(WaitForExposed(content->window()));
    EXPECT_EQ(content->selectedCategory(), 2);
    EXPECT_EQ(content->categoryPopUpButton()->currentData().toInt(), 2);
    EXPECT_FALSE(content->actionsPopUpButton()->isEnabled());
    QComboBox* pages = content->categoryPopUpButton();
    // The page is chosen by its stored number, and the handler is then called as the pop-up would
    // call it. Page 4 enables the action button that page 2 leaves disabled.
    pages->setCurrentIndex(pages->findData(4));
    content->changeCategoryPopUpButton();
    EXPECT_EQ(content->selectedCategory(), 4);
    EXPECT_TRUE(content->actionsPopUpButton()->isEnabled());

    // Taking the tool's replacements out must bring back the original library builder, so this
    // comes after everything that needs the tool's own lists.
    RestoreTeguloReplacements();
    EXPECT_FALSE(BuildLibraryOfTypeForParent.IsReplaced());
}

TEST_F(RoofWindowTest, ContextMenusOfferTheRoofCommandsTheLockAndMoveToPlan)
{
    // Without click information no menu is made at all, unlike the last case of this test, where a
    // menu exists but is empty.
    EXPECT_EQ(TeguloObjectContextMenuWithClickInfo(nullptr, controller->window()), nullptr);
    EXPECT_EQ(Titles(menuFor(house)), (std::vector<QString>{"Generate Roof", "Generate Roof Using Options...",
                                                            "Delete Generated Roof Panels"}));
    const std::vector<Objex*> panels = generate();
    ASSERT_FALSE(panels.empty());
    Objex* panel = panels.front();
    EXPECT_EQ(Titles(menuFor(panel)), (std::vector<QString>{"Lock Movement", "-", "Cut", "Copy"}));
    // Only the first title depends on the lock: it changes from Lock Movement to Unlock Movement,
    // and the rest of the menu stays the same.
    SetObjectLockState(panel, true);
    EXPECT_EQ(Titles(menuFor(panel)), (std::vector<QString>{"Unlock Movement", "-", "Cut", "Copy"}));
    // Building the menu also records the clicked object's id, which is how a command chosen later
    // knows its panel.
    EXPECT_EQ(gContextFoundObj, panel->objectID);

    // The panel's first child is an object that can be clicked by itself. Its menu has one entry,
    // and that entry opens a submenu of plans.
    Objex* arrow = panel->firstChild;
    ASSERT_NE(arrow, nullptr);
    QMenu* menu = menuFor(arrow);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    QMenu* plans = menu->actions().front()->menu();
    ASSERT_NE(plans, nullptr);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Move to Plan"));
    std::vector<int> tags;
    for (const ShownItem& item : Items(plans))
        tags.push_back(item.tag);
    // The plans run from 5335 to 5342 without a gap, and 5389 follows as the ninth.
    EXPECT_EQ(tags, (std::vector<int>{5335, 5336, 5337, 5338, 5339, 5340, 5341, 5342, 5389}));
    // For a child object the id of its parent is recorded as well, here the panel the arrow
    // belongs to.
    EXPECT_EQ(gContextParentObj, panel->objectID);

    // A wall without a roof state gets an empty menu.
    Objex* later = BuildStructure(layer, {{400, 0}, {500, 0}, {500, 100}, {400, 100}});
    ASSERT_EQ(GetRoofState(later), nullptr);
    menu = menuFor(later);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions().isEmpty());
}

}  // namespace
