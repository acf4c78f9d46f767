// A gable roof drawn in the plan view by a scripted drag of its tool: while
// the mouse is held the rubber band shows the ridge halfway between the eaves,
// and the release builds the roof. The picture is kept in shell_pictures/
// under the build's test folder.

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

class RoofDragPictureTest : public PlanDragPictureTest {
protected:
    RoofDragPictureTest() : PlanDragPictureTest(QPoint(50, 50)) {}
};

TEST_F(RoofDragPictureTest, TheGableBandShowsItsRidgeAlongTheMiddleWhileDragging)
{
    gCurTool = 7300;  // gable roof
    const POINT press{0, 0};
    gClickInfo = ClickInfo{};
    gClickInfo.mousePoint = press;
    gMouseCaptured = 1;
    BeginTracking(press);
    POINT previous = press;
    for (const POINT point : {POINT{60, 30}, POINT{120, 60}, POINT{180, 90}, POINT{240, 120}}) {
        KeepTracking(point, previous, press);
        previous = point;
    }
    const QImage dragging = view->grab().toImage();
    dragging.save(QString::fromStdString(PlanDragPicturePath("gable_roof_drag_band.png")));
    EndTracking(previous, previous, press);
    FinishTrackingRun();

    ASSERT_EQ(dragging.size(), QSize(400, 300));
    const QColor red(255, 0, 0);
    // The ridge runs along z = 60 from x = 0 to 240, the eaves along z = 0.
    for (const float x : {10.0f, 120.0f, 230.0f}) {
        EXPECT_EQ(QColor(dragging.pixel(PixelOf(x, 60))), red) << x;
        EXPECT_EQ(QColor(dragging.pixel(PixelOf(x, 0))), red) << x;
        EXPECT_NE(QColor(dragging.pixel(PixelOf(x, 30))), red) << x;
    }
    EXPECT_NE(QColor(dragging.pixel(PixelOf(120, -30))), red);

    Objex* roof = doc->itsCurLayer->firstObject;
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->type, kRoofObj);
    EXPECT_EQ(roof->textureID, 2);
}

}  // namespace
