// The terrain plan in the real plan view (grab at zoom 1): a pad of the
// current floor in the pale tint of the topography colour, contour lines one
// pixel wide whatever their elevation, the labels by the show-elevations
// setting, the trace image mirrored by both flips; and the plot frame's
// margin and the metric defaults.

#include "engine/model/bounds.h"
#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/plan/slots.h"
#include "shell/core/document.h"
#include "shell/core/document_view.h"
#include "shell/core/window_controller.h"
#include "tests/shell/core/host_fixture.h"
#include "tools/terravel/terrain/plot_extent.h"
#include "tools/terravel/terrain/terrain_generation.h"
#include "tools/terravel/terrain/terrain_settings.h"
#include "tools/terravel/terrain_launch.h"
#include "tools/terravel/terrain_plan_drawing.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Draws real objects in a shown plan view, grabs the result as an image and tests single pixels,
// or records the texts and handles that drawing asks for. The terrain tool's drawing functions
// replace the host's for the fixture's lifetime, so a grab passes through the same chain of calls
// as the window. Tests first build lines with Contour and set the global or document settings,
// then call Grab, which also sets the origin that pixel positions are measured from. The metric
// defaults at the end need no window and use a plain test.
class TerrainPlanDrawingTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        design = documents->newDocument();
        ASSERT_NE(design, nullptr);
        controller = design->windowController();
        controller->windowDidBecomeMain();
        gCurDocument = design->documentModel();
        settings = gCurDocument->itsDocState;
        settings->zoom = 1.0f;
        settings->showGrid = 0;
        settings->showDimensions = 0;
        // Contour gives its lines planBits 128, so the same bit is switched on among the visible
        // plans; the others are left as they were.
        settings->visiblePlans |= 128;
        // The channels are 16 bits wide. Multiplying by 257 repeats the byte in both halves, so
        // 192 becomes 49344 (0xC0C0) and comes back as exactly 192 in the 8-bit pixels the tests
        // compare.
        gTopoColor = RGBColor{0, 192 * 257, 0};
        gTopoSettings = TopoSettings{};
        gShellServices.IsLiveViewVisible = [] { return false; };
        sTexts.clear();
    }
    void TearDown() override
    {
        DeleteLayerObjects(gCurDocument->itsCurLayer);
        gTopoSettings = TopoSettings{};
        HostTest::TearDown();
    }

    // Builds a contour line, or a closed building pad, from points whose x and z are the plan
    // position. The type and flags are set after building, so the bounds are recomputed
    // afterwards, and the line is deselected because a selected one is drawn with different
    // labels.
    Objex* Contour(std::vector<Vector3> points, float elevation, bool pad)
    {
        const std::vector<Vector3> zero(points.size(), Vector3{});
        Objex* line = BuildClosedPoly(points.data(), nullptr, zero.data(), zero.data(), nullptr, nullptr,
                                      static_cast<int32_t>(points.size()), gCurDocument->itsCurLayer, true);
        line->type = kTopoLineObj;
        line->subtype = pad ? kBuildingPadSubtype : 0;
        line->closed = pad ? 1 : 0;
        line->planBits = 128;
        // A contour line carries its elevation in penWidth. Drawing must therefore not take that
        // field as a stroke width, which is what the line weight test checks.
        line->penWidth = elevation;
        RecomputeObjectBounds(line);
        SelectObj(line, kDeselect, 0);
        return line;
    }

    // Shows the window, waits until it is exposed and repaints once before grabbing, so late
    // layout or first-show drawing is over. Texts recorded up to then are thrown away, which
    // leaves those of one single drawing.
    QImage Grab()
    {
        controller->showWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
        QDVDocumentView* view = controller->docView();
        view->repaint();
        QCoreApplication::processEvents();
        // The image starts at pixel 0,0 but the view's coordinates start at its bounds. With a top
        // left of (-400, -300), for example, plan point 0,0 lies at pixel (400, 300).
        origin = (-view->bounds().topLeft()).toPoint();
        sTexts.clear();  // the texts of the grab's own drawing only
        return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    static void RecordText(const char* text, float, float, float) { sTexts.emplace_back(text); }
    static int Count(const std::string& text)
    {
        return static_cast<int>(std::count(sTexts.begin(), sTexts.end(), text));
    }
    static inline std::vector<std::string> sTexts;

    QDVDocument* design = nullptr;
    QDVWindowController* controller = nullptr;
    DocState* settings = nullptr;
    QPoint origin;
    ScopedReplacement<void(Objex*, const RECT*, int32_t, const TransformPreview*)> draw_{DrawObject,
                                                                                       &TerravelDrawObject};
    ScopedReplacement<int16_t(const Objex*, uint8_t)> weight_{GetLineWeight, &TerravelGetLineWeight};
    ScopedReplacement<void(Objex*, int32_t, const TransformPreview*)> detail_{ApplePortDrawDetailObject,
                                                                             &TerravelApplePortDrawDetailObject};
    ScopedReplacement<void(Base2DView*, const Objex*, const QPainterPath*, int16_t, const RGBColor*, const RGBColor*,
                           int32_t)>
        fill_{Base2DViewDrawDetailPatternObject, &TerravelDrawDetailPatternObject};
    ScopedReplacement<void(Objex*, Poinz*)> label_{DrawTopoLineElevation, &TerravelDrawTopoLineElevation};
    ScopedReplacement<void(Base2DView*, const QRectF*, int32_t)> base_{Base2DViewDoDraw3DWithFlags,
                                                                       &TerravelDoDraw3DWithFlags};
    ScopedReplacement<bool(const Objex*)> terrainObjects_{CanObjectBeSelected, &TerrainCanObjectBeSelected};
};

// Allows a difference of one per channel, for rounding when the tint is mixed and converted.
bool Near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
           std::abs(a.blue() - b.blue()) <= 1;
}

TEST_F(TerrainPlanDrawingTest, APadOfTheCurrentFloorIsFilledWithThePaleTintAndKeepsItsStyles)
{
    Objex* pad = Contour({{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100}}, 96.0f, true);
    gTopoSettings.showTopoElevations = 0;
    const QImage picture = Grab();
    ASSERT_TRUE(picture.rect().contains(origin));
    EXPECT_TRUE(Near(QColor(picture.pixel(origin)), QColor(201, 224, 201))) << QColor(picture.pixel(origin)).name().toStdString();
    // The outline is the 1-pixel contour in the topography colour: nothing
    // wider is stroked around the tint.
    const QPoint inside = origin + QPoint(0, 98);
    EXPECT_TRUE(Near(QColor(picture.pixel(inside)), QColor(201, 224, 201)));
    // Contour sets neither field itself, yet the pad still holds both styles once drawing has
    // finished.
    EXPECT_EQ(pad->penStyle, kNoOutlinePenStyle);
    EXPECT_EQ(pad->fillPattern, kPaleTintFillStyle);
}

TEST_F(TerrainPlanDrawingTest, AContourLineAtElevation480IsOnePixelWide)
{
    Objex* line = Contour({{-150, 0, 40}, {150, 0, 40}}, 480.0f, false);
    EXPECT_EQ(TerravelGetLineWeight(line, 1), 1);
    {
        // The print globals are changed for this block only, so the grab below is drawn as on
        // screen.
        const ScopedGlobal<uint8_t> printing(gPrinting, 1);
        const ScopedGlobal<float> scale(gHPrintScale, 4.0f);
        EXPECT_EQ(TerravelGetLineWeight(line, 1), 1) << "the print scale does not widen it";
    }
    gTopoSettings.showTopoElevations = 0;
    const QImage picture = Grab();
    int rows = 0;
    // Looks at 13 rows around the line at z 40 and counts exact matches, so a rounding shift of
    // the line is tolerated but a second row or a blended edge is not.
    for (int dy = -6; dy <= 6; ++dy)
        rows += QColor(picture.pixel(origin + QPoint(0, 40 + dy))) == QColor(0, 192, 0);
    EXPECT_EQ(rows, 1);
}

TEST_F(TerrainPlanDrawingTest, LabelsFollowTheShowElevationsSettingButTheExcavationsStay)
{
    const ScopedReplacement<void(const char*, float, float, float)> texts(DrawNormalText, &RecordText);
    Contour({{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100}}, 96.0f, true);
    Objex* contour = Contour({{-300, 0, 200}, {0, 0, 250}, {300, 0, 200}}, 48.0f, false);
    Objex* excavation = Contour({{200, 0, -200}, {260, 0, -200}, {260, 0, -140}}, 0.0f, false);
    // Only the type differs from a contour line; that is enough to give it its own caption, which
    // does not depend on the setting.
    excavation->type = kExcavationObj;
    auto draw = [&] { Grab(); };
    draw();
    EXPECT_EQ(Count("BUILDING PAD"), 1);
    EXPECT_EQ(Count("TOPO EXCAVATION"), 1);
    const size_t withLabels = sTexts.size();
    EXPECT_GE(withLabels, 2u + 4u + 3u) << "the pad's four points and the contour's three";

    gTopoSettings.showTopoElevations = 0;
    draw();
    EXPECT_EQ(Count("BUILDING PAD"), 0);
    EXPECT_EQ(Count("TOPO EXCAVATION"), 1);
    EXPECT_EQ(sTexts.size(), 1u) << "no point labels";

    gTopoSettings.showTopoElevations = 1;
    SelectObj(contour, kSelect, 0);
    draw();
    // The contour has three points, so exactly its three labels disappear while the captions and
    // the pad's labels remain.
    EXPECT_EQ(sTexts.size(), withLabels - 3) << "a selected line shows its labels at the handles only";
}

TEST_F(TerrainPlanDrawingTest, BothFlipsTurnTheTraceImage180Degrees)
{
    QImage trace(200, 200, QImage::Format_RGB32);
    trace.fill(Qt::blue);
    // Only one quarter is red, so each flip moves it to a different corner. At scale 1 the image
    // spans -100 to 100 around the origin, which puts the samples at 50 in the middle of each
    // quarter.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            trace.setPixel(x, y, qRgb(255, 0, 0));  // top left red
    controller->docView()->setTraceImage(&trace);
    settings->traceImageVisible = 1;
    settings->traceImageScaleH = settings->traceImageScaleV = 1.0f;
    QImage picture = Grab();
    EXPECT_EQ(QColor(picture.pixel(origin + QPoint(-50, -50))), QColor(255, 0, 0));
    EXPECT_EQ(QColor(picture.pixel(origin + QPoint(50, 50))), QColor(0, 0, 255));
    gTopoSettings.traceFlipHorizontal = gTopoSettings.traceFlipVertical = 1;
    picture = Grab();
    EXPECT_EQ(QColor(picture.pixel(origin + QPoint(50, 50))), QColor(255, 0, 0));
    EXPECT_EQ(QColor(picture.pixel(origin + QPoint(-50, -50))), QColor(0, 0, 255));
    // The vertical flip stays set from the step above, so red moves from the top left to the
    // bottom left.
    gTopoSettings.traceFlipHorizontal = 0;
    picture = Grab();
    EXPECT_EQ(QColor(picture.pixel(origin + QPoint(-50, 50))), QColor(255, 0, 0)) << "vertical flip alone";
    controller->docView()->setTraceImage(nullptr);
}

TEST_F(TerrainPlanDrawingTest, TheVerticalStretchSpansThePlotAndKeepsTheWidth)
{
    QImage trace(100, 100, QImage::Format_RGB32);
    trace.fill(Qt::red);
    controller->docView()->setTraceImage(&trace);
    settings->traceImageVisible = 1;
    settings->traceImageScaleH = settings->traceImageScaleV = 1.0f;
    // Unstretched, the 100-pixel image would reach only from -50 to 50. Red at 280 above and below
    // thus proves that it spans the plot's 600, while 70 to the side is still outside its width.
    settings->lotBounds = FloatRect{-300.0f, -300.0f, 300.0f, 300.0f};
    gTopoSettings.traceStretchVertical = 1;
    const QImage picture = Grab();
    EXPECT_EQ(QColor(picture.pixel(origin + QPoint(0, -280))), QColor(255, 0, 0));
    EXPECT_EQ(QColor(picture.pixel(origin + QPoint(0, 280))), QColor(255, 0, 0));
    EXPECT_NE(QColor(picture.pixel(origin + QPoint(70, 0))), QColor(255, 0, 0)) << "the width stays 100";
    controller->docView()->setTraceImage(nullptr);
}

TEST_F(TerrainPlanDrawingTest, ThePlotFrameLiesTwoThirdsOfTheExtentsOverOneAndAHalfOutside)
{
    const FloatRect extents{-2400.0f, -2400.0f, 2400.0f, 2400.0f};
    Grab();  // the top view at zoom 1
    const QRect frame = LotFrameRect(&extents, &settings->origin3D);
    // The margin is two thirds of 4800, or 3200, divided by 1.2: about 2666.67 on each side,
    // giving 10133.33 in all.
    EXPECT_EQ(frame.width(), 10133);  // 4800 + 2 x 3200 / 1.2, rounded
    EXPECT_EQ(frame.height(), 10133);
    // No new grab is needed, as the frame is worked out from the current zoom: 5066.67 rounds to
    // 5067.
    settings->zoom = 0.5f;
    EXPECT_EQ(LotFrameRect(&extents, &settings->origin3D).width(), 5067) << "2400 + 2 x 1600 / 1.2";
    EXPECT_TRUE(LotFrameRect(nullptr, &settings->origin3D).isNull());
    EXPECT_TRUE(LotFrameRect(&extents, nullptr).isNull());
}

TEST_F(TerrainPlanDrawingTest, ASelectedContourLineShowsNoBoxButItsCornerHandles)
{
    // The replacement is a plain function pointer, so its lambda cannot capture; it reaches this
    // list because the list is static, which is also why it must be cleared.
    static std::vector<std::pair<float, float>> handles;
    handles.clear();
    const ScopedReplacement<void(void*, float, float, float)> plot(
        PlotHandle, [](void*, float x, float, float z) { handles.emplace_back(x, z); });
    Objex* line = Contour({{-100, 0, -50}, {100, 0, -50}, {100, 0, 50}}, 96.0f, false);
    SelectObj(line, kSelect, 0);
    TerravelDrawObjectFrameHandles(line);
    // The line has three points, but four handles are expected: they are the corners of its
    // bounds, and (-100, 50) is not a point of the line. The comparison also fixes the order, by x
    // and then by z.
    const std::vector<std::pair<float, float>> corners{{-100, -50}, {-100, 50}, {100, -50}, {100, 50}};
    EXPECT_EQ(handles, corners);
}

TEST(TerrainMetricDefaults, WriteTheSevenSizesAndNothingElse)
{
    DocState before{};
    // A value set beforehand shows that the function leaves this field alone; a zero could not be
    // told from one it had cleared.
    before.wallHeight = 97.0f;
    DocState after = before;
    TerravelSetDocStateMetricDefaults(&after);
    EXPECT_FLOAT_EQ(after.gridSpacing.floatH, 19.68504f);
    EXPECT_FLOAT_EQ(after.gridSpacing.floatV, 19.68504f);
    EXPECT_FLOAT_EQ(after.snapSpacing.floatH, 1.968504f);
    EXPECT_FLOAT_EQ(after.snapSpacing.floatV, 1.968504f);
    EXPECT_FLOAT_EQ(after.snapOffset, 11.811024f);
    EXPECT_FLOAT_EQ(after.walkEyeHeight, 94.48819f);
    EXPECT_FLOAT_EQ(after.flyAltitude, 1999.999f);
    EXPECT_FLOAT_EQ(after.wallHeight, 97.0f) << "the wall height is the host's";
}

}  // namespace
