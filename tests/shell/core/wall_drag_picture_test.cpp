// A wall drawn in the plan view by a scripted drag of the interior wall tool:
// its rubber band shows while the mouse is held, and after the release the
// plan shows the wall in its plan colour. The pictures are kept in
// shell_pictures/ under the build's test folder.

#include "engine/construct3d/construct3d_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/edit_state.h"
#include "engine/model/groups_floors.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "engine/model/view_state.h"
#include "engine/plan/plan_drawing.h"
#include "engine/tracking/install_hooks.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"
#include "shell/core/document_view.h"
#include "shell/core/shell_services.h"
#include "tests/shell/core/plan_drag_picture_fixture.h"
#include "tests/support/engine_fixture.h"

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <memory>
#include <string>

namespace {

class WallDragPictureTest : public PlanDragPictureTest {};

TEST_F(WallDragPictureTest, TheBandShowsWhileDraggingAndTheWallInItsPlanColourAfter)
{
    gCurTool = kInteriorWallTool;
    const POINT press{-120, 0};
    gClickInfo = ClickInfo{};
    gClickInfo.mousePoint = press;
    BeginTracking(press);
    POINT previous = press;
    for (const POINT point : {POINT{-60, 0}, POINT{0, 0}, POINT{60, 0}, POINT{120, 0}}) {
        KeepTracking(point, previous, press);
        previous = point;
    }
    const QImage dragging = view->grab().toImage();
    dragging.save(QString::fromStdString(PlanDragPicturePath("wall_drag_band.png")));
    EndTracking(previous, previous, press);
    FinishTrackingRun();
    const QImage after = view->grab().toImage();
    after.save(QString::fromStdString(PlanDragPicturePath("wall_drag_after.png")));

    ASSERT_EQ(dragging.size(), QSize(400, 300));
    // The band is the overlay's red, along the wall's whole length.
    const QColor red(255, 0, 0);
    for (const float x : {-100.0f, 0.0f, 100.0f})
        EXPECT_EQ(QColor(dragging.pixel(PixelOf(x, 0))), red) << x;
    EXPECT_NE(QColor(dragging.pixel(PixelOf(0, 40))), red);

    // One wall, and the plan shows it in its plan colour at its centre.
    Objex* wall = doc->itsCurLayer->firstObject;
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->type, kWallObj);
    RGBColor planColor;
    GetObjectPlanColor(wall, &planColor);
    EXPECT_EQ(QColor(after.pixel(PixelOf(0, 0))), PlanColorFromRGB(planColor));
    EXPECT_NE(QColor(after.pixel(PixelOf(0, 0))), red);
}

}  // namespace
