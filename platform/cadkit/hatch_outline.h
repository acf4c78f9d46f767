#pragma once
// Hatch boundaries are kept as outlines: the readers of both formats flatten
// their curved edges with these.

#include "platform/cadkit/geometry.h"

#include <utility>
#include <vector>

namespace cadkit {

// Points along a circular or elliptical edge, both ends included; angles in
// radians, `ratio` the minor axis over the major one.
void AppendArcPoints(std::vector<Point2d>& out, const Point2d& center, const Vector2d& major, double ratio,
                     double start, double end, bool ccw);

// The outline of a closed loop of vertices, each with the bulge of the
// segment that starts at it.
std::vector<Point2d> FlattenBulgeLoop(const std::vector<std::pair<Point2d, double>>& vertices);

}  // namespace cadkit
