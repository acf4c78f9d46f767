// Labels and bands copied from kept pictures against the same pieces drawn:
// every draw, the first (drawn), the second (the picture made) and the later
// ones (copied), gives the drawn picture to the pixel, on pages of both 32-bit
// formats, moved by whole pixels and clipped, and on a page moved between
// pixels, where every piece is drawn; a change of what the piece shows is
// never answered with an old picture.

#include "engine/model/doc_state.h"
#include "engine/model/readouts.h"
#include "engine/model/view_rects.h"
#include "engine/plan/base_2d_view.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_text.h"
#include "tests/engine/plan/plan_view_fixture.h"
#include "tests/tools/portano/component_slots.h"
#include "tools/portano/component_plan.h"
#include "tools/portano/plan_stamps.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

namespace {

struct Page {
    const char* what;
    QImage::Format format;
    QPointF move;
    QRect clip;  // empty: none
};

const Page kPages[] = {
    {"plain", QImage::Format_RGB32, {0, 0}, {}},
    {"premultiplied", QImage::Format_ARGB32_Premultiplied, {0, 0}, {}},
    {"moved", QImage::Format_RGB32, {37, -21}, {}},
    {"clipped", QImage::Format_RGB32, {0, 0}, {QPoint(83, 61), QPoint(301, 233)}},
    {"clipped round the middle", QImage::Format_RGB32, {0, 0}, {QPoint(240, 170), QPoint(560, 430)}},
};
// A page no piece is copied onto: every piece is drawn there.
const Page kBetweenPixels{"moved between pixels", QImage::Format_RGB32, {12.5, -7.25}, {}};

class PlanStampsTest : public PlanViewTest {
protected:
    void SetUp() override
    {
        PlanViewTest::SetUp();
        ForgetStamps();
    }
    void TearDown() override
    {
        ForgetStamps();
        RestoreComponentToolSlots();
        PlanViewTest::TearDown();
    }

    static QImage PageWith(const Page& page, const std::function<void()>& draw)
    {
        QImage image;
        QPainter painter;
        PaintPage(page, &image, &painter, draw);
        return image;
    }

    // The page made afresh in `image` and painted by `painter`, begun again.
    static void PaintPage(const Page& page, QImage* image, QPainter* painter, const std::function<void()>& draw)
    {
        *image = QImage(QSize(800, 600), page.format);
        image->fill(QColor(250, 240, 200));
        painter->begin(image);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->translate(page.move);
        if (!page.clip.isEmpty())
            painter->setClipRect(page.clip);
        {
            ScopedPlanPainter current(painter);
            draw();
        }
        painter->end();
    }

    static int Differences(const QImage& a, const QImage& b)
    {
        if (a == b)
            return 0;
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return count;
    }

    // Three draws through the stamps, each against the plain drawing.
    static void ExpectSameAsDrawn(const char* what, const std::function<void()>& drawn,
                                  const std::function<void()>& stamped)
    {
        std::vector<Page> pages(std::begin(kPages), std::end(kPages));
        pages.push_back(kBetweenPixels);
        for (const Page& page : pages) {
            const QImage expected = PageWith(page, drawn);
            for (int round = 0; round < 3; ++round) {
                const QImage got = PageWith(page, stamped);
                EXPECT_EQ(Differences(got, expected), 0)
                    << what << " on the " << page.what << " page, draw " << round + 1;
            }
        }
    }
};

struct Label {
    const char* what;
    float x1, y1, x2, y2;
};

const Label kLabels[] = {
    {"level", 60.0f, 80.0f, 160.0f, 80.0f},
    {"level between pixels", 60.25f, 120.5f, 171.75f, 120.5f},
    {"upright", 240.0f, 40.0f, 240.0f, 190.0f},
    {"upright going up", 280.5f, 220.0f, 280.5f, 70.25f},
    {"steep", 90.0f, 150.0f, 130.0f, 260.0f},
    {"shallow", 150.0f, 210.0f, 370.0f, 250.5f},
    {"falling", 300.0f, 30.0f, 380.0f, 110.0f},
    {"across the clip's edge", 40.0f, 60.0f, 130.0f, 62.0f},
    {"half off the page", 750.0f, 580.0f, 850.0f, 630.0f},
    {"upright in the middle", 400.0f, 240.0f, 400.0f, 360.0f},
    {"steep in the middle", 380.0f, 250.0f, 420.0f, 350.0f},
    {"falling in the middle", 350.0f, 280.0f, 450.0f, 320.5f},
    {"upright by the left edge", 30.0f, 40.0f, 30.0f, 190.0f},
    {"upright by the clip's left edge", 110.0f, 80.0f, 110.0f, 200.0f},
    {"steep by the top edge", 200.0f, 5.0f, 230.0f, 60.0f},
    {"falling by the clip's bottom edge", 150.0f, 190.0f, 200.0f, 240.0f},
    {"falling by the right edge", 755.0f, 100.0f, 795.0f, 140.0f},
    {"upright by the middle clip's edge", 250.0f, 250.0f, 250.0f, 350.0f},
};

TEST_F(PlanStampsTest, LabelsAreTheDrawnLabelsAtEveryAngleAndPlace)
{
    float reserved[2] = {};
    for (const Label& l : kLabels) {
        // Inside a redraw the labels take its kept length texts.
        for (const bool inRedraw : {false, true})
            for (const char* suffix : {static_cast<const char*>(nullptr), " *"}) {
                const auto call = [&](auto function, bool redraw) {
                    return [&, function, redraw] {
                        std::optional<RedrawLengthTexts> texts;
                        if (redraw)
                            texts.emplace();
                        function(l.x1, l.y1, l.x2, l.y2, 0.0f, 0.0f, (l.x2 - l.x1) / 2.5f, (l.y2 - l.y1) / 2.5f,
                                 &reserved[0], &reserved[1], 0, suffix);
                    };
                };
                const std::size_t copied = CopiedStampCount();
                ExpectSameAsDrawn(l.what, call(&HostDrawDimensionText, false),
                                  call(&ComponentToolDrawDimensionText, inRedraw));
                if (std::string_view(l.what).find("middle") != std::string_view::npos) {
                    EXPECT_GT(CopiedStampCount(), copied) << l.what << " is copied";
                }
            }
    }
}

TEST_F(PlanStampsTest, ALabelOfAnotherColourTextOrSizeIsDrawnAfresh)
{
    float reserved[2] = {};
    const auto label = [&](float length) {
        return [&, length] {
            ComponentToolDrawDimensionText(60.0f, 80.0f, 160.0f, 80.0f, 0.0f, 0.0f, length, 0.0f, &reserved[0],
                                           &reserved[1], 0, nullptr);
        };
    };
    const auto host = [&](float length) {
        return [&, length] {
            HostDrawDimensionText(60.0f, 80.0f, 160.0f, 80.0f, 0.0f, 0.0f, length, 0.0f, &reserved[0], &reserved[1],
                                  0, nullptr);
        };
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"background", [&] { settings->planBackgroundColor = RGBColor{0xffff, 0x8000, 0x8000}; }},
        {"text colour", [&] { settings->clearViewColor = RGBColor{0, 0, 0xffff}; }},
        {"font size", [&] { settings->textFont.lfHeight *= 2; }},
        {"zoom", [&] { settings->zoom *= 2.0f; }},
        {"font weight", [&] { settings->textFont.lfWeight = 700; }},
        {"upright font", [&] { settings->textFont.lfItalic = 0; }},
        // As long a name as "Arial": only its letters tell the two apart.
        {"font face", [&] { std::strncpy(settings->textFont.lfFaceName, "Serif", 6); }},
    };
    // Each change from a label whose picture is kept: an input the key
    // left out would find that picture.
    const Page& page = kPages[0];
    const DocState before = *settings;
    for (const Change& change : changes) {
        *settings = before;
        for (int round = 0; round < 3; ++round)
            PageWith(page, label(40.0f));
        change.apply();
        const QImage expected = PageWith(page, host(40.0f));
        for (int round = 0; round < 3; ++round)
            EXPECT_EQ(Differences(PageWith(page, label(40.0f)), expected), 0)
                << change.what << ", draw " << round + 1;
    }
    *settings = before;
    EXPECT_EQ(Differences(PageWith(page, label(41.0f)), PageWith(page, host(41.0f))), 0) << "another length";
}

// Labels that paint the same pixels, a whole number of pixels apart, keep
// one picture between them; another text keeps its own. Each copy is still
// the drawn label.
TEST_F(PlanStampsTest, LabelsOfTheSamePixelsShareOnePicture)
{
    float reserved[2] = {};
    struct Placed {
        float x1, y1, x2, y2, length;
    };
    const Placed labels[] = {
        {360.0f, 240.0f, 460.0f, 240.0f, 40.0f},
        {360.0f, 340.0f, 460.0f, 340.0f, 40.0f},
        {200.0f, 340.0f, 300.0f, 340.0f, 40.0f},
        {360.0f, 440.0f, 460.0f, 440.0f, 41.0f},
    };
    const auto draw = [&](auto function) {
        return [&, function] {
            for (const Placed& l : labels)
                function(l.x1, l.y1, l.x2, l.y2, 0.0f, 0.0f, l.length, 0.0f, &reserved[0], &reserved[1], 0, nullptr);
        };
    };
    const Page& page = kPages[0];
    const QImage expected = PageWith(page, draw(&HostDrawDimensionText));
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(Differences(PageWith(page, draw(&ComponentToolDrawDimensionText)), expected), 0)
            << "draw " << round + 1;
    EXPECT_EQ(KeptStampCount(), 4u);
    EXPECT_EQ(KeptPictureCount(), 2u);
}

// A redraw's length texts: each the readout of its exact length, and a later
// redraw (here in other units) never shown an earlier one's.
TEST_F(PlanStampsTest, ARedrawsLengthTextsAreItsOwnReadouts)
{
    const float lengths[] = {40.0f, 40.0f, 40.0001f, 41.0f, 0.0f, -0.0f, 123.456f, 1.0e-7f, 2400.5f};
    float reserved[2] = {};
    const auto labels = [&](auto function) {
        return [&, function] {
            float y = 30.0f;
            for (const float length : lengths) {
                function(60.0f, y, 160.0f, y, 0.0f, 0.0f, length, 0.0f, &reserved[0], &reserved[1], 0, nullptr);
                y += 50.0f;
            }
        };
    };
    const auto inRedraw = [&](const std::function<void()>& draw) {
        return [draw] {
            const RedrawLengthTexts redraw;
            draw();
            draw();
        };
    };
    for (const int16_t units : {kUnitSystemImperial, kUnitSystemMetric, kUnitSystemImperial}) {
        settings->unitSystem = units;
        {
            const RedrawLengthTexts redraw;
            for (const float length : lengths)
                for (int round = 0; round < 2; ++round)
                    EXPECT_EQ(RedrawLengthText(settings, length), LengthReadout(settings, length))
                        << length << " in units " << units;
        }
        const Page& page = kPages[0];
        for (int round = 0; round < 3; ++round)
            EXPECT_EQ(Differences(PageWith(page, inRedraw(labels(&ComponentToolDrawDimensionText))),
                                  PageWith(page, inRedraw(labels(&HostDrawDimensionText)))),
                      0)
                << "units " << units << ", redraw " << round + 1;
    }
}

// Fills written straight into the page against the painter's fillRect: spans
// of every length round the ones a run is written by, overlapping in order,
// across the page's and the clip's edges.
TEST_F(PlanStampsTest, PageFillsWriteThePixelsOfTheirFillRects)
{
    struct Fill {
        QRect rect;
        QRgb color;
    };
    // The first over the whole page, as a page's background.
    std::vector<Fill> fills = {{QRect(0, 0, 800, 600), qRgb(10, 20, 30)}};
    int y = 3;
    for (const int width : {1, 2, 15, 16, 17, 31, 32, 33, 34, 47, 63, 64, 65, 100, 255, 257, 799, 800, 1000}) {
        fills.push_back({QRect(-40 + (width % 7) * 9, y, width, 2 + width % 3), qRgb(width % 251, 40, 200)});
        y += 5;
    }
    fills.push_back({QRect(120, -10, 1, 700), qRgb(255, 0, 0)});
    fills.push_back({QRect(100, 20, 500, 1), qRgb(0, 255, 0)});
    fills.push_back({QRect(130, 15, 3, 400), qRgb(0, 0, 255)});
    for (const std::size_t first : {0, 1}) {
        const auto straight = [&] {
            PageFills page;
            ASSERT_TRUE(page.open());
            for (std::size_t i = first; i < fills.size(); ++i)
                page.fill(fills[i].rect, fills[i].color);
        };
        const auto painted = [&] {
            for (std::size_t i = first; i < fills.size(); ++i)
                PlanPainter()->fillRect(fills[i].rect, QColor::fromRgb(fills[i].color));
        };
        for (const Page& page : kPages)
            EXPECT_EQ(Differences(PageWith(page, straight), PageWith(page, painted)), 0)
                << "from fill " << first << " on the " << page.what << " page";
    }
}

// Grids of fills, as a workspace's background and grid lines: rows of the
// page covered by the same fills, in stretches taller than a row and single
// rows, with and without a fill spanning the others, each against the
// painter's fillRect.
TEST_F(PlanStampsTest, PageFillsOfAGridWriteThePixelsOfTheirFillRects)
{
    struct Fill {
        QRect rect;
        QRgb color;
    };
    const auto grid = [](std::vector<Fill>* fills, const QRect& area, int step, QRgb rows, QRgb columns) {
        for (int y = area.top(); y <= area.bottom(); y += step)
            fills->push_back({QRect(area.left(), y, area.width(), 1), rows});
        for (int x = area.left(); x <= area.right(); x += step)
            fills->push_back({QRect(x, area.top(), 1, area.height()), columns});
    };
    struct Case {
        const char* what;
        std::vector<Fill> fills;
    };
    std::vector<Case> cases;
    {
        Case c{"a grid over a background", {{QRect(0, 0, 800, 600), qRgb(250, 250, 250)}}};
        grid(&c.fills, QRect(40, -20, 700, 660), 5, qRgb(200, 0, 0), qRgb(0, 0, 200));
        c.fills.push_back({QRect(300, 200, 60, 90), qRgb(0, 120, 0)});
        grid(&c.fills, QRect(310, 210, 40, 70), 3, qRgb(9, 9, 9), qRgb(90, 90, 90));
        cases.push_back(std::move(c));
    }
    {
        Case c{"a grid alone", {}};
        grid(&c.fills, QRect(-5, 7, 600, 500), 6, qRgb(1, 2, 3), qRgb(4, 5, 6));
        cases.push_back(std::move(c));
    }
    {
        // The fill spanning the others changes from stretch to stretch.
        Case c{"grids over backgrounds of other widths",
               {{QRect(100, 0, 600, 150), qRgb(30, 30, 30)},
                {QRect(50, 150, 600, 150), qRgb(60, 60, 60)},
                {QRect(50, 300, 700, 300), qRgb(90, 90, 90)}}};
        grid(&c.fills, QRect(120, 10, 500, 580), 4, qRgb(255, 255, 0), qRgb(0, 255, 255));
        c.fills.push_back({QRect(0, 400, 800, 40), qRgb(255, 0, 255)});
        grid(&c.fills, QRect(60, 420, 300, 100), 2, qRgb(10, 200, 10), qRgb(200, 10, 10));
        cases.push_back(std::move(c));
    }
    for (const Case& c : cases) {
        const auto straight = [&] {
            PageFills page;
            ASSERT_TRUE(page.open());
            for (const Fill& f : c.fills)
                page.fill(f.rect, f.color);
        };
        const auto painted = [&] {
            for (const Fill& f : c.fills)
                PlanPainter()->fillRect(f.rect, QColor::fromRgb(f.color));
        };
        for (const Page& page : kPages)
            EXPECT_EQ(Differences(PageWith(page, straight), PageWith(page, painted)), 0)
                << c.what << " on the " << page.what << " page";
    }
}

// Thousands of labels met in one order, then reversed, then shuffled, with
// repeats, in redraws and outside: each is found by its own key (the piece
// met next in the last redraw or the one after the last met is tried first,
// the table finds the others, and grows past its first size) and copied as
// drawn.
TEST_F(PlanStampsTest, ThousandsOfLabelsInAnyOrderAreEachTheirOwn)
{
    struct Placed {
        float x, y, length;
    };
    std::vector<Placed> labels;
    for (int row = 0; row < 50; ++row)
        for (int column = 0; column < 60; ++column)
            labels.push_back({10.0f + column * 13.0f + row * 0.25f, 12.0f * row, 10.0f + (row * 60 + column) % 7});
    std::vector<std::size_t> order(labels.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    float reserved[2] = {};
    bool redraws = false;
    const auto draw = [&](auto function) {
        return [&, function] {
            // The stamped redraws follow each other: the first of a new
            // order is looked for along the last order's trail.
            if (redraws && function == &ComponentToolDrawDimensionText)
                StartStampedRedraw();
            for (const std::size_t i : order) {
                const Placed& l = labels[i];
                function(l.x, l.y, l.x + 40.0f, l.y, 0.0f, 0.0f, l.length, 0.0f, &reserved[0], &reserved[1], 0,
                         nullptr);
            }
        };
    };
    const Page& page = kPages[0];
    std::mt19937 shuffle(7);
    for (const bool inRedraws : {false, true}) {
        redraws = inRedraws;
        for (const char* what : {"in order", "reversed", "shuffled", "with repeats"}) {
            if (std::string_view(what) == "reversed")
                std::reverse(order.begin(), order.end());
            if (std::string_view(what) == "shuffled")
                std::shuffle(order.begin(), order.end(), shuffle);
            if (std::string_view(what) == "with repeats")
                for (std::size_t i = 0; i < order.size(); i += 3)
                    order[i] = order[(i * 7) % order.size()];
            const QImage expected = PageWith(page, draw(&HostDrawDimensionText));
            for (int round = 0; round < 3; ++round)
                EXPECT_EQ(Differences(PageWith(page, draw(&ComponentToolDrawDimensionText)), expected), 0)
                    << what << (inRedraws ? " in redraws" : "") << ", draw " << round + 1;
        }
        std::iota(order.begin(), order.end(), std::size_t{0});
    }
    EXPECT_EQ(KeptStampCount(), labels.size());
    EXPECT_GT(CopiedStampCount(), labels.size());
}

// Clips kept for a redraw: the writable area of the painter and page they
// were read from, for as long as they live. A page drawn inside them on
// another painter is asked its own clips, and a later redraw of other clips
// (here the pages in turn, each painter where the last one was) reads afresh.
TEST_F(PlanStampsTest, KeptClipsAreThoseOfTheRedrawTheyWereReadFor)
{
    float reserved[2] = {};
    const RGBColor stroke{0, 0, 0};
    const RGBColor fill{0x4000, 0x8000, 0xc000};
    const std::vector<POINT> ring = {{60, 40}, {140, 40}, {140, 90}, {60, 90}};
    const auto pieces = [&](auto label, auto band, bool fills) {
        return [&, label, band, fills] {
            for (const Label& l : kLabels)
                label(l.x1, l.y1, l.x2, l.y2, 0.0f, 0.0f, (l.x2 - l.x1) / 2.5f, (l.y2 - l.y1) / 2.5f, &reserved[0],
                      &reserved[1], 0, nullptr);
            for (const int dx : {0, 200, 420, 700})
                for (const int dy : {0, 180, 400, 540}) {
                    std::vector<POINT> moved = ring;
                    for (POINT& p : moved) {
                        p.x += dx;
                        p.y += dy;
                    }
                    band(view.get(), moved.data(), static_cast<int32_t>(moved.size()), 0, 0, &stroke, &fill, 1);
                }
            const QRect columns[] = {QRect(70, -10, 1, 700), QRect(250, 100, 1, 300), QRect(580, 20, 1, 560)};
            if (fills) {
                PageFills straight;
                for (const QRect& c : columns)
                    straight.fill(c, qRgb(255, 0, 0));
            } else {
                for (const QRect& c : columns)
                    PlanPainter()->fillRect(c, QColor(255, 0, 0));
            }
        };
    };
    const auto drawn = pieces(&HostDrawDimensionText, &HostDraw2DPatternRegion, false);
    const auto stamped = pieces(&ComponentToolDrawDimensionText, &ComponentToolDraw2DPatternRegion, true);
    const auto kept = [&] {
        const KeptPageClips clips;
        stamped();
    };
    // The bands' pictures first, so that the kept clips are what cuts them.
    for (const Page& page : kPages)
        PageWith(page, stamped);
    for (int round = 0; round < 2; ++round)
        for (const Page& page : kPages) {
            EXPECT_EQ(Differences(PageWith(page, kept), PageWith(page, drawn)), 0)
                << "on the " << page.what << " page, round " << round + 1;
            for (const Page& inner : kPages) {
                QImage inside;
                PageWith(page, [&] {
                    const KeptPageClips clips;
                    inside = PageWith(inner, stamped);
                });
                EXPECT_EQ(Differences(inside, PageWith(inner, drawn)), 0)
                    << "the " << inner.what << " page drawn inside a redraw of the " << page.what << " page";
            }
        }
    // One painter on one page object, begun again for each page as a window's
    // is: pages drawn after a redraw has ended read their own clips.
    QImage image;
    QPainter painter;
    for (const bool keptFirst : {true, false})
        for (std::size_t i = 0; i < std::size(kPages); ++i) {
            const bool inRedraw = (i % 2 == 0) == keptFirst;
            PaintPage(kPages[i], &image, &painter, inRedraw ? std::function<void()>(kept) : stamped);
            EXPECT_EQ(Differences(image, PageWith(kPages[i], drawn)), 0)
                << "on the " << kPages[i].what << (inRedraw ? " page in a redraw" : " page after a redraw");
        }
}

// A band as the tool's fill rules draw it with brush 0: the host's primitive.
void DrawnBand(Base2DView* view, const POINT* points, int32_t count, int16_t penStyle, int16_t brushStyle,
               const RGBColor* strokeColor, const RGBColor* fillColor, int32_t lineWidth)
{
    HostDraw2DPatternRegion(view, points, count, penStyle, brushStyle, strokeColor, fillColor, lineWidth);
}

struct Band {
    const char* what;
    std::vector<POINT> points;
    int16_t penStyle;
    int16_t brushStyle;
    int32_t lineWidth;
};

TEST_F(PlanStampsTest, BandsAreTheDrawnBandsForEveryPenAndBrush)
{
    const std::vector<POINT> ring = {{100, 50},  {150, 50},  {175, 62}, {175, 88}, {150, 100}, {100, 100},
                                     {100, 50},  {108, 58},  {108, 92}, {146, 92}, {166, 84},  {166, 66},
                                     {146, 58},  {108, 58}};
    const std::vector<POINT> bar = {{20, 200}, {380, 200}, {380, 212}, {20, 212}};
    const std::vector<POINT> slanted = {{30, 30}, {90, 10}, {120, 140}, {10, 120}};
    const std::vector<POINT> clipped = {{60, 40}, {140, 40}, {140, 90}, {60, 90}};
    const RGBColor stroke{0, 0, 0};
    const RGBColor fill{0x4000, 0x8000, 0xc000};
    const Band bands[] = {
        {"casing ring", ring, 0, 3, 1},        {"solid bar", bar, 0, 0, 1},
        {"outlined", slanted, 0, -1, 0},       {"dashed", slanted, 2, 0, 1},
        {"wide", ring, 0, 0, 3},               {"no outline", slanted, 5, 5, 1},
        {"across the clip's edge", clipped, 0, 0, 1},
    };
    for (const Band& b : bands) {
        const auto call = [&](auto function) {
            return [&, function] {
                function(view.get(), b.points.data(), static_cast<int32_t>(b.points.size()), b.penStyle,
                         b.brushStyle, &stroke, &fill, b.lineWidth);
            };
        };
        // The tool's own fill rules, drawn by the host's primitive.
        const auto drawn = [&] {
            const RGBColor white{0xffff, 0xffff, 0xffff};
            const int16_t brush = b.brushStyle == 5 || b.brushStyle == 3 ? 0 : b.brushStyle;
            HostDraw2DPatternRegion(view.get(), b.points.data(), static_cast<int32_t>(b.points.size()), b.penStyle,
                                    brush, &stroke, b.brushStyle == 3 ? &white : &fill, b.lineWidth);
        };
        ExpectSameAsDrawn(b.what, drawn, call(&ComponentToolDraw2DPatternRegion));
    }
}

// As for labels: each input of a band changed from one whose picture is kept.
TEST_F(PlanStampsTest, ABandOfAnotherPenColourOrShapeIsDrawnAfresh)
{
    struct Inputs {
        std::vector<POINT> points{{30, 30}, {90, 10}, {120, 140}, {10, 120}};
        int16_t penStyle = 0;
        int16_t brushStyle = 0;
        int32_t lineWidth = 1;
        RGBColor stroke{0, 0, 0};
        RGBColor fill{0x4000, 0x8000, 0xc000};
    };
    struct Change {
        const char* what;
        std::function<void(Inputs*)> apply;
    };
    const Change changes[] = {
        {"stroke colour", [](Inputs* in) { in->stroke = RGBColor{0xffff, 0, 0}; }},
        {"fill colour", [](Inputs* in) { in->fill = RGBColor{0, 0xffff, 0}; }},
        {"line width", [](Inputs* in) { in->lineWidth = 3; }},
        {"no outline", [](Inputs* in) { in->penStyle = 5; }},
        {"outline only", [](Inputs* in) { in->brushStyle = -1; }},
        {"a corner moved", [](Inputs* in) { in->points[2].y += 7; }},
    };
    const auto band = [this](const Inputs& in) {
        return [this, &in] {
            ComponentToolDraw2DPatternRegion(view.get(), in.points.data(), static_cast<int32_t>(in.points.size()),
                                             in.penStyle, in.brushStyle, &in.stroke, &in.fill, in.lineWidth);
        };
    };
    const Page& page = kPages[0];
    for (const Change& change : changes) {
        Inputs in;
        for (int round = 0; round < 3; ++round)
            PageWith(page, band(in));
        change.apply(&in);
        const QImage expected = PageWith(page, [&] {
            HostDraw2DPatternRegion(view.get(), in.points.data(), static_cast<int32_t>(in.points.size()),
                                    in.penStyle, in.brushStyle, &in.stroke, &in.fill, in.lineWidth);
        });
        for (int round = 0; round < 3; ++round)
            EXPECT_EQ(Differences(PageWith(page, band(in)), expected), 0) << change.what << ", draw " << round + 1;
    }
}

// Pieces copied while page fills are the waiting writes: fills given before
// and after them, painting through the plan painter and segments waiting in
// between all end as they would have, drawn one after another in order.
TEST_F(PlanStampsTest, WaitingCopiesKeepTheirPlaceAmongFillsAndPainting)
{
    float reserved[2] = {};
    const RGBColor stroke{0, 0, 0};
    const RGBColor fill{0x4000, 0x8000, 0xc000};
    const std::vector<POINT> band = {{100, 50}, {190, 50}, {190, 130}, {100, 130}};
    const auto pieces = [&](auto label, auto region) {
        for (const Label& l : kLabels)
            label(l.x1, l.y1, l.x2, l.y2, 0.0f, 0.0f, (l.x2 - l.x1) / 2.5f, (l.y2 - l.y1) / 2.5f, &reserved[0],
                  &reserved[1], 0, nullptr);
        region(view.get(), band.data(), static_cast<int32_t>(band.size()), 0, 0, &stroke, &fill, 1);
    };
    // `fillAt` fills through page fills or the painter; `scope` is the rest
    // of the drawing, made the waiting writes' or not.
    const auto drawing = [&](auto label, auto region, const std::function<void(const QRect&, QRgb)>& fillAt) {
        fillAt(QRect(-50, -30, 900, 700), qRgb(250, 250, 245));
        fillAt(QRect(118, -10, 1, 640), qRgb(200, 0, 0));
        pieces(label, region);
        PlanPainter()->fillRect(QRect(140, 60, 200, 33), QColor(0, 120, 0));
        fillAt(QRect(20, 75, 700, 3), qRgb(0, 0, 210));
        // Segments across the labels still wait when the pieces come.
        for (int y = 20; y < 600; y += 9)
            StrokePlanLine(QLineF(0, y, 800, y + 4), PlanLineStyle::kSolid);
        pieces(label, region);
        fillAt(QRect(235, 20, 2, 500), qRgb(90, 0, 90));
    };
    const auto drawn = [&] {
        drawing(&HostDrawDimensionText, &DrawnBand,
                [](const QRect& r, QRgb c) { PlanPainter()->fillRect(r, QColor::fromRgb(c)); });
    };
    const auto waiting = [&] {
        PageFills page;
        const WaitingPageWrites writes(&page);
        drawing(&ComponentToolDrawDimensionText, &ComponentToolDraw2DPatternRegion,
                [&page](const QRect& r, QRgb c) {
                    if (page.open())
                        page.fill(r, c);
                    else
                        PlanPainter()->fillRect(r, QColor::fromRgb(c));
                });
    };
    ExpectSameAsDrawn("pieces among fills", drawn, waiting);
}

}  // namespace
