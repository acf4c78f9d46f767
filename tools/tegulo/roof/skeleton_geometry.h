#pragma once
// The geometry kernel of the roof skeleton: points whose plan coordinates are
// x and z and whose y is a height, edges that carry a slope, and rising rays.
//
// Every decision of the skeleton goes through the comparisons below with one
// tolerance, so that lengths, heights and angles that differ by less than it
// are treated alike everywhere. A point whose x and z are the largest finite
// double stands for "no point" (no intersection).

#include <limits>

struct VertexPoint;

constexpr double kSkeletonEps = 5e-5;
constexpr double kInfinite = std::numeric_limits<double>::max();

// All false for a value that is not a number, except NOTEQUAL.
bool EQUAL(double a, double b);
bool NOTEQUAL(double a, double b);
bool LESS(double a, double b);
bool LESSEQUAL(double a, double b);
bool GREATER(double a, double b);
bool GREATEREQUAL(double a, double b);

// Into [-pi - eps, pi - eps): an angle within the tolerance of pi comes out near -pi.
void NormalizeAngle(double& a);
// True only when both normalised angles are equal to within rounding, not within the tolerance.
bool AreAnglesSimilar(double a, double b);

struct C3DPoint {
    double x = 0.0;
    double y = 0.0;  // height
    double z = 0.0;

    C3DPoint() = default;
    C3DPoint(double px, double py, double pz) : x(px), y(py), z(pz) {}

    // Plan positions only; heights are not compared.
    bool operator==(const C3DPoint& q) const { return x == q.x && z == q.z; }
    bool operator!=(const C3DPoint& q) const { return !(*this == q); }
    double GetDistance(const C3DPoint& q) const;
    double GetLength() const;
    double GetDotProduct(const C3DPoint& q) const { return x * q.x + z * q.z; }
    double GetCrossProduct(const C3DPoint& q) const { return x * q.z - z * q.x; }
    // Keeps this point's height.
    C3DPoint operator-(const C3DPoint& q) const { return {x - q.x, y, z - q.z}; }
    C3DPoint operator*(double d) const { return {d * x, y, d * z}; }
    bool IsInfiniteXZ() const { return x == kInfinite && z == kInfinite; }

    static C3DPoint Infinite() { return {kInfinite, kInfinite, kInfinite}; }
};

// One corner of a contour and the slope of the roof plane rising from the
// edge that starts at it.
struct CEdge {
    double slope = 0.0;
    C3DPoint point;

    CEdge() = default;
    CEdge(double x, double y, double z, double edgeSlope) : slope(edgeSlope), point(x, y, z) {}
    bool operator==(const CEdge& e) const { return point == e.point; }
};

struct CSegment {
    C3DPoint start;
    C3DPoint end;

    CSegment() = default;
    CSegment(const C3DPoint& a, const C3DPoint& b) : start(a), end(b) {}
    CSegment(double x1, double z1, double x2, double z2) : start(x1, 0.0, z1), end(x2, 0.0, z2) {}
};

// A ray in the plan that may rise: its height grows by tan(slope) per unit of
// plan distance from the origin. Edge rays have isAxis off.
struct CRidgeLine {
    bool isAxis = false;
    double angle = 0.0;
    double slope = -1.0;
    C3DPoint origin;
    // cos and sin of angle, kept with it: the skeleton asks for them far more
    // often than the angle changes.
    double cosAngle = 1.0;
    double sinAngle = 0.0;
    // abs(tan(slope)), kept with the slope for the same reason; change the
    // slope through SetSlope.
    double riseRate = 1.5574077246549023;

    CRidgeLine() = default;
    CRidgeLine(const C3DPoint& p, const C3DPoint& through, double raySlope, bool axis);
    CRidgeLine(const C3DPoint& p, double rayAngle, double raySlope, bool axis);

    void SetSlope(double raySlope);
    CRidgeLine GetOpaqueLine() const;
    bool IsPointOnRidgeLine(const C3DPoint& p) const;
    double GetDistanceToPoint(const C3DPoint& p) const;
    bool AreRidgeLinesColinear(const CRidgeLine& s) const;
    bool DoRidgeLinesFaceOneAnother(const CRidgeLine& s) const;
    // Where the two rays meet, or the infinite point.
    C3DPoint GetIntersection(const CRidgeLine& s) const;
    // Where the two lines meet, or the infinite point.
    C3DPoint GetAnyIntersection(const CRidgeLine& s) const;

    // The weighted bisector at corner b between the edge toward a (slope
    // prevSlope) and the edge toward c (slope nextSlope).
    static CRidgeLine GetAngleAxis(const C3DPoint& b, const C3DPoint& a, double prevSlope, const C3DPoint& c,
                                   double nextSlope);
};

// Angle of the direction from p to q, normalised.
double AngleOf(const C3DPoint& p, const C3DPoint& q);

// Whether p lies inside the closed polygon, in x and z, in single precision.
bool IsPointInside2DPanelRegion(const VertexPoint& p, const VertexPoint* polygon, long count);
