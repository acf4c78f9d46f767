// 2D detail shapes: filled shapes keep their path, previews go to the
// transform element, open shapes are stroked, and curves step by the zoom.

#include "engine/model/transform_previews.h"
#include "engine/model/units.h"
#include "engine/plan/detail_objects.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/plan_text.h"
#include "tests/engine/plan/symbol_fixture.h"
#include "tools/solidane/replacements.h"

#include <optional>

namespace {

class DetailObjectsTest : public SymbolTest {
protected:
    Objex* Shape(bool closed, int16_t fillPattern)
    {
        Objex* shape = Loose(kDetailShapeObj, {At(10, 10), At(110, 10), At(110, 60), At(10, 60)}, closed);
        shape->subtype = 1;
        shape->fillPattern = fillPattern;
        shape->planBits = 2;
        return shape;
    }
};

TEST_F(DetailObjectsTest, ClosedShapeWithAPatternIsFilledAndKeepsItsPath)
{
    Objex* shape = Shape(true, 2);
    ApplePortDrawDetailObject(shape, kDrawAll, nullptr);
    ASSERT_NE(shape->pathObject, nullptr);
    EXPECT_EQ(shape->pathObject->boundingRect(), QRectF(10, 10, 100, 50));
    EXPECT_TRUE(shape->pathObject->contains(QPointF(50, 30)));
    EXPECT_EQ(gPolyPtCount, 0);
    EXPECT_EQ(gPolyHappening, 0);
    bool filled = false;
    for (const PaintRecord& r : Paths())
        filled = filled || (r.brush.style() != Qt::NoBrush && r.path.boundingRect() == QRectF(10, 10, 100, 50));
    EXPECT_TRUE(filled);

    // An open polyline with a pattern is stroked and keeps nothing.
    device.Clear();
    Objex* open = Shape(false, 2);
    ApplePortDrawDetailObject(open, kDrawAll, nullptr);
    EXPECT_EQ(open->pathObject, nullptr);
    const std::vector<PaintRecord> paths = Paths();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].brush.style(), Qt::NoBrush);
    EXPECT_EQ(paths[0].path.elementCount(), 4);  // one polyline, not closed
}

TEST_F(DetailObjectsTest, MovePreviewGoesToTheTransformElementUnfilled)
{
    Objex* shape = Shape(true, 2);
    ApplePortDrawDetailObject(shape, kDrawAll, nullptr);
    ASSERT_NE(shape->pathObject, nullptr);
    device.Clear();

    engine->addDynamicTransformElement(std::make_unique<QDVDynamicTransformElement>());
    TransformPreview move;
    move.dragStart = {0, 0, 0};
    move.dragCurrent = {20, 0, 5};
    {
        ScopedGlobal<uint8_t> previewing(gTransformationDrawing, 1);
        ApplePortDrawDetailObject(shape, kDrawAll | kPreviewMove, &move);
    }
    EXPECT_TRUE(Paths().empty());
    const QPainterPath& moved = engine->activeTransformElement()->path().path;
    EXPECT_EQ(moved.boundingRect(), QRectF(30, 15, 100, 50));
    EXPECT_NE(shape->pathObject, nullptr);  // the preview leaves the kept path alone
}

TEST_F(DetailObjectsTest, CurveStepFollowsTheZoomedResolution)
{
    const struct {
        float zoom;
        int16_t resolution;
        float step;
    } cases[] = {{1.0f, 10, 0.1f}, {3.0f, 10, 0.05f}, {1.0f, 5, 0.125f}, {2.0f, 10, 0.05f}, {1.5f, 10, 1.0f / 15}};
    for (const auto& c : cases) {
        settings->zoom = c.zoom;
        EXPECT_FLOAT_EQ(DetailCurveStep(c.resolution), c.step) << c.zoom << " " << c.resolution;
    }
    // A curved segment at step 0.1 becomes eleven lines (t up to 1.01).
    settings->zoom = 1.0f;
    settings->splineSteps = 10;
    Objex* curve = Loose(kDetailShapeObj, {PointSpec{{0, 0, 0}, {}, {100, 0, 0}, 0, 0}, PointSpec{{100, 0, 100}, {0, 0, 100}, {}, 0, 0}});
    curve->subtype = 2;
    curve->planBits = 2;
    ApplePortDrawDetailObject(curve, kDrawAll, nullptr);
    const std::vector<PaintRecord> paths = Paths();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].path.elementCount(), 11);
}

TEST_F(DetailObjectsTest, PlantsAndDetailShapesKeepTo16BitsOnlyInTheHost)
{
    // Far out at x = 40000: the host clamps to 32767, the model template tool
    // keeps the whole value. The plant (half width 40 about (40000, 140))
    // spans z 104 to 176 with its spokes; in the host its spokes collapse onto
    // x = 32767 and its circle of radius 32 stands around that.
    const struct {
        bool wide;
        QRectF shape;
        QRectF plant;
    } cases[] = {
        {false, QRectF(QPointF(32767, 10), QPointF(32767, 60)), QRectF(QPointF(32735, 104), QPointF(32799, 176))},
        {true, QRectF(QPointF(39990, 10), QPointF(40010, 60)), QRectF(QPointF(39960, 104), QPointF(40040, 176))},
    };
    for (const auto& c : cases) {
        std::optional<ScopedReplacement<int32_t(float)>> wide;
        if (c.wide)
            wide.emplace(RoundDimensionCoordinate, &RoundDimensionCoordinateTo32Bits);
        device.Clear();
        Objex* shape = Loose(kDetailShapeObj, {At(39990, 10), At(40010, 10), At(40010, 60)});
        shape->subtype = 1;
        shape->planBits = 2;
        ApplePortDrawDetailObject(shape, kDrawAll, nullptr);
        std::vector<PaintRecord> paths = Paths();
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0].path.boundingRect(), c.shape) << c.wide;

        device.Clear();
        DrawPlant(Loose(kPlantObj, {At(39960, 100), At(40040, 100), At(40040, 180)}), nullptr, 0, nullptr);
        paths = Paths();
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0].path.boundingRect(), c.plant) << c.wide;
    }
}

}  // namespace
