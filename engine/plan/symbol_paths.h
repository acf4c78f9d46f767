#pragma once
// What the site, foundation, duct and stair symbols share: plan points, steps
// along a direction, and a vector path of whole view units (projected at
// height 0 with the view's zoom and perspective, print-scaled while printing)
// that is stroked once in the plan's current colour.

#include <QList>
#include <QPainterPath>
#include <QPointF>

struct DocState;
struct Objex;
struct Poinz;

struct PlanPoint {
    float x = 0.0f;
    float z = 0.0f;
};

PlanPoint PlanPositionOf(const Poinz* point);
// The point moved by a length in a direction (radians).
PlanPoint MovedBy(PlanPoint p, float angle, float length);
// The direction from one plan point to another; the length goes to `length`.
float DirectionFrom(PlanPoint from, PlanPoint to, float* length = nullptr);
PlanPoint Midpoint(PlanPoint a, PlanPoint b);
// The point a staircase's labels and walking line look back from: its second
// point, or for a curved stair the first step along its first segment's
// curve. The stair has two points.
PlanPoint StairDirectionPoint(const Objex* stair, const DocState* settings);

// A plan point at height 0 in rounded view units.
QPointF SymbolViewPoint(PlanPoint p);
// The same, rounded by RoundDimensionCoordinate (plan_text.h): kept to 16
// bits in the host, to 32 in the model template tool, which draws far larger.
QPointF WideSymbolViewPoint(PlanPoint p);

class SymbolStroke {
public:
    // A sub-path of one segment.
    void Segment(PlanPoint a, PlanPoint b);
    // A sub-path of one segment between points already in view units.
    void ViewSegment(const QPointF& a, const QPointF& b);
    // A sub-path of one segment between 3D points (x, height, z).
    void Segment3D(float x1, float y1, float z1, float x2, float y2, float z2);
    // An oval inscribed in the rectangle spanned by two view points.
    void Oval(const QPointF& corner, const QPointF& opposite);
    void Oval(const QRectF& rect);
    void SetDashes(const QList<qreal>& dashes) { dashes_ = dashes; }
    // Strokes in the current plan colour, 1 wide; nothing without a painter.
    void Stroke() const;
    void Clear() { path_ = QPainterPath(); }
    const QPainterPath& path() const { return path_; }

private:
    QPainterPath path_;
    QList<qreal> dashes_;
};
