// The workspace grid filled as rows and columns against the drawing base's
// grid of lines: the same pixels for every spacing, offset and boundary, on
// pages of both 32-bit formats, moved, clipped and antialiased.

#include "engine/model/doc_state.h"
#include "engine/model/globals.h"
#include "engine/model/projection.h"
#include "engine/model/view_state.h"
#include "engine/plan/base_2d_view.h"
#include "tests/engine/plan/plan_view_fixture.h"
#include "tools/portano/plan_stamps.h"
#include "tools/portano/start_up.h"
#include "tools/portano/workspace_drawing.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct PageCase {
    const char* what;
    QImage::Format format;
    QPoint move;
    QRect clip;
    // Where lines are no rows or columns of whole pixels.
    bool antialiased = false;
};
const PageCase kPages[] = {
    {"plain", QImage::Format_RGB32, {450, 350}, {}},
    {"premultiplied", QImage::Format_ARGB32_Premultiplied, {450, 350}, {}},
    {"moved", QImage::Format_RGB32, {311, 402}, {}},
    {"clipped", QImage::Format_RGB32, {450, 350}, {QPoint(-200, -130), QPoint(57, 96)}},
    {"antialiased", QImage::Format_RGB32, {450, 350}, {}, true},
};

class WorkspaceGridTest : public PlanViewTest {
protected:
    static QImage PageWith(const PageCase& page, const QPen& pen, const std::function<void()>& draw)
    {
        QImage image(QSize(900, 700), page.format);
        image.fill(QColor(250, 250, 250));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, page.antialiased);
        const QPoint move = page.move;
        const QRect& clip = page.clip;
        painter.translate(move);
        if (!clip.isEmpty())
            painter.setClipRect(clip);
        painter.setPen(pen);
        {
            ScopedPlanPainter current(&painter);
            draw();
        }
        painter.end();
        return image;
    }
};

TEST_F(WorkspaceGridTest, FilledRowsAndColumnsAreTheDrawnGridLines)
{
    struct Grid {
        const char* what;
        float across, up, acrossOffset, upOffset;
        FloatRect boundary;
    };
    const Grid grids[] = {
        {"dense", 4.92f, 4.92f, 1.1f, 0.87f, {-180.0f, -320.0f, 180.0f, 320.0f}},
        {"wide", 30.0f, 30.0f, 0.0f, 0.0f, {-180.0f, -320.0f, 180.0f, 320.0f}},
        {"uneven", 12.5f, 7.25f, -2.5f, 3.0f, {-50.0f, -40.0f, 70.5f, 30.25f}},
        {"small boundary", 10.0f, 10.0f, 0.4f, -0.3f, {-20.0f, -20.0f, 20.0f, 20.0f}},
    };
    const Float3DPoint origin{};
    settings->gridColor = RGBColor{0x2000, 0x9000, 0xe000};
    for (const Grid& g : grids) {
        for (const PageCase& p : kPages) {
            const auto drawn = [&] {
                view->draw3DGridLinesVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
                    g.across, g.up, g.acrossOffset, g.upOffset, &g.boundary, &origin);
            };
            const auto filled = [&] {
                DrawWorkspaceGridLines(view.get(), g.across, g.up, g.acrossOffset, g.upOffset, &g.boundary, &origin);
            };
            const QPen pen(Qt::red, 3.0);
            const QImage expected = PageWith(p, pen, drawn);
            EXPECT_TRUE(PageWith(p, pen, filled) == expected) << g.what << " on the " << p.what
                                                                                     << " page";
            EXPECT_FALSE(expected == PageWith(p, pen, [] {})) << g.what << " draws a grid";
        }
    }
}

// The page's background kept for the tool's redraw and written with its grid
// against the host's fill before the same redraw: every page, grid and
// background (whole and between pixels, part of the page, beyond it, see
// through) alike. Nothing keeps it unless the tool's redraw, which takes it,
// is what the host draws next.
TEST_F(WorkspaceGridTest, AKeptBackgroundIsTheHostsFillUnderTheRedraw)
{
    const QImage untouched = PageWith(kPages[0], QPen(), [] {});
    const auto filledAtOnce = [&](const QRectF& rect) {
        return PageWith(kPages[0], QPen(),
                        [&] { ComponentToolFillPlanPage(view.get(), rect, QColor(10, 200, 90)); }) != untouched;
    };
    EXPECT_TRUE(filledAtOnce(QRectF(-450, -350, 900, 700))) << "the host's redraw follows";
    Base2DViewDoDraw3DWithFlags.Install(&ComponentToolDoDraw3DWithFlags);
    EXPECT_FALSE(filledAtOnce(QRectF(-450, -350, 900, 700))) << "the tool's redraw follows";
    ComponentToolDoDraw3DWithFlags(nullptr, nullptr, 0);

    gCasingSize = {-100.0f, -120.0f, 100.0f, 120.0f};
    settings->gridSpacing = {6.0f, 6.0f};
    settings->gridColor = RGBColor{0x2000, 0x9000, 0xe000};
    struct Case {
        const char* what;
        QRectF rect;
        QColor color;
    };
    const Case cases[] = {
        {"the page", QRectF(-450, -350, 900, 700), QColor(255, 255, 255)},
        {"part of it", QRectF(-200, -100, 301, 157), QColor(240, 230, 200)},
        {"beyond it", QRectF(-900, -700, 2000, 1500), QColor(30, 60, 90)},
        {"between pixels", QRectF(-200.5, -100.25, 301, 157), QColor(240, 230, 200)},
        {"see-through", QRectF(-450, -350, 900, 700), QColor(200, 20, 20, 128)},
    };
    struct GridCase {
        const char* what;
        uint8_t shown;
        int16_t style;
        uint8_t trace;
    };
    const GridCase grids[] = {{"grid lines", 1, 1, 0}, {"grid dots", 1, 0, 0}, {"no grid", 0, 1, 0},
                              {"grid lines under a trace image", 1, 1, 1}};
    for (const GridCase& g : grids) {
        settings->showGrid = g.shown;
        settings->gridStyle = g.style;
        settings->traceImageVisible = g.trace;
        for (const Case& c : cases)
            for (const PageCase& p : kPages) {
                const auto redraw = [&](auto fill) {
                    return [&, fill] {
                        fill(view.get(), c.rect, c.color);
                        ComponentToolDoDraw3DWithFlags(view.get(), &c.rect, 1);
                    };
                };
                const QImage expected = PageWith(p, QPen(), redraw(&HostFillPlanPage));
                EXPECT_TRUE(PageWith(p, QPen(), redraw(&ComponentToolFillPlanPage)) ==
                            expected)
                    << c.what << " under " << g.what << " on the " << p.what << " page";
            }
    }
    Base2DViewDoDraw3DWithFlags.Restore();
}

// The boundary's outline given to the redraw's waiting writes as fills
// against the outline stroked: every boundary, in every turn of the view (the
// lines drawn forwards and backwards), on pages of both formats, moved and
// clipped (where a line runs past the clip it is stroked).
TEST_F(WorkspaceGridTest, TheOutlineAsFillsIsTheStrokedOutline)
{
    const Float3DPoint origin{};
    const FloatRect boundaries[] = {
        {-180.0f, -320.0f, 180.0f, 320.0f}, {-50.0f, -40.0f, 70.5f, 30.25f}, {-20.0f, -21.0f, 23.0f, 20.0f}};
    settings->zoom = 0.75f;
    gXViewAngle = 90.0f;
    gPerspective = 0;
    for (const FloatRect& boundary : boundaries)
        for (const float turn : {0.0f, 90.0f, 180.0f, 270.0f})
            for (const PageCase& p : kPages) {
                gCasingSize = boundary;
                gYViewAngle = turn;
                SetUpForRotationAboutArbitraryAxis(gXViewAngle, gYViewAngle, &gCosXAngle, &gSinXAngle, &gCosYAngle,
                                                   &gSinYAngle, gPerspective);
                const auto filled = [&] {
                    PageFills fills;
                    const WaitingPageWrites waiting(&fills);
                    DrawCasingOutline(&origin, &fills);
                };
                const QImage expected = PageWith(p, QPen(), [&] { DrawCasingOutline(&origin); });
                EXPECT_TRUE(PageWith(p, QPen(), filled) == expected)
                    << "turned " << turn << " on the " << p.what << " page";
            }
}

}  // namespace
