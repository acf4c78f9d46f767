// Draws the 3D view panel's toolbar pictures into shell/core/resources/. The
// pictures are committed; run this again only to change them:
//   g++ -std=c++20 -fPIC scripts/live-view-icons.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/live-view-icons
//   QT_QPA_PLATFORM=offscreen /tmp/live-view-icons shell/core/resources
// Each is 64 pixels square, drawn on a 32-unit grid, and shown at 32.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

const QColor kInk(40, 52, 72);
const QColor kBlue(60, 120, 200);
const QColor kSky(150, 195, 240);
const QColor kSun(245, 190, 40);
const QColor kShade(90, 90, 100, 150);

QPen Pen(const QColor& colour, double width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A walking figure: head, body, arms and legs in a stride.
void Walker(QPainter& p, QPointF at, double scale)
{
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(1, -11), 3, 3);
    p.setPen(Pen(kInk, 2.6));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(0.5, -7), QPointF(-0.5, 2));
    p.drawPolyline(QPolygonF({QPointF(-5, -1), QPointF(0.3, -5), QPointF(4, -1)}));
    p.drawPolyline(QPolygonF({QPointF(-0.5, 2), QPointF(-4, 7), QPointF(-6, 11)}));
    p.drawPolyline(QPolygonF({QPointF(-0.5, 2), QPointF(3, 7), QPointF(6, 10)}));
    p.restore();
}

// A paper plane seen from above and a little behind.
void Plane(QPainter& p, QPointF at, double scale)
{
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    QPainterPath wing;
    wing.moveTo(12, -8);
    wing.lineTo(-12, -1);
    wing.lineTo(-3, 2);
    wing.closeSubpath();
    QPainterPath fold;
    fold.moveTo(12, -8);
    fold.lineTo(-3, 2);
    fold.lineTo(0, 10);
    fold.closeSubpath();
    p.setPen(Pen(kInk, 1.4));
    p.setBrush(Qt::white);
    p.drawPath(wing);
    p.setBrush(kSky);
    p.drawPath(fold);
    p.restore();
}

// Two short arcs behind a moving thing: it moves by itself.
void MotionArcs(QPainter& p, QPointF at)
{
    p.setPen(Pen(kBlue, 1.6));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 2; ++i) {
        const double r = 4.0 + 3.5 * i;
        p.drawArc(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r), 150 * 16, 60 * 16);
    }
}

// The four arrow keys: the user steers.
void ArrowKeys(QPainter& p, QPointF centre)
{
    p.setPen(Pen(kInk, 0.9));
    const double k = 4.2;
    const QPointF keys[4] = {{0, -k}, {-k, 0}, {0, 0}, {k, 0}};
    for (const QPointF& key : keys) {
        p.setBrush(key == QPointF(0, 0) ? kSky.lighter(110) : QColor(235, 240, 248));
        p.drawRoundedRect(QRectF(centre + key - QPointF(2, 2), QSizeF(4, 4)), 0.8, 0.8);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    const auto triangle = [&](QPointF c, double dx, double dy) {
        p.drawPolygon(QPolygonF({c + QPointF(dx * 1.2, dy * 1.2), c + QPointF(-dy * 1.0 - dx * 0.6, dx * 1.0 - dy * 0.6),
                                 c + QPointF(dy * 1.0 - dx * 0.6, -dx * 1.0 - dy * 0.6)}));
    };
    triangle(centre + keys[0], 0, -1);
    triangle(centre + keys[1], -1, 0);
    triangle(centre + keys[2], 0, 1);
    triangle(centre + keys[3], 1, 0);
}

void AnimWalk(QPainter& p)
{
    Walker(p, QPointF(18, 17), 1.05);
    MotionArcs(p, QPointF(12, 16));
}

void AnimFly(QPainter& p)
{
    Plane(p, QPointF(18, 14), 1.0);
    MotionArcs(p, QPointF(9, 18));
}

void CtrlWalk(QPainter& p)
{
    Walker(p, QPointF(11, 14), 0.95);
    ArrowKeys(p, QPointF(23, 24));
}

void CtrlFly(QPainter& p)
{
    Plane(p, QPointF(14, 12), 0.85);
    ArrowKeys(p, QPointF(23, 24));
}

// A cube with its three faces in three styles: outline, flat, shaded.
void RenderStyle(QPainter& p)
{
    const QPointF top(16, 4), left(4, 10), right(28, 10), middle(16, 16), bottomLeft(4, 23), bottomRight(28, 23),
        bottom(16, 29);
    p.setPen(Pen(kInk, 1.3));
    p.setBrush(kSky);
    p.drawPolygon(QPolygonF({top, right, middle, left}));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({left, middle, bottom, bottomLeft}));
    QLinearGradient shade(middle, bottomRight);
    shade.setColorAt(0, kBlue);
    shade.setColorAt(1, kBlue.darker(160));
    p.setBrush(shade);
    p.drawPolygon(QPolygonF({middle, right, bottomRight, bottom}));
}

// A shaded ball with a sparkle: the finished picture.
void Final(QPainter& p)
{
    QRadialGradient ball(QPointF(12, 12), 15);
    ball.setColorAt(0, Qt::white);
    ball.setColorAt(0.35, kSky);
    ball.setColorAt(1, kBlue.darker(140));
    p.setPen(Qt::NoPen);
    p.setBrush(ball);
    p.drawEllipse(QPointF(15, 17), 11, 11);
    p.setBrush(kSun);
    QPainterPath star;
    const QPointF c(25, 7);
    for (int i = 0; i < 8; ++i) {
        const double r = i % 2 ? 1.6 : 5.5;
        const double a = i * M_PI / 4 - M_PI / 2;
        const QPointF q = c + QPointF(r * std::cos(a), r * std::sin(a));
        i ? star.lineTo(q) : star.moveTo(q);
    }
    star.closeSubpath();
    p.drawPath(star);
}

// A ball over the ground with its shadow cast to one side.
void Shadows(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kShade);
    p.drawEllipse(QPointF(20, 26), 10, 3.5);
    QRadialGradient ball(QPointF(10, 10), 12);
    ball.setColorAt(0, Qt::white);
    ball.setColorAt(0.4, kSky);
    ball.setColorAt(1, kBlue.darker(140));
    p.setBrush(ball);
    p.drawEllipse(QPointF(13, 15), 8, 8);
    p.setPen(Pen(kInk, 1.2));
    p.drawLine(QPointF(2, 29.5), QPointF(30, 29.5));
}

// A light bulb with its rays.
void Lighting(QPainter& p)
{
    p.setPen(Pen(kSun.darker(130), 1.6));
    for (int i = 0; i < 7; ++i) {
        const double a = M_PI + i * M_PI / 6;
        const QPointF d(std::cos(a), std::sin(a));
        p.drawLine(QPointF(16, 13) + d * 10.5, QPointF(16, 13) + d * 14);
    }
    QRadialGradient glass(QPointF(14, 10), 10);
    glass.setColorAt(0, Qt::white);
    glass.setColorAt(1, kSun);
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(glass);
    QPainterPath bulb;
    bulb.addEllipse(QPointF(16, 13), 8, 8);
    p.drawPath(bulb);
    p.setBrush(QColor(170, 175, 185));
    p.drawRoundedRect(QRectF(12.5, 21, 7, 6), 1.2, 1.2);
    p.drawLine(QPointF(12.5, 23), QPointF(19.5, 23));
    p.drawLine(QPointF(12.5, 25), QPointF(19.5, 25));
}

// A gear.
void GeneralOptions(QPainter& p)
{
    QPainterPath gear;
    const QPointF c(16, 16);
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = i * 2 * M_PI / (teeth * 4);
        const double r = (i % 4 < 2) ? 13.0 : 10.0;
        const QPointF q = c + QPointF(r * std::cos(a), r * std::sin(a));
        i ? gear.lineTo(q) : gear.moveTo(q);
    }
    gear.closeSubpath();
    gear.addEllipse(c, 4.5, 4.5);
    gear.setFillRule(Qt::OddEvenFill);
    QLinearGradient metal(QPointF(4, 4), QPointF(28, 28));
    metal.setColorAt(0, QColor(200, 208, 220));
    metal.setColorAt(1, QColor(110, 120, 140));
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(metal);
    p.drawPath(gear);
}

// An eye.
void Viewpoint(QPainter& p)
{
    QPainterPath lids;
    lids.moveTo(3, 16);
    lids.quadTo(16, 3, 29, 16);
    lids.quadTo(16, 29, 3, 16);
    p.setPen(Pen(kInk, 1.5));
    p.setBrush(Qt::white);
    p.drawPath(lids);
    QRadialGradient iris(QPointF(16, 16), 6);
    iris.setColorAt(0, kSky);
    iris.setColorAt(1, kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(iris);
    p.drawEllipse(QPointF(16, 16), 6, 6);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(16, 16), 2.6, 2.6);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(17.8, 14.2), 1.1, 1.1);
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    const struct {
        const char* file;
        std::function<void(QPainter&)> draw;
    } kPictures[] = {{"LVTBAnimWalk.png", AnimWalk},       {"LVTBAnimFly.png", AnimFly},
                     {"LVTBCtrlWalk.png", CtrlWalk},       {"LVTBCtrlFly.png", CtrlFly},
                     {"LVTBRenderStyle.png", RenderStyle}, {"LVTBFinal.png", Final},
                     {"LVTBShadows.png", Shadows},         {"LVTBLighting.png", Lighting},
                     {"LVTBGeneralOptions.png", GeneralOptions}, {"LVTBViewpoint.png", Viewpoint}};
    for (const auto& picture : kPictures) {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2.0, 2.0);
        picture.draw(painter);
        painter.end();
        const QString path = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/') + QLatin1String(picture.file);
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
