/*
 * Draws the small pictures for the window, door and skylight styles and shows them in icon lists.
 * Each picture function composes outlines and overlays through Layered and returns a list of
 * icons, which MakeStyleTable turns into rows in the same order. From then on a style is known by
 * its row number alone, which SelectStyleRow sets and SelectedStyleRow reads, so moving or
 * inserting a picture shifts the rows after it.
 */
#include "shell/inspectors/style_tables.h"

#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Every outline is drawn in a box of 24 by 28 inside the 32 by 32 picture.
constexpr double kLeft = 4.0;
// With these edges the box is 24 wide and 28 high and its centre is (16, 16), which is also the
// centre of the picture.
constexpr double kTop = 2.0;
constexpr double kRight = 28.0;
constexpr double kBottom = 30.0;
constexpr double kWidth = kRight - kLeft;
constexpr double kMiddle = (kLeft + kRight) / 2.0;

QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    // addPolygon leaves the path open; closing it draws the edge from the last point back to the
    // first.
    path.closeSubpath();
    return path;
}

// A rectangle from `top` down whose head is an arch `rise` high over the
// whole width, or a quarter arch over it from the left when `quarter`.
QPainterPath ArchedOutline(double top, double rise, bool quarter)
{
    QPainterPath path;
    const double springing = top + rise;
    path.moveTo(kLeft, kBottom);
    path.lineTo(kRight, kBottom);
    if (quarter) {
        path.lineTo(kRight, top);
        // The rectangle is twice the box's width, so its centre lies on the right edge. Qt
        // measures these angles in degrees counterclockwise from three o'clock: the sweep starts
        // at the top right corner and comes down to the left edge at the springing height.
        path.arcTo(QRectF(kLeft, top, 2.0 * kWidth, 2.0 * rise), 90.0, 90.0);
    } else {
        path.lineTo(kRight, springing);
        // For top 2 and rise 12 the arc runs from (28, 14) over (16, 2) to (4, 14). Closing the
        // path then draws the left side down to the bottom.
        path.arcTo(QRectF(kLeft, top, kWidth, 2.0 * rise), 0.0, 180.0);
    }
    path.closeSubpath();
    return path;
}

// The corners lie on a circle of radius 12 about the centre of the box, the first one at angle
// `turn` in radians. An eighth of pi gives the octagon a level top and bottom; with a few dozen
// corners the shape passes for a circle.
QPainterPath RegularPolygon(int corners, double turn)
{
    QPolygonF points;
    const double radius = kWidth / 2.0;
    const double middleY = (kTop + kBottom) / 2.0;
    for (int i = 0; i < corners; ++i) {
        const double a = turn + 2.0 * std::numbers::pi * i / corners;
        points << QPointF(kMiddle + radius * std::cos(a), middleY + radius * std::sin(a));
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

// The arguments count the lines, not the panes: 2 vertical lines fall at x = 12 and x = 20 and
// make three panes, and 0 draws none. The lines cross the whole box, so they fit a rectangular
// outline and would stick out of an arched one.
void Mullions(QPainter& painter, int vertical, int horizontal)
{
    for (int i = 1; i <= vertical; ++i) {
        const double x = kLeft + kWidth * i / (vertical + 1);
        painter.drawLine(QPointF(x, kTop), QPointF(x, kBottom));
    }
    for (int i = 1; i <= horizontal; ++i) {
        const double y = kTop + (kBottom - kTop) * i / (horizontal + 1);
        painter.drawLine(QPointF(kLeft, y), QPointF(kRight, y));
    }
}

// The mark of a style built from a library definition.
void LibraryMark(QPainter& painter)
{
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(kLeft, kTop, kWidth, kBottom - kTop), Qt::AlignCenter, QStringLiteral("C"));
}

// Pictures drawn after the outline (dividers, leaves, marks) go on top.
QIcon Layered(QPainterPath outline, std::function<void(QPainter&)> over = {})
{
    QPixmap pixmap(kOpeningPictureSize);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(QColor(200, 224, 240));
    painter.drawPath(outline);
    // Without this, rectangles and ellipses drawn by `over` would be filled with the glass colour;
    // cleared, they show as lines only.
    painter.setBrush(Qt::NoBrush);
    // Calling an empty std::function throws, so a picture without an overlay has to be tested for.
    if (over)
        over(painter);
    return QIcon(pixmap);
}

QPainterPath Rectangle() { return Polygon({{kLeft, kTop}, {kRight, kTop}, {kRight, kBottom}, {kLeft, kBottom}}); }

}  // namespace

// Builds the list and fixes its height so that all pictures fit at the given width. `width` is
// used only for that sum and does not size the table, so it should be the width the pane really
// gives it.
QListWidget* MakeStyleTable(QWidget* parent, const char* objectName, const QList<QIcon>& pictures, const char* stem,
                            QSize picture, int width)
{
    auto* table = new QListWidget(parent);
    table->setObjectName(QLatin1String(objectName));
    const QSize cell(picture.width() + 8, picture.height() + 6);
    table->setViewMode(QListView::IconMode);
    table->setMovement(QListView::Static);
    table->setResizeMode(QListView::Adjust);
    table->setIconSize(picture);
    table->setGridSize(cell);
    table->setUniformItemSizes(true);
    for (int i = 0; i < pictures.size(); ++i) {
        auto* row = new QListWidgetItem(pictures[i], QString(), table);
        // The names count from 1 while the rows count from 0, so row 0 is the stem followed by 1.
        row->setData(Qt::AccessibleTextRole, QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(i + 1));
    }
    // The rows a line holds inside the pane's width, and the lines they take.
    const int frame = 2 * table->frameWidth();
    // With a frame of 1, a width of 260 and pictures of 32 by 32, a cell is 40 wide and (260 - 2 -
    // 4) / 40 gives 6 to a line. The lower bound of 1 keeps a very narrow width from causing a
    // division by zero below.
    const int perLine = std::max(1, (width - frame - 4) / cell.width());
    // Division rounded up: 20 pictures at 6 to a line take 25 / 6 = 4 lines, and cells 38 high
    // then make the table 4 * 38 + 2 + 4 = 158 high.
    const int lines = (static_cast<int>(pictures.size()) + perLine - 1) / perLine;
    table->setFixedHeight(lines * cell.height() + frame + 4);
    return table;
}

// A row outside the table, such as -1 for a mixed selection, clears the choice and scrolls to the
// top. Qt sends its selection signals for a change made here just as for a click, so a connected
// handler runs in both cases.
void SelectStyleRow(QListWidget* table, int row)
{
    if (row >= 0 && row < table->count()) {
        table->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        table->scrollToItem(table->item(row));
    } else {
        table->setCurrentRow(-1);
        table->clearSelection();
        table->scrollToTop();
    }
}

int SelectedStyleRow(const QListWidget* table)
{
    // Asks for the selection and not the current row, because Qt keeps the two apart and a row can
    // be current without being selected.
    const QList<QListWidgetItem*> chosen = table->selectedItems();
    return chosen.isEmpty() ? -1 : table->row(chosen.first());
}

QList<QIcon> WindowStylePictures()
{
    const double midY = (kTop + kBottom) / 2.0;
    // The length cut off each way at a chipped corner: the top edge then starts at x = 11 and the
    // side at y = 9.
    const double chip = 7.0;
    QList<QIcon> pictures;
    // Row by row, the outlines of the window frame builders' families.
    pictures << Layered(Rectangle(), [](QPainter& p) { Mullions(p, 0, 1); })
             << Layered(Rectangle(), [](QPainter& p) { Mullions(p, 2, 2); })
             << Layered(ArchedOutline(kBottom - kWidth / 2.0, kWidth / 2.0, false))  // 601 a semicircle
             << Layered(ArchedOutline(kTop, kBottom - kTop, true))                       // 609 quarter circle
             << Layered(ArchedOutline(kTop, kWidth / 2.0, false),
                        [](QPainter& p) { p.drawLine(QPointF(kLeft, kTop + kWidth / 2.0), QPointF(kRight, kTop + kWidth / 2.0)); })
             << Layered(ArchedOutline(kTop, kWidth / 2.0, true),
                        [](QPainter& p) { p.drawLine(QPointF(kLeft, kTop + kWidth / 2.0), QPointF(kRight, kTop + kWidth / 2.0)); })
             << Layered(ArchedOutline(kTop + 10.0, 6.0, false))  // 602 flat arch
             << Layered(ArchedOutline(kTop + 10.0, 8.0, true))   // 624 quarter ellipse
             << Layered(ArchedOutline(kTop, 6.0, false),
                        [](QPainter& p) { p.drawLine(QPointF(kLeft, kTop + 6.0), QPointF(kRight, kTop + 6.0)); })
             << Layered(ArchedOutline(kTop, 8.0, true),
                        [](QPainter& p) { p.drawLine(QPointF(kLeft, kTop + 8.0), QPointF(kRight, kTop + 8.0)); })
             << Layered(Polygon({{kLeft + chip, kTop}, {kRight - chip, kTop}, {kRight, kTop + chip}, {kRight, kBottom},
                                 {kLeft, kBottom}, {kLeft, kTop + chip}}))
             << Layered(Polygon({{kLeft, kTop}, {kRight - chip, kTop}, {kRight, kTop + chip}, {kRight, kBottom},
                                 {kLeft, kBottom}}))
             << Layered(Polygon({{kLeft, kTop}, {kMiddle, kTop}, {kRight, midY}, {kRight, kBottom}, {kLeft, kBottom}}))
             << Layered(Polygon({{kMiddle, kTop}, {kRight, kBottom}, {kLeft, kBottom}}))
             << Layered(Polygon({{kLeft, kTop}, {kRight, kBottom}, {kLeft, kBottom}}))
             << Layered(Polygon({{kMiddle, kTop}, {kRight, midY}, {kRight, kBottom}, {kLeft, kBottom}, {kLeft, midY}}))
             << Layered(Polygon({{kLeft + 8.0, kTop}, {kRight, kTop}, {kRight - 8.0, kBottom}, {kLeft, kBottom}}))
             << Layered(RegularPolygon(8, std::numbers::pi / 8.0))
             << Layered(RegularPolygon(48, 0.0))
             << Layered(Rectangle(), &LibraryMark);
    return pictures;
}

QList<QIcon> DoorStylePictures()
{
    // A leaf hinged at the left swinging out, as the plan shows it.
    const auto swing = [](QPainter& p) {
        // The rectangle is centred on the hinge at (4, 30) with a radius of 18, so the quarter
        // circle runs from (22, 30) up to (4, 12). The angles are in sixteenths of a degree.
        p.drawArc(QRectF(kLeft - kWidth + 6.0, kBottom - kWidth + 6.0, 2.0 * (kWidth - 6.0), 2.0 * (kWidth - 6.0)),
                  0, 90 * 16);
    };
    const auto glass = [](QPainter& p, double depth) {
        // The pane is inset by 5, from x = 9 to x = 23 and down from y = 7; a depth of 18 ends at
        // y = 25 and one of 8 at y = 15.
        p.drawRect(QRectF(kLeft + 5.0, kTop + 5.0, kWidth - 10.0, depth));
    };
    // A frame only: no sill, the floor runs through.
    QPainterPath frame;
    // The path stays open, so no line is drawn along the bottom, yet Qt fills it as though it were
    // closed.
    frame.moveTo(kLeft, kBottom);
    frame.lineTo(kLeft, kTop);
    frame.lineTo(kRight, kTop);
    frame.lineTo(kRight, kBottom);
    QList<QIcon> pictures;
    pictures << Layered(frame)
             << Layered(ArchedOutline(kTop, kWidth / 2.0, false), [](QPainter& p) { p.drawLine(QPointF(kLeft, kBottom), QPointF(kRight, kBottom)); })
             << Layered(ArchedOutline(kTop + 6.0, 6.0, false), [](QPainter& p) { p.drawLine(QPointF(kLeft, kBottom), QPointF(kRight, kBottom)); })
             << Layered(Rectangle(), [](QPainter& p) { p.drawEllipse(QPointF(kRight - 5.0, (kTop + kBottom) / 2.0), 1.5, 1.5); })
             << Layered(ArchedOutline(kTop, kWidth / 2.0, false), [](QPainter& p) { p.drawEllipse(QPointF(kRight - 5.0, 20.0), 1.5, 1.5); })
             << Layered(ArchedOutline(kTop + 6.0, 6.0, false), [](QPainter& p) { p.drawEllipse(QPointF(kRight - 5.0, 20.0), 1.5, 1.5); })
             << Layered(Rectangle(), [glass](QPainter& p) { glass(p, 18.0); })
             << Layered(Rectangle(), [glass](QPainter& p) { glass(p, 8.0); })
             << Layered(Rectangle(), swing)
             << Layered(Rectangle(), [](QPainter& p) {
                    // A zigzag along the foot of the opening that touches the bottom at both sides
                    // and in the middle and rises 8 between them.
                    p.drawPolyline(QPolygonF({QPointF(kLeft, kBottom), QPointF(kLeft + 6.0, kBottom - 8.0),
                                              QPointF(kMiddle, kBottom), QPointF(kRight - 6.0, kBottom - 8.0),
                                              QPointF(kRight, kBottom)}));
                })
             << Layered(Rectangle(), [](QPainter& p) { Mullions(p, 1, 0); p.drawLine(QPointF(kMiddle - 4.0, 16.0), QPointF(kMiddle + 4.0, 16.0)); })
             << Layered(Rectangle(), [](QPainter& p) { Mullions(p, 0, 4); })
             << Layered(Rectangle(), &LibraryMark);
    return pictures;
}

QList<QIcon> SkylightStylePictures()
{
    QList<QIcon> pictures;
    // The 36 corners stand 10 degrees apart, close enough to look round at this size.
    pictures << Layered(Rectangle()) << Layered(RegularPolygon(8, std::numbers::pi / 8.0))
             << Layered(RegularPolygon(36, 0.0)) << Layered(Rectangle(), &LibraryMark);
    return pictures;
}
