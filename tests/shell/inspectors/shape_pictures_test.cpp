// The plan as the program shows it after a 2D shape pane edit, and after the
// edit is undone on the document window's keys. Runs alone on the display:
// the keys need the document window to be the active one.

#include "tests/shell/inspectors/inspector_fixture.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/groups_floors.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/tracking/shape_trackers.h"
#include "shell/core/document_view.h"
#include "shell/inspectors/detail_panes.h"

#include <QComboBox>
#include <QDir>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The dark runs along the image's row between the two columns.
std::vector<std::pair<int, int>> DarkRuns(const QImage& image, int y, int fromX, int toX)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = fromX; x <= toX; ++x) {
        if (qGray(image.pixel(x, y)) >= 128)
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

// The row near the middle whose stretch between the columns is most dark:
// the rectangle's top edge.
int EdgeRow(const QImage& image, int fromY, int toY, int fromX, int toX)
{
    int best = -1, bestDark = 0;
    for (int y = fromY; y <= toY; ++y) {
        int dark = 0;
        for (const auto& [a, b] : DarkRuns(image, y, fromX, toX))
            dark += b - a + 1;
        if (dark > bestDark) {
            best = y;
            bestDark = dark;
        }
    }
    return best;
}

TEST_F(InspectorTest, ARectangleSetToStyle4ShowsGapsAlongItsEdgeAndUndoMakesItSolid)
{
    const std::optional<QPoint> middle = ShowPlanMiddle(controller);
    ASSERT_TRUE(middle);
    QDVDocumentView* view = controller->docView();
    const QPointF centre = view->bounds().topLeft() + QPointF(*middle);
    Objex* rectangle = Make(kDetailShapeObj,
                            {{centre.x() - 120, centre.y() - 60}, {centre.x() + 120, centre.y() - 60},
                             {centre.x() + 120, centre.y() + 60}, {centre.x() - 120, centre.y() + 60}},
                            true, kShapeRectangle);
    rectangle->closed = 1;
    rectangle->penStyle = 6;
    rectangle->penWidth = 1.0f;
    rectangle->planBits = settings->currentPlan;
    UpdateObjectBounds(rectangle);
    StoreUndo("Rectangle");
    Refresh();

    // Along the top edge, clear of the corners' handles.
    const int fromX = middle->x() - 90, toX = middle->x() + 90;
    const QImage solid = view->grab().toImage();
    const int edge = EdgeRow(solid, middle->y() - 90, middle->y() - 30, fromX, toX);
    ASSERT_GE(edge, 0) << "no edge drawn";
    ASSERT_EQ(DarkRuns(solid, edge, fromX, toX).size(), 1u);

    inspector->updatePropertiesState(true);
    auto* pane = static_cast<DetailObjectInspectorController*>(inspector->pane(PaneClass::kDetailObject));
    ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView());
    ChooseByKeys(pane->lineStylePopUpButton, 9);
    ASSERT_EQ(rectangle->penStyle, 9);
    QCoreApplication::processEvents();
    const QImage dashed = view->grab().toImage();
    EXPECT_GE(DarkRuns(dashed, edge, fromX, toX).size(), 4u);

    const QDir pictures(QCoreApplication::applicationDirPath() + QStringLiteral("/inspector_pictures"));
    ASSERT_TRUE(pictures.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(dashed.save(pictures.filePath(QStringLiteral("rectangle_style4.png"))));

    // Undo on the document window's keys.
    QMainWindow* window = controller->window();
    window->raise();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    Objex* restored = gCurDocument->itsCurLayer->firstObject;
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->penStyle, 6);
    const QImage undone = view->grab().toImage();
    EXPECT_EQ(DarkRuns(undone, edge, fromX, toX).size(), 1u);
    EXPECT_TRUE(undone.save(pictures.filePath(QStringLiteral("rectangle_style4_undone.png"))));
}

}  // namespace
