#include "engine/plan/plan_painter.h"

#include "engine/model/plan_display.h"
#include "engine/model/view_rects.h"

#include <QPainter>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {
QPainter* sPainter;
PlanView* sPlanView;
QColor sStrokeColor;
// The stroke colour as the waiting segments compare it, kept beside it so that
// a segment does not convert the colour again.
QRgba64 sStrokeRgba64 = QColor(Qt::black).rgba64();
// The document colour the stroke colour was last made from, while it is.
std::optional<RGBColor> sStrokeFromRGB;

// The page writes waiting to be made before the painter draws.
PlanPageWrites sWaitingPageWrites = nullptr;

// Where the strokes go instead of waiting, while a capture lives.
std::vector<CapturedPlanStroke>* sCapture = nullptr;

// The update rectangle grown by more than the widest pen; nothing is dropped
// without one.
std::optional<QRectF> sReach;
constexpr double kPenMargin = 4.0;

// The edges of sReach, read once for the tests of every segment.
struct ReachEdges {
    double left, top, right, bottom;
};
ReachEdges sReachEdges{};

void SetReach(const std::optional<QRectF>& reach)
{
    sReach = reach;
    if (reach)
        sReachEdges = {reach->left(), reach->top(), reach->right(), reach->bottom()};
}

bool OffThePage(double left, double top, double right, double bottom)
{
    if (!sReach)
        return false;
    const ReachEdges& page = sReachEdges;
    return right < page.left || left > page.right || bottom < page.top || top > page.bottom;
}

bool OffThePage(const QLineF& line)
{
    return OffThePage(std::min(line.x1(), line.x2()), std::min(line.y1(), line.y2()), std::max(line.x1(), line.x2()),
                      std::max(line.y1(), line.y2()));
}

// Segments waiting stay few enough to be in the cache when the painter reads
// them; each is stroked on its own, so where the calls part never shows.
constexpr size_t kMostWaitingLines = 4096;

// Segments waiting for one drawLines call, and the colour and style they share.
struct PendingLines {
    // Room for kMostWaitingLines, of which the first `count` wait: a segment
    // is added with a store, never a test of the room's size.
    std::unique_ptr<QLineF[]> room = std::make_unique<QLineF[]>(kMostWaitingLines);
    size_t count = 0;
    QRgba64 color{};
    PlanLineStyle style = PlanLineStyle::kSolid;

    bool Empty() const { return count == 0; }
    // One more; the room has space for it.
    void Add(const QLineF& line) { room[count++] = line; }
    // `many` more, stroking the waiting ones whenever the room fills.
    void Append(const QLineF* lines, size_t many)
    {
        while (many > 0) {
            if (count == kMostWaitingLines)
                FlushPlanLines();
            const size_t taken = std::min(many, kMostWaitingLines - count);
            std::copy_n(lines, taken, &room[count]);
            count += taken;
            lines += taken;
            many -= taken;
        }
    }
};
PendingLines& Pending()
{
    static PendingLines pending;
    return pending;
}

void ResetPlanPainter()
{
    sPainter = nullptr;
    sPlanView = nullptr;
    sStrokeColor = QColor(Qt::black);
    sStrokeRgba64 = sStrokeColor.rgba64();
    sStrokeFromRGB.reset();
    SetReach(std::nullopt);
    sCapture = nullptr;
    sWaitingPageWrites = nullptr;
    // A painter that is gone can no longer take them.
    Pending().count = 0;
}

const bool sRegistered = [] {
    ResetPlanPainter();
    return RegisterGlobalsReset(&ResetPlanPainter);
}();

QPainter*& FlushedPainterSlot()
{
    WriteWaitingPlanPageWrites();
    FlushPlanLines();
    return sPainter;
}
}  // namespace

ScopedPlanPainter::ScopedPlanPainter(QPainter* painter) : painter_(FlushedPainterSlot(), painter) {}

ScopedPlanPainter::~ScopedPlanPainter()
{
    WriteWaitingPlanPageWrites();
    FlushPlanLines();
}

ScopedPlanUpdateRect::ScopedPlanUpdateRect(const RECT* dirty) : saved_(sReach)
{
    if (dirty && dirty->right > dirty->left && dirty->bottom > dirty->top)
        SetReach(QRectF(QPointF(dirty->left - kPenMargin, dirty->top - kPenMargin),
                        QPointF(dirty->right + kPenMargin, dirty->bottom + kPenMargin)));
    else
        SetReach(std::nullopt);
}

ScopedPlanUpdateRect::~ScopedPlanUpdateRect() { SetReach(saved_); }

QPainter* PlanPainter()
{
    WriteWaitingPlanPageWrites();
    FlushPlanLines();
    return sPainter;
}

void SetWaitingPlanPageWrites(PlanPageWrites write) { sWaitingPageWrites = write; }

void WriteWaitingPlanPageWrites()
{
    if (const PlanPageWrites write = std::exchange(sWaitingPageWrites, nullptr))
        write();
}

QPainter* PlanPainterAsIs() { return sPainter; }

bool PlanLinesWaiting() { return !Pending().Empty(); }

void SetPlanStrokeColor(const QColor& color)
{
    sStrokeFromRGB.reset();
    sStrokeColor = color;
    sStrokeRgba64 = color.rgba64();
}

void SetPlanStrokeColorRGB(const RGBColor& color)
{
    // Most objects in a row share their colour: the conversion is kept.
    if (sStrokeFromRGB && *sStrokeFromRGB == color)
        return;
    SetPlanStrokeColor(PlanColorFromRGB(color));
    sStrokeFromRGB = color;
}

QColor PlanStrokeColor() { return sStrokeColor; }

PlanStrokeColorState CurrentPlanStrokeColorState() { return {sStrokeColor, sStrokeFromRGB}; }

void RestorePlanStrokeColorState(const PlanStrokeColorState& state)
{
    SetPlanStrokeColor(state.color);
    sStrokeFromRGB = state.fromRGB;
}

QColor PlanColorFromRGB(const RGBColor& color)
{
    return QColor::fromRgba64(color.red, color.green, color.blue, 65535);
}

QPen PlanPen(PlanLineStyle style, const QColor& color)
{
    QPen pen(color, style == PlanLineStyle::kWideSolid ? 3.0 : 1.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Dash lengths are in pen widths; these styles are all 1 wide.
    if (style == PlanLineStyle::kDash3)
        pen.setDashPattern({3.0, 3.0});
    else if (style == PlanLineStyle::kDash18)
        pen.setDashPattern({18.0, 6.0});
    return pen;
}

// The waiting segments, after those of another colour or style, or too many,
// are stroked: what a segment in the current colour and the style joins.
PendingLines& PendingFor(PlanLineStyle style)
{
    PendingLines& pending = Pending();
    const QRgba64 color = sStrokeRgba64;
    if (!pending.Empty() &&
        (pending.color != color || pending.style != style || pending.count >= kMostWaitingLines))
        FlushPlanLines();
    if (pending.Empty()) {
        pending.color = color;
        pending.style = style;
    }
    return pending;
}

void StrokePlanLine(const QLineF& line, PlanLineStyle style)
{
    if (!sPainter)
        return;
    const bool solid = style == PlanLineStyle::kSolid || style == PlanLineStyle::kWideSolid;
    if (solid && !gPrinting && OffThePage(line))
        return;
    if (sCapture) {
        sCapture->push_back({line, sStrokeRgba64, style});
        return;
    }
    PendingFor(style).Add(line);
}

void StrokePlanLines(const QLineF* lines, size_t count, PlanLineStyle style)
{
    if (!sPainter || count == 0)
        return;
    const bool solid = style == PlanLineStyle::kSolid || style == PlanLineStyle::kWideSolid;
    const bool dropOffPage = solid && !gPrinting && sReach;
    if (sCapture) {
        for (size_t i = 0; i < count; ++i) {
            if (!dropOffPage || !OffThePage(lines[i]))
                sCapture->push_back({lines[i], sStrokeRgba64, style});
        }
        return;
    }
    PendingLines& pending = PendingFor(style);
    size_t onPage = 0;
    while (onPage < count && (!dropOffPage || !OffThePage(lines[onPage])))
        ++onPage;
    pending.Append(lines, onPage);
    for (size_t i = onPage + 1; i < count; ++i) {
        if (!OffThePage(lines[i]))
            pending.Append(&lines[i], 1);
    }
}

namespace {
// Whether the solid segments whose ends lie in the box are tested against the
// update rectangle, and whether the box lies inside it (then none is dropped).
bool TestedAgainstThePage(PlanLineStyle style)
{
    const bool solid = style == PlanLineStyle::kSolid || style == PlanLineStyle::kWideSolid;
    return solid && !gPrinting && sReach;
}

bool BoxOnThePage(const PlanLineBox& box)
{
    const ReachEdges& page = sReachEdges;
    return box.left >= page.left && box.right <= page.right && box.top >= page.top && box.bottom <= page.bottom;
}
}  // namespace

QLineF* PlanLinesRoomInBox(size_t count, const PlanLineBox& box, PlanLineStyle style)
{
    if (!sPainter || sCapture || count == 0 || count > kMostWaitingLines ||
        (TestedAgainstThePage(style) && !BoxOnThePage(box)))
        return nullptr;
    PendingLines& pending = Pending();
    // Most runs join the waiting segments of their colour and style.
    if (pending.count == 0 || pending.count + count > kMostWaitingLines || pending.color != sStrokeRgba64 ||
        pending.style != style) {
        PendingFor(style);
        if (pending.count + count > kMostWaitingLines)
            FlushPlanLines();
    }
    QLineF* room = &pending.room[pending.count];
    pending.count += count;
    return room;
}

void StrokePlanLinesInBox(const QLineF* lines, size_t count, const PlanLineBox& box, PlanLineStyle style)
{
    if (!sPainter || count == 0)
        return;
    if (QLineF* room = PlanLinesRoomInBox(count, box, style)) {
        std::copy_n(lines, count, room);
        return;
    }
    // Each segment's box lies in the box: when the box lies on the page, so
    // does every segment's.
    if (TestedAgainstThePage(style) && !BoxOnThePage(box)) {
        StrokePlanLines(lines, count, style);
        return;
    }
    if (sCapture) {
        for (size_t i = 0; i < count; ++i)
            sCapture->push_back({lines[i], sStrokeRgba64, style});
        return;
    }
    PendingFor(style).Append(lines, count);
}

bool InsidePlanUpdateRect(const QRectF& rect)
{
    return sReach && sReach->contains(rect);
}

bool MissesPlanUpdateRect(const QRectF& rect)
{
    return OffThePage(rect.left(), rect.top(), rect.right(), rect.bottom());
}

bool HasPlanUpdateRect() { return sReach.has_value(); }

void FlushPlanLines()
{
    PendingLines& pending = Pending();
    if (pending.Empty())
        return;
    if (sPainter) {
        WriteWaitingPlanPageWrites();
        // Setting the pen costs more than a few segments; most batches share it.
        const QPen pen = PlanPen(pending.style, QColor::fromRgba64(pending.color));
        if (sPainter->pen() != pen)
            sPainter->setPen(pen);
        sPainter->drawLines(pending.room.get(), static_cast<int>(pending.count));
    }
    pending.count = 0;
}

ScopedPlanStrokeCapture::ScopedPlanStrokeCapture(std::vector<CapturedPlanStroke>* into) : saved_(sCapture)
{
    FlushPlanLines();
    sCapture = into;
}

ScopedPlanStrokeCapture::~ScopedPlanStrokeCapture() { sCapture = saved_; }

void SetCurrentPlanView(PlanView* view) { sPlanView = view; }

PlanView* CurrentPlanView() { return sPlanView; }

QDVDynamicDrawEngine* CurrentDynamicDrawEngine() { return sPlanView ? sPlanView->dynamicDrawEngine() : nullptr; }

bool PlanViewNeedsToDrawRect(const QRectF& rect) { return sPlanView && sPlanView->needsToDrawRect(rect); }

const QImage* CurrentTraceImage() { return sPlanView ? sPlanView->traceImage() : nullptr; }

Base2DView* MainWindowDocumentView() { return sPlanView ? sPlanView->documentView() : nullptr; }
