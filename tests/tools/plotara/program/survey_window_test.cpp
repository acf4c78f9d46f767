// The site survey window made over a document window of this process: the
// table computed from the survey, the notation and filter commands, the
// panel frames kept in the preferences, and the table's Delete key through
// the window system.

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "shell/core/document.h"
#include "shell/core/preferences.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"
#include "tools/plotara/property_line.h"
#include "tools/plotara/survey_points.h"
#include "tools/plotara/survey_window.h"
#include "tools/plotara/site_commands.h"
#include "tools/plotara/site_preferences.h"
#include "engine/model/selection.h"
#include "engine/model/doc_state.h"
#include "engine/model/replaceable.h"
#include "shell/core/event_handler.h"
#include "shell/core/plan_view_actions.h"
#include "tools/common/frame/edit_tool_window.h"
#include "shell/core/app_controller.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <cstring>

#include <QComboBox>
#include <QHeaderView>
#include <QMainWindow>
#include <QProcess>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The fixture plots a survey of five legs on a new document, and the tests work the window that
// makeWindow() puts over it. Survey, leg list and document are reached through globals, which the
// window and the tests share. Leg i has the ID i, the bearing 10 * i degrees towards the east and
// the length 100 * (i + 1), so leg 2 runs at 20 degrees for 300. Preferences that a window should
// start with are stored before makeWindow() is called.
class SurveyWindowTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // Comes first because the loop below reads gCurSurvey and adds to gSurveyListHead.
        ASSERT_TRUE(StartSurvey());
        design = documents->newDocument();
        ASSERT_NE(design, nullptr);
        gCurDocument = design->documentModel();
        for (int i = 0; i < 5; ++i) {
            SurveyListNode* node = NewSurveyListNode();
            // Taken before the node joins the list. The tests count on the IDs running from 0 to 4
            // in the order of the rows.
            node->point.pointID = gCurSurvey->nextPointID;
            node->point.degrees = static_cast<int16_t>(10 * i);
            node->point.lineDirection = kDirectionEast;
            node->point.length = 100.0f * (i + 1);
            AddSurveyListNode(gSurveyListHead, node);
            // The node is in the list before it is plotted. Five plotted legs give a property line
            // of six corners.
            PlotAndConnectSurveyPoint(node);
        }
    }
    void TearDown() override
    {
        // The window goes before the survey it shows. Deleting a null pointer does nothing, so a
        // test that failed before making the window ends here as well.
        delete SurveyWindowController::mainSurveyWindow();
        DiscardSurvey();
        HostTest::TearDown();
    }
    // Gives null when the design has no window controller. The result is whatever
    // SetUpSurveyToolWindow() has registered as the main survey window, so tests assert on it
    // first.
    SurveyWindowController* makeWindow()
    {
        QDVWindowController* window = design->windowController();
        if (!window)
            return nullptr;
        SetUpSurveyToolWindow(*window);
        window->window()->show();
        return SurveyWindowController::mainSurveyWindow();
    }
    // A missing item reads as empty text, so a comparison fails instead of following a null
    // pointer.
    static QString Cell(QTableWidget* table, int row, int column)
    {
        QTableWidgetItem* item = table->item(row, column);
        return item ? item->text() : QString();
    }

    QDVDocument* design = nullptr;
};

TEST_F(SurveyWindowTest, TheTableShowsEveryLegAndRelativeRewritesItWithoutUndo)
{
    SurveyWindowController* survey = makeWindow();
    ASSERT_NE(survey, nullptr);
    QTableWidget* table = survey->surveyCoordTableView();
    ASSERT_EQ(table->rowCount(), 5);
    EXPECT_EQ(Cell(table, 2, 0), QStringLiteral("2"));
    // Row 2 is the leg made with i = 2, hence 10 * 2 = 20 degrees.
    EXPECT_EQ(Cell(table, 2, 1), QString::fromUtf8("N20\u00B00'0\"E"));
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("Bearing"));
    const QString length = Cell(table, 2, 2);
    // Length and undo name are read before the command, since a change of notation must alter
    // neither.
    const std::string undoBefore = UndoActionName();

    survey->setCoordinateSystemUsingCommand(kCoordSysRelativeCommand);
    EXPECT_EQ(gCurSurvey->coordinateSystem, kCoordRelative);
    EXPECT_EQ(QSettings().value(QString::fromLatin1(PlotaraCoordSysKey)).toInt(), 2);
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("Relative"));
    EXPECT_EQ(survey->coordSysTBPopUpButton()->currentData().toInt(), kCoordSysRelativeCommand);
    // The expected text comes from the converter applied to the same leg, which ties the cell to
    // the survey's own data and not to a fixed string.
    EXPECT_EQ(Cell(table, 2, 1), QString::fromUtf8(ConvertRelativeToString(GetSurveyListNodeByPointID(gSurveyListHead, 2)->point).c_str()));
    EXPECT_EQ(Cell(table, 2, 2), length);
    EXPECT_EQ(UndoActionName(), undoBefore);
}

// A plain TEST, since mapping a command to a tool needs neither document nor window.
TEST(SurveyEditTools, TheSiteCommandsChooseSelectionPanAndZoom)
{
    EXPECT_EQ(SiteEditToolForCommand(kSelectionToolCommand), 200);
    EXPECT_EQ(SiteEditToolForCommand(kPanToolCommand), 204);
    EXPECT_EQ(SiteEditToolForCommand(kZoomToolCommand), 203);
    // The bare tag 3000 leads to the same tool as kZoomToolCommand.
    EXPECT_EQ(SiteEditToolForCommand(3000), 203);
}

TEST_F(SurveyWindowTest, AFilterTwiceRestoresTheLabelsAndItsTitleAlternates)
{
    SurveyWindowController* survey = makeWindow();
    ASSERT_NE(survey, nullptr);
    // The title names what the next use will do: while the IDs are shown it offers to hide them.
    EXPECT_EQ(SurveyWindowController::coordinateFilterTitle(kShowPointIDCommand), QStringLiteral("Hide Coordinate ID"));
    survey->setCoordinateFiltersUsingCommand(kShowPointIDCommand);
    EXPECT_EQ(gCurSurvey->showPointID, 0);
    // The command writes both the running survey and the stored preference, so both are checked.
    EXPECT_FALSE(QSettings().value(QString::fromLatin1(PlotaraShowPointIDKey)).toBool());
    EXPECT_EQ(SurveyWindowController::coordinateFilterTitle(kShowPointIDCommand), QStringLiteral("Show Coordinate ID"));
    survey->setCoordinateFiltersUsingCommand(kShowPointIDCommand);
    EXPECT_EQ(gCurSurvey->showPointID, 1);
    // Switching the IDs off and on must leave the coordinate labels shown.
    EXPECT_EQ(gCurSurvey->showCoordinate, 1);
    EXPECT_EQ(SurveyWindowController::coordinateFilterTitle(kShowPointIDCommand), QStringLiteral("Hide Coordinate ID"));
}

TEST_F(SurveyWindowTest, PanelFramesAreKeptInOneTextFormAndAnythingElseIsIgnored)
{
    EXPECT_EQ(SurveyRectFromString(SurveyRectToString(QRect(0, 0, 640, 480))), QRect(0, 0, 640, 480));
    // In turn: empty text, numbers without braces, a size with one number, and a letter in place
    // of a number.
    for (const char* bad : {"", "0 0 640 480", "{{0, 0}, {640}}", "{{a, 0}, {640, 480}}"})
        EXPECT_FALSE(SurveyRectFromString(QString::fromLatin1(bad))) << bad;

    QSettings settings;
    // Only this frame is malformed; the coordinate panel's frame below is well formed with a width
    // of 420. The test expects that one to be passed over too, so the two frames are used together
    // or not at all.
    settings.setValue(QString::fromLatin1(PlotaraDocumentPanelFrameKey), 17);
    settings.setValue(QString::fromLatin1(PlotaraCoordinatePanelFrameKey), SurveyRectToString(QRect(0, 0, 420, 300)));
    SurveyWindowController* survey = makeWindow();
    ASSERT_NE(survey, nullptr);
    // Lets the layout settle, since the width read next is also the one expected after saving.
    QTest::qWait(100);
    const int untouched = survey->coordinateBox()->width();
    EXPECT_NE(untouched, 420) << "a frame that is no string was taken";
    EXPECT_GE(survey->documentBox()->minimumWidth(), 150);
    EXPECT_GE(survey->coordinateBox()->minimumWidth(), 150);
    // Saving replaces the stored 420 with the width the panel has on screen.
    survey->savePanelFrames();
    EXPECT_EQ(SurveyRectFromString(settings.value(QString::fromLatin1(PlotaraCoordinatePanelFrameKey)).toString())->width(),
              untouched);
}

TEST_F(SurveyWindowTest, TheTablesDeleteKeyWithoutConfirmationDeletesTheSelectedRows)
{
    // With confirmation off, no question stands between the key and the deletion.
    QSettings().setValue(QString::fromLatin1(PlotaraConfirmDeleteKey), false);
    SurveyWindowController* survey = makeWindow();
    ASSERT_NE(survey, nullptr);
    QMainWindow* main = survey->window().window();
    main->activateWindow();
    // The key is sent to the window, and Qt passes it on to the focus widget, so the window has to
    // be active and the table focused.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main->windowHandle()));
    QTableWidget* table = survey->surveyCoordTableView();
    survey->selectSurveyCoordTableRows({1, 3});
    table->setFocus();
    QTest::keyClick(main->windowHandle(), Qt::Key_Delete);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(gCurSurvey->count, 3);
    // The remaining legs are numbered afresh: 5 - 2 = 3 legs take 0 to 2, and the next ID is 3.
    EXPECT_EQ(gCurSurvey->nextPointID, 3);
    EXPECT_TRUE(survey->selectedSurveyCoordRows().empty());
    // Without rows 1 and 3 the bearings 0, 20 and 40 remain, so the former row 2 now stands in row
    // 1.
    EXPECT_EQ(Cell(table, 1, 1), QString::fromUtf8("N20\u00B00'0\"E"));
    EXPECT_EQ(UndoActionName(), "Delete 2 Coordinates");
}

TEST_F(SurveyWindowTest, SelectedCornersSelectTheRowsOfTheirLegsAndAClickOnNothingClearsThem)
{
    SurveyWindowController* survey = makeWindow();
    ASSERT_NE(survey, nullptr);
    std::vector<Poinz*> corners;
    for (Poinz* p = CurrentPropertyLine()->firstPoint; p; p = p->next)
        corners.push_back(p);
    // Five legs have one starting corner and five end corners.
    ASSERT_EQ(corners.size(), 6u);
    // Clears every corner before marking the given ones, so that no call depends on the one
    // before. The flags are set directly, so the window has to be told of the change by hand.
    const auto rowsWith = [&](std::initializer_list<int> selected) {
        for (Poinz* p : corners)
            p->selected = 0;
        for (int i : selected)
            corners[static_cast<size_t>(i)]->selected = 1;
        survey->planPointSelectionChanged();
        return survey->selectedSurveyCoordRows();
    };
    EXPECT_EQ(rowsWith({0}), std::vector<int>{0});
    // The corner at the end of leg 2 starts leg 3.
    EXPECT_EQ(rowsWith({3}), std::vector<int>{3});
    // The last corner starts no leg; the others still count.
    EXPECT_TRUE(rowsWith({5}).empty());
    // Leaves corner 1 selected, which gives the click on the empty spot below something to clear.
    EXPECT_EQ(rowsWith({1, 5}), std::vector<int>{1});

    // A Selection click on an empty spot of the plan deselects everything.
    QMainWindow* main = survey->window().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main->windowHandle()));
    gCurTool = 200;
    QWidget* visible = survey->window().scrollView()->viewport();
    // The spot is taken from the scroll area's viewport, so it lies in the visible part of the
    // plan, and is mapped to the main window because xdotool is given positions within that
    // window.
    const QPoint spot = visible->mapTo(main, QPoint(8, 8));
    // Through the window system: the plan's tracking follows the real button.
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(main->winId()),
                       QString::number(spot.x()), QString::number(spot.y()), QStringLiteral("click"),
                       QStringLiteral("1")});
    // The click comes from another process through the display server, so xdotool may have ended
    // before this process has handled it.
    QTest::qWait(300);
    EXPECT_FALSE(corners[1]->selected);
    EXPECT_TRUE(survey->selectedSurveyCoordRows().empty());
}

}  // namespace

namespace {

// Adds the tool's own menu validation and floor handling to the survey fixture. As members the
// replacements cover one test at a time, and tests built on the base fixture run without them.
class SurveyCommandsTest : public SurveyWindowTest {
protected:
    ScopedReplacement<QDVDocumentView::MenuItemState(const QDVDocumentView&, int, const QString&, bool)> validate{
        ValidatePlanMenuItem, &PlotaraValidatePlanMenuItem};
    ScopedReplacement<void(int32_t, bool)> floorDone{FloorCommandDone, &PlotaraFloorCommandDone};
};

TEST_F(SurveyCommandsTest, ThePlanViewValidatesTheSiteCommands)
{
    SurveyWindowController* survey = makeWindow();
    ASSERT_NE(survey, nullptr);
    const QDVDocumentView* view = survey->window().docView();
    ASSERT_NE(view, nullptr);
    gCurSurvey->coordinateSystem = kCoordBearing;
    // Tool 204 and the bearing notation are the current choices, so of the tags below just 3001
    // and 3007 should be checked.
    gCurTool = 204;
    struct Case {
        int tag;
        bool checked;
    };
    for (const Case& c : {Case{3000, false}, Case{3001, true}, Case{3002, false}, Case{3006, false},
                          Case{3007, true}, Case{3008, false}}) {
        // Passes the opposite of the expected mark, so a validator that merely handed back what it
        // was given would fail.
        const QDVDocumentView::MenuItemState state = view->validateMenuItem(c.tag, QStringLiteral("t"), !c.checked);
        EXPECT_TRUE(state.enabled) << c.tag;
        EXPECT_EQ(state.checked, c.checked) << c.tag;
    }
    // The title passed in is the wrong one for the current state, so it has to be rewritten and
    // not just returned.
    EXPECT_EQ(view->validateMenuItem(3004, QStringLiteral("Show Survey Coordinate"), false).title,
              QStringLiteral("Hide Survey Coordinate"));
    gCurSurvey->showSegmentLength = 0;
    EXPECT_EQ(view->validateMenuItem(3005, QStringLiteral("Hide Segment Length"), false).title,
              QStringLiteral("Show Segment Length"));
    // 5440 asks for the trace image itself, not only its stored path.
    std::strcpy(gCurDocument->itsDocState->traceImagePath, "/plan.png");
    // The path is set but no image was loaded, so the command stays disabled.
    EXPECT_FALSE(view->validateMenuItem(5440, QString(), false).enabled);

    // The toolbar's filter menu takes its titles from the plan view.
    QMenu* filters = survey->coordinateFilterMenu(survey->window().window());
    // The menu is never opened here, so the signal that refreshes its titles is sent by hand.
    // Segment lengths were switched off above, so the entry must offer to show them.
    emit filters->aboutToShow();
    EXPECT_EQ(filters->actions().at(2)->text(), QStringLiteral("Show Segment Length"));
    delete filters;

    SurveySettings* survey0 = gCurSurvey;
    gCurSurvey = nullptr;
    // Without a survey these tags are disabled, the floor tag 5275 among them. The checks are
    // EXPECTs, which do not leave the test, so the pointer is put back below before TearDown()
    // discards the survey.
    for (int tag : {3000, 3003, 3006, 5275})
        EXPECT_FALSE(view->validateMenuItem(tag, QString(), false).enabled) << tag;
    gCurSurvey = survey0;
}

TEST_F(SurveyCommandsTest, ThePlanViewsActionsCarryTheSiteCommands)
{
    // Needed by this test alone, so it is a local and not part of the fixture.
    ScopedReplacement<bool(QDVDocumentView&, std::string_view, int32_t)> actions{PerformToolPlanAction,
                                                                                 &PlotaraPerformToolPlanAction};
    SurveyWindowController* survey = makeWindow();
    ASSERT_NE(survey, nullptr);
    QDVDocumentView* view = survey->window().docView();
    EXPECT_TRUE(view->performAction("setCoordinateSystem:", kCoordSysRelativeCommand));
    EXPECT_EQ(gCurSurvey->coordinateSystem, kCoordRelative);
    EXPECT_TRUE(view->performAction("setCoordinateFilters:", kShowCoordinateCommand));
    EXPECT_EQ(gCurSurvey->showCoordinate, 0);
    EXPECT_TRUE(view->performAction("setEditTool:", kZoomToolCommand));
    EXPECT_EQ(gCurTool, 203);
    // Choosing a tool by command must also move the tool buttons, or the window would show another
    // tool than the current one.
    EXPECT_EQ(survey->editToolButtons()->selectedTag(), 203);
    // A name that nobody handles has to be reported as not performed.
    EXPECT_FALSE(view->performAction("noSuchAction:", 0));
}

TEST_F(SurveyCommandsTest, TheEditingControlsFollowTheFloorThatHoldsTheLine)
{
    SurveyWindowController* survey = makeWindow();
    ASSERT_NE(survey, nullptr);
    QDVWindowController& window = survey->window();
    // Takes the Add button's state as the answer and checks that the table and the Edit button
    // agree with it, so each call covers all three controls.
    const auto editable = [&] {
        const bool add = survey->addSurveyCoordButton()->isEnabled();
        EXPECT_EQ(survey->surveyCoordTableView()->isEnabled(), add);
        EXPECT_EQ(survey->editSurveyCoordButton()->isEnabled(), add);
        return add;
    };
    EXPECT_TRUE(editable());
    // The line moved up while the first floor stays the working floor.
    SelectObj(CurrentPropertyLine(), kSelect, 0);
    Win32EventHandler::sharedEventHandler()->moveObjectsToUpperFloor();
    EXPECT_STREQ(gCurDocument->itsCurLayer->name, "First Floor");
    // The line was the only object on the first floor, so its departure leaves the working floor
    // empty and the controls must go off.
    EXPECT_EQ(gCurDocument->itsCurLayer->firstObject, nullptr);
    EXPECT_FALSE(editable());
    // Tag 5276 makes the second floor the working floor, where the line now is; 5275 below goes
    // back to the first, which no longer holds it.
    window.changeFloorTBPopUpButton(5276);
    EXPECT_STREQ(gCurDocument->itsCurLayer->name, "Second Floor");
    EXPECT_TRUE(editable());
    window.changeFloorTBPopUpButton(5275);
    EXPECT_FALSE(editable());
}

TEST_F(SurveyWindowTest, ThePreferencesKeepTheUndoLevelsWithinFiveAndFiveHundred)
{
    struct Case {
        const char* typed;
        int stored;
    };
    // 3 is raised to 5, 1000 is lowered to 500 and 40 stays. Text that is no number ends at the
    // lower limit, not at the 20 that was stored before.
    for (const Case& c : {Case{"3", 5}, Case{"1000", 500}, Case{"40", 40}, Case{"many", 5}}) {
        // Each round starts from 20, which differs from all the expected results, so an unsaved
        // value would show.
        QSettings().setValue(QString::fromLatin1(QDVUndoLevelsKey), 20);
        PlotaraShowPreferenceWindow(*app);
        plotara::PreferencesController* window = plotara::PreferencesController::existingPreferencesController();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->undoLevelsText->text(), QStringLiteral("20"));
        window->enableUndoButton->setChecked(true);
        window->undoLevelsText->setText(QString::fromLatin1(c.typed));
        window->confirmDeleteButton->setChecked(false);
        // An argument of 1 is OK and 0 is Cancel. The controller must not be used after this, as
        // it is expected to be gone once the pending events have run.
        window->dismissWindow(1);
        QCoreApplication::processEvents();
        EXPECT_EQ(plotara::PreferencesController::existingPreferencesController(), nullptr);
        EXPECT_EQ(PreferenceInt(QDVUndoLevelsKey), c.stored) << c.typed;
        EXPECT_EQ(gUndoLevels, c.stored) << "undo did not start afresh";
        EXPECT_FALSE(PreferenceBool(PlotaraConfirmDeleteKey));
        EXPECT_EQ(gCurSurvey->confirmDelete, 0);
        // Confirmation is switched on again in survey and preference, so the next round sees it go
        // off anew and the loop below starts with it on.
        gCurSurvey->confirmDelete = 1;
        QSettings().setValue(QString::fromLatin1(PlotaraConfirmDeleteKey), true);
    }
    // Cancel, and OK without the survey, store nothing.
    for (bool withSurvey : {true, false}) {
        PlotaraShowPreferenceWindow(*app);
        plotara::PreferencesController* window = plotara::PreferencesController::existingPreferencesController();
        ASSERT_NE(window, nullptr);
        // Differs from the stored value, so anything written by mistake would be seen.
        window->confirmDeleteButton->setChecked(false);
        SurveySettings* kept = gCurSurvey;
        if (!withSurvey)
            gCurSurvey = nullptr;
        window->dismissWindow(withSurvey ? 0 : 1);
        // Put back before the checks, which read confirmDelete through it, and before TearDown()
        // discards the survey.
        gCurSurvey = kept;
        QCoreApplication::processEvents();
        EXPECT_TRUE(PreferenceBool(PlotaraConfirmDeleteKey));
        EXPECT_EQ(gCurSurvey->confirmDelete, 1);
    }
}

}  // namespace
