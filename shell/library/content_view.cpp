/*
 * Draws a category's library entries as a grid of square cells and turns mouse input into
 * selections, applied entries, drags and status bar texts. A new source empties the cache;
 * rebuildPreviewCache then makes the slots and sizes the widget, and previewImage fills the late
 * ones on demand. The layout is not stored: drawing, selection and hit testing derive the columns
 * again from the preferred cell side. drawRect also records the areas that pointerMovedTo
 * searches, so the status texts follow the last drawing. A press stores the selection in the
 * category node, and a drag takes its entry from there.
 */
#include "shell/library/content_view.h"

#include "engine/model/document.h"
#include "engine/model/ini_files.h"
#include "engine/model/status_readouts.h"
#include "engine/model/support_folders.h"
#include "engine/openings3d/custom_trims.h"
#include "engine/tracking/custom_attachment_apply.h"
#include "shell/library/content_category_item.h"
#include "shell/library/library_images.h"
#include "shell/library/sym_entry.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollArea>
#include <QSettings>

#include <algorithm>

namespace {

constexpr int16_t kCustomDoorLibrary = 25;
constexpr int16_t kCustomWindowLibrary = 26;

// Asks the replaceable rule, not the host's function. mouseDown and dragMimeData both go through
// here, so a grid that applies its entries on a click gives no drag data.
bool Applies(int16_t libraryType) { return ContentGridAppliesEntries(libraryType); }

// An empty path, which Joined returns when a part is missing, gives a null image and so an empty
// slot.
QImage ReadImage(const std::string& path) { return path.empty() ? QImage() : ReadLibraryImage(path); }

// The picture scaled to the cell and made opaque on white, so that drawing
// it is a plain copy.
QImage ScaledToCell(const QImage& image, int side)
{
    if (image.isNull())
        return {};
    // The aspect ratio is given up on purpose of filling the cell: a 200 by 100 image becomes 70
    // by 70. drawRect relies on this when it leaves out the white under the cells.
    QImage scaled = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!scaled.hasAlphaChannel())
        return scaled.convertToFormat(QImage::Format_RGB32);
    QImage opaque(scaled.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the white must be laid down before the transparent
    // picture is drawn over it.
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, scaled);
    return opaque;
}

// The image at its own size with every pure black pixel turned to the plant
// background, then scaled to the cell.
QImage BackgroundReplaced(const QImage& image, int side)
{
    if (image.isNull())
        return {};
    // RGB32 makes a pixel one QRgb, which the cast of the scan line below needs. The black is
    // replaced before scaling because smooth scaling would blend edge pixels into dark shades that
    // the exact test misses: 0xff000000 matches, 0xff010101 does not.
    QImage bitmap = image.convertToFormat(QImage::Format_RGB32);
    const int width = bitmap.width();
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < width; ++x)
            if ((line[x] & 0x00ffffff) == 0)
                line[x] = kPlantBackground;
    }
    return ScaledToCell(bitmap, side);
}

// Both parts must be present; otherwise the result is empty, which ReadImage and the late loading
// take as no picture.
std::string Joined(const OptionalPath& folder, const EntryText& path)
{
    if (!folder || !path)
        return {};
    return *folder + "/" + *path;
}

// The library types whose cells show preview images, and those that show
// the entry's colour.
bool ShowsImages(int16_t libraryType) { return libraryType == 0 || (libraryType >= 10 && libraryType <= 26); }
// Type 1, which drawRect assumes without a source, is in neither group, so its cells stay white.
bool ShowsSwatches(int16_t libraryType) { return libraryType >= 2 && libraryType <= 9; }

}  // namespace

bool HostContentGridAppliesEntries(int16_t libraryType)
{
    return libraryType == kCustomDoorLibrary || libraryType == kCustomWindowLibrary;
}

// constinit has the slot hold the host's function before dynamic initialisers run, so start-up
// code in another file can replace it without depending on initialisation order.
constinit Replaceable<bool(int16_t)> ContentGridAppliesEntries(&HostContentGridAppliesEntries);

std::unique_ptr<QMimeData> HostContentGridDragData(int16_t libraryType, const SymEntryInfo& entry)
{
    auto data = std::make_unique<QMimeData>();
    // The 2D libraries announce themselves as such; the entry always goes
    // under the 3D type.
    if (libraryType >= 18 && libraryType <= 24)
        data->setData(QLatin1String(kContent2DDragType), QByteArray());
    // A drag from library type 20 thus carries two formats, the empty 2D marker and the encoded
    // entry; one from type 10 carries the entry alone.
    data->setData(QLatin1String(kContent3DDragType), entry.encodeSymEntry());
    return data;
}

constinit Replaceable<std::unique_ptr<QMimeData>(int16_t, const SymEntryInfo&)> ContentGridDragData(
    &HostContentGridDragData);

ContentView::ContentView(QWidget* parent) : QWidget(parent)
{
    // Qt does not erase the background of an opaque widget, so drawRect has to paint the whole
    // area it is given, blanks included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events arrive only while a button is held, and the status bar could
    // not follow a hovering pointer.
    setMouseTracking(true);
}

ContentView::~ContentView() = default;

// Slots match entries by index alone, so images kept from the old node would appear under the new
// node's entries. Until rebuildPreviewCache runs, previewImage returns null for every index.
void ContentView::invalidateCacheAndSetNewSource(ContentCategoryItem* node)
{
    previewCache_.clear();
    cacheSource_ = node;
}

void ContentView::clearCacheAndRemoveSource() { invalidateCacheAndSetNewSource(nullptr); }

int ContentView::previewSizeFromUserDefaults()
{
    // One preferences object for the run: it sees every change made in the
    // program at once, and reading it touches no file (a new one would at
    // every drawing).
    static QSettings* const preferences = new QSettings;
    bool number = false;
    const int value = preferences->value(QString::fromLatin1(QDVPreviewSizeKey), 2).toInt(&number);
    // A value that is not a number counts as 2, and 2 shares the default with unknown values such
    // as 7: a side of 70.
    switch (number ? value : 2) {
    case 0: return 48;
    case 1: return 64;
    case 3: return 96;
    case 4: return 128;
    default: return 70;
    }
}

QSize ContentView::visibleSize() const
{
    // Inside a scroll area the parent is its viewport.
    return parentWidget() ? parentWidget()->size() : size();
}

// The part of the grid showing through the viewport, in the grid's own coordinates: scrolled down
// by 300, it starts at y 300. The intersection keeps it inside the widget.
QRect ContentView::visibleRect() const
{
    if (!parentWidget())
        return rect();
    return QRect(mapFrom(parentWidget(), QPoint(0, 0)), parentWidget()->size()).intersected(rect());
}

QSize ContentView::optimalViewSize() const { return optimalViewSizeForSide(previewSizeFromUserDefaults()); }

QSize ContentView::optimalViewSizeForSide(int side) const
{
    const QSize visible = visibleSize();
    // A node with child nodes, or without entries, has no grid to lay out and just fills the
    // visible area.
    if (!cacheSource_ || cacheSource_->numberOfChildren() > 0 || cacheSource_->numberOfSymEntries() == 0)
        return visible;
    const int width = std::max(visible.width(), side);
    const int height = std::max(visible.height(), side);
    // A further column is added when at least half of it fits. With side 70, a width of 250 holds
    // 3 columns and leaves 40, which is not less than 35, so there are 4 and the grid is 280 wide;
    // a width of 240 leaves 30 and stays at 3. Dividing the returned width by the side gives the
    // same column count, which the drawing and selection code depends on.
    int columns = 1;
    if (side < width) {
        columns = width / side;
        if (width % side >= side / 2.0)
            ++columns;
    }
    const int count = static_cast<int>(cacheSource_->numberOfSymEntries());
    // Rounds up: 10 entries in 4 columns take (10 + 3) / 4 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    return QSize(std::max(width, columns * side), std::max(height, rows * side));
}

void ContentView::rebuildPreviewCache()
{
    previewCache_.clear();
    const int side = previewSizeFromUserDefaults();
    if (cacheSource_ && cacheSource_->numberOfChildren() == 0) {
        const size_t count = cacheSource_->numberOfSymEntries();
        // The vector gets its full size before the loop because `slot`, and the lambda that
        // captures it, refer to an element in place; growing it later would leave them dangling.
        previewCache_.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const SymEntryInfo& entry = *cacheSource_->symEntryAtIndex(i);
            Preview& slot = previewCache_[i];
            // Records the file for previewImage to read at first use, so a large category opens
            // without reading all its textures. An empty path leaves the slot empty.
            auto later = [&slot](std::string path, bool plant = false) {
                if (path.empty())
                    return;
                slot.pendingPath = std::move(path);
                slot.pending = true;
                slot.plant = plant;
            };
            switch (entry.type) {
            case kObjectFileEntry:
            case kTemplateEntry:
            case kMouldingEntry:
            case kSymbolEntry:
                if (entry.objectPreview)
                    slot.image = ScaledToCell(ReadImage(*entry.objectPreview), side);
                break;
            case kMaterialEntry:
                // A material has no separate preview here: its data file is itself the picture.
                if (entry.objectData)
                    later(*entry.objectData);
                break;
            case kBuiltInPlantEntry:
            case kUserPlantEntry:
                // Plant previews are drawn on black as the plant images are.
                if (entry.objectPreview)
                    later(*entry.objectPreview, true);
                else if (entry.objectData)
                    slot.image = BackgroundReplaced(ReadImage(*entry.objectData), side);
                break;
            case kCustomMaterialEntry: {
                // Without both the texture and its information file the slot stays empty, even
                // when a preview is named.
                if (!entry.objectData || !entry.objectInfo)
                    break;
                const OptionalPath folder = LocalDomainCustomTexturePath();
                if (entry.objectPreview) {
                    later(Joined(folder, entry.objectPreview));
                    break;
                }
                const QImage image = ReadImage(Joined(folder, entry.objectData));
                const std::string info = Joined(folder, entry.objectInfo);
                // A nonzero "Alpha" under "Opacity" has the black of the texture replaced as for
                // plants; a missing key counts as 0 and leaves the texture as it is.
                const bool alpha = !info.empty() && GetPrivateProfileInt("Opacity", "Alpha", 0, info.c_str()) != 0;
                slot.image = alpha ? BackgroundReplaced(image, side) : ScaledToCell(image, side);
                break;
            }
            case kCustomWindowEntry:
            case kCustomDoorEntry:
            case kCustomMouldingEntry: {
                if (!entry.objectPreview)
                    break;
                const OptionalPath folder = entry.type == kCustomWindowEntry ? LocalDomainCustomWindowPath()
                                            : entry.type == kCustomDoorEntry ? LocalDomainCustomDoorPath()
                                                                             : LocalDomainCustomTrimPath();
                QImage image = ScaledToCell(ReadImage(Joined(folder, entry.objectPreview)), side);
                // A custom trim's profile stands on its base only while it
                // applies as base trim.
                if (entry.type == kCustomMouldingEntry && !gApplyTrimAsBase)
                    image = image.mirrored(false, true);
                slot.image = std::move(image);
                break;
            }
            default: break;  // colours and the like are drawn as swatches
            }
        }
    }
    // The resize comes before scrolling, since the scroll area can bring the selected cell into
    // view only within the grid's current size.
    const QSize optimal = optimalViewSize();
    if (size() != optimal)
        resize(optimal);
    update();
    makeSelectedItemVisible();
}

const QImage* ContentView::previewImage(size_t index)
{
    if (index >= previewCache_.size())
        return nullptr;
    Preview& slot = previewCache_[index];
    if (slot.pending) {
        // Cleared before the read, so a file that cannot be read is tried once and not again at
        // each drawing.
        slot.pending = false;
        const QImage image = ReadImage(slot.pendingPath);
        const int side = previewSizeFromUserDefaults();
        slot.image = slot.plant ? BackgroundReplaced(image, side) : ScaledToCell(image, side);
        slot.pendingPath.clear();
    }
    // The pointer refers into previewCache_ and is good only until the cache is cleared or
    // rebuilt.
    return slot.image.isNull() ? nullptr : &slot.image;
}

void ContentView::setFadeVisibleRect(bool fade)
{
    fadeVisibleRect_ = fade;
    update();
}

// An index at or past the entry count means no selection. With side 70 and 4 columns, entry 5 has
// its cell at (70, 70), and the frame is the 68-point square at (71, 71).
std::optional<QRect> ContentView::selectionFrame() const
{
    if (!cacheSource_ || cacheSource_->selectionIndex() >= cacheSource_->numberOfSymEntries())
        return std::nullopt;
    const int side = previewSizeFromUserDefaults();
    // At least one column, as the remainder and division below would otherwise divide by zero.
    const int columns = std::max(1, columnsForWidth(optimalViewSizeForSide(side).width(), side));
    const int index = static_cast<int>(cacheSource_->selectionIndex());
    const QRect cell(side * (index % columns), side * (index / columns), side, side);
    return cell.adjusted(1, 1, -1, -1);
}

void ContentView::makeSelectedItemVisible()
{
    if (!cacheSource_ || cacheSource_->selectionIndex() >= cacheSource_->numberOfSymEntries())
        return;
    const int side = previewSizeFromUserDefaults();
    const int columns = std::max(1, columnsForWidth(optimalViewSizeForSide(side).width(), side));
    const int index = static_cast<int>(cacheSource_->selectionIndex());
    const QRect cell(side * (index % columns), side * (index / columns), side, side);
    // The viewport's scroll area is its parent.
    QWidget* viewport = parentWidget();
    // Does nothing unless the grid sits in a QScrollArea. The margins of half a side around the
    // cell's centre ask for the whole cell to be in view.
    if (auto* scroll = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr)
        scroll->ensureVisible(cell.center().x(), cell.center().y(), side / 2, side / 2);
}

void ContentView::resetTrackingRects()
{
    trackingRects_.clear();
    // The current area is an index into the list just emptied, so it has to go too. The next
    // pointer move then sets the status text afresh, even within the same cell.
    currentTrackingRect_ = -1;
}

void ContentView::addTrackingRect(const QRect& rect, std::string text, bool wholeGrid)
{
    if (rect.isEmpty())
        return;
    trackingRects_.push_back({rect, std::move(text), wholeGrid});
}

void ContentView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    drawRect(painter, event->rect());
}

void ContentView::drawRect(QPainter& painter, const QRect& area)
{
    const int side = previewSizeFromUserDefaults();
    const QSize optimal = optimalViewSizeForSide(side);
    const int columns = std::max(1, columnsForWidth(optimal.width(), side));
    if (!CurrentDocState()) {
        painter.fillRect(area, Qt::white);
        return;
    }
    resetTrackingRects();
    if (size() != optimal)
        resize(optimal);

    // The cells that meet the area, row by row.
    const int count = cacheSource_ ? static_cast<int>(cacheSource_->numberOfSymEntries()) : 0;
    const int16_t libraryType = cacheSource_ ? cacheSource_->libraryType() : 1;
    // Only rows and columns that meet the area are visited. With side 70, an area from y 100 to
    // 250 gives rows 1 to 3; bottom() and right() are inclusive.
    const int firstRow = std::max(0, area.top() / side);
    const int lastRow = area.bottom() / side;
    const int firstColumn = std::max(0, area.left() / side);
    const int lastColumn = std::min(columns - 1, area.right() / side);
    const auto forEachCell = [&](auto&& fn) {
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const int index = row * columns + column;
                // Indices rise along the walk, so the first one past the entries ends it
                // altogether.
                if (index >= count)
                    return;
                fn(index, QRect(side * column, side * row, side, side));
            }
    };
    // The blank parts of the grid: beside the last cell of the last row,
    // below the last row and right of the last column. White goes there, and
    // under the cells only when one of them draws nothing.
    const int rows = count > 0 ? (count + columns - 1) / columns : 0;
    // With 10 entries in 4 columns there are 3 rows and the last holds 2 cells, so at side 70 the
    // first blank starts at (140, 140) and is 140 wide before clipping.
    const int lastRowCells = count > 0 ? count - (rows - 1) * columns : 0;
    const QRect blanks[] = {
        QRect(lastRowCells * side, (rows - 1) * side, (columns - lastRowCells) * side, side).intersected(area),
        QRect(0, rows * side, width(), height() - rows * side).intersected(area),
        QRect(columns * side, 0, width() - columns * side, rows * side).intersected(area),
    };
    bool covered = count > 0 && (ShowsSwatches(libraryType) || ShowsImages(libraryType));
    // This check also loads the late previews in the area. It stops asking at the first cell
    // without an image, as white is then needed under the cells anyway.
    if (covered && ShowsImages(libraryType))
        forEachCell([&](int index, const QRect&) { covered = covered && previewImage(static_cast<size_t>(index)); });
    if (covered) {
        for (const QRect& blank : blanks)
            if (!blank.isEmpty())
                painter.fillRect(blank, Qt::white);
    } else {
        painter.fillRect(area, Qt::white);
    }
    // The 4 extra places are for the three blanks and the whole-grid area.
    trackingRects_.reserve(static_cast<size_t>((lastRow - firstRow + 1) * (lastColumn - firstColumn + 1)) + 4);

    std::optional<QRect> frame;
    forEachCell([&](int index, const QRect& cell) {
        const SymEntryInfo& entry = *cacheSource_->symEntryAtIndex(static_cast<size_t>(index));
        if (ShowsImages(libraryType)) {
            if (const QImage* image = previewImage(static_cast<size_t>(index))) {
                painter.drawImage(cell.topLeft(), *image);
                addTrackingRect(cell, TextOrEmpty(entry.objectDescription));
            }
        } else if (ShowsSwatches(libraryType)) {
            // The 8-bit components sit in 16-bit fields.
            painter.fillRect(cell, QColor(entry.textureColor.red & 0xff, entry.textureColor.green & 0xff,
                                          entry.textureColor.blue & 0xff));
            // Among the swatch libraries only type 9 shows descriptions; over the others the
            // whole-grid area answers with an empty text.
            if (libraryType == 9)
                addTrackingRect(cell, TextOrEmpty(entry.objectDescription));
        }
        if (cacheSource_->selectionIndex() == static_cast<uint32_t>(index))
            frame = cell.adjusted(1, 1, -1, -1);
    });
    // Blank areas clear the status bar.
    if (count > 0)
        for (const QRect& blank : blanks)
            addTrackingRect(blank, std::string());
    // Has to be added last: pointerMovedTo takes the first match, and this area would hide the
    // cells and blanks.
    addTrackingRect(visibleRect(), std::string(), true);

    if (frame) {
        // Stroked 3 points wide on the frame's edges, as four bands (a pen
        // that wide costs as much as the cells).
        const QColor focus = palette().color(QPalette::Highlight);
        const QRect& f = *frame;
        // The bands stay inside the cell: for a 70-point cell at 0 the frame runs from 1 to 68,
        // and the bands cover 0 to 2 and 67 to 69. The side bands fill the 64 points between the
        // top and bottom ones.
        painter.fillRect(QRect(f.left() - 1, f.top() - 1, f.width() + 2, 3), focus);
        painter.fillRect(QRect(f.left() - 1, f.bottom() - 1, f.width() + 2, 3), focus);
        painter.fillRect(QRect(f.left() - 1, f.top() + 2, 3, f.height() - 4), focus);
        painter.fillRect(QRect(f.right() - 1, f.top() + 2, 3, f.height() - 4), focus);
    }
    // Painted after the cells and the frame so that it veils both; an alpha of 153 out of 255 is
    // 60 percent white.
    if (fadeVisibleRect_)
        painter.fillRect(visibleRect(), QColor(255, 255, 255, 153));
}

void ContentView::pointerMovedTo(const QPoint& at)
{
    // The innermost area under the pointer: cells and blanks come before the
    // whole-grid area.
    int found = -1;
    for (size_t i = 0; i < trackingRects_.size(); ++i) {
        if (trackingRects_[i].rect.contains(at)) {
            found = static_cast<int>(i);
            break;
        }
    }
    // Movement within one area leaves the status bar alone.
    if (found == currentTrackingRect_)
        return;
    const int left = currentTrackingRect_;
    currentTrackingRect_ = found;
    // Leaving a cell or a blank for another area shows that area's text;
    // only leaving the whole grid clears the bar on its own.
    if (found >= 0)
        SetStatusBar(trackingRects_[found].text.c_str());
    else if (left >= 0)
        SetStatusBar("");
}

void ContentView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        if (pressed_ && (at - pressPosition_).manhattanLength() >= QApplication::startDragDistance()) {
            // Cleared before the drag starts, so one press begins at most one drag, even if there
            // turns out to be nothing to carry.
            pressed_ = false;
            mouseDragged(at);
        }
        return;
    }
    pointerMovedTo(at);
}

void ContentView::leaveEvent(QEvent* event)
{
    // No tracking area reaches negative coordinates, so this point counts as being outside them
    // all.
    pointerMovedTo(QPoint(-1, -1));
    QWidget::leaveEvent(event);
}

void ContentView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressPosition_ = event->position().toPoint();
    pressed_ = true;
    mouseDown(pressPosition_);
}

void ContentView::mouseDown(const QPoint& at)
{
    if (!cacheSource_ || cacheSource_->numberOfSymEntries() == 0)
        return;
    const int side = previewSizeFromUserDefaults();
    const int columns = std::max(1, columnsForWidth(width(), side));
    // A press beside the columns keeps the selection but blocks the drag, which would otherwise
    // carry the entry selected earlier.
    if (at.x() >= columns * side || at.x() < 0 || at.y() < 0) {
        ignoreDragEvents_ = true;
        return;
    }
    // With side 70 and 4 columns, a press at (150, 80) is column 2 of row 1, so index 2 + 4 * 1 =
    // 6. An index past the last entry is stored as well, and that clears the selection, since the
    // readers compare it with the entry count.
    const size_t index = static_cast<size_t>(at.x() / side + columns * (at.y() / side));
    cacheSource_->setSelectionIndex(static_cast<uint32_t>(std::min<size_t>(index, UINT32_MAX)));
    const bool hit = index < cacheSource_->numberOfSymEntries();
    ignoreDragEvents_ = !hit;
    if (hit && Applies(cacheSource_->libraryType()))
        ApplyCurCustAttachToSelectedWinAndDoor();
    update();
}

QImage ContentView::dragImage()
{
    QImage image(17, 17, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The white bars cover points 7 to 9 and the black lines run along 8, leaving one white point
    // on either side so the cross shows on light and dark ground.
    painter.fillRect(QRect(7, 0, 3, 17), Qt::white);
    painter.fillRect(QRect(0, 7, 17, 3), Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(8, 0, 8, 16);
    painter.drawLine(0, 8, 16, 8);
    return image;
}

std::unique_ptr<QMimeData> ContentView::dragMimeData() const
{
    if (!cacheSource_ || cacheSource_->numberOfSymEntries() == 0 || ignoreDragEvents_ ||
        Applies(cacheSource_->libraryType()))
        return nullptr;
    // Takes the entry from the stored selection, not from the pointer, so the press must have set
    // it first.
    const SymEntryInfo* entry = cacheSource_->symEntryAtIndex(cacheSource_->selectionIndex());
    if (!entry)
        return nullptr;
    return ContentGridDragData(cacheSource_->libraryType(), *entry);
}

void ContentView::mouseDragged(const QPoint&)
{
    std::unique_ptr<QMimeData> data = dragMimeData();
    if (!data)
        return;
    // The drag is made on the heap and not deleted here because Qt disposes of it after the drop.
    // It also takes over the data, hence the release().
    auto* drag = new QDrag(dragSource_ ? dragSource_ : this);
    drag->setMimeData(data.release());
    drag->setPixmap(QPixmap::fromImage(dragImage()));
    // Point 8 is the middle of the 17-point image, so the cross is centred on the pointer.
    drag->setHotSpot(QPoint(8, 8));
    // Inside the program only (a foreign payload is refused where it is
    // dropped): copy.
    drag->exec(Qt::CopyAction);
}
