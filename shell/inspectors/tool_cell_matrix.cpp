/*
 * Builds a grid of checkable tool buttons from a list of cells and keeps at most one of them on.
 * The matrix filters its buttons' events to note whether the latest press was a double click; when
 * the button then reports its click, clicked() settles which cell is on and passes that note to
 * the owner's action. Code selects through selectCellWithTag(), which turns cells on and off
 * without running the action.
 */
#include "shell/inspectors/tool_cell_matrix.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QRegularExpression>
#include <QStringList>
#include <QToolButton>

namespace {

constexpr int kCellSize = 32;

// Without a picture a cell shows the initials of its tool's name.
QString Initials(const QString& name)
{
    QString initials;
    // Words part at spaces, slashes and hyphens, and a word that starts with another sign gives
    // nothing: "Zoom In/Out" yields "ZIO".
    for (const QString& word : name.split(QRegularExpression(QStringLiteral("[ /-]")), Qt::SkipEmptyParts)) {
        if (word.front().isLetterOrNumber())
            initials += word.front();
        if (initials.size() == 3)
            break;
    }
    return initials;
}

}  // namespace

ToolCellMatrix::ToolCellMatrix(std::span<const ToolCell> cells, int columns, const char* context, QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    int index = 0;
    for (const ToolCell& cell : cells) {
        auto* button = new QToolButton(this);
        const QString tooltip = QCoreApplication::translate(context, cell.tooltip);
        if (cell.showsTooltip)
            button->setToolTip(tooltip);
        button->setAccessibleName(tooltip);
        button->setText(Initials(tooltip));
        button->setObjectName(QStringLiteral("cell%1").arg(cell.tag));
        button->setProperty("tag", cell.tag);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(kCellSize, kCellSize);
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, button] { clicked(button); });
        // Fills row by row: with 3 columns the fifth cell, index 4, lands in row 1, column 1.
        grid->addWidget(button, index / columns, index % columns);
        cells_.push_back(button);
        ++index;
    }
    adjustSize();
}

int ToolCellMatrix::selectedTag() const
{
    for (QToolButton* cell : cells_) {
        if (cell->isChecked())
            return cell->property("tag").toInt();
    }
    return -1;
}

QToolButton* ToolCellMatrix::cellWithTag(int tag) const
{
    for (QToolButton* cell : cells_) {
        if (cell->property("tag").toInt() == tag)
            return cell;
    }
    return nullptr;
}

// A tag that no cell has leaves `found` null, so every cell goes off and the result is false.
bool ToolCellMatrix::selectCellWithTag(int tag)
{
    QToolButton* found = cellWithTag(tag);
    for (QToolButton* cell : cells_)
        cell->setChecked(cell == found);
    return found != nullptr;
}

void ToolCellMatrix::deselectAllCells()
{
    for (QToolButton* cell : cells_)
        cell->setChecked(false);
}

bool ToolCellMatrix::eventFilter(QObject* watched, QEvent* event)
{
    // The press of a double click comes as its own event; the click that
    // follows it is the double click.
    if (event->type() == QEvent::MouseButtonPress)
        doubleClick_ = false;
    else if (event->type() == QEvent::MouseButtonDblClick)
        doubleClick_ = true;
    // The event is only noted, not consumed, or the buttons would get no presses.
    return QWidget::eventFilter(watched, event);
}

void ToolCellMatrix::clicked(QToolButton* cell)
{
    // A click on the cell that is on leaves it on: one cell stays on, as in
    // a matrix of radio cells.
    for (QToolButton* other : cells_)
        other->setChecked(other == cell);
    // Read and cleared before the action runs, so a later click made from code does not count as a
    // double click.
    const bool doubleClick = doubleClick_;
    doubleClick_ = false;
    if (action_)
        action_(*this, doubleClick);
}
