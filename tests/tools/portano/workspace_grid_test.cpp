// The workspace grid filled as rows and columns against the drawing base's
// grid of lines: the same pixels for every spacing, offset and boundary, on
// pages of both 32-bit formats, moved and clipped.

#include "engine/model/doc_state.h"
#include "engine/plan/base_2d_view.h"
#include "tests/engine/plan/plan_view_fixture.h"
#include "tools/portano/workspace_drawing.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

class WorkspaceGridTest : public PlanViewTest {
protected:
    static QImage PageWith(QImage::Format format, QPoint move, const QRect& clip, const QPen& pen,
                           const std::function<void()>& draw)
    {
        QImage image(QSize(900, 700), format);
        image.fill(QColor(250, 250, 250));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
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
    struct PageCase {
        const char* what;
        QImage::Format format;
        QPoint move;
        QRect clip;
    };
    const PageCase pages[] = {
        {"plain", QImage::Format_RGB32, {450, 350}, {}},
        {"premultiplied", QImage::Format_ARGB32_Premultiplied, {450, 350}, {}},
        {"moved", QImage::Format_RGB32, {311, 402}, {}},
        {"clipped", QImage::Format_RGB32, {450, 350}, {QPoint(-200, -130), QPoint(57, 96)}},
    };
    const Float3DPoint origin{};
    settings->gridColor = RGBColor{0x2000, 0x9000, 0xe000};
    for (const Grid& g : grids) {
        for (const PageCase& p : pages) {
            const auto drawn = [&] {
                view->draw3DGridLinesVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
                    g.across, g.up, g.acrossOffset, g.upOffset, &g.boundary, &origin);
            };
            const auto filled = [&] {
                DrawWorkspaceGridLines(view.get(), g.across, g.up, g.acrossOffset, g.upOffset, &g.boundary, &origin);
            };
            const QPen pen(Qt::red, 3.0);
            const QImage expected = PageWith(p.format, p.move, p.clip, pen, drawn);
            EXPECT_TRUE(PageWith(p.format, p.move, p.clip, pen, filled) == expected) << g.what << " on the " << p.what
                                                                                     << " page";
            EXPECT_FALSE(expected == PageWith(p.format, p.move, p.clip, pen, [] {})) << g.what << " draws a grid";
        }
    }
}

}  // namespace
