#pragma once
// The strip of face tabs above the main window's dimension controls: one
// slanted tab per face of the fireplace over a white box that holds the page
// of controls. The active tab is the current face of gCurFireplace (tab 0
// without a fireplace or for style 0); it is drawn last, over its
// neighbours, and opens into the box. A click selects a face only on a
// tab's label, so that the slanted edges shared by neighbours pick nothing.
//
// Geometry is worked out with y growing upward from the strip's bottom, as
// the tabs were designed, and turned into the widget's coordinates when
// drawing.

#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QWidget>

#include <vector>

class QDVDocumentBoxTabView : public QWidget {
public:
    explicit QDVDocumentBoxTabView(QWidget* parent = nullptr);

    const QStringList& tabNameArray() const { return tabNameArray_; }
    // Neither redraws; the owner asks for one after it changed the names.
    void removeAllTabs();
    void addTabWithName(const QString& name);

    // The label sizes in whole points, in order, and the tallest height
    // (0 without names).
    std::vector<QSizeF> getTextSizesAndTallestHeight(double* tallest) const;
    // x of the tab's left end: the sum of (width + 16) over the tabs before
    // it; 0 for an index beyond the tabs.
    double horizontalPositionForTabAtIndex(int index) const;
    // The tab's outline and its label's hit area, in widget coordinates.
    QRectF tabRect(int index) const;
    QRectF labelRect(int index) const;
    int activeTab() const;

    // Shows the view as the strip's content, 20 points below its top.
    void setContentView(QWidget* view);
    QWidget* contentView() const { return contentView_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void drawTabInRect(class QPainter& painter, const QRectF& tab, bool active) const;

    QStringList tabNameArray_;
    QWidget* contentView_ = nullptr;
};
