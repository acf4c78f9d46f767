// The window pane in the program's windows: a window widened in the pane is
// drawn wider in the plan, and Undo on the panel's keys draws it as before.

#include "tests/shell/inspectors/openings_fixture.h"

#include "engine/plan/view_steps.h"
#include "engine/tracking/point_evaluation.h"
#include "shell/core/document_view.h"
#include "shell/inspectors/opening_panes.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Undo is the shortcut of the active window: the document window, shown
// last, or another test's window may take the keys after the panel asked
// for them, so it asks again until it holds them.
bool Activate(QWidget* window)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        window->raise();
        window->activateWindow();
        if (QTest::qWaitForWindowActive(window, 1000))
            return true;
    }
    return false;
}

// The pixels of the band that differ between the two pictures.
int ChangedPixels(const QImage& a, const QImage& b, const QRect& band)
{
    int changed = 0;
    const QRect inside = band.intersected(a.rect()).intersected(b.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return changed;
}

TEST_F(OpeningsTest, AWindowWidenedInThePaneIsDrawnWiderAndUndoDrawsItAsBefore)
{
    const std::optional<QPoint> middle = ShowPlanMiddle(controller);
    ASSERT_TRUE(middle);
    QDVDocumentView* view = controller->docView();
    float x = 0.0f, y = 0.0f, z = 0.0f;
    EvaluatePoint(view->viewPointFromWidget(*middle), &x, &y, &z, 0, nullptr, 1);
    Objex* wall = Make(kWallObj, {{x - 300.0f, z}, {x + 300.0f, z}}, false, kExteriorWallSubtype);
    Rebuild3D(wall, Rebuild3DReason::kCommand);
    Objex* window = Opening(wall, kWindowObj, kRectangularWindowStyle, 36.0f, 300.0f);
    StoreUndo("Window");
    // The band from the window's old right edge to past the new one, across the wall.
    const auto widget = [view](float px, float pz) {
        const ViewPoint p = ProjectPlanPoint(px, pz, false);
        return QPointF(p.x, p.y) - view->bounds().topLeft();
    };
    const QPointF oldEdge = widget(x + Plan(18.0f), z);
    const QPointF newEdge = widget(x + Plan(24.0f), z);
    ASSERT_GT(newEdge.x() - oldEdge.x(), 4.0);
    const QRect band(QPoint(static_cast<int>(oldEdge.x()) + 2, static_cast<int>(oldEdge.y()) - 20),
                     QPoint(static_cast<int>(newEdge.x()) + 2, static_cast<int>(oldEdge.y()) + 20));
    Refresh();
    QCoreApplication::processEvents();
    const QImage before = view->grab().toImage();

    auto* pane = Shown<WindowInspectorController>(PaneClass::kWindow);
    TypeIntoField(pane->windowWidthText, QStringLiteral("48"));
    ASSERT_NEAR(Record(window).width, Plan(48.0f), 0.001f);
    ASSERT_EQ(UndoActionName(), "Window Width");
    QCoreApplication::processEvents();
    const QImage widened = view->grab().toImage();
    EXPECT_GT(ChangedPixels(before, widened, band), 0);
    const QDir pictures(QCoreApplication::applicationDirPath() + QStringLiteral("/inspector_pictures"));
    ASSERT_TRUE(pictures.mkpath(QStringLiteral(".")));
    const QRect visible = (view->visibleRect().translated(-view->bounds().topLeft())).toAlignedRect();
    EXPECT_TRUE(widened.copy(visible).save(pictures.filePath(QStringLiteral("window_widened.png"))));
    EXPECT_TRUE(inspector->window()->grab().toImage().save(pictures.filePath(QStringLiteral("window_pane.png"))));

    ASSERT_TRUE(Activate(inspector->window()));
    // The field gives the keys up, as a click elsewhere in the panel does.
    pane->windowWidthText->clearFocus();
    QTest::keyClick(inspector->window()->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(UndoActionName(), "Window");
    const QImage undone = view->grab().toImage();
    EXPECT_EQ(ChangedPixels(before, undone, band), 0);
}

}  // namespace
