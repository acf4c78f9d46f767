#pragma once
// A table view that a disabled state really guards: while disabled its text
// is grey and it takes neither the mouse nor the keyboard, so it can be
// neither selected nor edited; enabling it brings black text back. Return
// typed into a cell stays with the table.

#include <QTableView>

class QDVTableView : public QTableView {
public:
    explicit QDVTableView(QWidget* parent = nullptr);

    // The grey of a disabled table's text.
    static QColor disabledTextColor() { return QColor::fromRgbF(0.5f, 0.5f, 0.5f); }

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void recolourText();
};
