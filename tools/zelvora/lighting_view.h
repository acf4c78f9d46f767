#pragma once
// The graph of one hourly lighting curve: the sliders' current values from
// midnight to 23:00, wrapping over midnight at the mean of the two ends.
// Its context menu's "Reset Values" puts the curve back to its default.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class LightingView : public QWidget {
public:
    using ValueSource = std::function<int16_t(int hour)>;
    explicit LightingView(QWidget* parent = nullptr);

    void setGraphType(int16_t type) { graphType_ = type; }
    int16_t graphType() const { return graphType_; }
    void setGraphTitle(const QString& title) { graphTitle_ = title; }
    void setValueSource(ValueSource source) { values_ = std::move(source); }
    void setReset(std::function<void()> reset) { reset_ = std::move(reset); }
    void resetLightingValues();
    QSize sizeHint() const override { return QSize(560, 130); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int16_t graphType_ = 0;
    QString graphTitle_;
    ValueSource values_;
    std::function<void()> reset_;
};
