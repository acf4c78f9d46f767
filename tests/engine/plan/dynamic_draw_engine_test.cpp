#include "engine/plan/hatch_patterns.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/line_primitives.h"
#include "tests/engine/plan/plan_view_fixture.h"

#include <cmath>
#include <cstring>

namespace {

class DynamicDrawEngineTest : public PlanViewTest {
protected:
    void SetUp() override
    {
        PlanViewTest::SetUp();
        // One world inch is one view unit.
        settings->drawingScale = 72.0f;
        settings->worldUnitCode = 1;
        planShell.overlay = &overlay;
    }

    // The overlay alone, drawn into a white image.
    QImage Stroked(const QSize& size = QSize(120, 120))
    {
        return Picture(size, [this] { overlay.strokeAllPaths(); });
    }

    static std::vector<QPointF> Points(const QPainterPath& path)
    {
        std::vector<QPointF> points;
        for (int i = 0; i < path.elementCount(); ++i)
            points.emplace_back(path.elementAt(i));
        return points;
    }

    QDVDynamicDrawEngine overlay;
    const LOGFONT font{};
    const QRectF textRect{10, 10, 40, 12};
};

TEST_F(DynamicDrawEngineTest, PathNumbersAndMethodsOutOfRangeChangeNothing)
{
    overlay.setActivePath(1);
    EXPECT_EQ(overlay.activePathID(), 1);
    for (int16_t path : {2, -1, 0}) {
        overlay.setActivePath(1);
        overlay.setActivePath(path);
        EXPECT_EQ(overlay.activePathID(), 0) << path;
    }

    overlay.setDrawMethodForPath(2, 0);
    overlay.setDrawMethodForPath(3, 0);
    overlay.setDrawMethodForPath(-1, 0);
    overlay.setDrawMethodForPath(1, 2);
    EXPECT_EQ(overlay.drawMethodForPath(0), 2);
    EXPECT_EQ(overlay.drawMethodForPath(1), 0);

    overlay.setLineWidthForPathLineWidth(5, 9.0f);
    overlay.setDeviceRedGreenBlueAlphaForPath(0, 0, 1, 1, -3);
    overlay.closePath(7);
    EXPECT_EQ(overlay.pathFor(0)->lineWidth, 1.0f);
    EXPECT_EQ(overlay.strokeColorForPath(1), QColor(Qt::red));
    EXPECT_TRUE(overlay.isPathEmpty(5));
    EXPECT_EQ(overlay.boundsForPath(5), QRectF());
    EXPECT_EQ(overlay.pathFor(5), nullptr);
}

TEST_F(DynamicDrawEngineTest, EmptinessLooksAtPathsAndLabelShapesOnly)
{
    EXPECT_TRUE(overlay.areAllPathsEmpty());
    EXPECT_EQ(overlay.boundsForAllPaths(), QRectF());

    // Transform elements leave it empty: the handles are still drawn.
    overlay.addDynamicTransformElement(std::make_unique<QDVDynamicTransformElement>())
        ->appendPathWithLineFromPoint({0, 0}, {50, 50});
    EXPECT_TRUE(overlay.areAllPathsEmpty());
    EXPECT_EQ(overlay.addDynamicTransformElement(nullptr), nullptr);
    EXPECT_EQ(overlay.dynamicTransformArray().size(), 1u);

    // A label without a backing shape holds something, yet has no bounds:
    // its text never enlarges them.
    overlay.addDynamicDimElement(std::make_unique<QDVDynamicDimElement>())
        ->initDynaimcDimElementTextRectStringFontInfo(&textRect, "12'", &font);
    EXPECT_FALSE(overlay.areAllPathsEmpty());
    EXPECT_FALSE(overlay.dynamicDimArray()[0]->isBackingPathEmpty());
    EXPECT_EQ(overlay.boundsForAllPaths(), QRectF());

    const FloatPoint corners[4] = {{100, 100}, {110, 100}, {110, 105}, {100, 105}};
    overlay.addDynamicDimElement(std::make_unique<QDVDynamicDimElement>())
        ->initDynamicDimElementTextRectStringFontInfoBackingPathPoints(&textRect, "3'", &font, corners);
    overlay.setActivePath(1);
    overlay.appendRectToActivePath(QRectF(10, 20, 30, 40));
    // A flat line adds nothing to the union.
    overlay.setActivePath(0);
    overlay.appendLineToActivePathWithStartPoint({0, 200}, {300, 200});
    EXPECT_EQ(overlay.boundsForAllPaths(), QRectF(10, 20, 100, 85));
    EXPECT_EQ(overlay.boundsForPath(0), QRectF(0, 200, 300, 0));
}

TEST_F(DynamicDrawEngineTest, AttributesOutliveTheShapesUntilReset)
{
    const float dash[2] = {4.0f, 2.0f};
    overlay.setActivePath(1);
    overlay.setActivePathLineWidth(3.0f);
    overlay.setActivePathLineDashCountPhase(dash, 2, 1.0f);
    overlay.setActivePathDeviceRedGreenBlueAlpha(0.0f, 0.0f, 1.0f, 1.0f);
    overlay.setActivePathFillDeviceRedGreenBlueAlpha(0.0f, 1.0f, 0.0f, 0.5f);
    overlay.setActivePathDrawMethod(2);
    overlay.appendOvalToActivePathWithBoundingRect(QRectF(0, 0, 10, 10));
    overlay.addDynamicTransformElement(std::make_unique<QDVDynamicTransformElement>());
    overlay.addDynamicDimElement(std::make_unique<QDVDynamicDimElement>());

    overlay.removePointsFromAllPaths();
    EXPECT_TRUE(overlay.isPathEmpty(1));
    EXPECT_TRUE(overlay.dynamicTransformArray().empty());
    EXPECT_TRUE(overlay.dynamicDimArray().empty());
    EXPECT_EQ(overlay.activeTransformElement(), nullptr);
    EXPECT_EQ(overlay.activePathID(), 1);
    EXPECT_EQ(overlay.pathFor(1)->lineWidth, 3.0f);
    EXPECT_EQ(overlay.pathFor(1)->dash, (std::vector<float>{4.0f, 2.0f}));
    EXPECT_EQ(overlay.strokeColorForPath(1), QColor(Qt::blue));
    EXPECT_EQ(overlay.drawMethodForPath(1), 2);

    overlay.activePathMoveToPoint({1, 1});
    overlay.resetAttributesForAllPaths();
    EXPECT_FALSE(overlay.isPathEmpty(1));
    EXPECT_EQ(overlay.activePathID(), 1);
    for (int16_t path : {0, 1}) {
        EXPECT_EQ(overlay.pathFor(path)->lineWidth, 1.0f);
        EXPECT_TRUE(overlay.pathFor(path)->dash.empty());
        EXPECT_EQ(overlay.strokeColorForPath(path), QColor::fromRgbF(1, 0, 0, 1));
        EXPECT_EQ(overlay.fillColorForPath(path), QColor::fromRgbF(1, 0, 0, 1));
        EXPECT_EQ(overlay.drawMethodForPath(path), 0);
    }
}

TEST_F(DynamicDrawEngineTest, DrawMethodsStrokeFillWithTheStrokeColourOrBoth)
{
    struct Case {
        int16_t method;
        QColor inside;
    };
    for (const Case& c : {Case{0, Qt::white}, Case{1, Qt::blue}, Case{2, Qt::green}}) {
        overlay.removePointsFromAllPaths();
        overlay.setDeviceRedGreenBlueAlphaForPath(0, 0, 1, 1, 0);
        overlay.setFillDeviceRedGreenBlueAlphaForPath(0, 1, 0, 1, 0);
        overlay.setDrawMethodForPath(c.method, 0);
        overlay.appendRectToActivePath(QRectF(20, 20, 60, 60));
        const QImage image = Stroked();
        EXPECT_EQ(image.pixelColor(50, 50), c.inside) << c.method;
        EXPECT_EQ(image.pixelColor(20, 50), QColor(Qt::blue)) << c.method;
        EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
    }
}

TEST_F(DynamicDrawEngineTest, LayersAreDrawnPathsLabelsThenTransformElements)
{
    // Each later layer covers the one before it at the centre.
    overlay.setDeviceRedGreenBlueAlphaForPath(0, 0, 1, 1, 0);
    overlay.setDrawMethodForPath(1, 0);
    overlay.appendRectToActivePath(QRectF(10, 10, 100, 100));
    overlay.setActivePath(1);
    overlay.setDeviceRedGreenBlueAlphaForPath(0, 1, 0, 1, 1);
    overlay.setDrawMethodForPath(1, 1);
    overlay.appendRectToActivePath(QRectF(20, 20, 80, 80));
    const FloatPoint mask[4] = {{30, 30}, {90, 30}, {90, 90}, {30, 90}};
    overlay.addDynamicDimElement(std::make_unique<QDVDynamicDimElement>())
        ->initDynamicDimElementTextRectStringFontInfoBackingPathPoints(&textRect, "7", &font, mask);
    auto element = std::make_unique<QDVDynamicTransformElement>();
    element->setFillPath(true);
    element->moveToPoint({40, 40});
    element->lineToPoint({80, 40});
    element->lineToPoint({80, 80});
    element->lineToPoint({40, 80});
    element->closePath();
    overlay.addDynamicTransformElement(std::move(element));
    const QImage image = Stroked();
    EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(25, 25), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(35, 35), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(60, 60), QColor(Qt::red));

    overlay.activeTransformElement()->setDrawUsingIndicatorColor(true);
    EXPECT_EQ(Stroked().pixelColor(60, 60), IndicatorColor());
}

TEST_F(DynamicDrawEngineTest, LabelsWithoutTextKeepNothing)
{
    const FloatPoint corners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    QDVDynamicDimElement* label = overlay.addDynamicDimElement(std::make_unique<QDVDynamicDimElement>());
    label->initDynaimcDimElementTextRectStringFontInfo(&textRect, "", &font);
    label->initDynamicDimElementTextRectStringFontInfoBackingPathPoints(&textRect, "", &font, corners);
    label->initDynamicDimElementTextRectStringFontInfoBackingPathPoints(&textRect, "5", &font, nullptr);
    label->initDynaimcDimElementTextRectStringFontInfo(&textRect, "5", nullptr);
    EXPECT_FALSE(label->dimensionText());
    EXPECT_FALSE(label->hasBackingPath());
    EXPECT_EQ(label->textRect(), QRectF());
    EXPECT_EQ(label->backingPathBounds(), QRectF());
    overlay.appendLineToActivePathWithStartPoint({0, 0}, {1, 0});
    overlay.removePointsFromPath(0);
    EXPECT_EQ(InkBounds(Stroked()), QRect());

    label->initDynaimcDimElementTextRectStringFontInfo(&textRect, "12'-6\"", &font);
    EXPECT_EQ(label->dimensionText(), "12'-6\"");
    EXPECT_EQ(label->textRect(), textRect);
}

TEST_F(DynamicDrawEngineTest, LabelTextIsRedOverItsWhiteMask)
{
    // The view's own overlay draws its labels' text with the view.
    LOGFONT labelFont;
    labelFont.lfHeight = -14;
    std::strcpy(labelFont.lfFaceName, "Arial");
    const QRectF where(20, 20, 80, 20);
    const FloatPoint mask[4] = {{10, 15}, {110, 15}, {110, 45}, {10, 45}};
    engine->setDeviceRedGreenBlueAlphaForPath(0, 0, 1, 1, 0);
    engine->setDrawMethodForPath(1, 0);
    engine->appendRectToActivePath(QRectF(0, 0, 120, 60));
    engine->addDynamicDimElement(std::make_unique<QDVDynamicDimElement>())
        ->initDynamicDimElementTextRectStringFontInfoBackingPathPoints(&where, "12'-6\"", &labelFont, mask);
    const QImage image = Picture(QSize(120, 60), [this] { engine->strokeAllPaths(); });
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(12, 17), QColor(Qt::white));
    // Text is smoothed: count the reddish ink.
    auto reddish = [&image](const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c != QColor(Qt::white) && c.red() > c.green() + 60 && c.red() > c.blue() + 60;
            }
        }
        return count;
    };
    EXPECT_GT(reddish(where.toRect()), 40);
    EXPECT_EQ(reddish(where.toRect()), reddish(image.rect()));

    // A free-standing overlay has no view to write with: the mask alone.
    overlay.addDynamicDimElement(std::make_unique<QDVDynamicDimElement>())
        ->initDynamicDimElementTextRectStringFontInfoBackingPathPoints(&where, "12'", &labelFont, mask);
    EXPECT_EQ(CountColor(Stroked(), Qt::red), 0);
}

TEST_F(DynamicDrawEngineTest, OutlinesArcsAndDashes)
{
    overlay.appendArcToActivePathWithCenterRadiusStartAngleEndAngleClockwise({50, 50}, 10, 0, 90, false);
    std::vector<QPointF> points = Points(overlay.pathFor(0)->path);
    EXPECT_EQ(points.front(), QPointF(60, 50));
    EXPECT_NEAR(points.back().x(), 50, 1e-4);
    EXPECT_NEAR(points.back().y(), 60, 1e-4);
    EXPECT_NEAR(overlay.boundsForPath(0).top(), 50, 1e-4);

    // The long way round; joined by a line to where the path was.
    overlay.removePointsFromAllPaths();
    overlay.activePathMoveToPoint({0, 0});
    overlay.appendArcToActivePathWithCenterRadiusStartAngleEndAngleClockwise({50, 50}, 10, 0, 90, true);
    points = Points(overlay.pathFor(0)->path);
    EXPECT_EQ(points[1], QPointF(60, 50));
    EXPECT_NEAR(overlay.boundsForPath(0).left(), 0, 1e-4);
    EXPECT_NEAR(overlay.boundsForPath(0).bottom(), 60, 1e-4);
    EXPECT_NEAR(overlay.boundsForPath(0).right(), 60, 1e-4);

    // A dash shows gaps along the stroke.
    overlay.removePointsFromAllPaths();
    const float dash[2] = {10.0f, 10.0f};
    overlay.setActivePathLineDashCountPhase(dash, 2, 0.0f);
    overlay.appendLineToActivePathWithStartPoint({0, 50}, {100, 50});
    const QImage dashed = Stroked();
    EXPECT_EQ(dashed.pixelColor(5, 50), QColor(Qt::red));
    EXPECT_EQ(dashed.pixelColor(15, 50), QColor(Qt::white));
    overlay.setActivePathLineDashCountPhase(dash, 0, 0.0f);
    EXPECT_EQ(Stroked().pixelColor(15, 50), QColor(Qt::red));
}

TEST_F(DynamicDrawEngineTest, ToolsWithoutFillColoursKeepOnlyStrokeAndFill)
{
    ScopedReplacement<bool()> noFills(DynamicDrawEngineKeepsFillColors, [] { return false; });
    overlay.setDrawMethodForPath(1, 0);
    overlay.setDrawMethodForPath(2, 0);
    EXPECT_EQ(overlay.drawMethodForPath(0), 1);
    overlay.setFillDeviceRedGreenBlueAlphaForPath(0, 1, 0, 1, 0);
    EXPECT_EQ(overlay.fillColorForPath(0), QColor(Qt::red));
    overlay.setDeviceRedGreenBlueAlphaForPath(0, 0, 1, 1, 0);
    overlay.resetAttributesForAllPaths();
    EXPECT_EQ(overlay.strokeColorForPath(0), QColor(Qt::red));
    EXPECT_EQ(overlay.drawMethodForPath(0), 0);
}

TEST_F(DynamicDrawEngineTest, TransformPreviewsTakeTheLineStyleOfTheirObject)
{
    Objex* wall = Loose(kWallObj, {});
    wall->penWidth = 6.0f;
    Objex* shape = Loose(kDetailShapeObj, {});
    shape->subtype = 3;
    shape->penWidth = 2.0f;
    shape->penStyle = 8;
    Objex* solid = Loose(kDetailShapeObj, {});
    solid->subtype = 3;
    solid->penWidth = 2.0f;
    Objex* other = Loose(kFloorObj, {});
    other->penWidth = 6.0f;
    StyleState expectedDash;
    LoadStyle(8, &expectedDash, 2.0f);
    ASSERT_GT(expectedDash.count, 0);

    for (float zoom : {1.0f, 2.0f}) {
        settings->zoom = zoom;
        QDVDynamicTransformElement element;
        element.setLineStyleForObject(wall);
        EXPECT_EQ(element.path().lineWidth, 6.0f * zoom);
        QDVDynamicTransformElement dashed;
        dashed.setLineStyleForObject(shape);
        EXPECT_EQ(dashed.path().lineWidth, 2.0f * zoom);
        LoadStyle(8, &expectedDash, 2.0f);
        EXPECT_EQ(dashed.path().dash,
                  std::vector<float>(expectedDash.lengths, expectedDash.lengths + expectedDash.count));
    }
    QDVDynamicTransformElement plain;
    plain.setLineStyleForObject(solid);
    EXPECT_TRUE(plain.path().dash.empty());
    QDVDynamicTransformElement untouched;
    untouched.setLineStyleForObject(other);
    untouched.setLineStyleForObject(nullptr);
    EXPECT_EQ(untouched.path().lineWidth, 1.0f);

    // The door and window tool draws shapes in the thinnest line.
    ScopedReplacement<float(const Objex*)> thinnest(TransformPreviewShapeLineWidth,
                                                     [](const Objex*) { return 0.0f; });
    QDVDynamicTransformElement thin;
    thin.setLineStyleForObject(shape);
    EXPECT_EQ(thin.path().lineWidth, 0.0f);
    EXPECT_FALSE(thin.path().dash.empty());
}

TEST_F(DynamicDrawEngineTest, WallOutlineIsClosedOnTheActivePath)
{
    overlay.setActivePath(1);
    DrawWall(nullptr, 0, 0, 0, 100, 0, 0, 10.0f, 0);
    const std::vector<QPointF> points = Points(overlay.pathFor(1)->path);
    // Rounded as the platform takes them: plus 0.5, truncated toward zero.
    EXPECT_EQ(points, (std::vector<QPointF>{{0, -4}, {100, -4}, {100, 5}, {0, 5}, {0, -4}}));
    // Its length dimension on the primary path, below the wall for side 0:
    // extension lines from 8 to 27 units off, the dimension line at 20, and
    // the length label.
    EXPECT_EQ(overlay.activePathID(), 0);
    EXPECT_EQ(ActiveSegments(overlay), (std::vector<QLineF>{QLineF(0, 8, 0, 27), QLineF(100, 8, 100, 27),
                                                            QLineF(0, 20, 100, 20)}));
    ASSERT_EQ(overlay.dynamicDimArray().size(), 1u);
    EXPECT_TRUE(overlay.dynamicDimArray()[0]->dimensionText().has_value());

    // No thickness: the outline folds onto the centre line.
    overlay.removePointsFromAllPaths();
    overlay.setActivePath(1);
    settings->zoom = 2.0f;
    DrawWall(nullptr, 10, 0, 10, 10, 0, 60, 0.0f, 1);
    EXPECT_EQ(overlay.boundsForPath(1), QRectF(20, 20, 0, 100));

    // Without a document or a view there is nothing to draw into.
    overlay.removePointsFromAllPaths();
    {
        ScopedGlobal<DocumentModel*> none(gCurDocument, nullptr);
        DrawWall(nullptr, 0, 0, 0, 100, 0, 0, 10.0f, 0);
    }
    planShell.overlay = nullptr;
    DrawWall(nullptr, 0, 0, 0, 100, 0, 0, 10.0f, 0);
    EXPECT_TRUE(overlay.areAllPathsEmpty());
}

TEST_F(DynamicDrawEngineTest, TrackerStagesEmptyTheOverlayAndNameWhatToRedraw)
{
    overlay.setActivePath(1);
    overlay.appendRectToActivePath(QRectF(10, 10, 20, 20));
    BeginOverlayStage();
    EXPECT_EQ(overlay.activePathID(), 0);
    EXPECT_TRUE(overlay.areAllPathsEmpty());

    gDynamicDrawing = 1;
    DrawLine(0, 0, 0, 50, 0, 40, 0, nullptr, nullptr, nullptr);
    gDynamicDrawing = 0;
    EXPECT_EQ(EndOverlayWithoutResult(), QRectF(-1, -1, 52, 42));
    EXPECT_TRUE(overlay.areAllPathsEmpty());
    EXPECT_EQ(EndOverlayWithoutResult(), std::nullopt);

    overlay.setActivePathLineWidth(4.0f);
    ResetOverlayAttributes();
    EXPECT_EQ(overlay.pathFor(0)->lineWidth, 1.0f);

    // Without a plan view every stage does nothing.
    planShell.overlay = nullptr;
    BeginOverlayStage();
    EXPECT_EQ(EndOverlayWithoutResult(), std::nullopt);
    ResetOverlayAttributes();
}

}  // namespace
