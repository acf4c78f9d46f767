// The drawing base's grid: the paper frame, grid dots and grid lines, all
// collected into one buffer and stroked in one call.

#include "engine/plan/base_2d_view.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/plan_display.h"
#include "engine/model/projection.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_painter.h"

#include <QLineF>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
// Grid positions computed along one side of the paper, at most. A denser grid
// shows every n-th line (still on the grid) instead of millions of them.
constexpr double kMaxGridPositions = 1024.0;

// Segments of one grid drawing; grows by 250 segments (500 points).
class GridSegments {
public:
    // A failed first allocation is not reported here; it sets failed_, which Add and Stroke check
    // later.
    GridSegments() { Grow(); }
    ~GridSegments() { std::free(lines_); }
    // The object owns a raw block that its destructor frees, so a copy would free the same block
    // twice.
    GridSegments(const GridSegments&) = delete;
    GridSegments& operator=(const GridSegments&) = delete;

    // False when the buffer cannot grow: then no grid is drawn at all.
    bool Add(const QLineF& line)
    {
        // Failure is final: once one segment could not be stored, later ones are refused too, so a
        // partial grid is never stroked.
        if (failed_)
            return false;
        if (count_ == capacity_ && !Grow())
            return false;
        lines_[count_++] = line;
        return true;
    }

    // Strokes every segment in one call.
    void Stroke(QPainter* painter, const QColor& color) const
    {
        if (failed_ || count_ < 1)
            return;
        // The flat cap keeps a segment at its own length, which matters for grid dots that are
        // only half a unit long.
        QPen pen(color, 1.0);
        pen.setCapStyle(Qt::FlatCap);
        painter->save();
        painter->setPen(pen);
        // The cast is in range: MakeGridRun gives at most 1026 positions a side, so even a full
        // field of dots stays near a million.
        painter->drawLines(lines_, static_cast<int>(count_));
        painter->restore();
    }

private:
    static constexpr size_t kStep = 250;

    bool Grow()
    {
        // The result goes into a separate pointer because a failed realloc leaves the old block
        // allocated; lines_ still holds it for the destructor to free. QLineF is just four
        // coordinates, so moving it bytewise is fine.
        void* grown = std::realloc(lines_, sizeof(QLineF) * (capacity_ + kStep));
        if (!grown) {
            failed_ = true;
            return false;
        }
        lines_ = static_cast<QLineF*>(grown);
        capacity_ += kStep;
        return true;
    }

    // Allocated by realloc and owned here; the first count_ of capacity_ elements are filled.
    QLineF* lines_ = nullptr;
    size_t count_ = 0;
    size_t capacity_ = 0;
    bool failed_ = false;
};

// The positions start, start + step... up to end: their count less one, and
// the step taken, widened to a multiple of the spacing when the positions
// would pass the cap. No positions (-1) for a spacing that is not positive or
// bounds that are not numbers.
struct GridRun {
    int64_t last = -1;
    double step = 0.0;
    float start = 0.0f;

    // Each position is worked out from its index in double, so rounding errors do not add up along
    // the run as they would with repeated addition.
    float At(int64_t i) const { return static_cast<float>(start + static_cast<double>(i) * step); }
};

GridRun MakeGridRun(float start, float end, float spacing)
{
    GridRun run;
    run.start = start;
    // Writing the test as !(spacing > 0) also turns away NaN, which a plain "spacing <= 0" would
    // let through. An end before the start gives no positions either, while an end equal to the
    // start gives one.
    if (!(spacing > 0.0f) || !std::isfinite(spacing) || !std::isfinite(start) || !std::isfinite(end) || end < start)
        return run;
    // For example, start 0, end 5000 and spacing 1 give a count of 5000, a factor of 5 (4.88
    // rounded up) and a step of 5. The last index is then 1001, and the caller's loop breaks at
    // 1001 because 5005 lies past the end.
    const double count = (static_cast<double>(end) - start) / spacing;
    const double factor = count > kMaxGridPositions ? std::ceil(count / kMaxGridPositions) : 1.0;
    run.step = static_cast<double>(spacing) * factor;
    // One more than the division gives; the loop stops at the end itself.
    run.last = static_cast<int64_t>(std::floor(count / factor)) + 1;
    return run;
}

// Projects a grid line, scales it for print and rounds it.
QLineF ProjectGridLine(float x1, float y1, float z1, float x2, float y2, float z2)
{
    // Both ends are converted in place; afterwards x and y are view coordinates and z is no longer
    // needed. Print scaling comes before rounding, so that the rounding error is not magnified by
    // the scale.
    ConvertToIso(&x1, &y1, &z1, &x2, &y2, &z2, gPerspective);
    if (gPrinting) {
        x1 *= gHPrintScale;
        x2 *= gHPrintScale;
        y1 *= gVPrintScale;
        y2 *= gVPrintScale;
    }
    return QLineF(RoundViewCoordinate(x1), RoundViewCoordinate(y1), RoundViewCoordinate(x2), RoundViewCoordinate(y2));
}

// The fraction keeps the sign of the value: 2.75 gives 0.75 and -2.75 gives -0.75.
float SignedFraction(float value)
{
    float whole = 0.0f;
    return std::modf(value, &whole);
}

// Half the extent modulo the spacing: the offset from the near edge that puts a grid line through
// the middle of the paper. An extent of 100 with spacing 30 gives 1.667, fraction 0.667, offset
// 20, so lines fall at 20, 50 and 80. An extent of 120 gives 0.
float GridOffset(float extent, float spacing)
{
    if (!(spacing > 0.0f))
        return 0.0f;
    const float offset = SignedFraction(extent / spacing * 0.5f) * spacing;
    return std::isfinite(offset) ? offset : 0.0f;
}
}  // namespace

// With any null argument the outputs are left untouched, so callers should initialise them. The
// distances must be written before the offsets, which are computed from them.
void GetGridSpacingAndOffsets(const DocState* settings, float* horizDistance, float* vertDistance, float* horizOffset,
                              float* vertOffset)
{
    if (!settings || !horizDistance || !vertDistance || !horizOffset || !vertOffset)
        return;
    // Only the spacings are converted to screen units; these bounds enter as they stand, so they
    // have to be in the same units as the converted spacing.
    const FloatRect& paper = settings->lotBounds;
    *horizDistance = ConvertWorldToScreen(settings->gridSpacing.floatH, settings, false);
    *vertDistance = ConvertWorldToScreen(settings->gridSpacing.floatV, settings, false);
    *horizOffset = GridOffset(paper.floatRight - paper.floatLeft, *horizDistance);
    *vertOffset = GridOffset(paper.floatBottom - paper.floatTop, *vertDistance);
}

void Base2DView::drawGridFrameVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
    float, float, float, float, const FloatRect* paper, const Float3DPoint* origin)
{
    const DocState* settings = CurrentDocState();
    QPainter* painter = PlanPainter();
    if (!paper || !origin || !settings || !painter)
        return;
    // Paper coordinates lie on the ground plane: horizontal becomes x, vertical becomes z, and y
    // is the height, 0 here. The top edge is projected first and supplies the frame's left, top
    // and width; the left edge, projected next, supplies its height.
    float leftX = paper->floatLeft, topY = 0.0f, topZ = paper->floatTop;
    float rightX = paper->floatRight, rightY = 0.0f, rightZ = paper->floatTop;
    ConvertToIso(&leftX, &topY, &topZ, &rightX, &rightY, &rightZ, gPerspective);
    float cornerX = paper->floatLeft, cornerY = 0.0f, cornerZ = paper->floatTop;
    float bottomX = paper->floatLeft, bottomY = 0.0f, bottomZ = paper->floatBottom;
    ConvertToIso(&cornerX, &cornerY, &cornerZ, &bottomX, &bottomY, &bottomZ, gPerspective);
    // The result is always an upright rectangle, so it matches the paper only while the projection
    // keeps the paper's edges level and plumb.
    const QRectF frame(RoundViewCoordinate(leftX), RoundViewCoordinate(topY), RoundViewCoordinate(rightX - leftX),
                       RoundViewCoordinate(bottomY - topY));
    QPen pen(PlanColorFromRGB(settings->clearViewColor), 1.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->save();
    painter->setPen(pen);
    // drawRect fills with the current brush as well as stroking, so the brush is cleared to keep
    // the paper's inside untouched.
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame);
    painter->restore();
}

void Base2DView::draw3DGridDotsVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
    float horizDistance, float vertDistance, float horizOffset, float vertOffset, const FloatRect* paper,
    const Float3DPoint* origin)
{
    const DocState* settings = CurrentDocState();
    QPainter* painter = PlanPainter();
    if (!paper || !origin || !settings || !painter)
        return;
    const QRectF visible = visibleRect();
    const GridRun rows = MakeGridRun(paper->floatTop + vertOffset, paper->floatBottom, vertDistance);
    const GridRun columns = MakeGridRun(paper->floatLeft + horizOffset, paper->floatRight, horizDistance);
    GridSegments dots;
    // A run without positions has last at -1, so a bad spacing or bad bounds skip the loop and
    // nothing is stroked.
    for (int64_t r = 0; r <= rows.last; ++r) {
        const float z = rows.At(r);
        if (z > paper->floatBottom)
            break;
        for (int64_t c = 0; c <= columns.last; ++c) {
            // The conversion overwrites its arguments, so x is computed afresh for each column and
            // the row's z is passed as the copy depth; using z itself would spoil the rest of the
            // row.
            float x = columns.At(c);
            if (x > paper->floatRight)
                break;
            float y = 0.0f;
            float depth = z;
            ConversionToIsometric(&x, &y, &depth, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, gGlobalXOffset,
                                  gGlobalYOffset, gGlobalZOffset, 1);
            if (gPrinting) {
                x *= gHPrintScale;
                y *= gVPrintScale;
            }
            const double vx = RoundViewCoordinate(x);
            const double vy = RoundViewCoordinate(y);
            // Inside as the platform counts it: the far edges are outside.
            if (vx < visible.left() || vx >= visible.right() || vy < visible.top() || vy >= visible.bottom())
                continue;
            // A short vertical stroke stands for the dot, since a segment of no length has nothing
            // to show under a flat cap.
            if (!dots.Add(QLineF(vx, vy, vx, vy + 0.5)))
                return;
        }
    }
    dots.Stroke(painter, PlanColorFromRGB(settings->gridColor));
}

void Base2DView::draw3DGridLinesVertDistanceHorizOffsetVertOffsetUsingPaperSizeWithOrigin(
    float horizDistance, float vertDistance, float horizOffset, float vertOffset, const FloatRect* paper,
    const Float3DPoint* origin)
{
    const DocState* settings = CurrentDocState();
    QPainter* painter = PlanPainter();
    if (!paper || !origin || !settings || !painter)
        return;
    // The margin of 10 units on each side keeps lines that lie just outside the visible area.
    const QRectF visible = visibleRect().adjusted(-10.0, -10.0, 10.0, 10.0);
    // The grid lines lie at the origin's height, unlike the dots, which are projected at height 0.
    const float h = origin->floatV;
    const float left = paper->floatLeft;
    const float right = paper->floatRight;
    const float top = paper->floatTop;
    const float bottom = paper->floatBottom;
    GridSegments lines;

    const GridRun rows = MakeGridRun(top + vertOffset, bottom, vertDistance);
    for (int64_t r = 0; r <= rows.last; ++r) {
        const float z = rows.At(r);
        if (z > bottom)
            break;
        const QLineF line = ProjectGridLine(left, h, z, right, h, z);
        // Off-screen rows are dropped on the screen only; a print keeps them all. Just the first
        // end is tested, which relies on a row projecting to a level line.
        if (gPrinting || (line.y1() >= visible.top() && line.y1() <= visible.bottom())) {
            if (!lines.Add(line))
                return;
        }
    }
    // With an offset the rows miss the paper's edges, so both edges are added as lines of their
    // own: rows at 20, 50 and 80 on a paper of 100 gain 0 and 100. Within half a unit the first
    // row already serves as the edge, and a second line would double it.
    if (vertOffset > 0.5f || vertOffset < -0.5f) {
        if (!lines.Add(ProjectGridLine(left, h, top, right, h, top)) ||
            !lines.Add(ProjectGridLine(left, h, bottom, right, h, bottom)))
            return;
    }

    const GridRun columns = MakeGridRun(left + horizOffset, right, horizDistance);
    for (int64_t c = 0; c <= columns.last; ++c) {
        const float x = columns.At(c);
        if (x > right)
            break;
        const QLineF line = ProjectGridLine(x, h, top, x, h, bottom);
        // The same test for columns, on x: one end stands for the whole line as long as columns
        // project upright.
        if (gPrinting || (line.x1() >= visible.left() && line.x1() <= visible.right())) {
            if (!lines.Add(line))
                return;
        }
    }
    if (horizOffset > 0.5f || horizOffset < -0.5f) {
        if (!lines.Add(ProjectGridLine(left, h, top, left, h, bottom)) ||
            !lines.Add(ProjectGridLine(right, h, top, right, h, bottom)))
            return;
    }
    // Rows, columns and edges share one buffer, so an early return above leaves the whole grid
    // undrawn, not just one direction.
    lines.Stroke(painter, PlanColorFromRGB(settings->gridColor));
}
