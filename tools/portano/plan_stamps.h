#pragma once
// Plan pieces drawn from kept pictures. A redraw paints the same labels and
// bands again and again; a piece drawn a second time with the same inputs is
// painted once into a picture of the page's pixel format and then copied onto
// the page, pixel for pixel what drawing it would have made.
//
// The key names every input the piece's pixels depend on, relative to a whole
// view point (the anchor): two draws with the same key make the same pixels
// around their anchors. That is the only rule: a kept picture is never out of
// date, it is looked up by what it shows. The pictures are dropped together
// when they pass a memory limit.
//
// A picture is kept only for pixels the piece paints over completely: a piece
// that blends into what lies under it (antialiased edges, a glyph reaching
// past its box) is always drawn. Pieces are drawn, not copied, on pages that
// are not images in 32-bit RGB (a printer, a PDF), under a transform other
// than a whole-pixel move, another composition mode or an opacity.

#include <QPoint>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QImage;
class QPainter;
struct StampPixels;

// Draws a piece: by `draw` (which paints with PlanPainter() and leaves no
// segments waiting) the first time its key is met, from its picture after.
// `area` (view units, absolute) holds every pixel the piece can touch, and
// `room` is the room it needs round it: a piece whose drawing changes near
// the page's or the clip's edges (turned text) has its picture made that far
// from the scratch page's edges and copied only where the page and its clip
// leave that much room round it. Both are asked only when the picture is made.
struct StampArea {
    QRect area;
    int room = 0;
};
void DrawStamped(std::string_view key, QPoint anchor, const std::function<StampArea()>& area,
                 const std::function<void()>& draw);

// Opaque whole-pixel rectangles written straight into the plan page's pixels,
// as the painter's fillRect writes them, within its clips. Open only on a page
// a picture would be copied onto (see above) whose clips are whole-pixel
// rectangles; the painter's state is read once, when it is made.
// Fills are written when flushed (and when it goes), in the order given:
// flush before painting anything else over them. While it is the waiting
// page writes (WaitingPageWrites), the pieces copied onto its page join its
// fills, in order, and painting through the plan painter flushes it first.
class PageFills {
public:
    PageFills();
    ~PageFills();
    PageFills(const PageFills&) = delete;
    PageFills& operator=(const PageFills&) = delete;
    bool open() const { return bits_ != nullptr; }
    // Open on this painter's page, under the move it was made with.
    bool writesFor(QPainter* painter) const;
    bool writesFor(const QPainter* painter, const QImage& page, QPoint shift) const;
    // The page's pixels it may write.
    QRect writableArea() const { return writable_; }
    // `rect` in the painter's coordinates, `opaque` with alpha 255.
    void fill(const QRect& rect, unsigned int opaque);
    // A kept picture's pixels with its top left at `at` in the page's pixels.
    void copy(std::shared_ptr<const StampPixels> pixels, QPoint at);
    // Writes them band by band: each band of rows stays in the cache while
    // every fill and copy over it is written.
    void flush();
    // Forgets the fills not yet written.
    void drop() { writes_.clear(); }

private:
    struct Write {
        // Fills: clipped to the writable area; copies: the picture's place.
        QRect rect;
        unsigned int color = 0;
        std::shared_ptr<const StampPixels> pixels;
    };
    void added();
    void copyRuns(const Write& w, int from, int to, std::uint32_t* runAt) const;
    const QPainter* painter_ = nullptr;
    unsigned char* bits_ = nullptr;
    long long stride_ = 0;
    QPoint shift_;
    QRect writable_;
    std::vector<Write> writes_;
};

// While one lives, `fills` (open) is the page writes waiting: the pieces
// DrawStamped copies onto its page wait in it with its fills, and are written
// when anything is painted through the plan painter, when other page fills
// are written, and when it goes. A redraw that keeps its background in page
// fills writes the background, the grid and the copied pieces in one pass.
class WaitingPageWrites {
public:
    explicit WaitingPageWrites(PageFills* fills);
    ~WaitingPageWrites();
    WaitingPageWrites(const WaitingPageWrites&) = delete;
    WaitingPageWrites& operator=(const WaitingPageWrites&) = delete;

private:
    PageFills* saved_;
};
// Whether `fills` is the page writes waiting.
bool IsWaitingPageWrites(const PageFills* fills);

// A redraw of the plan begins: its pieces are looked for first in the order
// the last redraw met them (the pictures found are the same either way).
void StartStampedRedraw();

// The plan page's clips read once for a redraw: while one lives (the
// outermost counts), pieces copied and fills written onto the painter that
// was the plan painter when it was made take the writable area it read
// instead of asking the painter each time; other painters (a picture's
// scratch page) are asked as before. Make one only where nothing sets a clip
// on that painter until it goes: the tool's plan redraw, whose clip
// Base2DView::displayRectInPainter sets before it starts (nothing drawn in a
// redraw sets one; a save/restore pair inside a piece ends with the piece).
class KeptPageClips {
public:
    KeptPageClips();
    ~KeptPageClips();
    KeptPageClips(const KeptPageClips&) = delete;
    KeptPageClips& operator=(const KeptPageClips&) = delete;
};

// The pictures kept and the pieces known to be unfit for one; forgetting them
// all (the memory limit does it, and tests).
std::size_t KeptStampCount();
// The distinct pictures kept: pieces that paint the same pixels share one.
std::size_t KeptPictureCount();
// The pieces copied from pictures since they were last forgotten.
std::size_t CopiedStampCount();
void ForgetStamps();
