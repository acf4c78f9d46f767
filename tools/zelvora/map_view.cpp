/*
 * Paints the world map with a place mark, both for a view that only shows the selected place and
 * for one that also picks a place by mouse. The widgets are thin: their paint events pass the
 * widget rectangle to the drawing functions, which take grid, mark type and colour from the shared
 * gZLVState, so a change there shows only after a repaint. In the picking view a click is
 * converted to coordinates, stored for the next paint and then reported through the callback.
 */
#include "tools/zelvora/map_view.h"

#include "tools/zelvora/location_db.h"
#include "tools/zelvora/zlv_state.h"
#include "tools/zelvora/zlv_tables.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <utility>

const QImage& ZLVMapImage()
{
    // Loaded on the first call and kept for the rest of the run. The application object must exist
    // by then, because the path comes from it.
    static const QImage image = [] {
        // Drawn at build time and installed beside the program.
        QImage map(QCoreApplication::applicationDirPath() + QStringLiteral("/Map.png"));
        // The substitute has the full map size, so the views, which promise Qt an opaque paint,
        // still cover their whole area.
        if (map.isNull()) {
            map = QImage(kZLVMapWidth, kZLVMapHeight, QImage::Format_RGB32);
            map.fill(QColor(40, 70, 130));
        }
        return map;
    }();
    return image;
}

const QCursor& MapEditCursor()
{
    static const QCursor cursor = [] {
        // Cross hairs with an open middle, white under black so they show on
        // sea and land alike; the hot spot is where the lines would meet.
        QPixmap picture(16, 16);
        // A new pixmap has undefined contents; without this the cursor could show stray pixels
        // around the lines.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        // The wide white strokes go first and the thin black ones on top, leaving a white rim on
        // both sides. Flat caps keep the strokes from growing into the open middle.
        for (const auto& [color, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
            painter.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(7.5, 0), QPointF(7.5, 6));
            painter.drawLine(QPointF(7.5, 11), QPointF(7.5, 16));
            painter.drawLine(QPointF(0, 8.5), QPointF(5, 8.5));
            painter.drawLine(QPointF(10, 8.5), QPointF(16, 8.5));
        }
        painter.end();
        return QCursor(picture, 7, 8);
    }();
    return cursor;
}

void PlotLocation(QPainter& painter, const QRectF& bounds, float longitude, float latitude)
{
    const std::optional<QPointF> point = ConvertLLToClientPoint(bounds, longitude, latitude);
    if (!point)
        return;
    const QPointF p = *point;
    // A default QColor is invalid, so red serves until a colour has been set.
    const QColor color = gZLVState.indicatorColor.isValid() ? gZLVState.indicatorColor : QColor(Qt::red);
    painter.save();
    switch (gZLVState.indicatorType) {
    case 0:
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(color);
        painter.setBrush(Qt::NoBrush);
        // The mark is 4 units wide around the point: for (100, 50) it spans (98, 48) to (102, 52).
        painter.drawEllipse(QRectF(p.x() - 2, p.y() - 2, 4, 4));
        break;
    case 1: {
        painter.setPen(QPen(color, 1));
        painter.drawLine(QPointF(p.x() - 2, p.y()), QPointF(p.x() + 2, p.y()));
        painter.drawLine(QPointF(p.x(), p.y() - 2), QPointF(p.x(), p.y() + 2));
        break;
    }
    case 2:
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(p.x() - 2, p.y() - 2, 4, 4));
        break;
    default:
        break;
    }
    painter.restore();
}

void DrawMainMap(QPainter& painter, const QRectF& bounds, const ZLVLocationRecord* place)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(QPointF(0, 0), ZLVMapImage());
    if (gZLVState.showLLGrid) {
        QPainterPath grid;
        // Width and height serve as end coordinates below, which is right for bounds that start at
        // (0, 0), as a widget's rect() does.
        for (int x : kZLVGridColumns) {
            grid.moveTo(x, bounds.top());
            grid.lineTo(x, bounds.height());
        }
        for (int y : kZLVGridRows) {
            grid.moveTo(bounds.left(), y);
            grid.lineTo(bounds.width(), y);
        }
        painter.setPen(QPen(Qt::black, 1));
        painter.drawPath(grid);
    }
    if (gZLVState.showIndicator && place)
        PlotLocation(painter, bounds, place->longitude(), place->latitude());
}

void DrawEditMap(QPainter& painter, const QRectF& bounds, float longitude, float latitude)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(QPointF(0, 0), ZLVMapImage());
    PlotLocation(painter, bounds, longitude, latitude);
}

ZLVMapView::ZLVMapView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mapView"));
    setFixedSize(kZLVMapWidth, kZLVMapHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize ZLVMapView::sizeHint() const { return QSize(kZLVMapWidth, kZLVMapHeight); }

void ZLVMapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The record is asked for anew at each paint, so the view holds no pointer that a change of
    // the table could make stale.
    DrawMainMap(painter, QRectF(rect()), place_ ? place_() : nullptr);
}

ZLVMapEditView::ZLVMapEditView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mapEditView"));
    setFixedSize(kZLVMapWidth, kZLVMapHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(MapEditCursor());
}

QSize ZLVMapEditView::sizeHint() const { return QSize(kZLVMapWidth, kZLVMapHeight); }

void ZLVMapEditView::setPlace(float longitude, float latitude)
{
    // Does not call clicked_, so the owner can set the place from its own handler without starting
    // a loop.
    longitude_ = longitude;
    latitude_ = latitude;
    update();
}

void ZLVMapEditView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawEditMap(painter, QRectF(rect()), longitude_, latitude_);
}

void ZLVMapEditView::mousePressEvent(QMouseEvent* event)
{
    // A point off the map's bands gives no place, and nothing changes.
    const std::optional<LongLat> place = ConvertClientPointToLL(QRectF(rect()), event->position());
    if (!place)
        return;
    setPlace(place->longitude, place->latitude);
    if (clicked_)
        clicked_(place->longitude, place->latitude);
}
