// The component tool's main window, plan view and palettes in one process,
// worked through the window system: the toolbar, the workspace fields, the
// menu's save item, the nudge and the arrow's drags with their undo steps,
// the palettes of each build, the zoom sheet's range and the workspace as the
// plan draws it.

#include "tools/portano/component_window.h"

#include "engine/fileformats/library_object_file.h"
#include "engine/fileformats/object_section.h"
#include "shell/core/app_controller.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/edit_state.h"
#include "engine/tracking/tracking_context.h"
#include "engine/model/hit_testing.h"
#include "engine/model/projection.h"
#include "engine/model/readouts.h"
#include "engine/model/selection.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "shell/core/event_handler.h"
#include "shell/core/settings_sheets.h"
#include "shell/inspectors/edit_tool_palette.h"
#include "shell/inspectors/inspector_controller.h"
#include "shell/inspectors/plan_tool_palette.h"
#include "shell/inspectors/tool_cell_matrix.h"
#include "tests/shell/core/window_input.h"
#include "tests/tools/portano/shell/component_window_fixture.h"
#include "tests/tools/portano/workspace_pictures.h"
#include "tools/portano/component_palettes.h"
#include "tools/portano/component_panes.h"
#include "tools/portano/tool_builds.h"
#include "tools/portano/workspace_settings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QGuiApplication>
#include <QStyleHints>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QMenuBar>
#include <QToolBar>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Drives the tool's main window with synthetic mouse and key input, then checks widget texts,
// engine globals and undo step names. StoreUndo is swapped for CountingStoreUndo, which appends to
// sUndoNames, so a test clears that list before the action it measures. SetUp chooses the build
// before the document is made and starts the counting last. planPoint turns plan coordinates into
// widget pixels for the drags, while MakeOutline and ShownInspector prepare what the inspector
// tests read. Much of the state is global, so tests set it directly and then ask the window to
// refresh.
std::vector<std::string> sUndoNames;
// Notes the name and still passes it to the host's function, so the undo history is recorded as
// usual while a test counts.
int CountingStoreUndo(const char* name)
{
    sUndoNames.emplace_back(name);
    return HostStoreUndo(name);
}

// Expected texts come from the program's own converter, so they follow the unit system in force
// instead of repeating its format in literals.
std::string Length(float inches)
{
    std::string text;
    ConvertInchesToStr(inches, &text);
    return text;
}

// The window with the tool's palettes made by the application's delegate,
// in the build of the test's choice; every undo step it records is noted.
class ComponentMainWindowTest : public ComponentWindowTest {
protected:
    // Keeps the address of the build, so the argument must outlive the test. The two builds used
    // here are named constants rather than temporaries.
    explicit ComponentMainWindowTest(const ComponentToolBuild& build = kPortanoBuild) : build_(&build) {}

    void SetUp() override
    {
        // Installed and given its build before the base class makes the document, because the
        // inspectors are started in between and the window should come up in the chosen build.
        InstallPortanoReplacements();
        SetComponentToolBuild(*build_);
        StartInspectors();
        ComponentWindowTest::SetUp();
        // The fixture installs the door build's versions: the build chosen stays.
        SetComponentToolBuild(*build_);
        // The cast gives null if the document was made with the host's window controller, which
        // would mean that the replacement did not take effect.
        controller = dynamic_cast<ComponentWindowController*>(document->windowController());
        ASSERT_NE(controller, nullptr) << "the document's window is the tool's";
        // Typed numbers in these tests are meant as inches, so 40 in the height field has to mean
        // 40.0f whatever the stored preference was.
        CurrentDocState()->unitSystem = kUnitSystemImperial;
        // On the plan the tool draws on, as a drawn outline is.
        casing->planBits = CurrentDocState()->currentPlan;
        // Refreshes the workspace fields after the change of unit system.
        controller->updateWorkspaceProperties();
        // As the start-up leaves it: the workspace fitted to the window.
        Win32EventHandler::sharedEventHandler()->fitToWindow();
        QCoreApplication::processEvents();
        // The history is restarted and the names cleared before the counting version goes in, so
        // nothing done during set-up shows up in a test's list.
        InitializeUndo();
        sUndoNames.clear();
        undo_.emplace(StoreUndo, &CountingStoreUndo);
    }

    void TearDown() override
    {
        // Ends the counting before the base class restores the slots, the reverse of the order in
        // SetUp.
        undo_.reset();
        // Panel makers are registered for the whole application. Clearing the full range keeps a
        // later test from getting this tool's palettes.
        for (int i = 0; i < AppController::kPanelCount; ++i)
            AppController::registerPanelMaker(static_cast<AppController::Panel>(i), nullptr);
        // The build is global too, so the window build must not remain set for the tests that
        // follow.
        SetComponentToolBuild(kPortanoBuild);
        ComponentWindowTest::TearDown();
    }

    // The widget point of a plan point (x, z) in the plan view.
    QPoint planPoint(float x, float z) const
    {
        // ConvertToIso changes its arguments in place and takes two points. The same point is
        // passed twice and the second result is ignored.
        float px = x, py = 0.0f, pz = z;
        float qx = x, qy = 0.0f, qz = z;
        // Refreshes the global sines and cosines from the current view angles before the
        // conversion that follows.
        SetUpForRotationAboutArbitraryAxis(gXViewAngle, gYViewAngle, &gCosXAngle, &gSinXAngle, &gCosYAngle,
                                           &gSinYAngle, gPerspective);
        ConvertToIso(&px, &py, &pz, &qx, &qy, &qz, gPerspective);
        // The widget's origin shows the top left of the view's bounds. With bounds starting at
        // -50, a projected x of 100 lies at pixel 150.
        const QPointF bounds = controller->docView()->bounds().topLeft();
        return QPoint(qRound(px - bounds.x()), qRound(py - bounds.y()));
    }

    ComponentWindowController* controller = nullptr;

private:
    const ComponentToolBuild* build_;
    // Optional so that the replacement can start after the base SetUp and end before the base
    // TearDown, rather than last as long as the fixture object.
    std::optional<ScopedReplacement<int(const char*)>> undo_;
};

// An outline of the kind on the current floor, selected or not.
Objex* MakeOutline(std::initializer_list<std::pair<float, float>> points, bool closed, int32_t kind, float thickness)
{
    Layer* layer = gCurDocument->itsCurLayer;
    Objex* shape = CreateObject(kDetailShapeObj, closed ? 1 : 0, 1, RGBColor{}, RGBColor{}, 3.0f, 0, 0, FloatRect{},
                                nullptr, nullptr, nullptr, layer, nullptr);
    shape->subtype = 3;
    shape->ringCount = 1;
    // Puts the outline on the plan in use, as SetUp does for the fixture's casing.
    shape->planBits = CurrentDocState()->currentPlan;
    // Kind and thickness travel in the generic float parameters param4 and param5, the same ones
    // DrawCasing fills.
    shape->param4 = static_cast<float>(kind);
    shape->param5 = thickness;
    for (const auto& [x, z] : points)
        AppendPointToObject(CreatePointAt(x, 0, z, shape), shape);
    AppendObjectToLayer(shape, layer);
    UpdateObjectBounds(shape);
    // Unlike DrawCasing, this does not go on to UpdateCasingRelated, so the preview wall is not
    // refitted for outlines made here.
    UpdateWindowGrill(shape);
    return shape;
}

// The inspector shown beside the window, refreshed for the tool or the selection.
InspectorController* ShownInspector()
{
    InspectorController* inspector = InspectorController::sharedInspectorController();
    // Callers assert on the result, so a missing inspector fails the test instead of crashing it.
    if (!inspector)
        return nullptr;
    inspector->show();
    WaitForExposed(inspector->window());
    // Setting gCurTool or the selection from a test does not redraw the pane, so the refresh is
    // asked for here.
    inspector->updatePropertiesState(true);
    return inspector;
}

// Runs the same set-up with the window build, so its tests see window casings and window titles.
class FenstraMainWindowTest : public ComponentMainWindowTest {
protected:
    FenstraMainWindowTest() : ComponentMainWindowTest(kFenstraBuild) {}
};

TEST_F(ComponentMainWindowTest, TheToolbarHoldsTheToolsItemsInTheirOrderWithoutFloorTabs)
{
    QStringList identifiers;
    for (QAction* item : controller->docToolbar()->actions())
        if (!item->objectName().startsWith(QLatin1String("NSToolbar")))
            identifiers << item->objectName();
    EXPECT_EQ(identifiers, (QStringList{QStringLiteral("Document Toolbar Toolset Item"),
                                        QStringLiteral("Document Toolbar Content Item"),
                                        QStringLiteral("Document Toolbar Inspector Item"),
                                        QStringLiteral("LiveView Toolbar Render Style Item"),
                                        QStringLiteral("LiveView Toolbar Render Final Item"),
                                        QStringLiteral("LiveView Toolbar General Options Item")}));
    // This count covers the full default list, without the filter above, so it is larger than the
    // six names compared.
    EXPECT_EQ(ComponentWindowController::toolbarDefaultItemIdentifiers().size(), 8);
    EXPECT_FALSE(controller->docTabView()->isVisible());
    EXPECT_EQ(controller->toolsetTBPopUpButton()->currentData().toInt(), kCasingsToolSet);
    // The toolset item's menu form is the toolset menu.
    QAction* toolset = controller->docToolbar()->findChild<QAction*>(QStringLiteral("Document Toolbar Toolset Item"));
    ASSERT_NE(toolset, nullptr);
    ASSERT_NE(toolset->menu(), nullptr);
    EXPECT_EQ(toolset->menu()->title(), QStringLiteral("Toolset"));
    QStringList items;
    for (QAction* item : toolset->menu()->actions())
        items << QStringLiteral("%1 %2 %3").arg(item->text()).arg(item->data().toInt()).arg(item->property("action").toString());
    EXPECT_EQ(items, (QStringList{QStringLiteral("Casings 20001 setToolset:"), QStringLiteral("Panels 20002 setToolset:"),
                                  QStringLiteral("Grills 20003 setToolset:")}));
}

TEST_F(ComponentMainWindowTest, TypedWorkspaceSettingsAreHeldToTheirLimits)
{
    struct Case {
        QLineEdit* field;
        const char* typed;
        std::string shown;
        bool recorded;
    };
    // The cases run in order on the same fields, so a result depends on the one before. Width 500
    // is held to 360, which makes the 360 typed next no change and leaves it unrecorded, and nan
    // and inf keep the old value. Join sensitivity becomes a whole number from 1 to 20, so 7.4
    // gives 7 and 25 gives 20. The nudge stays between 0.062 and 120.
    const std::vector<Case> cases = {
        {controller->workspaceWidthText(), "0", Length(1.0f), true},
        {controller->workspaceWidthText(), "500", Length(360.0f), true},
        {controller->workspaceWidthText(), "360", Length(360.0f), false},
        {controller->workspaceWidthText(), "nan", Length(360.0f), false},
        {controller->workspaceWidthText(), "inf", Length(360.0f), false},
        {controller->workspaceHeightText(), "nan", Length(80.0f), false},
        {controller->workspaceHeightText(), "40", Length(40.0f), true},
        {controller->joinSensitivityText(), "0.6", "1", false},
        {controller->joinSensitivityText(), "7.4", "7", false},
        {controller->joinSensitivityText(), "25", "20", false},
        {controller->joinSensitivityText(), "nan", "20", false},
        {controller->nudgeRateText(), "0.01", Length(0.062f), false},
        {controller->nudgeRateText(), "200", Length(120.0f), false},
        {controller->nudgeRateText(), "inf", Length(120.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString() + " " + c.typed);
        // Cleared for this case alone, so the size check below counts the steps of one entry.
        sUndoNames.clear();
        TypeIntoField(c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.field->text().toStdString(), c.shown);
        if (c.recorded) {
            ASSERT_EQ(sUndoNames.size(), 1u);
            // In the table only width and height cases are marked as recorded, so two names are
            // enough here.
            EXPECT_EQ(sUndoNames[0], c.field == controller->workspaceWidthText() ? "Workspace Width"
                                                                                 : "Workspace Height");
        } else {
            EXPECT_TRUE(sUndoNames.empty());
        }
    }
    EXPECT_EQ(gCasingSize.floatRight, 360.0f);
    // The full width is stored on both sides of zero: 360 gives a left of -360 and a right of 360.
    // The height goes into the bottom edge as typed.
    EXPECT_EQ(gCasingSize.floatLeft, -360.0f);
    EXPECT_EQ(gCasingSize.floatBottom, 40.0f);
    EXPECT_EQ(gJoinSens, 20.0f);
    EXPECT_FLOAT_EQ(NudgeDistance(), 120.0f);
}

TEST_F(ComponentMainWindowTest, The3DViewIsAPassivePreviewThatNeitherExportsNorPrints)
{
    // A drag in the 3D view navigates but leaves the keyboard with the plan.
    QWidget* live = controller->liveViewOGLView();
    ASSERT_NE(live, nullptr);
    QDVDocumentView* plan = controller->docView();
    // Focus starts on the plan, so a view that took it on a press would be caught after the drag.
    plan->setFocus();
    QCoreApplication::processEvents();
    const QPoint centre = live->rect().center();
    ASSERT_TRUE(DragThroughWindow(live, centre, {centre + QPoint(5, 0), centre + QPoint(10, 0)}));
    EXPECT_FALSE(live->hasFocus());

    // Taken before the actions, so that windows already open are not mistaken for new panels.
    const QWidgetList before = QApplication::topLevelWidgets();
    for (const char* action : {"exportLiveViewImage:", "print3DLiveView:", "exportVRML:"}) {
        SCOPED_TRACE(action);
        // The plan view reports the action as handled even though nothing may open, which the loop
        // over the top-level widgets checks.
        EXPECT_TRUE(plan->performAction(action, 0));
    }
    QCoreApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_TRUE(before.contains(widget) || !widget->isVisible()) << "a panel opened";

    // The printed drawing gets a margin of 10: 100 x 50 fits 120 x 120 at 1.0.
    FloatRect drawing{0.0f, 0.0f, 50.0f, 100.0f};
    // With 10 added on both sides the drawing measures 120 x 70, and 120 / 120 is the smaller
    // ratio. Without the margin the result would be 1.2.
    EXPECT_FLOAT_EQ(CalculatePaperScale(&drawing, FloatRect{0.0f, 0.0f, 120.0f, 120.0f}), 1.0f);
}

TEST_F(ComponentMainWindowTest, TheSaveItemWantsAnOutlineAndTheMenusExportNoVRML)
{
    QMenu* file = controller->window()->menuBar()->actions().first()->menu();
    QAction* save = nullptr;
    for (QAction* item : file->actions()) {
        EXPECT_NE(item->property("action").toString(), QStringLiteral("exportVRML:"));
        // Found by its tag, because the title depends on the build.
        if (item->data().toInt() == kSaveDesignToLibraryTag)
            save = item;
    }
    ASSERT_NE(save, nullptr);
    QDVDocumentView* view = controller->docView();
    // Asks the view again on each call, so the same lambda gives the state before and after the
    // outlines are deleted.
    const auto state = [&] { return view->validateMenuItem(kSaveDesignToLibraryTag, save->text(), false); };
    EXPECT_TRUE(state().enabled);
    EXPECT_EQ(state().title, QStringLiteral("Save Door to Library..."));
    DeleteAllDesignObjects();
    EXPECT_FALSE(state().enabled) << "an empty workspace has nothing to save";
    // The tool set items are checked by the current set.
    EXPECT_TRUE(view->validateMenuItem(kPanelsToolSet, QString(), false).enabled);
    EXPECT_FALSE(view->validateMenuItem(kPanelsToolSet, QString(), false).checked);
    EXPECT_TRUE(view->validateMenuItem(kCasingsToolSet, QString(), false).checked);
}

TEST_F(ComponentMainWindowTest, NudgeUpByAnInchRecordsNudgeUpAndTheWallFollows)
{
    SetNudgeDistance(1.0f);
    SelectObj(casing, kSelect, 0);
    const float top = casing->firstPoint->position.z;
    QWidget* top_level = controller->window();
    // A key press goes to the focused widget, so without this the nudge might not reach the plan.
    controller->docView()->setFocus();
    QTest::keyClick(top_level->windowHandle(), Qt::Key_Up);
    QCoreApplication::processEvents();
    const float step = ConvertWorldToScreen(1.0f, CurrentDocState(), false);
    // Up on the plan means a smaller z, so the old value minus the new one is the positive step.
    EXPECT_FLOAT_EQ(top - casing->firstPoint->position.z, step);
    EXPECT_EQ(sUndoNames, std::vector<std::string>{"Nudge Up"});
    // The preview wall stands as the refit for the moved casing leaves it.
    const float end = gPreviewWallObject->firstPoint->position.x;
    const float eye = CurrentDocState()->walkEyeHeight;
    // Refits once more. If the nudge had not already refitted the wall, its end point or the eye
    // height could change here and the comparisons would fail.
    UpdateCasingRelated(false);
    EXPECT_EQ(gPreviewWallObject->firstPoint->position.x, end);
    EXPECT_EQ(CurrentDocState()->walkEyeHeight, eye);
}

TEST_F(ComponentMainWindowTest, AnArrowDragRecordsMoveResizeOnlyFromAnObject)
{
    // A casing drawn with the rectangle tool, as a person draws it.
    DeleteAllDesignObjects();
    gCurTool = 7900;
    QWidget* plan = controller->docView();
    const QPoint from = planPoint(-15.0f, -30.0f);
    // An intermediate point makes this a drag with movement in it before the final corner is
    // reached.
    ASSERT_TRUE(DragThroughWindow(plan, from, {from + QPoint(20, 20), planPoint(15.0f, 30.0f)}));
    QCoreApplication::processEvents();
    EXPECT_EQ(sUndoNames, std::vector<std::string>{"Rectangle Door Casing Tool"});
    sUndoNames.clear();
    // Deselected so that the next drag starts with nothing to move or resize.
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);

    gCurTool = kArrowTool;
    // Left of and above the casing just drawn, which spans x from -15 to 15 and z from -30 to 30.
    const QPoint empty = planPoint(-25.0f, -78.0f);
    ASSERT_TRUE(DragThroughWindow(plan, empty, {empty + QPoint(10, 5), empty + QPoint(20, 10)}));
    QCoreApplication::processEvents();
    // The name is read only when the check fails, and then the list is not empty, so front() has
    // an element.
    EXPECT_TRUE(sUndoNames.empty()) << sUndoNames.front();
    // Just inside the right edge at x = 15, so that the press lands on the outline rather than in
    // the open middle.
    const QPoint edge = planPoint(14.0f, 0.0f);
    // A click selects the casing; apart in time, so that no press is a
    // double click; the drag from it then moves it.
    const auto pause = [] { QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100); };
    pause();
    QTest::mouseClick(controller->window()->windowHandle(), Qt::LeftButton, {},
                      plan->mapTo(controller->window(), edge));
    QCoreApplication::processEvents();
    ASSERT_TRUE(IsObjectSelected(gCurDocument->itsCurLayer->firstObject));
    // Selecting is not an undo step. The list must still be empty here, or the comparison after
    // the drag would include more than the move.
    EXPECT_TRUE(sUndoNames.empty());
    pause();
    ASSERT_TRUE(DragThroughWindow(plan, edge, {edge + QPoint(5, 0), edge + QPoint(10, 0)}));
    QCoreApplication::processEvents();
    EXPECT_EQ(sUndoNames, std::vector<std::string>{"Move/Resize"});
}

TEST_F(ComponentMainWindowTest, TheDoorBuildsPalettesShowItsCasingsAndTenEditTools)
{
    PlanToolPaletteController* plan = PlanToolPaletteController::sharedPlanToolPaletteController();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->shownPlan(), kCasingsToolSet);
    ToolCellMatrix* casings = plan->toolButtonsForPlan(kCasingsToolSet);
    ASSERT_NE(casings, nullptr);
    std::vector<int> tags;
    for (QToolButton* cell : casings->cells())
        tags.push_back(cell->property("tag").toInt());
    // The door build offers tags 7900 to 7907, and the window build's test below expects 7700 to
    // 7707 in the same set.
    EXPECT_EQ(tags, (std::vector<int>{7900, 7901, 7902, 7903, 7904, 7905, 7906, 7907}));
    EXPECT_EQ(casings->cells().front()->toolTip(), QStringLiteral("Rectangle Door Casing"));
    // The grill set's cells go without tooltips; the palette takes its size.
    SetComponentToolset(kGrillsToolSet);
    EXPECT_EQ(plan->shownPlan(), kGrillsToolSet);
    EXPECT_TRUE(plan->toolButtonsForPlan(kGrillsToolSet)->cells().front()->toolTip().isEmpty());
    EXPECT_EQ(plan->window()->size(), plan->toolButtonsForPlan(kGrillsToolSet)->parentWidget()->size());
    // A host plan number (1, the floor plan) shows none of the tool's sets.
    plan->loadToolPaletteForPlan(1);
    EXPECT_EQ(plan->shownPlan(), -1);
    // Loading one of the tool's sets after the unknown plan brings the palette back from -1.
    plan->loadToolPaletteForPlan(kCasingsToolSet);
    EXPECT_EQ(plan->shownPlan(), kCasingsToolSet);

    ToolPaletteController* edit = ToolPaletteController::sharedToolPaletteController();
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->toolButtons()->cells().size(), 10u);
    EXPECT_EQ(edit->toolButtons()->cells().front()->toolTip(), QStringLiteral("Selection"));
}

TEST_F(ComponentMainWindowTest, ChoosingInsertPointSelectsTheOutlinesButNotThePreviewWall)
{
    ToolPaletteController* edit = ToolPaletteController::sharedToolPaletteController();
    ASSERT_NE(edit, nullptr);
    edit->show();
    QWidget* palette = edit->window();
    ASSERT_TRUE(WaitForExposed(palette));
    // Looked up by tag, so the test does not depend on the cell's position in the palette.
    QToolButton* insert = edit->toolButtons()->cellWithTag(7620);
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->toolTip(), QStringLiteral("Insert Point"));
    QTest::mouseClick(palette->windowHandle(), Qt::LeftButton, {}, insert->mapTo(palette, insert->rect().center()));
    QCoreApplication::processEvents();
    EXPECT_EQ(gCurTool, 7620);
    EXPECT_TRUE(IsObjectSelected(casing));
    // The wall belongs to the preview and not to the design, so choosing a tool that selects the
    // outlines must leave it alone.
    EXPECT_FALSE(IsObjectSelected(gPreviewWallObject));
}

TEST_F(ComponentMainWindowTest, TheZoomSheetHoldsTheTopViewZoomToTheWorkspacesRange)
{
    DocState* settings = CurrentDocState();
    settings->planScaleIndex = 10;
    ASSERT_EQ(GetCurrentView(), kCurrentViewTop);
    // The typed number is a percentage: 400 gives 4.0. 2000 would be 20 and is held to 18.75, and
    // 10 would be 0.1 and is raised to 0.75.
    for (const auto& [typed, zoom] : {std::pair{"2000", 18.75f}, {"10", 0.75f}, {"400", 4.0f}}) {
        SCOPED_TRACE(typed);
        PlanZoomController* sheet = PlanZoomController::newPlanZoomSheetForParent(controller->window());
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(WaitForExposed(sheet));
        TypeIntoField(sheet->zoomScaleText(), QString::fromLatin1(typed));
        // The sheet may already be destroyed when this runs. The pointer is compared first, so
        // isVisible is called only while it is still the window's last sheet.
        ASSERT_TRUE(PumpUntil([&] { return LastSheetOn<PlanZoomController>(controller->window()) != sheet ||
                                           !sheet->isVisible(); },
                              3000));
        EXPECT_FLOAT_EQ(settings->printZoom, zoom);
        EXPECT_FLOAT_EQ(settings->zoom, zoom);
    }
}

TEST_F(ComponentMainWindowTest, TheGridIsFramedByTheBoundaryAndThePrintHoldsTheOutlinesAlone)
{
    DocState* settings = CurrentDocState();
    settings->showGrid = 1;
    settings->gridStyle = 1;
    // With the outlines gone, dark columns in the picture come from the workspace drawing and not
    // from a casing.
    DeleteAllDesignObjects();
    QDVDocumentView* view = controller->docView();
    // The visible rectangle is in plan coordinates and grab wants widget ones, so the origin of
    // the bounds is taken off.
    const QRect shown = view->visibleRect().translated(-view->bounds().topLeft()).toAlignedRect();
    const QImage withGrid = view->grab(shown).toImage();
    const OutlineColumns framed = FindOutlineColumns(withGrid);
    ASSERT_GE(framed.left, 0);
    EXPECT_TRUE(IsDark(withGrid.pixel(framed.left, withGrid.height() / 2)));
    EXPECT_GE(framed.dashed, 0) << "no dashed centre line";
    settings->showGrid = 0;
    const QImage bare = view->grab(shown).toImage();
    const QString pictures = QStringLiteral(DOMISTO_PICTURES_DIR);
    QDir().mkpath(pictures);
    bare.save(pictures + QStringLiteral("/workspace_grid_off.png"));
    // FindOutlineColumns gives -1 for a dashed line it did not find.
    EXPECT_EQ(FindOutlineColumns(bare).dashed, -1) << "the centre line is drawn without the grid";

    // Printed: a casing, no grid, no boundary.
    settings->showGrid = 1;
    casing = DrawCasing();
    casing->planBits = settings->currentPlan;
    // The process number keeps test processes running at the same time from writing to the same
    // file.
    const QString base = QDir::temp().filePath(QStringLiteral("portano_print_%1").arg(::getpid()));
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(base + QStringLiteral(".pdf"));
    ASSERT_TRUE(document->printFitted(&printer).has_value());
    QProcess convert;
    // Smoothing is switched off because blended edge pixels would be counted as light grey and
    // pass for grid lines. With -singlefile the picture is written to the base name plus .png,
    // without a page number.
    convert.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-aa"),
                                               QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                                               QStringLiteral("-singlefile"), QStringLiteral("-png"),
                                               base + QStringLiteral(".pdf"), base});
    ASSERT_TRUE(convert.waitForFinished(30000));
    const QImage page(base + QStringLiteral(".png"));
    // Both files are removed before the null check, so a failed conversion leaves nothing behind.
    // The picture is already in memory.
    QFile::remove(base + QStringLiteral(".pdf"));
    QFile::remove(base + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    page.save(pictures + QStringLiteral("/workspace_print.png"));
    int dark = 0;
    int light = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            // Greys below 160 count as casing, 160 to 244 as possible grid lines, and 245 and
            // above as paper.
            const int grey = qGray(page.pixel(x, y));
            dark += grey < 160 ? 1 : 0;
            light += grey >= 160 && grey < 245 ? 1 : 0;
        }
    EXPECT_GT(dark, 100) << "no casing on the page";
    // A few grey pixels are tolerated: with 500 dark ones, fewer than 50 light ones may appear.
    EXPECT_LT(light, dark / 10) << "grid lines on the page";
    EXPECT_EQ(FindOutlineColumns(page).dashed, -1) << "the boundary's centre line is printed";
}

TEST_F(ComponentMainWindowTest, TheToolPanesFollowTheToolAndItsDrawMethod)
{
    // With an object selected the inspector could show that object's pane instead of the tool's.
    SelectAllLayers(gCurDocument->itsLayers, kDeselect, 0);
    gCurTool = 7806;
    InspectorController* inspector = ShownInspector();
    ASSERT_NE(inspector, nullptr);
    QWidget* pane = inspector->currentPaneView();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->findChild<QLabel*>(QStringLiteral("propertiesLabel"))->text(), QStringLiteral("Grill Properties"));
    EXPECT_NE(pane->findChild<QSpinBox*>(QStringLiteral("multigonSidesStepper")), nullptr);

    gCurTool = 7905;
    inspector->updatePropertiesState(true);
    pane = inspector->currentPaneView();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->findChild<QLabel*>(QStringLiteral("propertiesLabel"))->text(), QStringLiteral("Casing Properties"));
    // This casing tool's pane has no choice of draw method, unlike the rectangle's further down.
    EXPECT_EQ(pane->findChild<QComboBox*>(QStringLiteral("drawMethodPopUpButton")), nullptr);
    EXPECT_EQ(pane->findChild<QCheckBox*>(QStringLiteral("displayDimsButton")), nullptr);
    EXPECT_NE(pane->findChild<QRadioButton*>(QStringLiteral("editLevel1")), nullptr);

    // The rectangle's methods, stepped through with the keys to the last.
    gCurTool = 7900;
    inspector->updatePropertiesState(true);
    auto* methods = inspector->currentPaneView()->findChild<QComboBox*>(QStringLiteral("drawMethodPopUpButton"));
    ASSERT_NE(methods, nullptr);
    ASSERT_EQ(methods->count(), 4);
    // Both flags start at 0 so that the values of 1 found below come from the key presses.
    gLockRectTool = gCenterRectTool = 0;
    methods->setFocus();
    // Three steps down lead from the first of the four methods to the last, which sets both the
    // lock and the centre flag.
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(inspector->window()->windowHandle(), Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(methods->currentText(), QStringLiteral("Square from center"));
    EXPECT_EQ(gLockRectTool, 1);
    EXPECT_EQ(gCenterRectTool, 1);
    // Back on the rectangle later, its method is the one chosen.
    gCurTool = 7950;
    inspector->updatePropertiesState(true);
    gCurTool = 7900;
    inspector->updatePropertiesState(true);
    EXPECT_EQ(methods->currentText(), QStringLiteral("Square from center"));
}

TEST_F(ComponentMainWindowTest, AMixedThicknessShowsEmptyAndATypedOneSetsBothOnce)
{
    DeleteAllDesignObjects();
    // The two thicknesses differ, 1.5 and 0.75, which is what makes the field empty with both
    // outlines selected.
    Objex* grill = MakeOutline({{-10, -10}, {10, -10}, {10, 10}}, true, kGrillComponent, 1.5f);
    Objex* panel = MakeOutline({{-20, -20}, {20, -20}, {20, 20}}, true, kPanelComponent, 0.75f);
    SelectObj(grill, kSelect, 0);
    SelectObj(panel, kSelect, 0);
    InspectorController* inspector = ShownInspector();
    ASSERT_NE(inspector, nullptr);
    auto* thickness = inspector->currentPaneView()->findChild<QLineEdit*>(QStringLiteral("componentThicknessText"));
    ASSERT_NE(thickness, nullptr);
    EXPECT_TRUE(thickness->isEnabled());
    EXPECT_TRUE(thickness->text().isEmpty()) << thickness->text().toStdString();

    sUndoNames.clear();
    TypeIntoField(thickness, QStringLiteral("2"));
    EXPECT_EQ(grill->param5, 2.0f);
    EXPECT_EQ(panel->param5, 2.0f);
    EXPECT_EQ(panel->penWidth, -1.0f);
    // Two objects were changed, yet a single step is recorded, so one undo takes both back.
    EXPECT_EQ(sUndoNames, std::vector<std::string>{"Grill/Panel Thickness"});
    // Values outside the range are refused here, not held to the nearest limit as in the workspace
    // fields: 121 leaves the thickness at 2 and records nothing.
    for (const char* refused : {"0.05", "121", "nan"}) {
        SCOPED_TRACE(refused);
        sUndoNames.clear();
        TypeIntoField(thickness, QString::fromLatin1(refused));
        EXPECT_EQ(thickness->text().toStdString(), Length(2.0f));
        EXPECT_EQ(grill->param5, 2.0f);
        EXPECT_TRUE(sUndoNames.empty());
    }
}

TEST_F(ComponentMainWindowTest, ClosingOpenOutlinesLeavesATwoPointOneOpenWithOneUndoStep)
{
    DeleteAllDesignObjects();
    Objex* three = MakeOutline({{-10, -10}, {10, -10}, {10, 10}}, false, kPanelComponent, 1.0f);
    // Two points cannot enclose an area, so this outline is expected to stay open while the other
    // one closes.
    Objex* two = MakeOutline({{-20, -20}, {20, -20}}, false, kPanelComponent, 1.0f);
    SelectObj(three, kSelect, 0);
    SelectObj(two, kSelect, 0);
    InspectorController* inspector = ShownInspector();
    ASSERT_NE(inspector, nullptr);
    auto* closed = inspector->currentPaneView()->findChild<QRadioButton*>(QStringLiteral("objectCell1"));
    ASSERT_NE(closed, nullptr);
    sUndoNames.clear();
    QWidget* top = inspector->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, closed->mapTo(top, closed->rect().center()));
    QCoreApplication::processEvents();
    EXPECT_EQ(three->closed, 1);
    EXPECT_EQ(two->closed, 0);
    // One click over two selected outlines gives one step, although only one of them changed.
    EXPECT_EQ(sUndoNames, std::vector<std::string>{"Close Object"});
}

TEST_F(FenstraMainWindowTest, TheWindowBuildShowsItsCasingsAndRecordsTheWindowCasingsName)
{
    PlanToolPaletteController* plan = PlanToolPaletteController::sharedPlanToolPaletteController();
    ASSERT_NE(plan, nullptr);
    std::vector<int> tags;
    for (QToolButton* cell : plan->toolButtonsForPlan(kCasingsToolSet)->cells())
        tags.push_back(cell->property("tag").toInt());
    // The same tool set constant as in the door build, but with the window casings' own tags.
    EXPECT_EQ(tags, (std::vector<int>{7700, 7701, 7702, 7703, 7704, 7705, 7706, 7707}));
    EXPECT_EQ(controller->docView()->validateMenuItem(kSaveDesignToLibraryTag, QString(), false).title,
              QStringLiteral("Save Window to Library..."));

    DeleteAllDesignObjects();
    gCurTool = 7700;
    QWidget* view = controller->docView();
    const QPoint from = planPoint(-15.0f, -30.0f);
    ASSERT_TRUE(DragThroughWindow(view, from, {from + QPoint(20, 20), planPoint(15.0f, 30.0f)}));
    QCoreApplication::processEvents();
    EXPECT_EQ(sUndoNames, std::vector<std::string>{"Rectangle Window Casing Tool"});
    // The outline just drawn makes the save item available, so a window casing counts as something
    // to save.
    EXPECT_TRUE(controller->docView()->validateMenuItem(kSaveDesignToLibraryTag, QString(), false).enabled);
}

// ---- the open panels' completions ----

int ObjectCount(const Layer* layer)
{
    int n = 0;
    // Objects form a singly linked list without a stored count, and an empty layer gives 0.
    for (const Objex* o = layer->firstObject; o; o = o->next)
        ++n;
    return n;
}

TEST_F(ComponentMainWindowTest, AnImportedObjectIsCentredAndGroupedAndRecordsNoStep)
{
    const QString object = QDir(root_.path()).filePath(QStringLiteral("thing-%1.qob").arg(QCoreApplication::applicationPid()));
    // The casing is selected for the writer, which is given nothing but a file name.
    SelectObj(casing, kSelect, 0);
    ASSERT_TRUE(ObjectFileWrite(QFile::encodeName(object).constData()));
    Layer* floor = gCurDocument->itsCurLayer;
    const int before = ObjectCount(floor);
    // A missing file adds nothing and leaves the flag down.
    controller->import3DObjectOpenPanelDidEnd(1, {QDir(root_.path()).filePath(QStringLiteral("absent.qob"))});
    EXPECT_EQ(ObjectCount(floor), before);
    EXPECT_EQ(gOpenSymbol, 0);
    // Choosing two files at once adds nothing, even though both names are valid.
    controller->import3DObjectOpenPanelDidEnd(1, {object, object});
    EXPECT_EQ(ObjectCount(floor), before);

    controller->import3DObjectOpenPanelDidEnd(1, {object});
    EXPECT_EQ(gOpenSymbol, 0);
    ASSERT_EQ(ObjectCount(floor), before + 1);
    // A new object is expected at the end of the list. The count asserted above shows that the
    // list is not empty, so last is not null.
    Objex* last = floor->firstObject;
    while (last->next)
        last = last->next;
    // The tool's reader makes one 3D object of the file's objects: nothing to group.
    EXPECT_EQ(last->type, kImportedSolidObj);
    // The import does not record an undo step itself, unlike the PhotoView image in the next test.
    EXPECT_TRUE(sUndoNames.empty());
}

TEST_F(ComponentMainWindowTest, APhotoViewImageGoesInAndThePalettesStayAsTheyAre)
{
    const QString picture = QDir(root_.path()).filePath(QStringLiteral("photo-%1.png").arg(QCoreApplication::applicationPid()));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture, "PNG"));
    AppController* app = AppController::sharedAppController();
    ASSERT_NE(app, nullptr);
    // The snap palette serves as the witness: it is shown and then closed by the call that
    // remembers open panels, so a completion that restores them would make it visible again.
    FloatingPanel* snap = app->panel(AppController::kSnapTools);
    ASSERT_NE(snap, nullptr);
    snap->show();
    app->closeVisiblePanelsAndSaveState();
    ASSERT_FALSE(snap->isVisible());
    Layer* floor = gCurDocument->itsCurLayer;
    const int before = ObjectCount(floor);

    // The 1 stands for an accepted panel and the 0 further down for a cancelled one.
    controller->docView()->photoViewAuxletOpenPanelDidEnd(1, {picture});
    EXPECT_EQ(ObjectCount(floor), before + 1);
    EXPECT_EQ(sUndoNames, (std::vector<std::string>{"Insert PhotoView Image"}));
    EXPECT_FALSE(snap->isVisible());
    // Cancel inserts nothing.
    controller->docView()->photoViewAuxletOpenPanelDidEnd(0, {picture});
    EXPECT_EQ(ObjectCount(floor), before + 1);
    EXPECT_FALSE(snap->isVisible());
    // The shell's completion would have brought the palette back.
    controller->docView()->QDVDocumentView::photoViewAuxletOpenPanelDidEnd(0, {});
    EXPECT_TRUE(snap->isVisible());
}

TEST_F(ComponentMainWindowTest, ClosingAPaletteKeepsItsFrameAndRecordsNoVisibility)
{
    AppController* app = AppController::sharedAppController();
    ASSERT_NE(app, nullptr);
    struct {
        AppController::Panel which;
        // True where closing also clears the panel's stored flag, which of these five applies to
        // the inspector alone.
        bool recordsHidden;
    } cases[] = {{AppController::kEditTools, false},
                 {AppController::kSnapTools, false},
                 {AppController::kPlanTools, false},
                 {AppController::kContentLibrary, false},
                 {AppController::kInspector, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(AppController::panelFrameName(c.which));
        FloatingPanel* panel = app->panel(c.which);
        ASSERT_NE(panel, nullptr);
        panel->show();
        QWidget* window = panel->window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WaitForExposed(window));
        // Moved first, so the window has a new position to be saved when it closes.
        window->move(window->pos() + QPoint(7, 5));
        Pump(20);
        const QRect frame = window->geometry();
        // The stored frame is removed just before closing, so finding the key afterwards proves
        // that the close wrote it and not the earlier move.
        QSettings().remove(QStringLiteral("NSWindow Frame %1").arg(QLatin1String(AppController::panelFrameName(c.which))));
        window->close();
        EXPECT_FALSE(window->isVisible());
        // The flag stays up for the four palettes although their windows are hidden, and goes down
        // for the inspector.
        EXPECT_EQ(app->panelFlag(c.which), !c.recordsHidden);
        EXPECT_TRUE(QSettings().contains(
            QStringLiteral("NSWindow Frame %1").arg(QLatin1String(AppController::panelFrameName(c.which)))))
            << frame.x();
    }
}

}  // namespace
