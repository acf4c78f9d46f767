// Fitting the plan to the window: the zoom that shows the drawing with its
// margin, the top-view zoom, the frame and the scroll to the drawing's centre.

#include "engine/model/doc_state.h"
#include "engine/model/units.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/plan_zoom.h"
#include "tests/engine/plan/plan_fixture.h"

namespace {

class FitToWindowTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        view.setVisibleRect(QRectF(0, 0, 1000.9, 800.6));  // whole units count
        planShell.view = &view;
    }

    Objex* Line(float x1, float z1, float x2, float z2)
    {
        Objex* line = OnLayer(kLineObj, {{{x1, 0, z1}}, {{x2, 0, z2}}});
        line->planBits = 2;
        return line;
    }

    Base2DView view{QRectF(0, 0, 1000, 800)};
};

TEST_F(FitToWindowTest, AnEmptyPlanFitsTheLotWithItsMargin)
{
    settings->lotBounds = {-2400, -2400, 2400, 2400};
    FitToWindow();
    EXPECT_FLOAT_EQ(settings->zoom, 800.0f / 4810.0f);
    EXPECT_EQ(settings->printZoom, settings->zoom);
    // The frame is the projected paper at the new zoom, centred on the origin.
    float width = 0.0f;
    float height = 0.0f;
    GetAdjustedPaperWidthAndHeight(&width, &height);
    EXPECT_FLOAT_EQ(static_cast<float>(view.frame().width()), width);
    EXPECT_FLOAT_EQ(static_cast<float>(view.bounds().left()), -width / 2);
    EXPECT_FLOAT_EQ(static_cast<float>(view.bounds().top()), -height / 2);
    // The lot's centre (the origin) is in the middle of the visible rectangle.
    EXPECT_NEAR(view.visibleRect().center().x(), 0.0, 0.5);
    EXPECT_NEAR(view.visibleRect().center().y(), 0.0, 0.5);
    EXPECT_EQ(planShell.CountCalls("Refresh"), 1);
}

TEST_F(FitToWindowTest, TheLotIsMeasuredAtTheCurrentZoomLikeTheObjects)
{
    settings->lotBounds = {-2400, -2400, 2400, 2400};
    settings->zoom = 0.6f;
    FitToWindow();
    // The margin is 5 view units at the zoom in force.
    EXPECT_FLOAT_EQ(settings->zoom, 800.0f / (4800.0f + 10.0f / 0.6f));
}

TEST_F(FitToWindowTest, ADrawingFillsTheWindowAndIsCentred)
{
    Line(100, 200, 490, 290);  // 390 by 90 plan units
    settings->zoom = 2.0f;
    FitToWindow();
    EXPECT_FLOAT_EQ(settings->zoom, 1000.0f / (390.0f + 10.0f / 2.0f));  // the width decides
    EXPECT_EQ(settings->printZoom, settings->zoom);
    const QPointF centre = view.visibleRect().center();
    EXPECT_NEAR(centre.x(), (100 + 490) / 2.0 * settings->zoom, 1.0);
    EXPECT_NEAR(centre.y(), (200 + 290) / 2.0 * settings->zoom, 1.0);
}

TEST_F(FitToWindowTest, ASmallDrawingStopsAtTheLargestZoom)
{
    settings->lotBounds = {-2400, -2400, 2400, 2400};
    Line(0, 0, 10, 10);
    FitToWindow();
    EXPECT_EQ(settings->zoom, 6.0f);
    EXPECT_EQ(settings->printZoom, 6.0f);
}

TEST_F(FitToWindowTest, NothingChangesWithoutAViewOrADocument)
{
    settings->zoom = 0.6f;
    planShell.view = nullptr;
    FitToWindow();
    EXPECT_EQ(settings->zoom, 0.6f);
    view.setVisibleRect(QRectF(0, 0, 0, 0));  // a hidden window fits nothing
    FitToWindow(&view);
    EXPECT_EQ(settings->zoom, 0.6f);
    view.setVisibleRect(QRectF(0, 0, 1000, 800));
    gCurDocument = nullptr;
    FitToWindow(&view);
    EXPECT_EQ(settings->zoom, 0.6f);
    EXPECT_EQ(planShell.CountCalls("Refresh"), 0);
}

}  // namespace
