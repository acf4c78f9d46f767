/*
 * Turns the draw calls of entities into a flat list of `Primitive` records. `DrawModelSpace` sets
 * the traits and calls `worldDraw` on an entity, which calls back into the geometry methods here;
 * they use `add` to stamp the current colour, width and linetype on a new record, then fill in its
 * geometry. Points go through the top of the transform stack, except in `worldLine`, while radii,
 * normals and angles are stored as they were handed in.
 */
#include "tests/platform/cadkit/recording_sink.h"

namespace cadkit_test {

using namespace cadkit;

void RecordingSink::DrawModelSpace()
{
    for (ObjectIterator it = db_.modelSpace().newIterator(); !it.done(); it.step()) {
        Entity* e = it.entity();
        if (!e)
            continue;
        setLayer(e->layerId());
        setLineType(e->linetypeId());
        // A ByLayer colour is resolved to the layer's index here, so the records carry a concrete
        // index; other colours pass unresolved.
        if (e->color().isByLayer())
            setColor(static_cast<std::uint16_t>(e->layerId().safeOpenObject<LayerTableRecord>()->colorIndex()));
        else
            setTrueColor(e->color());
        e->worldDraw(*this);
    }
}

std::string RecordingSink::Kinds() const
{
    std::string kinds;
    for (const Primitive& p : primitives)
        kinds += (kinds.empty() ? "" : " ") + p.kind;
    return kinds;
}

Primitive& RecordingSink::add(const char* kind)
{
    // The reference points into the vector, so it is good only until the next `add`, which may
    // move the elements.
    Primitive& p = primitives.emplace_back();
    p.kind = kind;
    p.color = color_.colorIndex();
    p.width = width_;
    if (auto* lt = dynamic_cast<LinetypeTableRecord*>(linetype_.openObject()))
        p.linetype = lt->name;
    return p;
}

void RecordingSink::pushModelTransform(const Vector3d& normal)
{
    pushModelTransform(Matrix3d::planeToWorld(normal));
}

void RecordingSink::pushModelTransform(const Matrix3d& xfm)
{
    // The new matrix goes on the right of the current one, so the top entry holds the whole
    // product of nested blocks and a pop needs no inverse.
    transform_.push_back(transform_.back() * xfm);
    add("push");
}

void RecordingSink::popModelTransform()
{
    // The identity at the bottom stays even after a surplus pop, because `world` reads `back()`
    // without a check.
    if (transform_.size() > 1)
        transform_.pop_back();
    add("pop");
}

void RecordingSink::circle(const Point3d& center, double radius, const Vector3d& normal)
{
    Primitive& p = add("circle");
    p.points = {world(center)};
    p.radius = radius;
    p.normal = normal;
}

void RecordingSink::circle(const Point3d& a, const Point3d& b, const Point3d& c)
{
    add("circle3").points = {world(a), world(b), world(c)};
}

void RecordingSink::circularArc(const Point3d& center, double radius, const Vector3d& normal,
                                const Vector3d& startVector, double sweepAngle, ArcType)
{
    Primitive& p = add("arc");
    p.points = {world(center)};
    p.radius = radius;
    p.normal = normal;
    p.start = Vector2d{startVector.x, startVector.y}.angle();
    p.sweep = sweepAngle;
}

void RecordingSink::circularArc(const Point3d& a, const Point3d& b, const Point3d& c, ArcType)
{
    add("arc3").points = {world(a), world(b), world(c)};
}

void RecordingSink::polyline(int n, const Point3d* points, const Vector3d*, long)
{
    Primitive& p = add("polyline");
    for (int i = 0; i < n; ++i)
        p.points.push_back(world(points[i]));
}

void RecordingSink::polygon(int n, const Point3d* points)
{
    Primitive& p = add("polygon");
    for (int i = 0; i < n; ++i)
        p.points.push_back(world(points[i]));
}

void RecordingSink::pline(const GiPolyline& polyline, unsigned, unsigned)
{
    add("pline");
    double previous = width_;
    // Set after `add`, so the "pline" record keeps the outer width and only the pieces carry this
    // one; it is put back once they are drawn.
    width_ = polyline.getConstantWidth();
    std::vector<std::unique_ptr<Entity>> pieces;
    polyline.getDbPolyline().explode(pieces);
    for (const auto& piece : pieces)
        piece->worldDraw(*this);
    width_ = previous;
}

void RecordingSink::text(const Point3d& position, const Vector3d& normal, const Vector3d& direction, double height,
                         double, double, const std::string& text)
{
    Primitive& p = add("text");
    p.points = {world(position)};
    p.normal = normal;
    p.start = Vector2d{direction.x, direction.y}.angle();
    p.height = height;
    p.text = text;
}

void RecordingSink::text(const Point3d& position, const Vector3d& normal, const Vector3d& direction,
                         const char* text, int length, bool, const TextStyle& style)
{
    // A negative length means the text runs to its terminating null; otherwise exactly `length`
    // bytes are taken.
    this->text(position, normal, direction, style.textSize, 1, 0,
               length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(length)));
}

void RecordingSink::nurbs(const NurbCurve3d& curve)
{
    Primitive& p = add("nurbs");
    double lo, hi;
    bool bounded;
    curve.getInterval(lo, hi, bounded);
    // Only the two end points of the curve are kept.
    p.points = {world(curve.evalPoint(lo)), world(curve.evalPoint(hi))};
}

void RecordingSink::ellipArc(const EllipArc3d& arc, const Point3d*, ArcType)
{
    Primitive& p = add("ellipse");
    p.points = {world(arc.center())};
    p.radius = arc.majorAxis().length();
    p.start = arc.startAng();
    p.sweep = arc.endAng() - arc.startAng();
}

void RecordingSink::worldLine(const Point3d points[2])
{
    add("worldline").points = {points[0], points[1]};
}

}  // namespace cadkit_test
