#include "engine/model/doc_state.h"
#include "engine/plan/hatch_patterns.h"
#include "engine/model/projection.h"
#include "engine/model/view_state.h"
#include "tests/support/engine_fixture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <functional>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

bool Lit(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) != 0; }

// Rows run top down; a cell's y runs up, so cell y maps to row (16 - y) mod 16.
struct TileCase {
    const char* name;
    HatchPatternCallback cell;
    std::function<bool(int x, int row)> lit;
};

bool Rising(int x, int row) { return (x + row) % 8 == 0; }
bool Falling(int x, int row) { return (x - row + 16) % 8 == 7; }
bool Horizontal(int, int row) { return row == 3 || row == 11; }  // cell y 13 and 5
bool Vertical(int x, int) { return x % 8 == 2; }                 // cell x 2, 10 and 18

const TileCase kTiles[] = {
    {"back diagonal", &BackDiagPatternCallback, &Rising},
    {"forward diagonal", &FdwDiagPatternCallback, &Falling},
    {"horizontal", &HorizLinePatternCallback, &Horizontal},
    {"vertical", &VertLinePatternCallback, &Vertical},
    {"cross", &CrossPatternCallback, [](int x, int row) { return Horizontal(x, row) || Vertical(x, row); }},
    // The falling lines on half units land one pixel off the forward diagonal,
    // so they cross the rising lines on whole pixels.
    {"diagonal cross", &DiagCrossPatternCallback,
     [](int x, int row) { return Rising(x, row) || (x - row + 16) % 8 == 0; }},
};

TEST(HatchPatternsTest, TilesHoldOnePeriodOfEachPattern)
{
    for (const TileCase& c : kTiles) {
        const QImage tile = MakeHatchPatternTile(c.cell, QColor(200, 0, 0), 1.0);
        ASSERT_EQ(tile.size(), QSize(kHatchPatternStepH, kHatchPatternStepV));
        for (int row = 0; row < tile.height(); ++row) {
            for (int x = 0; x < tile.width(); ++x) {
                ASSERT_EQ(Lit(tile, x, row), c.lit(x, row)) << c.name << " at " << x << "," << row;
                if (Lit(tile, x, row)) {
                    ASSERT_EQ(tile.pixel(x, row), qRgb(200, 0, 0)) << c.name;  // the caller's colour, opaque
                }
            }
        }
    }
    EXPECT_TRUE(MakeHatchPatternTile(nullptr, Qt::black, 1.0).isNull());
}

TEST(HatchPatternsTest, TiledBrushContinuesAcrossTiles)
{
    for (const TileCase& c : kTiles) {
        QImage area(96, 64, QImage::Format_ARGB32_Premultiplied);
        area.fill(Qt::transparent);
        QPainter painter(&area);
        painter.fillRect(area.rect(), QBrush(MakeHatchPatternTile(c.cell, Qt::black, 1.0)));
        painter.end();
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                ASSERT_EQ(Lit(area, x, y), c.lit(x % 24, y % 16)) << c.name << " at " << x << "," << y;
    }
}

TEST(HatchPatternsTest, CellsDrawWithoutAntialiasingInThePaintersPen)
{
    QImage cell(48, 32, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    QPainter painter(&cell);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::blue, 1.0));
    painter.translate(0, 32);
    painter.scale(1, -1);
    DiagCrossPatternCallback(nullptr, &painter);
    EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));  // the caller's state is kept
    painter.end();
    int lit = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 48; ++x) {
            const QRgb p = cell.pixel(x, y);
            ASSERT_TRUE(qAlpha(p) == 0 || p == qRgb(0, 0, 255)) << x << "," << y;
            lit += qAlpha(p) != 0;
        }
    }
    EXPECT_GT(lit, 200);
    HorizLinePatternCallback(nullptr, nullptr);  // no context: nothing
}

TEST(HatchPatternsTest, PlanTableOrder)
{
    const HatchPatternCallback expected[8] = {&FdwDiagPatternCallback,   &BackDiagPatternCallback,
                                              &CrossPatternCallback,     &VertLinePatternCallback,
                                              &HorizLinePatternCallback, &DiagCrossPatternCallback,
                                              &FdwDiagPatternCallback,   &BackDiagPatternCallback};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(kHatchPatternCallbacks[i], expected[i]) << i;
}

class DashStyleTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        settings = NewDocument()->itsDocState;
        settings->zoom = 1.0f;
    }
    DocState* settings = nullptr;
};

TEST_F(DashStyleTest, StylesAtZoomOne)
{
    const struct {
        int16_t style;
        int16_t count;
        float lengths[6];
    } cases[] = {
        {7, 4, {60, 6, 7, 6}},          {8, 6, {60, 6, 7, 6, 7, 6}}, {9, 2, {20, 6}}, {10, 2, {8, 6}},
        {11, 4, {8, 6, 8, 12}},         {12, 6, {60, 6, 2, 6, 2, 6}}, {13, 2, {2, 6}}, {14, 4, {60, 6, 2, 6}},
    };
    for (const auto& c : cases) {
        StyleState style;
        style.phase = 5;
        style.reserved = 7;
        for (float& length : style.lengths)
            length = -1.0f;
        LoadStyle(c.style, &style, 1.0f);
        EXPECT_EQ(style.count, c.count) << c.style;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(style.lengths[i], c.lengths[i]) << c.style << " length " << i;
        EXPECT_EQ(style.phase, 0);
        EXPECT_EQ(style.reserved, 0);
    }
}

TEST_F(DashStyleTest, ZoomAndWeightScaleTheGaps)
{
    StyleState style;
    settings->zoom = 0.6f;
    LoadStyle(9, &style, 3.0f);
    EXPECT_EQ(style.count, 2);
    EXPECT_FLOAT_EQ(style.lengths[0], 12.0f);
    EXPECT_FLOAT_EQ(style.lengths[1], 6.3f);  // 3.6 x 1.75

    settings->zoom = 1.0f;
    const struct {
        float weight;
        float gap;
    } weights[] = {{1.0f, 6.0f}, {0.5f, 6.0f}, {-3.0f, 6.0f}, {2.0f, 9.0f}, {1.2f, 7.8f}};
    for (const auto& w : weights) {
        LoadStyle(11, &style, w.weight);
        EXPECT_FLOAT_EQ(style.lengths[0], 8.0f) << w.weight;  // dashes keep their length
        EXPECT_FLOAT_EQ(style.lengths[1], w.gap) << w.weight;
        EXPECT_FLOAT_EQ(style.lengths[3], 2.0f * w.gap) << w.weight;
    }

    for (int16_t other : {6, 15, 0, -1}) {
        StyleState kept;
        kept.count = 3;
        kept.lengths[0] = 42.0f;
        LoadStyle(other, &kept, 1.0f);
        EXPECT_EQ(kept.count, 3);
        EXPECT_EQ(kept.lengths[0], 42.0f);
    }
    LoadStyle(9, nullptr, 1.0f);

    gCurDocument = nullptr;  // no zoom to apply
    LoadStyle(9, &style, 1.0f);
    EXPECT_EQ(style.lengths[0], 20.0f);
}

// Runs of lit pixels along row y, as (lit, length) pairs.
std::vector<std::pair<bool, int>> Runs(const QImage& image, int y)
{
    std::vector<std::pair<bool, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        const bool lit = Lit(image, x, y);
        if (runs.empty() || runs.back().first != lit)
            runs.push_back({lit, 0});
        ++runs.back().second;
    }
    return runs;
}

TEST_F(DashStyleTest, PenDrawsTheDashLengthsInPlanUnits)
{
    StyleState style;
    LoadStyle(11, &style, 1.0f);  // 8 on, 6 off, 8 on, 12 off
    for (qreal width : {0.0, 1.0, 3.0}) {
        QImage image(100, 9, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QPen pen(Qt::black, width);
        ApplyStyleToPen(style, &pen);
        EXPECT_EQ(pen.capStyle(), Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(0, 4.5), QPointF(100, 4.5));
        painter.end();
        const auto runs = Runs(image, 4);
        ASSERT_GE(runs.size(), 5u) << width;
        const std::pair<bool, int> expected[] = {{true, 8}, {false, 6}, {true, 8}, {false, 12}, {true, 8}};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(runs[i], expected[i]) << "width " << width << " run " << i;
    }

    QPen pen(Qt::black, 2.0);
    ApplyStyleToPen(StyleState{}, &pen);  // no lengths: solid
    EXPECT_EQ(pen.style(), Qt::SolidLine);
    StyleState zero;
    zero.count = 2;
    ApplyStyleToPen(zero, &pen);
    EXPECT_EQ(pen.style(), Qt::SolidLine);
}

TEST_F(DashStyleTest, AnOddDashListRunsTwiceWithOnAndOffSwapped)
{
    const float odd[] = {3, 2, 1};
    QImage image(24, 9, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QPen pen(Qt::black, 1.0);
    ApplyDashesToPen(odd, 0.0f, &pen);
    painter.setPen(pen);
    painter.drawLine(QPointF(0, 4.5), QPointF(24, 4.5));
    painter.end();
    const std::vector<std::pair<bool, int>> expected = {{true, 3},  {false, 2}, {true, 1},  {false, 3}, {true, 2},
                                                        {false, 1}, {true, 3},  {false, 2}, {true, 1},  {false, 3},
                                                        {true, 2},  {false, 1}};
    EXPECT_EQ(Runs(image, 4), expected);

    const float negative[] = {4, -1};
    const float notFinite[] = {4, std::numeric_limits<float>::quiet_NaN()};
    const float nothing[] = {0, 0};
    for (std::span<const float> bad : {std::span<const float>(negative), std::span<const float>(notFinite),
                                       std::span<const float>(nothing), std::span<const float>()}) {
        QPen solid(Qt::black, 1.0);
        solid.setStyle(Qt::DashLine);
        ApplyDashesToPen(bad, 0.0f, &solid);
        EXPECT_EQ(solid.style(), Qt::SolidLine) << bad.size();
    }
}

TEST_F(DashStyleTest, StyledLinesRunOnAcrossContinuingSegments)
{
    // Top view: plan (x, z) lands on screen (x, z).
    SetUpForRotationAboutArbitraryAxis(90.0f, 0.0f, &gCosXAngle, &gSinXAngle, &gCosYAngle, &gSinYAngle, 0);
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0.0f;
    StyleState style;
    LoadStyle(11, &style, 1.0f);  // 8 on, 6 off, 8 on, 12 off

    QImage image(100, 9, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1.0));
    QPainterPath path;
    DrawStyledLine(&painter, &path, 0.0f, 4.5f, 37.0f, 4.5f, &style, false);
    DrawStyledLine(&painter, &path, -50.0f, -50.0f, 100.0f, 4.5f, &style, true);  // the first point is not used
    painter.end();

    std::vector<std::pair<bool, int>> expected;
    for (int x = 0; x < 100;) {
        for (auto [lit, length] : {std::pair{true, 8}, std::pair{false, 6}, std::pair{true, 8}, std::pair{false, 12}}) {
            const int run = std::min(length, 100 - x);
            if (run > 0)
                expected.push_back({lit, run});
            x += run;
        }
    }
    EXPECT_EQ(Runs(image, 4), expected);
    EXPECT_EQ(path.elementCount(), 3);

    // A line that does not continue starts the pattern and the path again.
    image.fill(Qt::transparent);
    painter.begin(&image);
    painter.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap));
    DrawStyledLine(&painter, &path, 50.0f, 4.5f, 100.0f, 4.5f, &style, false);
    DrawStyledLine(&painter, &path, 0.0f, 1.5f, 20.0f, 1.5f, nullptr, false);  // solid without a record
    painter.end();
    EXPECT_EQ(path.elementCount(), 2);
    const auto runs = Runs(image, 4);
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[0], std::make_pair(false, 50));
    EXPECT_EQ(runs[1], std::make_pair(true, 8));
    EXPECT_EQ(runs[2], std::make_pair(false, 6));
    EXPECT_EQ(Runs(image, 1)[0], std::make_pair(true, 20));

    DrawStyledLine(nullptr, &path, 0, 0, 1, 1, &style, false);
    DrawStyledLine(&painter, nullptr, 0, 0, 1, 1, &style, false);
}

}  // namespace
