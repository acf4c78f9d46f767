// Deck, path and sprinkler labels, the fills of exterior walls and curved
// regions, the foundation outline while walls are drawn, and plant symbols.

#include "engine/model/edit_state.h"
#include "engine/model/units.h"
#include "engine/plan/plan_drawing.h"

#include <QImage>
#include "engine/plan/plan_symbols.h"
#include "engine/plan/plan_text.h"
#include "tests/engine/plan/symbol_fixture.h"

namespace {

class SiteSymbolsTest : public SymbolTest {
protected:
    void SetUp() override
    {
        SymbolTest::SetUp();
        settings->interiorFillColor = {65535, 0, 0};
        settings->foundationPlanColor = {0, 65535, 0};
        settings->inactiveFloorColor = {0, 0, 65535};
    }
    // A closed exterior wall loop around (50..150, 50..150).
    Objex* ExteriorLoop(Layer* layer = nullptr)
    {
        Objex* wall = OnLayer(kWallObj, {At(50, 50), At(150, 50), At(150, 150), At(50, 150)}, true, layer);
        wall->subtype = kExteriorWallSubtype;
        wall->planBits = 2;
        return wall;
    }
    std::vector<PaintRecord> PathsIn(const QColor& color, bool filled)
    {
        std::vector<PaintRecord> found;
        for (const PaintRecord& r : Paths()) {
            if (filled ? r.brush.color() == color && r.brush.style() == Qt::SolidPattern
                       : r.pen.color() == color && r.brush.style() == Qt::NoBrush)
                found.push_back(r);
        }
        return found;
    }
    // Where a label drawn straight at (x, z) lands.
    QRectF LabelAt(const char* text, float x, float z)
    {
        const size_t before = texts->texts.size();
        DrawNormalText(text, x, z, 0.0f);
        const QRectF rect = texts->texts.at(before).rect;
        texts->texts.pop_back();
        return rect;
    }
};

TEST_F(SiteSymbolsTest, SprinklerLabelAndRadiusReadout)
{
    Objex* sprinkler = Loose(kSprinklerObj, {At(100, 100), At(160, 100)});
    sprinkler->param1 = 90.0f;
    DrawSprinkler(sprinkler);
    const std::vector<std::string> drawn = TextStrings();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].substr(drawn[0].size() - 2), " R");
    EXPECT_NE(drawn[1].find(" Sprinkler"), std::string::npos);
    EXPECT_EQ(texts->texts[1].rect, LabelAt(drawn[1].c_str(), 160.0f, 85.0f));

    // Paths and sprinklers give no readouts while dimensions are off.
    texts->texts.clear();
    settings->showDimensions = 0;
    DrawSprinkler(sprinkler);
    Objex* figure = Loose(kOpenPolygonObj, {At(0, 0), At(50, 0), At(100, 0)});
    Objex* path = Loose(kPathwayObj, {At(0, 0), At(100, 0)});
    path->typeData = figure;
    DrawPath(path);
    EXPECT_TRUE(texts->texts.empty());
    settings->showDimensions = 1;
    DrawPath(path);
    EXPECT_EQ(texts->texts.size(), 1u);
    path->typeData = nullptr;
}

TEST_F(SiteSymbolsTest, DeckLabelSitsAtTheMiddleOfItsBounds)
{
    Objex* deck = Loose(kDeckObj, {At(0, 0), At(200, 0), At(200, 100)}, true);
    deck->bounds3D.floatLeft = 0.0f;
    deck->bounds3D.floatRight = 200.0f;
    deck->bounds3D.floatBack = 0.0f;
    deck->bounds3D.floatFront = 100.0f;
    DrawDeck(deck);
    ASSERT_EQ(TextStrings(), (std::vector<std::string>{"DECK"}));
    EXPECT_EQ(texts->texts[0].rect, LabelAt("DECK", 100.0f, 50.0f));
}

TEST_F(SiteSymbolsTest, ExteriorWallsOfTheCurrentLayerAreFilledAndOutlined)
{
    const QColor interior = PlanColorFromRGB(settings->interiorFillColor);
    const QColor foundation = PlanColorFromRGB(settings->foundationPlanColor);
    Layer* other = CreateLayer("Other", 1, 0, nullptr);
    AppendLayerToDocument(other);
    ExteriorLoop(other);
    FillAllExteriorPerimeterSpaces(doc->itsCurLayer);
    gCurTool = kExteriorWallTool;
    DrawAllFoundationPerimeters(doc->itsLayers);
    EXPECT_TRUE(Paths().empty());

    ExteriorLoop();
    FillAllExteriorPerimeterSpaces(doc->itsCurLayer);
    const std::vector<PaintRecord> fills = PathsIn(interior, true);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].path.boundingRect(), QRectF(50, 50, 100, 100));

    const struct {
        int16_t tool;
        bool outlined;
    } tools[] = {{kExteriorWallTool, true}, {kExteriorWallEntryTool, true}, {0, false}};
    for (const auto& t : tools) {
        device.Clear();
        gCurTool = t.tool;
        DrawAllFoundationPerimeters(doc->itsLayers);
        EXPECT_EQ(!PathsIn(foundation, false).empty(), t.outlined) << t.tool;
    }
    gCurTool = 0;
}

TEST_F(SiteSymbolsTest, CurvedRegionIsFlattenedOnACopy)
{
    Objex* deck = OnLayer(kDeckObj, {PointSpec{{0, 0, 0}, {}, {0, 0, 200}, 0, 0}, At(200, 0), At(200, 200)}, true);
    const RGBColor fill{65535, 0, 0};
    const RGBColor stroke{};
    Draw2DCurvedFillRegion(deck, 5, 0, &stroke, &fill, 0);
    const std::vector<PaintRecord> fills = PathsIn(PlanColorFromRGB(fill), true);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_GT(fills[0].path.elementCount(), 5);  // the curve became many straight steps
    EXPECT_EQ(deck->pointCount, 3);
    EXPECT_EQ(deck->next, nullptr);  // the copy did not stay on the layer
}

TEST_F(SiteSymbolsTest, PlantIsACircleWithSixSpokes)
{
    const struct {
        float zoom;
        float width;
    } cases[] = {{1.0f, 100.0f}, {2.0f, 100.0f}, {1.0f, 0.0f}};
    for (const auto& c : cases) {
        device.Clear();
        settings->zoom = c.zoom;
        Objex* plant = Loose(kPlantObj, {At(100, 100), At(100 + c.width, 100), At(100 + c.width, 100 + c.width)});
        DrawPlant(plant, nullptr, 0, nullptr);
        const std::vector<PaintRecord> paths = Paths();
        if (c.width == 0.0f) {
            // Coinciding points: at most a point-sized mark, which the painter may drop.
            for (const PaintRecord& r : paths)
                EXPECT_LE(r.path.boundingRect().width(), 1.0);
            continue;
        }
        ASSERT_EQ(paths.size(), 1u) << c.zoom << " " << c.width;
        EXPECT_EQ(Segments(paths[0].path).size(), 6u);
        const double r = std::trunc(ZoomF(c.width * 0.5f * 0.8f) + 0.5f);
        const float centre = ZoomF(100 + c.width * 0.5f);
        // The spokes are the first twelve elements; the circle's curve follows.
        QPolygonF circle;
        for (int i = 12; i < paths[0].path.elementCount(); ++i)
            circle << QPointF(paths[0].path.elementAt(i));
        ASSERT_FALSE(circle.isEmpty());
        EXPECT_EQ(circle.boundingRect().width(), 2 * r) << c.zoom;
        EXPECT_NEAR(circle.boundingRect().center().x(), centre, 1.0);
        EXPECT_EQ(paths[0].pen.color(), PlanStrokeColor());
    }
}

TEST_F(SiteSymbolsTest, PixelsOfTheInteriorFillAndOfAPlant)
{
    ExteriorLoop();
    Objex* plant = OnLayer(kPlantObj, {At(300, 100), At(400, 100), At(400, 200), At(300, 200)}, true);
    plant->planBits = 2;
    settings->showGrid = 0;
    settings->floorPlanColor = {0, 0, 65535};
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter onImage(&image);
        ScopedPlanPainter use(&onImage);
        const QRectF all(0, 0, 600, 400);
        view->draw3DWithFlags(&all, 1);
    }
    EXPECT_EQ(image.pixelColor(100, 100), PlanColorFromRGB(settings->interiorFillColor));
    // The circle of radius 0.8 h = 40 about (350, 150), in the plant's plan
    // colour, looked for at 15 degrees, between two spokes.
    QColor plantColor;
    for (int dx = -1; dx <= 1 && !plantColor.isValid(); ++dx) {
        for (int dy = -1; dy <= 1 && !plantColor.isValid(); ++dy) {
            const QColor c = image.pixelColor(389 + dx, 140 + dy);
            if (c != QColor(Qt::white))
                plantColor = c;
        }
    }
    EXPECT_EQ(image.pixelColor(375, 140), QColor(Qt::white));  // inside, off the spokes
    RGBColor expected;
    GetObjectPlanColor(plant, &expected);
    EXPECT_EQ(plantColor, PlanColorFromRGB(expected));
}

}  // namespace
