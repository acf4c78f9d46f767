/*
 * Paints the panel and swaps the page view inside it. The layout holds one view at a time, while
 * views shown earlier stay hidden children that can be shown again.
 */
#include "tools/common/assistant/qdv_box.h"

#include <QPainter>
#include <QVBoxLayout>

QDVBox::QDVBox(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
}

void QDVBox::setContentView(QWidget* view)
{
    if (view == contentView_)
        return;
    if (contentView_) {
        layout()->removeWidget(contentView_);
        contentView_->hide();
    }
    contentView_ = view;
    if (!view)
        return;
    if (view->parentWidget() != this)
        view->setParent(this);
    layout()->addWidget(view);
    // Needed on both paths: setParent hides a widget, and a returning view was hidden when it was
    // replaced.
    view->show();
}

void QDVBox::paintEvent(QPaintEvent*)
{
    // Hard edges: the border is one device pixel wide and grey all along.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QColor white = QColor::fromRgbF(1.0, 1.0, 1.0);
    white.setAlphaF(0.75f);
    painter.fillRect(rect(), white);
    painter.setPen(QPen(QColor::fromRgbF(0.56f, 0.56f, 0.56f), 1.0));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the far edges at x + width, so a box 100 wide needs 99 to keep its
    // right edge inside.
    painter.drawRect(QRectF(0, 0, width() - 1.0, height() - 1.0));
}
