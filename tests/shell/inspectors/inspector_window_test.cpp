// The panel in the program's windows: what it shows with the arrow and with
// the wall tool, and after a click on a wall in the plan.

#include "tests/shell/inspectors/inspector_fixture.h"

#include "engine/model/typed_input.h"
#include "shell/core/document_view.h"
#include "shell/core/sheet_controller.h"
#include "shell/inspectors/wall_panes.h"
#include "tests/shell/core/window_input.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

float Shown(QLineEdit* field)
{
    LineEditField text(field);
    return GetFloatItem(&text);
}

TEST_F(InspectorTest, TheProgramsPanelFollowsTheToolAndAWallClickedInThePlan)
{
    const std::optional<QPoint> shown = ShowPlanMiddle(controller);
    ASSERT_TRUE(shown);
    inspector->show();
    ASSERT_TRUE(WaitForExposed(inspector->window()));
    const int loadHeight = inspector->window()->height();

    // The arrow with nothing selected: the text at the height from load.
    gCurTool = kArrowTool;
    inspector->updatePropertiesState(true);
    EXPECT_TRUE(inspector->noPropertiesText()->isVisible());
    EXPECT_EQ(inspector->window()->height(), loadHeight);

    // The exterior wall tool: its pane with the document's defaults.
    settings->wallHeight = 101.0f;
    gCurTool = kExteriorWallTool;
    inspector->updatePropertiesState(true);
    auto* tool = static_cast<WallToolInspectorController*>(inspector->pane(PaneClass::kWallTool));
    ASSERT_EQ(inspector->currentPaneView(), tool->inspectorView());
    EXPECT_FLOAT_EQ(Shown(tool->wallHeightText), 101.0f);

    // A wall drawn with the tool through the plan's middle, then clicked
    // there with the arrow.
    QDVDocumentView* view = controller->docView();
    const QPoint middle = *shown;
    ASSERT_TRUE(DragThroughWindow(view, middle - QPoint(120, 0), {middle, middle + QPoint(120, 0)}));
    Objex* wall = gCurDocument->itsCurLayer->firstObject;
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->type, kWallObj);
    for (Poinz* p = wall->firstPoint; p; p = p->next)
        p->selected = 0;
    gCurTool = kArrowTool;
    inspector->updatePropertiesState(true);
    ASSERT_EQ(inspector->currentPaneView(), nullptr);
    EXPECT_TRUE(DragThroughWindow(view, middle + QPoint(30, 0), {middle + QPoint(30, 0)}));
    QCoreApplication::processEvents();
    ASSERT_TRUE(wall->firstPoint->selected);
    auto* pane = static_cast<WallObjectInspectorController*>(inspector->pane(PaneClass::kWallObject));
    ASSERT_EQ(inspector->currentPaneView(), pane->inspectorView());
    EXPECT_FLOAT_EQ(Shown(pane->wallHeightText), wall->firstPoint->startHeight);
    EXPECT_FLOAT_EQ(wall->firstPoint->startHeight, 101.0f);

    const QDir pictures(QCoreApplication::applicationDirPath() + QStringLiteral("/inspector_pictures"));
    ASSERT_TRUE(pictures.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(inspector->window()->grab().toImage().save(pictures.filePath(QStringLiteral("wall_pane.png"))));
}

}  // namespace
