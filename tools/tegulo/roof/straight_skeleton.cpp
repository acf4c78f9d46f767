/*
 * Builds the skeleton of a sloped roof by letting contour corners move inward and upward, then
 * joins the resulting lines into one closed face per contour edge. MakeSkeleton scales the
 * contours, gives edges roof planes and corners paths, and takes events from a queue: an edge
 * event merges two neighbours of a ring, a split event divides a ring, and both add vertices,
 * lines and further events. CompleteWingedEdgeStructure must run after it on the same contours; it
 * merges nodes at one place, links the lines round the faces, and returns an empty skeleton when a
 * face does not close or heights disagree.
 */
#include "tools/tegulo/roof/straight_skeleton.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// A vertex still moves only while it is linked on both sides and no event has used it up.
// OppositeCarrier depends on this test, because carriers_ keeps vertices that are already done.
bool Active(const CVertex& v)
{
    return !v.done && v.next && v.prev;
}

// Every inner node of a true skeleton stands at one height over the edge of
// every face it bounds. Events taken in the wrong order (near-degenerate
// outlines) can still close every face; this catches the wrong roof they make.
bool FacesAgreeOnHeights(const CSkeleton& lines, const std::vector<CEdge>& contour)
{
    // One entry per node, however many faces share it. The exact coordinates can serve as the key
    // because the lines meeting at a merged node point at the same vertex.
    std::unordered_map<PlanKey, std::pair<double, double>, PlanKeyHash> heights;  // lowest, highest
    const std::size_t n = contour.size();
    for (std::size_t i = 0; i < n; ++i) {
        const C3DPoint& a = contour[i].point;
        const C3DPoint& b = contour[(i + 1) % n].point;
        const double length = a.GetDistance(b);
        if (!(length > 0.0))
            continue;
        // With the length divided out here, the cross product below acts as a distance from the
        // edge. For an edge from (0, 0) to (0, 10) at 45 degrees and p at (5, 5), the product is
        // 50, rise is 0.1 and h is 5.
        const double rise = std::abs(std::tan(contour[i].slope)) / length;
        for (const C3DPoint& p : FaceOfContourEdge(lines, a, b)) {
            if (p == a || p == b)
                continue;
            const double h = std::abs((b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x)) * rise;
            auto [it, inserted] = heights.emplace(PlanKey(p), std::make_pair(h, h));
            it->second.first = std::min(it->second.first, h);
            it->second.second = std::max(it->second.second, h);
        }
    }
    // The allowed spread is absolute for heights up to 1 and relative above: a node at height 5
    // may differ by 5e-5 between its faces.
    for (const auto& [node, range] : heights)
        if (range.second - range.first > 1e-5 * std::max(1.0, range.second))
            return false;
    return true;
}

}  // namespace

// Hashes the bits of the coordinates, so keys that compare equal must also hold equal bits. The
// two coordinates are mixed differently, which keeps (x, z) and (z, x) apart.
size_t PlanKeyHash::operator()(const PlanKey& k) const
{
    const uint64_t a = std::bit_cast<uint64_t>(k.x);
    const uint64_t b = std::bit_cast<uint64_t>(k.z);
    return std::hash<uint64_t>()(a * 0x9e3779b97f4a7c15ULL ^ (b + 0x7f4a7c159e3779b9ULL + (a << 6) + (a >> 2)));
}

// ---- vertices ----

CVertex::CVertex(const C3DPoint& p, const C3DPoint& prevCorner, double prevSlope, const C3DPoint& nextCorner,
                 double slope)
    : point(p),
      axis(CRidgeLine::GetAngleAxis(p, prevCorner, prevSlope, nextCorner, slope)),
      leftLine(p, prevCorner, prevSlope, false),
      rightLine(p, nextCorner, slope, false)
{
}

// An event vertex inherits the outer edges of the pair: the left edge of left and the right edge
// of right. The axis is not set here, so SetAxis has to follow before the vertex can take part in
// events; AddEventVertex does both.
CVertex::CVertex(const C3DPoint& p, CVertex& left, CVertex& right)
    : point(p),
      leftLine(left.leftLine),
      rightLine(right.rightLine),
      leftVertex(&left),
      rightVertex(&right),
      leftEdge(left.leftEdge),
      rightEdge(right.rightEdge)
{
}

// Follows the higher links to the last vertex. The walk ends because a link is only ever set to a
// vertex made later than its owner. At a split the link leads to one of the two new vertices, the
// one that keeps the left edge.
CVertex* CVertex::GetHighestVertex()
{
    CVertex* v = this;
    while (v->higher)
        v = v->higher;
    return v;
}

// The id is the position in the list, and splits_ and mergedInto are indexed by it. Events, ring
// links and carriers_ hold pointers to the stored vertices, so items_ must not move its elements
// as it grows.
CVertex& CVertexList::push_back(const CVertex& vertex)
{
    items_.push_back(vertex);
    items_.back().id = static_cast<long>(items_.size()) - 1;
    return items_.back();
}

// ---- lines ----

bool CSkeletonLine::operator==(const CSkeletonLine& l) const
{
    // Lines are equal when they run between the same ids in the same direction; an end without a
    // vertex counts as -1. The ids say nothing across two builders, since each numbers its
    // vertices from 0.
    auto idOf = [](const CVertex* v) { return v ? v->id : -1L; };
    return idOf(higher.vertex) == idOf(l.higher.vertex) && idOf(lower.vertex) == idOf(l.lower.vertex);
}

CSkeletonLine& CSkeleton::push_back(CSkeletonLine line)
{
    line.id = static_cast<long>(lines_.size());
    lines_.push_back(line);
    return lines_.back();
}

// Unlike push_back this leaves the id as it came. Contour lines are added this way and get their
// final ids only in CompleteWingedEdgeStructure.
CSkeletonLine& CSkeleton::push_front(CSkeletonLine line)
{
    lines_.push_front(line);
    return lines_.front();
}

// ---- events ----

namespace {

// Below this a rate of rise or a determinant counts as none.
constexpr double kTiny = 1e-12;

}  // namespace

// The point where the roof planes of three edges stand at one height, from
// the planes themselves; false when they meet in no single point.
bool CStraightSkeleton::MeetOfPlanes(long a, long b, long c, C3DPoint& point) const
{
    const EdgePlane& pa = planes_[static_cast<size_t>(a)];
    const EdgePlane& pb = planes_[static_cast<size_t>(b)];
    const EdgePlane& pc = planes_[static_cast<size_t>(c)];
    // rise (n . p - offset) = h, as rise nx x + rise nz z - h = rise offset, by Cramer's rule.
    const double a1 = pa.rise * pa.nx, b1 = pa.rise * pa.nz, r1 = pa.rise * pa.offset;
    const double a2 = pb.rise * pb.nx, b2 = pb.rise * pb.nz, r2 = pb.rise * pb.offset;
    const double a3 = pc.rise * pc.nx, b3 = pc.rise * pc.nz, r3 = pc.rise * pc.offset;
    // Take a square of side 10 with unit rise and normals (1, 0), (0, -1), (-1, 0) at offsets 0,
    // -10, -10. Then d is 2 and dx and dz are both 10, which gives the point (5, 5), where the
    // three planes stand at height 5.
    const double d = -(a2 * b3 - a3 * b2) + (a1 * b3 - a3 * b1) - (a1 * b2 - a2 * b1);
    // The negated comparison also turns away a determinant that is not a number.
    if (!(std::abs(d) > kTiny))
        return false;
    const double dx = -(r2 * b3 - r3 * b2) + (r1 * b3 - r3 * b1) - (r1 * b2 - r2 * b1);
    const double dz = -(a2 * r3 - a3 * r2) + (a1 * r3 - a3 * r1) - (a1 * r2 - a2 * r1);
    const double x = dx / d;
    const double z = dz / d;
    // The three heights agree up to rounding, and the mean favours none of the edges.
    const double h = (pa.HeightAt(x, z) + pb.HeightAt(x, z) + pc.HeightAt(x, z)) / 3.0;
    if (!std::isfinite(x) || !std::isfinite(z) || !std::isfinite(h))
        return false;
    point = C3DPoint(x, h, z);
    return true;
}

// The vertex moves where its two edges' planes rise alike; between two edges
// that face each other the planes meet in a level ridge, run along the left
// edge backwards.
void CStraightSkeleton::SetAxis(CVertex& v) const
{
    // Both edge indices must be set on the vertex before this runs.
    const EdgePlane& l = planes_[static_cast<size_t>(v.leftEdge)];
    const EdgePlane& r = planes_[static_cast<size_t>(v.rightEdge)];
    // The difference of the two planes' gradients. The planes stay equally high along the
    // direction at right angles to it, and that direction is the vertex's path.
    const double gx = l.rise * l.nx - r.rise * r.nx;
    const double gz = l.rise * l.nz - r.rise * r.nz;
    const double g = std::hypot(gx, gz);
    // When both planes have the same gradient, as for two edges in one line with one slope, no
    // direction stands out and the vertex moves straight in from the left edge.
    double ux = l.nx, uz = l.nz;
    if (g > kTiny) {
        ux = -gz / g;
        uz = gx / g;
        // Of the two opposite directions along the path, the one that climbs the left plane is
        // kept. For normals (1, 0) and (0, -1) with unit rise, the first try (-0.71, 0.71) is
        // turned round to (0.71, -0.71), with a rate of 0.71.
        if (l.nx * ux + l.nz * uz < 0.0)
            ux = -ux, uz = -uz;
    }
    double rate = l.rise * (l.nx * ux + l.nz * uz);
    if (!(rate > kTiny)) {
        rate = 0.0;
        ux = -l.dx;
        uz = -l.dz;
    }
    v.axis = CRidgeLine(v.point, std::atan2(uz, ux), std::atan(rate), true);
    // The exact direction and rate replace what the constructor derives from the angles, so that
    // no rounding from the trip through atan2 and atan gets into the event points.
    v.axis.cosAngle = ux;
    v.axis.sinAngle = uz;
    v.axis.riseRate = rate;
}

// The wavefront turns left at the vertex (the interior is on the right).
bool CStraightSkeleton::IsReflex(const CVertex& v) const
{
    const EdgePlane& l = planes_[static_cast<size_t>(v.leftEdge)];
    const EdgePlane& r = planes_[static_cast<size_t>(v.rightEdge)];
    // The rate has to be positive as well, because PushNextSplit divides by it.
    return l.dx * r.dz - l.dz * r.dx > kTiny && v.axis.riseRate > kTiny;
}

// Whether the vertex reaches p as it moves on.
bool CStraightSkeleton::IsAhead(const CVertex& v, const C3DPoint& p) const
{
    // A rising vertex gains height with every step along its path, so comparing heights is enough.
    // A level one never changes height and needs the direction test below instead.
    if (v.axis.riseRate > kTiny)
        return GREATEREQUAL(p.y, v.point.y);
    return EQUAL(p.y, v.point.y)
           && GREATEREQUAL((p.x - v.point.x) * v.axis.cosAngle + (p.z - v.point.z) * v.axis.sinAngle, 0.0);
}

bool CStraightSkeleton::EdgeEventOf(CVertex& left, CVertex& right, CIntersection& event) const
{
    // With the same edge on both outer sides there are only two planes, which meet in a line and
    // not in one point. A vertex that is done has stopped moving.
    if (left.leftEdge == right.rightEdge || left.done || right.done)
        return false;
    C3DPoint p;
    // The edge between the two vertices, left.rightEdge, shrinks to nothing where its plane meets
    // the planes of the edges on either side.
    if (!MeetOfPlanes(left.leftEdge, left.rightEdge, right.rightEdge, p)) {
        // Parallel edges: where the two vertices' paths meet.
        if (!(left.axis.riseRate > kTiny) && !(right.axis.riseRate > kTiny)) {
            // Both vertices run along level ridges, so they can meet only head on. The midpoint
            // then stands for the whole stretch between them.
            if (!left.axis.DoRidgeLinesFaceOneAnother(right.axis))
                return false;
            p = C3DPoint((left.point.x + right.point.x) * 0.5, left.point.y, (left.point.z + right.point.z) * 0.5);
        } else {
            p = left.axis.GetIntersection(right.axis);
            if (p.IsInfiniteXZ())
                return false;
            // The height comes from the plane of the edge the two vertices share, so that it is
            // measured like the other event heights.
            p.y = planes_[static_cast<size_t>(left.rightEdge)].HeightAt(p.x, p.z);
        }
    }
    if (!IsAhead(left, p) || !IsAhead(right, p))
        return false;
    event.height = p.y;
    event.point = p;
    event.leftVertex = &left;
    event.rightVertex = &right;
    event.type = 0;
    event.opposite = -1;
    return true;
}

void CStraightSkeleton::PushEdgeEvent(CVertex& left, CVertex& right)
{
    // Pairs that never meet ahead add nothing to the queue. Events already queued for older
    // neighbours are not removed; MakeSkeleton discards them when they come up.
    CIntersection event;
    if (EdgeEventOf(left, right, event))
        queue.push(event);
}

// A level vertex runs along its ridge at one height, so both its neighbours
// may be met at that height: the nearer comes first.
bool CStraightSkeleton::IsNearerEventOfLevelVertex(const CIntersection& event)
{
    auto farther = [&event](const CVertex& level, const CIntersection& other) {
        return EQUAL(other.height, event.height)
               && LESS(level.point.GetDistance(other.point), level.point.GetDistance(event.point));
    };
    // Uses the neighbours as they are now, not as they were when the event was queued. An event
    // turned down here can be dropped for good: once the nearer one is applied, the level vertex
    // it shares is done.
    CVertex& left = *event.leftVertex;
    CVertex& right = *event.rightVertex;
    CIntersection other;
    if (!(left.axis.riseRate > kTiny) && EdgeEventOf(*left.prev, left, other) && farther(left, other))
        return false;
    return right.axis.riseRate > kTiny || !EdgeEventOf(right, *right.next, other) || !farther(right, other);
}

// Every edge whose plane the reflex vertex's path meets ahead is a candidate;
// whether the edge's wavefront is still there is asked when the height comes.
void CStraightSkeleton::FindSplits(CVertex& v)
{
    if (!IsReflex(v))
        return;
    const double rate = v.axis.riseRate;
    const double ux = v.axis.cosAngle, uz = v.axis.sinAngle;
    std::vector<SplitCandidate>& found = splits_[static_cast<size_t>(v.id)];
    found.clear();
    for (size_t o = 0; o < planes_.size(); ++o) {
        if (static_cast<long>(o) == v.leftEdge || static_cast<long>(o) == v.rightEdge)
            continue;
        const EdgePlane& plane = planes_[o];
        // The rate at which the vertex gains on the plane above it, per unit of plan distance. If
        // the plane climbs at least as fast along the path, the vertex never reaches it.
        const double closing = rate - plane.rise * (plane.nx * ux + plane.nz * uz);
        if (!(closing > kTiny))
            continue;
        // How far the plane stands above the vertex. A negative gap beyond the tolerance means
        // that the edge's wavefront has already passed this place; a smaller one is treated as
        // touching and raised to zero below.
        const double gap = plane.HeightAt(v.point.x, v.point.z) - v.point.y;
        if (LESS(gap, 0.0))
            continue;
        // With a rate of 0.707, a plane of unit rise that falls by 0.707 per unit along the path,
        // and a gap of 10, closing is 1.414. The vertex travels 7.07 units and the split comes 5
        // above its present height.
        found.push_back({v.point.y + std::max(gap, 0.0) / closing * rate, static_cast<long>(o)});
    }
    // A heap lets the candidates be taken one by one without sorting them all. A vertex has at
    // most one split in the queue, and the next goes in only after the current one has been turned
    // down.
    std::make_heap(found.begin(), found.end());
    PushNextSplit(v);
}

void CStraightSkeleton::PushNextSplit(CVertex& v)
{
    std::vector<SplitCandidate>& found = splits_[static_cast<size_t>(v.id)];
    if (found.empty())
        return;
    std::pop_heap(found.begin(), found.end());
    const SplitCandidate next = found.back();
    found.pop_back();
    // The plan distance travelled is the gain in height over the rate. Only reflex vertices have
    // candidates, so the rate is above zero here.
    const double along = (next.height - v.point.y) / v.axis.riseRate;
    CIntersection split;
    split.point = C3DPoint(v.point.x + along * v.axis.cosAngle, next.height, v.point.z + along * v.axis.sinAngle);
    split.height = next.height;
    // A split belongs to one vertex, which fills both places so that code reading either pointer
    // finds it.
    split.leftVertex = split.rightVertex = &v;
    split.type = 1;
    split.opposite = next.opposite;
    queue.push(split);
}

// The active vertex whose stretch of the split's opposite edge holds the
// split point at the split's height; none when that stretch is gone.
CVertex* CStraightSkeleton::OppositeCarrier(const CIntersection& split)
{
    const EdgePlane& plane = planes_[static_cast<size_t>(split.opposite)];
    const double h = split.height;
    // Position along the opposite edge, measured in its own direction, of the vertex when the
    // wavefront has risen to h. A level vertex is taken where it stands, as its height gives no
    // distance to travel.
    auto along = [&](const CVertex& w) {
        double x = w.point.x, z = w.point.z;
        if (w.axis.riseRate > kTiny) {
            const double s = (h - w.point.y) / w.axis.riseRate;
            x += s * w.axis.cosAngle;
            z += s * w.axis.sinAngle;
        }
        return plane.dx * x + plane.dz * z;
    };
    const double t = plane.dx * split.point.x + plane.dz * split.point.z;
    const CVertex* v = split.leftVertex;
    const bool touching = EQUAL(h, v->point.y);
    // Splits can leave one edge with several separate stretches, each starting at a vertex
    // registered here. The stretch must also end at the next vertex's left edge, and v itself may
    // not be either end of it.
    for (CVertex* x : carriers_[static_cast<size_t>(split.opposite)]) {
        if (!Active(*x) || x == v || x->next == v || x->next->leftEdge != split.opposite)
            continue;
        const double from = along(*x), to = along(*x->next);
        // A vertex made where it already touches the edge meets it only
        // inside the stretch: at an end it meets that end's vertex instead.
        if (touching ? GREATER(t, from) && LESS(t, to) : GREATEREQUAL(t, from) && LESSEQUAL(t, to))
            return x;
    }
    return nullptr;
}

CVertex& CStraightSkeleton::AddEventVertex(const C3DPoint& p, CVertex& left, CVertex& right)
{
    CVertex& v = vertices.push_back(CVertex(p, left, right));
    SetAxis(v);
    // The vertex starts a stretch of its right edge, and from now on OppositeCarrier can find it
    // there.
    carriers_[static_cast<size_t>(v.rightEdge)].push_back(&v);
    // FindSplits indexes splits_ by vertex id without a bounds check, so the slot must exist
    // before it is called. Doubling keeps the resizes rare.
    if (splits_.size() < vertices.size())
        splits_.resize(vertices.size() * 2);
    return v;
}

void CStraightSkeleton::ApplyEdgeEvent(const CIntersection& event)
{
    // In a ring of three, two steps back from the left vertex lead to the right one. The whole
    // ring then closes in one point, and no neighbours remain for a new vertex.
    if (event.rightVertex == event.leftVertex->prev->prev)
        ApplyLast3Intersections(event);
    else
        ApplyConvexIntersection(event);
}

void CStraightSkeleton::ApplyConvexIntersection(const CIntersection& event)
{
    CVertex& a = *event.leftVertex;
    CVertex& b = *event.rightVertex;
    // The new vertex must exist before the links change, and it takes over the place of a and b in
    // the ring, between a.prev and b.next.
    CVertex& v = AddEventVertex(event.point, a, b);
    v.next = b.next;
    v.prev = a.prev;
    a.prev->next = &v;
    b.next->prev = &v;
    a.higher = b.higher = &v;
    // Being done is what makes the events still queued for a or b void.
    a.done = b.done = true;
    skeleton.push_back(CSkeletonLine(&a, &v));
    skeleton.push_back(CSkeletonLine(&b, &v));
    // Only the two pairs that include the new vertex are new. The vertex may itself be reflex, for
    // example when a reflex corner swallows a short edge, so it looks for splits too.
    PushEdgeEvent(*v.prev, v);
    PushEdgeEvent(v, *v.next);
    FindSplits(v);
}

void CStraightSkeleton::ApplyLast3Intersections(const CIntersection& event)
{
    CVertex& a = *event.leftVertex;
    CVertex& b = *event.rightVertex;
    CVertex& c = *a.prev;
    a.done = b.done = c.done = true;
    const C3DPoint none;
    // The peak has no edges and no path, so it is built with placeholder corners and marked done.
    // It bypasses AddEventVertex, whose SetAxis would need edge indices.
    CVertex made(event.point, none, -1.0, none, -1.0);
    made.done = true;
    CVertex& v = vertices.push_back(made);
    skeleton.push_back(CSkeletonLine(&a, &v));
    skeleton.push_back(CSkeletonLine(&b, &v));
    skeleton.push_back(CSkeletonLine(&c, &v));
}

// The reflex vertex v reaches the stretch of the opposite edge from x to
// x.next and divides its ring in two.
void CStraightSkeleton::ApplyNonconvexIntersection(const CIntersection& event, CVertex& x)
{
    CVertex& v = *event.leftVertex;
    // Read before x.next is overwritten below, because y is the far end of the stretch being
    // divided.
    CVertex& y = *x.next;
    C3DPoint p = event.point;
    // The split point was stepped along v's path. Solving the three planes again gives a point
    // that agrees closely with other events at the same place, which the merging of nodes relies
    // on.
    C3DPoint exact;
    if (MeetOfPlanes(v.leftEdge, v.rightEdge, event.opposite, exact))
        p = exact;
    CVertex& v1 = AddEventVertex(p, y, v);  // the opposite edge on its left, v's right edge on its right
    CVertex& v2 = AddEventVertex(p, v, x);  // v's left edge, then the opposite edge
    v.done = true;
    std::vector<SplitCandidate>().swap(splits_[static_cast<size_t>(v.id)]);

    // The ring is cut into x, v1, n1 and onward back to x, and p2, v2, y and onward back to p2.
    // Both outer neighbours are saved first because the links to them are about to change.
    CVertex* n1 = v.next;
    CVertex* p2 = v.prev;
    v1.next = n1;
    v1.prev = &x;
    x.next = &v1;
    n1->prev = &v1;
    v2.next = &y;
    v2.prev = p2;
    p2->next = &v2;
    y.prev = &v2;
    v.higher = &v2;

    skeleton.push_back(CSkeletonLine(&v, &v1));
    // v1 and v2 stand at one place, so these two lines have no length. They join the pair until
    // completion merges the two vertices and erases the lines.
    skeleton.push_back(CSkeletonLine(&v1, &v2));
    skeleton.push_back(CSkeletonLine(&v2, &v1));

    // Only x and v1 are left in this ring. It encloses no area any more, so one last line between
    // them closes it and no events follow. The same holds for y and v2 below.
    if (n1 == &x) {
        v1.done = n1->done = true;
        skeleton.push_back(CSkeletonLine(&v1, n1));
    } else {
        PushEdgeEvent(x, v1);
        PushEdgeEvent(v1, *n1);
        FindSplits(v1);
    }
    if (p2 == &y) {
        v2.done = y.done = true;
        skeleton.push_back(CSkeletonLine(&v2, &y));
    } else {
        PushEdgeEvent(*p2, v2);
        PushEdgeEvent(v2, y);
        FindSplits(v2);
    }
}

// ---- the builder ----

const CSkeleton& CStraightSkeleton::MakeSkeleton(std::vector<CEdge>& contour)
{
    std::vector<std::vector<CEdge>> contours{contour};
    // The result refers to the member skeleton, not to the local list, so it outlives this call
    // but is emptied by the next one. The caller's contour gets the corners back without the
    // repeated ones.
    const CSkeleton& result = MakeSkeleton(contours);
    contour = contours.front();
    return result;
}

const CSkeleton& CStraightSkeleton::MakeSkeleton(std::vector<std::vector<CEdge>>& contours)
{
    queue = CEventQueue();
    vertices.clear();
    skeleton.clear();
    contourLines.clear();
    lineByIndex_.clear();
    linesAt_.clear();
    planes_.clear();
    carriers_.clear();
    splits_.clear();
    scale_ = 1.0;

    std::vector<std::pair<size_t, size_t>> rings;  // first vertex and corner count of each contour
    double extent = 0.0;
    for (std::vector<CEdge>& contour : contours) {
        if (contour.empty())
            break;
        // Of neighbouring corners at one plan position the first stays, with its slope. The index
        // does not advance after an erase, so a run of three or more equal corners is reduced to
        // one.
        for (size_t i = 0; i + 1 < contour.size();) {
            if (contour[i + 1].point == contour[i].point)
                contour.erase(contour.begin() + static_cast<long>(i) + 1);
            else
                ++i;
        }
        for (const CEdge& e : contour)
            extent = std::max({extent, std::abs(e.point.x - contour[0].point.x),
                               std::abs(e.point.z - contour[0].point.z)});
    }
    // A power of two keeps the scaled corners exact.
    if (extent > 0.0 && std::isfinite(extent))
        scale_ = std::ldexp(1.0, 8 - std::ilogb(extent));
    auto scaled = [this](const C3DPoint& p) { return C3DPoint(p.x * scale_, 0.0, p.z * scale_); };

    for (std::vector<CEdge>& contour : contours) {
        if (contour.empty())
            break;
        const size_t n = contour.size();
        const size_t first = vertices.size();
        rings.emplace_back(first, n);
        for (size_t j = 0; j < n; ++j) {
            const C3DPoint a = scaled(contour[j].point);
            const C3DPoint b = scaled(contour[(j + 1) % n].point);
            EdgePlane plane;
            const double length = a.GetDistance(b);
            // Without length there is no direction to divide by, and the plane keeps its default
            // values.
            if (length > 0.0) {
                plane.dx = (b.x - a.x) / length;
                plane.dz = (b.z - a.z) / length;
                // The normal points to the right of the edge, where the interior lies, so heights
                // grow inward: an edge running along (0, 1) has the normal (1, 0).
                plane.nx = plane.dz;
                plane.nz = -plane.dx;
                plane.offset = plane.nx * a.x + plane.nz * a.z;
                plane.rise = std::abs(std::tan(contour[j].slope));
            }
            planes_.push_back(plane);
        }
        CVertex* previous = nullptr;
        for (size_t j = 0; j < n; ++j) {
            const size_t before = (j + n - 1) % n;
            CVertex& v = vertices.push_back(CVertex(scaled(contour[j].point), scaled(contour[before].point),
                                                    contour[before].slope, scaled(contour[(j + 1) % n].point),
                                                    contour[j].slope));
            // Edge j of a contour has the same index as the corner it starts at, since planes and
            // corner vertices are added in step. The edge before the first corner is the last of
            // the same contour, not of the list.
            v.leftEdge = static_cast<long>(first + before);
            v.rightEdge = static_cast<long>(first + j);
            if (previous)
                contourLines.push_front(CSkeletonLine(previous, &v));
            previous = &v;
        }
        contourLines.push_front(CSkeletonLine(previous, &vertices[first]));
    }
    // Vertices from this index on come from events. Completion merges only those and leaves the
    // corners alone.
    vertexCount = static_cast<long>(vertices.size());
    contourLineCount = static_cast<long>(contourLines.size());
    carriers_.resize(planes_.size());
    splits_.resize(vertices.size() * 3);
    if (vertices.size() > 2) {
        for (size_t i = 0; i < vertices.size(); ++i) {
            CVertex& v = vertices[i];
            v.prev = &vertices[vertices.prev(i)];
            v.next = &vertices[vertices.next(i)];
            v.leftVertex = v.rightVertex = &v;
            SetAxis(v);
            carriers_[static_cast<size_t>(v.rightEdge)].push_back(&v);
        }
        // The loop above links all corners as if they formed one ring. Here the ends of each
        // contour are tied together, so that an inner contour gets a ring of its own.
        for (const auto& [first, n] : rings) {
            vertices[first + n - 1].next = &vertices[first];
            vertices[first].prev = &vertices[first + n - 1];
        }
        // A separate pass, because an event needs the final neighbours and the axes of both
        // vertices in the pair.
        for (CVertex& v : vertices) {
            PushEdgeEvent(v, *v.next);
            FindSplits(v);
        }
        // A true skeleton makes fewer than three event vertices a corner; past
        // many more the events go round in circles on a degenerate outline,
        // and the skeleton is left incomplete, which completion reports.
        const std::size_t most = 16 * vertices.size() + 64;
        while (!queue.empty() && vertices.size() < most) {
            const CIntersection event = queue.top();
            queue.pop();
            CVertex& left = *event.leftVertex;
            CVertex& right = *event.rightVertex;
            if (event.type == 0) {
                // The two may both be active and still no longer be neighbours, after a split put
                // a new vertex between them.
                if (left.done || right.done || left.next != &right || !IsNearerEventOfLevelVertex(event))
                    continue;
                ApplyEdgeEvent(event);
            } else if (left.done) {
                // The vertex went into another event, so its remaining candidates are dropped and
                // their memory is released.
                std::vector<SplitCandidate>().swap(splits_[static_cast<size_t>(left.id)]);
            } else {
                // At one height a vertex meets its neighbours before any
                // opposite edge: a split taken first would let two reflex
                // vertices that meet head on pass through each other.
                CIntersection own;
                if ((EdgeEventOf(*left.prev, left, own) && LESSEQUAL(own.height, event.height)
                     && IsNearerEventOfLevelVertex(own))
                    || (EdgeEventOf(left, *left.next, own) && LESSEQUAL(own.height, event.height)
                        && IsNearerEventOfLevelVertex(own))) {
                    ApplyEdgeEvent(own);
                    // The event just applied used up the split's vertex, so the split, when it
                    // comes up again, only releases its candidates.
                    queue.push(event);
                    continue;
                }
                if (CVertex* x = OppositeCarrier(event))
                    ApplyNonconvexIntersection(event, *x);
                else
                    PushNextSplit(left);
            }
        }
    }
    // Back to the outline's own size.
    const double unscale = 1.0 / scale_;
    for (CVertex& v : vertices)
        v.point = C3DPoint(v.point.x * unscale, v.point.y * unscale, v.point.z * unscale);
    return skeleton;
}

CSkeleton CStraightSkeleton::CompleteWingedEdgeStructure(std::vector<CEdge>& contour)
{
    std::vector<std::vector<CEdge>> contours{contour};
    return CompleteWingedEdgeStructure(contours);
}

CSkeleton CStraightSkeleton::CompleteWingedEdgeStructure(std::vector<std::vector<CEdge>>& contours)
{
    // Contour lines have to stand first, because FindNextRightEdge recognises them by an id below
    // contourLineCount.
    skeleton.TakeToFront(contourLines);

    // Event vertices at one place become one node (a split makes two). Every
    // event point comes from the edges' planes, so events that meet in one
    // point agree on it to far within the tolerance; nodes of a true skeleton
    // can lie closer together than the tolerance, so places are compared at
    // this much finer distance, at the working scale.
    std::vector<CVertex*> mergedInto(vertices.size(), nullptr);
    std::vector<std::size_t> byX;
    for (std::size_t i = static_cast<std::size_t>(vertexCount); i < vertices.size(); ++i)
        byX.push_back(i);
    std::sort(byX.begin(), byX.end(), [this](std::size_t a, std::size_t b) {
        return vertices[a].point.x < vertices[b].point.x || (vertices[a].point.x == vertices[b].point.x && a < b);
    });
    // The points are back at their own size here, so differences are multiplied by the scale
    // again. For an outline of extent 10 the limit is about 3e-8 units.
    const double scale = scale_;
    constexpr double kSameNode = 1e-6;
    auto near = [scale](double a, double b) { return std::abs(a - b) * scale < kSameNode; };
    for (std::size_t k = 0; k < byX.size(); ++k) {
        const std::size_t i = byX[k];
        if (mergedInto[i])
            continue;
        std::vector<std::size_t> group{i};
        const C3DPoint& p = vertices[i].point;
        // Sorting by x keeps the search to a short run: it stops at the first vertex too far away
        // in x, and only z remains to be checked.
        for (std::size_t m = k + 1; m < byX.size() && near(vertices[byX[m]].point.x, p.x); ++m)
            if (!mergedInto[byX[m]] && near(vertices[byX[m]].point.z, p.z))
                group.push_back(byX[m]);
        // The lowest index wins, whatever the order in x, so the choice does not depend on
        // rounding in the sort.
        CVertex* into = &vertices[*std::min_element(group.begin(), group.end())];
        for (std::size_t j : group)
            if (&vertices[j] != into)
                mergedInto[j] = into;
    }
    auto merged = [&mergedInto](CVertex* v) {
        if (v && v->id >= 0 && static_cast<size_t>(v->id) < mergedInto.size() && mergedInto[v->id])
            return mergedInto[v->id];
        return v;
    };
    long number = 0;
    for (auto it = skeleton.begin(); it != skeleton.end();) {
        it->lower.vertex = merged(it->lower.vertex);
        it->higher.vertex = merged(it->higher.vertex);
        const long lowerId = it->lower.vertex ? it->lower.vertex->id : -1;
        const long higherId = it->higher.vertex ? it->higher.vertex->id : -1;
        // Both ends fell into one node, as with the lines between the two halves of a split. Such
        // a line has no direction and would upset the choice by angle in FindNextRightEdge.
        if (lowerId == higherId) {
            it = skeleton.erase(it);
            continue;
        }
        // Ids are numbered without gaps after the erasing, because they are used below as
        // positions in the list of copies.
        it->id = number++;
        // FixSkeleton takes a link that is already set as a sign of failure, so it must start from
        // empty ones.
        it->lower.left = it->lower.right = it->higher.left = it->higher.right = nullptr;
        ++it;
    }
    IndexLines();

    // Uses the contours as MakeSkeleton left them; a repeated corner would ask for a line that
    // does not exist.
    for (const std::vector<CEdge>& contour : contours)
        if (!FixSkeleton(contour))
            return CSkeleton();
    for (const std::vector<CEdge>& contour : contours)
        if (!FacesAgreeOnHeights(skeleton, contour))
            return CSkeleton();

    // A copy whose links point at its own lines.
    CSkeleton result;
    std::vector<CSkeletonLine*> copies;
    copies.reserve(lineByIndex_.size());
    for (const CSkeletonLine& line : skeleton)
        copies.push_back(&result.push_back(line));
    auto remap = [&copies](CSkeletonLine*& link) {
        if (link)
            link = copies[static_cast<size_t>(link->id)];
    };
    for (CSkeletonLine* line : copies) {
        remap(line->lower.left);
        remap(line->lower.right);
        remap(line->higher.left);
        remap(line->higher.right);
    }
    return result;
}

void CStraightSkeleton::IndexLines()
{
    // Holds pointers into skeleton, so it has to be rebuilt whenever lines are added or erased.
    lineByIndex_.clear();
    linesAt_.clear();
    for (CSkeletonLine& line : skeleton) {
        const size_t index = lineByIndex_.size();
        lineByIndex_.push_back(&line);
        std::vector<size_t>& atLower = linesAt_[PlanKey(line.lower.vertex->point)];
        atLower.push_back(index);
        std::vector<size_t>& atHigher = linesAt_[PlanKey(line.higher.vertex->point)];
        // A line whose ends share a plan position is listed there once.
        if (atHigher.empty() || atHigher.back() != index)
            atHigher.push_back(index);
    }
}

bool CStraightSkeleton::FixSkeleton(const std::vector<CEdge>& contour)
{
    const size_t n = contour.size();
    for (size_t i = 0; i < n; ++i) {
        const C3DPoint& a = contour[i].point;
        const C3DPoint& b = contour[(i + 1) % n].point;
        // The walk round a face starts on its contour line, from a to b, and continues at b with
        // the sharpest right turn at every node. It ends when it runs along the same contour line
        // again and so arrives at b.
        CSkeletonLine* line = nullptr;
        if (auto at = linesAt_.find(PlanKey(a)); at != linesAt_.end())
            for (size_t index : at->second) {
                CSkeletonLine* candidate = lineByIndex_[index];
                if (candidate->lower.vertex->point == a && candidate->higher.vertex->point == b) {
                    line = candidate;
                    break;
                }
            }
        if (!line)
            return false;
        bool reversed = false;
        for (;;) {
            const bool was = reversed;
            CSkeletonLine* next = FindNextRightEdge(line, reversed);
            if (!next)
                return false;
            // A line followed from lower to higher uses its right links, and one followed
            // backwards its left links. That way the two faces on either side of a line never
            // write to the same link.
            CSkeletonLine*& leaving = was ? line->lower.left : line->higher.right;
            // A link that is already set means this side of the line belongs to a face already.
            // Since every step fills an empty link, the walk cannot go on forever.
            if (leaving)
                return false;
            leaving = next;
            CSkeletonLine*& entering = reversed ? next->higher.left : next->lower.right;
            if (entering)
                return false;
            entering = line;
            const CVertex* farEnd = reversed ? next->lower.vertex : next->higher.vertex;
            line = next;
            if (farEnd->point == b)
                break;
        }
    }
    return true;
}

CSkeletonLine* CStraightSkeleton::FindNextRightEdge(CSkeletonLine* line, bool& reversed)
{
    const C3DPoint& q = reversed ? line->lower.vertex->point : line->higher.vertex->point;
    const C3DPoint& from = reversed ? line->higher.vertex->point : line->lower.vertex->point;
    const double arrival = AngleOf(from, q);
    const bool fromContour = line->id < contourLineCount;
    auto at = linesAt_.find(PlanKey(q));
    if (at == linesAt_.end())
        return nullptr;
    double best = kInfinite;
    CSkeletonLine* winner = nullptr;
    bool winnerReversed = false;
    for (size_t index : at->second) {
        CSkeletonLine* candidate = lineByIndex_[index];
        if (candidate == line)
            continue;
        const bool lowerAtQ = candidate->lower.vertex->point == q;
        // A contour line may only be entered at its start, which closes the face, and never
        // straight from another contour line. Otherwise the walk would follow the outline instead
        // of turning inward at b.
        if (candidate->id < contourLineCount && (fromContour || !lowerAtQ))
            continue;
        const C3DPoint& other = lowerAtQ ? candidate->higher.vertex->point : candidate->lower.vertex->point;
        double turn = AngleOf(q, other) - arrival;
        NormalizeAngle(turn);
        // Shifts the turn so that the sharpest right turn is smallest: 90 degrees to the right
        // gives pi/2, straight on gives pi, and 90 degrees to the left gives 3 pi/2. Turns equal
        // within the tolerance leave the earlier candidate in place.
        turn += kPi;
        if (LESS(turn, best)) {
            best = turn;
            winner = candidate;
            winnerReversed = !lowerAtQ;
        }
    }
    if (winner)
        reversed = winnerReversed;
    return winner;
}

std::vector<C3DPoint> FaceOfContourEdge(const CSkeleton& lines, const C3DPoint& a, const C3DPoint& b)
{
    // Needs lines whose links are set, as FixSkeleton leaves them. The result runs from a over the
    // inner nodes to b, so a square roof's face is a, the peak, b. It is empty when the edge has
    // no line or a link is missing.
    const CSkeletonLine* start = nullptr;
    for (const CSkeletonLine& line : lines)
        if (line.lower.vertex->point == a && line.higher.vertex->point == b) {
            start = &line;
            break;
        }
    if (!start)
        return {};
    // Backwards round the face: a lower end goes on by its right link, a
    // higher end by its left link.
    std::vector<C3DPoint> points;
    const CSkeletonLine* line = start;
    bool lowerEnd = true;
    // Each line is met at most once in a face; a longer walk is a broken structure.
    for (std::size_t steps = 0; steps <= 2 * lines.size(); ++steps) {
        if (lowerEnd) {
            points.push_back(line->lower.vertex->point);
            line = line->lower.right;
        } else {
            points.push_back(line->higher.vertex->point);
            line = line->higher.left;
        }
        if (!line)
            return {};
        if (line == start)
            return points;
        // The point just added is where the next line ends in the direction of the face. If that
        // is its higher end, the line was followed upward and its lower end comes next, otherwise
        // the reverse.
        lowerEnd = line->higher.vertex->point == points.back();
    }
    return {};
}
