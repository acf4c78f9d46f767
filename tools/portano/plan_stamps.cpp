#include "tools/portano/plan_stamps.h"

#include "engine/plan/plan_painter.h"
#include "tools/portano/stamp_runs.h"

#include <QImage>
#include <QPaintEngine>
#include <QRegion>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>
#include <cstring>
#include <algorithm>
#include <bit>
#include <memory>

// A kept picture and its painted pixels, row by row (runs in the order of
// their rows). Pieces that paint the same pixels share one: a redraw then
// reads a few pictures again and again.
struct StampPixels {
    QImage picture;
    using Run = StampRun;
    std::vector<Run> runs;
};

namespace {
// Pictures are dropped together past this many bytes.
constexpr std::size_t kMostBytes = std::size_t{48} << 20;
// ... or past this many keys (most of them of pieces met once).
constexpr std::size_t kMostKeys = 1u << 16;
// A piece larger than this is always drawn.
constexpr int kLargestSide = 1024;

struct Stamp {
    bool made = false;
    // The piece blends into the page or reaches past its area.
    bool unfit = false;
    // The picture's top left from the anchor.
    QPoint offset;
    // The room the piece needs round it on the page.
    int room = 0;
    std::shared_ptr<const StampPixels> pixels;
};

constexpr std::size_t kNone = ~std::size_t{0};

// The stamps in the order their keys were first met, their keys one after
// another in one buffer. A redraw meets its pieces in the order of the one
// before: the piece the last redraw met next is tried first (outside a
// redraw, the stamp after the last one met), and its record and key are
// asked for from memory one piece ahead. The table finds the others.
struct Entry {
    std::size_t keyAt = 0;
    std::size_t keyLength = 0;
    // Where this redraw met it last (in `meeting`), or the last redraw did.
    std::size_t metAt = kNone;
    Stamp stamp;
};

struct Kept {
    std::vector<Entry> entries;
    std::string keys;
    // Open addressing: entry index + 1 by key hash, 0 for a free slot.
    std::vector<std::uint32_t> table;
    std::size_t last = kNone;
    // The entries met by the last redraw and by this one, in order, and
    // where this one is along the last one's.
    std::vector<std::uint32_t> trail;
    std::vector<std::uint32_t> meeting;
    std::size_t along = 0;
    // The pictures by a hash of their pixels.
    std::unordered_multimap<std::size_t, std::shared_ptr<const StampPixels>> pictures;
    std::size_t bytes = 0;
    std::size_t copied = 0;
    // A picture being made draws its piece; a piece inside it is drawn.
    bool making = false;

    // A key is kept with the page's format after it: text is blended in
    // the page's own format.
    bool holds(std::size_t index, std::string_view key, char format) const
    {
        const Entry& e = entries[index];
        return e.keyLength == key.size() + 1 && keys[e.keyAt + key.size()] == format &&
               std::memcmp(keys.data() + e.keyAt, key.data(), key.size()) == 0;
    }

    static std::size_t Hash(std::string_view key, char format)
    {
        return std::hash<std::string_view>{}(key) ^ (static_cast<std::size_t>(static_cast<unsigned char>(format)) *
                                                     0x9e3779b97f4a7c15ull);
    }

    std::size_t find(std::string_view key, char format)
    {
        if (along < trail.size() && holds(trail[along], key, format))
            return trail[along];
        if (last != kNone && last + 1 < entries.size() && holds(last + 1, key, format))
            return last + 1;
        if (table.empty())
            return kNone;
        const std::size_t mask = table.size() - 1;
        for (std::size_t slot = Hash(key, format) & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t at = table[slot];
            if (at == 0)
                return kNone;
            if (holds(at - 1, key, format))
                return at - 1;
        }
    }

    void place(std::size_t index)
    {
        const Entry& e = entries[index];
        const std::size_t mask = table.size() - 1;
        const std::string_view key(keys.data() + e.keyAt, e.keyLength - 1);
        std::size_t slot = Hash(key, keys[e.keyAt + e.keyLength - 1]) & mask;
        while (table[slot] != 0)
            slot = (slot + 1) & mask;
        table[slot] = static_cast<std::uint32_t>(index + 1);
    }

    std::size_t add(std::string_view key, char format)
    {
        entries.push_back({keys.size(), key.size() + 1, kNone, Stamp{}});
        keys.append(key);
        keys += format;
        const std::size_t index = entries.size() - 1;
        // At most half full.
        if (table.size() < 2 * entries.size()) {
            table.assign(std::bit_ceil(std::max<std::size_t>(4096, 4 * entries.size())), 0);
            for (std::size_t i = 0; i < entries.size(); ++i)
                place(i);
        } else {
            place(index);
        }
        return index;
    }

    // The entry is drawn now: the next piece is expected after it.
    void met(std::size_t index)
    {
        last = index;
        Entry& e = entries[index];
        if (along < trail.size() && trail[along] == index)
            ++along;
        else if (e.metAt < trail.size() && trail[e.metAt] == index)
            along = e.metAt + 1;
        if (meeting.size() < 4 * kMostKeys) {
            e.metAt = meeting.size();
            meeting.push_back(static_cast<std::uint32_t>(index));
        }
        if (along + 1 < trail.size())
            __builtin_prefetch(&entries[trail[along + 1]]);
        if (along < trail.size()) {
            const Entry& next = entries[trail[along]];
            __builtin_prefetch(keys.data() + next.keyAt);
            __builtin_prefetch(keys.data() + next.keyAt + next.keyLength - 1);
        }
    }

    void startRedraw()
    {
        trail.swap(meeting);
        meeting.clear();
        along = 0;
    }

    void clear()
    {
        entries.clear();
        keys.clear();
        table.clear();
        last = kNone;
        trail.clear();
        meeting.clear();
        along = 0;
        pictures.clear();
        bytes = 0;
        copied = 0;
    }
};

Kept& Stamps()
{
    static Kept kept;
    return kept;
}

// The page's writable area read once for a redraw (KeptPageClips).
struct KeptClips {
    int scopes = 0;
    const QPainter* painter = nullptr;
    const QImage* page = nullptr;
    bool plain = false;
    QRect writable;
};

KeptClips& Clips()
{
    static KeptClips clips;
    return clips;
}

// A whole number of pixels within a million either way.
bool WholePixels(double v)
{
    return std::abs(v) <= 1.0e6 && v == static_cast<double>(static_cast<int>(v));
}

// The page under the painter when copying onto it is plain pixel copying:
// a 32-bit RGB image under a whole-pixel move, painted over at full opacity.
// While a redraw's clips are kept, the page they were read for passed the
// checks of its kind when they were read: a painter keeps its device, and
// the image its format, while it paints, so only the painter's state is
// asked again.
const QImage* CopyablePage(QPainter* painter, QPoint* shift)
{
    QPaintEngine* engine = painter->paintEngine();
    if (!engine)
        return nullptr;
    QPaintDevice* device = engine->paintDevice();
    const KeptClips& clips = Clips();
    const bool known = clips.scopes > 0 && clips.painter == painter && device == clips.page && device;
    if (!known) {
        if (engine->type() != QPaintEngine::Raster || !device || device->devType() != QInternal::Image)
            return nullptr;
        const auto* page = static_cast<const QImage*>(device);
        if ((page->format() != QImage::Format_RGB32 && page->format() != QImage::Format_ARGB32_Premultiplied) ||
            page->devicePixelRatio() != 1.0)
            return nullptr;
    }
    if (painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() != 1.0)
        return nullptr;
    const QTransform& move = painter->deviceTransform();
    if (move.type() > QTransform::TxTranslate || !WholePixels(move.dx()) || !WholePixels(move.dy()))
        return nullptr;
    *shift = QPoint(static_cast<int>(move.dx()), static_cast<int>(move.dy()));
    return static_cast<const QImage*>(device);
}

// The page's pixels that a copy may write, in its own coordinates: the page
// less the painter's and the system's clips, when each is one whole-pixel
// rectangle. False when a clip is of another shape.
bool WritableArea(QPainter* painter, const QImage& page, QPoint shift, QRect* area)
{
    QRect writable = page.rect();
    const QRegion system = painter->paintEngine()->systemClip();
    if (!system.isEmpty()) {
        if (system.rectCount() != 1)
            return false;
        writable &= system.boundingRect();
    }
    if (painter->hasClipping()) {
        const QRectF bounds = painter->clipBoundingRect();
        const QRect whole = bounds.toRect();
        if (QRectF(whole) != bounds)
            return false;
        const QRegion clip = painter->clipRegion();
        if (clip.rectCount() != 1 || clip.boundingRect() != whole)
            return false;
        writable &= whole.translated(shift);
    }
    *area = writable;
    return true;
}

// WritableArea, from the redraw's kept clips when they are this page's.
bool PageWritableArea(QPainter* painter, const QImage& page, QPoint shift, QRect* area)
{
    const KeptClips& clips = Clips();
    if (clips.scopes > 0 && clips.painter == painter && clips.page == &page) {
        *area = clips.writable;
        return clips.plain;
    }
    return WritableArea(painter, page, shift, area);
}

// The piece painted over one fill of a scratch page like the real one.
QImage PaintedOver(QPainter* page, QImage::Format format, const QRect& area, QRgb under,
                   const std::function<void()>& draw)
{
    QImage scratch(area.size(), format);
    scratch.fill(under);
    QPainter painter(&scratch);
    painter.setRenderHints(page->renderHints());
    painter.setPen(page->pen());
    painter.setBrush(page->brush());
    painter.setFont(page->font());
    painter.setBrushOrigin(page->brushOrigin());
    painter.setBackground(page->background());
    painter.setBackgroundMode(page->backgroundMode());
    painter.setLayoutDirection(page->layoutDirection());
    painter.translate(-area.left(), -area.top());
    {
        ScopedPlanPainter current(&painter);
        draw();
    }
    painter.end();
    return scratch;
}

// The picture of what the piece paints over completely: the pixels it
// leaves the same over black and over white. Null when a pixel shows the
// page through (a blend) or the piece reaches the area's edge.
QImage OwnedPixels(const QImage& overBlack, const QImage& overWhite, QRect* used)
{
    const int w = overBlack.width();
    const int h = overBlack.height();
    QRect owned;
    for (int y = 0; y < h; ++y) {
        const auto* b = reinterpret_cast<const QRgb*>(overBlack.constScanLine(y));
        const auto* wh = reinterpret_cast<const QRgb*>(overWhite.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (b[x] == wh[x]) {
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                    return QImage();
                owned |= QRect(x, y, 1, 1);
            } else if (b[x] != 0xff000000u || wh[x] != 0xffffffffu) {
                return QImage();
            }
        }
    }
    *used = owned;
    if (owned.isEmpty())
        return QImage();
    bool whole = true;
    for (int y = owned.top(); y <= owned.bottom() && whole; ++y) {
        const auto* b = reinterpret_cast<const QRgb*>(overBlack.constScanLine(y));
        const auto* wh = reinterpret_cast<const QRgb*>(overWhite.constScanLine(y));
        for (int x = owned.left(); x <= owned.right(); ++x)
            whole = whole && b[x] == wh[x];
    }
    // Wholly painted pictures are copied row by row; the others keep
    // transparent holes where the page shows.
    QImage picture(owned.size(), whole ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < owned.height(); ++y) {
        const auto* b = reinterpret_cast<const QRgb*>(overBlack.constScanLine(owned.top() + y)) + owned.left();
        const auto* wh = reinterpret_cast<const QRgb*>(overWhite.constScanLine(owned.top() + y)) + owned.left();
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < owned.width(); ++x)
            out[x] = b[x] == wh[x] ? (b[x] | 0xff000000u) : 0u;
    }
    return picture;
}

// `count` pixels of one colour: a short span pixel by pixel, a long one four
// pixels a store (the compiler leaves a plain loop pixel by pixel).
using FourPixels = QRgb __attribute__((vector_size(16)));

void FillSpan(QRgb* span, int count, QRgb color)
{
    int i = 0;
    if (count > 32) {
        while (reinterpret_cast<std::uintptr_t>(span + i) % sizeof(FourPixels) != 0)
            span[i++] = color;
        const FourPixels four = {color, color, color, color};
        for (; i + 16 <= count; i += 16) {
            auto* out = reinterpret_cast<FourPixels*>(span + i);
            out[0] = four;
            out[1] = four;
            out[2] = four;
            out[3] = four;
        }
        for (; i + 4 <= count; i += 4)
            *reinterpret_cast<FourPixels*>(span + i) = four;
    }
    for (; i < count; ++i)
        span[i] = color;
}

bool SamePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    const auto rowBytes = static_cast<std::size_t>(a.width()) * sizeof(QRgb);
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0)
            return false;
    return true;
}

// The kept pixels of a picture: one already kept with the same pixels, or
// this one with its runs.
std::shared_ptr<const StampPixels> SharedPixels(QImage picture)
{
    Kept& kept = Stamps();
    std::size_t hash = std::hash<int>{}(picture.width()) ^ (static_cast<std::size_t>(picture.format()) << 1);
    for (int y = 0; y < picture.height(); ++y) {
        const std::string_view row(reinterpret_cast<const char*>(picture.constScanLine(y)),
                                   static_cast<std::size_t>(picture.width()) * sizeof(QRgb));
        hash = hash * 1000003u ^ std::hash<std::string_view>{}(row);
    }
    for (auto [it, end] = kept.pictures.equal_range(hash); it != end; ++it)
        if (SamePixels(it->second->picture, picture))
            return it->second;
    auto pixels = std::make_shared<StampPixels>();
    pixels->picture = std::move(picture);
    const QImage& image = pixels->picture;
    const bool whole = !image.hasAlphaChannel();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (!whole && qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < image.width() && (whole || qAlpha(row[end]) != 0))
                ++end;
            pixels->runs.push_back({y, x, end - x, row + x});
            x = end;
        }
    }
    kept.bytes += static_cast<std::size_t>(image.sizeInBytes()) + pixels->runs.size() * sizeof(StampPixels::Run);
    kept.pictures.emplace(hash, pixels);
    return pixels;
}

void MakeStamp(Stamp* stamp, QPainter* page, QImage::Format format, QPoint anchor, const QRect& area,
               const std::function<void()>& draw, int room)
{
    stamp->made = true;
    stamp->room = room;
    if (area.isEmpty() || area.width() > kLargestSide || area.height() > kLargestSide) {
        stamp->unfit = true;
        return;
    }
    const QRect padded = area.adjusted(-1, -1, 1, 1);
    const QRect roomy = padded.adjusted(-room, -room, room, room);
    const QRect inside = padded.translated(-roomy.topLeft());
    const QImage overBlack = PaintedOver(page, format, roomy, 0xff000000u, draw);
    const QImage overWhite = PaintedOver(page, format, roomy, 0xffffffffu, draw);
    QRect used;
    QImage picture = room > 0 ? OwnedPixels(overBlack.copy(inside), overWhite.copy(inside), &used)
                              : OwnedPixels(overBlack, overWhite, &used);
    if (picture.isNull()) {
        stamp->unfit = true;
        return;
    }
    stamp->offset = padded.topLeft() + used.topLeft() - anchor;
    stamp->pixels = SharedPixels(std::move(picture));
}
// The page lines a run of `length` pixels from `first` writes, asked for
// ahead of the write. Always inlined: a function that only asks for lines
// has no effect the compiler sees, so a call of one left out of line is
// dropped whole.
[[gnu::always_inline]] inline void AskForRunLines(const uchar* first, int length)
{
    const uchar* last = first + static_cast<qsizetype>(length) * sizeof(QRgb) - 1;
    for (const uchar* line = first; line <= last; line += 64)
        __builtin_prefetch(line, 1);
    __builtin_prefetch(last, 1);
}

// One run of a picture whose top left is at `at` on the page, cut to the
// writable area.
void WriteRunWithin(unsigned char* bits, long long stride, const QRect& writable, QPoint at,
                    const StampPixels::Run& run)
{
    const int y = at.y() + run.y;
    if (y < writable.top() || y > writable.bottom())
        return;
    const int from = std::max(at.x() + run.x, writable.left());
    const int to = std::min(at.x() + run.x + run.length, writable.right() + 1);
    if (from >= to)
        return;
    const QRgb* source = run.source + (from - at.x() - run.x);
    std::copy(source, source + (to - from), reinterpret_cast<QRgb*>(bits + y * stride) + from);
}

// The page fills that the pieces' copies wait in (WaitingPageWrites).
PageFills*& WaitingFills()
{
    static PageFills* waiting = nullptr;
    return waiting;
}

void WriteWaitingFills()
{
    if (PageFills* fills = WaitingFills())
        fills->flush();
}
}  // namespace

void DrawStamped(std::string_view key, QPoint anchor, const std::function<StampArea()>& area,
                 const std::function<void()>& draw)
{
    // Nothing is painted until the piece is drawn or copied: the waiting
    // writes and segments go first then.
    QPainter* page = PlanPainterAsIs();
    QPoint shift;
    const QImage* image = page ? CopyablePage(page, &shift) : nullptr;
    if (!image) {
        draw();
        return;
    }
    Kept& kept = Stamps();
    if (kept.making) {
        draw();
        return;
    }
    const auto format = static_cast<char>(image->format());
    std::size_t index = kept.find(key, format);
    if (index == kNone) {
        // Met once: drawn. A piece that comes back gets its picture.
        if (kept.bytes > kMostBytes || kept.entries.size() >= kMostKeys)
            ForgetStamps();
        kept.met(kept.add(key, format));
        draw();
        return;
    }
    kept.met(index);
    if (!kept.entries[index].stamp.made) {
        const StampArea wanted = area();
        kept.making = true;
        MakeStamp(&kept.entries[index].stamp, page, image->format(), anchor, wanted.area, draw,
                  std::max(wanted.room, 0));
        kept.making = false;
    }
    const Stamp& stamp = kept.entries[index].stamp;
    const int room = stamp.room;
    if (stamp.unfit) {
        draw();
        return;
    }
    const QPoint at = anchor + stamp.offset + shift;
    QRect writable;
    const bool plain = PageWritableArea(page, *image, shift, &writable);
    if (room > 0) {
        // With rectangular clips the room is the writable area itself.
        QRect free = writable;
        if (!plain) {
            free = image->rect();
            if (page->hasClipping())
                free &= page->deviceTransform().mapRect(page->clipBoundingRect()).toAlignedRect();
            const QRegion system = page->paintEngine()->systemClip();
            if (!system.isEmpty())
                free &= system.boundingRect();
        }
        const QRect placed(at, stamp.pixels->picture.size());
        if (!free.contains(placed.adjusted(-room, -room, room, room))) {
            draw();
            return;
        }
    }
    ++kept.copied;
    PageFills* waiting = WaitingFills();
    if (plain && waiting && waiting->writesFor(page, *image, shift) && !PlanLinesWaiting()) {
        waiting->copy(stamp.pixels, at);
        return;
    }
    PlanPainter();
    if (!plain) {
        page->drawImage(anchor + stamp.offset, stamp.pixels->picture);
        return;
    }
    // The raster engine paints straight into the image's pixels: the copy
    // writes them the same way, within the clips.
    auto* bits = const_cast<uchar*>(image->constBits());
    const qsizetype stride = image->bytesPerLine();
    const StampPixels& pixels = *stamp.pixels;
    const QRect placed(at, pixels.picture.size());
    if (writable.contains(placed)) {
        // Wholly inside: no run is cut (most labels, most of the time).
        // The page's rows are seldom in the cache by now (the 3D frame
        // passes in between): the lines of the runs a few ahead are asked
        // for while this one is copied.
        constexpr std::size_t kAhead = 6;
        const std::size_t count = pixels.runs.size();
        const auto out = [&](const StampPixels::Run& run) {
            return bits + (at.y() + run.y) * stride + static_cast<qsizetype>(at.x() + run.x) * sizeof(QRgb);
        };
        for (std::size_t i = 0; i < std::min(kAhead, count); ++i)
            AskForRunLines(out(pixels.runs[i]), pixels.runs[i].length);
        for (std::size_t i = 0; i < count; ++i) {
            const StampPixels::Run& run = pixels.runs[i];
            if (i + kAhead < count)
                AskForRunLines(out(pixels.runs[i + kAhead]), pixels.runs[i + kAhead].length);
            std::memcpy(out(run), run.source, static_cast<std::size_t>(run.length) * sizeof(QRgb));
        }
        return;
    }
    for (const StampPixels::Run& run : pixels.runs)
        WriteRunWithin(bits, stride, writable, at, run);
}

PageFills::PageFills()
{
    QPainter* page = PlanPainterAsIs();
    QPoint shift;
    const QImage* image = page ? CopyablePage(page, &shift) : nullptr;
    QRect writable;
    if (!image || !PageWritableArea(page, *image, shift, &writable))
        return;
    // The painter's image: written in place, as the raster engine does.
    painter_ = page;
    bits_ = const_cast<uchar*>(image->constBits());
    stride_ = image->bytesPerLine();
    shift_ = shift;
    writable_ = writable;
}

bool PageFills::writesFor(QPainter* painter) const
{
    QPoint shift;
    const QImage* page = open() && painter == painter_ ? CopyablePage(painter, &shift) : nullptr;
    return page && writesFor(painter, *page, shift);
}

bool PageFills::writesFor(const QPainter* painter, const QImage& page, QPoint shift) const
{
    return open() && painter == painter_ && page.constBits() == bits_ && shift == shift_;
}

PageFills::~PageFills()
{
    flush();
    if (WaitingFills() == this)
        WaitingFills() = nullptr;
}

void PageFills::added()
{
    if (WaitingFills() == this)
        SetWaitingPlanPageWrites(&WriteWaitingFills);
}

void PageFills::fill(const QRect& rect, unsigned int opaque)
{
    const QRect r = rect.translated(shift_) & writable_;
    if (r.isEmpty())
        return;
    writes_.push_back({r, opaque, nullptr});
    added();
}

void PageFills::copy(std::shared_ptr<const StampPixels> pixels, QPoint at)
{
    const QRect placed(at, pixels->picture.size());
    if (!placed.intersects(writable_))
        return;
    writes_.push_back({placed, 0, std::move(pixels)});
    added();
}

void PageFills::flush()
{
    if (writes_.empty())
        return;
    // Whatever waits for this page was given before these.
    if (WaitingFills() != this)
        WriteWaitingPlanPageWrites();
    // Band by band, each band's rows staying in the cache while every write
    // (columns above all) passes over them; within a band the writes keep
    // their order, so each pixel ends as the last write over it made it.
    constexpr int kBandRows = 16;
    int top = writable_.bottom() + 1;
    int bottom = writable_.top() - 1;
    for (const Write& w : writes_) {
        top = std::min(top, std::max(w.rect.top(), writable_.top()));
        bottom = std::max(bottom, std::min(w.rect.bottom(), writable_.bottom()));
    }
    if (top > bottom) {
        writes_.clear();
        return;
    }
    // The writes of each band, in order: a write is met only in its bands.
    const int bands = (bottom - top) / kBandRows + 1;
    const auto bandOf = [&](int y) { return (std::clamp(y, top, bottom) - top) / kBandRows; };
    // (The bands' counts are unsigned ints, which may alias the bounds: each
    // write's first and last band are worked out once.)
    std::vector<std::uint32_t> starts(static_cast<std::size_t>(bands) + 1, 0);
    for (const Write& w : writes_) {
        const int last = bandOf(w.rect.bottom());
        for (int b = bandOf(w.rect.top()); b <= last; ++b)
            ++starts[static_cast<std::size_t>(b) + 1];
    }
    for (int b = 0; b < bands; ++b)
        starts[static_cast<std::size_t>(b) + 1] += starts[static_cast<std::size_t>(b)];
    std::vector<std::uint32_t> inBand(starts.back());
    std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
    for (std::size_t i = 0; i < writes_.size(); ++i) {
        const int last = bandOf(writes_[i].rect.bottom());
        for (int b = bandOf(writes_[i].rect.top()); b <= last; ++b)
            inBand[next[static_cast<std::size_t>(b)]++] = static_cast<std::uint32_t>(i);
    }
    // Each copy's first run not yet written: its rows come band after band.
    std::vector<std::uint32_t> runAt(writes_.size(), 0);
    for (int b = 0; b < bands; ++b) {
        const int band = top + b * kBandRows;
        const int last = std::min(band + kBandRows - 1, bottom);
        for (std::uint32_t k = starts[static_cast<std::size_t>(b)]; k < starts[static_cast<std::size_t>(b) + 1];
             ++k) {
            const Write& w = writes_[inBand[k]];
            const int from = std::max(band, w.rect.top());
            const int to = std::min(last, w.rect.bottom());
            if (from > to)
                continue;
            if (w.pixels) {
                copyRuns(w, from, to, &runAt[inBand[k]]);
                continue;
            }
            const int width = w.rect.width();
            const auto color = static_cast<QRgb>(w.color);
            unsigned char* line = bits_ + from * stride_ + static_cast<long long>(w.rect.left()) * sizeof(QRgb);
            if (width == 1) {
                // A column (most of a grid's fills): one pixel a row.
                for (int y = from; y <= to; ++y, line += stride_)
                    *reinterpret_cast<QRgb*>(line) = color;
                continue;
            }
            for (int y = from; y <= to; ++y, line += stride_)
                FillSpan(reinterpret_cast<QRgb*>(line), width, color);
        }
    }
    writes_.clear();
}

void PageFills::copyRuns(const Write& w, int from, int to, std::uint32_t* runAt) const
{
    const StampPixels::Run* const runs = w.pixels->runs.data();
    const std::size_t count = w.pixels->runs.size();
    const QPoint at = w.rect.topLeft();
    // The rows from `from` to `to` in the picture's own rows.
    const int first = from - at.y();
    const int last = to - at.y();
    std::size_t i = *runAt;
    while (i < count && runs[i].y < first)
        ++i;
    if (w.rect.left() >= writable_.left() && w.rect.right() <= writable_.right()) {
        // Across the writable area: no run is cut (most pieces).
        unsigned char* const corner = bits_ + at.y() * stride_ + static_cast<long long>(at.x()) * sizeof(QRgb);
        *runAt = static_cast<std::uint32_t>(WidestStampRunsWriter()(runs, i, count, last, corner, stride_));
        return;
    }
    for (; i < count && runs[i].y <= last; ++i)
        WriteRunWithin(bits_, stride_, writable_, at, runs[i]);
    *runAt = static_cast<std::uint32_t>(i);
}

WaitingPageWrites::WaitingPageWrites(PageFills* fills) : saved_(WaitingFills())
{
    // Those waiting before are written before these can be given.
    WriteWaitingPlanPageWrites();
    WaitingFills() = fills && fills->open() ? fills : nullptr;
}

WaitingPageWrites::~WaitingPageWrites()
{
    if (PageFills* fills = WaitingFills())
        fills->flush();
    WaitingFills() = saved_;
}

bool IsWaitingPageWrites(const PageFills* fills) { return fills && WaitingFills() == fills; }

void StartStampedRedraw() { Stamps().startRedraw(); }

KeptPageClips::KeptPageClips()
{
    KeptClips& clips = Clips();
    if (clips.scopes++ > 0)
        return;
    clips.painter = nullptr;
    clips.page = nullptr;
    QPainter* painter = PlanPainter();
    QPoint shift;
    const QImage* page = painter ? CopyablePage(painter, &shift) : nullptr;
    if (!page)
        return;
    clips.plain = WritableArea(painter, *page, shift, &clips.writable);
    clips.painter = painter;
    clips.page = page;
}

KeptPageClips::~KeptPageClips()
{
    KeptClips& clips = Clips();
    if (--clips.scopes == 0) {
        clips.painter = nullptr;
        clips.page = nullptr;
    }
}

std::size_t KeptStampCount() { return Stamps().entries.size(); }

std::size_t KeptPictureCount() { return Stamps().pictures.size(); }

std::size_t CopiedStampCount() { return Stamps().copied; }

void ForgetStamps() { Stamps().clear(); }
