#pragma once
// The straight skeleton of a closed outline whose edges carry slopes.
//
// Every corner becomes a vertex of a wavefront that moves inward along its
// (weighted) bisector; a queue ordered by height holds the events: an edge
// event joins two neighbours, a split event divides a ring of active vertices
// where a reflex vertex reaches an opposite edge, and a ring of three is
// closed at once. Because edges carry slopes, events are ordered by the height
// at which they happen, not by a plain distance.
//
// Every event point is where the roof planes of three contour edges stand at
// one height, found from those planes and not carried from event to event, so
// each node stands at its height over every face it bounds. Several events at
// one point and height run one after another, edge events first; a split is
// checked against the wavefront as it is when its height comes.
//
// The result is completed into a winged-edge structure: every line knows, at
// each end, the next line of each of the two faces it bounds, so that the face
// of every outline edge can be walked. Event vertices that meet within the
// tolerance become one node first. When some face cannot be closed the result
// is empty, never partial: the caller tells the user there is no skeleton.
// Contours run with the interior on the right of each edge (clockwise with x
// right and z up).

#include "tools/tegulo/roof/skeleton_geometry.h"

#include <cstddef>
#include <deque>
#include <list>
#include <queue>
#include <unordered_map>
#include <vector>

struct CSkeletonLine;
struct CIntersection;
class CVertexList;

struct CVertex {
    bool done = false;
    long id = -1;
    C3DPoint point;
    CRidgeLine axis;
    CRidgeLine leftLine;   // the edge on the vertex's left, as a ray
    CRidgeLine rightLine;  // the edge on its right
    CVertex* leftVertex = nullptr;
    CVertex* rightVertex = nullptr;
    CVertex* next = nullptr;
    CVertex* prev = nullptr;
    CVertex* higher = nullptr;  // the vertex that replaced this one
    CSkeletonLine* leftSkeletonLine = nullptr;
    CSkeletonLine* rightSkeletonLine = nullptr;
    CSkeletonLine* advancingSkeletonLine = nullptr;
    // The contour edges of leftLine and rightLine, by number: events are
    // found from the edges' own planes, so that no error piles up from one
    // event to the next.
    long leftEdge = -1;
    long rightEdge = -1;

    CVertex() = default;
    // A contour corner between the edge from prevCorner (slope prevSlope) and
    // the edge toward nextCorner (slope slope).
    CVertex(const C3DPoint& p, const C3DPoint& prevCorner, double prevSlope, const C3DPoint& nextCorner,
            double slope);
    // An event vertex between the left edge of left and the right edge of right.
    CVertex(const C3DPoint& p, CVertex& left, CVertex& right);

    bool operator==(const CVertex& v) const { return point == v.point; }
    bool operator<(const CVertex&) const { return false; }

    CVertex* GetHighestVertex();
};

// Owns its vertices; a vertex keeps its address while the list lives.
class CVertexList {
public:
    CVertex& push_back(const CVertex& vertex);
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }
    CVertex& operator[](std::size_t i) { return items_[i]; }
    // The following and preceding positions, wrapping at the ends.
    std::size_t next(std::size_t i) const { return i + 1 < items_.size() ? i + 1 : 0; }
    std::size_t prev(std::size_t i) const { return i > 0 ? i - 1 : items_.size() - 1; }
    std::deque<CVertex>::iterator begin() { return items_.begin(); }
    std::deque<CVertex>::iterator end() { return items_.end(); }

private:
    std::deque<CVertex> items_;
};

struct CSkeletonLineEnd {
    CVertex* vertex = nullptr;
    CSkeletonLine* left = nullptr;
    CSkeletonLine* right = nullptr;
};

struct CSkeletonLine {
    long id = -1;
    CSkeletonLineEnd lower;
    CSkeletonLineEnd higher;

    CSkeletonLine() = default;
    CSkeletonLine(CVertex* lowerVertex, CVertex* higherVertex)
    {
        lower.vertex = lowerVertex;
        higher.vertex = higherVertex;
    }
    bool operator==(const CSkeletonLine& l) const;
    bool operator<(const CSkeletonLine&) const { return false; }
    operator CSegment() const { return CSegment(lower.vertex->point, higher.vertex->point); }
};

// A list of lines; a line keeps its address while it is in the list.
class CSkeleton {
public:
    using iterator = std::list<CSkeletonLine>::iterator;
    using const_iterator = std::list<CSkeletonLine>::const_iterator;

    CSkeletonLine& push_back(CSkeletonLine line);
    CSkeletonLine& push_front(CSkeletonLine line);
    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    void clear() { lines_.clear(); }
    iterator begin() { return lines_.begin(); }
    iterator end() { return lines_.end(); }
    const_iterator begin() const { return lines_.begin(); }
    const_iterator end() const { return lines_.end(); }
    iterator erase(iterator it) { return lines_.erase(it); }
    // Moves every line of other to the front, keeping their order.
    void TakeToFront(CSkeleton& other) { lines_.splice(lines_.begin(), other.lines_); }

private:
    std::list<CSkeletonLine> lines_;
};

// An event: type 0 joins leftVertex and rightVertex; type 1 splits the
// reflex vertex held in both fields where it reaches the contour edge
// numbered opposite.
struct CIntersection {
    double height = kInfinite;
    C3DPoint point = C3DPoint::Infinite();
    CVertex* leftVertex = nullptr;
    CVertex* rightVertex = nullptr;
    long type = 0;
    long opposite = -1;

    bool operator<(const CIntersection& e) const { return LESS(height, e.height); }
    bool operator>(const CIntersection& e) const { return GREATER(height, e.height); }
    bool operator==(const CIntersection& e) const { return point == e.point; }
};

// Lowest first; at one height edge events before splits, then the older event.
struct LaterEvent {
    bool operator()(const CIntersection& a, const CIntersection& b) const
    {
        if (a.type != b.type && EQUAL(a.height, b.height))
            return a.type > b.type;
        return a.height > b.height;
    }
};

using CEventQueue = std::priority_queue<CIntersection, std::vector<CIntersection>, LaterEvent>;

// A plan position as a hash key: equal exactly when the points are equal.
struct PlanKey {
    double x = 0.0;
    double z = 0.0;
    explicit PlanKey(const C3DPoint& p) : x(p.x + 0.0), z(p.z + 0.0) {}
    bool operator==(const PlanKey& k) const { return x == k.x && z == k.z; }
};
struct PlanKeyHash {
    std::size_t operator()(const PlanKey& k) const;
};

class CStraightSkeleton {
public:
    virtual ~CStraightSkeleton() = default;

    // Removes repeated consecutive corners from the contours in place, then
    // answers the lines made by events.
    const CSkeleton& MakeSkeleton(std::vector<std::vector<CEdge>>& contours);
    const CSkeleton& MakeSkeleton(std::vector<CEdge>& contour);

    // Every line, contour lines first, numbered and linked face by face; empty
    // when some face cannot be closed. Call after MakeSkeleton with the same
    // contours. The lines point into this builder's vertices: read them while
    // the builder lives.
    CSkeleton CompleteWingedEdgeStructure(std::vector<std::vector<CEdge>>& contours);
    CSkeleton CompleteWingedEdgeStructure(std::vector<CEdge>& contour);

    bool FixSkeleton(const std::vector<CEdge>& contour);
    CSkeletonLine* FindNextRightEdge(CSkeletonLine* line, bool& reversed);

private:
    long vertexCount = 0;
    long contourLineCount = 0;
    CEventQueue queue;
    CVertexList vertices;
    CSkeleton skeleton;
    CSkeleton contourLines;

    // The roof plane of each contour edge: height = rise x (normal . p - offset).
    struct EdgePlane {
        double dx = 0, dz = 0;  // unit direction
        double nx = 0, nz = 0;  // unit normal toward the interior
        double offset = 0;
        double rise = 0;
        double HeightAt(double x, double z) const { return rise * (nx * x + nz * z - offset); }
    };
    std::vector<EdgePlane> planes_;
    // The vertices that carry each edge as their right edge, in order made.
    std::vector<std::vector<CVertex*>> carriers_;
    // Split candidates of each reflex vertex (by id), kept as a heap whose
    // top is the lowest; only the lowest is in the queue at any time.
    struct SplitCandidate {
        double height;
        long opposite;
        bool operator<(const SplitCandidate& c) const { return height > c.height; }
    };
    std::vector<std::vector<SplitCandidate>> splits_;
    // Outlines are worked on scaled by a power of two to one size, so that
    // the fixed tolerance means the same on every outline.
    double scale_ = 1.0;

    bool MeetOfPlanes(long a, long b, long c, C3DPoint& point) const;
    void SetAxis(CVertex& v) const;
    bool IsReflex(const CVertex& v) const;
    bool IsAhead(const CVertex& v, const C3DPoint& p) const;
    bool EdgeEventOf(CVertex& left, CVertex& right, CIntersection& event) const;
    void PushEdgeEvent(CVertex& left, CVertex& right);
    bool IsNearerEventOfLevelVertex(const CIntersection& event);
    void FindSplits(CVertex& v);
    void PushNextSplit(CVertex& v);
    CVertex* OppositeCarrier(const CIntersection& split);
    CVertex& AddEventVertex(const C3DPoint& p, CVertex& left, CVertex& right);
    void ApplyEdgeEvent(const CIntersection& event);
    void ApplyConvexIntersection(const CIntersection& event);
    void ApplyLast3Intersections(const CIntersection& event);
    void ApplyNonconvexIntersection(const CIntersection& event, CVertex& x);

    // The lines by position, and the positions of the lines that end at each
    // plan point, in list order; built for completion.
    std::vector<CSkeletonLine*> lineByIndex_;
    std::unordered_map<PlanKey, std::vector<std::size_t>, PlanKeyHash> linesAt_;
    void IndexLines();
};

// The face of the contour edge from a to b in a completed skeleton, walked
// from a over the inner nodes to b (the edge from b back to a closes it);
// empty when the edge is not there or its links do not close.
std::vector<C3DPoint> FaceOfContourEdge(const CSkeleton& lines, const C3DPoint& a, const C3DPoint& b);
