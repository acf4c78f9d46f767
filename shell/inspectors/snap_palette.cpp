/*
 * Shows the object-snap modes as a grid of picture cells with an offset field below, and keeps
 * both in step with gCurSnap and gSnapLocked. Clicks arrive through selectTool, mode changes made
 * elsewhere through setSnapTool, and resetSnapTool goes back to kSnapNone; a change of mode writes
 * gCurSnap and shownMode_ together and then enables or disables the offset field. The padlock is
 * part of a cell's picture, so a change of lock has to redraw the cell. The offset itself is kept
 * in the current document's settings, and the field is a formatted view of it.
 */
#include "shell/inspectors/snap_palette.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/typed_input.h"
#include "engine/tracking/object_snap.h"
#include "platform/numbers.h"
#include "shell/core/sheet_controller.h"
#include "shell/inspectors/tool_cell_matrix.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>

namespace {

// The context has to equal the one in the QT_TRANSLATE_NOOP entries below, or the lookup finds
// nothing and the English text is shown.
QString Tr(const char* text) { return QCoreApplication::translate("SnapPaletteController", text); }

struct SnapCell {
    ToolCell cell;
    const char* image;
};

// The order counts: a cell's index places the red point in its picture. SnapImage divides the
// index by 8, so these nine entries fill the segment from end to end and a tenth would land beyond
// it.
constexpr SnapCell kSnapCells[] = {
    {{QT_TRANSLATE_NOOP("SnapPaletteController", "Snap Anywhere"), kSnapNone}, "SPNone"},
    {{QT_TRANSLATE_NOOP("SnapPaletteController", "Snap to Endpoint"), kSnapEndPoint}, "SPEndpoint"},
    {{QT_TRANSLATE_NOOP("SnapPaletteController", "Snap to Segment Center"), kSnapSegmentCenter}, "SPSegmentCenter"},
    {{QT_TRANSLATE_NOOP("SnapPaletteController", "Snap to Object Center"), kSnapObjectCenter}, "SPObjectCenter"},
    {{QT_TRANSLATE_NOOP("SnapPaletteController", "Snap to Object Corner"), kSnapObjectCorner}, "SPObjectCorner"},
    {{QT_TRANSLATE_NOOP("SnapPaletteController", "Snap to Intersection"), kSnapIntersection}, "SPIntersection"},
    {{QT_TRANSLATE_NOOP("SnapPaletteController", "Snap to Perpendicular"), kSnapPerpendicular}, "SPPerpendicular"},
    {{QT_TRANSLATE_NOOP("SnapPaletteController", "Snap to Segment Offset"), kSnapSegmentOffset}, "SPSegmentOffset"},
    {{QT_TRANSLATE_NOOP("SnapPaletteController", "Snap to On-Segment"), kSnapOnSegment}, "SPOnSegment"},
};

std::vector<ToolCell> Cells()
{
    std::vector<ToolCell> cells;
    for (const SnapCell& c : kSnapCells)
        cells.push_back(c.cell);
    return cells;
}

const SnapCell* CellOfMode(int16_t mode)
{
    for (const SnapCell& c : kSnapCells) {
        if (c.cell.tag == mode)
            return &c;
    }
    return nullptr;
}

// A mode's picture: a segment with the point the mode snaps to, and a
// padlock in the corner when locked.
QIcon SnapImage(int index, bool locked)
{
    QPixmap picture(28, 28);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(4, 20), QPointF(24, 8));
    p.setBrush(Qt::red);
    p.setPen(Qt::NoPen);
    // Each mode's point at its own place along the segment.
    const double t = index / 8.0;
    // Index 4 gives t = 0.5 and the point (14, 14), halfway along the line from (4, 20) to (24,
    // 8).
    p.drawEllipse(QPointF(4 + 20 * t, 20 - 12 * t), 3, 3);
    if (locked) {
        p.setBrush(QColor(200, 150, 0));
        p.drawRect(QRectF(17, 18, 9, 7));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(200, 150, 0), 1.5));
        // Qt counts arc angles in sixteenths of a degree, so this is a half circle, the bow of the
        // padlock.
        p.drawArc(QRectF(18.5, 14, 6, 8), 0, 180 * 16);
    }
    p.end();
    return QIcon(picture);
}

}  // namespace

float TypedSnapOffset(const QString& text, float current)
{
    // The reader takes a number that is not finite for 0, as it does text
    // that does not read; such a number is refused here instead.
    const QStringList words = text.split(QRegularExpression(QStringLiteral("[\\s'\"-]")), Qt::SkipEmptyParts);
    // The text is tested word by word before it is read as a whole: 5'-6" splits into 5 and 6,
    // both finite, and goes on to GetFloatFromText.
    for (const QString& word : words) {
        const double number = numbers::LeadingDouble(word.toStdString());
        // Tested as a float because the offset is stored as one: 1e39 is finite as a double but
        // not as a float, and is refused.
        if (!std::isfinite(static_cast<float>(number)))
            return current;
    }
    const float typed = GetFloatFromText(text.toStdString());
    return std::isfinite(typed) ? typed : current;
}

SnapPaletteController::SnapPaletteController()
    : ToolPaletteWindow(AppController::kSnapTools, Tr("Snap Tools")), shownMode_(gCurSnap)
{
    const std::vector<ToolCell> cells = Cells();
    toolButtons_ = new ToolCellMatrix(cells, 3, "SnapPaletteController", window());
    toolButtons_->setObjectName(QStringLiteral("toolButtons"));
    offsetText_ = new QLineEdit(window());
    offsetText_->setObjectName(QStringLiteral("offsetText"));
    auto* column = new QVBoxLayout(window());
    column->setContentsMargins(4, 4, 4, 4);
    // A stored frame decides the window's size.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    column->addWidget(toolButtons_);
    // The offset under the cells, as wide as they are.
    column->addWidget(new QLabel(Tr("Offset:"), window()));
    column->addWidget(offsetText_);
    offsetText_->setMaximumWidth(toolButtons_->sizeHint().width());
    // The pictures can be set only once the matrix exists, as setCellImage finds a cell by its
    // tag.
    for (const SnapCell& c : kSnapCells)
        setCellImage(static_cast<int16_t>(c.cell.tag), false);
    toolButtons_->setAction([this](ToolCellMatrix&, bool doubleClick) { selectTool(doubleClick); });
    connect(offsetText_, &QLineEdit::editingFinished, window(), [this] { controlTextDidEndEditing(); });
    toolButtons_->selectCellWithTag(gCurSnap);
    enableOffsetFor(gCurSnap);
    // The cells' width: a window left to size itself would take at least 200.
    window()->resize(window()->sizeHint());
    setAutoSaveName();
}

SnapPaletteController* SnapPaletteController::sharedSnapPaletteController()
{
    // A null pointer or an object of another class comes out of the cast as null, so callers have
    // to test the result.
    return dynamic_cast<SnapPaletteController*>(SharedSnapPalette());
}

QString SnapPaletteController::cellImageName(int16_t mode) const
{
    const SnapCell* c = CellOfMode(mode);
    if (!c)
        return {};
    // Reads back the property that setCellImage stored with the icon, since a QIcon cannot tell
    // which picture it holds.
    return toolButtons_->cellWithTag(mode)->property("imageName").toString();
}

void SnapPaletteController::setCellImage(int16_t mode, bool locked)
{
    const SnapCell* c = CellOfMode(mode);
    if (!c)
        return;
    QToolButton* cell = toolButtons_->cellWithTag(mode);
    // The entry's distance from the start of kSnapCells is the index that SnapImage needs.
    cell->setIcon(SnapImage(static_cast<int>(c - std::begin(kSnapCells)), locked));
    cell->setIconSize(QSize(28, 28));
    cell->setProperty("imageName", QString::fromLatin1(c->image) + (locked ? QStringLiteral("Lock") : QString()));
}

void SnapPaletteController::enableOffsetFor(int16_t mode) { offsetText_->setEnabled(mode == kSnapSegmentOffset); }

void SnapPaletteController::selectTool(bool doubleClick)
{
    const int tag = toolButtons_->selectedTag();
    if (tag < 0)
        return;
    const auto mode = static_cast<int16_t>(tag);
    // A single click on the current mode falls through both branches, so it neither locks nor
    // unlocks.
    if (mode != gCurSnap) {
        if (gSnapLocked)
            setCellImage(shownMode_, false);
        gSnapLocked = 0;
        gCurSnap = mode;
        shownMode_ = mode;
        enableOffsetFor(mode);
    } else if (doubleClick) {
        gSnapLocked = 1;
        setCellImage(mode, true);
    }
}

void SnapPaletteController::setSnapTool(int16_t mode)
{
    // Compared with shownMode_ and not gCurSnap: if gCurSnap has already moved to `mode`, that
    // comparison would find no change and leave the padlock on the old cell.
    if (mode != shownMode_ && gSnapLocked) {
        // The lock moves with the mode.
        setCellImage(shownMode_, false);
        setCellImage(mode, true);
    }
    gCurSnap = mode;
    shownMode_ = mode;
    if (!toolButtons_->selectCellWithTag(mode))
        toolButtons_->deselectAllCells();
    enableOffsetFor(mode);
}

void SnapPaletteController::resetSnapTool()
{
    // The first half spares a locked mode and has nothing to do at kSnapNone; the second half
    // catches kSnapOrigin even when the lock is on.
    if ((!gSnapLocked && gCurSnap != kSnapNone) || gCurSnap == kSnapOrigin) {
        gCurSnap = kSnapNone;
        shownMode_ = kSnapNone;
        toolButtons_->selectCellWithTag(kSnapNone);
        enableOffsetFor(kSnapNone);
    }
}

void SnapPaletteController::setSnapOffsetText(float inches)
{
    LineEditField field(offsetText_);
    SetFloatItem(&field, inches);
}

void SnapPaletteController::updateSnapOffsetText()
{
    // Without a current document the field keeps the text it has.
    if (const DocState* settings = CurrentDocState())
        setSnapOffsetText(settings->snapOffset);
}

void SnapPaletteController::controlTextDidEndEditing()
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    // The stored value is written back to the field, so a refused entry is replaced by the old
    // offset and an accepted one appears in the standard format.
    settings->snapOffset = TypedSnapOffset(offsetText_->text(), settings->snapOffset);
    setSnapOffsetText(settings->snapOffset);
}
