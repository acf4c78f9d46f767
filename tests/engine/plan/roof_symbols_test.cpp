// Roof plans by style, ceilings by kind, slope and terrain arrows and the
// elevation labels.

#include "engine/model/objects.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/plan_text.h"
#include "tests/engine/plan/symbol_fixture.h"

namespace {

class RoofSymbolsTest : public SymbolTest {
protected:
    // A 300 x 200 roof: P1 -> P4 runs 200 (h = 100), P1 -> P2 300.
    Objex* Roof(int32_t style)
    {
        Objex* roof = Loose(kRoofObj, {At(0, 0), At(300, 0), At(300, 200), At(0, 200)}, true);
        roof->textureID = style;
        roof->penWidth = 6.0f;  // 6 in 12
        return roof;
    }
    size_t TextsWith(const std::string& part) const
    {
        size_t n = 0;
        for (const DrawnText& t : texts->texts)
            n += t.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // The label that a plain DrawNormalText call puts at (x, z) at an angle.
    DrawnText Reference(const char* text, float x, float z, float degrees)
    {
        const size_t before = texts->texts.size();
        DrawNormalText(text, x, z, degrees);
        DrawnText drawn = texts->texts.at(before);
        texts->texts.pop_back();
        return drawn;
    }
};

TEST_F(RoofSymbolsTest, RoofStyleChoosesRidgeEndsEdgesAndArrows)
{
    const struct {
        int32_t style;
        size_t segments;  // of the roof's own path
        size_t arrows;
        QLineF ridge;
    } cases[] = {
        {1, 9, 4, {100, 100, 200, 100}}, {2, 9, 2, {0, 100, 300, 100}},  {3, 9, 3, {100, 100, 300, 100}},
        // -100 rounds to -99 (plus 0.5, truncated).
        {4, 8, 2, {-99, 100, 300, 100}}, {5, 8, 3, {-99, 100, 400, 100}}, {6, 7, 2, {-99, 100, 200, 100}},
        {0, 7, 0, {0, 100, 300, 100}},   {9, 7, 0, {0, 100, 300, 100}},
    };
    for (const auto& c : cases) {
        device.Clear();
        texts->texts.clear();
        DrawRoof(Roof(c.style), nullptr, kDrawAll, nullptr);
        const std::vector<QLineF> roof = StrokedSegments(false);
        ASSERT_EQ(roof.size(), c.segments) << c.style;
        EXPECT_EQ(roof.back(), c.ridge) << c.style;
        EXPECT_EQ(DrawnLines().size(), 3 * c.arrows) << c.style;  // shaft and two head strokes each
        EXPECT_EQ(TextsWith("RidgeHt="), 1u) << c.style;
    }
}

TEST_F(RoofSymbolsTest, RidgeLabelAndRunTexts)
{
    DrawRoof(Roof(1), nullptr, kDrawAll, nullptr);
    EXPECT_EQ(TextsWith(", RidgeHt=" + Readout(50.0f)), 1u);  // 6 / 12 x 100
    EXPECT_EQ(TextsWith("12"), 4u);

    texts->texts.clear();
    settings->unitSystem = kUnitSystemMetric;
    DrawRoof(Roof(1), nullptr, kDrawAll, nullptr);
    size_t runs = 0;
    for (const DrawnText& t : texts->texts)
        runs += t.text == "10" ? 1 : 0;
    EXPECT_EQ(runs, 4u);

    // Without automatic dimensions no length labels at all.
    texts->texts.clear();
    settings->showDimensions = 0;
    DrawRoof(Roof(1), nullptr, kDrawAll, nullptr);
    EXPECT_EQ(TextsWith("RidgeHt"), 0u);
    EXPECT_EQ(texts->texts.size(), 8u);  // the pitch and run of four arrows
}

TEST_F(RoofSymbolsTest, HipAndGableCeilingsLabelOnlyTheirRidge)
{
    const struct {
        int32_t kind;
        int32_t flags;
        size_t ridgeLabels;
        size_t arrows;
    } cases[] = {{kHipCeiling, 0, 1, 4}, {kGableCeiling, 0, 1, 2}, {kHipCeiling, 1, 0, 4}};
    for (const auto& c : cases) {
        device.Clear();
        texts->texts.clear();
        Objex* ceiling = Roof(0);
        ceiling->type = kCeilingObj;
        ceiling->subtype = c.kind;
        ceiling->optionFlags = c.flags;
        DrawHipGableCeiling(ceiling, nullptr, kDrawAll, nullptr);
        EXPECT_EQ(StrokedSegments(false).size(), 9u);
        EXPECT_EQ(TextsWith("RidgeHt=" + Readout(50.0f)), c.ridgeLabels) << c.kind << " " << c.flags;
        EXPECT_EQ(TextsWith(", RidgeHt"), 0u);
        EXPECT_EQ(texts->texts.size(), c.ridgeLabels + 2 * c.arrows);
    }
}

TEST_F(RoofSymbolsTest, SlopeArrowHeadAndTexts)
{
    Objex* arrow = Loose(kRoofArrowObj, {At(0, 100), At(100, 100)});
    arrow->penWidth = 4.0f;
    DrawRoofSlopeDirectionArrow(arrow);
    const std::vector<QLineF> lines = DrawnLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], QLineF(0, 100, 100, 100));
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(lines[i].p2(), QPointF(100, 100));
        EXPECT_NEAR(lines[i].length(), 30.0, 1.0);
    }
    EXPECT_EQ(texts->texts.size(), 2u);
    EXPECT_EQ(texts->texts[1].text, "12");
}

TEST_F(RoofSymbolsTest, BarrelBeamAndDomeCeilings)
{
    Objex* barrel = Roof(0);
    barrel->type = kCeilingObj;
    barrel->subtype = kBarrelCeiling;
    DrawCeilingBarrel(barrel);
    EXPECT_EQ(StrokedSegments(false).size(), 4u);
    EXPECT_EQ(StrokedSegments(true), (std::vector<QLineF>{QLineF(0, 100, 300, 100)}));
    barrel->param5 = 1.0f;
    device.Clear();
    DrawCeilingBarrel(barrel);
    EXPECT_EQ(StrokedSegments(true), (std::vector<QLineF>{QLineF(150, 0, 150, 200)}));
    EXPECT_EQ(TextsWith("Barrel Ceiling"), 2u);

    for (float arrowFlag : {0.0f, 1.0f}) {
        device.Clear();
        Objex* beam = Loose(kCeilingObj, {At(0, 100), At(200, 100)});
        beam->subtype = 182;
        beam->param4 = 12.0f;
        beam->param1 = arrowFlag;
        DrawCeilingBeam(beam);
        EXPECT_EQ(StrokedSegments(true).size(), 4u);
        EXPECT_EQ(DrawnLines().size(), arrowFlag != 0.0f ? 3u : 0u);
    }

    // A thin quadrilateral whose sides all point between 46 and 315 degrees
    // takes its label angle from P4 -> P3.
    texts->texts.clear();
    device.Clear();
    Objex* dome = Loose(kCeilingObj, {At(0, 0), At(20, -100), At(0, -200), At(-20, -100)}, true);
    dome->subtype = 181;
    DrawCeilingDome(dome, nullptr, kDrawAll, nullptr);
    EXPECT_EQ(StrokedSegments(true).size(), 4u);
    ASSERT_EQ(TextsWith("Dome Ceiling"), 1u);
    const DrawnText expected = Reference("Dome Ceiling", 0.0f, -100.0f, 78.690067f);
    EXPECT_EQ(texts->texts.back().rect, expected.rect);
    EXPECT_EQ(texts->texts.back().font.lfEscapement, expected.font.lfEscapement);
}

TEST_F(RoofSymbolsTest, SlantedTrayDrawsItsInnerOutlineDashed)
{
    const struct {
        float width;
        float slant;
        bool drawn;
    } cases[] = {{12.0f, 1.0f, true}, {0.0f, 1.0f, false}, {12.0f, 0.0f, false}};
    for (const auto& c : cases) {
        device.Clear();
        Objex* tray = OnLayer(kCeilingObj, {At(0, 0), At(200, 0), At(200, 100), At(0, 100)}, true);
        tray->subtype = 3;
        tray->planBits = 2;
        tray->param3 = c.width;
        tray->plantAge = c.slant;
        DrawSlantedTrayCeiling(tray, nullptr, kDrawAll, nullptr);
        const std::vector<PaintRecord> paths = Paths();
        ASSERT_EQ(paths.size(), c.drawn ? 1u : 0u) << c.width << " " << c.slant;
        if (c.drawn) {
            EXPECT_FALSE(paths[0].pen.dashPattern().isEmpty());
            EXPECT_EQ(paths[0].path.boundingRect(), QRectF(12, 12, 176, 76));
        }
        EXPECT_EQ(tray->next, nullptr);  // the temporary copies are gone
    }
}

TEST_F(RoofSymbolsTest, ContourLinesOnTheTerrainLayerAreLabelledAtEverySecondAndTheLastPoint)
{
    Layer* terrain = CreateLayer("Terrain", 1, 0, nullptr);
    AppendLayerToDocument(terrain);
    doc->itsTopoLayer = terrain;
    Objex* contour =
        OnLayer(kTopoLineObj, {At(0, 0), At(100, 0), At(200, 0), At(300, 0), At(400, 0)}, false, terrain);
    contour->penWidth = 36.0f;
    DrawObject(contour, nullptr, kDrawAll, nullptr);
    std::vector<QRectF> labels;
    for (const DrawnText& t : texts->texts) {
        if (t.text == Readout(36.0f))
            labels.push_back(t.rect);
    }
    ASSERT_EQ(labels.size(), 3u);
    texts->texts.clear();
    for (float x : {100.0f, 300.0f, 400.0f})
        ApplePortDrawPseudoDynamicText(Readout(36.0f).c_str(), x, 0.0f, 0.0f);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(labels[i], texts->texts[i].rect) << i;
    doc->itsTopoLayer = nullptr;
}

TEST_F(RoofSymbolsTest, TerrainArrowsAndElevationLabels)
{
    Objex* slope = Loose(kLotSlopeArrowObj, {At(0, 100), At(400, 100)});
    slope->firstPoint->startHeight = 5.0f;
    DrawTopoSlopeDirectionArrow(slope);
    EXPECT_EQ(DrawnLines().size(), 4u);
    EXPECT_EQ(TextsWith("Elevation=0"), 1u);
    EXPECT_EQ(TextsWith("Descent: 5\u00ba"), 1u);

    texts->texts.clear();
    device.Clear();
    slope->type = kSlopeLotSectionObj;
    DrawTopoMultiSlopeDirectionArrow(slope);
    EXPECT_EQ(DrawnLines().size(), 5u);
    EXPECT_EQ(texts->texts.size(), 3u);  // elevation, descent and length

    // Each elevation label answers only its own kind.
    texts->texts.clear();
    Objex* roof = Roof(1);
    roof->baseElevation = 96.0f;
    DrawCannedRoofPointElevation(roof, roof->firstPoint);
    DrawCannedRoofPointElevation(slope, slope->firstPoint);
    DrawTopoLineElevation(roof, roof->firstPoint);
    ASSERT_EQ(texts->texts.size(), 1u);
    EXPECT_EQ(texts->texts[0].text, "Elev: " + Readout(96.0f));

    // A roof panel point: its height from the data object, down when capped.
    Objex* data = Loose(kClosedPolygonObj, {At(0, 0), {{0, -24, 0}}, At(0, 0)});
    Objex* panel = Loose(kRoofPanelObj, {At(0, 0), At(10, 0), At(10, 10)});
    panel->typeData = data;
    panel->baseElevation = 96.0f;
    for (int16_t cap : {0, 1}) {
        texts->texts.clear();
        panel->capDirection = cap;
        DrawRoofPointElevation(panel, panel->firstPoint->next);
        ASSERT_EQ(texts->texts.size(), 1u);
        EXPECT_EQ(texts->texts[0].text, "Elev: " + Readout(cap ? 72.0f : 120.0f));
    }
    panel->typeData = nullptr;
}

}  // namespace
