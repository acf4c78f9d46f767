/*
 * Supplies the plan geometry of the skeleton: comparisons with a tolerance, angles in a fixed
 * range, rays with a slope, their intersections, and a point-in-polygon test that trimming also
 * uses. A ray keeps its cosine, sine and rise rate beside its angle and slope, and the
 * intersections work from those stored values, so they have to change together. Both intersection
 * methods settle the special positions first and solve the line equations only for what is left.
 * Computed points carry a y of 0; heights enter only where two axes face each other.
 */
#include "tools/tegulo/roof/skeleton_geometry.h"

#include "tools/tegulo/roof/roof_records.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr double kPi = std::numbers::pi;

C3DPoint Along(const C3DPoint& origin, const CRidgeLine& ray, double distance)
{
    return {origin.x + distance * ray.cosAngle, 0.0, origin.z + distance * ray.sinAngle};
}

// Where two rising rays that face each other reach the same height.
C3DPoint MeetingOfFacingAxes(const CRidgeLine& r, const CRidgeLine& s)
{
    const double hR = r.origin.y;
    const double hS = s.origin.y;
    const double t = r.riseRate / s.riseRate + 1.0;
    C3DPoint from = r.origin;
    C3DPoint to = s.origin;
    if (LESS(hR, hS))
        from = Along(r.origin, r, (hS - hR) / r.riseRate);
    else if (!EQUAL(hR, hS))
        to = Along(s.origin, s, (hR - hS) / s.riseRate);
    return {from.x + (to.x - from.x) / t, 0.0, from.z + (to.z - from.z) / t};
}

C3DPoint FacingResult(const CRidgeLine& r, const CRidgeLine& s)
{
    // The rise rates count only when both rays are axes; otherwise the answer is the midpoint.
    if (!r.isAxis || !s.isAxis)
        return {(r.origin.x + s.origin.x) * 0.5, 0.0, (r.origin.z + s.origin.z) * 0.5};
    return MeetingOfFacingAxes(r, s);
}

// The cross product of the two unit directions, that is, the sine of the angle from r to s. It is
// zero for parallel rays.
double Denominator(const CRidgeLine& r, const CRidgeLine& s)
{
    return s.sinAngle * r.cosAngle - r.sinAngle * s.cosAngle;
}

// Directions have length 1, so the result is a distance in plan units, negative behind r's origin.
double ParameterAlongR(const CRidgeLine& r, const CRidgeLine& s, double den)
{
    return ((r.origin.z - s.origin.z) * s.cosAngle - (r.origin.x - s.origin.x) * s.sinAngle) / den;
}

// The answers both intersections share: rays from one point, rays that hold
// each other's origin, and collinear rays (none).
std::optional<C3DPoint> SharedIntersectionCases(const CRidgeLine& r, const CRidgeLine& s)
{
    if (r.origin == s.origin)
        return r.origin;
    const bool sHoldsR = s.IsPointOnRidgeLine(r.origin);
    const bool rHoldsS = r.IsPointOnRidgeLine(s.origin);
    if (sHoldsR && rHoldsS)
        return FacingResult(r, s);
    if (rHoldsS)
        return s.origin;
    if (sHoldsR)
        return r.origin;
    if (r.AreRidgeLinesColinear(s))
        return C3DPoint::Infinite();
    return std::nullopt;
}

}  // namespace

// False when the difference is NaN, which includes two infinities of the same sign. Being a
// tolerance, it does not chain: a may equal b and b equal c while a and c differ.
bool EQUAL(double a, double b)
{
    return a - b < kSkeletonEps && b - a < kSkeletonEps;
}

bool NOTEQUAL(double a, double b)
{
    return !EQUAL(a, b);
}

// Values within the tolerance are not less, so for finite numbers exactly one of LESS, EQUAL and
// GREATER holds.
bool LESS(double a, double b)
{
    return a < b && !EQUAL(a, b);
}

bool LESSEQUAL(double a, double b)
{
    return a < b || EQUAL(a, b);
}

bool GREATER(double a, double b)
{
    return a > b && !EQUAL(a, b);
}

bool GREATEREQUAL(double a, double b)
{
    return a > b || EQUAL(a, b);
}

// Brings the angle into the range from -pi up to, but not including, pi, within the tolerance.
// Values at or near pi become about -pi, so one direction has one number: 1.5 pi becomes -0.5 pi,
// and pi becomes -pi.
void NormalizeAngle(double& a)
{
    // Already inside and clear of both ends: the steps below would not move it.
    if (a > -kPi && a < kPi - 2.0 * kSkeletonEps)
        return;
    // Subtracting from infinity changes nothing, so the loop below would not end.
    if (!std::isfinite(a))
        return;
    // Far-off angles are brought near first so that the steps below stay few.
    if (std::abs(a) > 64.0 * kPi)
        a = std::fmod(a, 2.0 * kPi);
    for (;;) {
        while (a > kPi || EQUAL(a, kPi))
            a -= 2.0 * kPi;
        if (a < -kPi && !EQUAL(a, -kPi)) {
            a += 2.0 * kPi;
            continue;
        }
        return;
    }
}

bool AreAnglesSimilar(double a, double b)
{
    NormalizeAngle(a);
    NormalizeAngle(b);
    return LESS(a - b, kSkeletonEps) && LESS(b - a, kSkeletonEps);
}

// A plan distance: the heights in y play no part.
double C3DPoint::GetDistance(const C3DPoint& q) const
{
    return std::sqrt((x - q.x) * (x - q.x) + (z - q.z) * (z - q.z));
}

double C3DPoint::GetLength() const
{
    return std::sqrt(x * x + z * z);
}

// 0 points along +x and pi/2 along +z, while -x comes out as -pi after normalising.
double AngleOf(const C3DPoint& p, const C3DPoint& q)
{
    double a = std::atan2(q.z - p.z, q.x - p.x);
    NormalizeAngle(a);
    return a;
}

CRidgeLine::CRidgeLine(const C3DPoint& p, const C3DPoint& through, double raySlope, bool axis)
    : CRidgeLine(p, std::atan2(through.z - p.z, through.x - p.x), raySlope, axis)
{
}

CRidgeLine::CRidgeLine(const C3DPoint& p, double rayAngle, double raySlope, bool axis)
    : isAxis(axis), angle(rayAngle), slope(raySlope), origin(p)
{
    NormalizeAngle(angle);
    cosAngle = std::cos(angle);
    sinAngle = std::sin(angle);
    // Height gained per unit of plan distance, 1 at 45 degrees. The sign of the slope is dropped,
    // as GetAngleAxis can produce a negative one.
    riseRate = std::abs(std::tan(slope));
}

void CRidgeLine::SetSlope(double raySlope)
{
    slope = raySlope;
    riseRate = std::abs(std::tan(slope));
}

CRidgeLine CRidgeLine::GetOpaqueLine() const
{
    // The reverse direction needs no new cosine and sine.
    CRidgeLine opposite = *this;
    opposite.isAxis = true;
    opposite.angle = angle + kPi;
    NormalizeAngle(opposite.angle);
    opposite.cosAngle = -cosAngle;
    opposite.sinAngle = -sinAngle;
    return opposite;
}

bool CRidgeLine::IsPointOnRidgeLine(const C3DPoint& p) const
{
    if (p == origin)
        return true;
    // Most points are plainly off the ray: behind its origin, or more than
    // 1e-4 radians aside (twice the tolerance). Only the others need the angle.
    const double dx = p.x - origin.x;
    const double dz = p.z - origin.z;
    // The distance along the ray and the offset to its side. The limit is an angle, so the
    // permitted offset grows with distance: 0.01 at 100 units for this first check.
    const double along = dx * cosAngle + dz * sinAngle;
    const double aside = cosAngle * dz - sinAngle * dx;
    if (!(along > 0.0) || std::abs(aside) > 1e-4 * along)
        return false;
    return EQUAL(AngleOf(origin, p), angle);
}

// Measures to the endless line, not to the ray: for a ray from (0,0) along +x, the point (-5,3) is
// 3 away although it lies behind the origin.
double CRidgeLine::GetDistanceToPoint(const C3DPoint& p) const
{
    return std::abs(sinAngle * (p.x - origin.x) - cosAngle * (p.z - origin.z));
}

// Compares directions only, so parallel rays on separate lines also give true. For the
// intersections that is enough, since neither kind has a single crossing point.
bool CRidgeLine::AreRidgeLinesColinear(const CRidgeLine& s) const
{
    // Directions more than 1e-4 radians from parallel either way cannot be
    // equal within the tolerance.
    if (std::abs(s.sinAngle * cosAngle - sinAngle * s.cosAngle) > 1e-4)
        return false;
    if (EQUAL(s.angle, angle))
        return true;
    double opposite = angle + kPi;
    NormalizeAngle(opposite);
    return EQUAL(s.angle, opposite);
}

// Not symmetric: only this ray's own axis flag and slope are looked at, so swapping the two rays
// can change the answer.
bool CRidgeLine::DoRidgeLinesFaceOneAnother(const CRidgeLine& s) const
{
    return s.IsPointOnRidgeLine(origin) && IsPointOnRidgeLine(s.origin) && origin != s.origin
           && (!isAxis || EQUAL(slope, 0.0));
}

C3DPoint CRidgeLine::GetIntersection(const CRidgeLine& s) const
{
    if (const auto shared = SharedIntersectionCases(*this, s))
        return *shared;
    const double den = Denominator(*this, s);
    if (EQUAL(den, 0.0))
        return C3DPoint::Infinite();
    const double tR = ParameterAlongR(*this, s, den);
    if (!EQUAL(tR, 0.0) && LESS(tR, 0.0))
        return C3DPoint::Infinite();
    // The signs are turned round here, so a positive value means the crossing lies behind s. For
    // this ray from (0,0) along +x and s along +z, an s starting at (5,-5) gives -5 and the
    // crossing (5,0); starting at (5,5) gives 5 and no crossing.
    const double tS = ((s.origin.z - origin.z) * cosAngle - (s.origin.x - origin.x) * sinAngle) / den;
    if (GREATER(tS, 0.0))
        return C3DPoint::Infinite();
    return Along(origin, *this, tR);
}

// Unlike GetIntersection it does not ask on which side of the origins the crossing lies, so the
// point may be behind either ray.
C3DPoint CRidgeLine::GetAnyIntersection(const CRidgeLine& s) const
{
    if (const auto shared = SharedIntersectionCases(*this, s))
        return *shared;
    // Within the tolerance two rays can be back to back without counting as parallel.
    if (GetOpaqueLine().IsPointOnRidgeLine(s.origin) && s.GetOpaqueLine().IsPointOnRidgeLine(origin))
        return FacingResult(*this, s);
    const double den = Denominator(*this, s);
    if (EQUAL(den, 0.0))
        return C3DPoint::Infinite();
    return Along(origin, *this, ParameterAlongR(*this, s, den));
}

CRidgeLine CRidgeLine::GetAngleAxis(const C3DPoint& b, const C3DPoint& a, double prevSlope, const C3DPoint& c,
                                    double nextSlope)
{
    double a1 = AngleOf(b, a);
    const double a2 = AngleOf(b, c);
    const double k = std::abs(std::tan(prevSlope));
    // Finds the direction from b in which the planes over both edges are equally high. For edges
    // 90 degrees apart, equal slopes give atan(1 / 1) = 45 degrees; rise rates of 1 and 0.5 give
    // atan(1 / 2), about 26.6 degrees, nearer the steeper edge.
    const double th = std::atan(std::sin(a2 - a1) / (k / std::abs(std::tan(nextSlope)) + std::cos(a2 - a1)));
    double ang = th + a1;
    const double slope = std::atan(std::sin(th) * k);
    NormalizeAngle(ang);
    // Turn the axis into the sector that runs from a1 up to a2.
    if (GREATER(a1, a2))
        a1 -= 2.0 * kPi;
    if (GREATER(ang, a2))
        ang -= 2.0 * kPi;
    // The arctangent cannot tell the two halves of the line apart. With equal slopes, a1 = 90 and
    // a2 = 0 degrees, the angle starts at 45, a1 becomes -270 and the angle -315; that lies before
    // a1, so half a turn is added, giving -135, the middle of the sector.
    if (GREATER(a2 - ang, a2 - a1))
        ang += kPi;
    return CRidgeLine(b, ang, slope, true);
}

// Counts the edges met going towards +x; an odd number means inside. Border points are split: in a
// square from 0 to 10, (10,5) counts as inside and (0,5) as outside.
bool IsPointInside2DPanelRegion(const VertexPoint& p, const VertexPoint* polygon, long count)
{
    if (!polygon || count <= 2)
        return false;
    bool inside = false;
    auto crosses = [&p](const VertexPoint& a, const VertexPoint& b) {
        const float xi = a.x, zi = a.z, xj = b.x, zj = b.z;
        // Leaving out the lower end of each edge makes a corner shared by two edges count once
        // where the outline passes through it. Level edges are skipped, which also keeps the
        // division below from dividing by zero.
        if (!(p.z > std::min(zi, zj) && p.z <= std::max(zi, zj) && p.x <= std::max(xi, xj) && zi != zj))
            return false;
        if (xi == xj)
            return true;
        const float crossing = (p.z - zi) * (xj - xi) / (zj - zi) + xi;
        return p.x <= crossing;
    };
    for (long i = 1; i < count; ++i)
        if (crosses(polygon[i - 1], polygon[i]))
            inside = !inside;
    // The edge from the last point back to the first is not stored, so it is tested separately.
    if (crosses(polygon[count - 1], polygon[0]))
        inside = !inside;
    return inside;
}
