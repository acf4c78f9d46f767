/*
 * Decides which parts of the roof sections get a panel and passes them to an installed drawer.
 * Gable triangles are folded into their neighbours first; then each visible section is drawn
 * whole, hidden because the floor above covers it, or cut against that floor's outlines and drawn
 * piece by piece. Clipping works in a plane where the plan z becomes the clipper's y. Pieces own
 * their point arrays only until they are drawn, and meanwhile borrow the outline of the section
 * they came from, which must stay alive that long.
 */
#include "tools/tegulo/roof/roof_trimming.h"

#include "platform/polygon_clipper.h"
#include "tools/tegulo/roof/skeleton_geometry.h"

#include <algorithm>
#include <deque>
#include <new>

namespace {

// A local static is constructed on first use, so the drawer can be installed at any point of
// start-up.
RoofPanelDrawer& Drawer()
{
    static RoofPanelDrawer drawer;
    return drawer;
}

std::vector<ClipVertex> ContourOf(const VertexPoint* points, long count)
{
    std::vector<ClipVertex> contour;
    contour.reserve(static_cast<size_t>(std::max(count, 0L)));
    for (long i = 0; i < count; ++i)
        contour.push_back({points[i].x, points[i].z});
    return contour;
}

// Twice the signed area of the triangle a, b, c: its sign tells on which side of the line a-b the
// point c lies. For a (0,0) and b (10,0), the point (5,5) gives 50 and (5,-5) gives -50.
double Orientation(double ax, double az, double bx, double bz, double cx, double cz)
{
    return (bx - ax) * (cz - az) - (bz - az) * (cx - ax);
}

// Whether the segments cross each other at one point inside both.
bool SegmentsCross(const VertexPoint& a, const VertexPoint& b, const VertexPoint& c, const VertexPoint& d)
{
    const double o1 = Orientation(a.x, a.z, b.x, b.z, c.x, c.z);
    const double o2 = Orientation(a.x, a.z, b.x, b.z, d.x, d.z);
    const double o3 = Orientation(c.x, c.z, d.x, d.z, a.x, a.z);
    const double o4 = Orientation(c.x, c.z, d.x, d.z, b.x, b.z);
    // Both signs must be strictly opposite. Segments that only touch, share an end or run along
    // each other give a zero and do not count, so a section edge lying on a region's border is no
    // crossing.
    return ((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0));
}

// The remainder closes both outlines by joining the last point to the first.
bool OutlinesCross(const VertexPoint* a, long aCount, const VertexPoint* b, long bCount)
{
    for (long i = 0; i < aCount; ++i)
        for (long j = 0; j < bCount; ++j)
            if (SegmentsCross(a[i], a[(i + 1) % aCount], b[j], b[(j + 1) % bCount]))
                return true;
    return false;
}

// One outer contour with the holes inside it.
using ClipPiece = ClipPolygon;

// A hole joins the outer contour most recently added, so this relies on the clipper listing holes
// after the contour that encloses them. In each piece, contour 0 is therefore the outer one and
// the rest are holes.
void AppendPieces(const ClipPolygon& result, std::deque<ClipPiece>& pieces)
{
    for (const ClipContour& contour : result.contours) {
        if (!contour.hole)
            pieces.emplace_back();
        if (!pieces.empty())
            pieces.back().contours.push_back(contour);
    }
}

ClipPolygon Rectangle(double left, double bottom, double right, double top)
{
    ClipPolygon rectangle;
    AddClipContour(rectangle, {{left, bottom}, {right, bottom}, {right, top}, {left, top}}, false);
    return rectangle;
}

// A panel cannot have a hole: a piece that encloses part of the floor above is
// cut through each hole until every piece is a plain outline.
std::vector<ClipContour> HoleFreeContours(const ClipPolygon& difference)
{
    std::deque<ClipPiece> work;
    AppendPieces(difference, work);
    std::vector<ClipContour> contours;
    // Each cut opens at least one hole; the bound only guards against a hole
    // too thin for the clipper's resolution to open.
    int cutsLeft = 256;
    while (!work.empty()) {
        ClipPiece piece = std::move(work.front());
        work.pop_front();
        if (piece.contours.size() == 1) {
            contours.push_back(std::move(piece.contours.front()));
            continue;
        }
        // Once the 256 cuts are used up, a piece that still has holes is left out, while plain
        // pieces in the queue still get through.
        if (cutsLeft-- <= 0)
            continue;
        const std::vector<ClipVertex>& hole = piece.contours[1].vertices;
        const std::vector<ClipVertex>& outer = piece.contours[0].vertices;
        auto byX = [](const ClipVertex& p, const ClipVertex& q) { return p.x < q.x; };
        auto byY = [](const ClipVertex& p, const ClipVertex& q) { return p.y < q.y; };
        // Cuts upright through the middle of the first hole, which turns the hole into a notch in
        // each half. With an outer contour from x 0 to 20 and a hole from 8 to 12, the cut is at
        // 10 and the rectangles span -1 to 10 and 10 to 21.
        const double cut = (std::min_element(hole.begin(), hole.end(), byX)->x
                            + std::max_element(hole.begin(), hole.end(), byX)->x)
                           * 0.5;
        // The margin of 1 keeps the rectangles' other sides clear of the piece, so that only the
        // cut itself divides it.
        const double left = std::min_element(outer.begin(), outer.end(), byX)->x - 1.0;
        const double right = std::max_element(outer.begin(), outer.end(), byX)->x + 1.0;
        const double bottom = std::min_element(outer.begin(), outer.end(), byY)->y - 1.0;
        const double top = std::max_element(outer.begin(), outer.end(), byY)->y + 1.0;
        // The halves go back into the queue, since either may still hold further holes.
        AppendPieces(ClipPolygons(ClipOperation::Intersection, piece, Rectangle(left, bottom, cut, top)), work);
        AppendPieces(ClipPolygons(ClipOperation::Intersection, piece, Rectangle(cut, bottom, right, top)), work);
    }
    return contours;
}

void ReleasePieces(std::vector<RoofSection>& pieces)
{
    for (RoofSection& piece : pieces)
        delete[] piece.points;
    pieces.clear();
}

}  // namespace

void SetRoofPanelDrawer(RoofPanelDrawer drawer)
{
    Drawer() = std::move(drawer);
}

void DrawRoofPlaneForSection(RoofSection& section)
{
    if (!section.drawPanel || !section.points || section.pointCount <= 0)
        return;
    // Calling an empty std::function would throw, so without a drawer the section is skipped.
    if (Drawer())
        Drawer()(section);
}

void AdjustSectionsForGables(std::vector<RoofSection>& sections)
{
    const size_t n = sections.size();
    for (size_t i = 0; i < n; ++i) {
        RoofSection& gable = sections[i];
        if (gable.shapeCode != kGableShapeCode || gable.pointCount != 3 || !gable.points)
            continue;
        // Points 0 and 2 of the triangle are the ends of its eave and point 1 is the apex. An eave
        // from (0,0) to (0,20) with its apex at (10,10) gives (0,10), which carries the ridge out
        // to the gable wall.
        const float mx = (gable.points[0].x + gable.points[2].x) * 0.5f;
        const float mz = (gable.points[0].z + gable.points[2].z) * 0.5f;
        gable.drawPanel = false;
        RoofSection& previous = sections[i == 0 ? n - 1 : i - 1];
        RoofSection& next = sections[(i + 1) % n];
        // With more than three points, index 1 and index pointCount - 2 are different points. A
        // four-point section between two gables thus has point 1 moved by one and point 2 by the
        // other.
        if (previous.pointCount > 3 && next.pointCount > 3 && previous.points && next.points) {
            next.points[1].x = mx;
            next.points[1].z = mz;
            previous.points[previous.pointCount - 2].x = mx;
            previous.points[previous.pointCount - 2].z = mz;
        }
    }
}

// A section that lies in only one of two regions gives false. That does no harm: it goes on to
// clipping, where the difference leaves nothing of it to draw.
bool IsPanelCompletelyCovered(RoofSection& section, std::vector<WallBoundary> regions)
{
    if (!section.points || section.pointCount <= 0 || regions.empty())
        return true;
    for (const WallBoundary& region : regions) {
        if (!region.points)
            break;
        for (long i = 0; i < section.pointCount; ++i)
            if (!IsPointInside2DPanelRegion(section.points[i], region.points, region.count))
                return false;
        // Corners inside are not enough for a region with a notch: an edge
        // that runs out through it leaves part of the panel uncovered.
        if (OutlinesCross(section.points, section.pointCount, region.points, region.count))
            return false;
    }
    return true;
}

// The pieces list should come in empty, because everything on it is drawn and released at the end.
// Every region needs points, which holds for the lists filled by AddRegionToWallRegionList.
void ClippingEngine(RoofSection* section, std::vector<RoofSection>& pieces, std::vector<WallBoundary>& regions)
{
    if (!section || regions.empty())
        return;
    ClipPolygon subject;
    AddClipContour(subject, ContourOf(section->points, section->pointCount), false);
    ClipPolygon clip;
    for (const WallBoundary& region : regions) {
        if (!region.points || region.count <= 0)
            return;
        AddClipContour(clip, ContourOf(region.points, region.count), false);
    }
    if (!clip.contours.empty()) {
        ClipPolygon result = ClipPolygons(ClipOperation::Difference, subject, clip);
        for (const ClipContour& contour : HoleFreeContours(result)) {
            // The copy brings along the eave, pitch and base elevation. The drawer lowers the base
            // in the section it receives, so separate copies keep that from adding up over several
            // pieces.
            RoofSection piece = *section;
            piece.unclippedPoints = section->points;
            piece.unclippedCount = section->pointCount;
            piece.pointCount = static_cast<long>(contour.vertices.size());
            piece.points = new (std::nothrow) VertexPoint[contour.vertices.size()];
            if (!piece.points) {
                // One failed allocation gives up the whole section: the pieces made so far are
                // released undrawn.
                ReleasePieces(pieces);
                return;
            }
            for (size_t k = 0; k < contour.vertices.size(); ++k) {
                piece.points[k].x = static_cast<float>(contour.vertices[k].x);
                piece.points[k].z = static_cast<float>(contour.vertices[k].y);
            }
            pieces.push_back(piece);
        }
        FreeClipPolygon(result);
    }
    for (RoofSection& piece : pieces)
        DrawRoofPlaneForSection(piece);
    ReleasePieces(pieces);
}

// The regions arrive as a copy of the list, but their point arrays remain the caller's and are not
// released here.
void TrimRoofPanels(std::vector<RoofSection>& sections, std::vector<WallBoundary> regions)
{
    if (regions.empty()) {
        for (RoofSection& section : sections)
            DrawRoofPlaneForSection(section);
        return;
    }
    std::vector<RoofSection> pieces;
    for (RoofSection& section : sections) {
        // Hidden gables stop here. In the branch without regions, DrawRoofPlaneForSection makes
        // the same check.
        if (!section.drawPanel)
            continue;
        if (IsPanelCompletelyCovered(section, regions))
            section.drawPanel = false;
        else
            ClippingEngine(&section, pieces, regions);
    }
}
