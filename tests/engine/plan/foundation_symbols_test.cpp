// Foundation slopes, beams, strands and piers, air ducts and staircases: their
// marks, labels and where the labels stand.

#include "engine/model/bounds.h"
#include "engine/model/lines.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/plan_symbols.h"
#include "tests/engine/plan/symbol_fixture.h"

#include <cmath>

namespace {

class FoundationSymbolsTest : public SymbolTest {
protected:
    Objex* Stair(float totalRise, float riserHeight, int32_t subtype = 800,
                 std::initializer_list<PointSpec> points = {At(100, 100), At(100, 300)})
    {
        Objex* stair = Loose(kStaircaseObj, points);
        stair->subtype = subtype;
        stair->param1 = 36.0f;
        stair->param2 = riserHeight;
        stair->param3 = 11.0f;
        stair->param5 = totalRise;
        return stair;
    }
    Objex* Duct(float width, float depth)
    {
        Objex* duct = Loose(kAirDuctObj, {At(0, 100), At(200, 100)});
        duct->param3 = width;
        duct->param4 = depth;
        return duct;
    }
};

TEST_F(FoundationSymbolsTest, StairRiserCountTruncatesAndNeverDividesByZero)
{
    const struct {
        float totalRise;
        float riserHeight;
        const char* count;
    } cases[] = {
        {110.0f, 7.5f, "14R x "},  // 14.67 truncated
        {110.0f, 0.0f, "1R x "},   // no riser height
        {5.0f, 7.5f, "1R x "},     // less than one riser
        {105.0f, 7.5f, "14R x "},  // exactly 14
    };
    for (const auto& c : cases) {
        texts->texts.clear();
        DrawStaircase(Stair(c.totalRise, c.riserHeight));
        const std::vector<std::string> drawn = TextStrings();
        ASSERT_EQ(drawn.size(), 3u) << c.totalRise << " / " << c.riserHeight;
        EXPECT_EQ(drawn[0], Readout(36.0f) + "W");
        EXPECT_EQ(drawn[1], c.count + Readout(11.0f) + "T");
        EXPECT_EQ(drawn[2], "Up");
    }
}

TEST_F(FoundationSymbolsTest, StraightStairArrowPointsUpFromItsFirstPoint)
{
    DrawStaircase(Stair(110.0f, 7.5f));
    // u points from P2 back out of P1 (toward -z): the arrow runs into the stair.
    EXPECT_EQ(StrokedSegments(false), (std::vector<QLineF>{QLineF(100, 127, 100, 154)}));

    device.Clear();
    texts->texts.clear();
    settings->showDimensions = 0;
    DrawStaircase(Stair(110.0f, 7.5f));
    EXPECT_TRUE(texts->texts.empty());
    EXPECT_TRUE(Paths().empty());
}

TEST_F(FoundationSymbolsTest, CurvedStairTakesItsDirectionNearItsStart)
{
    const PointSpec first{{0, 0, 0}, {}, {0, 0, 600}, 0, 0};
    const PointSpec second{{300, 0, 300}, {600, 0, 0}, {}, 0, 0};
    const struct {
        int16_t resolution;
        float t;
    } cases[] = {{10, 1.0f / 60.0f}, {0, 1.0f / 6.0f}, {-4, 1.0f / 6.0f}};
    for (const auto& c : cases) {
        device.Clear();
        settings->splineSteps = c.resolution;
        Objex* stair = Stair(110.0f, 7.5f, 801, {first, second});
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        GetSplineCoordinate(stair->firstPoint, stair->firstPoint->next, c.t, &x, &y, &z);
        float ignored = 0.0f;
        const float u = GetLineLengthAndAngle(x, z, 0.0f, 0.0f, &ignored);
        float dx = 0.0f;
        float dz = 0.0f;
        GetPointFromLengthAndAngle(u, -27.0f, &dx, &dz);
        DrawStaircase(stair);
        const std::vector<QLineF> arrow = StrokedSegments(false);
        ASSERT_EQ(arrow.size(), 1u) << c.resolution;
        EXPECT_TRUE(Near(arrow[0].p1(), QPointF(dx, dz))) << c.resolution << " " << arrow[0].p1().x() << ","
                                                          << arrow[0].p1().y();
    }
}

TEST_F(FoundationSymbolsTest, DuctFlowShaftFollowsTheMeasurementSystem)
{
    const struct {
        int16_t system;
        double shaft;
    } cases[] = {{kUnitSystemImperial, 25.0 / 1.5}, {kUnitSystemMetric, 55.0 / 1.5}};
    for (const auto& c : cases) {
        device.Clear();
        settings->unitSystem = c.system;
        DrawHVACDuct(Duct(12.0f, 6.0f));
        const std::vector<QLineF> shaft = StrokedSegments(false);
        ASSERT_EQ(shaft.size(), 1u);
        EXPECT_NEAR(shaft[0].length(), c.shaft, 1.0);
        EXPECT_EQ(shaft[0].p2(), QPointF(200, 100));
        EXPECT_EQ(StrokedSegments(true).size(), 4u);  // the dashed outline
    }
}

TEST_F(FoundationSymbolsTest, DuctLengthTextStaysBesideTheDuctInMetricDocuments)
{
    texts->metrics = QSizeF(40, 10);
    auto lengthTextCentre = [&]() {
        for (const DrawnText& t : texts->texts) {
            if (t.text.find('x') == std::string::npos)
                return t.rect.center();
        }
        return QPointF(-1e6, -1e6);
    };
    DrawHVACDuct(Duct(12.0f, 6.0f));
    const QPointF imperial = lengthTextCentre();
    EXPECT_EQ(texts->texts.size(), 2u);

    // The same 12 inches in a centimetre document.
    texts->texts.clear();
    settings->unitSystem = kUnitSystemMetric;
    settings->worldUnitCode = 6;
    DrawHVACDuct(Duct(30.48f, 15.24f));
    EXPECT_TRUE(Near(lengthTextCentre(), imperial)) << lengthTextCentre().y() << " vs " << imperial.y();

    texts->texts.clear();
    settings->showDimensions = 0;
    DrawHVACDuct(Duct(12.0f, 6.0f));
    EXPECT_TRUE(texts->texts.empty());
}

TEST_F(FoundationSymbolsTest, PierIsReSquaredAroundItsOldCentre)
{
    Objex* pier = Loose(kPierObj, {At(90, 90), At(110, 90), At(110, 110), At(90, 110)}, true);
    pier->param1 = 40.0f;  // was drawn at 20
    DrawFoundationPier(pier);
    const float expected[4][2] = {{80, 80}, {120, 80}, {120, 120}, {80, 120}};
    int i = 0;
    for (const Poinz* p = pier->firstPoint; p; p = p->next, ++i) {
        EXPECT_EQ(p->position.x, expected[i][0]) << i;
        EXPECT_EQ(p->position.z, expected[i][1]) << i;
    }
    EXPECT_EQ(pier->bounds.floatLeft, 80.0f);
    EXPECT_EQ(pier->bounds.floatRight, 120.0f);
    EXPECT_EQ(pier->bounds3D.floatFront, 120.0f);
    const std::vector<PaintRecord> paths = Paths();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].path.boundingRect(), QRectF(80, 80, 40, 40));
    EXPECT_EQ(TextStrings(), (std::vector<std::string>{Readout(40.0f) + " DIA"}));

    // A first point already on the square's left keeps every point.
    Objex* kept = Loose(kPierObj, {At(80, 80), At(999, 5), At(120, 120), At(3, 4)}, true);
    kept->param1 = 40.0f;
    DrawFoundationPier(kept);
    EXPECT_EQ(kept->firstPoint->next->position.x, 999.0f);
    EXPECT_EQ(kept->firstPoint->next->next->next->position.z, 4.0f);
}

TEST_F(FoundationSymbolsTest, BeamOutlineIsDashedAndLabelledWhenDimensionsShow)
{
    for (uint8_t show : {1, 0}) {
        device.Clear();
        texts->texts.clear();
        settings->showDimensions = show;
        Objex* beam = Loose(kStiffenerBeamObj, {At(0, 100), At(200, 100)});
        beam->param3 = 24.0f;
        beam->param4 = 10.0f;
        DrawFoundationBeam(beam);
        const std::vector<QLineF> outline = StrokedSegments(true);
        ASSERT_EQ(outline.size(), 4u);
        EXPECT_EQ(std::abs(outline[0].p1().y() - outline[1].p1().y()), 10.0);
        const std::vector<std::string> drawn = TextStrings();
        if (show) {
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_NE(drawn[0].find("L, " + Readout(10.0f) + " W, " + Readout(24.0f) + " D"), std::string::npos)
                << drawn[0];
        } else {
            EXPECT_TRUE(drawn.empty());
        }
    }
}

TEST_F(FoundationSymbolsTest, SlopeHeadAndStrandTick)
{
    DrawFoundationSlope(Loose(kFoundationSlopeObj, {At(0, 100), At(200, 100)}));
    const std::vector<QLineF> lines = DrawnLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], QLineF(200, 100, 0, 100));
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(lines[i].p1(), QPointF(200, 100));
        EXPECT_NEAR(lines[i].length(), 50.0, 1.0);
        EXPECT_NEAR(std::abs(lines[i].angleTo(lines[0]) - 180.0), 150.0, 1.0);
    }
    EXPECT_EQ(TextStrings(), (std::vector<std::string>{"Slope"}));

    device.Clear();
    DrawFoundationTensionCable(Loose(kStrandObj, {At(0, 100), At(200, 100)}));
    const std::vector<QLineF> strand = StrokedSegments(false);
    ASSERT_EQ(strand.size(), 2u);
    EXPECT_EQ(strand[0].length(), 10.0);
    EXPECT_EQ(strand[1], QLineF(0, 100, 200, 100));
}

TEST_F(FoundationSymbolsTest, StairBarbsShowOnlyInTheOverlay)
{
    Objex* stair = Stair(110.0f, 7.5f);
    DrawStairArrowhead(stair, 100, 100, 100, 300);
    EXPECT_TRUE(Paths().empty());
    EXPECT_TRUE(DrawnLines().empty());

    engine->setActivePath(1);
    {
        ScopedGlobal<uint8_t> dragging(gDynamicDrawing, 1);
        DrawStairArrowhead(stair, 100, 100, 100, 300);
    }
    const std::vector<QLineF> barbs = ActiveSegments(*engine);
    ASSERT_EQ(barbs.size(), 2u);
    for (const QLineF& barb : barbs) {
        EXPECT_EQ(barb.p1(), QPointF(100, 100));
        EXPECT_NEAR(barb.length(), 50.0, 1.0);
    }
}

}  // namespace
