/*
 * Turns plan points into view coordinates and gathers segments and ovals in one path, which is
 * stroked in a single call. Plan geometry is worked out first in plan units, then projected,
 * print-scaled and rounded as it enters the path. Callers add all their shapes, and set any
 * dashes, before Stroke; stroking leaves the path in place, so reusing the object for another
 * symbol needs Clear first.
 */
#include "engine/plan/symbol_paths.h"

#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/plan_display.h"
#include "engine/model/projection.h"
#include "engine/model/view_state.h"
#include "engine/plan/line_primitives.h"
#include "engine/plan/plan_painter.h"
#include "engine/plan/plan_text.h"
#include "engine/plan/view_steps.h"

#include <QPainter>

PlanPoint PlanPositionOf(const Poinz* point) { return {point->position.x, point->position.z}; }

PlanPoint MovedBy(PlanPoint p, float angle, float length)
{
    float dx = 0.0f;
    float dz = 0.0f;
    GetPointFromLengthAndAngle(angle, length, &dx, &dz);
    return {p.x + dx, p.z + dz};
}

float DirectionFrom(PlanPoint from, PlanPoint to, float* length)
{
    float ignored = 0.0f;
    // The length is always computed, so a caller that passes null gets a local to absorb it.
    return GetLineLengthAndAngle(from.x, from.z, to.x, to.z, length ? length : &ignored);
}

PlanPoint Midpoint(PlanPoint a, PlanPoint b) { return {(a.x + b.x) * 0.5f, (a.z + b.z) * 0.5f}; }

namespace {
template <typename Round>
QPointF ViewPointRounded(PlanPoint p, Round round)
{
    ViewPoint first;
    ViewPoint second;
    // The projection takes a line, so the point is passed as both ends and only the first result
    // is used.
    ProjectPlanLine(p.x, p.z, p.x, p.z, &first, &second);
    const float sx = gPrinting ? gHPrintScale : 1.0f;
    const float sy = gPrinting ? gVPrintScale : 1.0f;
    // Scaling comes before rounding, so printed points land on whole printer units: 10.4 at scale
    // 4 rounds from 41.6, not from 10 times 4.
    return QPointF(round(first.x * sx), round(first.y * sy));
}
}  // namespace

QPointF SymbolViewPoint(PlanPoint p) { return ViewPointRounded(p, RoundViewCoordinate); }

QPointF WideSymbolViewPoint(PlanPoint p)
{
    // RoundDimensionCoordinate is a replaceable slot, so the lambda calls whichever version is
    // installed at that moment.
    return ViewPointRounded(p, [](float v) { return RoundDimensionCoordinate(v); });
}

void SymbolStroke::Segment(PlanPoint a, PlanPoint b) { ViewSegment(SymbolViewPoint(a), SymbolViewPoint(b)); }

void SymbolStroke::ViewSegment(const QPointF& a, const QPointF& b)
{
    path_.moveTo(a);
    path_.lineTo(b);
}

void SymbolStroke::Segment3D(float x1, float y1, float z1, float x2, float y2, float z2)
{
    // The conversion overwrites the by-value parameters; x and y then hold view coordinates and z
    // is no longer needed.
    ConvertToIso(&x1, &y1, &z1, &x2, &y2, &z2, gPerspective);
    const float sx = gPrinting ? gHPrintScale : 1.0f;
    const float sy = gPrinting ? gVPrintScale : 1.0f;
    path_.moveTo(RoundViewCoordinate(x1 * sx), RoundViewCoordinate(y1 * sy));
    path_.lineTo(RoundViewCoordinate(x2 * sx), RoundViewCoordinate(y2 * sy));
}

void SymbolStroke::Oval(const QPointF& corner, const QPointF& opposite)
{
    Oval(QRectF(corner, QSizeF(opposite.x() - corner.x(), opposite.y() - corner.y())));
}

void SymbolStroke::Oval(const QRectF& rect) { path_.addEllipse(rect); }

void SymbolStroke::Stroke() const
{
    QPainter* painter = PlanPainter();
    if (!painter || path_.isEmpty())
        return;
    QPen pen = PlanPen(PlanLineStyle::kSolid, PlanStrokeColor());
    // Dashes replace the solid pattern only when set. Qt measures them in pen widths.
    if (!dashes_.isEmpty())
        pen.setDashPattern(dashes_);
    painter->setPen(pen);
    // Without this, a brush left on the painter would fill the ovals.
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path_);
}
