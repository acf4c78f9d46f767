#include "platform/polygon_clipper.h"

#include <polyclipping/clipper.hpp>

#include <cmath>

namespace {

constexpr double kScale = 1.0 / kClipResolution;
// Clipper refuses coordinates beyond this range; a plan never comes near it.
constexpr double kLimit = 4.0e15;

ClipperLib::cInt ToInt(double value)
{
    const double scaled = std::round(value * kScale);
    if (!(scaled < kLimit))
        return static_cast<ClipperLib::cInt>(scaled > 0 ? kLimit : 0);
    if (!(scaled > -kLimit))
        return static_cast<ClipperLib::cInt>(-kLimit);
    return static_cast<ClipperLib::cInt>(scaled);
}

ClipperLib::Paths ToPaths(const ClipPolygon& polygon)
{
    ClipperLib::Paths paths;
    paths.reserve(polygon.contours.size());
    for (const ClipContour& contour : polygon.contours) {
        ClipperLib::Path path;
        path.reserve(contour.vertices.size());
        for (const ClipVertex& v : contour.vertices)
            path.emplace_back(ToInt(v.x), ToInt(v.y));
        // Under the non-zero rule a hole subtracts only when it runs against its outer contour.
        if (ClipperLib::Orientation(path) == contour.hole)
            ClipperLib::ReversePath(path);
        paths.push_back(std::move(path));
    }
    return paths;
}

ClipContour FromPath(const ClipperLib::Path& path, bool hole)
{
    ClipContour contour;
    contour.hole = hole;
    contour.vertices.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path)
        contour.vertices.push_back({static_cast<double>(p.X) / kScale, static_cast<double>(p.Y) / kScale});
    return contour;
}

// Outer contours each followed by their own holes; islands inside holes come
// after as outer contours of their own.
void CollectOuter(const ClipperLib::PolyNode& node, ClipPolygon& result)
{
    for (const ClipperLib::PolyNode* outer : node.Childs) {
        result.contours.push_back(FromPath(outer->Contour, false));
        for (const ClipperLib::PolyNode* hole : outer->Childs)
            result.contours.push_back(FromPath(hole->Contour, true));
    }
    for (const ClipperLib::PolyNode* outer : node.Childs)
        for (const ClipperLib::PolyNode* hole : outer->Childs)
            CollectOuter(*hole, result);
}

ClipperLib::ClipType ToClipType(ClipOperation operation)
{
    switch (operation) {
    case ClipOperation::Difference: return ClipperLib::ctDifference;
    case ClipOperation::Intersection: return ClipperLib::ctIntersection;
    case ClipOperation::Union: return ClipperLib::ctUnion;
    case ClipOperation::Xor: return ClipperLib::ctXor;
    }
    return ClipperLib::ctDifference;
}

}  // namespace

void AddClipContour(ClipPolygon& polygon, const std::vector<ClipVertex>& vertices, bool hole)
{
    polygon.contours.push_back({vertices, hole});
}

ClipPolygon ClipPolygons(ClipOperation operation, const ClipPolygon& subject, const ClipPolygon& clip)
{
    ClipPolygon result;
    // Clipper reports a coordinate out of its range by an exception; ToInt's
    // clamping keeps every coordinate inside it, and the catch keeps the
    // library's exceptions from crossing into code that raises none.
    try {
        ClipperLib::Clipper clipper;
        // AddPaths skips degenerate contours itself.
        clipper.AddPaths(ToPaths(subject), ClipperLib::ptSubject, true);
        clipper.AddPaths(ToPaths(clip), ClipperLib::ptClip, true);
        ClipperLib::PolyTree tree;
        if (clipper.Execute(ToClipType(operation), tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
            CollectOuter(tree, result);
    } catch (...) {
        result.contours.clear();
    }
    return result;
}

void FreeClipPolygon(ClipPolygon& polygon)
{
    polygon.contours.clear();
    polygon.contours.shrink_to_fit();
}
