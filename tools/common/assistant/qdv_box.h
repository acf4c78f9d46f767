#pragma once
// The page box of the assistant: a translucent white panel with a thin grey
// border that holds one content view (the page on show) at a time.

#include <QWidget>

class QDVBox : public QWidget {
public:
    explicit QDVBox(QWidget* parent = nullptr);

    QWidget* contentView() const { return contentView_; }
    // Shows the view in the box in place of the one before, which is hidden
    // and stays a child of the box.
    void setContentView(QWidget* view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* contentView_ = nullptr;
};
