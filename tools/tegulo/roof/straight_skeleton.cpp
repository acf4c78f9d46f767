#include "tools/tegulo/roof/straight_skeleton.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

double Rise(const CRidgeLine& edge, const C3DPoint& p)
{
    return edge.riseRate * edge.GetDistanceToPoint(p);
}

void PushUnlessInfinite(CEventQueue& queue, const CIntersection& event)
{
    if (NOTEQUAL(event.height, kInfinite))
        queue.push(event);
}

bool Active(const CVertex& v)
{
    return !v.done && v.next && v.prev;
}

// Every inner node of a true skeleton stands at one height over the edge of
// every face it bounds. Events taken in the wrong order (near-degenerate
// outlines) can still close every face; this catches the wrong roof they make.
bool FacesAgreeOnHeights(const CSkeleton& lines, const std::vector<CEdge>& contour)
{
    std::unordered_map<PlanKey, std::pair<double, double>, PlanKeyHash> heights;  // lowest, highest
    const std::size_t n = contour.size();
    for (std::size_t i = 0; i < n; ++i) {
        const C3DPoint& a = contour[i].point;
        const C3DPoint& b = contour[(i + 1) % n].point;
        const double length = a.GetDistance(b);
        if (!(length > 0.0))
            continue;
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
    for (const auto& [node, range] : heights)
        if (range.second - range.first > 1e-5 * std::max(1.0, range.second))
            return false;
    return true;
}

}  // namespace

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

CVertex::CVertex(const C3DPoint& p, CVertex& left, CVertex& right)
    : point(p), leftLine(left.leftLine), rightLine(right.rightLine), leftVertex(&left), rightVertex(&right)
{
    const double h = Rise(leftLine, point);
    C3DPoint m = leftLine.GetIntersection(rightLine);
    if (!m.IsInfiniteXZ()) {
        axis = CRidgeLine(point, m, std::atan(h / point.GetDistance(m)), true);
        return;
    }
    m = leftLine.GetAnyIntersection(rightLine);
    if (!m.IsInfiniteXZ()) {
        // Away from where the two edge lines meet.
        axis = CRidgeLine(point, std::atan2(m.z - point.z, m.x - point.x) + kPi, std::atan(h / point.GetDistance(m)),
                          true);
        return;
    }
    if (leftLine.IsPointOnRidgeLine(rightLine.origin) || leftLine.GetOpaqueLine().IsPointOnRidgeLine(rightLine.origin))
        axis = CRidgeLine(point, leftLine.angle + kPi / 2.0, leftLine.slope, true);
    else
        axis = CRidgeLine(point, leftLine.angle, 0.0, true);  // a level ridge between facing edges
}

CVertex* CVertex::GetHighestVertex()
{
    CVertex* v = this;
    while (v->higher)
        v = v->higher;
    return v;
}

C3DPoint CVertex::GetAnyTypeBIntersection(const CVertex& x, const CVertex& y)
{
    const C3DPoint p1 = rightLine.GetAnyIntersection(y.leftLine);
    const C3DPoint p2 = leftLine.GetAnyIntersection(x.rightLine);
    if (!p1.IsInfiniteXZ() && !p2.IsInfiniteXZ()
        && (rightLine.IsPointOnRidgeLine(p1) || leftLine.IsPointOnRidgeLine(p2)))
        return C3DPoint::Infinite();
    const C3DPoint q = x.rightLine.GetAnyIntersection(axis);
    if (q.IsInfiniteXZ())
        return C3DPoint::Infinite();
    CRidgeLine b(q, point, 0.0, true);
    b.SetSlope(std::atan(x.rightLine.riseRate * std::sin(x.rightLine.angle - b.angle)));
    C3DPoint p = axis.GetIntersection(b);
    if (!p.IsInfiniteXZ())
        p.y = Rise(leftLine, p);
    return p;
}

C3DPoint CVertex::GetTypeBIntersection(const CVertex& x, const CVertex& y)
{
    if (axis.GetIntersection(x.rightLine).IsInfiniteXZ() && axis.GetIntersection(y.leftLine).IsInfiniteXZ())
        return C3DPoint::Infinite();
    const C3DPoint p = GetAnyTypeBIntersection(x, y);
    if (p.IsInfiniteXZ())
        return p;
    auto normalized = [](double a) {
        NormalizeAngle(a);
        return a;
    };
    const double a1 = normalized(x.axis.angle - x.rightLine.angle);
    const double a2 = normalized(y.axis.angle - y.leftLine.angle);
    const double b1 = normalized(AngleOf(x.point, p) - x.rightLine.angle);
    const double b2 = normalized(AngleOf(y.point, p) - y.leftLine.angle);
    // Between the opposite edge and the axes of its two end vertices.
    const bool besideX = (!GREATER(b1, 0.0) && !LESS(b1, a1)) || AreAnglesSimilar(b1, 0.0) || AreAnglesSimilar(b1, a1);
    const bool besideY = (!LESS(b2, 0.0) && !GREATER(b2, a2)) || AreAnglesSimilar(b2, 0.0) || AreAnglesSimilar(b2, a2);
    return besideX && besideY ? p : C3DPoint::Infinite();
}

double CVertex::GetNearestIntersection(CVertexList& vertices, CVertex** left, CVertex** right, C3DPoint& splitPoint)
{
    double best = kInfinite;
    CVertex* found = nullptr;
    C3DPoint foundPoint;
    for (CVertex& x : vertices) {
        if (!Active(x) || &x == this || x.next == this)
            continue;
        const C3DPoint p = GetTypeBIntersection(x, *x.next);
        if (p.IsInfiniteXZ())
            continue;
        const double d = p.GetDistance(point);
        if (LESS(d, best)) {
            best = d;
            found = &x;
            foundPoint = p;
        }
    }
    if (!found || EQUAL(best, kInfinite))
        return kInfinite;
    splitPoint = foundPoint;
    *left = found;
    *right = found->next;
    return splitPoint.GetDistance(point);
}

bool CVertex::IsIntersectionInvalid(CVertexList& vertices, const CIntersection& event)
{
    for (CVertex& x : vertices) {
        if (!Active(x) || &x == event.leftVertex || &x == event.rightVertex)
            continue;
        const C3DPoint m = axis.GetIntersection(x.axis);
        if (m.IsInfiniteXZ())
            continue;
        if (axis.IsPointOnRidgeLine(x.point) && x.axis.IsPointOnRidgeLine(point))
            continue;
        const double h1 = Rise(leftLine, m);
        if (GREATER(h1, event.height))
            continue;
        const double h2 = Rise(x.leftLine, m);
        if (GREATER(h2, h1 + kSkeletonEps))
            continue;
        // A vertex that meets a neighbour of its own before it gets to m never
        // reaches m, so it cannot stop this split there.
        const double toM = x.point.GetDistance(m);
        const C3DPoint withPrev = x.axis.GetIntersection(x.prev->axis);
        const C3DPoint withNext = x.axis.GetIntersection(x.next->axis);
        if ((!withPrev.IsInfiniteXZ() && LESS(x.point.GetDistance(withPrev), toM))
            || (!withNext.IsInfiniteXZ() && LESS(x.point.GetDistance(withNext), toM)))
            continue;
        return true;
    }
    return false;
}

CVertex& CVertexList::push_back(const CVertex& vertex)
{
    items_.push_back(vertex);
    items_.back().id = static_cast<long>(items_.size()) - 1;
    return items_.back();
}

// ---- lines ----

bool CSkeletonLine::operator==(const CSkeletonLine& l) const
{
    auto idOf = [](const CVertex* v) { return v ? v->id : -1L; };
    return idOf(higher.vertex) == idOf(l.higher.vertex) && idOf(lower.vertex) == idOf(l.lower.vertex);
}

CSkeletonLine& CSkeleton::push_back(CSkeletonLine line)
{
    line.id = static_cast<long>(lines_.size());
    lines_.push_back(line);
    return lines_.back();
}

CSkeletonLine& CSkeleton::push_front(CSkeletonLine line)
{
    lines_.push_front(line);
    return lines_.front();
}

// ---- events ----

CIntersection::CIntersection(CVertexList& vertices, CVertex& v)
{
    CVertex& p = *v.prev;
    CVertex& n = *v.next;
    C3DPoint i1 = v.axis.DoRidgeLinesFaceOneAnother(p.axis) ? C3DPoint::Infinite() : v.axis.GetIntersection(p.axis);
    C3DPoint i2 = v.axis.DoRidgeLinesFaceOneAnother(n.axis) ? C3DPoint::Infinite() : v.axis.GetIntersection(n.axis);
    if (NOTEQUAL(v.axis.slope, kPi / 2.0)) {
        const double rise = v.axis.riseRate;
        i1.y = i1.GetDistance(v.point) * rise + v.point.y;
        i2.y = i2.GetDistance(v.point) * rise + v.point.y;
    } else {
        i1.y = i1.GetDistance(p.point) * p.axis.riseRate + p.point.y;
        i2.y = i2.GetDistance(n.point) * n.axis.riseRate + n.point.y;
    }
    const double d1 = v.point.GetDistance(i1);
    const double d2 = v.point.GetDistance(i2);

    double d3 = kInfinite;
    C3DPoint splitPoint = C3DPoint::Infinite();
    double turn = v.leftLine.angle - v.rightLine.angle;
    NormalizeAngle(turn);
    if (GREATEREQUAL(turn, 0.0) || EQUAL(turn, -kPi)) {
        // A reflex or straight corner may reach an opposite edge.
        const C3DPoint m = v.leftLine.GetIntersection(v.rightLine);
        if (m == v.point || m.IsInfiniteXZ()) {
            CVertex* left = nullptr;
            CVertex* right = nullptr;
            d3 = v.GetNearestIntersection(vertices, &left, &right, splitPoint);
        }
    }
    if (LESSEQUAL(d3, d1) && LESSEQUAL(d3, d2)) {
        point = splitPoint;
        leftVertex = rightVertex = &v;
        type = 1;
        height = splitPoint.y;
        if (v.IsIntersectionInvalid(vertices, *this))
            d3 = kInfinite;
    }
    // Ties go to the edge event with the previous vertex, then the next, then the split.
    if (LESSEQUAL(d1, d2) && LESSEQUAL(d1, d3)) {
        point = i1;
        leftVertex = &p;
        rightVertex = &v;
        type = 0;
    } else if (LESSEQUAL(d2, d1) && LESSEQUAL(d2, d3)) {
        point = i2;
        leftVertex = &v;
        rightVertex = &n;
        type = 0;
    }
    height = point.IsInfiniteXZ() ? kInfinite : point.y;
}

void CIntersection::ApplyConvexIntersection(CSkeleton& skeleton, CVertexList& vertices, CEventQueue& queue)
{
    CVertex& a = *leftVertex;
    CVertex& b = *rightVertex;
    CVertex made(point, a, b);
    made.next = b.next;
    made.prev = a.prev;
    CVertex& v = vertices.push_back(made);
    a.prev->next = &v;
    b.next->prev = &v;
    a.higher = b.higher = &v;
    a.done = b.done = true;
    PushUnlessInfinite(queue, CIntersection(vertices, v));
    skeleton.push_back(CSkeletonLine(&a, &v));
    skeleton.push_back(CSkeletonLine(&b, &v));
}

void CIntersection::ApplyLast3Intersections(CSkeleton& skeleton, CVertexList& vertices)
{
    CVertex& a = *leftVertex;
    CVertex& b = *rightVertex;
    CVertex& c = *a.prev;
    a.done = b.done = c.done = true;
    const C3DPoint none;
    CVertex made(point, none, -1.0, none, -1.0);
    made.done = true;
    CVertex& v = vertices.push_back(made);
    skeleton.push_back(CSkeletonLine(&a, &v));
    skeleton.push_back(CSkeletonLine(&b, &v));
    skeleton.push_back(CSkeletonLine(&c, &v));
}

void CIntersection::ApplyNonconvexIntersection(CSkeleton& skeleton, CVertexList& vertices, CEventQueue& queue)
{
    CVertex& v = *leftVertex;
    CVertex* l = nullptr;
    CVertex* r = nullptr;
    C3DPoint p;
    const double d = v.GetNearestIntersection(vertices, &l, &r, p);
    // A split that is no longer the nearest one is stale. The vertex is asked
    // for its next event again: the opposite edge it would have reached may
    // have new ends by now, and a vertex left without an event would leave
    // its faces open.
    if (EQUAL(d, kInfinite) || p != point) {
        PushUnlessInfinite(queue, CIntersection(vertices, v));
        return;
    }
    CVertex first(p, *r, v);   // the opposite edge on its left, v's right edge on its right
    CVertex second(p, v, *l);  // v's left edge, then the opposite edge
    v.done = true;

    CVertex* n1 = v.next;
    CVertex* h1 = l->GetHighestVertex();
    first.next = n1;
    first.prev = h1;
    CVertex& v1 = vertices.push_back(first);
    h1->next = &v1;
    n1->prev = &v1;
    v.higher = &v1;

    CVertex* h2 = r->GetHighestVertex();
    CVertex* p2 = v.prev;
    second.next = h2;
    second.prev = p2;
    CVertex& v2 = vertices.push_back(second);
    p2->next = &v2;
    h2->prev = &v2;
    v.higher = &v2;

    skeleton.push_back(CSkeletonLine(&v, &v1));
    skeleton.push_back(CSkeletonLine(&v1, &v2));
    skeleton.push_back(CSkeletonLine(&v2, &v1));

    if (n1 == h1) {
        v1.done = n1->done = true;
        skeleton.push_back(CSkeletonLine(&v1, n1));
    } else {
        PushUnlessInfinite(queue, CIntersection(vertices, v1));
    }
    if (h2 == p2) {
        v2.done = h2->done = true;
        skeleton.push_back(CSkeletonLine(&v2, h2));
    } else {
        PushUnlessInfinite(queue, CIntersection(vertices, v2));
    }
}

// ---- the builder ----

const CSkeleton& CStraightSkeleton::MakeSkeleton(std::vector<CEdge>& contour)
{
    std::vector<std::vector<CEdge>> contours{contour};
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

    std::vector<std::pair<size_t, size_t>> rings;  // first vertex and corner count of each contour
    for (std::vector<CEdge>& contour : contours) {
        if (contour.empty())
            break;
        for (size_t i = 0; i + 1 < contour.size();) {
            if (contour[i + 1].point == contour[i].point)
                contour.erase(contour.begin() + static_cast<long>(i) + 1);
            else
                ++i;
        }
        const size_t n = contour.size();
        const size_t first = vertices.size();
        rings.emplace_back(first, n);
        CVertex* previous = &vertices.push_back(
            CVertex(contour[0].point, contour[n - 1].point, contour[n - 1].slope, contour[n > 1 ? 1 : 0].point,
                    contour[0].slope));
        for (size_t j = 1; j < n; ++j) {
            CVertex& v = vertices.push_back(CVertex(contour[j].point, contour[j - 1].point, contour[j - 1].slope,
                                                    contour[(j + 1) % n].point, contour[j].slope));
            contourLines.push_front(CSkeletonLine(previous, &v));
            previous = &v;
        }
        contourLines.push_front(CSkeletonLine(previous, &vertices[first]));
    }
    vertexCount = static_cast<long>(vertices.size());
    contourLineCount = static_cast<long>(contourLines.size());
    if (vertices.size() <= 2)
        return skeleton;

    for (size_t i = 0; i < vertices.size(); ++i) {
        CVertex& v = vertices[i];
        v.prev = &vertices[vertices.prev(i)];
        v.next = &vertices[vertices.next(i)];
        v.leftVertex = v.rightVertex = &v;
    }
    for (const auto& [first, n] : rings) {
        vertices[first + n - 1].next = &vertices[first];
        vertices[first].prev = &vertices[first + n - 1];
    }

    for (CVertex& v : vertices)
        if (!v.done)
            PushUnlessInfinite(queue, CIntersection(vertices, v));

    // An event that comes out stale is asked again of its live vertex. In a
    // degenerate outline a live vertex can keep a consumed neighbour, and its
    // event then comes back stale for ever: past this many renewals the
    // skeleton is left incomplete, which completion reports as no skeleton.
    std::size_t renewalsLeft = 8 * vertices.size() + 64;
    while (!queue.empty()) {
        CIntersection event = queue.top();
        queue.pop();
        CVertex& left = *event.leftVertex;
        CVertex& right = *event.rightVertex;
        if (left.done || right.done) {
            if (left.done && right.done)
                continue;
            if (renewalsLeft-- == 0)
                break;
            queue.push(CIntersection(vertices, left.done ? right : left));
        } else if (event.type == 0) {
            if (&right == left.prev->prev || &left == right.next->next)
                event.ApplyLast3Intersections(skeleton, vertices);
            else
                event.ApplyConvexIntersection(skeleton, vertices, queue);
        } else {
            event.ApplyNonconvexIntersection(skeleton, vertices, queue);
            // A stale split renews the vertex's event instead of consuming it.
            if (!left.done && renewalsLeft-- == 0)
                break;
        }
    }
    return skeleton;
}

CSkeleton CStraightSkeleton::CompleteWingedEdgeStructure(std::vector<CEdge>& contour)
{
    std::vector<std::vector<CEdge>> contours{contour};
    return CompleteWingedEdgeStructure(contours);
}

CSkeleton CStraightSkeleton::CompleteWingedEdgeStructure(std::vector<std::vector<CEdge>>& contours)
{
    skeleton.TakeToFront(contourLines);

    // Event vertices at one place become one node (a split makes two). The
    // place is compared within the tolerance: events that meet in one point
    // reach it along different roundings.
    std::vector<CVertex*> mergedInto(vertices.size(), nullptr);
    for (std::size_t i = static_cast<std::size_t>(vertexCount); i < vertices.size(); ++i) {
        if (mergedInto[i])
            continue;
        const C3DPoint& p = vertices[i].point;
        for (std::size_t j = i + 1; j < vertices.size(); ++j)
            if (!mergedInto[j] && EQUAL(vertices[j].point.x, p.x) && EQUAL(vertices[j].point.z, p.z))
                mergedInto[j] = &vertices[i];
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
        if (lowerId == higherId) {
            it = skeleton.erase(it);
            continue;
        }
        it->id = number++;
        it->lower.left = it->lower.right = it->higher.left = it->higher.right = nullptr;
        ++it;
    }
    IndexLines();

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
    lineByIndex_.clear();
    linesAt_.clear();
    for (CSkeletonLine& line : skeleton) {
        const size_t index = lineByIndex_.size();
        lineByIndex_.push_back(&line);
        std::vector<size_t>& atLower = linesAt_[PlanKey(line.lower.vertex->point)];
        atLower.push_back(index);
        std::vector<size_t>& atHigher = linesAt_[PlanKey(line.higher.vertex->point)];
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
            CSkeletonLine*& leaving = was ? line->lower.left : line->higher.right;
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
        if (candidate->id < contourLineCount && (fromContour || !lowerAtQ))
            continue;
        const C3DPoint& other = lowerAtQ ? candidate->higher.vertex->point : candidate->lower.vertex->point;
        double turn = AngleOf(q, other) - arrival;
        NormalizeAngle(turn);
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
        lowerEnd = line->higher.vertex->point == points.back();
    }
    return {};
}
