/*
 * Compares LibreCAD's picture of a DXF file the kit wrote with the same figures drawn by a
 * QPainter. LibreCAD turns the file into a PDF and pdftoppm turns that into a PNG. Both pictures
 * are then reduced to a coarse grid laid over the bounding box of their ink, so page size, margins
 * and resolution drop out. The grids must agree in both directions, give or take a neighbouring
 * cell, and the test skips when the outside programs are missing.
 */
#include "platform/cadkit/entities.h"
#include "platform/cadkit/files.h"
#include "tests/platform/cadkit/outside_programs.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

using namespace cadkit;
using namespace cadkit_test;

namespace {

// Over the 100 by 60 drawing each cell covers 5 by 5 units, coarse enough to absorb differences in
// line width and lettering.
constexpr int kGridX = 20, kGridY = 12;
using Grid = std::vector<std::vector<bool>>;

// One dark channel is enough, so coloured strokes count as ink while the pale edge pixels of
// antialiasing do not.
bool Ink(QRgb pixel) { return qRed(pixel) < 160 || qGreen(pixel) < 160 || qBlue(pixel) < 160; }

// Which cells of a grid over the ink's bounding box hold ink.
Grid InkGrid(const QImage& image)
{
    // The box starts inside out, so a picture without ink leaves right below left and the function
    // returns an empty grid.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Ink(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    Grid grid(kGridY, std::vector<bool>(kGridX, false));
    if (right < left)
        return grid;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (Ink(image.pixel(x, y))) {
                // In a box 400 pixels wide the last column gives 399 · 20 / 400 = 19, the last
                // cell.
                int gx = std::min(kGridX - 1, (x - left) * kGridX / (right - left + 1));
                int gy = std::min(kGridY - 1, (y - top) * kGridY / (bottom - top + 1));
                grid[gy][gx] = true;
            }
    return grid;
}

// Cells inked in `a` with no ink in `b` at or next to them.
int Unmatched(const Grid& a, const Grid& b)
{
    // The count runs one way only: ink that `b` has and `a` lacks goes unnoticed here, which is
    // why the test calls this twice with the grids swapped.
    int missing = 0;
    for (int y = 0; y < kGridY; ++y)
        for (int x = 0; x < kGridX; ++x) {
            if (!a[y][x])
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < kGridX && ny < kGridY && b[ny][nx];
                }
            missing += near ? 0 : 1;
        }
    return missing;
}

}  // namespace

// The drawing: a 100 × 60 outline, a circle and a short text inside it.
TEST(CadkitLibreCad, LibreCadDrawsInkWhereAPainterDrawingHasIt)
{
    if (!HaveLibreCadRenderer())
        GTEST_SKIP() << "librecad or pdftoppm is not installed (apt install librecad poppler-utils)";
    auto db = createDatabase();
    BlockTableRecord& ms = db->modelSpace();
    auto outline = Polyline::createObject();
    // The outline encloses the circle and the text, so it alone sets the bounding box and lines up
    // the two grids.
    for (Point2d p : {Point2d{0, 0}, Point2d{100, 0}, Point2d{100, 60}, Point2d{0, 60}})
        outline->addVertexAt(outline->numVerts(), p);
    outline->setClosed(true);
    ms.appendEntity(std::move(outline));
    auto circle = Circle::createObject();
    circle->setCenter({30, 30, 0});
    circle->setRadius(20);
    ms.appendEntity(std::move(circle));
    auto text = Text::createObject();
    text->setPosition({62, 24, 0});
    text->setHeight(12);
    text->setTextString("HI");
    ms.appendEntity(std::move(text));

    // Kept outside the temporary folder, so both pictures can still be looked at after a failure.
    std::filesystem::path pictures = std::filesystem::current_path() / "cadkit-pictures";
    std::filesystem::create_directories(pictures);
    TempFolder folder;
    std::filesystem::path dxf = folder.path() / "picture.dxf";
    writeFile(*db, dxf, SaveType::DXF, Version::R2000);

    // A file LibreCAD cannot import opens a dialog that never closes off screen.
    RunResult rendered = cadkit_test::Run("QT_QPA_PLATFORM=offscreen timeout 120 librecad dxf2pdf -a -f 20,20,20,20 -t " +
                             Quote(folder.path().string()) + " " + Quote(dxf.string()));
    ASSERT_EQ(rendered.exitCode, 0) << rendered.output;
    // Checked apart from the exit code, so that a run which ends normally without writing a PDF is
    // reported with LibreCAD's output.
    ASSERT_TRUE(std::filesystem::exists(folder.path() / "picture.pdf")) << rendered.output;
    RunResult png = cadkit_test::Run("pdftoppm -r 60 -singlefile -png " + Quote((folder.path() / "picture.pdf").string()) + " " +
                        Quote((pictures / "librecad").string()));
    ASSERT_EQ(png.exitCode, 0) << png.output;
    QImage librecad((pictures / "librecad.png").string().c_str());
    ASSERT_FALSE(librecad.isNull());

    // The same entities with a painter, y up, one pixel per 0.25 unit.
    QImage painted(440, 280, QImage::Format_RGB32);
    painted.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved and measured.
        QPainter painter(&painted);
        painter.setRenderHint(QPainter::Antialiasing);
        // With the scale below, (0, 0) lands on pixel (20, 260) and (100, 60) on (420, 20).
        painter.translate(20, 260);
        painter.scale(4, -4);
        // A pen of width 0 stays one pixel wide whatever the scale.
        painter.setPen(QPen(Qt::black, 0));
        painter.drawRect(QRectF(0, 0, 100, 60));
        painter.drawEllipse(QPointF(30, 30), 20, 20);
        // Turns y down again, or the letters would stand on their heads; the text's y of 24
        // therefore becomes -24.
        painter.scale(1, -1);
        QFont font("Liberation Sans");
        font.setPixelSize(16);
        painter.setFont(font);
        painter.drawText(QPointF(62, -24), "HI");
    }
    painted.save((pictures / "painter.png").string().c_str());

    Grid a = InkGrid(painted), b = InkGrid(librecad);
    // Two unmatched cells are allowed each way, room for the different letter shapes but not for a
    // missing or misplaced figure.
    EXPECT_LE(Unmatched(a, b), 2) << "pictures under " << pictures;
    EXPECT_LE(Unmatched(b, a), 2) << "pictures under " << pictures;
}
