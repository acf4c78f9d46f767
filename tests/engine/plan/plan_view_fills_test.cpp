/*
 * Draws fills, outlines and hatches through the plan view and checks them in two ways. Where the
 * exact pixels matter, a square is drawn into a small picture and the pixels of each colour are
 * counted or compared; where the pen or the mere presence of drawing matters, the recorded paint
 * operations are read after being cleared. The last test draws nothing: it compares the points
 * FillRegionPoints returns with a point-by-point conversion made in the test. View settings and
 * engine globals are shared state, so tests set them before drawing and mostly hold globals in
 * scoped overrides.
 */
#include "engine/model/deleting.h"
#include "engine/model/globals.h"
#include "engine/model/plan_display.h"
#include "engine/model/projection.h"
#include "engine/model/view_state.h"
#include "engine/plan/fill_regions.h"
#include "engine/plan/line_primitives.h"
#include "tests/engine/plan/plan_view_fixture.h"

#include <QPainterPath>

#include <utility>
#include <vector>

namespace {

// Stroke, fill and background are three different pure colours, so a counted pixel shows which
// part of the drawing put it there. The tests also depend on sharp pixels: several expect the
// colours inside the square to add up to its whole area, which a blended pixel would break.
class PlanFillTest : public PlanViewTest {
protected:
    // The background is set after the base set-up has run, so nothing done there can replace it.
    void SetUp() override
    {
        PlanViewTest::SetUp();
        settings->planBackgroundColor = kBackground;
    }

    // A square of view points from (20, 20) to (180, 180).
    void DrawSquare(int16_t pen, int16_t brush, int32_t width = 1)
    {
        // The corners go round in order and the first is not repeated, so the left side, from (20,
        // 180) to (20, 20), is the one that closes the shape.
        const POINT square[] = {{20, 20}, {180, 20}, {180, 180}, {20, 180}};
        view->draw2DPatternRegionNumPointsPenStyleBrushStyleStrokeColorFillColorLineWidth(square, 4, pen, brush,
                                                                                          &kStroke, &kFill, width);
    }

    QImage Square(int16_t pen, int16_t brush)
    {
        // The picture leaves 20 pixels around the square, room for the outline to be seen on both
        // sides of its edge.
        return Picture(QSize(200, 200), [&] { DrawSquare(pen, brush); });
    }

    // Engine colours have 16-bit channels, so 65535 here is the full channel that Qt's named
    // colours below use. Each of these three has a Qt twin for counting pixels, and the two must
    // be changed together.
    static constexpr RGBColor kStroke{65535, 0, 0};
    static constexpr RGBColor kFill{0, 0, 65535};
    static constexpr RGBColor kBackground{0, 65535, 0};
    const QColor stroke_ = Qt::red;
    const QColor fill_ = Qt::blue;
    const QColor background_ = Qt::green;
    // The inside of the square, clear of its outline.
    const QRect inside_{30, 30, 140, 140};
};

TEST_F(PlanFillTest, BrushAndPenStylesChooseFillAndOutline)
{
    struct Case {
        int16_t pen;
        int16_t brush;
        bool filled;     // the fill colour covers the inside
        bool hatched;    // background and fill colour stripes inside
        bool outlined;   // the stroke colour on the edge
    };
    // The flags choose the check made inside the square. For example {5, 2, false, true, false}
    // expects stripes of fill on background and no stroke colour at the edge, while a row with
    // neither filled nor hatched expects both colours to be missing inside.
    const Case cases[] = {
        {6, 0, true, false, true},    {5, 0, true, false, false},  // no outline
        {2, 0, true, false, true},    {6, -1, false, false, true}, {5, -1, false, false, true},
        {6, 1, false, true, true},    {6, 2, false, true, true},   {5, 2, false, true, false},
        {6, 7, false, false, true},   {5, 3, false, false, false},  // no fill: nothing at all
    };
    for (const Case& c : cases) {
        const QImage image = Square(c.pen, c.brush);
        const int area = inside_.width() * inside_.height();
        const int filled = CountColor(image, fill_, inside_);
        const int behind = CountColor(image, background_, inside_);
        // This strip covers x 15 to 24, so it straddles the left side at x = 20. Fill colour also
        // falls in it, but only stroke pixels are counted.
        const int edge = CountColor(image, stroke_, QRect(15, 15, 10, 170));
        if (c.filled) {
            EXPECT_EQ(filled, area) << c.pen << " " << c.brush;
        } else if (c.hatched) {
            // The area is 140 x 140 = 19600 pixels, so the stripes must take more than 1960 and
            // the background more than 9800. The bounds are loose, but the sum below is exact: no
            // third colour may appear.
            EXPECT_GT(filled, area / 10) << c.pen << " " << c.brush;
            EXPECT_GT(behind, area / 2) << c.pen << " " << c.brush;
            EXPECT_EQ(filled + behind, area) << c.pen << " " << c.brush;
        } else {
            // Background colour must be missing too, which shows that the blank picture does not
            // supply it: in the hatched cases it is painted by the drawing call itself.
            EXPECT_EQ(filled + behind, 0) << c.pen << " " << c.brush;
        }
        EXPECT_EQ(edge > 0, c.outlined) << c.pen << " " << c.brush;
    }
}

TEST_F(PlanFillTest, RegionsNeedThreePointsBothColoursAndADocument)
{
    // Each of the next five calls lacks one thing: a third point, the point array, the stroke
    // colour, the fill colour or the document. The records are checked once after them, so a
    // failure does not tell which call drew.
    const POINT two[] = {{0, 0}, {50, 50}};
    const POINT three[] = {{0, 0}, {50, 0}, {50, 50}};
    device.Clear();
    view->draw2DPatternRegionNumPointsPenStyleBrushStyleStrokeColorFillColorLineWidth(two, 2, 6, 0, &kStroke, &kFill,
                                                                                      1);
    view->draw2DPatternRegionNumPointsPenStyleBrushStyleStrokeColorFillColorLineWidth(nullptr, 3, 6, 0, &kStroke,
                                                                                      &kFill, 1);
    view->draw2DPatternRegionNumPointsPenStyleBrushStyleStrokeColorFillColorLineWidth(three, 3, 6, 0, nullptr,
                                                                                      &kFill, 1);
    view->draw2DPatternRegionNumPointsPenStyleBrushStyleStrokeColorFillColorLineWidth(three, 3, 6, 0, &kStroke,
                                                                                      nullptr, 1);
    {
        // The override ends with this block, so the document is back for the last call.
        ScopedGlobal<DocumentModel*> none(gCurDocument, nullptr);
        view->draw2DPatternRegionNumPointsPenStyleBrushStyleStrokeColorFillColorLineWidth(three, 3, 6, 0, &kStroke,
                                                                                          &kFill, 1);
    }
    EXPECT_TRUE(device.records().empty());

    // The same three points and styles with nothing missing must draw; otherwise the empty records
    // above would prove nothing.
    view->draw2DPatternRegionNumPointsPenStyleBrushStyleStrokeColorFillColorLineWidth(three, 3, 6, 0, &kStroke,
                                                                                      &kFill, 1);
    EXPECT_FALSE(device.records().empty());
}

TEST_F(PlanFillTest, OutlinesTakeTheLineWidthAndTheDashOfPenStyleTwo)
{
    struct Case {
        int16_t pen;
        int32_t width;
        Qt::PenStyle style;
        qreal qtWidth;
    };
    // A width of 0 stays 0 and a negative one, here -4, becomes 0, which Qt draws as a line one
    // pixel wide at any scale.
    const Case cases[] = {{6, 3, Qt::SolidLine, 3.0}, {2, 1, Qt::CustomDashLine, 1.0},
                          {2, 0, Qt::CustomDashLine, 0.0}, {6, -4, Qt::SolidLine, 0.0}};
    for (const Case& c : cases) {
        device.Clear();
        // Brush style 7 leaves the inside empty, so the single record expected below is the
        // outline and its pen can be read from the front.
        DrawSquare(c.pen, 7, c.width);
        ASSERT_EQ(device.records().size(), 1u) << c.pen << " " << c.width;
        const QPen& pen = device.records().front().pen;
        EXPECT_EQ(pen.style(), c.style);
        EXPECT_EQ(pen.widthF(), c.qtWidth);
        EXPECT_EQ(pen.color(), stroke_);
        if (c.style == Qt::CustomDashLine) {
            // 3 on, 3 off in view units; Qt counts dashes in pen widths.
            const qreal unit = c.qtWidth > 0 ? c.qtWidth : 1.0;
            // With width 1 the pattern is 3 / 1 on and 3 / 1 off. Width 0 would divide by zero, so
            // the unit falls back to 1 and the same pattern is expected.
            EXPECT_EQ(pen.dashPattern(), (QList<qreal>{3.0 / unit, 3.0 / unit}));
        }
    }
}

TEST_F(PlanFillTest, HatchBehindIsWhiteOnPaper)
{
    // The plan background is still green here, so finding no green in the whole picture shows that
    // printing overrides the setting.
    ScopedGlobal<uint8_t> printing(gPrinting, 1);
    const QImage image = Square(6, 1);
    EXPECT_EQ(CountColor(image, background_), 0);
    EXPECT_GT(CountColor(image, Qt::white, inside_), inside_.width() * inside_.height() / 2);
}

TEST_F(PlanFillTest, BackDiagonalHatchRepeatsEvery24By16Pixels)
{
    // Pen style 5 draws no outline, so only the hatch is compared.
    const QImage image = Square(5, 1);
    int differentAt8 = 0;
    // The limits keep the pixel and its partner 24 across or 16 down within the inside, which ends
    // at 169.
    for (int y = 30; y + 16 < 170; ++y) {
        for (int x = 30; x + 24 < 170; ++x) {
            ASSERT_EQ(image.pixel(x, y), image.pixel(x + 24, y)) << x << " " << y;
            ASSERT_EQ(image.pixel(x, y), image.pixel(x, y + 16)) << x << " " << y;
            // Counts pixels that differ from their right-hand neighbour. A flat fill would pass
            // both repeat checks, so at least one difference is required afterwards.
            differentAt8 += image.pixel(x, y) != image.pixel(x + 1, y) ? 1 : 0;
        }
    }
    EXPECT_GT(differentAt8, 0);
    // Its lines rise to the right: a pixel of a line has its neighbour one
    // up and one to the right on the same line.
    const QRgb line = fill_.rgb();
    int rising = 0;
    int lines = 0;
    for (int y = 40; y < 160; ++y) {
        for (int x = 40; x < 160; ++x) {
            if (image.pixel(x, y) != line)
                continue;
            ++lines;
            // Image rows count downwards, so y - 1 is one up. Starting at 40 and stopping before
            // 160 keeps this neighbour inside the square, and equal counts mean that no line pixel
            // lacks one.
            rising += image.pixel(x + 1, y - 1) == line ? 1 : 0;
        }
    }
    EXPECT_GT(lines, 0);
    EXPECT_EQ(rising, lines);
}

TEST_F(PlanFillTest, HatchesStartAtTheViewsBoundsOrigin)
{
    const QImage before = Square(5, 2);
    view->setBoundsOrigin(QPointF(5, 3));
    const QImage after = Square(5, 2);
    // Moving the origin by (5, 3) must move the hatch by as much: the pixel at (40, 40) before is
    // found at (45, 43) after. Both ranges stay well inside the square, so its edges do not enter
    // the comparison.
    for (int y = 40; y < 150; ++y) {
        for (int x = 40; x < 150; ++x)
            ASSERT_EQ(after.pixel(x + 5, y + 3), before.pixel(x, y)) << x << " " << y;
    }
}

TEST_F(PlanFillTest, DetailPatternStylesDrawTheirFills)
{
    const RGBColor foreground{65535, 0, 0};
    const RGBColor background{0, 65535, 0};
    QPainterPath path;
    path.addRect(QRectF(20, 20, 160, 160));
    struct Case {
        int16_t style;
        bool anything;
        bool solid;     // the foreground covers the inside
        bool hatched;   // foreground stripes on the background
        bool plain;     // only the background inside
    };
    // Styles 1 to 8 draw and their neighbours 0 and 9, like -1, do not. Rows with no inside flag
    // set are checked only for leaving no records.
    const Case cases[] = {
        {0, false, false, false, false}, {9, false, false, false, false}, {-1, false, false, false, false},
        {1, true, false, false, true},   {2, true, true, false, false},   {3, true, false, true, false},
        {4, true, false, true, false},   {5, true, false, true, false},   {6, true, false, true, false},
        {7, true, false, true, false},   {8, true, false, true, false},
    };
    for (const Case& c : cases) {
        // Clearing for each style keeps the records of the one before from counting as drawing.
        // The second call, into a picture, is for the pixel counts.
        device.Clear();
        view->drawDetailPatternObjectPatternStyleForegroundColorBackgroundColorLineWidth(&path, c.style, &foreground,
                                                                                         &background, 1);
        EXPECT_EQ(!device.records().empty(), c.anything) << c.style;
        const QImage image = Picture(QSize(200, 200), [&] {
            view->drawDetailPatternObjectPatternStyleForegroundColorBackgroundColorLineWidth(
                &path, c.style, &foreground, &background, 1);
        });
        const int area = inside_.width() * inside_.height();
        const int fore = CountColor(image, Qt::red, inside_);
        const int back = CountColor(image, Qt::green, inside_);
        if (c.solid) {
            EXPECT_EQ(fore, area) << c.style;
        }
        if (c.hatched) {
            EXPECT_GT(fore, area / 20) << c.style;
            EXPECT_EQ(fore + back, area) << c.style;
        }
        if (c.plain) {
            EXPECT_EQ(back, area) << c.style;
        }
    }
}

TEST_F(PlanFillTest, EachHatchStyleHasItsOwnTileMadeOnce)
{
    const QImage& fwd = view->hatchPatternForStyle(3);
    const QImage& back = view->hatchPatternForStyle(4);
    EXPECT_EQ(fwd.size(), QSize(24, 16));
    EXPECT_NE(fwd, back);
    for (int16_t style = 3; style <= 8; ++style) {
        const QImage& tile = view->hatchPatternForStyle(style);
        EXPECT_FALSE(tile.isNull()) << style;
        // The same address and the same pixel data on a second request show that the tile is kept,
        // not built again. Callers get a reference to it.
        EXPECT_EQ(&tile, &view->hatchPatternForStyle(style)) << style;
        EXPECT_EQ(tile.constBits(), view->hatchPatternForStyle(style).constBits()) << style;
    }
    // Styles 2 and 9 lie just outside the hatched range 3 to 8 and give a null image.
    EXPECT_TRUE(view->hatchPatternForStyle(2).isNull());
    EXPECT_TRUE(view->hatchPatternForStyle(9).isNull());
}

// A region's ring: each point of its first ring zoomed and turned into the
// view as ConversionToIsometric turns it, print-scaled while printing and
// rounded, then the first again; in every view the plan is drawn in.
TEST_F(PlanFillTest, ARingIsItsPointsConvertedOneByOneAndRounded)
{
    struct View {
        const char* what;
        float zoom;
        float xAngle, yAngle;
        float offsetX, offsetY, offsetZ;
        uint8_t perspective;
        float factor;
        uint8_t printing;
    };
    // Each row changes other parts of the conversion: zoom, offsets, view angles, perspective or
    // print scaling. The coordinates are mostly fractional, so rounding at the wrong step can show
    // up as a different point.
    const View views[] = {
        {"top at zoom 1", 1.0f, 90.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 1.0f, 0},
        {"top zoomed and moved", 2.5f, 90.0f, 0.0f, 13.25f, -4.5f, 7.75f, 0, 1.0f, 0},
        {"turned", 1.75f, 30.0f, 45.0f, -3.0f, 2.0f, 5.5f, 0, 1.0f, 0},
        {"in perspective", 0.8f, 20.0f, 135.0f, 1.0f, -2.0f, 3.0f, 1, 1.7f, 0},
        {"printed", 2.5f, 90.0f, 0.0f, 6.0f, 0.0f, -6.0f, 0, 1.0f, 1},
    };
    Objex* ring = CreateObject(kDetailShapeObj, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr,
                               nullptr, nullptr, gCurDocument->itsCurLayer, nullptr);
    ASSERT_NE(ring, nullptr);
    ring->ringCount = 2;
    // Two rings of three: the second is left out.
    for (const auto& [x, z] : {std::pair{0.3f, -1.7f}, {41.45f, 2.05f}, {-17.5f, 33.3f}, {9.0f, 9.0f},
                               {10.0f, 9.0f}, {9.0f, 10.0f}})
        AppendPointToObject(CreatePointAt(x, 0.0f, z, ring), ring);
    // The print scales are set for all the views, though only the printed one may use them. They
    // differ from 1 and from each other, so using them while not printing, or swapping them, would
    // move the points.
    const ScopedGlobal<float> hScale(gHPrintScale, 0.37f);
    const ScopedGlobal<float> vScale(gVPrintScale, 0.41f);
    for (const View& v : views) {
        settings->zoom = v.zoom;
        const ScopedGlobal<float> xAngle(gXViewAngle, v.xAngle);
        const ScopedGlobal<float> yAngle(gYViewAngle, v.yAngle);
        const ScopedGlobal<uint8_t> perspective(gPerspective, v.perspective);
        const ScopedGlobal<float> factor(gViewFactor, v.factor);
        const ScopedGlobal<float> offsetX(gGlobalXOffset, v.offsetX);
        const ScopedGlobal<float> offsetY(gGlobalYOffset, v.offsetY);
        const ScopedGlobal<float> offsetZ(gGlobalZOffset, v.offsetZ);
        const ScopedGlobal<uint8_t> printing(gPrinting, v.printing);
        // The sines and cosines are derived from the angles, so this must follow the overrides
        // above; otherwise the conversion would use the previous view's values.
        SetUpForRotationAboutArbitraryAxis(gXViewAngle, gYViewAngle, &gCosXAngle, &gSinXAngle, &gCosYAngle,
                                           &gSinYAngle, gPerspective);
        std::vector<POINT> expected;
        const Poinz* p = ring->firstPoint;
        for (int i = 0; i < 3; ++i, p = p->next) {
            float x = p->position.x, y = 0.0f, z = p->position.z;
            // The conversion works in place: x and y hold the view position afterwards, and z is
            // not used again.
            ConversionToIsometric(&x, &y, &z, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, gGlobalXOffset,
                                  gGlobalYOffset, gGlobalZOffset, 1);
            const float sx = v.printing ? gHPrintScale : 1.0f;
            const float sy = v.printing ? gVPrintScale : 1.0f;
            // Scaling comes before rounding: a converted x of 10 gives 3.7 when printed and is
            // rounded only then.
            expected.push_back(POINT{RoundViewCoordinate(x * sx), RoundViewCoordinate(y * sy)});
        }
        expected.push_back(expected.front());
        const std::vector<POINT> got = FillRegionPoints(ring);
        // Three points and the repeated first make four. The size is asserted before the loop,
        // which indexes both lists together.
        ASSERT_EQ(got.size(), expected.size()) << v.what;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(got[i].x == expected[i].x && got[i].y == expected[i].y)
                << v.what << ", point " << i << ": " << got[i].x << ", " << got[i].y << " not " << expected[i].x
                << ", " << expected[i].y;
    }
    // The sines and cosines had no scoped override, so they are worked out again from the angles
    // that were restored when the loop's last pass ended.
    SetUpForRotationAboutArbitraryAxis(gXViewAngle, gYViewAngle, &gCosXAngle, &gSinXAngle, &gCosYAngle,
                                       &gSinYAngle, gPerspective);
    DeleteObj(ring);
}

}  // namespace
