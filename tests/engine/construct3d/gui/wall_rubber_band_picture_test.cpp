// The plan view with a wall whose segment the move tool drags sideways: the
// overlay's band is filled across its whole width and ends there.

#include "engine/construct3d/wall_rubber_band.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/hit_testing.h"
#include "engine/plan/drawing_modes.h"
#include "tests/engine/construct3d/gui/elevation_frame.h"
#include "tests/engine/plan/plan_view_fixture.h"

#include <gtest/gtest.h>

namespace {

class WallRubberBandPictureTest : public PlanViewTest {
protected:
    void SetUp() override
    {
        PlanViewTest::SetUp();
        // One world inch is one view unit; the overlay is the view's own.
        settings->drawingScale = 72.0f;
        settings->worldUnitCode = 1;
        settings->planBackgroundColor = {65535, 65535, 65535};
        planShell.overlay = engine;
    }
};

TEST_F(WallRubberBandPictureTest, TheBandIsFilledAcrossItsWidthAndNotBeyond)
{
    constexpr float kThickness = 20.0f, kShift = 100.0f;
    Objex* wall = OnLayer(kWallObj, {PointSpec{{-200, 0, 0}}, PointSpec{{200, 0, 0}}});
    wall->penWidth = kThickness;
    ASSERT_FLOAT_EQ(TranslatedBandWidth(wall), kThickness);

    // As the move tracker draws a segment dragged 100 units down the view.
    engine->removePointsFromAllPaths();
    gClickInfo.hitPoint = wall->firstPoint;
    gClickInfo.segmentEnd = wall->firstPoint->next;
    gTranslateWallSegPt1 = {-200.0f, kShift};
    gTranslateWallSegPt2 = {200.0f, kShift};
    {
        ScopedGlobal<uint8_t> tracking(gTrackingMouse, 1);
        ScopedGlobal<uint8_t> transforming(gTransformationDrawing, 1);
        DrawTranslatedWallObject(wall, &gClickInfo);
    }

    view->setBoundsOrigin(QPointF(-300, -150));
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(300, 150);
        ScopedPlanPainter current(&painter);
        ScopedGlobal<uint8_t> tracking(gTrackingMouse, 1);
        view->draw3DWithFlags(&view->bounds(), 1);
    }
    image.save(QString::fromStdString(PicturePath("wall_rubber_band.png")));

    // View point to pixel: the view's origin is at (300, 150) in the image.
    const auto at = [&](float x, float y) { return QColor(image.pixel(qRound(x) + 300, qRound(y) + 150)); };
    EXPECT_EQ(at(0, kShift), QColor(255, 0, 0));
    EXPECT_EQ(at(-150, kShift + 0.3f * kThickness), QColor(255, 0, 0));
    EXPECT_EQ(at(0, kShift + kThickness), QColor(Qt::white));
    EXPECT_EQ(at(0, kShift - kThickness), QColor(Qt::white));
    EXPECT_EQ(at(-215, kShift), QColor(Qt::white));  // past the square end
}

}  // namespace
