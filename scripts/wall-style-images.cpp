// Draws the wall panes' style pictures into shell/inspectors/resources/. The
// pictures are committed; run this again only to change them:
//   g++ -std=c++20 -fPIC scripts/wall-style-images.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/wall-style-images
//   QT_QPA_PLATFORM=offscreen /tmp/wall-style-images shell/inspectors/resources
// Each is a wall segment seen from the side, start on the left: sloped edges
// (the pitches) in blue, level ones (the heights) in ink, and a slope that
// leans out beyond an end overhangs it. 96 by 48 pixels on a 48 by 24 grid,
// shown at 48 by 24.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cstdio>
#include <vector>

namespace {

const QColor kInk(40, 52, 72);
const QColor kBlue(60, 120, 200);
const QColor kWall(232, 222, 200);

constexpr double kGround = 22.0;  // grid row of the wall's foot
constexpr double kStart = 10.0;   // grid column of the segment's start
constexpr double kLength = 28.0;
// Heights above the foot: base, the high level of styles 8 to 11, the cut of
// styles 4 to 7, and the run of a slope up to either.
constexpr double kBase = 5.0;
constexpr double kHigh = 13.0;
constexpr double kPeak = 17.0;
constexpr double kRun = 7.0;

QPen Pen(const QColor& colour, double width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A point along the segment (0 at its start) at a height above the foot.
QPointF At(double along, double height) { return {kStart + along, kGround - height}; }

// The top edge from the start's end to the finish's end; the body closes it
// down to the foot at both ends of the segment.
void Wall(QPainter& p, const std::vector<QPointF>& top)
{
    QPolygonF body;
    body << At(0, 0);
    for (const QPointF& point : top)
        body << point;
    body << At(kLength, 0);
    p.setPen(Pen(kInk, 1.0));
    p.setBrush(kWall);
    p.drawPolygon(body);
    for (size_t i = 1; i < top.size(); ++i) {
        const bool level = top[i - 1].y() == top[i].y();
        p.setPen(Pen(level ? kInk : kBlue, level ? 1.4 : 2.0));
        p.drawLine(top[i - 1], top[i]);
    }
    p.setPen(Pen(kInk, 1.2));
    p.drawLine(QPointF(2, kGround), QPointF(46, kGround));
}

void Draw(QPainter& p, int style)
{
    const double L = kLength;
    switch (style) {
    case 0: Wall(p, {At(0, kBase), At(L, kBase)}); break;
    case 1: Wall(p, {At(0, kBase), At(L / 2, kPeak), At(L, kBase)}); break;
    case 2: Wall(p, {At(0, kBase), At(L, kPeak)}); break;
    case 3: Wall(p, {At(0, kPeak), At(L, kBase)}); break;
    case 4: Wall(p, {At(0, kBase), At(kRun, kHigh), At(L - kRun, kHigh), At(L, kBase)}); break;
    case 5: Wall(p, {At(0, kBase), At(kRun, kHigh), At(L + kRun, kHigh), At(L, kBase)}); break;
    case 6: Wall(p, {At(0, kBase), At(-kRun, kHigh), At(L - kRun, kHigh), At(L, kBase)}); break;
    case 7: Wall(p, {At(0, kBase), At(-kRun, kHigh), At(L + kRun, kHigh), At(L, kBase)}); break;
    case 8: Wall(p, {At(0, kHigh), At(L - kRun, kHigh), At(L, kBase)}); break;
    case 9: Wall(p, {At(0, kHigh), At(L + kRun, kHigh), At(L, kBase)}); break;
    case 10: Wall(p, {At(0, kBase), At(kRun, kHigh), At(L, kHigh)}); break;
    case 11: Wall(p, {At(0, kBase), At(-kRun, kHigh), At(L, kHigh)}); break;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    for (int style = 0; style < 12; ++style) {
        QImage image(96, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2.0, 2.0);
        Draw(painter, style);
        painter.end();
        const QString path = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/WallStyle%1.png").arg(style + 1);
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
