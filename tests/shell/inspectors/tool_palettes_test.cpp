// The three tool palettes in the program's windows: cells clicked through
// the window system, the snap lock and offset, the plan tools' library pages
// and plant growth, and keys pressed while a palette is the active window.

#include "tests/shell/inspectors/inspector_fixture.h"

#include "engine/fileformats/type_data.h"
#include "engine/model/edit_state.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/tracking/object_snap.h"
#include "shell/core/content_panel.h"
#include "shell/core/document_view.h"
#include "shell/core/live_view_controller.h"
#include "shell/core/plan_view_actions.h"
#include "shell/core/settings_sheets.h"
#include "shell/core/sheet_controller.h"
#include "shell/inspectors/content_palette_controller.h"
#include "shell/inspectors/edit_tool_palette.h"
#include "shell/inspectors/plan_tool_palette.h"
#include "shell/inspectors/snap_palette.h"
#include "shell/inspectors/tool_cell_matrix.h"
#include "tests/shell/core/window_input.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

// Shows the palette's window and waits until the display has it.
bool ShowPalette(FloatingPanel* palette)
{
    palette->show();
    palette->window()->raise();
    return WaitForExposed(palette->window());
}

// A click (or a double click) on a cell, sent to the cell's window.
void ClickCell(QToolButton* cell, bool twice = false)
{
    QWidget* top = cell->window();
    QWindow* window = top->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint at = cell->mapTo(top, cell->rect().center());
    if (twice)
        QTest::mouseDClick(window, Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

void ClickButton(QToolButton* button) { ClickCell(button); }

// A drag in the view from `from` to `to` with Tab pressed halfway, all
// through the view's window; false when the drag's loop did not end.
bool DragWithTab(QWidget* view, QPoint from, QPoint to)
{
    QWidget* top = view->window();
    QWindow* window = top->windowHandle();
    if (!window)
        return false;
    const QPoint offset = view->mapTo(top, QPoint(0, 0));
    QMetaObject::invokeMethod(
        window,
        [window, offset, from, to] {
            QTest::mouseMove(window, offset + (from + to) / 2);
            QTest::keyClick(window, Qt::Key_Tab);
            QTest::mouseMove(window, offset + to);
            QTest::mouseRelease(window, Qt::LeftButton, {}, offset + to);
        },
        Qt::QueuedConnection);
    LoopWatchdog watchdog(top, std::chrono::seconds(10));
    QTest::mousePress(window, Qt::LeftButton, {}, offset + from);
    QCoreApplication::processEvents();
    return !watchdog.fired();
}

class ToolPalettesTest : public InspectorTest {
protected:
    void SetUp() override
    {
        InspectorTest::SetUp();
        snap = SnapPaletteController::sharedSnapPaletteController();
        plan = PlanToolPaletteController::sharedPlanToolPaletteController();
        edit = ToolPaletteController::sharedToolPaletteController();
        ASSERT_NE(snap, nullptr);
        ASSERT_NE(plan, nullptr);
        ASSERT_NE(edit, nullptr);
        gSnapLocked = 0;
        gCurSnap = kSnapNone;
        snap->setSnapTool(kSnapNone);
    }
    void TearDown() override
    {
        gSnapLocked = 0;
        gCurSnap = kSnapNone;
        InspectorTest::TearDown();
    }

    SnapPaletteController* snap = nullptr;
    PlanToolPaletteController* plan = nullptr;
    ToolPaletteController* edit = nullptr;
};

TEST_F(ToolPalettesTest, TheEngineFindsEveryPaletteInThePlaceOfItsStandIn)
{
    for (const AppController::Panel which :
         {AppController::kEditTools, AppController::kSnapTools, AppController::kPlanTools}) {
        ASSERT_NE(app->panel(which)->window(), nullptr) << which;
    }
    EXPECT_EQ(SharedSnapPalette(), snap);
    EXPECT_EQ(SharedPlanToolPalette(), plan);
    EXPECT_EQ(SharedEditToolPalette(), edit);
    // The engine's snap call reaches the palette, not the recording default.
    SetSnapTool(kSnapEndPoint);
    EXPECT_EQ(snap->toolButtons()->selectedTag(), kSnapEndPoint);
    EXPECT_NE(gShellServices.SetSnapTool, kRecordingShellServices.SetSnapTool);
}

TEST_F(ToolPalettesTest, SnapCellsSwitchTheModeAndOnlyTheSegmentOffsetTakesAnOffset)
{
    ASSERT_TRUE(ShowPalette(snap));
    for (int16_t mode = kSnapNone; mode <= kSnapOnSegment; ++mode) {
        ClickCell(snap->toolButtons()->cellWithTag(mode));
        EXPECT_EQ(gCurSnap, mode);
        EXPECT_EQ(snap->toolButtons()->selectedTag(), mode);
        EXPECT_EQ(snap->offsetText()->isEnabled(), mode == kSnapSegmentOffset) << mode;
        EXPECT_EQ(gSnapLocked, 0);
    }
    std::set<QString> tooltips;
    for (QToolButton* cell : snap->toolButtons()->cells())
        tooltips.insert(cell->toolTip());
    EXPECT_EQ(tooltips.size(), 9u);
    EXPECT_TRUE(tooltips.count("Snap to Segment Offset"));
}

TEST_F(ToolPalettesTest, TheSnapLockFollowsTabAndSurvivesTheEndOfADrag)
{
    ASSERT_TRUE(ShowPalette(snap));
    QToolButton* center = snap->toolButtons()->cellWithTag(kSnapObjectCenter);
    ClickCell(center);
    ASSERT_EQ(gCurSnap, kSnapObjectCenter);
    // A single click on the current mode does nothing; a double click locks it.
    ClickCell(center);
    EXPECT_EQ(gSnapLocked, 0);
    ClickCell(center, true);
    EXPECT_EQ(gSnapLocked, 1);
    EXPECT_EQ(snap->cellImageName(kSnapObjectCenter), "SPObjectCenterLock");

    // Tab in the plan during a wall drag steps the mode; the lock moves
    // with it and outlasts the drag.
    const std::optional<QPoint> middle = ShowPlanMiddle(controller);
    ASSERT_TRUE(middle);
    gCurTool = kExteriorWallTool;
    ASSERT_TRUE(DragWithTab(controller->docView(), *middle, *middle + QPoint(90, 0)));
    EXPECT_EQ(gCurSnap, kSnapObjectCorner);
    EXPECT_EQ(snap->toolButtons()->selectedTag(), kSnapObjectCorner);
    EXPECT_EQ(snap->cellImageName(kSnapObjectCorner), "SPObjectCornerLock");
    EXPECT_EQ(snap->cellImageName(kSnapObjectCenter), "SPObjectCenter");
    EXPECT_EQ(gSnapLocked, 1);
    // The end of a drag keeps a locked mode.
    ResetSnapTool();
    EXPECT_EQ(gCurSnap, kSnapObjectCorner);

    // The origin mode has no cell and goes at the end of a drag, locked or not.
    SetSnapTool(kSnapOrigin);
    EXPECT_EQ(snap->toolButtons()->selectedTag(), -1);
    EXPECT_EQ(snap->cellImageName(kSnapObjectCorner), "SPObjectCorner");
    ResetSnapTool();
    EXPECT_EQ(gCurSnap, kSnapNone);
    EXPECT_EQ(snap->toolButtons()->selectedTag(), kSnapNone);
    snap->resetSnapTool();
    EXPECT_EQ(gCurSnap, kSnapNone);

    // A click on another mode unlocks; unlocked, the end of a drag returns to 500.
    ASSERT_TRUE(ShowPalette(snap));
    ClickCell(snap->toolButtons()->cellWithTag(kSnapSegmentCenter));
    EXPECT_EQ(gSnapLocked, 0);
    EXPECT_EQ(snap->cellImageName(kSnapNone), "SPNone");
    snap->resetSnapTool();
    EXPECT_EQ(gCurSnap, kSnapNone);
    EXPECT_FALSE(snap->offsetText()->isEnabled());
}

TEST_F(ToolPalettesTest, ATypedSnapOffsetIsStoredOnlyWhenFinite)
{
    ASSERT_TRUE(ShowPalette(snap));
    ClickCell(snap->toolButtons()->cellWithTag(kSnapSegmentOffset));
    ASSERT_TRUE(snap->offsetText()->isEnabled());
    settings->snapOffset = 5.0f;
    struct Case {
        const char* typed;
        float stored;
        const char* shown;
    };
    const Case cases[] = {
        {"18", 18.0f, "1'-6\""},
        {"nan", 18.0f, "1'-6\""},
        {"inf", 18.0f, "1'-6\""},
        {"-inf", 18.0f, "1'-6\""},
        {"1e39", 18.0f, "1'-6\""},
        {"2'", 24.0f, "2'-0\""},
        {"wide", 0.0f, "0\""},
    };
    for (const Case& c : cases) {
        TypeIntoField(snap->offsetText(), QString::fromLatin1(c.typed));
        EXPECT_FLOAT_EQ(settings->snapOffset, c.stored) << c.typed;
        EXPECT_EQ(snap->offsetText()->text().toStdString(), c.shown) << c.typed;
    }
}

TEST_F(ToolPalettesTest, EditCellsSetTheToolTheCursorAndTheSelection)
{
    ASSERT_TRUE(ShowPlanMiddle(controller));
    ASSERT_TRUE(ShowPalette(edit));
    ASSERT_EQ(edit->toolButtons()->cells().size(), 18u);
    Objex* wall = Wall(true);

    // The text tool deselects what is on the visible, active floors.
    ClickCell(edit->toolButtons()->cellWithTag(207));
    EXPECT_EQ(gCurTool, 207);
    EXPECT_FALSE(wall->firstPoint->selected);
    EXPECT_EQ(controller->docView()->cursor().shape(), Qt::CrossCursor);
    // Picking an edit tool takes the selection from the plan tools.
    EXPECT_EQ(plan->toolButtons(1)->selectedTag(), -1);

    // Insert point selects the current floor's objects so that their points can be picked.
    ClickCell(edit->toolButtons()->cellWithTag(kInsertPointTool));
    EXPECT_EQ(gCurTool, kInsertPointTool);
    EXPECT_TRUE(wall->firstPoint->selected);

    const struct {
        int tool;
        Qt::CursorShape shape;
    } cursors[] = {{204, Qt::OpenHandCursor}, {201, Qt::ArrowCursor}, {7910, Qt::CrossCursor},
                   {203, Qt::BitmapCursor}, {200, Qt::ArrowCursor}};
    for (const auto& c : cursors) {
        ClickCell(edit->toolButtons()->cellWithTag(c.tool));
        EXPECT_EQ(gCurTool, c.tool);
        EXPECT_EQ(controller->docView()->cursor().shape(), c.shape) << c.tool;
    }

    // A double click on the zoom tool opens its sheet on the plan window.
    ClickCell(edit->toolButtons()->cellWithTag(203));
    ClickCell(edit->toolButtons()->cellWithTag(203), true);
    QCoreApplication::processEvents();
    QDialog* sheet = nullptr;
    for (QDialog* dialog : controller->window()->findChildren<QDialog*>()) {
        if (dialog->isVisible())
            sheet = dialog;
    }
    ASSERT_NE(sheet, nullptr);
    sheet->reject();

    // The view point shows the hidden 3D panel.
    LiveViewController* liveView = LiveViewController::sharedLiveViewController();
    liveView->window()->close();
    ClickCell(edit->toolButtons()->cellWithTag(kViewPointTool));
    EXPECT_EQ(gCurTool, kViewPointTool);
    EXPECT_TRUE(liveView->isVisible());
    liveView->window()->close();

    // The arrow comes back with the plan tools cleared.
    gCurTool = 7050;
    plan->toolButtons(1)->selectCellWithTag(7050);
    app->resetStandardTool(true);
    EXPECT_EQ(gCurTool, kArrowTool);
    EXPECT_EQ(edit->toolButtons()->selectedTag(), kArrowTool);
    EXPECT_EQ(plan->toolButtons(1)->selectedTag(), -1);
}

TEST_F(ToolPalettesTest, NinePlansHoldTheNinetyTwoPlanTools)
{
    std::set<int> tags;
    size_t count = 0;
    for (int p = 0; p < PlanToolPaletteController::kPlanCount; ++p) {
        for (QToolButton* cell : plan->toolButtons(p)->cells()) {
            tags.insert(cell->property("tag").toInt());
            ++count;
        }
    }
    EXPECT_EQ(count, 92u);
    // The two railing and stair tools of the deck plan have codes of their own.
    EXPECT_EQ(tags.size(), 92u);
    EXPECT_EQ(plan->toolButtons(4)->cellWithTag(7310)->toolTip(), "Skylight");
    EXPECT_EQ(plan->toolButtons(1)->cells().size(), 15u);

    // A plan tab shows its plan; a number outside 0 to 8 shows none and
    // shrinks the palette to its growth control.
    controller->selectToolSet(4);
    EXPECT_EQ(plan->shownPlan(), 4);
    EXPECT_EQ(plan->toolButtons(4)->window(), plan->window());
    const int withTools = plan->window()->height();
    plan->loadToolPaletteForPlan(12);
    EXPECT_EQ(plan->shownPlan(), -1);
    EXPECT_LT(plan->window()->height(), withTools);
    plan->loadToolPaletteForPlan(1);
    EXPECT_EQ(plan->toolButtons(1)->window(), plan->window());
    EXPECT_NE(plan->toolButtons(4)->window(), plan->window());

    // A window that becomes main shows the plan of its own tab.
    QDVDocument* second = documents->newDocument();
    ASSERT_NE(second, nullptr);
    second->windowController()->windowDidBecomeMain();
    EXPECT_EQ(plan->shownPlan(), 1);
    controller->windowDidBecomeMain();
    EXPECT_EQ(plan->shownPlan(), 4);
}

TEST_F(ToolPalettesTest, TheCustomDoorToolShowsAndLocksTheCustomDoorsPage)
{
    ASSERT_TRUE(ShowPlanMiddle(controller));
    ContentPaletteController* content = ContentPaletteController::sharedContentPaletteController();
    ASSERT_NE(content, nullptr);
    content->close();
    ASSERT_TRUE(ShowPalette(plan));
    plan->loadToolPaletteForPlan(1);
    Objex* wall = Wall(true);

    settings->doorStyle = 512;  // the custom door style
    ClickCell(plan->toolButtons(1)->cellWithTag(kDoorTool));
    EXPECT_EQ(gCurTool, kDoorTool);
    EXPECT_EQ(plan->toolButtons(1)->selectedTag(), kDoorTool);
    EXPECT_EQ(edit->toolButtons()->selectedTag(), -1);
    EXPECT_FALSE(wall->firstPoint->selected);
    EXPECT_EQ(controller->docView()->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(content->selectedCategory(), 7);
    EXPECT_FALSE(content->categoryPopUpButton()->isEnabled());
    EXPECT_TRUE(content->isVisible());

    // Picking the current tool again changes nothing.
    ClickCell(plan->toolButtons(1)->cellWithTag(kDoorTool));
    EXPECT_EQ(plan->toolButtons(1)->selectedTag(), kDoorTool);
    EXPECT_FALSE(content->categoryPopUpButton()->isEnabled());

    // Another door style only unlocks the pop-up.
    ClickCell(plan->toolButtons(1)->cellWithTag(kWindowTool));
    content->close();
    settings->doorStyle = 500;
    ClickCell(plan->toolButtons(1)->cellWithTag(kDoorTool));
    EXPECT_EQ(gCurTool, kDoorTool);
    EXPECT_TRUE(content->categoryPopUpButton()->isEnabled());
    EXPECT_FALSE(content->isVisible());
}

TEST_F(ToolPalettesTest, ToolsThatNeedALibraryPageFollowTheDocumentsStyles)
{
    DocState styles{};
    // The custom door and window styles (engine/model/type_data.h, which
    // clashes with the library's entry header included here).
    styles.doorStyle = 512;
    styles.windowStyle = 626;
    styles.skylightStyle = kCustomSkylightStyle;
    DocState plain{};
    const struct {
        int tool;
        std::optional<int> custom, other;
    } cases[] = {
        {kDoorTool, 7, std::nullopt}, {kWindowTool, 8, std::nullopt}, {kSkylightTool, 8, std::nullopt},
        {kWallAccessoryTool, 0, 0},   {kExteriorWallTool, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LibraryPageForTool(c.tool, styles), c.custom) << c.tool;
        EXPECT_EQ(LibraryPageForTool(c.tool, plain), c.other) << c.tool;
    }
}

TEST_F(ToolPalettesTest, PlantGrowthStepsWithinItsLevelsAndSaysWhere)
{
    model->itsMaximumPlantAge = 23;
    settings->plantAge = 0.0f;
    plan->updatePlantGrowthIndicatorLevel();
    EXPECT_EQ(plan->plantGrowthLevelIndicator()->value(), 1);
    EXPECT_EQ(plan->plantGrowthLevelIndicator()->maximum(), 23);
    EXPECT_FALSE(plan->plantGrowthLeftButton()->isEnabled());
    EXPECT_TRUE(plan->plantGrowthRightButton()->isEnabled());
    settings->plantAge = 40.0f;
    plan->updatePlantGrowthIndicatorLevel();
    EXPECT_EQ(plan->plantGrowthLevelIndicator()->value(), 23);
    EXPECT_FALSE(plan->plantGrowthRightButton()->isEnabled());

    ASSERT_TRUE(ShowPlanMiddle(controller));
    ASSERT_TRUE(ShowPalette(plan));
    auto* status = controller->window()->findChild<QLabel*>("statusText");
    ASSERT_NE(status, nullptr);
    settings->plantAge = 3.0f;
    plan->updatePlantGrowthIndicatorLevel();
    ClickButton(plan->plantGrowthRightButton());
    EXPECT_FLOAT_EQ(settings->plantAge, 4.0f);
    EXPECT_EQ(plan->plantGrowthLevelIndicator()->value(), 4);
    EXPECT_EQ(status->text(), "Plant Growth at 1 Years");
    settings->plantAge = 2.0f;
    plan->updatePlantGrowthIndicatorLevel();
    ClickButton(plan->plantGrowthLeftButton());
    EXPECT_FLOAT_EQ(settings->plantAge, 1.0f);
    EXPECT_FALSE(plan->plantGrowthLeftButton()->isEnabled());
    EXPECT_EQ(status->text(), "Plant Growth at 3 Months");

    // A longer projection raises the level's maximum at once.
    ASSERT_TRUE(SendActionToFirstResponder("setPlantGrowthProjection:", 0));
    auto* projection = LastSheetOn<PlantGrowthProjController>(controller->window());
    ASSERT_NE(projection, nullptr);
    projection->maxAgeText()->setText("30");
    projection->dismissSheet(SheetController::kOKTag);
    EXPECT_EQ(model->itsMaximumPlantAge, 33);
    EXPECT_EQ(plan->plantGrowthLevelIndicator()->maximum(), 33);
    EXPECT_TRUE(plan->plantGrowthRightButton()->isEnabled());

    const struct {
        float age;
        const char* text;
    } texts[] = {{1, "Plant Growth at 3 Months"}, {2.7f, "Plant Growth at 6 Months"},
                 {3, "Plant Growth at 9 Months"}, {9, "Plant Growth at 6 Years"}};
    for (const auto& t : texts)
        EXPECT_EQ(PlantGrowthStatusText(t.age), t.text);
}

TEST_F(InspectorTest, NewWindowsStandAboveTheDockedPlanToolsAndShowTheirSnapOffset)
{
    // The palettes are real windows now, not stand-ins.
    SnapPaletteController* snap = SnapPaletteController::sharedSnapPaletteController();
    PlanToolPaletteController* plan = PlanToolPaletteController::sharedPlanToolPaletteController();
    ASSERT_NE(snap, nullptr);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(app->panel(AppController::kSnapTools)->window(), snap->window());
    EXPECT_EQ(app->panel(AppController::kPlanTools)->window(), plan->window());

    // The plan tools along the bottom of the screen.
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    plan->show();
    ASSERT_TRUE(WaitForExposed(plan->window()));
    const QRect tools = plan->window()->frameGeometry();
    plan->window()->move(visible.x() + 200, visible.y() + visible.height() - tools.height());
    QCoreApplication::processEvents();
    const QRect docked = plan->window()->frameGeometry();
    ASSERT_EQ(docked.y() + docked.height(), visible.y() + visible.height());

    QDVDocument* second = documents->newDocument();
    ASSERT_NE(second, nullptr);
    const QRect placed = second->windowController()->window()->frameGeometry();
    EXPECT_EQ(placed.y(), visible.y());
    EXPECT_EQ(placed.y() + placed.height(), docked.y() - 5);

    // Each window shows its own document's offset when it becomes main.
    settings->snapOffset = 18.0f;
    DocState* other = second->documentModel()->itsDocState;
    other->unitSystem = 3;
    other->snapOffset = 30.0f;
    controller->windowDidBecomeMain();
    EXPECT_EQ(snap->offsetText()->text().toStdString(), "1'-6\"");
    second->windowController()->windowDidBecomeMain();
    EXPECT_EQ(snap->offsetText()->text().toStdString(), "2'-6\"");
}

TEST_F(InspectorTest, APaletteKeepsItsFrameUnderItsName)
{
    SnapPaletteController* snap = SnapPaletteController::sharedSnapPaletteController();
    ASSERT_NE(snap, nullptr);
    QWidget* window = snap->window();
    snap->show();
    ASSERT_TRUE(WaitForExposed(window));
    EXPECT_TRUE(app->panelFlag(AppController::kSnapTools));
    window->move(40, 60);
    window->resize(210, 90);
    QCoreApplication::processEvents();
    snap->close();
    EXPECT_FALSE(app->panelFlag(AppController::kSnapTools));
    EXPECT_EQ(QSettings().value("NSWindow Frame SnapPanel").toString(), "40 60 210 90");

    // A stored frame comes back; one that does not read as a frame changes nothing.
    struct Case {
        const char* stored;
        QRect frame;
    };
    const Case cases[] = {
        {"12 34 200 80", {12, 34, 200, 80}},
        {"12 34 200", {12, 34, 200, 80}},
        {"a b c d", {12, 34, 200, 80}},
        {"1 2 0 80", {12, 34, 200, 80}},
        {"5 6 150 70", {5, 6, 150, 70}},
    };
    for (const Case& c : cases) {
        QSettings().setValue("NSWindow Frame SnapPanel", c.stored);
        snap->setAutoSaveName();
        EXPECT_EQ(QRect(window->pos(), window->size()), c.frame) << c.stored;
    }
}


}  // namespace
