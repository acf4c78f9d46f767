#pragma once
// Polygon clipping in plan coordinates, over the Clipper library.
//
// The one clipper of the suite: every caller that subtracts, intersects or
// joins plan polygons goes through these three operations. Coordinates are
// doubles; Clipper works on integers, so every coordinate is rounded to a
// thousandth of a world unit (three decimals) on the way in and comes back at
// that resolution. The contours of one polygon are filled as a union
// (non-zero winding): overlapping contours of the clip polygon all subtract,
// whatever their direction.

#include <vector>

struct ClipVertex {
    double x = 0.0;
    double y = 0.0;
};

struct ClipContour {
    std::vector<ClipVertex> vertices;
    bool hole = false;
};

// A set of contours. A clip result lists every outer contour followed by the
// holes that lie directly inside it.
struct ClipPolygon {
    std::vector<ClipContour> contours;
};

enum class ClipOperation { Difference, Intersection, Union, Xor };

// Appends a contour; a contour of fewer than three vertices is still kept and
// simply encloses nothing.
void AddClipContour(ClipPolygon& polygon, const std::vector<ClipVertex>& vertices, bool hole);

// subject <operation> clip. Difference is subject minus clip.
ClipPolygon ClipPolygons(ClipOperation operation, const ClipPolygon& subject, const ClipPolygon& clip);

// Drops every contour.
void FreeClipPolygon(ClipPolygon& polygon);

// The resolution that clipping keeps: coordinates are multiples of this.
constexpr double kClipResolution = 0.001;
