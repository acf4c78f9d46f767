/*
 * Paints the dirty area white and stretches the image over the whole widget, with drawRect shared
 * by paintEvent and outside painters.
 */
#include "shell/core/base_image_view.h"

#include <QPaintEvent>
#include <QPainter>

BaseImageView::BaseImageView(const QRect& frame, const QImage& image, QWidget* parent)
    : QWidget(parent), viewImage_(image)
{
    setGeometry(frame);
}

void BaseImageView::drawRect(QPainter* painter, const QRect& dirty) const
{
    painter->fillRect(dirty, Qt::white);
    if (!viewImage_.isNull()) {
        // Source mode replaces the white instead of blending, and must not stay set on the
        // caller's painter.
        painter->save();
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->drawImage(rect(), viewImage_);
        painter->restore();
    }
}

void BaseImageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    drawRect(&painter, event->rect());
}
