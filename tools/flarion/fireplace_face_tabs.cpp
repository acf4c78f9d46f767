// Widgets: the full build only.
#ifdef DOMISTO_TOOL_FRAME
#include "tools/flarion/fireplace_face_tabs.h"

#include "shell/core/preferences.h"
#include "tools/flarion/fireplace_preferences.h"
#include "tools/flarion/fireplace_state.h"
#include "tools/flarion/fireplace_window.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Measuring and drawing must share this font, or the labels would not fit the rectangles worked
// out from their sizes.
QFont LabelFont() { return QApplication::font("QLabel"); }
QColor SystemGrey() { return QColor::fromRgbF(0.5f, 0.5f, 0.5f); }

}  // namespace

QDVDocumentBoxTabView::QDVDocumentBoxTabView(QWidget* parent) : QWidget(parent) {}

void QDVDocumentBoxTabView::removeAllTabs() { tabNameArray_.clear(); }

void QDVDocumentBoxTabView::addTabWithName(const QString& name) { tabNameArray_.push_back(name); }

std::vector<QSizeF> QDVDocumentBoxTabView::getTextSizesAndTallestHeight(double* tallest) const
{
    const QFontMetricsF metrics(LabelFont());
    std::vector<QSizeF> sizes;
    double t = 0.0;
    for (const QString& name : tabNameArray_) {
        // Rounded up, so a name measuring 41.3 by 15.2 counts as 42 by 16 and is not clipped by
        // its own rectangle.
        const QSizeF size(std::ceil(metrics.horizontalAdvance(name)), std::ceil(metrics.height()));
        t = std::max(t, size.height());
        sizes.push_back(size);
    }
    if (tallest)
        *tallest = t;
    return sizes;
}

double QDVDocumentBoxTabView::horizontalPositionForTabAtIndex(int index) const
{
    const std::vector<QSizeF> sizes = getTextSizesAndTallestHeight(nullptr);
    if (index < 0 || index >= static_cast<int>(sizes.size()))
        return 0.0;
    double x = 0.0;
    // A tab is 24 points wider than its label but the next one starts after only 16, so neighbours
    // overlap by 8. With labels 40 and 30 wide, tab 0 runs from 0 to 64 and tab 1 from 56 to 110.
    for (int i = 0; i < index; ++i)
        x += sizes[static_cast<std::size_t>(i)].width() + 16.0;
    return x;
}

// Upward, the tab's bottom is at B.height - T - 4 and it is T + 4 high: in
// the widget it runs from the top edge down to T + 4.
QRectF QDVDocumentBoxTabView::tabRect(int index) const
{
    double tallest = 0.0;
    const std::vector<QSizeF> sizes = getTextSizesAndTallestHeight(&tallest);
    if (index < 0 || index >= static_cast<int>(sizes.size()))
        return {};
    return QRectF(horizontalPositionForTabAtIndex(index), 0.0, sizes[static_cast<std::size_t>(index)].width() + 24.0,
                  tallest + 4.0);
}

// The label stands at (x + 12, B.height - T - 2) upward: 2 points below the
// top edge.
QRectF QDVDocumentBoxTabView::labelRect(int index) const
{
    double tallest = 0.0;
    const std::vector<QSizeF> sizes = getTextSizesAndTallestHeight(&tallest);
    if (index < 0 || index >= static_cast<int>(sizes.size()))
        return {};
    const QSizeF size = sizes[static_cast<std::size_t>(index)];
    // The 12 points on the left are half of the 24 that tabRect adds, which centres the label. Its
    // bottom lies at tallest + 2, two points above the tab's base, whatever its own height.
    return QRectF(horizontalPositionForTabAtIndex(index) + 12.0, tallest + 2.0 - size.height(), size.width(),
                  size.height());
}

int QDVDocumentBoxTabView::activeTab() const
{
    if (!gCurFireplace || gCurFireplace->style == kNoFireplace)
        return 0;
    // Returned as it stands, even if there are fewer tabs than that, so a caller has to check it
    // before indexing the names.
    return gCurFireplace->activeFace;
}

void QDVDocumentBoxTabView::setContentView(QWidget* view)
{
    // The old view is only detached, not deleted: from here on the strip no longer owns it, and
    // its owner must place or dispose of it.
    if (contentView_ && contentView_ != view)
        contentView_->setParent(nullptr);
    contentView_ = view;
    if (!view)
        return;
    view->setParent(this);
    view->move(0, 20);
    // Needed even for a view that was visible before, because Qt hides a widget when its parent
    // changes.
    view->show();
}

void QDVDocumentBoxTabView::drawTabInRect(QPainter& painter, const QRectF& tab, bool active) const
{
    // Widget coordinates: the tab's base is its bottom edge, and it narrows
    // towards the top.
    const double x = tab.x(), w = tab.width();
    const double base = tab.bottom(), top = tab.top();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath outline;
    // The half points put the one-point outline on pixel centres. For a tab at x 56, 54 wide and
    // 20 high, the outline runs from (56, 19.5) up to (66, 1.5), across to (98, 1.5) and down to
    // (110, 19.5).
    outline.moveTo(x, base - 0.5);
    outline.lineTo(x + 10.0, top + 1.5);
    outline.lineTo(x + w - 12.0, top + 1.5);
    outline.lineTo(x + w, base - 0.5);
    outline.closeSubpath();
    painter.fillPath(outline, active ? QColor(Qt::white) : QColor::fromRgbF(0.92f, 0.92f, 0.92f));
    painter.strokePath(outline, QPen(SystemGrey(), 1.0));
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (active) {
        // The active tab opens into the box; the front one keeps the box's
        // left border.
        const double from = gCurFireplace && gCurFireplace->activeFace == 0 ? x + 1.0 : x;
        painter.setPen(QPen(Qt::white, 1.0));
        // Paints over the box's grey top border, which lies at the same height as the tab's base;
        // the box must therefore be drawn before the active tab.
        painter.drawLine(QPointF(from, base), QPointF(x + w - 2.0, base));
    }
}

void QDVDocumentBoxTabView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Without names nothing is painted, the box included.
    if (tabNameArray_.isEmpty())
        return;
    double tallest = 0.0;
    getTextSizesAndTallestHeight(&tallest);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF box(0.0, tallest + 4.0, width(), height() - tallest - 4.0);
    painter.fillRect(box, Qt::white);
    painter.setPen(QPen(SystemGrey(), 1.0));
    painter.setBrush(Qt::NoBrush);
    // With a one-point pen drawRect reaches one pixel past the given size, so one is taken off to
    // keep the right and bottom borders inside the widget.
    painter.drawRect(QRectF(box.x(), box.y(), box.width() - 1.0, box.height() - 1.0));

    painter.setFont(LabelFont());
    const auto drawLabel = [&](int index) {
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setPen(Qt::black);
        painter.drawText(labelRect(index), Qt::AlignLeft | Qt::AlignBottom, tabNameArray_[index]);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
    };
    const int active = activeTab();
    // From last to first, so that in each overlap of 8 points the left tab covers its right
    // neighbour. The active tab is skipped here and drawn after the loop.
    for (int i = static_cast<int>(tabNameArray_.size()) - 1; i >= 0; --i) {
        if (i == active)
            continue;
        drawTabInRect(painter, tabRect(i), false);
        drawLabel(i);
    }
    if (active >= 0 && active < tabNameArray_.size()) {
        drawTabInRect(painter, tabRect(active), true);
        drawLabel(active);
    }
}

void QDVDocumentBoxTabView::mousePressEvent(QMouseEvent* event)
{
    if (!gCurFireplace)
        return;
    const QPointF point = event->position();
    for (int i = 0; i < tabNameArray_.size(); ++i) {
        // Labels lie 16 points apart, so a point falls in one of them at most and the first hit
        // settles the click.
        if (!labelRect(i).contains(point))
            continue;
        gCurFireplace->activeFace = static_cast<int16_t>(i);
        UpdateFireplaceDimensionControls();
        // Only schedules the repaint, which then finds the new face through activeTab.
        update();
        if (PreferenceBool(HVXRepositionCameraKey))
            RepositionToActiveFace();
        return;
    }
}
#endif
