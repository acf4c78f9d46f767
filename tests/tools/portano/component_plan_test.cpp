// The component tool's plan and document versions next to the host's: bare
// labels close to the outlines, white casing and panel areas, the narrow
// paper margin and the preview's lighting defaults.

#include "engine/model/doc_state.h"
#include "engine/model/readouts.h"
#include "engine/model/selection.h"
#include "engine/model/units.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/dimension_objects.h"
#include "engine/model/plan_display.h"
#include "engine/plan/plan_drawing.h"
#include "engine/plan/plan_symbols.h"
#include "engine/plan/plan_text.h"
#include "engine/render/navigation.h"
#include "engine/render/plan_driven_frames.h"
#include "tests/engine/plan/plan_view_fixture.h"
#include "tests/tools/portano/component_slots.h"
#include "tools/portano/component_outlines.h"
#include "tools/common/shared_versions.h"
#include "tools/portano/component_plan.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// The tests call host functions through replaceable slots: a plain call reaches the host's version
// until Install puts the tool's in its place. Many tests therefore take the host's result first,
// install, and repeat the same call to compare the two.
class ComponentPlanTest : public PlanViewTest {
protected:
    void TearDown() override
    {
        // Puts the slots back before the base tears down, so a version installed by one test does
        // not carry over into the next.
        RestoreComponentToolSlots();
        PlanViewTest::TearDown();
    }

    // More than two points make a closed outline. Subtype and ring count are left for the caller,
    // and the tests that draw a picture set both, as well as calling UpdateWindowGrill where a
    // band is wanted.
    Objex* Outline(std::initializer_list<Vector3> points, float kind, float penWidth)
    {
        Objex* shape = CreateObject(kDetailShapeObj, points.size() > 2, 1, RGBColor{}, RGBColor{}, penWidth, 0, 0,
                                    FloatRect{}, nullptr, nullptr, nullptr, doc->itsCurLayer, nullptr);
        shape->param4 = kind;
        // Puts the shape on the plans now shown; without a matching bit it could be left out of
        // the drawing.
        shape->planBits = settings->visiblePlans;
        for (const Vector3& p : points)
            AppendPointToObject(CreatePointAt(p.x, p.y, p.z, shape), shape);
        AppendObjectToLayer(shape, doc->itsCurLayer);
        return shape;
    }
};

// The short shapes have a first edge of 5 and move by half a unit, but not all the same way: the
// grill's label goes from -14 to -13.5, the two-point casing's from -8 to -8.5.
TEST_F(ComponentPlanTest, SegmentLabelsStandCloseToTheOutlines)
{
    struct Case {
        const char* what;
        Objex* shape;
        float offset;
    };
    Objex* grill = Outline({{0, 0, 0}, {0, 0, 20}}, kGrillComponent, 4.0f);
    Objex* shortGrill = Outline({{0, 0, 0}, {0, 0, 5}}, kGrillComponent, 4.0f);
    Objex* casing = Outline({{0, 0, 0}, {40, 0, 0}, {40, 0, 30}, {0, 0, 30}}, kWindowCasingComponent, 3.0f);
    Objex* twoPoint = Outline({{0, 0, 0}, {40, 0, 0}}, kDoorCasingComponent, 3.0f);
    Objex* shortTwoPoint = Outline({{0, 0, 0}, {5, 0, 0}}, kDoorCasingComponent, 3.0f);
    Objex* panel = Outline({{0, 0, 0}, {5, 0, 0}, {5, 0, 5}}, kPanelComponent, -1.0f);
    const Case cases[] = {
        {"grill", grill, -14.0f},  // its label at -4: 4 from the centre line
        {"short grill", shortGrill, -13.5f},
        {"casing", casing, -12.0f},
        {"two-point casing", twoPoint, -8.0f},
        {"short two-point casing", shortTwoPoint, -8.5f},
        {"short panel edge", panel, -11.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ComponentToolShapeSegmentDimensionOffset(c.shape, c.shape->firstPoint,
                                                                 c.shape->firstPoint->next),
                        c.offset)
            << c.what;
        // Nothing is installed here, so the slot still runs the host's version, which gives 5 for
        // each of these shapes whatever their kind or length.
        EXPECT_FLOAT_EQ(ShapeSegmentDimensionOffset(c.shape, c.shape->firstPoint, c.shape->firstPoint->next), 5.0f);
    }
}

TEST_F(ComponentPlanTest, CasingBandsFillWhiteAndGrillBandsSolid)
{
    const POINT square[] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    const RGBColor red{65535, 0, 0};
    const RGBColor blue{0, 0, 65535};
    // Calls through the slot, so the same helper shows the host's result before the install below
    // and the tool's after it.
    auto draw = [&](int16_t brush) {
        return Picture(QSize(60, 60), [&] {
            Base2DViewDraw2DPatternRegion(view.get(), square, 4, 5, brush, &red, &blue, -2);
        });
    };
    const QPoint inside(30, 30);
    // The host fills nothing for brushes 3 and 5.
    EXPECT_EQ(draw(3).pixel(inside), QColor(Qt::white).rgb());
    EXPECT_EQ(draw(5).pixel(inside), QColor(Qt::white).rgb());
    Base2DViewDraw2DPatternRegion.Install(&ComponentToolDraw2DPatternRegion);
    QImage white = Picture(QSize(60, 60), [&] {
        // Brush 0 goes down first, so that white in the middle comes from brush 3 painting over it
        // and not from blank paper.
        Base2DViewDraw2DPatternRegion(view.get(), square, 4, 5, 0, &red, &blue, 0);
        Base2DViewDraw2DPatternRegion(view.get(), square, 4, 5, 3, &red, &blue, -2);
    });
    EXPECT_EQ(white.pixel(inside), QColor(Qt::white).rgb());
    // Brush 5 now fills with the second of the two colours passed in.
    EXPECT_EQ(draw(5).pixel(inside), Qt16(blue).rgb());
}

TEST_F(ComponentPlanTest, ThePaperGetsANarrowMarginAndTheDocumentThePreviewsLight)
{
    settings->zoom = 2.0f;
    float hostWidth = 0.0f, hostHeight = 0.0f, width = 0.0f, height = 0.0f;
    // Measured before the install, since the margin is looked up through the slot on each call.
    // Only the difference is compared, 200 - 40 = 160, so the paper size itself does not matter.
    GetAdjustedPaperWidthAndHeight(&hostWidth, &hostHeight);
    PaperMargin.Install(&ComponentToolPaperMargin);
    GetAdjustedPaperWidthAndHeight(&width, &height);
    // At zoom 2 the frame is the paper plus 40 (the host's plus 200).
    EXPECT_FLOAT_EQ(hostWidth - width, 160.0f);
    EXPECT_FLOAT_EQ(hostHeight - height, 160.0f);

    // Made before the install, so it has the host's defaults to compare with.
    DocState* host = CreateDocState();
    InitializeDocState.Install(&ComponentToolInitializeDocState);
    DocState* tool = CreateDocState();
    EXPECT_EQ(host->sunEnabled, 1);
    EXPECT_EQ(tool->sunEnabled, 0);
    EXPECT_EQ(tool->lightIntensity, 30000.0f);
    EXPECT_EQ(tool->shadingContrast, 1.5f);
    EXPECT_EQ(tool->background3DColor.red, 0xD9D9);
    EXPECT_EQ(tool->background3DColor.green, 0xE1E1);
    EXPECT_EQ(tool->background3DColor.blue, 0xFFFF);
    EXPECT_EQ(tool->backgroundTextureID, 0);
    // Grid spacing stands for the settings the tool leaves as the host has them.
    EXPECT_EQ(tool->gridSpacing.floatH, host->gridSpacing.floatH);
    DisposeDocState(host);
    DisposeDocState(tool);
}

// The rectangle is given as top, left, bottom, right, and the call widens it in place: left -10 to
// right 110 is 120 across, top -10 to bottom 60 is 70 up. The smaller of 120 / 120 and 120 / 70 is
// 1. Without a drawing the scale is 1 as well.
TEST_F(ComponentPlanTest, APrintedDrawingIsWidenedByTenOnEverySide)
{
    // 100 x 50 on 120 x 120: 120 / 120 across and 120 / 70 up, the smaller.
    FloatRect drawing{0.0f, 0.0f, 50.0f, 100.0f};
    EXPECT_FLOAT_EQ(ComponentToolCalculatePaperScale(&drawing, FloatRect{0.0f, 0.0f, 120.0f, 120.0f}), 1.0f);
    EXPECT_FLOAT_EQ(drawing.floatLeft, -10.0f);
    EXPECT_FLOAT_EQ(drawing.floatTop, -10.0f);
    EXPECT_FLOAT_EQ(drawing.floatRight, 110.0f);
    EXPECT_FLOAT_EQ(drawing.floatBottom, 60.0f);
    EXPECT_FLOAT_EQ(ComponentToolCalculatePaperScale(nullptr, FloatRect{0.0f, 0.0f, 120.0f, 120.0f}), 1.0f);

    // The tile scale widens the same way and keeps the plan scale's factor.
    DocState* settings = CurrentDocState();
    settings->planScaleIndex = 9;
    settings->unitSystem = 3;
    FloatRect tiled{0.0f, 0.0f, 50.0f, 100.0f};
    // No paper is passed here: the factor comes from the plan scale and unit settings just above,
    // and the drawing is only widened.
    EXPECT_FLOAT_EQ(ComponentToolCalculateTileScale(&tiled), 0.75f);
    EXPECT_FLOAT_EQ(tiled.floatRight, 110.0f);
    EXPECT_FLOAT_EQ(tiled.floatTop, -10.0f);
}

}  // namespace

namespace {

// File-level storage, because Install is given a plain function, which cannot capture a test's
// locals. It outlives each test, so it is cleared before use.
std::vector<std::pair<Objex*, Objex*>> sWallFills;
void RecordWallFill(Objex* figure, Objex* owner) { sWallFills.emplace_back(figure, owner); }

// Both shapes go through UpdateWindowGrill, but only the casing of subtype 3 leads to a fill. The
// recorder stands in for Draw2DWall and notes the band together with the outline that owns it.
TEST_F(ComponentPlanTest, ALayerDrawsEachBandBeforeItsOutlineAndNoShapeOfOtherSubtypes)
{
    Objex* casing = Outline({{0, 0, 0}, {40, 0, 0}, {40, 0, 30}, {0, 0, 30}}, kWindowCasingComponent, 3.0f);
    casing->subtype = 3;
    casing->ringCount = 1;
    Objex* odd = Outline({{100, 0, 0}, {140, 0, 0}, {140, 0, 30}}, kWindowCasingComponent, 3.0f);
    odd->subtype = 20;
    odd->ringCount = 1;
    UpdateWindowGrill(casing);
    UpdateWindowGrill(odd);
    ASSERT_NE(casing->typeData, nullptr);
    sWallFills.clear();
    DrawLayerShape.Install(&ComponentToolDrawLayerShape);
    Draw2DWall.Install(&RecordWallFill);
    DrawLayer(doc->itsCurLayer, nullptr, 1, nullptr);
    ASSERT_EQ(sWallFills.size(), 1u);
    EXPECT_EQ(sWallFills[0].first, casing->typeData);
    EXPECT_EQ(sWallFills[0].second, casing);
}

// The region passed in decides the brush. A casing's band gets 3 on screen and -1 in print, a
// grill's band 0 in both, and an outline passed in place of its band gets back the brush it came
// with, here 1.
TEST_F(ComponentPlanTest, BandsAreFilledByTheirOutlinesKind)
{
    Objex* casing = Outline({{0, 0, 0}, {40, 0, 0}, {40, 0, 30}}, kDoorCasingComponent, 3.0f);
    Objex* grill = Outline({{0, 0, 0}, {0, 0, 30}}, kGrillComponent, 2.0f);
    UpdateWindowGrill(casing);
    UpdateWindowGrill(grill);
    const Objex* casingBand = static_cast<Objex*>(casing->typeData);
    const Objex* grillBand = static_cast<Objex*>(grill->typeData);
    ASSERT_NE(casingBand, nullptr);
    ASSERT_NE(grillBand, nullptr);
    struct Case {
        const Objex* region;
        uint8_t printing;
        int16_t brush;
    };
    const Case cases[] = {
        {casingBand, 0, 3}, {casingBand, 1, -1}, {grillBand, 0, 0}, {grillBand, 1, 0}, {casing, 0, 1}, {casing, 1, 1},
    };
    for (const Case& c : cases) {
        gPrinting = c.printing;
        EXPECT_EQ(ComponentToolFillRegionBrush(c.region, 1), c.brush) << int(c.printing);
    }
    // The flag is global, so it is reset or later tests would draw as if printing.
    gPrinting = 0;
}

}  // namespace

namespace {

// The host's rubber-band labels follow the zoom like its other labels, reaching -60 at zoom 3,
// while the tool's stay at -14.
TEST_F(ComponentPlanTest, RubberBandLabelsKeepFourteenPixelsAtEveryZoom)
{
    for (float zoom : {0.5f, 1.0f, 3.0f}) {
        settings->zoom = zoom;
        EXPECT_EQ(DynamicLabelFontHeight(), LabelFontHeight()) << zoom;
        DynamicLabelFontHeight.Install(&ComponentToolDynamicLabelFontHeight);
        EXPECT_EQ(DynamicLabelFontHeight(), -14) << zoom;
        // Restored within the loop, so that the first check at the next zoom reads the host's
        // version again.
        DynamicLabelFontHeight.Restore();
    }
    settings->zoom = 3.0f;
    EXPECT_EQ(LabelFontHeight(), -60);
}

}  // namespace

namespace {

// The new zoom is the old one plus dy / 50, held between 0.75 and 18.75. From 2, a drag of 50
// gives 3; from 1, a drag of -500 would give -9 and stops at 0.75; from 18, a drag of 500 would
// give 28 and stops at 18.75.
TEST_F(ComponentPlanTest, ZoomDragsStepFiftyPixelsPerUnitWithinTheirLimits)
{
    struct Case {
        float zoom;
        int32_t dy;
        float expected;
    };
    const Case cases[] = {{2.0f, 50, 3.0f}, {2.0f, -50, 1.0f}, {1.0f, -500, 0.75f}, {18.0f, 500, 18.75f},
                          {0.75f, -50, 0.75f}};
    for (const Case& c : cases) {
        const std::optional<float> step = ComponentToolZoomDragStep(c.zoom, c.dy, 0.1f, false);
        // The step is optional, so it is checked before it is read.
        ASSERT_TRUE(step.has_value());
        EXPECT_FLOAT_EQ(*step, c.expected) << c.zoom << " " << c.dy;
    }
    // The host: one unit per 150, and never above 3.
    EXPECT_FLOAT_EQ(*ZoomDragStep(2.0f, 150, 0.1f, false), 3.0f);
    // 2.9 + 150 / 150 would be 3.9, so the host's upper limit applies.
    EXPECT_FLOAT_EQ(*ZoomDragStep(2.9f, 150, 0.1f, false), 3.0f);
}

// The speed is kept in background3DStyle: 6 to 10 pick the five steps in order, so 8 gives
// steps[2] = 5. A value outside that range, such as 3, gives 25.
TEST_F(ComponentPlanTest, TheOrbitTiltsWithinThirtyFiveDegreesAndStepsSmall)
{
    // A lot 160 across and 60 deep, for which the tool's greatest distance is 180; the host's is
    // 50000.
    settings->lotBounds = FloatRect{-30.0f, -80.0f, 30.0f, 80.0f};
    const float steps[] = {0.25f, 1.0f, 5.0f, 10.0f, 20.0f};
    for (int16_t speed = 6; speed <= 10; ++speed) {
        settings->background3DStyle = speed;
        const OrbitRules tool = ComponentToolOrbitRulesFor(settings);
        EXPECT_FLOAT_EQ(tool.distanceStep, steps[speed - 6]);
        EXPECT_FLOAT_EQ(tool.pitchMin, -35.0f);
        EXPECT_FLOAT_EQ(tool.pitchMax, 35.0f);
        EXPECT_FLOAT_EQ(tool.maxDistance, 180.0f);
    }
    settings->background3DStyle = 3;
    EXPECT_FLOAT_EQ(ComponentToolOrbitRulesFor(settings).distanceStep, 25.0f);
    const OrbitRules host = OrbitRulesFor(settings);
    EXPECT_FLOAT_EQ(host.pitchMin, 5.0f);
    EXPECT_FLOAT_EQ(host.pitchMax, 25.0f);
    EXPECT_FLOAT_EQ(host.maxDistance, 50000.0f);
}

}  // namespace

namespace {

// Keeps the picture in portano_pictures/ beside the test program.
bool KeepPicture(const QImage& image, const char* name)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("portano_pictures");
    // mkpath also succeeds when the folder is already there. If it fails, nothing is saved and the
    // result is false, which fails the test that asked for the picture.
    return QDir().mkpath(folder) && image.save(QDir(folder).filePath(name), "PNG");
}

// World units fall on pixels one to one here, so the grill's bar, 12 wide around x = 150, covers x
// from 144 to 156. It runs from z = 50 to 250, beneath the panel's centre and out past its edge at
// 200.
TEST_F(ComponentPlanTest, APanelIsWhiteAtItsCentreOverTheGrillItCovers)
{
    settings->drawingScale = 72.0f;
    settings->worldUnitCode = 1;
    // Added before the panel, so the panel is drawn later and can cover it.
    Objex* grill = Outline({{150, 0, 50}, {150, 0, 250}}, kGrillComponent, 12.0f);
    grill->subtype = 6;
    grill->ringCount = 1;
    UpdateWindowGrill(grill);
    Objex* panel = Outline({{100, 0, 100}, {200, 0, 100}, {200, 0, 200}, {100, 0, 200}}, kPanelComponent, -1.0f);
    panel->subtype = 3;
    panel->ringCount = 1;
    panel->closed = 1;
    settings->clearViewColor = RGBColor{0, 0, 65535};
    const auto picture = [&] {
        return Picture(QSize(300, 300), [&] { DrawLayer(doc->itsCurLayer, nullptr, 1, nullptr); });
    };
    // Has to be taken before the installs below, as both pictures come from the same call.
    const QImage host = picture();
    // The replacements work together: the layer version hands bands to Draw2DWall, the brush
    // version may pick 3 for a band, and only the tool's pattern version paints 3 white, where the
    // host's fills nothing.
    DrawLayerShape.Install(&ComponentToolDrawLayerShape);
    Draw2DWall.Install(&ComponentToolDraw2DWall);
    FillRegionBrush.Install(&ComponentToolFillRegionBrush);
    Base2DViewDraw2DPatternRegion.Install(&ComponentToolDraw2DPatternRegion);
    const QImage tool = picture();
    EXPECT_TRUE(KeepPicture(host, "host_panel_over_grill.png"));
    EXPECT_TRUE(KeepPicture(tool, "tool_panel_over_grill.png"));
    // The grill's bar runs on below the panel; the panel covers it white.
    const QRect bandBelowPanel(146, 215, 9, 20);
    // The strip is 9 by 20 pixels, so fewer than 60 of its 180 may be white: the bar has to fill
    // most of it.
    EXPECT_LT(CountColor(tool, Qt::white, bandBelowPanel), bandBelowPanel.width() * bandBelowPanel.height() / 3);
    EXPECT_EQ(tool.pixel(150, 150), QColor(Qt::white).rgb());
    EXPECT_NE(host.pixel(150, 150), QColor(Qt::white).rgb());
}

}  // namespace

namespace {

// A grill bar under a panel whose top edge bulges up to z = 50 between its
// corners at z = 100.
class ComponentFillTest : public ComponentPlanTest {
protected:
    // Installs the tool's drawing versions except Draw2DFillRegion, which each test adds between
    // two pictures so that any difference comes from that one.
    void SetUp() override
    {
        ComponentPlanTest::SetUp();
        settings->drawingScale = 72.0f;
        settings->worldUnitCode = 1;
        Objex* grill = Outline({{150, 0, 10}, {150, 0, 250}}, kGrillComponent, 12.0f);
        grill->subtype = 6;
        grill->ringCount = 1;
        UpdateWindowGrill(grill);
        panel = Outline({{100, 0, 100}, {200, 0, 100}, {200, 0, 200}, {100, 0, 200}}, kPanelComponent, -1.0f);
        panel->subtype = 3;
        panel->ringCount = 1;
        panel->closed = 1;
        // Taken as Hermite tangents, these put the middle of the edge at z = 100 + (-200 - 200) /
        // 8 = 50 and x = 150, right over the bar.
        panel->firstPoint->outTangent = {100, 0, -200};
        panel->firstPoint->next->inTangent = {100, 0, 200};
        DrawLayerShape.Install(&ComponentToolDrawLayerShape);
        Draw2DWall.Install(&ComponentToolDraw2DWall);
        FillRegionBrush.Install(&ComponentToolFillRegionBrush);
        Base2DViewDraw2DPatternRegion.Install(&ComponentToolDraw2DPatternRegion);
    }
    void TearDown() override
    {
        // Both fillet globals are cleared here, so that no later drawing takes a preview for one
        // of its outlines.
        gTempFilletObject = nullptr;
        gFilletObjectID = 0;
        ComponentPlanTest::TearDown();
    }
    QImage Plan() const
    {
        return Picture(QSize(300, 300), [&] { DrawLayer(doc->itsCurLayer, nullptr, 1, nullptr); });
    }
    static bool White(const QImage& image, int x, int y) { return image.pixel(x, y) == QColor(Qt::white).rgb(); }

    Objex* panel = nullptr;
};

TEST_F(ComponentFillTest, ACurvedPanelIsFilledAlongItsCurve)
{
    const QImage chords = Plan();
    Draw2DFillRegion.Install(&ComponentToolDraw2DFillRegion);
    const QImage curves = Plan();
    EXPECT_TRUE(KeepPicture(curves, "tool_curved_panel.png"));
    // Inside the bulge, above the chord between the corners.
    EXPECT_FALSE(White(chords, 150, 75));
    EXPECT_TRUE(White(curves, 150, 75));
    // Below the panel the bar shows in both.
    EXPECT_FALSE(White(curves, 150, 230));
    // The curve is followed without adding points to the panel itself.
    EXPECT_EQ(panel->pointCount, 4);
}

// The preview reaches from z = 15 to 90 and takes the panel's place in the fill once the tool's
// version is installed. It belongs to no layer, so it is drawn only through the fillet globals and
// the test deletes it.
TEST_F(ComponentFillTest, AFilletedPanelIsFilledAsItsPreview)
{
    Objex* preview = CreateObject(kDetailShapeObj, 1, 1, RGBColor{}, RGBColor{}, -1.0f, 0, 0, FloatRect{}, nullptr,
                                  nullptr, nullptr, nullptr, nullptr);
    preview->ringCount = 1;
    for (const auto& [x, z] : {std::pair{110.f, 15.f}, {190.f, 15.f}, {190.f, 90.f}, {110.f, 90.f}})
        AppendPointToObject(CreatePointAt(x, 0, z, preview), preview);
    gTempFilletObject = preview;
    // The preview is tied to its panel by object ID; the pointer alone does not say which outline
    // it replaces.
    gFilletObjectID = panel->objectID;
    const QImage host = Plan();
    Draw2DFillRegion.Install(&ComponentToolDraw2DFillRegion);
    const QImage tool = Plan();
    // The bar where the preview covers it and the panel does not, clear of
    // the preview's edge labels.
    const QRect bar(146, 38, 9, 18);
    const int area = bar.width() * bar.height();
    // Of the strip's 9 x 18 = 162 pixels, fewer than 54 are white while the bar shows, and more
    // than 145 once the preview covers it.
    EXPECT_LT(CountColor(host, Qt::white, bar), area / 3);
    EXPECT_GT(CountColor(tool, Qt::white, bar), area * 9 / 10);
    // Cleared before the delete, so the global does not point at a freed object.
    gTempFilletObject = nullptr;
    DeleteObj(preview);
}

TEST_F(ComponentPlanTest, DetailStrokesAreTheThinnestLineWhateverTheirWeight)
{
    Objex* line = Outline({{50, 0, 50}, {250, 0, 50}}, kGrillComponent, 12.0f);
    line->subtype = 6;
    line->ringCount = 1;
    settings->clearViewColor = RGBColor{};
    const auto picture = [&] { return Picture(QSize(300, 100), [&] { ApplePortDrawDetailObject(line, 1, nullptr); }); };
    // Counts every pixel that is not white, so the stroke is measured whatever its exact shade.
    const int host = 300 * 100 - CountColor(picture(), Qt::white);
    ApplePortDrawDetailObject.Install(&ComponentToolApplePortDrawDetailObject);
    const int tool = 300 * 100 - CountColor(picture(), Qt::white);
    // A stroke 200 long and 12 wide is about 2400 pixels, so the host must reach 2000. The tool's
    // may take at most two rows of the 201 pixels from x = 50 to 250, or 402.
    EXPECT_GE(host, 200 * 10);
    EXPECT_GT(tool, 150);
    EXPECT_LE(tool, 2 * 201);
}

// Collects the text passed to DrawNormalText; a label drawn by another route leaves it empty.
std::vector<std::string> sNormalTexts;
void RecordNormalText(const char* text, float, float, float) { sNormalTexts.emplace_back(text); }

// The tool's label goes through DrawNormalText only while the contour is not selected. The
// recorder therefore stays empty for the host, gains one text for the tool, and gains no more once
// the line is selected.
TEST_F(ComponentPlanTest, AContourLabelIsPlainTextUnlessItsLineIsSelected)
{
    settings->drawingScale = 72.0f;
    settings->worldUnitCode = 1;
    Objex* contour = CreateObject(kTopoLineObj, 0, 1, RGBColor{}, RGBColor{}, 24.0f, 0, 0, FloatRect{}, nullptr,
                                  nullptr, nullptr, doc->itsCurLayer, nullptr);
    AppendPointToObject(CreatePointAt(0, 0, 0, contour), contour);
    AppendPointToObject(CreatePointAt(40, 0, 0, contour), contour);
    AppendObjectToLayer(contour, doc->itsCurLayer);
    DrawNormalText.Install(&RecordNormalText);
    sNormalTexts.clear();
    // The host's label is always the pseudo-dynamic one.
    DrawTopoLineElevation(contour, contour->firstPoint);
    EXPECT_TRUE(sNormalTexts.empty());
    DrawTopoLineElevation.Install(&ToolDrawTopoLineElevation);
    DrawTopoLineElevation(contour, contour->firstPoint);
    ASSERT_EQ(sNormalTexts.size(), 1u);
    std::string expected;
    // The label is the contour's 24, converted to world units and formatted with the current
    // settings, so the expected text is built the same way instead of being spelled out.
    ConvertInchesToStr(ConvertScreenToWorld(24.0f, settings, false), &expected);
    EXPECT_EQ(sNormalTexts[0], expected);
    SelectObj(contour, kSelect, 0);
    DrawTopoLineElevation(contour, contour->firstPoint);
    EXPECT_EQ(sNormalTexts.size(), 1u);
    // Put back so that text drawn later is not caught by the recorder.
    DrawNormalText.Restore();
}

}  // namespace
