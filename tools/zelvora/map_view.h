#pragma once
// The world maps: the main window's map with the selected place marked (and
// a grid when asked), and the city sheet's map, where a click picks a place.
// Drawing goes through plain functions over a painter so a test can render
// them into an image.

#include <QImage>
#include <QWidget>

#include <functional>

class QCursor;
class ZLVLocationRecord;

// The map picture, "Map.png" beside the program (a plain sea without it).
const QImage& ZLVMapImage();

// The sheet map's cursor: cross hairs with the hot spot at (7, 8).
const QCursor& MapEditCursor();

// The mark of one place; nothing for a place off the map or a type other
// than 0 circle, 1 cross, 2 dot.
void PlotLocation(QPainter& painter, const QRectF& bounds, float longitude, float latitude);
// The main map: the picture, the grid when showLLGrid is set, the mark of the
// place when showIndicator is set and there is one.
void DrawMainMap(QPainter& painter, const QRectF& bounds, const ZLVLocationRecord* place);
// The sheet's map: the picture and always the mark.
void DrawEditMap(QPainter& painter, const QRectF& bounds, float longitude, float latitude);

class ZLVMapView : public QWidget {
public:
    using PlaceSource = std::function<const ZLVLocationRecord*()>;
    explicit ZLVMapView(QWidget* parent = nullptr);
    void setPlaceSource(PlaceSource source) { place_ = std::move(source); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlaceSource place_;
};

class ZLVMapEditView : public QWidget {
public:
    using Clicked = std::function<void(float longitude, float latitude)>;
    explicit ZLVMapEditView(QWidget* parent = nullptr);
    void setPlace(float longitude, float latitude);
    void setClicked(Clicked clicked) { clicked_ = std::move(clicked); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    float longitude_ = 0.0f;
    float latitude_ = 0.0f;
    Clicked clicked_;
};
