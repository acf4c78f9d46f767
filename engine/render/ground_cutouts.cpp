/*
 * Picks the outlines that can cut the terrain, finds the cells they reach and sends their loops to
 * GLU as trim curves. Within one drawing call the order matters: FindIntersectingTopoCutouts sets
 * marks, the cell tests and RenderPWLCurves skip the marked outlines, and ResetIntersectingFlags
 * clears them. The marks live in the objects themselves, so the passes share them without passing
 * anything along. Outlines are copied afresh from the point lists as plan (x, z) pairs, while cell
 * corners have their z negated back before the two are compared.
 */
#include "engine/render/ground_cutouts.h"

#include "engine/construct3d/triangulation.h"
#include "engine/model/areas.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Compared for equality, not as a mask: a wall with this bit and others set is no cutout.
constexpr int32_t kFoundationPlanBits = 1;

// Turns the linked points into (H = x, V = z) pairs and drops the height. The first point is not
// repeated at the end, so callers that need a closed ring wrap the index. A null object gives an
// empty list, which the tests below must cope with.
std::vector<FloatPoint> Outline(const Objex* object)
{
    std::vector<FloatPoint> points;
    for (const Poinz* p = object ? object->firstPoint : nullptr; p; p = p->next)
        points.push_back({p->position.x, p->position.z});
    return points;
}

void SetMark(Objex* object, uint16_t mark)
{
    object->altColor.blue = mark;
}

// The slack applies per axis and strictly: an offset of (0.009, 0.009) is near, (0.01, 0) is not.
bool Near(FloatPoint p, FloatPoint q)
{
    return std::fabs(p.floatH - q.floatH) < kEndpointSlack && std::fabs(p.floatV - q.floatV) < kEndpointSlack;
}

// Exact equality is enough for neighbouring segments of one ring, because both hold copies of the
// same point.
bool Same(FloatPoint p, FloatPoint q)
{
    return p.floatH == q.floatH && p.floatV == q.floatV;
}

bool HaveSettings()
{
    return gCurDocument && gCurDocument->itsDocState;
}

bool IsUsableOutline(const Objex* object)
{
    return IsTopoCutoutOutline(object) && TerrainTrimMark(object) == 0;
}

// Area of the bounding box, not of the polygon; it serves as the cheap size measure when two
// outlines cross.
float BoxArea(const Objex* object)
{
    return (object->bounds3D.floatRight - object->bounds3D.floatLeft) *
           (object->bounds3D.floatFront - object->bounds3D.floatBack);
}

// Calls visit(a, b) for every segment of the closed ring; stops when it answers true.
template <typename Visit>
bool ForEachClosedSegment(const std::vector<FloatPoint>& ring, Visit visit)
{
    // An empty ring visits nothing. A single point gives one segment from the point to itself, and
    // two points give the same segment in both directions.
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i)
        if (visit(ring[i], ring[(i + 1) % n]))
            return true;
    return false;
}

// The cell's x/z box in plan coordinates.
Float3DRect CellBox(const PlaneVertex patch[4])
{
    // Negating z brings the corners back to plan values, and min/max makes the box valid whichever
    // of near and far is larger. Corner z of -10 and -20 gives back 10 and front 20.
    Float3DRect box;
    box.floatLeft = patch[0].x;
    box.floatRight = patch[2].x;
    box.floatBack = std::min(-patch[0].z, -patch[1].z);
    box.floatFront = std::max(-patch[0].z, -patch[1].z);
    return box;
}

FloatPoint Corner(const PlaneVertex& v)
{
    return {v.x, -v.z};
}

// Hands each object its own layer as well, so that the marking pass can start its comparisons
// there.
template <typename Visit>
void ForEachTopLevelFromFirstFloor(Visit visit)
{
    for (Layer* layer = FirstFloorLayer(); layer; layer = layer->next)
        for (Objex* object = layer->firstObject; object; object = object->next)
            visit(object, layer);
}

}  // namespace

uint16_t TerrainTrimMark(const Objex* object)
{
    return object ? object->altColor.blue : 0;
}

bool IsTopoCutoutOutline(const Objex* object)
{
    if (!object)
        return false;
    if (object->type == kExcavationObj)
        return true;
    return object->type == kWallObj && object->subtype == kExteriorWallSubtype &&
           object->planBits == kFoundationPlanBits;
}

Layer* FirstFloorLayer()
{
    return gCurDocument ? GetLayerFromName("First Floor") : nullptr;
}

// ---- 2D helpers ----

bool DoBoundsTouch(const Float3DRect& a, const Float3DRect& b)
{
    // Inclusive on all sides, so boxes that merely share an edge touch.
    return a.floatLeft <= b.floatRight && b.floatLeft <= a.floatRight && a.floatBack <= b.floatFront &&
           b.floatBack <= a.floatFront;
}

// GetIntersection works on the infinite lines, so its point proves nothing until the box check
// below confirms it lies on both segments. `at` is written only on success.
bool DoSegmentsCross(FloatPoint a1, FloatPoint a2, FloatPoint b1, FloatPoint b2, FloatPoint* at)
{
    if (!DoSegmentsBoundsTouch(a1, a2, b1, b2))
        return false;
    FloatPoint point;
    GetIntersection(a1.floatH, a1.floatV, a2.floatH, a2.floatV, b1.floatH, b1.floatV, b2.floatH, b2.floatV,
                    &point.floatH, &point.floatV);
    // Written as a negated "less than" so that a NaN coordinate is rejected too, not just a value
    // beyond the limit.
    if (!(point.floatH < kNoIntersectionLimit && point.floatV < kNoIntersectionLimit))
        return false;
    if (!IsPointInSegmentsBounds(a1, a2, b1, b2, point))
        return false;
    if (at)
        *at = point;
    return true;
}

// Counts the edges met by a ray from the point towards larger x; an odd count means inside. In the
// square (0,0)-(10,10), the point (5,5) meets the edge x = 10 but not x = 0, so the count is 1.
int IsPointInsideXZPolygon(const PlaneVertex* point, const PlaneVertex* vertices, int32_t count)
{
    if (!point || !vertices || count < 1)
        return 0;
    int crossings = 0;
    for (int32_t i = 1; i <= count; ++i) {
        const PlaneVertex& p = vertices[i - 1];
        const PlaneVertex& q = vertices[i % count];
        const float minZ = std::min(p.z, q.z), maxZ = std::max(p.z, q.z);
        // The z range is open below and closed above, so a ray through a corner shared by a lower
        // and an upper edge counts one of them, not both. Level edges are dropped, which also
        // keeps the division below from having a zero divisor.
        if (!(minZ < point->z && point->z <= maxZ) || point->x > std::max(p.x, q.x) || p.z == q.z)
            continue;
        if (p.x == q.x || point->x <= p.x + (point->z - p.z) * (q.x - p.x) / (q.z - p.z))
            ++crossings;
    }
    return crossings & 1;
}

// ---- outline tests ----

namespace {

// a-b against p-q of a chain: a crossing at an end point of either segment
// or at a shared point does not count.
bool CountsAsChainCrossing(FloatPoint a, FloatPoint b, FloatPoint p, FloatPoint q)
{
    // Within one ring these catch the segment itself (p is a), the following one (p is b) and the
    // preceding one (q is a), which always meet at their shared corner.
    if (Same(p, a) || Same(p, b) || Same(q, a))
        return false;
    FloatPoint at;
    if (!DoSegmentsCross(a, b, p, q, &at))
        return false;
    return !(Near(at, a) || Near(at, p) || Near(at, b));
}

// The chain is not closed here.
bool SegmentCrossesChain(FloatPoint a, FloatPoint b, const std::vector<FloatPoint>& chain)
{
    // Adding 1 to i instead of subtracting from size() keeps an empty chain from wrapping the
    // unsigned bound.
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        if (CountsAsChainCrossing(a, b, chain[i], chain[i + 1]))
            return true;
    }
    return false;
}

struct SegmentBox {
    float left, right, back, front;
};

SegmentBox BoxOf(FloatPoint a, FloatPoint b)
{
    return {std::min(a.floatH, b.floatH), std::max(a.floatH, b.floatH), std::min(a.floatV, b.floatV),
            std::max(a.floatV, b.floatV)};
}

// As SegmentCrossesChain for every segment of the closed ring against the
// open chain, with the segment boxes made once and compared first.
bool RingCrossesItself(const std::vector<FloatPoint>& ring)
{
    // Up to three points, any two segments share a corner, so there is nothing to test. For (0,0),
    // (10,10), (10,0), (0,10) the first and third segments meet at (5,5), and the ring is found to
    // cross itself.
    const size_t n = ring.size();
    if (n <= 3)
        return false;
    std::vector<SegmentBox> boxes(n);
    for (size_t i = 0; i < n; ++i)
        boxes[i] = BoxOf(ring[i], ring[(i + 1) % n]);
    for (size_t s = 0; s < n; ++s) {
        const FloatPoint a = ring[s], b = ring[(s + 1) % n];
        const SegmentBox& sb = boxes[s];
        // The closing segment is missing here but not in the outer loop, so it is still compared
        // with every other segment.
        for (size_t i = 0; i + 1 < n; ++i) {
            const SegmentBox& cb = boxes[i];
            if (sb.left > cb.right || cb.left > sb.right || sb.back > cb.front || cb.back > sb.front)
                continue;
            if (CountsAsChainCrossing(a, b, ring[i], ring[i + 1]))
                return true;
        }
    }
    return false;
}

}  // namespace

// The segment from the last point back to the first is not tested, and contact at a or b does not
// count. DoesNurbSegmentIntersectObject is the closed variant that counts such contact.
int DoesSegmentIntersectObject(FloatPoint a, FloatPoint b, const Objex* object)
{
    return SegmentCrossesChain(a, b, Outline(object)) ? 1 : 0;
}

int DoesObjIntersectItself(const Objex* object)
{
    return RingCrossesItself(Outline(object)) ? 1 : 0;
}

// The boxes are compared first, equal sides allowed, then each point of the inner outline is
// tested against the outer one. An inner object without points answers 0, as the loop would
// otherwise accept it for lack of a failing point.
int IsObjectInsideObject(const Objex* outer, const Objex* inner)
{
    if (!outer || !inner || !inner->firstPoint)
        return 0;
    const Float3DRect& o = outer->bounds3D;
    const Float3DRect& i = inner->bounds3D;
    if (i.floatLeft < o.floatLeft || i.floatRight > o.floatRight || i.floatBack < o.floatBack ||
        i.floatFront > o.floatFront)
        return 0;
    const std::vector<FloatPoint> ring = Outline(outer);
    for (const FloatPoint& p : Outline(inner))
        if (!IsPointInsidePolygon(p, ring.data(), static_cast<int32_t>(ring.size())))
            return 0;
    return 1;
}

// ---- marking ----

void FindIntersectingTopoCutouts()
{
    if (!HaveSettings())
        return;
    // Marks take effect at once: an outline left out early no longer competes with the objects
    // visited after it, so the result depends on document order.
    ForEachTopLevelFromFirstFloor([](Objex* object, Layer* layer) { FindIntersectingTopoCutout(object, layer); });
}

namespace {

// One candidate (and its children) against the segments of the object's
// outline: the boxes and the nesting are tested once per pair, not once per
// segment. `closed` adds the segment from the last point to the first. True
// when the object was marked.
bool TestCandidate(const std::vector<FloatPoint>& segments, bool closed, Objex* object, Objex* candidate)
{
    // Such a wall is not compared itself, but its children still are, further down.
    const bool skipSelf = candidate->type == kWallObj && candidate->subtype != kExteriorWallSubtype;
    // The walk also meets the object itself. Without the ID comparison it would count as nested in
    // itself and be left out.
    if (!skipSelf && IsUsableOutline(candidate) && candidate->objectID != object->objectID &&
        DoBoundsTouch(object->bounds3D, candidate->bounds3D)) {
        // Nesting comes before the crossing test, since a nested outline need not cross anything.
        // When the candidate loses, false lets the object go on to further candidates; when the
        // object loses, true ends its walk.
        if (IsObjectInsideObject(object, candidate)) {
            SetMark(candidate, kTrimMarkLeftOut);
            return false;
        }
        if (IsObjectInsideObject(candidate, object)) {
            SetMark(object, kTrimMarkLeftOut);
            return true;
        }
        const std::vector<FloatPoint> ring = Outline(candidate);
        // `segments` must not be empty, or the unsigned subtraction wraps; both callers pass at
        // least two points. For the open pair {a, b} the count is 1 and only a-b is tested.
        const size_t count = closed ? segments.size() : segments.size() - 1;
        for (size_t i = 0; i < count; ++i) {
            const FloatPoint a = segments[i], b = segments[(i + 1) % segments.size()];
            if (!ForEachClosedSegment(ring, [&](FloatPoint p, FloatPoint q) { return DoSegmentsCross(a, b, p, q); }))
                continue;
            // Of two crossing outlines the one with the smaller box is left out.
            if (BoxArea(candidate) < BoxArea(object)) {
                SetMark(candidate, kTrimMarkLeftOut);
                return false;
            }
            // Reached when the candidate's box is as large or larger, so with equal areas the
            // object is the one left out.
            SetMark(object, kTrimMarkLeftOut);
            return true;
        }
    }
    for (Objex* child = candidate->firstChild; child; child = child->next)
        if (TestCandidate(segments, closed, object, child))
            return true;
    return false;
}

}  // namespace

void FindIntersectingTopoCutout(Objex* object, Layer* layer)
{
    if (!object)
        return;
    if (IsUsableOutline(object)) {
        const std::vector<FloatPoint> ring = Outline(object);
        if (RingCrossesItself(ring)) {
            SetMark(object, kTrimMarkLeftOut);
            return;
        }
        bool marked = false;
        // Starting at the object's own layer is enough: usable outlines of earlier layers have
        // already been compared with this one during their own turn.
        for (Layer* l = layer; l && !marked; l = l->next)
            for (Objex* candidate = l->firstObject; candidate && !marked; candidate = candidate->next)
                marked = ring.size() >= 2 && TestCandidate(ring, true, object, candidate);
    }
    for (Objex* child = object->firstChild; child; child = child->next)
        FindIntersectingTopoCutout(child, layer);
}

int FindIntersectingTopoCutoutEx(FloatPoint a, FloatPoint b, Objex* object, Objex* candidate)
{
    if (!object || !candidate)
        return 0;
    // Only a-b is tested for crossing, but the box and nesting tests still use the whole object,
    // and either object can end up marked.
    return TestCandidate({a, b}, false, object, candidate) ? 1 : 0;
}

namespace {

// Siblings are handled by the loop and children by recursion. Only cutout outlines are reset, so
// the blue component of other objects keeps its value.
void ResetMarksBelow(Objex* object)
{
    for (; object; object = object->next) {
        if (IsTopoCutoutOutline(object))
            SetMark(object, 0);
        ResetMarksBelow(object->firstChild);
    }
}

}  // namespace

void ResetIntersectingFlags()
{
    for (Layer* layer = FirstFloorLayer(); layer; layer = layer->next)
        ResetMarksBelow(layer->firstObject);
}

// ---- cells ----

int DoesNurbSegmentIntersectObject(FloatPoint a, FloatPoint b, const Objex* object)
{
    // The ring is closed here and end-point contact counts, so an outline that just meets a cell
    // edge is reported.
    const std::vector<FloatPoint> ring = Outline(object);
    return ForEachClosedSegment(ring, [&](FloatPoint p, FloatPoint q) { return DoSegmentsCross(a, b, p, q); }) ? 1
                                                                                                               : 0;
}

// Fails early on the box, taking the left side from patch[0] and the right from patch[3], then
// needs all four corners inside the outline. Fewer than three points enclose nothing.
int IsWholeNurbInsideObject(const PlaneVertex patch[4], const Objex* object)
{
    if (!patch || !object)
        return 0;
    const Float3DRect& box = object->bounds3D;
    const float nearZ = -patch[0].z, farZ = -patch[1].z;
    if (patch[0].x < box.floatLeft || patch[3].x > box.floatRight || std::min(nearZ, farZ) < box.floatBack ||
        std::max(nearZ, farZ) > box.floatFront)
        return 0;
    const std::vector<FloatPoint> ring = Outline(object);
    if (ring.size() < 3)
        return 0;
    for (int i = 0; i < 4; ++i)
        if (!IsPointInsidePolygon(Corner(patch[i]), ring.data(), static_cast<int32_t>(ring.size())))
            return 0;
    return 1;
}

namespace {

// Only groups are searched for children. `inside` is set to 1 when the whole cell is covered and
// is otherwise left alone, so the caller has to clear it before each cell.
bool TouchesCell(const Objex* object, const PlaneVertex patch[4], const Float3DRect& cell, uint8_t* inside)
{
    if (object->type == kWallObj &&
        (object->subtype != kExteriorWallSubtype || object->planBits != kFoundationPlanBits))
        return false;
    if (IsTopoCutoutOutline(object)) {
        if (TerrainTrimMark(object) != 0 || object->pointCount < 3 || !DoBoundsTouch(cell, object->bounds3D))
            return false;
        if (IsWholeNurbInsideObject(patch, object)) {
            if (inside)
                *inside = 1;
            return true;
        }
        // Edges: left-near to left-far, left-far to right-far, right-far to right-near, right-near to left-near.
        static constexpr int kEdges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
        for (const auto& edge : kEdges)
            if (DoesNurbSegmentIntersectObject(Corner(patch[edge[0]]), Corner(patch[edge[1]]), object))
                return true;
        return false;
    }
    if (object->type == kGroupObj)
        for (const Objex* child = object->firstChild; child; child = child->next)
            if (TouchesCell(child, patch, cell, inside))
                return true;
    return false;
}

}  // namespace

int DoesNurbPatchTouchObjectCutout(const Objex* object, const PlaneVertex patch[4], uint8_t* inside)
{
    if (!object || !patch || !HaveSettings())
        return 0;
    return TouchesCell(object, patch, CellBox(patch), inside) ? 1 : 0;
}

int DoesNurbPatchTouchCutouts(const PlaneVertex patch[4], uint8_t* inside)
{
    if (!patch || !HaveSettings())
        return 0;
    const Float3DRect cell = CellBox(patch);
    // Stops at the first object that touches, so `inside` describes that object and not later
    // ones.
    for (Layer* layer = FirstFloorLayer(); layer; layer = layer->next)
        for (const Objex* object = layer->firstObject; object; object = object->next)
            if (TouchesCell(object, patch, cell, inside))
                return 1;
    return 0;
}

// Takes plan z values, not the negated ones of a patch, in either order. For a row from 10 to 20,
// an outline from 20 to 35 is kept and one from 21 to 35 is dropped. Marks are not looked at here;
// the cell test does that. The list borrows the objects, so it must not outlive them.
std::vector<const Objex*> CutoutsNearRow(float nearZ, float farZ)
{
    std::vector<const Objex*> candidates;
    if (!HaveSettings())
        return candidates;
    const float back = std::min(nearZ, farZ), front = std::max(nearZ, farZ);
    for (Layer* layer = FirstFloorLayer(); layer; layer = layer->next)
        for (const Objex* object = layer->firstObject; object; object = object->next) {
            // Groups are kept whole: their own box need not hold their children.
            if (object->type == kGroupObj ||
                (IsTopoCutoutOutline(object) && object->bounds3D.floatBack <= front && back <= object->bounds3D.floatFront))
                candidates.push_back(object);
        }
    return candidates;
}

int DoesNurbPatchTouchListedCutouts(const std::vector<const Objex*>& candidates, const PlaneVertex patch[4],
                                    uint8_t* inside)
{
    if (!patch || !HaveSettings())
        return 0;
    const Float3DRect cell = CellBox(patch);
    for (const Objex* object : candidates)
        if (TouchesCell(object, patch, cell, inside))
            return 1;
    return 0;
}

// ---- trim loops ----

int IsObjectPWLCompatible(const Objex* object)
{
    // Checks only the closing segment, last point to first, against the drawn ones, since that
    // segment exists only once the loop is closed. Meetings near an end point of either segment
    // are tolerated, as the neighbours always touch there. A null object or fewer than two points
    // passes; a missing document does not.
    if (!object)
        return 1;
    if (!HaveSettings())
        return 0;
    const std::vector<FloatPoint> chain = Outline(object);
    if (chain.size() < 2)
        return 1;
    const FloatPoint last = chain.back(), first = chain.front();
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        const FloatPoint p = chain[i], q = chain[i + 1];
        FloatPoint at;
        if (!DoSegmentsCross(p, q, last, first, &at))
            continue;
        if (!Near(at, p) && !Near(at, q) && !Near(at, last) && !Near(at, first))
            return 0;
    }
    return 1;
}

void RenderPWLCurve(const Objex* object, GLUnurbs* renderer, const PlaneVertex patch[4])
{
    if (!object || !renderer || !patch)
        return;
    // A loop whose box misses the cell lies outside its parameter square and cuts nothing.
    if (IsUsableOutline(object) && object->pointCount >= 3 && DoBoundsTouch(CellBox(patch), object->bounds3D) &&
        IsObjectPWLCompatible(object)) {
        const std::vector<FloatPoint> ring = Outline(object);
        // Width and depth map the cell onto the unit square, and a zero value would make the
        // division meaningless. With x from 100 to 120 and corner z of -10 and -20, the plan point
        // (105, 15) becomes u = 5 / 20 = 0.25 and v = (-10 + 15) / 10 = 0.5.
        const float width = patch[2].x - patch[0].x;
        const float depth = patch[0].z - patch[1].z;
        if (ring.size() >= 3 && width != 0.0f && depth != 0.0f) {
            std::vector<GLfloat> loop;
            loop.reserve((ring.size() + 1) * 2);
            for (const FloatPoint& p : ring) {
                loop.push_back((p.floatH - patch[0].x) / width);
                loop.push_back((patch[0].z + p.floatV) / depth);
            }
            // Holes must run clockwise in (u, v), whichever way the outline was drawn.
            if (IsObjectClockwise(object))
                for (size_t i = 1, j = ring.size() - 1; i < j; ++i, --j)
                    std::swap_ranges(loop.begin() + 2 * i, loop.begin() + 2 * i + 2, loop.begin() + 2 * j);
            // A trim loop must end exactly where it began. The reversal above leaves point 0 in
            // place (0 1 2 3 becomes 0 3 2 1), so repeating the first pair closes the loop in both
            // directions.
            loop.push_back(loop[0]);
            loop.push_back(loop[1]);
            // GLU keeps the side to the left of a trim curve, so a clockwise loop removes its
            // interior. Only holes are sent here; the surrounding counter-clockwise boundary is
            // not.
            gluBeginTrim(renderer);
            gluPwlCurve(renderer, static_cast<GLint>(ring.size() + 1), loop.data(), 2, GLU_MAP1_TRIM_2);
            gluEndTrim(renderer);
        }
    }
    // Children are visited even when their parent was skipped, because each object is judged on
    // its own.
    for (const Objex* child = object->firstChild; child; child = child->next)
        RenderPWLCurve(child, renderer, patch);
}

// Has to run between marking and ResetIntersectingFlags; once the marks are cleared, outlines that
// were left out would be sent as well.
void RenderPWLCurves(GLUnurbs* renderer, const PlaneVertex patch[4])
{
    if (!HaveSettings())
        return;
    for (Layer* layer = FirstFloorLayer(); layer; layer = layer->next)
        for (const Objex* object = layer->firstObject; object; object = object->next)
            RenderPWLCurve(object, renderer, patch);
}
