// The room tool's window, commands and panes in this process on the virtual
// display: rows and segments chosen and rooms drawn through the window
// system, the commands each tab enables, the background menus, and the
// template and room panes with their undo steps.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/selection.h"
#include "shell/core/app_controller.h"
#include "shell/core/context_menu_factory.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/event_handler.h"
#include "shell/core/plan_clicks.h"
#include "shell/core/window_controller.h"
#include "engine/plan/base_2d_view.h"
#include "engine/tracking/point_evaluation.h"
#include "shell/inspectors/inspector_controller.h"
#include "shell/inspectors/inspector_tables.h"
#include "tools/common/shared_versions.h"
#include "tests/shell/core/host_fixture.h"
#include "tests/shell/core/window_input.h"
#include "tests/tools/chambrino/room_fixture.h"
#include "tools/chambrino/room_commands.h"
#include "tools/chambrino/room_entry.h"
#include "tools/chambrino/room_kinds.h"
#include "tools/chambrino/room_panes.h"
#include "tools/chambrino/room_preferences_window.h"
#include "tools/chambrino/room_display.h"
#include "tools/chambrino/room_tracking.h"
#include "tools/chambrino/room_window.h"
#include "tools/common/edit_tools.h"
#include "tools/common/frame/edit_tool_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTableWidget>

#include <string>
#include <vector>

namespace {

// Zero-based row of the room table; a click on it makes 7942 the current tool.
constexpr int kKitchenRow = 9;

// Names of the undo steps in the order they were stored. It lives outside the fixture because
// RecordUndo is a free function.
std::vector<std::string> sUndoNames;
int RecordUndo(const char* name)
{
    // A null name is kept as an empty one, since a std::string must not be built from a null
    // pointer.
    sUndoNames.emplace_back(name ? name : "");
    return 1;
}

// Runs the room tool with one new document in a real window. The helpers send clicks to the top
// window, the tool's code reacts, and the tests read the result from globals, the model and the
// panes. Undo steps are caught by name in sUndoNames instead of being stored.
class RoomWindowTest : public HostTest {
protected:
    void SetUp() override
    {
        // Supplies the inspector that the kitchen test later reads through
        // sharedInspectorController.
        AppController::registerPanelMaker(AppController::kInspector, []() -> std::unique_ptr<FloatingPanel> {
            return std::make_unique<InspectorController>();
        });
        HostTest::SetUp();
        StartRoomTool();
        // The list outlives each fixture, so steps from an earlier test would otherwise be counted
        // here.
        sUndoNames.clear();
        design = documents->newDocument();
        ASSERT_NE(design, nullptr);
        model = design->documentModel();
        gCurDocument = model;
        model->itsCurLayer = GetLayerFromName("First Floor");
        // Plans are bits: 1 is the plan that rooms are drawn on, and the only one shown at first.
        model->itsDocState->currentPlan = 1;
        model->itsDocState->visiblePlans = 1;
        model->itsDocState->unitSystem = 3;
        SetRoomDimensionDefaults();
        controller = design->windowController();
        SetUpRoomToolWindow(*controller);
        room = RoomWindowController::mainRoomWindow();
        ASSERT_NE(room, nullptr);
        controller->window()->resize(1000, 720);
        // The point is in the document view's coordinates and is where the kitchen is stamped
        // later.
        middle = ShowPlanMiddle(controller);
        ASSERT_TRUE(middle);
        // Set again after the window work, so that the test bodies begin with this document as the
        // current one.
        gCurDocument = model;
        // Comes last so that only steps made by the test body are recorded, not those of the
        // setup.
        undo.emplace(StoreUndo, &RecordUndo);
    }
    void TearDown() override
    {
        // Puts the real undo function back before the tool and the host are taken down.
        undo.reset();
        // A test may have ended on the Walls tab; the first one is chosen again while the tool
        // still runs.
        SelectRoomTab(0);
        EndRoomTool();
        HostTest::TearDown();
    }

    QWindow* topWindow() const { return controller->window()->windowHandle(); }

    // A click as the window system gives it, on a widget of the window.
    void clickOn(QWidget* widget, QPoint at)
    {
        // The event goes to the top window at the mapped position, so Qt itself finds the widget
        // under it. A widget that is hidden or covered would not get the click.
        QTest::mouseClick(topWindow(), Qt::LeftButton, {}, widget->mapTo(controller->window(), at));
        QCoreApplication::processEvents();
    }

    void clickRow(int row)
    {
        QTableWidget* table = room->roomEntryTableView();
        // visualRect counts from the viewport, not from the table's outer frame, so the viewport
        // has to be the widget clicked.
        clickOn(table->viewport(), table->visualRect(table->model()->index(row, 0)).center());
    }

    void clickTab(int index)
    {
        QTabBar* tabs = room->docTabView();
        clickOn(tabs, tabs->tabRect(index).center());
    }

    // Looks at the current layer anew on every call, so the result follows rooms added since.
    std::vector<Objex*> rooms() const { return Objects(model->itsCurLayer, kDetailShapeObj); }

    QDVDocument* design = nullptr;
    DocumentModel* model = nullptr;
    QDVWindowController* controller = nullptr;
    RoomWindowController* room = nullptr;
    // Empty when the plan could not be shown. SetUp then fails and the test body does not run, so
    // tests may use the value without a check.
    std::optional<QPoint> middle;
    // Optional so that the replacement can begin at the end of SetUp and stop at the start of
    // TearDown.
    std::optional<ScopedReplacement<int(const char*)>> undo;
};

TEST_F(RoomWindowTest, TheProgramsShellSlotsAreItsOwn)
{
    // Comparing addresses shows which function fills a slot without having to run it.
    EXPECT_EQ(ValidatePlanMenuItem.Current(), &ChambrinoValidatePlanMenuItem);
    EXPECT_EQ(DoClickWithEvent.Current(), &ChambrinoDoClickWithEvent);
    EXPECT_EQ(gPlanClickSeams.PopUpBaseContextMenu, &PopUpRoomBaseContextMenu);
    // It starts no other tool: a double-clicked tool group finds none.
    EXPECT_FALSE(gPlanClickSeams.AuxletEntryForID(131).has_value());
    EXPECT_FALSE(gPlanClickSeams.LaunchAuxlet(131));
    EXPECT_EQ(ProgramInspectorPane.Current(), &ChambrinoInspectorPane);
    EXPECT_EQ(ToolPropertyType.Current(), &ChambrinoToolPropertyType);
    EXPECT_EQ(Base2DViewDrawViewPoint.Current(), &DrawNoViewPoint);
    EXPECT_EQ(BuildDocumentMenus.Current(), &ChambrinoBuildDocumentMenus);
    EXPECT_EQ(PlanBitOfPlanCommand.Current(), &RoomPlanBitOfCommand);

    // The menu bar chooses the edit tools; its Preferences are the room tool's.
    QMenu* tools = nullptr;
    // The title keeps the ampersand that marks its shortcut letter, so the comparison has to
    // include it.
    for (QAction* action : controller->window()->menuBar()->actions()) {
        if (action->menu() && action->menu()->title() == QStringLiteral("&Tools"))
            tools = action->menu();
    }
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(tools->actions().size(), 5);
    // The fifth item gives 203 and not 204: tool numbers do not follow the menu order, where Pan
    // (204) stands before Zoom (203).
    tools->actions()[4]->trigger();
    EXPECT_EQ(gCurTool, 203);
    // Searches by role through everything below the menu bar, so neither the item's text nor its
    // menu matters.
    for (QAction* action : controller->window()->menuBar()->findChildren<QAction*>()) {
        if (action->menuRole() == QAction::PreferencesRole)
            action->trigger();
    }
    ASSERT_NE(chambrino::PreferencesController::existingPreferencesController(), nullptr);
    EXPECT_TRUE(chambrino::PreferencesController::existingPreferencesController()->isVisible());
    // Closes the window so that it does not stay open during later tests.
    chambrino::PreferencesController::existingPreferencesController()->dismissWindow(0);

    // The render styles' fourth item.
    QMenu* styles = ContextMenuFactory::toolbarLiveViewRenderStyleMenu(nullptr);
    ASSERT_EQ(styles->actions().size(), 4);
    EXPECT_EQ(styles->actions()[3]->text(), QStringLiteral("Solid Render"));
    EXPECT_EQ(styles->actions()[2]->text(), QStringLiteral("ClearView"));
    // The menu was made without a parent, so nothing else would delete it.
    delete styles;
    styles = ContextMenuFactory::liveViewRenderStyleMenu(nullptr);
    // One item more than the toolbar's menu: the first has no text.
    ASSERT_EQ(styles->actions().size(), 5);
    EXPECT_TRUE(styles->actions()[0]->text().isEmpty());
    delete styles;
}

TEST_F(RoomWindowTest, TheKitchenRowDrawsAKitchenThenSelectionComesBack)
{
    QDVSegmentedControl* segments = room->editToolButtons();
    EXPECT_EQ(segments->selectedTag(), kArrowTool);
    clickRow(kKitchenRow);
    EXPECT_EQ(gCurTool, 7942);
    // No segment carries the number of a room tool, so none is selected; -1 stands for that.
    EXPECT_EQ(segments->selectedTag(), -1);
    EXPECT_EQ(controller->docView()->cursor().shape(), Qt::CrossCursor);
    auto* inspector = InspectorController::sharedInspectorController();
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(inspector->currentPaneView(), RoomToolInspectorController::sharedInspectorController()->inspectorView());
    EXPECT_EQ(RoomToolInspectorController::sharedInspectorController()->propertiesLabel->text(),
              QStringLiteral("Kitchen Properties"));

    // A still click stamps the template around the pointer.
    ASSERT_TRUE(DragThroughWindow(controller->docView(), *middle, {}));
    ASSERT_EQ(rooms().size(), 1u);
    // Must hold before back() is called, which is undefined on an empty vector.
    ASSERT_FALSE(sUndoNames.empty());
    EXPECT_EQ(sUndoNames.back(), "Add Kitchen");
    // One stamp uses up the room tool: Selection returns, its segment lights up and the row is
    // cleared.
    EXPECT_EQ(gCurTool, kArrowTool);
    EXPECT_EQ(segments->selectedTag(), kArrowTool);
    EXPECT_TRUE(room->roomEntryTableView()->selectedRanges().isEmpty());

    // The plan shows the kitchen's fill beside its middle.
    gCurDocument = nullptr;
    // Painted while no current document is set, so the view has to draw from its own document. The
    // next line sets the global back for the checks that follow.
    const QImage plan = controller->docView()->grab().toImage();
    gCurDocument = model;
    QDir().mkpath(QStringLiteral(CHAMBRINO_PICTURES_DIR));
    EXPECT_TRUE(plan.save(QStringLiteral(CHAMBRINO_PICTURES_DIR "/kitchen.png")));
    // Counts in a square of 20 by 20 pixels, 30 to 49 to the right of the middle and 20 to 39
    // below it.
    int filled = 0;
    for (int dy = 20; dy < 40; ++dy) {
        for (int dx = 30; dx < 50; ++dx) {
            const QColor c = plan.pixelColor(middle->x() + dx, middle->y() + dy);
            // Each channel may be off by at most 7: red passes from 193 to 207, as 0xC8 is 200.
            // This allows for small rounding in the drawing.
            filled += std::abs(c.red() - 0xC8) < 8 && std::abs(c.green() - 0x28) < 8 && std::abs(c.blue() - 0xC8) < 8;
        }
    }
    // A single pixel is enough, so lines or text over part of the square do no harm.
    EXPECT_GT(filled, 0) << "no kitchen fill near the room's middle";
}

TEST_F(RoomWindowTest, OnTheWallsTabARowChangesNothingAndBackOnTheRoomsTabSelectionIsCurrent)
{
    AddRoom(model->itsCurLayer, {0, 0, 200, 200, "Den"});
    clickTab(1);
    EXPECT_EQ(RoomSelectedTab(), 1);
    EXPECT_EQ(model->itsDocState->currentPlan, 2);
    // 6 is plans 2 and 4 together, so plan 1, on which rooms are drawn, is hidden on this tab.
    EXPECT_EQ(model->itsDocState->visiblePlans, 6);
    clickRow(kKitchenRow);
    EXPECT_EQ(gCurTool, kArrowTool);
    EXPECT_TRUE(room->roomEntryTableView()->selectedRanges().isEmpty());
    clickTab(0);
    EXPECT_EQ(RoomSelectedTab(), 0);
    EXPECT_EQ(gCurTool, kArrowTool);
    // Still only Den: the row clicked on the other tab left nothing behind that draws a room
    // later.
    EXPECT_EQ(rooms().size(), 1u);
    for (Objex* o : rooms())
        EXPECT_FALSE(IsObjectSelected(o));
}

TEST_F(RoomWindowTest, ASegmentClearsTheRowAndCommandsChooseTheirTools)
{
    clickRow(kKitchenRow);
    ASSERT_EQ(gCurTool, 7942);
    // Found by its tool's tag, so the place of the segment in the row does not matter.
    QAbstractButton* rotate = room->editToolButtons()->segmentWithTag(kRotateTool);
    clickOn(rotate, rotate->rect().center());
    EXPECT_EQ(gCurTool, kRotateTool);
    EXPECT_TRUE(room->roomEntryTableView()->selectedRanges().isEmpty());

    // Pairs of command and expected tool. Three commands, 3004, 3015 and 17, lead to the same tool
    // 203.
    const std::pair<int, int16_t> commands[] = {{3000, 200}, {3001, 201}, {3002, 202}, {3003, 204},
                                                {3004, 203}, {3015, 203}, {17, 203}};
    for (const auto& [command, tool] : commands) {
        SetEditToolUsingCommand(command);
        EXPECT_EQ(gCurTool, tool) << command;
        EXPECT_EQ(room->editToolButtons()->selectedTag(), tool);
        bool checked = false;
        // Only the run from 3000 to 3004 is asked for a check mark; 3015 and 17 are tested just
        // for the tool they choose.
        if (command >= 3000 && command <= 3004) {
            EXPECT_TRUE(ValidateEditToolCommand(command, &checked));
            EXPECT_TRUE(checked);
        }
    }
    QMenu* menu = ToolbarEditToolsMenu(nullptr);
    QStringList titles;
    for (QAction* item : menu->actions())
        titles << item->text();
    EXPECT_EQ(titles, (QStringList{"Selection", "Resize Segment", "Rotate", "Pan", "Zoom"}));
    delete menu;
}

TEST_F(RoomWindowTest, EachTabEnablesItsCommandsAndMenusAndMarksThePlansInTheToolsNumbering)
{
    QDVDocumentView* view = controller->docView();
    // Asks with an empty title and no check mark, so the answer can depend only on the tag and the
    // program's state.
    const auto enabled = [&](int tag) { return view->validateMenuItem(tag, QString(), false).enabled; };
    for (int tag : {5008, 5034, 5039, 3005, 3015})
        EXPECT_TRUE(enabled(tag)) << tag;
    // On the rooms tab these three are off; the switch of tabs below must turn them on.
    for (int tag : {5300, 5301, 5302})
        EXPECT_FALSE(enabled(tag)) << tag;
    clickTab(1);
    for (int tag : {5300, 5301, 5302})
        EXPECT_TRUE(enabled(tag)) << tag;
    for (int tag : {5008, 5034, 5035, 5036, 5037, 5038, 5039, 5168, 5169})
        EXPECT_FALSE(enabled(tag)) << tag;

    // Takes the menu over: it reads the texts and then deletes it, so a menu passed in must not be
    // used again.
    const auto titles = [](QMenu* menu) {
        QStringList found;
        for (QAction* item : menu->actions())
            found << item->text();
        delete menu;
        return found;
    };
    const QStringList walls = titles(RoomBaseContextMenu(nullptr, 1));
    EXPECT_FALSE(walls.contains(QStringLiteral("Set Working Elevation...")));
    EXPECT_FALSE(walls.contains(QStringLiteral("Paste")));
    EXPECT_TRUE(walls.contains(QStringLiteral("Show Grid")));
    // The Walls tab is still the chosen one here, so the contents follow the number passed in and
    // not the selected tab.
    const QStringList roomsMenu = titles(RoomBaseContextMenu(nullptr, 0));
    EXPECT_TRUE(roomsMenu.contains(QStringLiteral("Set Working Elevation...")));
    EXPECT_TRUE(roomsMenu.contains(QStringLiteral("Paste")));
    EXPECT_FALSE(roomsMenu.contains(QStringLiteral("Snap to Grid")));
    clickTab(0);

    Objex* den = AddRoom(model->itsCurLayer, {0, 0, 200, 200, "Den"});
    // Makes den the object that the plan marks are read from.
    gContextParentObj = den->objectID;
    const auto marked = [&](int tag) { return view->validateMenuItem(tag, QString(), false).checked; };
    // In this tool's numbering 5389 stands for plan bit 1 and 5335 for bit 2, so changing the bit
    // must move the mark from one to the other.
    den->planBits = 1;
    EXPECT_TRUE(marked(5389));
    EXPECT_FALSE(marked(5335));
    // A marked item can still be disabled: the mark tells where the room is, not that the command
    // may be used.
    EXPECT_FALSE(enabled(5389));
    den->planBits = 2;
    EXPECT_TRUE(marked(5335));
    EXPECT_FALSE(marked(5389));
    // From here no object is the context, and the marks are compared with the document's current
    // and visible plans.
    gContextParentObj = 0;
    model->itsDocState->currentPlan = 1;
    EXPECT_TRUE(marked(5390));
    EXPECT_FALSE(marked(5343));
    model->itsDocState->visiblePlans = 1;
    EXPECT_TRUE(marked(11008));
    EXPECT_FALSE(enabled(11008));
    EXPECT_FALSE(marked(11000));

    // The commands move and show plans by the same numbering.
    Win32EventHandler* handler = Win32EventHandler::sharedEventHandler();
    // 5342 lies seven above 5335, and its bit 256 is 2 shifted left by seven. Bit 1 stands outside
    // that run, at 5389.
    for (const auto& [command, bit] : {std::pair{5335, 2}, std::pair{5389, 1}, std::pair{5342, 256}}) {
        // moveToPlanUsingCommand is given no object and works on the selection, so den is selected
        // before each move.
        SelectObj(den, kSelect, 0);
        handler->moveToPlanUsingCommand(command);
        EXPECT_EQ(den->planBits, bit) << command;
    }
    handler->setVisiblePlansUsingCommand(11000);
    // The command adds plan 2 to the visible plan 1, giving 3; it does not replace it.
    EXPECT_EQ(model->itsDocState->visiblePlans, 1 | 2);
}

TEST_F(RoomWindowTest, TheTemplatePaneChangesTheRowAtOnceWithoutUndo)
{
    clickRow(kKitchenRow);
    RoomToolInspectorController* pane = RoomToolInspectorController::sharedInspectorController();
    // Clears the flag after the setup and the click, so that the last check speaks only of edits
    // in the pane.
    design->setDocumentEdited(false);
    // Run in order, since a refused entry keeps the width from before: 11 and 40000 both leave
    // 168. The last two, 12 and 32000, are values at the ends that are still accepted.
    const struct {
        const char* typed;
        float kept;
    } cases[] = {{"11", 168}, {"40000", 168}, {"240", 240}, {"12", 12}, {"32000", 32000}};
    for (const auto& c : cases) {
        pane->roomWidthText->setText(QString::fromLatin1(c.typed));
        // Ends the edit by a direct call, so the test does not depend on keyboard focus.
        pane->controlTextDidEndEditing(pane->roomWidthText);
        EXPECT_FLOAT_EQ(gDefaultKitchenWidth, c.kept) << c.typed;
    }
    // The loop ended at 32000; this returns to a width whose area text is known.
    pane->roomWidthText->setText(QStringLiteral("240"));
    pane->controlTextDidEndEditing(pane->roomWidthText);
    // The row shows the new size; nothing to undo, nothing changed.
    QWidget* cell = room->roomEntryTableView()->cellWidget(kKitchenRow, 0);
    ASSERT_NE(cell, nullptr);
    const QList<QLabel*> labels = cell->findChildren<QLabel*>();
    bool shown = false;
    // It does not matter which label of the row holds the area.
    for (QLabel* label : labels)
        shown = shown || label->text() == QStringLiteral("Area: 240 ft\u00B2");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(sUndoNames.empty());
    EXPECT_FALSE(design->isDocumentEdited());
}

TEST_F(RoomWindowTest, TheRoomPaneRenamesResizesAndHidesDimensionsWithOneUndoStepEach)
{
    Objex* den = AddRoom(model->itsCurLayer, {0, 0, 300, 200, "den"});
    Objex* study = AddRoom(model->itsCurLayer, {400, 0, 300, 200, "Study"});
    RoomObjectInspectorController* pane = RoomObjectInspectorController::sharedInspectorController();
    SelectObj(den, kSelect, 0);
    // True starts the pane afresh with this object; false, used further down, adds another to
    // those already shown.
    pane->updatePropertiesForObject(den, true);
    EXPECT_EQ(pane->roomNameText->text(), QStringLiteral("den"));

    // Den for den: nothing.
    pane->roomNameText->setText(QStringLiteral("Den"));
    pane->controlTextDidEndEditing(pane->roomNameText);
    // Names that differ only in case count as equal, so the old spelling stays as well.
    EXPECT_TRUE(sUndoNames.empty());
    EXPECT_STREQ(den->name, "den");

    // Two rooms renamed: one step.
    SelectObj(study, kSelect, 0);
    pane->updatePropertiesForObject(den, true);
    pane->updatePropertiesForObject(study, false);
    // The two names differ, so the pane shows neither.
    EXPECT_TRUE(pane->roomNameText->text().isEmpty());
    pane->roomNameText->setText(QStringLiteral("Office"));
    pane->controlTextDidEndEditing(pane->roomNameText);
    // One entry although two rooms changed: the step covers the whole selection.
    EXPECT_EQ(sUndoNames, (std::vector<std::string>{"Room Name"}));
    EXPECT_STREQ(den->name, "Office");
    EXPECT_STREQ(study->name, "Office");

    // An empty name shows the last one again.
    pane->roomNameText->clear();
    pane->controlTextDidEndEditing(pane->roomNameText);
    EXPECT_EQ(pane->roomNameText->text(), QStringLiteral("Office"));

    // A name of 40 characters of a script of several bytes each is kept whole.
    const QString long40 = QString(40, QChar(0x0416));
    pane->roomNameText->setText(long40);
    pane->controlTextDidEndEditing(pane->roomNameText);
    EXPECT_EQ(QString::fromUtf8(den->name), long40);
    // The letter takes two bytes in UTF-8, so 40 characters make 80 bytes before the closing zero.
    // A limit counted in bytes at 40 would cut the name in half.
    EXPECT_EQ(std::strlen(den->name), 80u);

    // Widths out of range restore the shown text; the present width stores nothing.
    SelectObj(study, kDeselect, 0);
    // Drops the rename steps, so that the checks below see only steps for the width.
    sUndoNames.clear();
    pane->updatePropertiesForObject(den, true);
    // Kept as the pane's own text, so the comparison does not depend on how it writes a length.
    const QString shown = pane->roomWidthText->text();
    for (const char* typed : {"11", "40000"}) {
        pane->roomWidthText->setText(QString::fromLatin1(typed));
        pane->controlTextDidEndEditing(pane->roomWidthText);
        EXPECT_EQ(pane->roomWidthText->text(), shown) << typed;
    }
    pane->roomWidthText->setText(shown);
    pane->controlTextDidEndEditing(pane->roomWidthText);
    EXPECT_TRUE(sUndoNames.empty());
    // 200 is in range and differs from den's 300, so this edit is the first to store a step.
    pane->roomWidthText->setText(QStringLiteral("200"));
    pane->controlTextDidEndEditing(pane->roomWidthText);
    EXPECT_EQ(sUndoNames, (std::vector<std::string>{"Room Width"}));

    // The dimensions box: one step, and rooms drawn later follow it.
    sUndoNames.clear();
    pane->displayDimsButton->setChecked(false);
    // setChecked does not send the clicked signal, so the handler is called by hand.
    pane->displayDimsButtonChanged();
    EXPECT_EQ(sUndoNames, (std::vector<std::string>{"Room Auto-Dimensions"}));
    // The flag is the reverse of the box: bit 1 set means that the dimensions are hidden. Study is
    // no longer selected and keeps its own.
    EXPECT_EQ(den->optionFlags & 1, 1);
    EXPECT_EQ(study->optionFlags & 1, 0);
    SelectAllLayers(model->itsLayers, kDeselect, 0);
    gCurTool = 7942;
    // Two calls at one spot, differing only in the last argument, add a single room without going
    // through the window.
    TrackRoom(1000, 0, 1000, 1);
    TrackRoom(1000, 0, 1000, 3);
    ASSERT_EQ(rooms().size(), 3u);
    // The new room comes last in the list, so back() is the one just drawn.
    EXPECT_EQ(rooms().back()->optionFlags & 1, 1);
}


TEST_F(RoomWindowTest, ACornerPressOfSelectionDoesNothingASidePressSelectsTheRoom)
{
    Objex* den = AddRoom(model->itsCurLayer, {0, 0, 300, 200, "Den"});
    QDVDocumentView* view = controller->docView();
    const auto widgetPoint = [&](float x, float z) {
        // PlanToView answers in the view's coordinates, whose origin need not be the widget's
        // corner. With bounds starting at (50, 20), view point (150, 120) is widget point (100,
        // 100).
        const POINT p = PlanToView(x, 0, z);
        return QPoint(p.x, p.y) - view->bounds().topLeft().toPoint();
    };
    gCurTool = kArrowTool;
    // A corner: nothing selected, nothing dragged.
    ASSERT_TRUE(DragThroughWindow(view, widgetPoint(0, 0), {widgetPoint(40, 40)}));
    EXPECT_FALSE(IsObjectSelected(den));
    // The corner has not followed the pointer to (40, 40), so the drag did not resize the room
    // either.
    EXPECT_FLOAT_EQ(den->firstPoint->position.x, 0.0f);
    // The middle of the top side: the whole room.
    ASSERT_TRUE(DragThroughWindow(view, widgetPoint(150, 0), {}));
    // Asks for every point of the room; one selected corner would not do.
    EXPECT_TRUE(IsEntireObjectSelected(den));
    EXPECT_FLOAT_EQ(den->firstPoint->position.x, 0.0f);
    // With Rotate the corner is the shared point selection.
    SelectAllLayers(model->itsLayers, kDeselect, 0);
    // Command 3002 chooses Rotate, for which a corner press has a different meaning.
    SetEditToolUsingCommand(3002);
    ASSERT_TRUE(DragThroughWindow(view, widgetPoint(300, 200), {}));
    // The corner at (300, 200) lies opposite the first point, two steps along the outline from (0,
    // 0).
    EXPECT_TRUE(den->firstPoint->next->next->selected);
}

TEST(RoomTableView, NoDelegateNoRowsAndAReloadLeavesNoRowViewFromBefore)
{
    QTableWidget table(0, 1);
    RoomTableViewController controller(&table);
    EXPECT_EQ(controller.numberOfRows(), 0);
    // Owns the row widgets itself, as the table is only lent them. The table must let go of each
    // one before these pointers delete it.
    struct Rows : RoomTableViewControllerDataSourceProtocol {
        int count = 3;
        std::vector<std::unique_ptr<QWidget>> views;
        int numberOfRowsInTableView(QTableWidget*) override { return count; }
        QWidget* tableViewViewForRow(QTableWidget*, int row) override
        {
            // Hands out a plain pointer and keeps the ownership; the index must stay below the
            // three widgets made below.
            return views[static_cast<size_t>(row)].get();
        }
    } rows;
    for (int i = 0; i < 3; ++i)
        rows.views.push_back(std::make_unique<QWidget>());
    controller.setDelegate(&rows);
    controller.reloadTableView();
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(rows.views[2]->parentWidget()->parentWidget() != nullptr, true);
    // Only the count shrinks while the third widget lives on, so the test can see whether the
    // table released it.
    rows.count = 2;
    controller.reloadTableView();
    EXPECT_EQ(table.rowCount(), 2);
    // The third view left the table; the row views are still the delegate's.
    EXPECT_EQ(rows.views[2]->parentWidget(), nullptr);
    // Without a delegate a reload must empty the table. It also leaves the controller with no
    // pointer to rows, which is destroyed before it.
    controller.setDelegate(nullptr);
    controller.reloadTableView();
    EXPECT_EQ(table.rowCount(), 0);
    // With no parent left, each widget is deleted once only, by its own pointer.
    for (const auto& v : rows.views)
        EXPECT_EQ(v->parentWidget(), nullptr);
}

}  // namespace
