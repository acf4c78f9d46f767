/*
 * Rewrites ellipses, splines, multi-line text and hatches as simpler entities: polylines, single
 * text lines and straight lines. R12StandIns picks a converter by entity type; the converter
 * checks its input first, then appends results through Add, which copies the common properties of
 * the source. Ellipses and splines become a parametric curve that CurvePoints samples adaptively
 * and AddPoints stores as a polyline. Splines without usable control data first go through
 * CubicThrough, which interpolates their fit points. Hatches keep their outlines and get parallel
 * strokes from FillLines.
 */
#include "platform/cadkit/r12_shapes.h"

#include "platform/cadkit/entities.h"

#include <algorithm>
#include <cmath>

namespace cadkit {

namespace {

// The cross product is the area of the parallelogram on the chord, so dividing by the chord length
// leaves its height. With a (0,0), b (4,0) and p (1,3) that is 12 / 4 = 3.
double DistanceToChord(const Point3d& p, const Point3d& a, const Point3d& b)
{
    Vector3d ab = b - a, ap = p - a;
    double length = ab.length();
    // Ends that coincide give no direction to measure from, so the distance to that single point
    // is used; a piece that returns to its start is still split.
    if (length == 0)
        return ap.length();
    return ab.crossProduct(ap).length() / length;
}

// Halves [s, e] while its middle lies off the chord; `depth` bounds the points.
void Subdivide(const Curve3d& curve, double s, const Point3d& ps, double e, const Point3d& pe, double tolerance,
               int depth, std::vector<Point3d>& out)
{
    double m = (s + e) / 2;
    Point3d pm = curve.evalPoint(m);
    if (depth > 0 && DistanceToChord(pm, ps, pe) > tolerance) {
        // The left half must go first, because points are appended in curve order.
        Subdivide(curve, s, ps, m, pm, tolerance, depth - 1, out);
        Subdivide(curve, m, pm, e, pe, tolerance, depth - 1, out);
        return;
    }
    // Only the far end is appended; the near end is already in the list, from CurvePoints or from
    // the piece before.
    out.push_back(pe);
}

}  // namespace

// A thousandth of the size, so a shape 10 across may stray 0.01 from its curve. The floor keeps a
// shape of size zero from asking for a tolerance of zero.
double ChordTolerance(double size) { return std::max(size * 1e-3, 1e-9); }

std::vector<Point3d> CurvePoints(const Curve3d& curve, double start, double end, double tolerance)
{
    std::vector<Point3d> out;
    if (!std::isfinite(start) || !std::isfinite(end))
        return out;
    // Sixteen first pieces, so no bend hides between two samples that happen to lie on a chord.
    constexpr int kFirst = 16;
    Point3d previous = curve.evalPoint(start);
    out.push_back(previous);
    for (int i = 1; i <= kFirst; ++i) {
        double s = start + (end - start) * (i - 1) / kFirst, e = start + (end - start) * i / kFirst;
        Point3d next = curve.evalPoint(e);
        // Depth 8 allows 256 pieces for each of the sixteen, so a curve yields at most 4096
        // segments and 4097 points.
        Subdivide(curve, s, previous, e, next, tolerance, 8, out);
        previous = next;
    }
    return out;
}

std::vector<std::pair<Point2d, Point2d>> FillLines(const std::vector<std::vector<Point2d>>& loops, double angle,
                                                   double spacing)
{
    std::vector<std::pair<Point2d, Point2d>> lines;
    // Written as a negation so that a spacing that is not a number is refused along with zero and
    // negative ones.
    if (!(spacing > 0))
        return lines;
    // Turn the loops so the lines run along x, fill row by row, turn back.
    const double c = std::cos(angle), s = std::sin(angle);
    auto turn = [&](const Point2d& p) { return Point2d{p.x * c + p.y * s, -p.x * s + p.y * c}; };
    auto back = [&](double x, double y) { return Point2d{x * c - y * s, x * s + y * c}; };
    std::vector<std::vector<Point2d>> turned;
    double low = 1e300, high = -1e300;
    for (const auto& loop : loops) {
        turned.emplace_back();
        for (const Point2d& p : loop) {
            turned.back().push_back(turn(p));
            low = std::min(low, turned.back().back().y);
            high = std::max(high, turned.back().back().y);
        }
    }
    // Without any points low stays above high, which also ends here. The row limit bounds the work
    // when the spacing is tiny against the height.
    if (!(high > low) || (high - low) / spacing > 10000)
        return lines;
    std::vector<double> crossings;
    // Starting half a spacing in keeps the first row off the lowest vertex. A height of 10 with
    // spacing 4 gives rows at 2 and 6 above the bottom.
    for (double y = low + spacing / 2; y < high; y += spacing) {
        crossings.clear();
        for (const auto& loop : turned)
            for (std::size_t i = 0; i < loop.size(); ++i) {
                const Point2d& a = loop[i];
                const Point2d& b = loop[(i + 1) % loop.size()];
                // Counting a vertex on the row as below it makes a boundary passing through that
                // vertex cross once, not twice. Horizontal edges fail the test, so the division
                // cannot be by zero.
                if ((a.y <= y) != (b.y <= y))
                    crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
            }
        std::sort(crossings.begin(), crossings.end());
        // Even-odd filling: sorted crossings pair up as entry and exit, so 0, 2, 5, 9 draws 0 to 2
        // and 5 to 9 and leaves the hole between them open.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
            lines.emplace_back(back(crossings[i], y), back(crossings[i + 1], y));
    }
    return lines;
}

// Interpolates the points with a cubic spline, one Bézier span between neighbours. Only the
// direction of a given tangent counts, as it is scaled to unit length; a zero vector asks for an
// estimate. Fewer than two points return a default curve without knots.
NurbCurve3d CubicThrough(const std::vector<Point3d>& points, Vector3d startTangent, Vector3d endTangent)
{
    const std::size_t n = points.size();
    if (n < 2)
        return {};
    // Parameters grow by chord length: (0,0), (3,4), (3,10) get 0, 5 and 11.
    std::vector<double> u(n, 0);
    for (std::size_t i = 1; i < n; ++i)
        u[i] = u[i - 1] + std::max((points[i] - points[i - 1]).length(), 1e-12);
    // Derivatives by the parameter (chord length, so of about unit length):
    // the ends' given or estimated from the parabola through three points,
    // the others those of the C2 cubic (a tridiagonal system).
    auto chord = [&](std::size_t i) { return (points[i] - points[i - 1]) * (1 / (u[i] - u[i - 1])); };
    // Also serves the far end, called with the indices reversed. Both steps are then negative, but
    // the slopes and weight ratios keep their signs, so the result still points along the curve.
    auto endTangent3 = [&](std::size_t a, std::size_t b, std::size_t c) {
        double h1 = u[b] - u[a], h2 = u[c] - u[b];
        Vector3d d1 = (points[b] - points[a]) * (1 / h1), d2 = (points[c] - points[b]) * (1 / h2);
        return (d1 * ((2 * h1 + h2) / (h1 + h2)) - d2 * (h1 / (h1 + h2))).normal();
    };
    std::vector<Vector3d> d(n);
    if (startTangent.length() > 0)
        d[0] = startTangent.normal();
    else
        d[0] = n > 2 ? endTangent3(0, 1, 2) : chord(1).normal();
    if (endTangent.length() > 0)
        d[n - 1] = endTangent.normal();
    else
        d[n - 1] = n > 2 ? endTangent3(n - 1, n - 2, n - 3) : chord(n - 1).normal();
    if (n > 2) {
        // For each inside point i,
        // h_i d_{i-1} + 2 (h_{i-1} + h_i) d_i + h_{i-1} d_{i+1} = 3 (h_i c_i + h_{i-1} c_{i+1}).
        const std::size_t m = n - 2;
        std::vector<double> lower(m), diagonal(m), upper(m);
        std::vector<Vector3d> right(m);
        for (std::size_t k = 0; k < m; ++k) {
            const std::size_t i = k + 1;
            const double before = u[i] - u[i - 1], after = u[i + 1] - u[i];
            lower[k] = after, diagonal[k] = 2 * (before + after), upper[k] = before;
            right[k] = (chord(i) * after + chord(i + 1) * before) * 3;
        }
        // The end derivatives are already known, so their terms move to the right side before
        // elimination. With three points there is one row, and both subtractions apply to it.
        right[0] = right[0] - d[0] * lower[0];
        right[m - 1] = right[m - 1] - d[n - 1] * upper[m - 1];
        // Forward elimination. Each diagonal starts at twice the sum of its two neighbours, so no
        // row exchange is needed.
        for (std::size_t k = 1; k < m; ++k) {
            const double f = lower[k] / diagonal[k - 1];
            diagonal[k] -= f * upper[k - 1];
            right[k] = right[k] - right[k - 1] * f;
        }
        d[m] = right[m - 1] * (1 / diagonal[m - 1]);
        // Back substitution from the last row up; row k holds the derivative of point k + 1, hence
        // the shifted indices.
        for (std::size_t k = m - 1; k-- > 0;)
            d[k + 1] = (right[k] - d[k + 2] * upper[k]) * (1 / diagonal[k]);
    }
    std::vector<Point3d> control;
    std::vector<double> knots(4, 0.0);
    control.push_back(points[0]);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // A Bézier span's inner control points lie a third of the parameter step along the end
        // derivatives: for a step of 6 and a unit derivative, 2 away from the point.
        double h = (u[i + 1] - u[i]) / 3;
        control.push_back(points[i] + d[i] * h);
        control.push_back(points[i + 1] - d[i + 1] * h);
        control.push_back(points[i + 1]);
        // Inner knots are tripled and the last one is fourfold, like the first. Three points give
        // 4 + 3 + 4 = 11 knots for 7 control points, matching count + degree + 1.
        knots.insert(knots.end(), i + 2 < n ? 3 : 4, u[i + 1]);
    }
    return NurbCurve3d(3, std::move(knots), std::move(control));
}

namespace {

bool Finite(const Point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

constexpr const char* kNotFinite = "a point or size that is not finite";

// The new entity belongs to the list; the returned reference stays valid when the list grows,
// since only the owning pointers move.
template <class T>
T& Add(const Entity& source, std::vector<std::unique_ptr<Entity>>& out)
{
    auto made = std::make_unique<T>();
    made->layer = source.layer;
    made->linetype = source.linetype;
    made->entityColor = source.entityColor;
    made->linetypeScale = source.linetypeScale;
    made->lineWeight = source.lineWeight;
    made->invisible = source.invisible;
    T& kept = *made;
    out.push_back(std::move(made));
    return kept;
}

// Points in world coordinates as a 2D polyline when they lie at one z, a 3D one otherwise.
void AddPoints(const Entity& source, std::vector<Point3d> points, bool closed,
               std::vector<std::unique_ptr<Entity>>& out)
{
    // The closed flag already implies the last segment, so a repeated first point would add one of
    // zero length.
    if (closed && points.size() > 2 && points.front().isEqualTo(points.back()))
        points.pop_back();
    // An empty list counts as not flat, which keeps the later reads of the first point valid.
    bool flat = !points.empty();
    for (const Point3d& p : points)
        flat = flat && std::fabs(p.z - points.front().z) <= Tol::equalPoint;
    if (!flat) {
        auto& spatial = Add<Polyline3d>(source, out);
        spatial.points = std::move(points);
        spatial.isClosed = closed;
        return;
    }
    auto& flatOne = Add<Polyline2d>(source, out);
    for (const Point3d& p : points)
        flatOne.vertices.push_back({{p.x, p.y}, 0, 0, 0});
    flatOne.isClosed = closed;
    flatOne.elevation = points.front().z;
}

// Diagonal of the bounding box, used to scale the chord tolerance; an empty list gives 0.
double Size(const std::vector<Point3d>& points)
{
    Extents3d box;
    for (const Point3d& p : points)
        box.addPoint(p);
    return box.isValid() ? (box.maxPoint - box.minPoint).length() : 0;
}

bool EllipseStandIn(const Ellipse& e, std::vector<std::unique_ptr<Entity>>& out, const char*& why)
{
    // The limit on the parameter difference also bounds the loop below, which adds one turn at a
    // time.
    if (!Finite(e.center) || !Finite(Point3d{} + e.majorAxis) || !std::isfinite(e.startParam) ||
        !std::isfinite(e.endParam) || !(e.radiusRatio > 0) || !std::isfinite(e.radiusRatio) ||
        !(e.majorAxis.length() > 0) || std::fabs(e.endParam - e.startParam) > 1e6) {
        why = kNotFinite;
        return false;
    }
    Vector3d minor = e.normal.normal().crossProduct(e.majorAxis) * e.radiusRatio;
    double start = e.startParam, end = e.endParam;
    // Makes the arc run forward: start 5 and end 1 become 5 and about 7.28. Equal parameters
    // become a full ellipse.
    while (end <= start)
        end += 2 * kPi;
    const bool whole = end - start >= 2 * kPi - 1e-9;
    EllipArc3d arc(e.center, e.majorAxis, minor, start, end);
    double size = 2 * std::max(e.majorAxis.length(), minor.length());
    AddPoints(e, CurvePoints(arc, start, end, ChordTolerance(size)), whole, out);
    return true;
}

bool SplineStandIn(const Spline& e, std::vector<std::unique_ptr<Entity>>& out, const char*& why)
{
    const std::size_t n = e.controlPoints.size();
    // The control data is used only if its counts agree: degree 3 with 4 points needs 8 knots, and
    // weights are either absent or one per point. Otherwise the fit points take over.
    const bool byControl = e.degree >= 1 && n > static_cast<std::size_t>(e.degree) &&
                           e.knots.size() == n + static_cast<std::size_t>(e.degree) + 1 &&
                           (e.weights.empty() || e.weights.size() == n);
    if (!byControl && e.fitPoints.size() < 2) {
        why = "neither control points nor fit points enough for its degree";
        return false;
    }
    for (const auto* list : {&e.controlPoints, &e.fitPoints})
        for (const Point3d& p : *list)
            if (!Finite(p)) {
                why = kNotFinite;
                return false;
            }
    NurbCurve3d curve = byControl ? e.curve() : CubicThrough(e.fitPoints, {}, {});
    double start = 0, end = 0;
    bool bounded = false;
    curve.getInterval(start, end, bounded);
    if (!bounded || !std::isfinite(start) || !std::isfinite(end)) {
        why = "a knot vector that does not fit its control points";
        return false;
    }
    AddPoints(e, CurvePoints(curve, start, end, ChordTolerance(Size(byControl ? e.controlPoints : e.fitPoints))),
              (e.flags & 1) != 0, out);
    return true;
}

// World coordinates to those of the plane of `n`.
Point3d ToPlane(const Vector3d& n, const Point3d& p)
{
    // The transform works in place, so it is given a copy. An exact z normal skips it and leaves
    // the coordinates untouched.
    return n == Vector3d::kZAxis ? p : Point3d(p).transformBy(Matrix3d().setToWorldToPlane(n));
}

bool MTextStandIn(const MText& e, std::vector<std::unique_ptr<Entity>>& out, const char*& why)
{
    if (!Finite(e.location) || !Finite(Point3d{} + e.direction) || !std::isfinite(e.height)) {
        why = kNotFinite;
        return false;
    }
    Vector3d n = e.normal.normal();
    Vector3d dir = e.direction.length() > 0 ? e.direction.normal() : Vector3d::kXAxis;
    // For a z normal and text along x, this is minus y: the direction in which successive lines
    // advance.
    Vector3d down = -n.crossProduct(dir).normal();
    Vector3d planeDir = e.normal == Vector3d::kZAxis ? dir : Vector3d(dir).transformBy(Matrix3d().setToWorldToPlane(n));
    const double rotation = std::atan2(planeDir.y, planeDir.x);
    std::vector<std::string> lines = e.lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A blank line produces no entity, but its index still counts, so the gap it makes in the
        // text remains.
        if (lines[i].empty())
            continue;
        auto& text = Add<Text>(e, out);
        // The first line sits one text height below the location and each later one 5/3 of a
        // height further: for height 3, at 3, 8 and 13.
        text.position = ToPlane(e.normal, e.location + down * (e.height + e.height * 5.0 / 3.0 * static_cast<double>(i)));
        text.height = e.height;
        text.rotation = rotation;
        text.textString = std::move(lines[i]);
        text.styleId = e.styleId;
        text.normal = e.normal;
    }
    return true;
}

bool HatchStandIn(const Hatch& e, std::vector<std::unique_ptr<Entity>>& out, const char*& why)
{
    std::vector<std::vector<Point2d>> loops;
    double low = 1e300, high = -1e300, left = 1e300, right = -1e300;
    for (const auto& loop : e.loops) {
        for (const Point2d& p : loop) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                why = kNotFinite;
                return false;
            }
            low = std::min(low, p.y), high = std::max(high, p.y);
            left = std::min(left, p.x), right = std::max(right, p.x);
        }
        // Loops of fewer than three points enclose no area and get neither outline nor strokes.
        if (loop.size() >= 3)
            loops.push_back(loop);
    }
    if (loops.empty() || !std::isfinite(e.elevation)) {
        why = "no boundary of three points or more";
        return false;
    }
    for (const auto& loop : loops) {
        auto& outline = Add<Polyline2d>(e, out);
        for (const Point2d& p : loop)
            outline.vertices.push_back({p, 0, 0, 0});
        outline.isClosed = true;
        outline.elevation = e.elevation;
        outline.normal = e.normal;
    }
    // Stroke spacing follows the diagonal of the bounds, so the number of rows does not depend on
    // the drawing's scale. A 30 by 40 boundary has diagonal 50, giving 0.5 for a solid fill and
    // 1.25 otherwise.
    const double size = std::hypot(right - left, high - low);
    // Outlines carry the normal and stay in plane coordinates, while the strokes are stored in
    // world coordinates and so need this matrix.
    const Matrix3d toWorld = e.normal == Vector3d::kZAxis ? Matrix3d{} : Matrix3d::planeToWorld(e.normal);
    for (const auto& [a, b] : FillLines(loops, kPi / 4, size / (e.solidFill ? 100 : 40))) {
        auto& line = Add<Line>(e, out);
        line.start = Point3d{a.x, a.y, e.elevation}.transformBy(toWorld);
        line.end = Point3d{b.x, b.y, e.elevation}.transformBy(toWorld);
    }
    return true;
}

}  // namespace

// Lists the same kinds as the switch in R12StandIns, whose default refuses the others; keep the
// two in step.
bool NeedsR12StandIn(ObjectType type)
{
    return type == ObjectType::Ellipse || type == ObjectType::Spline || type == ObjectType::MText ||
           type == ObjectType::Hatch;
}

// Returns false with `why` set to a fixed text when the entity cannot be converted; the converters
// check before they append, so `out` is then unchanged. On success `why` is left alone, and text
// with only blank lines succeeds without adding anything.
bool R12StandIns(const Entity& entity, std::vector<std::unique_ptr<Entity>>& out, const char*& why)
{
    switch (entity.type()) {
    case ObjectType::Ellipse: return EllipseStandIn(static_cast<const Ellipse&>(entity), out, why);
    case ObjectType::Spline: return SplineStandIn(static_cast<const Spline&>(entity), out, why);
    case ObjectType::MText: return MTextStandIn(static_cast<const MText&>(entity), out, why);
    case ObjectType::Hatch: return HatchStandIn(static_cast<const Hatch&>(entity), out, why);
    default: why = "a kind that needs no stand-in"; return false;
    }
}

}  // namespace cadkit
