/*
 * Replaces curved boundary edges with short straight steps. FlattenBulgeLoop walks the vertices of
 * a loop and, where a segment is not straight, has AppendArcPoints sample its arc into a scratch
 * list. Samples are then merged between the vertices of the outline.
 */
#include "platform/cadkit/hatch_outline.h"

#include <algorithm>
#include <cmath>

namespace cadkit {

// Points along a circular or elliptical edge, both ends included.
void AppendArcPoints(std::vector<Point2d>& out, const Point2d& center, const Vector2d& major, double ratio,
                     double start, double end, bool ccw)
{
    if (!ccw) {
        // Clockwise edges keep 360° minus their angles.
        start = -start;
        end = -end;
    }
    // Equal angles, or angles a full turn apart, leave 0 here and come out as the whole circle.
    // Counter-clockwise from 350° to 10° gives −340°, which becomes 20°.
    double sweep = std::fmod(end - start, 2 * kPi);
    if (!std::isfinite(sweep))
        sweep = 0;  // angles too large to subtract: the whole circle
    if (ccw && sweep <= 0)
        sweep += 2 * kPi;
    else if (!ccw && sweep >= 0)
        sweep -= 2 * kPi;
    // Steps of at most 10° and no fewer than four: a 95° sweep takes 10 steps and appends 11
    // points.
    int steps = std::max(4, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 18))));
    Vector2d minor{-major.y * ratio, major.x * ratio};
    for (int i = 0; i <= steps; ++i) {
        double t = start + sweep * i / steps;
        out.push_back({center.x + major.x * std::cos(t) + minor.x * std::sin(t),
                       center.y + major.y * std::cos(t) + minor.y * std::sin(t)});
    }
}

std::vector<Point2d> FlattenBulgeLoop(const std::vector<std::pair<Point2d, double>>& vertices)
{
    std::vector<Point2d> points;
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        points.push_back(vertices[v].first);
        double bulge = vertices[v].second;
        // The last vertex wraps to the first, so its bulge belongs to the closing segment.
        const Point2d& next = vertices[(v + 1) % vertices.size()].first;
        BulgeArc a = ArcFromBulge(vertices[v].first, next, bulge);
        if (!a.straight()) {
            std::vector<Point2d> arc;
            AppendArcPoints(arc, a.center, {a.radius, 0}, 1, bulge > 0 ? a.startAngle : a.endAngle,
                            bulge > 0 ? a.endAngle : a.startAngle, bulge > 0);
            if (arc.size() > 2)
                points.insert(points.end(), arc.begin() + 1, arc.end() - 1);
        }
    }
    return points;
}

}  // namespace cadkit
