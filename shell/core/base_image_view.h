#pragma once
// A view that shows one image scaled to its whole area on white: the 3D
// view's picture when it is printed.

#include <QImage>
#include <QWidget>

class BaseImageView : public QWidget {
public:
    // The view takes the frame's size; a null image leaves it white.
    BaseImageView(const QRect& frame, const QImage& image, QWidget* parent = nullptr);

    const QImage& viewImage() const { return viewImage_; }
    // Replaces the image without redrawing.
    void setViewImage(const QImage& image) { viewImage_ = image; }

    // Draws the view's rectangle into the painter (also used when printing).
    void drawRect(QPainter* painter, const QRect& dirty) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage viewImage_;
};
