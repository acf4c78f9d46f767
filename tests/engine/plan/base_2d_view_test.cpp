#include "engine/model/edit_state.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "tests/engine/plan/plan_view_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The plan view's shell with a trace image.
class TraceShell : public PlanShell {
public:
    const QImage* traceImage() override
    {
        PlanShell::traceImage();
        return image.isNull() && !offerNull ? nullptr : &image;
    }
    QImage image;
    bool offerNull = false;
};

class Base2DViewTest : public PlanViewTest {
protected:
    void SetUp() override
    {
        PlanViewTest::SetUp();
        traceShell.Install();
        traceShell.overlay = planShell.overlay;
        settings->drawingScale = 72.0f;
        settings->worldUnitCode = 1;
        settings->planBackgroundColor = {65535, 65535, 0};
        settings->gridColor = {65535, 0, 0};
        settings->floorPlanColor = {0, 0, 65535};
        settings->topographyLinesColor = {0, 65535, 0};
        settings->visiblePlans = 2;
        settings->lotBounds = FloatRect{0, 0, 24, 24};
        settings->gridSpacing = {12.0f, 12.0f};
        settings->showGrid = 1;
        settings->gridStyle = 1;
        settings->cameraMode = 1;
        settings->viewPoint = {300.0f, 300.0f};
        // A mark that the story finds wherever the overlay is stroked.
        engine->appendLineToActivePathWithStartPoint(kOverlayMark.p1(), kOverlayMark.p2());
    }

    void TearDown() override
    {
        if (topo_) {
            doc->itsTopoLayer = nullptr;
            DisposeLayer(topo_);
        }
        PlanViewTest::TearDown();
    }

    Layer* TerrainLayer()
    {
        if (!topo_) {
            topo_ = CreateLayer("Terrain", 1, 1, nullptr);
            doc->itsTopoLayer = topo_;
        }
        return topo_;
    }

    static PointSpec At(float x, float z) { return PointSpec{{x, 0, z}, {}, {}, 0, 0}; }

    // What each record shows, by its colour and kind; repeats folded.
    std::vector<std::string> Story() const
    {
        std::vector<std::string> story;
        for (const PaintRecord& r : device.records()) {
            std::string part = "?";
            const QColor pen = r.pen.color();
            switch (r.kind) {
            case PaintRecord::Kind::kRect: part = r.brush.color() == QColor(Qt::yellow) ? "background" : "rect"; break;
            case PaintRecord::Kind::kImage: part = "trace"; break;
            case PaintRecord::Kind::kPath:
                if (r.path.elementCount() > 0 && QPointF(r.path.elementAt(0)) == kOverlayMark.p1())
                    part = "overlay";
                else
                    part = r.brush.color() == QColor(Qt::black) ? "view point" : "path";
                break;
            case PaintRecord::Kind::kLine:
                if (pen == QColor(Qt::green))
                    part = "terrain";
                else if (pen == QColor(Qt::red))
                    part = "grid";
                else if (pen == QColor(Qt::blue))
                    part = "object";
                break;
            default: break;
            }
            if (story.empty() || story.back() != part)
                story.push_back(part);
        }
        return story;
    }

    static constexpr QLineF kOverlayMark{-1000, -1000, -999, -999};
    TraceShell traceShell;
    const QRectF dirty_{0, 0, 1200, 900};

private:
    Layer* topo_ = nullptr;
};

TEST_F(Base2DViewTest, PlanIsDrawnInItsLayers)
{
    traceShell.image = QImage(40, 20, QImage::Format_RGB32);
    traceShell.image.fill(Qt::gray);
    settings->traceImageVisible = 1;
    settings->traceImageScaleH = settings->traceImageScaleV = 1.0f;
    settings->showTopographyLines = 1;
    OnLayer(kOpenPolygonObj, {At(0, 50), At(100, 50)}, false, TerrainLayer())->planBits = 2;
    OnLayer(kOpenPolygonObj, {At(0, 80), At(100, 80)})->planBits = 2;

    device.Clear();
    view->draw3DWithFlags(&dirty_, 1);
    FlushPlanLines();
    EXPECT_EQ(Story(), (std::vector<std::string>{"background", "trace", "terrain", "grid", "object", "view point",
                                                 "overlay"}));
    EXPECT_EQ(device.records().front().rect, dirty_);
    EXPECT_EQ(traceShell.CountCalls("SetLiveViewNeedsDisplay"), 1);
}

TEST_F(Base2DViewTest, SwitchesLeaveOutTheirParts)
{
    traceShell.image = QImage(40, 20, QImage::Format_RGB32);
    OnLayer(kOpenPolygonObj, {At(0, 50), At(100, 50)}, false, TerrainLayer())->planBits = 2;
    OnLayer(kOpenPolygonObj, {At(0, 80), At(100, 80)})->planBits = 2;
    settings->traceImageVisible = 0;
    settings->showTopographyLines = 0;
    settings->showGrid = 0;
    settings->clearViewColor = {0, 0, 0};
    view->setShouldDrawViewPoint(false);
    device.Clear();
    view->draw3DWithFlags(&dirty_, 1);
    FlushPlanLines();
    // The hidden grid leaves its frame.
    EXPECT_EQ(Story(), (std::vector<std::string>{"background", "rect", "object", "overlay"}));
}

TEST_F(Base2DViewTest, NothingIsDrawnWithoutRectangleDocumentOrLayers)
{
    device.Clear();
    view->draw3DWithFlags(nullptr, 1);
    view->doDraw3DWithFlags(nullptr, 1);
    {
        ScopedGlobal<DocumentModel*> none(gCurDocument, nullptr);
        view->draw3DWithFlags(&dirty_, 1);
        view->doDraw3DWithFlags(&dirty_, 1);
        view->drawViewPoint();
    }
    {
        ScopedGlobal<Layer*> noLayers(doc->itsLayers, nullptr);
        view->draw3DWithFlags(&dirty_, 1);
    }
    FlushPlanLines();
    EXPECT_TRUE(device.records().empty());
    EXPECT_EQ(traceShell.CountCalls("SetLiveViewNeedsDisplay"), 0);
}

TEST_F(Base2DViewTest, TheThreeDViewIsRedrawnUnlessADragIsTracked)
{
    for (uint8_t tracking : {0, 1}) {
        traceShell.Clear();
        ScopedGlobal<uint8_t> drag(gTrackingMouse, tracking);
        view->draw3DWithFlags(&dirty_, 1);
        EXPECT_EQ(traceShell.CountCalls("SetLiveViewNeedsDisplay"), tracking ? 0 : 1);
    }
}

TEST_F(Base2DViewTest, OverlayIsStrokedLastAndOnlyWhenItHoldsSomething)
{
    device.Clear();
    view->draw3DWithFlags(&dirty_, 1);
    FlushPlanLines();
    EXPECT_EQ(Story().back(), "overlay");

    engine->removePointsFromAllPaths();
    device.Clear();
    view->draw3DWithFlags(&dirty_, 1);
    FlushPlanLines();
    const std::vector<std::string> story = Story();
    EXPECT_EQ(std::count(story.begin(), story.end(), "overlay"), 0);
}

TEST_F(Base2DViewTest, ViewPointMarksTheCameraOrTheTarget)
{
    struct Case {
        int16_t mode;
        float heading;
        float zoom;
        FloatPoint where;
        QPointF tip;      // camera: the triangle's tip
        QPointF centre;   // the marker's centre in the view
        QRectF dot;
    };
    const Case cases[] = {
        {1, 0.0f, 1.0f, {100.0f, 200.0f}, {100, 180}, {100, 200}, {95, 195, 10, 10}},
        {1, 90.0f, 1.0f, {100.0f, 200.0f}, {80, 200}, {100, 200}, {95, 195, 10, 10}},
        {1, -90.0f, 1.0f, {100.7f, 200.2f}, {120.7, 200.2}, {100.7, 200.2}, {95, 195, 10, 10}},
        {1, 0.0f, 2.0f, {100.0f, 200.0f}, {200, 380}, {200, 400}, {195, 395, 10, 10}},
        {2, 0.0f, 1.0f, {50.0f, 60.0f}, {}, {50, 60}, {45, 55, 10, 10}},
        {0, 0.0f, 1.0f, {50.0f, 60.0f}, {}, {50, 60}, {45, 55, 10, 10}},
    };
    for (const Case& c : cases) {
        settings->cameraMode = c.mode;
        settings->viewAngle = c.heading;
        settings->zoom = c.zoom;
        settings->viewPoint = c.mode == 1 ? c.where : FloatPoint{999.0f, 999.0f};
        settings->viewTarget = c.mode == 1 ? FloatPoint{999.0f, 999.0f} : c.where;
        device.Clear();
        view->drawViewPoint();
        const std::vector<PaintRecord>& records = device.records();
        if (c.mode == 1) {
            ASSERT_EQ(records.size(), 2u);
            const QPainterPath& triangle = records[0].path;
            ASSERT_EQ(triangle.elementCount(), 4);  // three corners and the close
            const double a = c.heading * 0.017453292;
            const QPointF left(c.centre.x() + 10 * std::cos(a + 130 * 0.017453292),
                               c.centre.y() - 10 * std::sin(a + 130 * 0.017453292));
            EXPECT_NEAR(triangle.elementAt(0).x, c.tip.x(), 1e-4) << c.heading;
            EXPECT_NEAR(triangle.elementAt(0).y, c.tip.y(), 1e-4) << c.heading;
            EXPECT_NEAR(triangle.elementAt(1).x, left.x(), 1e-4) << c.heading;
            EXPECT_NEAR(triangle.elementAt(1).y, left.y(), 1e-4) << c.heading;
            EXPECT_EQ(records[1].path.boundingRect(), c.dot);
            EXPECT_EQ(records[0].brush.color(), QColor(Qt::black));
        } else {
            ASSERT_EQ(records.size(), 3u);
            EXPECT_EQ(records[0].path.boundingRect(), c.dot);
            EXPECT_EQ(records[1].line, QLineF(c.centre.x(), c.centre.y() - 20, c.centre.x(), c.centre.y() + 20));
            EXPECT_EQ(records[2].line, QLineF(c.centre.x() - 20, c.centre.y(), c.centre.x() + 20, c.centre.y()));
            EXPECT_EQ(records[1].pen.color(), QColor(Qt::black));
        }
    }
}

TEST_F(Base2DViewTest, TraceImageIsCentredOnThePlanOriginAtItsScale)
{
    struct Case {
        bool shown;
        bool image;
        float sx;
        float sy;
        float zoom;
        QRectF where;  // empty: not drawn
    };
    const Case cases[] = {
        {true, true, 1.0f, 1.0f, 1.0f, {-20, -10, 40, 20}},
        {true, true, 2.0f, 0.5f, 1.5f, {-60, -8, 120, 15}},  // 7.5 rounds to 8
        {false, true, 1.0f, 1.0f, 1.0f, {}},
        {true, false, 1.0f, 1.0f, 1.0f, {}},
    };
    settings->showGrid = 0;
    view->setShouldDrawViewPoint(false);
    for (const Case& c : cases) {
        traceShell.image = c.image ? QImage(40, 20, QImage::Format_RGB32) : QImage();
        traceShell.offerNull = !c.image;  // a picture that is not valid
        settings->traceImageVisible = c.shown ? 1 : 0;
        settings->traceImageScaleH = c.sx;
        settings->traceImageScaleV = c.sy;
        settings->zoom = c.zoom;
        device.Clear();
        view->doDraw3DWithFlags(&dirty_, 1);
        std::vector<QRectF> images;
        for (const PaintRecord& r : device.records()) {
            if (r.kind == PaintRecord::Kind::kImage)
                images.push_back(r.rect);
        }
        if (c.where.isNull()) {
            EXPECT_TRUE(images.empty());
        } else {
            EXPECT_EQ(images, std::vector<QRectF>{c.where});
        }
    }
}

TEST_F(Base2DViewTest, DisplayPutsTheBoundsOriginAtThePaintersOrigin)
{
    view->setBoundsOrigin(QPointF(-600, -450));
    const QRectF whole = view->bounds();
    EXPECT_EQ(whole, QRectF(-600, -450, 1200, 900));
    // The base view paints its rectangle white.
    QImage image(1200, 900, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    view->displayRectInPainter(&painter, QRectF(-600, -450, 600, 450));
    painter.end();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(599, 449), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(600, 450), QColor(Qt::black));
    EXPECT_TRUE(view->isOpaque());
    EXPECT_TRUE(view->isFlipped());
}

}  // namespace
