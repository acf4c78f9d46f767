#pragma once
// What an R12 file cannot hold, in the entities it has: curves as points
// along them within a tolerance, a hatch's fill as straight lines between
// its boundaries. Also the cubic through a spline's fit points, for files
// that give a spline by those alone.

#include "platform/cadkit/database.h"
#include "platform/cadkit/geometry.h"

#include <memory>
#include <utility>
#include <vector>

namespace cadkit {

class Entity;

// The kinds an R12 file has no entity for: ellipses, splines, multiline
// texts and hatches.
bool NeedsR12StandIn(ObjectType type);

// The R12 entities that stand in for one of those kinds, on its layer with
// its linetype and colour: a curve as a polyline (2D when it lies at one z,
// 3D otherwise), a multiline text as one TEXT a line, laid out as the kit
// draws it, a hatch as its boundaries and fill lines at 45 degrees, close
// for a solid fill. False, with `why`, for one that cannot be drawn.
bool R12StandIns(const Entity& entity, std::vector<std::unique_ptr<Entity>>& out, const char*& why);

// The chord tolerance for a curve of the given size: a thousandth of it.
double ChordTolerance(double size);

// Points along `curve` from `start` to `end` (its parameters), both ends
// included, no chord further than `tolerance` from the curve.
std::vector<Point3d> CurvePoints(const Curve3d& curve, double start, double end, double tolerance);

// Lines at `angle` (radians), `spacing` apart, covering the inside of the
// loops (even-odd: a loop inside another is a hole).
std::vector<std::pair<Point2d, Point2d>> FillLines(const std::vector<std::vector<Point2d>>& loops, double angle,
                                                   double spacing);

// The C2 cubic through the points, chord-length spaced, as a B-spline of
// Bézier pieces; an end tangent of length 0 is estimated from the parabola
// through the three points at that end. Fewer than two points give no curve.
NurbCurve3d CubicThrough(const std::vector<Point3d>& points, Vector3d startTangent, Vector3d endTangent);

}  // namespace cadkit
