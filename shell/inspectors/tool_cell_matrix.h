#pragma once
// A matrix of tool cells as the three tool palettes use it: buttons laid out
// in rows, each with a tag (a tool code or a snap mode) and a tooltip, at
// most one of them on. A click turns its cell on and tells the owner with
// the cell's tag and whether the click was the second of a double click. No
// cell takes the keyboard focus, so the document window keeps its keys.

#include <QString>
#include <QWidget>

#include <functional>
#include <span>
#include <vector>

class QToolButton;

struct ToolCell {
    const char* tooltip;  // English; shown translated
    int tag;
    // A cell may go without its tooltip; its name still gives its initials.
    bool showsTooltip = true;
};

class ToolCellMatrix : public QWidget {
public:
    using Action = std::function<void(ToolCellMatrix& matrix, bool doubleClick)>;

    // `context` is the translation context of the tooltips.
    ToolCellMatrix(std::span<const ToolCell> cells, int columns, const char* context, QWidget* parent = nullptr);

    void setAction(Action action) { action_ = std::move(action); }

    // The tag of the cell that is on, -1 when none is.
    int selectedTag() const;
    // Turns on the cell with the tag (false when there is none) and every
    // other cell off.
    bool selectCellWithTag(int tag);
    void deselectAllCells();
    bool hasCellWithTag(int tag) const { return cellWithTag(tag) != nullptr; }
    QToolButton* cellWithTag(int tag) const;
    const std::vector<QToolButton*>& cells() const { return cells_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clicked(QToolButton* cell);

    std::vector<QToolButton*> cells_;
    Action action_;
    bool doubleClick_ = false;
};
