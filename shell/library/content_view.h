#pragma once
// The preview grid of the content panel: one square cell per entry of the
// category the panel shows, left to right and top to bottom, each with the
// entry's preview or, for colours, a swatch. Previews are scaled to the cell
// once, when the cache is built (textures and the previews of plants and
// custom textures when first drawn), never at drawing. A click selects an
// entry (and in the custom door and window grids applies it to the selected
// openings at once); a drag carries the selected entry to the plan view or
// the 3D view. While the pointer is over a cell the main window's status bar
// shows the entry's description.
//
// The cell side is read from the preferences ("PreviewSizeKey") each time it
// is needed, so a change takes effect at the next layout, click or drawing.

#include "engine/model/replaceable.h"
#include "shell/library/library_preferences.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ContentCategoryItem;
class QMimeData;
struct SymEntryInfo;
class QPainter;

// Whether a click on an entry of the library type applies that entry to the
// selected objects, instead of starting a drag: the host's for the custom
// door and window libraries. A tool program varies it (shell/library/slots.h).
bool HostContentGridAppliesEntries(int16_t libraryType);
extern Replaceable<bool(int16_t)> ContentGridAppliesEntries;

// What a drag of the entry from a grid of the library type carries: the
// host's announces its 2D libraries (18 to 24) under the 2D type and puts the
// encoded entry under the 3D type. A tool program varies it.
std::unique_ptr<QMimeData> HostContentGridDragData(int16_t libraryType, const SymEntryInfo& entry);
extern Replaceable<std::unique_ptr<QMimeData>(int16_t, const SymEntryInfo&)> ContentGridDragData;

// What a black plant background becomes.
inline constexpr QRgb kPlantBackground = 0xff9dacc1;  // red 157, green 172, blue 193

class ContentView : public QWidget {
public:
    explicit ContentView(QWidget* parent = nullptr);
    ~ContentView() override;

    // The node whose entries are shown; not owned. Each empties the cache.
    void invalidateCacheAndSetNewSource(ContentCategoryItem* node);
    void clearCacheAndRemoveSource();
    ContentCategoryItem* cacheSource() const { return cacheSource_; }

    // Makes one cache slot per entry of the source and lays the grid out.
    void rebuildPreviewCache();
    // The veil over the visible area while the panel rebuilds a category.
    void setFadeVisibleRect(bool fade);
    bool fadeVisibleRect() const { return fadeVisibleRect_; }

    // 48, 64, 96 or 128 points by the preference's 0, 1, 3 or 4; else 70.
    static int previewSizeFromUserDefaults();
    // The size the grid needs for its source in the visible area: it may be
    // up to half a cell wider than that area.
    QSize optimalViewSize() const;
    QSize optimalViewSizeForSide(int side) const;
    // Number of columns of a grid of this width.
    static int columnsForWidth(int width, int side) { return side > 0 ? width / side : 1; }
    void makeSelectedItemVisible();
    void resetTrackingRects();

    // The image of entry `index` as drawn (loaded now when it loads late);
    // null for an empty slot or past the cache.
    const QImage* previewImage(size_t index);
    // The selection frame for the source's selected entry: its cell inset by
    // one point; nothing when the selection is past the entries.
    std::optional<QRect> selectionFrame() const;
    bool ignoreDragEvents() const { return ignoreDragEvents_; }
    // The object a drag names as its source (the panel's controller).
    void setDragSourceObject(QObject* source) { dragSource_ = source; }
    // What a drag from the grid carries now: the selected entry, or null
    // when the last click hit no entry, the grid applies its entries on
    // click (custom doors and windows) or has nothing selected.
    std::unique_ptr<QMimeData> dragMimeData() const;
    // The drag image: a thin black cross outlined in white, 17 points square.
    static QImage dragImage();

    // Draws the part `area` of the grid; paintEvent calls it.
    void drawRect(QPainter& painter, const QRect& area);
    // The tracking areas installed by the last drawing, for the status bar.
    size_t trackingRectCount() const { return trackingRects_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // One cache slot. A slot that loads late keeps its file and how to treat
    // it until it is first drawn.
    struct Preview {
        QImage image;
        std::string pendingPath;
        bool pending = false;
        bool plant = false;  // its black background is replaced
    };
    // A pointer area: entering it shows `text` (a copy, so it never outlives
    // the entries it came from); leaving the whole-grid area clears it.
    struct TrackingRect {
        QRect rect;
        std::string text;
        bool wholeGrid = false;
    };

    QSize visibleSize() const;
    QRect visibleRect() const;
    void mouseDown(const QPoint& at);
    void mouseDragged(const QPoint& at);
    void pointerMovedTo(const QPoint& at);
    void addTrackingRect(const QRect& rect, std::string text, bool wholeGrid = false);

    bool ignoreDragEvents_ = false;
    bool fadeVisibleRect_ = false;
    ContentCategoryItem* cacheSource_ = nullptr;
    std::vector<Preview> previewCache_;
    std::vector<TrackingRect> trackingRects_;
    // The area the pointer was last in, by index; -1 for none.
    int currentTrackingRect_ = -1;
    QObject* dragSource_ = nullptr;
    QPoint pressPosition_;
    bool pressed_ = false;
};
