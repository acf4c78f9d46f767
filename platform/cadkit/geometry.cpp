/*
 * Does the vector, matrix and curve arithmetic of the kit in doubles. Matrices act on column
 * vectors and keep the translation in the fourth column. A plane given only by its normal takes
 * its axes from ArbitraryXAxis, which planeToWorld and the circular arc's fallback reference
 * share. The curves store a frame or control points, move those in transformBy and compute points
 * on demand in evalPoint; ArcFromBulge stands apart and works in plane coordinates. Degenerate
 * input, such as a zero vector or a singular matrix, yields a fallback value rather than an error.
 */
#include "platform/cadkit/geometry.h"

#include <algorithm>
#include <cmath>

namespace cadkit {

const Vector3d Vector3d::kXAxis{1, 0, 0};
const Vector3d Vector3d::kYAxis{0, 1, 0};
const Vector3d Vector3d::kZAxis{0, 0, 1};
const Matrix3d Matrix3d::kIdentity{};

double Vector2d::angle() const
{
    double a = std::atan2(y, x);
    if (a < 0)
        a += 2 * kPi;
    // A tiny negative angle such as -1e-20 rounds to exactly 2π in the addition above; returning 0
    // keeps the result in [0, 2π).
    return a >= 2 * kPi ? 0.0 : a;
}

double Vector2d::length() const { return std::hypot(x, y); }

bool Point2d::isEqualTo(const Point2d& o, double tol) const { return std::hypot(x - o.x, y - o.y) <= tol; }

double Vector3d::length() const { return std::sqrt(x * x + y * y + z * z); }

Vector3d Vector3d::normal() const
{
    double len = length();
    // A zero vector comes back unchanged, so planeToWorld can still recognise it by its length.
    return len > 0 ? Vector3d{x / len, y / len, z / len} : *this;
}

Vector3d Vector3d::crossProduct(const Vector3d& o) const
{
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
}

double Vector3d::dotProduct(const Vector3d& o) const { return x * o.x + y * o.y + z * o.z; }

bool Vector3d::isEqualTo(const Vector3d& o, double tol) const { return (*this - o).length() <= tol; }

// Uses only the upper 3×3 part: a direction has no position, so translation must not move it. The
// result is built in r because all three components need the old x, y and z.
Vector3d& Vector3d::transformBy(const Matrix3d& t)
{
    const auto& m = t.m;
    Vector3d r{m[0][0] * x + m[0][1] * y + m[0][2] * z, m[1][0] * x + m[1][1] * y + m[1][2] * z,
               m[2][0] * x + m[2][1] * y + m[2][2] * z};
    return *this = r;
}

bool Point3d::isEqualTo(const Point3d& o, double tol) const { return (*this - o).length() <= tol; }

Point3d& Point3d::transformBy(const Matrix3d& t)
{
    const auto& m = t.m;
    Point3d r{m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3], m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3],
              m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3]};
    return *this = r;
}

Matrix3d Matrix3d::translation(const Vector3d& v)
{
    Matrix3d r;
    r.m[0][3] = v.x;
    r.m[1][3] = v.y;
    r.m[2][3] = v.z;
    return r;
}

Matrix3d Matrix3d::scaling(double sx, double sy, double sz)
{
    Matrix3d r;
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    return r;
}

// Rodrigues' formula, counter-clockwise when the axis points at the viewer: a quarter turn about Z
// takes (1,0,0) to (0,1,0). The axis may have any length but zero.
Matrix3d Matrix3d::rotation(double angle, const Vector3d& axis)
{
    Vector3d a = axis.normal();
    double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    Matrix3d r;
    r.m[0] = {t * a.x * a.x + c, t * a.x * a.y - s * a.z, t * a.x * a.z + s * a.y, 0};
    r.m[1] = {t * a.x * a.y + s * a.z, t * a.y * a.y + c, t * a.y * a.z - s * a.x, 0};
    r.m[2] = {t * a.x * a.z - s * a.y, t * a.y * a.z + s * a.x, t * a.z * a.z + c, 0};
    return r;
}

// The threshold and the order of the cross products belong to the drawing format: changing either
// would turn stored plane coordinates about their normal. Near the Z axis, Z × n would almost
// vanish, so Y is crossed instead; n = (0,0,1) gives (1,0,0), and n = (0,0,-1) gives (-1,0,0).
Vector3d ArbitraryXAxis(const Vector3d& normal)
{
    Vector3d n = normal.normal();
    constexpr double limit = 1.0 / 64.0;
    Vector3d ax = (std::fabs(n.x) < limit && std::fabs(n.y) < limit) ? Vector3d::kYAxis.crossProduct(n)
                                                                      : Vector3d::kZAxis.crossProduct(n);
    return ax.normal();
}

// The columns are the plane's X axis, Y axis and normal, a right-handed orthonormal set. A zero
// normal counts as world Z, which gives the identity.
Matrix3d Matrix3d::planeToWorld(const Vector3d& normal)
{
    Vector3d n = normal.normal();
    if (n.length() == 0)
        n = Vector3d::kZAxis;
    Vector3d ax = ArbitraryXAxis(n);
    Vector3d ay = n.crossProduct(ax).normal();
    Matrix3d r;
    r.m[0] = {ax.x, ay.x, n.x, 0};
    r.m[1] = {ax.y, ay.y, n.y, 0};
    r.m[2] = {ax.z, ay.z, n.z, 0};
    return r;
}

Matrix3d& Matrix3d::setToWorldToPlane(const Vector3d& normal)
{
    // The plane matrix is orthonormal: its inverse is its transpose.
    Matrix3d p = planeToWorld(normal);
    *this = Matrix3d{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = p.m[j][i];
    return *this;
}

// The product applies the right factor first: (A * B) moves a point by B and then by A.
Matrix3d Matrix3d::operator*(const Matrix3d& o) const
{
    Matrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += m[i][k] * o.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

Matrix3d Matrix3d::inverse() const
{
    // Gauss-Jordan on the full 4×4 with partial pivoting.
    std::array<std::array<double, 8>, 4> a{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = m[i][j];
            a[i][j + 4] = i == j ? 1 : 0;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        // No usable pivot means the matrix is singular; the caller gets the identity and no other
        // sign of it.
        if (std::fabs(a[pivot][c]) < 1e-300)
            return Matrix3d{};
        std::swap(a[c], a[pivot]);
        double d = a[c][c];
        for (double& v : a[c])
            v /= d;
        // Clearing the column above the pivot as well as below leaves the identity on the left, so
        // no back substitution is needed and the right half is the inverse.
        for (int r = 0; r < 4; ++r)
            if (r != c && a[r][c] != 0) {
                double f = a[r][c];
                for (int j = 0; j < 8; ++j)
                    a[r][j] -= f * a[c][j];
            }
    }
    Matrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a[i][j + 4];
    return r;
}

bool Matrix3d::isEqualTo(const Matrix3d& o, double tol) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (std::fabs(m[i][j] - o.m[i][j]) > tol)
                return false;
    return true;
}

void Extents3d::addPoint(const Point3d& p)
{
    minPoint = {std::min(minPoint.x, p.x), std::min(minPoint.y, p.y), std::min(minPoint.z, p.z)};
    maxPoint = {std::max(maxPoint.x, p.x), std::max(maxPoint.y, p.y), std::max(maxPoint.z, p.z)};
}

CircArc3d::CircArc3d(const Point3d& center, const Vector3d& normal, const Vector3d& refVec, double radius,
                     double startAngle, double endAngle)
    : center_(center), normal_(normal.normal()), radius_(radius), start_(startAngle), end_(endAngle)
{
    // Keep the reference vector in the arc's plane.
    Vector3d r = refVec - normal_ * refVec.dotProduct(normal_);
    refVec_ = r.length() > 0 ? r.normal() : ArbitraryXAxis(normal_);
}

// Finds the circumcentre relative to p3. For (1,0,0), (0,1,0), (-1,0,0): a = (2,0,0), b = (1,1,0),
// axb = (0,0,2) and d = 8, so c = (1,0,0), the centre is the origin and the sweep runs from 0 to
// π.
CircArc3d::CircArc3d(const Point3d& p1, const Point3d& p2, const Point3d& p3)
{
    Vector3d a = p1 - p3, b = p2 - p3;
    Vector3d axb = a.crossProduct(b);
    double d = 2 * axb.dotProduct(axb);
    // Collinear or coincident points span no circle; radius 0 marks that result.
    if (d < 1e-300) {
        center_ = p1;
        radius_ = 0;
        return;
    }
    Vector3d c = (b * a.dotProduct(a) - a * b.dotProduct(b)).crossProduct(axb) * (1.0 / d);
    center_ = p3 + c;
    radius_ = c.length();
    normal_ = axb.normal();
    refVec_ = (p1 - center_).normal();
    // Sweep from p1 through p2 to p3, counter-clockwise about the normal.
    auto angleOf = [&](const Point3d& p) {
        Vector3d v = p - center_;
        Vector3d y = normal_.crossProduct(refVec_);
        double ang = std::atan2(v.dotProduct(y), v.dotProduct(refVec_));
        return ang < 0 ? ang + 2 * kPi : ang;
    };
    start_ = 0;
    end_ = angleOf(p3);
}

Point3d CircArc3d::evalPoint(double angle) const
{
    Vector3d y = normal_.crossProduct(refVec_);
    return center_ + refVec_ * (radius_ * std::cos(angle)) + y * (radius_ * std::sin(angle));
}

void CircArc3d::getInterval(double& start, double& end, bool& bounded) const
{
    start = start_;
    end = end_;
    bounded = true;
}

// Carries the centre and the ends of two perpendicular radii through the matrix, then rebuilds the
// frame from them. A mirror thereby flips the normal, and the stored angles stay valid. Both ends
// must be computed before the centre moves.
CircArc3d& CircArc3d::transformBy(const Matrix3d& m)
{
    Point3d onRef = center_ + refVec_ * radius_;
    Vector3d y = normal_.crossProduct(refVec_);
    Point3d onY = center_ + y * radius_;
    center_.transformBy(m);
    onRef.transformBy(m);
    onY.transformBy(m);
    Vector3d rx = onRef - center_, ry = onY - center_;
    radius_ = rx.length();
    refVec_ = rx.normal();
    normal_ = rx.crossProduct(ry).normal();
    return *this;
}

EllipArc3d::EllipArc3d(const Point3d& center, const Vector3d& majorAxis, const Vector3d& minorAxis,
                       double startParam, double endParam)
    : center_(center), major_(majorAxis), minor_(minorAxis), start_(startParam), end_(endParam)
{
}

Point3d EllipArc3d::evalPoint(double t) const
{
    return center_ + major_ * std::cos(t) + minor_ * std::sin(t);
}

void EllipArc3d::getInterval(double& start, double& end, bool& bounded) const
{
    start = start_;
    end = end_;
    bounded = true;
}

// The parameters need no change, even if the axes stop being perpendicular, because evalPoint is
// linear in the centre and both vectors.
EllipArc3d& EllipArc3d::transformBy(const Matrix3d& m)
{
    major_.transformBy(m);
    minor_.transformBy(m);
    center_.transformBy(m);
    return *this;
}

NurbCurve3d::NurbCurve3d(int degree, std::vector<double> knots, std::vector<Point3d> controlPoints,
                         std::vector<double> weights)
    : degree_(degree), knots_(std::move(knots)), points_(std::move(controlPoints)), weights_(std::move(weights))
{
    // Weights that don't match the points one to one are dropped, and evalPoint then takes each as
    // 1.
    if (weights_.size() != points_.size())
        weights_.clear();
}

void NurbCurve3d::getInterval(double& start, double& end, bool& bounded) const
{
    int n = static_cast<int>(points_.size());
    // Rejects sizes that evalPoint could not index. A cubic with 4 points needs 8 knots;
    // 0,0,0,0,1,1,1,1 gives the interval 0 to 1.
    if (degree_ < 1 || n <= degree_ || static_cast<int>(knots_.size()) != n + degree_ + 1) {
        start = end = 0;
        bounded = false;
        return;
    }
    start = knots_[degree_];
    end = knots_[n];
    bounded = true;
}

NurbCurve3d& NurbCurve3d::transformBy(const Matrix3d& m)
{
    for (Point3d& p : points_)
        p.transformBy(m);
    return *this;
}

Point3d NurbCurve3d::evalPoint(double t) const
{
    double lo, hi;
    bool bounded;
    getInterval(lo, hi, bounded);
    if (!bounded)
        return points_.empty() ? Point3d{} : points_.front();
    t = std::clamp(t, lo, hi);
    int p = degree_;
    int n = static_cast<int>(points_.size());
    // The knot span holding t (the last non-empty span for t at the end).
    int span = p;
    while (span < n - 1 && t >= knots_[span + 1])
        ++span;
    // De Boor in homogeneous coordinates.
    std::vector<std::array<double, 4>> d(p + 1);
    for (int j = 0; j <= p; ++j) {
        const Point3d& c = points_[span - p + j];
        double w = weights_.empty() ? 1.0 : weights_[span - p + j];
        d[j] = {c.x * w, c.y * w, c.z * w, w};
    }
    // j runs downward because d[j] needs d[j - 1] from the previous round. With degree 2, knots
    // 0,0,0,1,1,1, x values 0,1,2 and t = 0.5, the rounds give 0.5 and 1.5, then 1.
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            int i = span - p + j;
            double denom = knots_[i + p - r + 1] - knots_[i];
            // Repeated knots can make the interval empty; alpha 0 avoids dividing by zero.
            double alpha = denom == 0 ? 0 : (t - knots_[i]) / denom;
            for (int k = 0; k < 4; ++k)
                d[j][k] = (1 - alpha) * d[j - 1][k] + alpha * d[j][k];
        }
    double w = d[p][3] == 0 ? 1 : d[p][3];
    return {d[p][0] / w, d[p][1] / w, d[p][2] / w};
}

// The bulge is the tangent of a quarter of the included angle, positive when the segment turns
// counter-clockwise. From (0,0) to (2,0) with bulge 1, the radius is 1, the centre (1,0), and the
// arc runs from π to 0, below the chord.
BulgeArc ArcFromBulge(const Point2d& from, const Point2d& to, double bulge)
{
    BulgeArc arc;
    // Most segments are straight: no chord to measure.
    if (bulge == 0)
        return arc;
    Vector2d chord = to - from;
    double c = chord.length();
    if (c == 0)
        return arc;
    double included = 4 * std::atan(bulge);  // signed
    arc.radius = c / (2 * std::sin(std::fabs(included) / 2));
    // Distance from the chord midpoint to the centre, on the bulge's left for bulge > 0.
    double sagitta = std::fabs(bulge) * c / 2;
    // Negative once the arc exceeds a half circle, which moves the centre across the chord: chord
    // 2 and bulge 2 give radius 1.25, sagitta 2 and h = -0.75.
    double h = arc.radius - sagitta;
    Point2d mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
    Vector2d left{-chord.y / c, chord.x / c};
    double sign = bulge > 0 ? 1 : -1;
    arc.center = {mid.x + left.x * h * sign, mid.y + left.y * h * sign};
    double a1 = (from - arc.center).angle(), a2 = (to - arc.center).angle();
    // The result always runs counter-clockwise, so a negative bulge swaps the ends, and startAngle
    // then belongs to `to`.
    if (bulge > 0) {
        arc.startAngle = a1;
        arc.endAngle = a2;
    } else {
        arc.startAngle = a2;
        arc.endAngle = a1;
    }
    // Extreme input can overflow; it gets the same default arc as a straight segment.
    if (!std::isfinite(arc.radius) || !(arc.radius > 0) || !std::isfinite(arc.center.x) ||
        !std::isfinite(arc.center.y) || !std::isfinite(arc.startAngle) || !std::isfinite(arc.endAngle))
        return {};
    return arc;
}

}  // namespace cadkit
