#pragma once
// Points, vectors, matrices and the curves that entities hand to a drawing
// sink. Everything is in double precision; points compare within one
// tolerance, Tol::equalPoint.

#include <array>
#include <utility>
#include <vector>

namespace cadkit {

constexpr double kPi = 3.14159265358979323846;

struct Tol {
    static constexpr double equalPoint = 1e-10;
    static constexpr double equalVector = 1e-10;
};

struct Vector2d {
    double x = 0, y = 0;
    // Angle from the x axis, counter-clockwise, in [0, 2π).
    double angle() const;
    double length() const;
};

struct Point2d {
    double x = 0, y = 0;
    bool isEqualTo(const Point2d& other, double tol = Tol::equalPoint) const;
    Vector2d operator-(const Point2d& o) const { return {x - o.x, y - o.y}; }
    friend bool operator==(const Point2d&, const Point2d&) = default;
};

struct Matrix3d;

struct Vector3d {
    double x = 0, y = 0, z = 0;
    static const Vector3d kXAxis, kYAxis, kZAxis;
    double length() const;
    Vector3d normal() const;  // unit length; the zero vector stays zero
    Vector3d crossProduct(const Vector3d& o) const;
    double dotProduct(const Vector3d& o) const;
    bool isEqualTo(const Vector3d& o, double tol = Tol::equalVector) const;
    Vector3d& transformBy(const Matrix3d& m);  // no translation
    Vector3d operator+(const Vector3d& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3d operator-(const Vector3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    Vector3d operator-() const { return {-x, -y, -z}; }
    Vector2d convert2d() const { return {x, y}; }
    friend bool operator==(const Vector3d&, const Vector3d&) = default;
};

struct Point3d {
    double x = 0, y = 0, z = 0;
    bool isEqualTo(const Point3d& other, double tol = Tol::equalPoint) const;
    Point3d& transformBy(const Matrix3d& m);
    Vector3d operator-(const Point3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Point3d operator+(const Vector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    Point3d operator-(const Vector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vector3d asVector() const { return {x, y, z}; }
    friend bool operator==(const Point3d&, const Point3d&) = default;
};

// Row-major 4×4 affine matrix acting on column vectors.
struct Matrix3d {
    std::array<std::array<double, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    static const Matrix3d kIdentity;

    static Matrix3d translation(const Vector3d& v);
    static Matrix3d scaling(double sx, double sy, double sz);
    static Matrix3d rotation(double angle, const Vector3d& axis);
    // The plane coordinate system of a normal (the arbitrary-axis rule of the
    // drawing files): columns are its x, y and z axes.
    static Matrix3d planeToWorld(const Vector3d& normal);
    // World to the plane of `normal`; its inverse maps plane coordinates back.
    Matrix3d& setToWorldToPlane(const Vector3d& normal);
    Matrix3d inverse() const;  // the identity for a singular matrix
    Matrix3d operator*(const Matrix3d& o) const;
    bool isEqualTo(const Matrix3d& o, double tol = Tol::equalPoint) const;
};

// The x axis of a plane with the given normal, by the arbitrary-axis rule.
Vector3d ArbitraryXAxis(const Vector3d& normal);

struct Extents3d {
    Point3d minPoint{1e20, 1e20, 1e20}, maxPoint{-1e20, -1e20, -1e20};
    bool isValid() const { return minPoint.x <= maxPoint.x; }
    void addPoint(const Point3d& p);
};

class Curve3d {
public:
    virtual ~Curve3d() = default;
    virtual Point3d evalPoint(double param) const = 0;
    // [start, end] of the parameter; bounded is false for an open-ended curve.
    virtual void getInterval(double& start, double& end, bool& bounded) const = 0;
};

// A circular arc about `normal`, its angles measured from `refVec`.
class CircArc3d : public Curve3d {
public:
    CircArc3d() = default;
    CircArc3d(const Point3d& center, const Vector3d& normal, const Vector3d& refVec, double radius,
              double startAngle, double endAngle);
    // Through three points; a degenerate triple gives radius 0.
    CircArc3d(const Point3d& start, const Point3d& point, const Point3d& end);

    const Point3d& center() const { return center_; }
    const Vector3d& normal() const { return normal_; }
    const Vector3d& refVec() const { return refVec_; }
    double radius() const { return radius_; }
    double startAng() const { return start_; }
    double endAng() const { return end_; }
    void setAngles(double start, double end) { start_ = start; end_ = end; }
    Point3d startPoint() const { return evalPoint(start_); }
    Point3d endPoint() const { return evalPoint(end_); }
    CircArc3d& transformBy(const Matrix3d& m);

    Point3d evalPoint(double angle) const override;
    void getInterval(double& start, double& end, bool& bounded) const override;

private:
    Point3d center_;
    Vector3d normal_{0, 0, 1}, refVec_{1, 0, 0};
    double radius_ = 0, start_ = 0, end_ = 2 * kPi;
};

// An elliptical arc: centre, major and minor axes (full lengths carried by the
// vectors), parameters in radians.
class EllipArc3d : public Curve3d {
public:
    EllipArc3d() = default;
    EllipArc3d(const Point3d& center, const Vector3d& majorAxis, const Vector3d& minorAxis, double startParam,
               double endParam);
    const Point3d& center() const { return center_; }
    const Vector3d& majorAxis() const { return major_; }
    const Vector3d& minorAxis() const { return minor_; }
    double startAng() const { return start_; }
    double endAng() const { return end_; }
    EllipArc3d& transformBy(const Matrix3d& m);
    Point3d evalPoint(double param) const override;
    void getInterval(double& start, double& end, bool& bounded) const override;

private:
    Point3d center_;
    Vector3d major_{1, 0, 0}, minor_{0, 1, 0};
    double start_ = 0, end_ = 2 * kPi;
};

// A non-uniform rational B-spline; weights empty for a non-rational curve.
class NurbCurve3d : public Curve3d {
public:
    NurbCurve3d() = default;
    NurbCurve3d(int degree, std::vector<double> knots, std::vector<Point3d> controlPoints,
                std::vector<double> weights = {});
    int degree() const { return degree_; }
    int numKnots() const { return static_cast<int>(knots_.size()); }
    int numControlPoints() const { return static_cast<int>(points_.size()); }
    const std::vector<double>& knots() const { return knots_; }
    const std::vector<Point3d>& controlPoints() const { return points_; }
    NurbCurve3d& transformBy(const Matrix3d& m);
    Point3d evalPoint(double param) const override;
    // The knots from the degree-th to the (count − degree − 1)-th; unbounded
    // when the knot vector is too short to define the curve.
    void getInterval(double& start, double& end, bool& bounded) const override;

private:
    int degree_ = 0;
    std::vector<double> knots_;
    std::vector<Point3d> points_;
    std::vector<double> weights_;
};

// The arc that `bulge` (tan of a quarter of the included angle, positive for
// counter-clockwise) describes between two points:
// its centre, radius and start and end angles, counter-clockwise.
struct BulgeArc {
    Point2d center;
    double radius = 0, startAngle = 0, endAngle = 0;
    // A zero bulge, two equal points, or a bulge too small (or not a number)
    // for an arc of finite centre and radius: the segment is a straight line.
    bool straight() const { return radius == 0; }
};
BulgeArc ArcFromBulge(const Point2d& from, const Point2d& to, double bulge);

}  // namespace cadkit
