/*
 * Checks how the plan view draws its grid: the spacing and offsets worked out from the paper, the
 * lines, dots and frame drawn from them, and the settings that choose between these forms. Each
 * test changes the shared settings, has the view draw, and compares what the recording device took
 * down, mostly as line segments from DrawnLines(). The device keeps its records from one drawing
 * to the next, so it is cleared before each drawing that is measured. Expected values are whole
 * view units because coordinates are rounded on their way to the device.
 */
#include "engine/model/plan_display.h"
#include "tests/engine/plan/plan_view_fixture.h"

#include <algorithm>
#include <set>

namespace {

class PlanGridTest : public PlanViewTest {
protected:
    void SetUp() override
    {
        PlanViewTest::SetUp();
        // One world inch is one view unit.
        settings->drawingScale = 72.0f;
        settings->worldUnitCode = 1;
        // Colour components run up to 65535, so this is the pure red that the tests compare with
        // Qt::red, and the frame colour below is pure blue.
        settings->gridColor = {65535, 0, 0};
        settings->clearViewColor = {0, 0, 65535};
        // With the paper's corner and the grid origin both at zero, a position on the paper is
        // also its coordinate in the view.
        settings->lotBounds = Paper(0, 0, 100, 100);
        settings->origin3D = {0.0f, 0.0f, 0.0f};
    }

    static FloatRect Paper(float left, float top, float right, float bottom)
    {
        FloatRect paper;
        paper.floatLeft = left;
        paper.floatTop = top;
        paper.floatRight = right;
        paper.floatBottom = bottom;
        return paper;
    }

    // Draws the grid lines alone and returns only this call's segments, in drawing order. Paper
    // and origin come from the settings, so a test must change those before calling.
    std::vector<QLineF> GridLines(float gx, float gy, float ox, float oy)
    {
        device.Clear();
        view->draw3DGridLinesVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
            gx, gy, ox, oy, &settings->lotBounds, &settings->origin3D);
        return DrawnLines();
    }

    // Keeps drawing order and duplicates, because tests rely on the paper edges coming last. A
    // segment of no length counts neither here nor in HorizontalYs().
    static std::vector<double> VerticalXs(const std::vector<QLineF>& lines)
    {
        std::vector<double> xs;
        for (const QLineF& l : lines) {
            if (l.x1() == l.x2() && l.y1() != l.y2())
                xs.push_back(l.x1());
        }
        return xs;
    }

    static std::vector<double> HorizontalYs(const std::vector<QLineF>& lines)
    {
        std::vector<double> ys;
        for (const QLineF& l : lines) {
            if (l.y1() == l.y2() && l.x1() != l.x2())
                ys.push_back(l.y1());
        }
        return ys;
    }
};

TEST_F(PlanGridTest, OffsetsCentreTheGridOnThePaper)
{
    // The offset is the fraction of width / spacing / 2, times the spacing: 100 at 8 gives 6.25,
    // and 0.25 * 8 = 2. The paper starts at -10 to show that only its size matters, not its
    // position.
    struct Case {
        float width;
        float spacing;
        float offset;
    };
    const Case cases[] = {
        {100.0f, 12.0f, 2.0f},   // 100 / 12 / 2 = 4.1667: a sixth of a spacing
        {96.0f, 12.0f, 0.0f},    // divides evenly
        {100.0f, 8.0f, 2.0f},    // 6.25
        {100.0f, 0.0f, 0.0f},    // no spacing: no offset, no division by zero
        {100.0f, -12.0f, 0.0f},  // nor for a negative one
    };
    for (const Case& c : cases) {
        settings->lotBounds = Paper(-10, -10, -10 + c.width, -10 + c.width);
        settings->gridSpacing = {c.spacing, c.spacing};
        // Starting from -1 shows that all four results are written, even where the expected offset
        // is zero.
        float gx = -1, gy = -1, ox = -1, oy = -1;
        GetGridSpacingAndOffsets(settings, &gx, &gy, &ox, &oy);
        EXPECT_FLOAT_EQ(gx, c.spacing);
        EXPECT_FLOAT_EQ(gy, c.spacing);
        EXPECT_NEAR(ox, c.offset, 1e-4) << c.width << " " << c.spacing;
        EXPECT_NEAR(oy, c.offset, 1e-4) << c.width << " " << c.spacing;
    }
}

TEST_F(PlanGridTest, LinesStartAtTheOffsetAndAddThePaperEdges)
{
    settings->gridSpacing = {12.0f, 12.0f};
    float gx, gy, ox, oy;
    GetGridSpacingAndOffsets(settings, &gx, &gy, &ox, &oy);
    const std::vector<QLineF> lines = GridLines(gx, gy, ox, oy);

    // Rows first (z = 2, 14 ... 98 across the paper), then both paper edges,
    // then the columns and their edges.
    const std::vector<double> grid = {2, 14, 26, 38, 50, 62, 74, 86, 98, 0, 100};
    EXPECT_EQ(HorizontalYs(lines), grid);
    EXPECT_EQ(VerticalXs(lines), grid);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), QLineF(0, 2, 100, 2));
    // Nine rows and two edges take indices 0 to 10, so index 11 is the first column.
    EXPECT_EQ(lines[11], QLineF(2, 0, 2, 100));
    // One stroke for the whole grid, in the grid colour.
    EXPECT_EQ(device.LineCalls(), 1);
    EXPECT_EQ(device.Lines().front().pen.color(), QColor(Qt::red));
}

TEST_F(PlanGridTest, EdgesAreAddedOnlyForOffsetsBeyondHalfAUnit)
{
    struct Case {
        float offset;
        bool edges;
    };
    // Exactly half a unit either way still adds no edges.
    const Case cases[] = {{0.0f, false}, {0.5f, false}, {-0.5f, false}, {0.6f, true}, {-0.6f, true}};
    for (const Case& c : cases) {
        const std::vector<QLineF> lines = GridLines(10.0f, 10.0f, c.offset, c.offset);
        size_t onGrid = 0;
        // Counts the positions the paper has room for: from 0.5 the last is 90.5, which makes 10,
        // while from -0.5 it is 99.5, which makes 11.
        for (float x = c.offset; x <= 100.0f; x += 10.0f)
            ++onGrid;
        const std::vector<double> xs = VerticalXs(lines);
        const std::vector<double> ys = HorizontalYs(lines);
        // Has to stop the test on a mismatch, since the checks below step back two elements from
        // the end.
        ASSERT_EQ(xs.size(), onGrid + (c.edges ? 2 : 0)) << c.offset;
        ASSERT_EQ(ys.size(), onGrid + (c.edges ? 2 : 0)) << c.offset;
        if (c.edges) {
            EXPECT_EQ(std::vector<double>(xs.end() - 2, xs.end()), (std::vector<double>{0, 100}));
            EXPECT_EQ(std::vector<double>(ys.end() - 2, ys.end()), (std::vector<double>{0, 100}));
        }
    }
}

TEST_F(PlanGridTest, LinesOutsideTheVisibleAreaAreSkippedUnlessPrinting)
{
    view->setVisibleRect(QRectF(30, 30, 20, 20));  // enlarged by 10: 20 to 60
    const std::vector<QLineF> screen = GridLines(10.0f, 10.0f, 0.0f, 0.0f);
    EXPECT_EQ(HorizontalYs(screen), (std::vector<double>{20, 30, 40, 50, 60}));
    EXPECT_EQ(VerticalXs(screen), (std::vector<double>{20, 30, 40, 50, 60}));

    // The visible rectangle is still the small one, so finding all eleven lines each way shows
    // that printing lifts the limit. The print scales turn the far corner (100, 100) into (200,
    // 300).
    ScopedGlobal<uint8_t> printing(gPrinting, 1);
    ScopedGlobal<float> h(gHPrintScale, 2.0f);
    ScopedGlobal<float> v(gVPrintScale, 3.0f);
    const std::vector<QLineF> printed = GridLines(10.0f, 10.0f, 0.0f, 0.0f);
    EXPECT_EQ(HorizontalYs(printed).size(), 11u);
    EXPECT_EQ(VerticalXs(printed).size(), 11u);
    EXPECT_EQ(printed.front(), QLineF(0, 0, 200, 0));
    EXPECT_EQ(printed.back(), QLineF(200, 0, 200, 300));
}

TEST_F(PlanGridTest, LinesLieAtTheHeightOfTheGridOrigin)
{
    // Seen from the side, the height shows as the view's y.
    gXViewAngle = 0.0f;
    gCosXAngle = 1.0f;
    gSinXAngle = 0.0f;
    settings->origin3D = {0.0f, -40.0f, 0.0f};
    // The area has to take in y = -40, or the lines would be skipped as not visible.
    view->setVisibleRect(QRectF(-100, -100, 400, 400));
    const std::vector<QLineF> lines = GridLines(50.0f, 50.0f, 0.0f, 0.0f);
    ASSERT_FALSE(lines.empty());
    // Rounded as the platform takes coordinates: -40 + 0.5, truncated.
    for (const QLineF& line : lines) {
        EXPECT_EQ(line.y1(), -39.0);
        EXPECT_EQ(line.y2(), -39.0);
    }
}

TEST_F(PlanGridTest, DotsFallOnGridPositionsInsideTheVisibleArea)
{
    // Positions run 2, 14, 26, 38, 50. The dot at x = 50 is on the right edge and is not expected,
    // so dots do not get the margin of 10 that lines have.
    view->setVisibleRect(QRectF(0, 0, 50, 40));
    device.Clear();
    view->draw3DGridDotsVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
        12.0f, 12.0f, 2.0f, 2.0f, &settings->lotBounds, &settings->origin3D);
    const std::vector<QLineF> dots = DrawnLines();
    std::vector<QLineF> expected;
    // Rows are the outer loop because the comparison depends on order. A dot is a line half a unit
    // tall.
    for (int y : {2, 14, 26, 38}) {
        for (int x : {2, 14, 26, 38})
            expected.emplace_back(x, y, x, y + 0.5);
    }
    EXPECT_EQ(dots, expected);
    EXPECT_EQ(device.LineCalls(), 1);

    // Drawn into an image, each dot is one pixel of the grid colour.
    const QImage image = Picture(QSize(60, 60), [&] {
        view->draw3DGridDotsVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
            12.0f, 12.0f, 2.0f, 2.0f, &settings->lotBounds, &settings->origin3D);
    });
    EXPECT_EQ(CountColor(image, Qt::red), 16);
    EXPECT_EQ(image.pixelColor(14, 26), QColor(Qt::red));
}

TEST_F(PlanGridTest, FrameIsTheProjectedPaperInThePlanColour)
{
    // Rounding gives -19, -9, 80 and 31. The size counts the units at both ends: 80 + 19 + 1 = 100
    // wide and 31 + 9 + 1 = 41 high.
    settings->lotBounds = Paper(-20.4f, -10.0f, 80.0f, 30.6f);
    device.Clear();
    view->drawGridFrameVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
        12.0f, 12.0f, 0.0f, 0.0f, &settings->lotBounds, &settings->origin3D);
    ASSERT_EQ(device.records().size(), 1u);
    const PaintRecord& frame = device.records().front();
    EXPECT_EQ(frame.kind, PaintRecord::Kind::kRect);
    // Each value plus 0.5, truncated toward zero.
    EXPECT_EQ(frame.rect, QRectF(-19, -9, 100, 41));
    EXPECT_EQ(frame.pen.color(), QColor(Qt::blue));
    EXPECT_EQ(frame.brush.style(), Qt::NoBrush);
}

TEST_F(PlanGridTest, GridStyleAndSwitchChooseTheForm)
{
    // Only records of the expected kind are counted. A spacing of 12 on 100 gives nine positions,
    // 2 to 98; lines add two edges each way, dots add none. Style 0 draws dots just as style 2
    // does.
    struct Case {
        uint8_t shown;
        int16_t style;
        PaintRecord::Kind kind;
        size_t count;
    };
    const Case cases[] = {
        {0, 1, PaintRecord::Kind::kRect, 1},   // hidden: the frame
        {1, 1, PaintRecord::Kind::kLine, 22},  // lines: 11 rows and 11 columns
        {1, 2, PaintRecord::Kind::kLine, 81},  // dots: 9 by 9
        {1, 0, PaintRecord::Kind::kLine, 81},
    };
    settings->gridSpacing = {12.0f, 12.0f};
    settings->cameraMode = 0;
    view->setShouldDrawViewPoint(false);
    for (const Case& c : cases) {
        settings->showGrid = c.shown;
        settings->gridStyle = c.style;
        device.Clear();
        const QRectF dirty(0, 0, 1200, 900);
        view->doDraw3DWithFlags(&dirty, 1);
        // The records are read directly here, not through DrawnLines(), so the lines are flushed
        // before counting.
        FlushPlanLines();
        size_t count = 0;
        for (const PaintRecord& r : device.records())
            count += r.kind == c.kind ? 1 : 0;
        EXPECT_EQ(count, c.count) << int(c.shown) << " " << c.style;
    }
}

TEST_F(PlanGridTest, SpacingsThatDoNotAdvanceDrawNoGridLines)
{
    struct Case {
        float gx;
        float gy;
        size_t rows;
        size_t columns;
    };
    // Rows advance by gy and columns by gx, so one bad spacing removes only its own set of lines.
    // Dots need both, so none of these cases draws any.
    const Case cases[] = {{0.0f, 10.0f, 11, 0}, {10.0f, -5.0f, 0, 11}, {0.0f, 0.0f, 0, 0}};
    for (const Case& c : cases) {
        const std::vector<QLineF> lines = GridLines(c.gx, c.gy, 0.0f, 0.0f);
        EXPECT_EQ(HorizontalYs(lines).size(), c.rows);
        EXPECT_EQ(VerticalXs(lines).size(), c.columns);
        device.Clear();
        view->draw3DGridDotsVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
            c.gx, c.gy, 0.0f, 0.0f, &settings->lotBounds, &settings->origin3D);
        EXPECT_TRUE(DrawnLines().empty());
    }
}

TEST_F(PlanGridTest, ATinySpacingOnALargePaperIsThinnedToStayOnTheGrid)
{
    settings->lotBounds = Paper(-30000, -30000, 30000, 30000);
    view->setVisibleRect(QRectF(-30000, -30000, 60000, 60000));
    // Unthinned, this would be 60 million lines each way.
    const std::vector<QLineF> lines = GridLines(0.001f, 0.001f, 0.0f, 0.0f);
    // At most 1026 columns over 60000 units means a step of about 58 or more, so this smaller area
    // holds roughly 35 by 35 dots at most, where the whole paper could hold about a million. The
    // step must still match that of the lines, so thinning may not depend on the visible area.
    view->setVisibleRect(QRectF(-1000, -1000, 2000, 2000));
    device.Clear();
    view->draw3DGridDotsVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
        0.001f, 0.001f, 0.0f, 0.0f, &settings->lotBounds, &settings->origin3D);
    const std::vector<QLineF> dots = DrawnLines();

    const std::vector<double> xs = VerticalXs(lines);
    ASSERT_GT(xs.size(), 500u);
    EXPECT_LE(xs.size(), 1026u);
    EXPECT_EQ(xs.front(), -29999.0);
    // Every line that is drawn is a line of the grid, evenly spaced.
    const double step = xs[1] - xs[0];
    EXPECT_GT(step, 0.0);
    for (size_t i = 1; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i] - xs[i - 1], step, 2.0) << i;
    // The dots keep the same thinned step.
    ASSERT_GT(dots.size(), 4u);
    // Neighbouring dots in the list lie in the same row, so their x values differ by one step. The
    // tolerance allows for coordinates being cut to whole units.
    EXPECT_NEAR(dots[1].x1() - dots[0].x1(), step, 2.0);
}

}  // namespace
