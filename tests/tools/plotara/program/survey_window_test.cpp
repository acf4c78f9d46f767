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

class SurveyWindowTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        ASSERT_TRUE(StartSurvey());
        design = documents->newDocument();
        ASSERT_NE(design, nullptr);
        gCurDocument = design->documentModel();
        for (int i = 0; i < 5; ++i) {
            SurveyListNode* node = NewSurveyListNode();
            node->point.pointID = gCurSurvey->nextPointID;
            node->point.degrees = static_cast<int16_t>(10 * i);
            node->point.lineDirection = kDirectionEast;
            node->point.length = 100.0f * (i + 1);
            AddSurveyListNode(gSurveyListHead, node);
            PlotAndConnectSurveyPoint(node);
        }
    }
    void TearDown() override
    {
        delete SurveyWindowController::mainSurveyWindow();
        DiscardSurvey();
        HostTest::TearDown();
    }
    SurveyWindowController* makeWindow()
    {
        QDVWindowController* window = design->windowController();
        if (!window)
            return nullptr;
        SetUpSurveyToolWindow(*window);
        window->window()->show();
        return SurveyWindowController::mainSurveyWindow();
    }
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
    EXPECT_EQ(Cell(table, 2, 1), QString::fromUtf8("N20\u00B00'0\"E"));
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("Bearing"));
    const QString length = Cell(table, 2, 2);
    const std::string undoBefore = UndoActionName();

    survey->setCoordinateSystemUsingCommand(kCoordSysRelativeCommand);
    EXPECT_EQ(gCurSurvey->coordinateSystem, kCoordRelative);
    EXPECT_EQ(QSettings().value(QString::fromLatin1(PlotaraCoordSysKey)).toInt(), 2);
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("Relative"));
    EXPECT_EQ(survey->coordSysTBPopUpButton()->currentData().toInt(), kCoordSysRelativeCommand);
    EXPECT_EQ(Cell(table, 2, 1), QString::fromUtf8(ConvertRelativeToString(GetSurveyListNodeByPointID(gSurveyListHead, 2)->point).c_str()));
    EXPECT_EQ(Cell(table, 2, 2), length);
    EXPECT_EQ(UndoActionName(), undoBefore);
}

TEST(SurveyEditTools, TheSiteCommandsChooseSelectionPanAndZoom)
{
    EXPECT_EQ(SiteEditToolForCommand(kSelectionToolCommand), 200);
    EXPECT_EQ(SiteEditToolForCommand(kPanToolCommand), 204);
    EXPECT_EQ(SiteEditToolForCommand(kZoomToolCommand), 203);
    EXPECT_EQ(SiteEditToolForCommand(3000), 203);
}

TEST_F(SurveyWindowTest, AFilterTwiceRestoresTheLabelsAndItsTitleAlternates)
{
    SurveyWindowController* survey = makeWindow();
    ASSERT_NE(survey, nullptr);
    EXPECT_EQ(SurveyWindowController::coordinateFilterTitle(kShowPointIDCommand), QStringLiteral("Hide Coordinate ID"));
    survey->setCoordinateFiltersUsingCommand(kShowPointIDCommand);
    EXPECT_EQ(gCurSurvey->showPointID, 0);
    EXPECT_FALSE(QSettings().value(QString::fromLatin1(PlotaraShowPointIDKey)).toBool());
    EXPECT_EQ(SurveyWindowController::coordinateFilterTitle(kShowPointIDCommand), QStringLiteral("Show Coordinate ID"));
    survey->setCoordinateFiltersUsingCommand(kShowPointIDCommand);
    EXPECT_EQ(gCurSurvey->showPointID, 1);
    EXPECT_EQ(gCurSurvey->showCoordinate, 1);
    EXPECT_EQ(SurveyWindowController::coordinateFilterTitle(kShowPointIDCommand), QStringLiteral("Hide Coordinate ID"));
}

TEST_F(SurveyWindowTest, PanelFramesAreKeptInOneTextFormAndAnythingElseIsIgnored)
{
    EXPECT_EQ(SurveyRectFromString(SurveyRectToString(QRect(0, 0, 640, 480))), QRect(0, 0, 640, 480));
    for (const char* bad : {"", "0 0 640 480", "{{0, 0}, {640}}", "{{a, 0}, {640, 480}}"})
        EXPECT_FALSE(SurveyRectFromString(QString::fromLatin1(bad))) << bad;

    QSettings settings;
    settings.setValue(QString::fromLatin1(PlotaraDocumentPanelFrameKey), 17);
    settings.setValue(QString::fromLatin1(PlotaraCoordinatePanelFrameKey), SurveyRectToString(QRect(0, 0, 420, 300)));
    SurveyWindowController* survey = makeWindow();
    ASSERT_NE(survey, nullptr);
    QTest::qWait(100);
    const int untouched = survey->coordinateBox()->width();
    EXPECT_NE(untouched, 420) << "a frame that is no string was taken";
    EXPECT_GE(survey->documentBox()->minimumWidth(), 150);
    EXPECT_GE(survey->coordinateBox()->minimumWidth(), 150);
    survey->savePanelFrames();
    EXPECT_EQ(SurveyRectFromString(settings.value(QString::fromLatin1(PlotaraCoordinatePanelFrameKey)).toString())->width(),
              untouched);
}

TEST_F(SurveyWindowTest, TheTablesDeleteKeyWithoutConfirmationDeletesTheSelectedRows)
{
    QSettings().setValue(QString::fromLatin1(PlotaraConfirmDeleteKey), false);
    SurveyWindowController* survey = makeWindow();
    ASSERT_NE(survey, nullptr);
    QMainWindow* main = survey->window().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main->windowHandle()));
    QTableWidget* table = survey->surveyCoordTableView();
    survey->selectSurveyCoordTableRows({1, 3});
    table->setFocus();
    QTest::keyClick(main->windowHandle(), Qt::Key_Delete);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(gCurSurvey->count, 3);
    EXPECT_EQ(gCurSurvey->nextPointID, 3);
    EXPECT_TRUE(survey->selectedSurveyCoordRows().empty());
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
    ASSERT_EQ(corners.size(), 6u);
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
    EXPECT_EQ(rowsWith({1, 5}), std::vector<int>{1});

    // A Selection click on an empty spot of the plan deselects everything.
    QMainWindow* main = survey->window().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main->windowHandle()));
    gCurTool = 200;
    QWidget* visible = survey->window().scrollView()->viewport();
    const QPoint spot = visible->mapTo(main, QPoint(8, 8));
    // Through the window system: the plan's tracking follows the real button.
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(main->winId()),
                       QString::number(spot.x()), QString::number(spot.y()), QStringLiteral("click"),
                       QStringLiteral("1")});
    QTest::qWait(300);
    EXPECT_FALSE(corners[1]->selected);
    EXPECT_TRUE(survey->selectedSurveyCoordRows().empty());
}

}  // namespace
