/*
 * Merges the rooms of a floor into walls and brings the rooms back when the rooms tab returns. The
 * rooms move to a holding layer, and their edges go onto the floor as two-point segments that
 * carry the room's identifier in their points. Those segments are split where rooms cross, freed
 * of duplicates, sorted into interior and exterior, chained into outlines and converted to walls,
 * and labels are added last. The steps share gInteriorLayer and depend on this order. A room's
 * position in the holding layer is its priority: where two overlap, the later one wins.
 */
#include "tools/chambrino/room_merge.h"

#include "engine/construct3d/triangulation.h"
#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/bounds.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/conversion.h"
#include "engine/model/deleting.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/globals.h"
#include "engine/model/groups_floors.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/points_edit.h"
#include "engine/model/selection.h"
#include "tools/chambrino/room_display.h"
#include "tools/chambrino/room_exchange.h"
#include "tools/chambrino/room_labels.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

// Exists only while BuildRoomsWith runs. The steps use it without a null check, so they must not
// be called outside that run.
Layer* gInteriorLayer = nullptr;

namespace {

// 0 is the rooms tab, 1 the walls tab.
int32_t sSelectedTab = 0;

constexpr const char* kFloorNames[] = {"First Floor", "Second Floor", "Third Floor"};
constexpr float kQuarterTurn = 1.5707963267948966f;

// Disposes of an interior layer that is still there, then returns to the rooms tab without moving
// any objects.
void ResetMergeGlobals()
{
    if (gInteriorLayer)
        DisposeLayer(gInteriorLayer);
    gInteriorLayer = nullptr;
    sSelectedTab = 0;
}
[[maybe_unused]] const bool sResetRegistered = RegisterGlobalsReset(&ResetMergeGlobals);

// The tag is the room's identifier, written by AddLineObject. An object without points gives 0.
uint32_t RoomTag(const Objex* segment) { return segment->firstPoint ? segment->firstPoint->leftTextureID : 0; }

// First and Second follow the point links unchecked, so IsSegment must hold for the object first.
const Vector3& First(const Objex* segment) { return segment->firstPoint->position; }
const Vector3& Second(const Objex* segment) { return segment->firstPoint->next->position; }
bool IsSegment(const Objex* object) { return object->firstPoint && object->firstPoint->next; }

// Compares x and z only; height plays no part. Because of the tolerance, two points that both meet
// a third need not meet each other.
bool Meets(const Vector3& a, const Vector3& b) { return IsPointOnPoint(a.x, a.z, b.x, b.z); }

// Moves the whole object list of `from` to the end of `to`, each object
// taking its new layer and fresh bounds.
void MoveObjects(Layer* from, Layer* to)
{
    // Taking the head each time ends the loop and keeps the objects in their order, which matters
    // because that order is the rooms' priority.
    while (Objex* object = from->firstObject) {
        AppendObjectToLayer(UnlinkObject(object), to);
        RecomputeObjectBounds(object);
    }
}

void MoveObject(Objex* object, Layer* to)
{
    AppendObjectToLayer(UnlinkObject(object), to);
    // IsPointInObject rejects by the stored bounds, so they must be current after a move.
    RecomputeObjectBounds(object);
}

Vector3 Midpoint(const Objex* segment)
{
    const Vector3& a = First(segment);
    const Vector3& b = Second(segment);
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(a.x, a.z, b.x, b.z, &length);
    float dx = 0.0f, dz = 0.0f;
    GetPointFromLengthAndAngle(angle, length / 2.0f, &dx, &dz);
    return {a.x + dx, 0.0f, a.z + dz};
}

// ---- the steps ----

void EdgesToSegments(Layer* floor, Layer* holding)
{
    // A closed room of four points gives three segments from the loop and a fourth from the last
    // point back to the first. An open one gives only the three.
    for (Objex* room = holding->firstObject; room; room = room->next) {
        if (!room->firstPoint || !room->firstPoint->next)
            continue;
        for (Poinz* p = room->firstPoint; p->next; p = p->next)
            AddLineObject(floor, p->position.x, p->position.z, p->next->position.x, p->next->position.z,
                          room->objectID, room);
        if (room->closed) {
            const Poinz* last = LastPoint(room);
            AddLineObject(floor, last->position.x, last->position.z, room->firstPoint->position.x,
                          room->firstPoint->position.z, room->objectID, room);
        }
    }
}

// A cut on a segment, with its distance from the segment's start.
struct SplitPoint {
    float x, z, distance;
};

// Entries after the first by distance from it, nearest first: an entry
// swaps with a later strictly nearer one until none is nearer, so equal
// distances end in the order these swaps leave them.
void SortFromFirst(std::vector<SplitPoint>& points)
{
    for (size_t i = 1; i < points.size(); ++i) {
        for (size_t j = i + 1; j < points.size(); ++j) {
            if (points[j].distance < points[i].distance) {
                std::swap(points[i], points[j]);
                // Entry i has changed, so the scan starts again just after it; the loop's
                // increment makes j equal to i + 1.
                j = i;
            }
        }
    }
}

// Cuts each segment at its crossings with the edges of other rooms. The pieces gather in the
// intersect layer while the floor keeps the uncut edges, so that each segment is compared with
// whole edges and no piece is cut again.
void SplitAtCrossings(Layer* floor, Layer* intersect)
{
    std::vector<SplitPoint> points;
    for (Objex* l = floor->firstObject; l; l = l->next) {
        if (!IsSegment(l))
            continue;
        const Vector3 a = First(l), b = Second(l);
        const uint32_t tag = RoomTag(l);
        points.clear();
        points.push_back({a.x, a.z, 0.0f});
        for (Objex* m = floor->firstObject; m; m = m->next) {
            // Edges of the same room are skipped, so a room's own corners do not count as
            // crossings.
            if (m == l || !IsSegment(m) || RoomTag(m) == tag)
                continue;
            const Vector3 c = First(m), d = Second(m);
            // A cheap test on the widened bounds before the intersection is computed.
            if (!DoSegmentsBoundsTouchBuff(a.x, a.z, b.x, b.z, c.x, c.z, d.x, d.z))
                continue;
            FloatPoint at;
            GetIntersection(a.x, a.z, b.x, b.z, c.x, c.z, d.x, d.z, &at.floatH, &at.floatV);
            // Coordinates at or above the limit mean there is no usable crossing. Written as a
            // negated comparison, the test also drops NaN.
            if (!(at.floatH < kNoIntersectionLimit && at.floatV < kNoIntersectionLimit))
                continue;
            if (!IsPointInSegmentsBounds({a.x, a.z}, {b.x, b.z}, {c.x, c.z}, {d.x, d.z}, at))
                continue;
            points.push_back({at.floatH, at.floatV, GetLineLength(a.x, a.z, at.floatH, at.floatV)});
        }
        // With the end added and the cuts sorted, neighbours bound the pieces: cuts at 60 and 100
        // on a segment of length 144 give 0 to 60, 60 to 100 and 100 to 144.
        points.push_back({b.x, b.z, GetLineLength(a.x, a.z, b.x, b.z)});
        SortFromFirst(points);
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const SplitPoint& p = points[i];
            const SplitPoint& q = points[i + 1];
            // Drops pieces without length, which arise when a crossing falls on an end or when two
            // other edges cross at the same place.
            if (!IsPointOnPoint(p.x, p.z, q.x, q.z))
                AddLineObject(intersect, p.x, p.z, q.x, q.z, tag, l);
        }
    }
    // The uncut edges go only now that all pieces exist; the pieces then take their place in the
    // same order.
    DeleteLayerObjects(floor);
    MoveObjects(intersect, floor);
    SelectLayer(floor, kDeselect, 0);
}

// Tests both directions, since neighbouring rooms may run along their shared edge in opposite
// ways.
bool Coincide(const Objex* a, const Objex* b)
{
    return (Meets(First(a), First(b)) && Meets(Second(a), Second(b))) ||
           (Meets(First(a), Second(b)) && Meets(Second(a), First(b)));
}

// Of two coinciding segments the one of the later room stays. A deletion
// never makes two other segments coincide, so the walk goes on where it was
// instead of starting over.
void RemoveDuplicates(Layer* floor, const Layer* holding)
{
    for (Objex* a = floor->firstObject; a;) {
        Objex* nextA = a->next;
        bool deletedA = false;
        for (Objex* b = floor->firstObject; b;) {
            Objex* nextB = b->next;
            if (b == a || !IsSegment(a) || !IsSegment(b) || !Coincide(a, b)) {
                b = nextB;
                continue;
            }
            // A segment whose room is not in the holding layer has no priority to compare, so both
            // segments stay.
            if (!GetLayerObjectFromID(RoomTag(a), holding) || !GetLayerObjectFromID(RoomTag(b), holding)) {
                b = nextB;
                continue;
            }
            // The larger position wins. With a from room 1 and b from room 2, 1 > 2 is false and a
            // is deleted. Equal positions also delete a.
            if (GetObjectPriority(RoomTag(a), holding) > GetObjectPriority(RoomTag(b), holding)) {
                // b may be the object the outer walk goes to next; without this step the walk
                // would continue on a deleted object.
                if (b == nextA)
                    nextA = nextB;
                DeleteObj(b);
                b = nextB;
            } else {
                // a is gone, so the inner walk has to stop. The outer one goes on from nextA,
                // which was read earlier.
                DeleteObj(a);
                deletedA = true;
                break;
            }
        }
        (void)deletedA;
        a = nextA;
    }
    SelectLayer(floor, kDeselect, 0);
}

// A segment whose outside side lies in another room is interior. Moving one
// out changes no other segment's side, so the walk goes on.
void ClassifyInterior(Layer* floor, const Layer* holding)
{
    for (Objex* s = floor->firstObject; s;) {
        // Read before the move, because MoveObject relinks the segment into another list.
        Objex* next = s->next;
        const Objex* own = IsSegment(s) ? GetLayerObjectFromID(RoomTag(s), holding) : nullptr;
        if (own) {
            const Vector3& a = First(s);
            const Vector3& b = Second(s);
            float length = 0.0f;
            const float angle = GetLineLengthAndAngle(a.x, a.z, b.x, b.z, &length);
            const Vector3 m = Midpoint(s);
            float lx = 0.0f, lz = 0.0f, rx = 0.0f, rz = 0.0f;
            // Two probes stand one unit to either side of the midpoint, at right angles to the
            // segment. The one inside the segment's own room marks the inner side, so the other is
            // the outside.
            GetPointFromLengthAndAngle(angle + kQuarterTurn, 1.0f, &lx, &lz);
            GetPointFromLengthAndAngle(angle - kQuarterTurn, 1.0f, &rx, &rz);
            const Vector3 left{m.x + lx, 0.0f, m.z + lz};
            const Vector3 right{m.x + rx, 0.0f, m.z + rz};
            const Vector3* outside = nullptr;
            if (IsPointInObject(left.x, left.z, own))
                outside = &right;
            else if (IsPointInObject(right.x, right.z, own))
                outside = &left;
            // If neither probe falls in the segment's own room, no side can be told and the
            // segment stays on the floor.
            if (outside) {
                for (const Objex* room = holding->firstObject; room; room = room->next) {
                    if (IsPointInObject(outside->x, outside->z, room)) {
                        MoveObject(s, gInteriorLayer);
                        break;
                    }
                }
            }
        }
        s = next;
    }
    SelectLayer(floor, kDeselect, 0);
}

// The edges of an earlier room that fall inside a later room go.
void DropCoveredInterior(const Layer* holding, Layer* floor)
{
    // Works on the interior layer only. The midpoint stands for the whole segment, which holds
    // because the segments have already been split at the crossings.
    for (Objex* s = gInteriorLayer->firstObject; s;) {
        Objex* next = s->next;
        if (IsSegment(s)) {
            const uint32_t tag = RoomTag(s);
            const int32_t own = GetObjectPriority(tag, holding);
            const Vector3 m = Midpoint(s);
            int32_t priority = 0;
            for (const Objex* room = holding->firstObject; room; room = room->next) {
                // Counts positions from 1, as GetObjectPriority does. A segment of room 2 goes if
                // its midpoint lies in room 4, but stays if it lies in room 1.
                ++priority;
                if (room->objectID != tag && own < priority && IsPointInObject(m.x, m.z, room)) {
                    DeleteObj(s);
                    break;
                }
            }
        }
        s = next;
    }
    SelectLayer(floor, kDeselect, 0);
}

// The object after `end` in a chain: the first of the layer (not `chain`,
// with two points) whose first, or else second, point meets it. An outline
// already closed is finished and never taken apart.
Objex* NextLink(Layer* floor, const Objex* chain, const Vector3& end, Vector3* next)
{
    // The search runs in list order, so where several segments meet at one point the earliest in
    // the layer continues the chain.
    for (Objex* c = floor->firstObject; c; c = c->next) {
        if (c == chain || c->closed || !IsSegment(c))
            continue;
        if (Meets(First(c), end)) {
            *next = Second(c);
            return c;
        }
        if (Meets(Second(c), end)) {
            *next = First(c);
            return c;
        }
    }
    return nullptr;
}

// Closed only when the chain came back to its start; the repeated point
// goes. An outline needs three points left.
void CloseChain(Objex* chain)
{
    Poinz* last = LastPoint(chain);
    // The count still includes the repeated point: a rectangle arrives with five points and keeps
    // four, and a triangle with four keeps three. A chain that goes out and back has three points
    // and stays open.
    if (last != chain->firstPoint && chain->pointCount >= 4 && Meets(last->position, chain->firstPoint->position)) {
        chain->closed = 1;
        RemovePointInObject(chain, last);
    }
    RecomputeObjectBounds(chain);
}

// Where ends stand, in cells larger than twice the tolerance: ends that
// meet are in the same or a neighbouring cell. Entries are positions in a
// list fixed at the start of a step, so that the nearest ones come back in
// list order.
class EndIndex {
public:
    void Add(int entry, const Vector3& p) { cells_[Key(Cell(p.x), Cell(p.z))].push_back(entry); }
    void Near(const Vector3& p, std::vector<int>* out) const
    {
        out->clear();
        const int64_t cx = Cell(p.x), cz = Cell(p.z);
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dz = -1; dz <= 1; ++dz) {
                // Different cells can share a key, for example (1, 0) and (0, 1000003). That only
                // adds candidates, which the callers then test against the real positions.
                if (auto found = cells_.find(Key(cx + dx, cz + dz)); found != cells_.end())
                    out->insert(out->end(), found->second.begin(), found->second.end());
            }
        }
        // Sorting brings back list order across the nine cells, and the duplicates go because both
        // ends of a short segment can lie near the same point.
        std::sort(out->begin(), out->end());
        out->erase(std::unique(out->begin(), out->end()), out->end());
    }

private:
    static constexpr float kCell = 4.0f * kRoomPointTolerance;
    static int64_t Cell(float v) { return static_cast<int64_t>(std::floor(v / kCell)); }
    static int64_t Key(int64_t x, int64_t z) { return x * 1000003 + z; }
    std::unordered_map<int64_t, std::vector<int>> cells_;
};

// The rooms of the holding layer by identifier: their priority (1-based
// position; the first room of an identifier counts, as a walk finds it).
class RoomPriorities {
public:
    explicit RoomPriorities(const Layer* holding)
    {
        int32_t position = 0;
        for (const Objex* room = holding->firstObject; room; room = room->next)
            priorities_.emplace(room->objectID, ++position);
    }
    // 0 when no room has the identifier.
    int32_t Of(uint32_t objectID) const
    {
        const auto found = priorities_.find(objectID);
        return found == priorities_.end() ? 0 : found->second;
    }

private:
    std::unordered_map<uint32_t, int32_t> priorities_;
};

// The segments of the layer in list order, with a mark for the deleted ones.
struct SegmentList {
    std::vector<Objex*> objects;
    std::vector<bool> alive;
    explicit SegmentList(Layer* layer)
    {
        for (Objex* o = layer->firstObject; o; o = o->next)
            objects.push_back(o);
        alive.assign(objects.size(), true);
    }
    void Delete(int entry)
    {
        DeleteObj(objects[static_cast<size_t>(entry)]);
        alive[static_cast<size_t>(entry)] = false;
    }
};

// Both ends of every segment of the list.
EndIndex IndexEnds(const SegmentList& list)
{
    EndIndex ends;
    // Objects with fewer than two points are left out, so an entry found through the index had two
    // points when it was built.
    for (size_t i = 0; i < list.objects.size(); ++i) {
        if (IsSegment(list.objects[i])) {
            ends.Add(static_cast<int>(i), First(list.objects[i]));
            ends.Add(static_cast<int>(i), Second(list.objects[i]));
        }
    }
    return ends;
}

// RemoveDuplicates with the coinciding segments found by their ends: the
// same deletions in the same order.
void RemoveDuplicatesIndexed(Layer* floor, const Layer* holding)
{
    SegmentList list(floor);
    const RoomPriorities priorities(holding);
    const EndIndex ends = IndexEnds(list);
    std::vector<int> near;
    for (size_t ai = 0; ai < list.objects.size(); ++ai) {
        Objex* a = list.objects[ai];
        if (!list.alive[ai] || !IsSegment(a))
            continue;
        // Looking around one end of a is enough: a coinciding segment must have one of its own
        // ends there, whichever way it runs.
        ends.Near(First(a), &near);
        for (int bi : near) {
            Objex* b = list.objects[static_cast<size_t>(bi)];
            if (static_cast<size_t>(bi) == ai || !list.alive[static_cast<size_t>(bi)] || !Coincide(a, b))
                continue;
            const int32_t pa = priorities.Of(RoomTag(a)), pb = priorities.Of(RoomTag(b));
            // 0 means that the room is not in the holding layer; such pairs are left alone, as in
            // RemoveDuplicates.
            if (pa == 0 || pb == 0)
                continue;
            if (pa > pb) {
                list.Delete(bi);
            } else {
                list.Delete(static_cast<int>(ai));
                break;
            }
        }
    }
    SelectLayer(floor, kDeselect, 0);
}

// ChainOutlines with the next link found by its ends: the same links in
// the same order (a chain's first two points never change as it grows).
void ChainOutlinesIndexed(Layer* floor)
{
    // The index is built once. It stays valid because points are only appended during the step,
    // and links compare only the first two points of a candidate.
    SegmentList list(floor);
    const EndIndex ends = IndexEnds(list);
    std::vector<int> near;
    for (size_t si = 0; si < list.objects.size(); ++si) {
        Objex* s = list.objects[si];
        if (!list.alive[si] || s->closed || !s->firstPoint)
            continue;
        Vector3 end = LastPoint(s)->position;
        for (;;) {
            // The end moves with each link, so the candidates are looked up anew. Each turn
            // deletes one segment, which bounds the loop.
            ends.Near(end, &near);
            int link = -1;
            Vector3 next{};
            for (int ci : near) {
                const Objex* c = list.objects[static_cast<size_t>(ci)];
                // Skips the chain itself, segments already used up and finished outlines, whose
                // first points must not be taken as links.
                if (static_cast<size_t>(ci) == si || !list.alive[static_cast<size_t>(ci)] || c->closed ||
                    !IsSegment(c))
                    continue;
                if (Meets(First(c), end)) {
                    next = Second(c);
                } else if (Meets(Second(c), end)) {
                    next = First(c);
                } else {
                    continue;
                }
                link = ci;
                break;
            }
            Poinz* point = link >= 0 ? CreatePoint(1, 1, 0, 0, 0, 0, next.x, 0, next.z, 0, 0, 0, 0, 0, 0, s) : nullptr;
            if (!point)
                break;
            AppendPointToObject(point, s);
            // The far end was copied into next before this, so nothing is read from the deleted
            // link.
            list.Delete(link);
            end = point->position;
        }
        CloseChain(s);
    }
    SelectLayer(floor, kDeselect, 0);
}

}  // namespace

// The plain form of the step, which searches the whole layer for each link. It extends each open
// object from its last point until nothing meets it, then tries to close it.
void ChainOutlines(Layer* floor)
{
    // The next object is read only after the chain is complete, because the links deleted on the
    // way may include the one that followed s.
    for (Objex* s = floor->firstObject; s; s = s->next) {
        if (s->closed || !s->firstPoint)
            continue;
        Vector3 end = LastPoint(s)->position;
        for (;;) {
            Vector3 next{};
            Objex* link = NextLink(floor, s, end, &next);
            Poinz* point = link ? CreatePoint(1, 1, 0, 0, 0, 0, next.x, 0, next.z, 0, 0, 0, 0, 0, 0, s) : nullptr;
            if (!point)
                break;
            AppendPointToObject(point, s);
            DeleteObj(link);
            end = point->position;
        }
        CloseChain(s);
    }
    SelectLayer(floor, kDeselect, 0);
}

namespace {

// An outline with a point inside another outline becomes interior. Open two-point objects can be
// moved this way, but they never contain others, since IsPointInObject needs three points.
void MoveNestedOutlines(Layer* floor)
{
    for (Objex* p = floor->firstObject; p;) {
        Objex* next = p->next;
        for (const Objex* q = floor->firstObject; q; q = q->next) {
            if (q != p && IsAnyObjectPointInObject(p, q)) {
                MoveObject(p, gInteriorLayer);
                break;
            }
        }
        p = next;
    }
}

// Converting may join a wall's open ends to other walls of the layer, which
// frees them: each object is found again by its identifier.
void ConvertFloor(Layer* floor)
{
    // Identifiers are gathered first because a pointer list could hold walls freed by an earlier
    // join.
    std::vector<uint32_t> exterior;
    for (const Objex* object = floor->firstObject; object; object = object->next)
        exterior.push_back(object->objectID);
    for (uint32_t id : exterior) {
        // An identifier no longer found belongs to a wall that was joined away, and an object that
        // is already a wall needs no second conversion.
        if (Objex* object = GetLayerObjectFromID(id, floor); object && object->type != kWallObj)
            ConvertWallToExterior(object);
    }
    // Exterior walls are finished before the interior ones arrive. Each object moves to the floor
    // before its conversion, so it is converted in the layer where it stays, and the shrinking
    // interior list ends the loop.
    while (Objex* object = gInteriorLayer->firstObject) {
        MoveObject(object, floor);
        ConvertWallToInterior(object);
    }
}

void FinishWalls(Layer* floor)
{
    for (Objex* object = floor->firstObject; object; object = object->next) {
        // Two points cannot enclose an area, so such a wall must be open before its 3D form is
        // updated.
        if (object->pointCount <= 2)
            object->closed = 0;
        gConstructionHooks.Update3DWall(object);
    }
}

// The one set of conversion options for both directions; only the command differs.
void ConvertInRoomForm(Objex* object, int32_t command)
{
    WallConversionForm form;
    form.segmentBaseFromObject = true;
    form.plainSideRecords = true;
    form.planBitsOnJoinedWall = true;
    form.refreshInspector = false;
    ConvertObjectTypeInForm(object, command, form);
}

}  // namespace

// Each axis is compared separately and the limit counts as meeting, so the region of equal points
// is a square rather than a circle.
bool IsPointOnPoint(float x1, float z1, float x2, float z2)
{
    return std::fabs(x1 - x2) <= kRoomPointTolerance && std::fabs(z1 - z2) <= kRoomPointTolerance;
}

// Makes one tagged two-point segment at the end of the target layer, with the elevation of its
// source if there is one. Returns null without a document or target, or when memory runs out.
Objex* AddLineObject(Layer* target, float x1, float z1, float x2, float z2, uint32_t roomTag, const Objex* source)
{
    if (!gCurDocument || !gCurDocument->itsDocState || !target)
        return nullptr;
    const RGBColor black{0, 0, 0};
    Objex* segment = CreateObject(kDetailShapeObj, 0, 1, black, black, -1.0f, 6, 0, FloatRect{}, nullptr, nullptr,
                                  nullptr, target, nullptr);
    if (!segment)
        return nullptr;
    segment->subtype = 6;
    segment->ringCount = 1;
    segment->planBits = kRoomPlans::kFloor;
    if (source)
        segment->baseElevation = source->baseElevation;
    for (const auto& [x, z] : {std::pair{x1, z1}, std::pair{x2, z2}}) {
        Poinz* point = CreatePoint(1, 1, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, segment);
        if (!point) {
            // A segment with fewer than two points must not reach the layer, so it is deleted
            // before it is appended.
            DeleteObj(segment);
            return nullptr;
        }
        // Both points carry the tag, though RoomTag reads only the first. The cast keeps the bits,
        // and RoomTag turns them back into the same unsigned identifier.
        point->leftTextureID = static_cast<int32_t>(roomTag);
        AppendPointToObject(point, segment);
    }
    AppendObjectToLayer(segment, target);
    RecomputeObjectBounds(segment);
    return segment;
}

// Needs at least three points but does not look at the closed flag: the points are treated as a
// polygon either way.
bool IsPointInObject(float x, float z, const Objex* object)
{
    if (!object || object->pointCount <= 2)
        return false;
    const Float3DRect& box = object->bounds3D;
    // Relies on the stored bounds, so an object whose points changed needs RecomputeObjectBounds
    // before this test.
    if (x < box.floatLeft || x > box.floatRight || z < box.floatBack || z > box.floatFront)
        return false;
    std::vector<FloatPoint> outline;
    outline.reserve(static_cast<size_t>(object->pointCount));
    for (const Poinz* p = object->firstPoint; p; p = p->next)
        outline.push_back({p->position.x, p->position.z});
    return IsPointInsidePolygon({x, z}, outline.data(), static_cast<int32_t>(outline.size())) != 0;
}

// Not symmetric: a small outline inside a large one gives true, while the large one tested against
// the small gives false if none of its points lies inside. Outlines that cross without a point
// inside each other also give false.
bool IsAnyObjectPointInObject(const Objex* a, const Objex* b)
{
    if (!a || !b)
        return false;
    for (const Poinz* p = a->firstPoint; p; p = p->next) {
        if (IsPointInObject(p->position.x, p->position.z, b))
            return true;
    }
    return false;
}

// The first match in list order counts. A null layer gives null.
Objex* GetLayerObjectFromID(uint32_t objectID, const Layer* layer)
{
    for (Objex* object = layer ? layer->firstObject : nullptr; object; object = object->next) {
        if (object->objectID == objectID)
            return object;
    }
    return nullptr;
}

// The position counts from 1, so that 0 can mean that the identifier or the layer is absent.
int32_t GetObjectPriority(uint32_t objectID, const Layer* layer)
{
    int32_t position = 0;
    for (const Objex* object = layer ? layer->firstObject : nullptr; object; object = object->next) {
        ++position;
        if (object->objectID == objectID)
            return position;
    }
    return 0;
}

bool DoSegmentsBoundsTouchBuff(float ax1, float az1, float ax2, float az2, float bx1, float bz1, float bx2, float bz2)
{
    // The larger value of each pair goes up by one, the other down; of two
    // equal values the second goes up.
    auto spread = [](float& first, float& second) {
        // A pair of 10 and 50 becomes 9 and 51, and an equal pair of 20 and 20 becomes 19 and 21.
        // An axis-parallel segment thus gets bounds with some thickness, and edges that just touch
        // are not rejected.
        if (first > second) {
            first += 1.0f;
            second -= 1.0f;
        } else {
            first -= 1.0f;
            second += 1.0f;
        }
    };
    spread(ax1, ax2);
    spread(az1, az2);
    spread(bx1, bx2);
    spread(bz1, bz2);
    return DoSegmentsBoundsTouch({ax1, az1}, {ax2, az2}, {bx1, bz1}, {bx2, bz2});
}

namespace {

// Runs the whole merge. The two forms differ only in how duplicates and chain links are found; the
// remaining steps are shared.
void BuildRoomsWith(Layer* floor, Layer* holding, bool indexed)
{
    if (!gCurDocument || !gCurDocument->itsDocState || !holding || !floor)
        return;
    // Undo stays off while the layers are rebuilt, and the earlier value is put back on both ways
    // out below.
    const uint8_t undoActive = gUndoActive;
    gUndoActive = 0;
    Layer* intersect = CreateLayer("Intersect", 1, 1, nullptr);
    if (gInteriorLayer)
        DisposeLayer(gInteriorLayer);
    gInteriorLayer = CreateLayer("Interior", 1, 1, nullptr);
    // Fails before any room has moved, so the floor and the holding layer are left as they were.
    if (!intersect || !gInteriorLayer) {
        if (intersect)
            DisposeLayer(intersect);
        if (gInteriorLayer)
            DisposeLayer(gInteriorLayer);
        gInteriorLayer = nullptr;
        gUndoActive = undoActive;
        return;
    }
    gLimitSelection = 0;
    SelectAllLayers(floor, kDeselect, 0);

    // The holding layer is emptied before the rooms move in. Rooms left from an earlier run would
    // otherwise take part in the merge and shift the priorities.
    DeleteLayerObjects(holding);
    MoveObjects(floor, holding);
    EdgesToSegments(floor, holding);
    SelectLayer(floor, kDeselect, 0);
    // Splitting comes first because coinciding is tested end to end: two edges that overlap in
    // part match only once they are cut into equal pieces.
    SplitAtCrossings(floor, intersect);
    if (indexed)
        RemoveDuplicatesIndexed(floor, holding);
    else
        RemoveDuplicates(floor, holding);
    // Sorting into interior and exterior needs the two-point segments and their tags, so it must
    // come before the chaining.
    ClassifyInterior(floor, holding);
    DropCoveredInterior(holding, floor);
    if (indexed)
        ChainOutlinesIndexed(floor);
    else
        ChainOutlines(floor);
    MoveNestedOutlines(floor);
    ConvertFloor(floor);
    FinishWalls(floor);

    DisposeLayer(intersect);
    DisposeLayer(gInteriorLayer);
    gInteriorLayer = nullptr;
    SelectLayer(floor, kDeselect, 0);
    // Labels come after the conversion, because ConvertFloor would turn any object on the floor
    // that is not a wall into one.
    AddRoomTextObjects(floor, holding);
    gUndoActive = undoActive;
    SelectLayer(floor, kDeselect, 0);
    gLimitSelection = 1;
}

}  // namespace

void BuildRooms(Layer* floor, Layer* holding) { BuildRoomsWith(floor, holding, true); }

// The same merge with the plain pairwise searches.
void BuildRoomsStepByStep(Layer* floor, Layer* holding) { BuildRoomsWith(floor, holding, false); }

void SetUpActiveTabLayer(int32_t tab)
{
    // Back to the rooms: the floor's walls and labels are deleted and the held rooms return. A
    // floor without a holding layer is skipped before the deletion, so it keeps its contents.
    if (tab == 0) {
        for (int floor = 1; floor <= 3; ++floor) {
            Layer* holding = RoomHoldingLayer(floor);
            Layer* layer = GetLayerFromName(kFloorNames[floor - 1]);
            if (!holding || !layer)
                continue;
            DeleteLayerObjects(layer);
            MoveObjects(holding, layer);
        }
    } else if (tab == 1) {
        for (int floor = 1; floor <= 3; ++floor) {
            // A missing holding layer is passed on as null, and the merge then leaves that floor
            // alone.
            if (Layer* layer = GetLayerFromName(kFloorNames[floor - 1]))
                BuildRooms(layer, RoomHoldingLayer(floor));
        }
        ResetStandardTool(true);
    }
}

void ChambrinoConvertWallToInterior(Objex* object) { ConvertInRoomForm(object, 10050); }
void ChambrinoConvertWallToExterior(Objex* object) { ConvertInRoomForm(object, 10051); }

int32_t RoomSelectedTab() { return sSelectedTab; }

void SelectRoomTab(int32_t tab)
{
    // Choosing the current tab again must do nothing: a second merge would empty the holding layer
    // and then treat the walls on the floor as rooms.
    if (tab == sSelectedTab || tab < 0 || tab > 1)
        return;
    // Stored before the layers change, so code that asks for the tab during the change gets the
    // new one.
    sSelectedTab = tab;
    SetUpActiveTabLayer(tab);
}
