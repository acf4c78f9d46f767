#include "engine/plan/dimension_lines.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/units.h"
#include "engine/model/whole_numbers.h"
#include "engine/plan/drawing_modes.h"
#include "engine/plan/dynamic_draw_engine.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_text.h"
#include "engine/plan/view_steps.h"

#include <QPainter>
#include <QPolygonF>

constinit Replaceable<DimensionLineSpacing(uint8_t, float, float)> DimensionLineSpacingFor(
    &HostDimensionLineSpacingFor);

namespace {
constexpr float kBarbAngle = 0.2617993877991494f;  // 15 degrees each side of the line
constexpr float kTickAngle = 0.7853981633974483f;  // 45 degrees
constexpr float kTickBackAngle = 2.356194490192345f;  // 135 degrees
constexpr float kBarbLength = 12.0f;
constexpr float kTickLength = 9.0f;
constexpr float kDotRadius = 2.0f;
constexpr float kCircleRadius = 6.0f;
constexpr float kContinuation = 36.0f;

constexpr int32_t kArrowShapes = kArrowheadFilled | kArrowheadHollow | kArrowheadOpen;
constexpr int32_t kAllShapes = 0x7F;

// Draws the segments, triangles and ovals of one mark or dimension, either
// into the current plan painter (static) or onto the overlay's primary path
// (tracking, when given an overlay).
class MarkPen {
public:
    explicit MarkPen(QDVDynamicDrawEngine* overlay) : overlay_(overlay)
    {
        if (overlay_)
            overlay_->setActivePath(0);
    }

    void Line(ViewPoint a, ViewPoint b) const
    {
        if (overlay_)
            overlay_->appendLineToActivePathWithStartPoint(Whole(a), Whole(b));
        else
            StrokePlanLine(QLineF(Whole(a), Whole(b)), PlanLineStyle::kSolid);
    }

    // The closed triangle E, B1, B2, filled in a colour or stroked.
    void Triangle(ViewPoint e, ViewPoint b1, ViewPoint b2, const QColor* fill) const
    {
        if (overlay_) {
            Line(e, b1);
            Line(b1, b2);
            Line(b2, e);
            if (fill)
                overlay_->closeActivePath();
            return;
        }
        if (fill) {
            if (QPainter* painter = PlanPainter()) {
                const QPolygonF triangle{Whole(e), Whole(b1), Whole(b2)};
                painter->save();
                painter->setPen(Qt::NoPen);
                painter->setBrush(*fill);
                painter->drawPolygon(triangle, Qt::WindingFill);
                painter->restore();
            }
            return;
        }
        Line(e, b1);
        Line(b1, b2);
        Line(b2, e);
    }

    // The oval of radius r about E, filled or stroked; while printing the box
    // runs from E - low to E + high times the print scales, unzoomed.
    void Oval(ViewPoint e, float r, float low, float high, bool filled) const
    {
        QRectF box;
        if (!overlay_ && gPrinting) {
            const float x = (e.x - low) * gHPrintScale;
            const float y = (e.y - low) * gVPrintScale;
            box = QRectF(x, y, gHPrintScale * (e.x + high) - x, gVPrintScale * (e.y + high) - y);
        } else {
            const int16_t left = TruncToShort(e.x - r);
            const int16_t top = TruncToShort(e.y - r);
            const int16_t right = TruncToShort(e.x + r + 1.0f);
            const int16_t bottom = TruncToShort(e.y + r + 1.0f);
            box = QRectF(left, top, right - left, bottom - top);
        }
        if (overlay_) {
            overlay_->appendOvalToActivePathWithBoundingRect(box);
            return;
        }
        QPainter* painter = PlanPainter();
        if (!painter)
            return;
        painter->save();
        if (filled) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(PlanStrokeColor());
        } else {
            painter->setPen(PlanPen(PlanLineStyle::kSolid, PlanStrokeColor()));
            painter->setBrush(Qt::NoBrush);
        }
        painter->drawEllipse(box);
        painter->restore();
    }

private:
    // A view coordinate as the path takes it; static ones scaled for printing first.
    QPointF Whole(ViewPoint p) const
    {
        if (!overlay_ && gPrinting) {
            p.x *= gHPrintScale;
            p.y *= gVPrintScale;
        }
        return QPointF(RoundDimensionCoordinate(p.x), RoundDimensionCoordinate(p.y));
    }

    QDVDynamicDrawEngine* overlay_;
};

// The two barbs of an arrow at E pointing away from direction t.
void Barbs(ViewPoint e, float t, float length, ViewPoint* b1, ViewPoint* b2)
{
    *b1 = e + Step(t + kBarbAngle, length);
    *b2 = e + Step(t - kBarbAngle, length);
}

// The stroke of a tick through E at 45 degrees to the line, inward or outward.
void Tick(const MarkPen& pen, ViewPoint e, float t, float length, bool inward)
{
    if (inward)
        pen.Line(e + Step(t + kTickAngle, length), e + Step(t - kTickBackAngle, length));
    else
        pen.Line(e + Step(t + kTickBackAngle, length), e + Step(t - kTickAngle, length));
}

void DrawLinearDimension(bool throughPoints, const LinearDimensionInput& in)
{
    const DocState* settings = CurrentDocState();
    if (!settings)
        return;
    if (!throughPoints && !in.tracking && !settings->showDimensions)
        return;
    QDVDynamicDrawEngine* overlay = nullptr;
    if (in.tracking) {
        overlay = CurrentDynamicDrawEngine();
        if (!overlay)
            return;
    }
    const MarkPen pen(overlay);
    if (!in.reserved1 || !in.reserved2)
        return;
    const LinearDimensionLayout d =
        LayOutLinearDimension(throughPoints, in, [&pen](ViewPoint a, ViewPoint b) { pen.Line(a, b); });
    if (in.tracking) {
        DrawDynamicDimensionText(d.from.x, d.from.y, d.to.x, d.to.y, d.textOnly ? 1 : 0);
        return;
    }
    if (!d.textOnly) {
        pen.Line(d.from, d.to);
        DrawDimensionArrow(d.from.x, d.from.y, d.to.x, d.to.y, settings->dimensionArrowStyle, 0);
        if (!in.oneSided)
            DrawDimensionArrow(d.to.x, d.to.y, d.from.x, d.from.y, settings->dimensionArrowStyle, 0);
    }
    DrawDimensionText(d.from.x, d.from.y, d.to.x, d.to.y, in.ax, in.az, in.bx, in.bz, in.reserved1, in.reserved2,
                      in.reservedFlag, in.suffix);
}
}  // namespace

LinearDimensionLayout LayOutLinearDimension(bool throughPoints, const LinearDimensionInput& in,
                                            const std::function<void(ViewPoint, ViewPoint)>& line)
{
    const float h = in.side ? kQuarterTurn : -kQuarterTurn;
    ViewPoint p1;
    ViewPoint p2;
    ViewPoint a;
    ViewPoint b;
    ProjectPlanLine(in.baseX1, in.baseZ1, in.baseX2, in.baseZ2, &p1, &p2);
    ProjectPlanLine(in.ax, in.az, in.bx, in.bz, &a, &b);
    float span = 0.0f;
    const float t = AngleBetween(p1, p2, &span);
    const float out = t + h;
    float f = in.offset;
    bool textOnly = in.textOnly != 0;

    if (!throughPoints) {
        const DimensionLineSpacing spacing = DimensionLineSpacingFor(in.tracking, in.offset, in.gap);
        if (ZoomF(spacing.shortSpan) > span)
            textOnly = true;
        if (textOnly) {
            f = spacing.textOnlyOffset;
        } else {
            const float start = ZoomF(spacing.extensionStart);
            const float end = ZoomF(spacing.extensionEnd);
            line(a + Step(out, start), a + Step(out, end));
            if (!in.oneSided)
                line(b + Step(out, start), b + Step(out, end));
            f = spacing.lineOffset;
        }
    } else {
        const CrossingMarkSpacing marks = CrossingMarkSpacingFor(in.tracking, in.offset, in.gap);
        if (ZoomF(marks.shortSpan) > span)
            textOnly = true;
        if (!textOnly) {
            const float back = ZoomF(marks.back);
            const float ahead = ZoomF(marks.ahead);
            line(a + Step(t - h, back), a + Step(out, ahead));
            if (!in.oneSided)
                line(b + Step(t - h, back), b + Step(out, ahead));
        }
    }
    return {a + Step(out, ZoomF(f)), b + Step(out, ZoomF(f)), textOnly};
}

void HostDrawArrowhead(const Objex* object, float endX, float endY, float otherX, float otherY, int32_t style)
{
    if (!CurrentDocState())
        return;
    QDVDynamicDrawEngine* overlay = nullptr;
    if (gDynamicDrawing) {
        overlay = CurrentDynamicDrawEngine();
        if (!overlay)
            return;
    }
    const MarkPen pen(overlay);
    const ViewPoint e{endX, endY};
    const ViewPoint o{otherX, otherY};
    const bool reversed = (style & kArrowheadReversed) != 0;
    const float t = reversed ? AngleBetween(o, e) : AngleBetween(e, o);
    if (reversed && (style & kAllShapes) && !(object && object->type == kAngleDimensionObj))
        pen.Line(e, e + Step(t, ZoomF(kContinuation)));

    if (style & kArrowShapes) {
        ViewPoint b1;
        ViewPoint b2;
        Barbs(e, t, ZoomF(kBarbLength), &b1, &b2);
        if (style & kArrowheadFilled) {
            const QColor fill = PlanStrokeColor();
            pen.Triangle(e, b1, b2, &fill);
        } else if (style & kArrowheadHollow) {
            pen.Triangle(e, b1, b2, nullptr);
        } else {
            pen.Line(e, b1);
            pen.Line(e, b2);
        }
    } else if (style & (kArrowheadInwardTick | kArrowheadOutwardTick)) {
        Tick(pen, e, t, ZoomF(kTickLength), (style & kArrowheadInwardTick) != 0);
    } else if (style & kArrowheadDot) {
        pen.Oval(e, ZoomF(kDotRadius), 2.0f, 3.0f, true);
    } else if (style & kArrowheadCircle) {
        pen.Oval(e, ZoomF(kCircleRadius), 6.0f, 7.0f, false);
    }
}

constinit Replaceable<void(const Objex*, float, float, float, float, int32_t)> DrawArrowhead(&HostDrawArrowhead);

void HostDrawDimensionArrow(float endX, float endY, float otherX, float otherY, int16_t style, uint8_t fixedSize)
{
    DocState* settings = CurrentDocState();
    if (!settings)
        return;
    auto size = [fixedSize](float length) { return fixedSize ? length : ZoomF(length); };
    const MarkPen pen(nullptr);
    const ViewPoint e{endX, endY};
    const float t = AngleBetween(e, ViewPoint{otherX, otherY});
    ViewPoint b1;
    ViewPoint b2;
    Barbs(e, t, size(kBarbLength), &b1, &b2);
    switch (style) {
    case kSolidArrowStyle: {
        const QColor fill = PlanStrokeColor();
        pen.Triangle(e, b1, b2, &fill);
        break;
    }
    case kHollowArrowStyle: {
        const QColor background = PlanColorFromRGB(settings->planBackgroundColor);
        pen.Triangle(e, b1, b2, &background);
        SetPlanStrokeColor(PlanColorFromRGB(settings->clearViewColor));
        pen.Triangle(e, b1, b2, nullptr);
        break;
    }
    case kOpenArrowStyle:
        pen.Line(e, b1);
        pen.Line(e, b2);
        break;
    case kInwardSlantArrowStyle: Tick(pen, e, t, size(kTickLength), true); break;
    case kOutwardSlantArrowStyle: Tick(pen, e, t, size(kTickLength), false); break;
    case kSolidDotArrowStyle: pen.Oval(e, size(kDotRadius), 2.0f, 3.0f, true); break;
    case kOpenDotArrowStyle: pen.Oval(e, size(kCircleRadius), 6.0f, 7.0f, false); break;
    default: break;
    }
}

constinit Replaceable<void(float, float, float, float, int16_t, uint8_t)> DrawDimensionArrow(&HostDrawDimensionArrow);

void HostDrawDimensionLine(float baseX1, float baseZ1, float baseX2, float baseZ2, float ax, float az, float bx,
                           float bz, uint8_t side, float offset, uint8_t tracking, float* reserved1, float* reserved2,
                           uint8_t reservedFlag, uint8_t oneSided, float gap, uint8_t textOnly, const char* suffix)
{
    DrawLinearDimension(false, {baseX1, baseZ1, baseX2, baseZ2, ax, az, bx, bz, side, offset, tracking, reserved1,
                                reserved2, reservedFlag, oneSided, gap, textOnly, suffix});
}

constinit Replaceable<void(float, float, float, float, float, float, float, float, uint8_t, float, uint8_t, float*,
    float*, uint8_t, uint8_t, float, uint8_t, const char*)> DrawDimensionLine(&HostDrawDimensionLine);

void HostDrawDimensionLineNoOffset(float baseX1, float baseZ1, float baseX2, float baseZ2, float ax, float az,
                                   float bx, float bz, uint8_t side, float offset, uint8_t tracking,
                                   float* reserved1, float* reserved2, uint8_t reservedFlag, uint8_t oneSided,
                                   float gap, uint8_t textOnly, const char* suffix)
{
    DrawLinearDimension(true, {baseX1, baseZ1, baseX2, baseZ2, ax, az, bx, bz, side, offset, tracking, reserved1,
                               reserved2, reservedFlag, oneSided, gap, textOnly, suffix});
}

constinit Replaceable<void(float, float, float, float, float, float, float, float, uint8_t, float, uint8_t, float*,
    float*, uint8_t, uint8_t, float, uint8_t, const char*)> DrawDimensionLineNoOffset(&HostDrawDimensionLineNoOffset);

CrossingMarkSpacing HostCrossingMarkSpacingFor(uint8_t tracking, float offset, float gap)
{
    return {tracking ? offset + 10.0f : gap + 10.0f, offset + 10.0f, 71.5f};
}

constinit Replaceable<CrossingMarkSpacing(uint8_t, float, float)> CrossingMarkSpacingFor(&HostCrossingMarkSpacingFor);

DimensionLineSpacing HostDimensionLineSpacingFor(uint8_t tracking, float offset, float gap)
{
    return {tracking ? offset + 3.0f : gap + 3.0f, offset + 22.0f, offset + 15.0f, offset + 10.0f, 71.5f};
}

