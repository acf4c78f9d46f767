/*
 * Paints 24 hourly values as a line graph and offers a context menu entry that restores the
 * defaults. The widget keeps no values itself: a repaint asks the value source for them, so
 * whoever changes a value must also call update(). Without a source, the frame, grid and labels
 * are still drawn.
 */
#include "tools/zelvora/lighting_view.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("Zelvora", text); }
}  // namespace

LightingView::LightingView(QWidget* parent) : QWidget(parent) { setMinimumSize(560, 130); }

void LightingView::resetLightingValues()
{
    // The callback is optional, and calling an empty std::function would throw. It runs before the
    // repaint so the new values are the ones drawn.
    if (reset_)
        reset_();
    update();
}

void LightingView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(Tr("Reset Values"), this, [this] { resetLightingValues(); });
    menu.exec(event->globalPos());
}

void LightingView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double w = width();
    const double h = height();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(rect(), QColor::fromRgbF(0, 0, 0.25));
    const QColor axis = QColor::fromRgbF(0.75, 0.75, 1);
    p.setPen(axis);
    p.drawLine(QPointF(32, 5), QPointF(32, 106));
    p.drawLine(QPointF(32, 106), QPointF(w, 106));
    QPen dashed(QColor::fromRgbF(0, 0, 0.53));
    dashed.setDashPattern({3, 3});
    p.setPen(dashed);
    for (int i = 0; i < 24; ++i)
        p.drawLine(QPointF(42 + 21 * i, 105), QPointF(42 + 21 * i, 5));

    p.setPen(axis);
    QFont title(QStringLiteral("Arial"));
    title.setPointSizeF(10);
    p.setFont(title);
    const double titleHeight = QFontMetricsF(title).height();
    p.drawText(QRectF(0, h - titleHeight, w, titleHeight), Qt::AlignHCenter, graphTitle_);
    QFont scale(QStringLiteral("Arial"));
    scale.setPointSizeF(9.5);
    p.setFont(scale);
    p.drawText(QRectF(0, 0, 33, 14), Qt::AlignHCenter, graphType_ == 0 ? Tr("Bright") : Tr("High"));
    p.drawText(QRectF(0, 94, 33, 14), Qt::AlignHCenter, graphType_ == 0 ? Tr("Dark") : Tr("Low"));
    p.setFont(title);
    static constexpr int kSpaces[23] = {2, 5, 5, 5, 5, 5, 5, 5, 5, 4, 3, 1, 1, 5, 5, 5, 5, 5, 5, 6, 4, 4, 3};
    QString hours = QStringLiteral("12AM");
    for (int i = 0; i <= 22; ++i) {
        // The labels form one string, spaced by blanks, so these counts suit this font and size.
        hours += QString(kSpaces[i], QLatin1Char(' '));
        hours += i == 11 ? QStringLiteral("12PM") : QString::number(i < 11 ? i + 1 : i + 1 - 12);
    }
    p.drawText(QPointF(27, 105 + QFontMetricsF(title).ascent()), hours);

    if (!values_)
        return;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::white, 1));
    QPainterPath curve;
    for (int i = 0; i < 24; ++i) {
        // Value 100 lands at y 5 and value 0 at y 105. Hour 12 with value 40 gives (294.5, 65.5).
        const QPointF point(42 + 21 * i + 0.5, 105 - values_(i) + 0.5);
        if (i == 0)
            curve.moveTo(point);
        else
            curve.lineTo(point);
    }
    // With 20 at 23:00 and 40 at midnight, ym is 75: the line leaves on the right and re-enters at
    // the axis at that height.
    const double ym = 105 - (values_(23) + values_(0)) / 2.0;
    curve.lineTo(w + 0.5, ym + 0.5);
    curve.moveTo(32.5, ym + 0.5);
    curve.lineTo(42.5, 105 - values_(0) + 0.5);
    p.drawPath(curve);
}
