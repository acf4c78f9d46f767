/*
 * Offsets outlines sideways in the x-z plane and closes an outline and its offset, or two offsets,
 * into one band. ForEachOffsetPoint walks an object's points and intersects neighbouring offset
 * segments; its positions go into plain vectors, into a new object (CreateParallelObject) or onto
 * the end of the source itself (JoinParallelBand). MakeParallel builds the band from separate
 * objects, which JoinBand merges. The outline walk needs the current settings, because the lot
 * bounds decide when a corner is too far away to use. GetParallelDirection stands apart and tells
 * on which side of the first edge the inside lies.
 */
#include "engine/model/parallel.h"

#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/units.h"
#include "engine/model/working_plane.h"

#include <array>
#include <bit>
#include <cmath>
#include <span>
#include <vector>

namespace {
// Added on each side of the lot bounds, in the same units as the point positions.
constexpr float kFarCornerMargin = 100.0f;

// An edge moved sideways: a comes from the edge's start and b from its end.
struct Segment {
    Vector3 a;
    Vector3 b;
};

Segment Offset(const Poinz* a, const Poinz* b, int16_t side, float distance)
{
    Segment s;
    GetParallelPoints(a, b, &s.a, &s.b, side, distance);
    return s;
}

// The rectangle's top and bottom bound z. A point exactly on the margin still counts as within
// reach.
bool BeyondLot(float x, float z, const DocState& settings)
{
    const FloatRect& lot = settings.lotBounds;
    return x < lot.floatLeft - kFarCornerMargin || x > lot.floatRight + kFarCornerMargin ||
           z < lot.floatTop - kFarCornerMargin || z > lot.floatBottom + kFarCornerMargin;
}

// Where the offset of a -> b meets the offset of b -> c; the start of the
// second offset segment when the meeting point is far outside the lot (as it
// is for parallel lines).
Vector3 Corner(const Poinz* a, const Poinz* b, const Poinz* c, int16_t side, float distance,
               const DocState& settings)
{
    const Segment first = Offset(a, b, side, distance);
    const Segment second = Offset(b, c, side, distance);
    // Only x and z are found by the intersection; the walk below sets y after each call.
    Vector3 corner;
    GetIntersection(first.a.x, first.a.z, first.b.x, first.b.z, second.a.x, second.a.z, second.b.x, second.b.z,
                    &corner.x, &corner.z);
    // On a straight run the start of the second offset segment is b moved square to the line,
    // which is the very corner wanted.
    if (BeyondLot(corner.x, corner.z, settings))
        corner = second.a;
    return corner;
}

// The offset outline's points in order, each handed to emit: corners where
// neighbouring offset segments meet, the open ends offset square. The walk
// follows the point list itself, so small outlines cost no allocation.
template <typename Emit>
void ForEachOffsetPoint(const Objex* object, int16_t side, float distance, const DocState& settings, Emit emit)
{
    // Emits one position for each source point. With four points that is the start, two corners
    // from the loop and the end; with two points the loop does not run.
    const Poinz* first = object->firstPoint;
    if (!first)
        return;
    const Poinz* second = first->next;
    if (!second) {
        // A single point has no direction of its own, so it is offset as a segment from itself to
        // itself.
        emit(Offset(first, first, side, distance).a);
        return;
    }
    const Poinz* beforeLast = first;
    const Poinz* last = second;
    while (last->next) {
        beforeLast = last;
        last = last->next;
    }
    const bool closed = object->closed != 0;

    // A closed outline is taken to run on from its last point to its first without repeating the
    // first point in the list, so its start is a corner like the others.
    Vector3 start = closed ? Corner(last, first, second, side, distance, settings)
                           : Offset(first, second, side, distance).a;
    start.y = closed ? last->position.y : first->position.y;
    emit(start);

    for (const Poinz* a = first; a->next != last; a = a->next) {
        const Poinz* b = a->next;
        Vector3 corner = Corner(a, b, b->next, side, distance, settings);
        // A corner takes the height of the point before it, where the incoming edge starts; the
        // end point and a closed start do the same.
        corner.y = a->position.y;
        emit(corner);
    }

    Vector3 end = closed ? Corner(beforeLast, last, first, side, distance, settings)
                         : Offset(beforeLast, last, side, distance).b;
    end.y = beforeLast->position.y;
    emit(end);
}

std::vector<Vector3> OffsetOutline(const Objex* object, int16_t side, float distance, const DocState& settings)
{
    std::vector<Vector3> result;
    ForEachOffsetPoint(object, side, distance, settings, [&](const Vector3& position) { result.push_back(position); });
    return result;
}

Poinz* BandPoint(const Vector3& position, Objex* owner)
{
    return CreatePoint(1, 1, 0, 0, 0, 0, position.x, position.y, position.z, 0, 0, 0, 0, 0, 0, owner);
}

// Brings a closed outline back to its start before the band crosses to the other outline; without
// the repeated point the last edge of the ring would be missing.
void AppendCopyOfFirstPoint(Objex* object)
{
    if (!object->firstPoint)
        return;
    if (Poinz* copy = BandPoint(object->firstPoint->position, object))
        AppendPointToObject(copy, object);
}

// A joined band: one closed ring of all its points.
void CloseBand(Objex* band)
{
    band->closed = 1;
    band->ringCount = 1;
    int32_t count = 0;
    // Counted from the list itself, so the total holds even when some points could not be made.
    for (const Poinz* p = band->firstPoint; p; p = p->next)
        ++count;
    band->pointCount = count;
}

// Joins the second outline, reversed, onto the end of the first and deletes
// the emptied second object.
Objex* JoinBand(Objex* first, Objex* second, bool closedSource)
{
    // Two closed squares of 4 points become 5 + 5 = 10 points in one ring. The crossing from the
    // first outline to the second and the way back then lie on the same line, between the two
    // starting points.
    if (closedSource) {
        AppendCopyOfFirstPoint(first);
        AppendCopyOfFirstPoint(second);
    }
    Poinz* point = LastPoint(second);
    // Detached before the move, so that deleting the second object cannot take along points that
    // now belong to the first.
    second->firstPoint = nullptr;
    second->lastPointHint = nullptr;
    second->pointCount = 0;
    while (point) {
        // Read before the append, which puts the point into another list.
        Poinz* previous = point->prev;
        AppendPointToObject(point, first);
        point = previous;
    }
    DeleteObj(second);
    CloseBand(first);
    RecomputeObjectBounds(first);
    return first;
}

// Rounds half up as the polygon test wants its coordinates: value + 0.5, truncated.
int RoundCoordinate(float value) { return static_cast<int>(value + 0.5f); }

// A corner in the plane of the view: a is its coordinate on the first axis and b on the second.
struct IntPoint {
    int a;
    int b;
};

// Even-odd test of a whole-number point against a closed polygon.
bool PolygonContains(std::span<const IntPoint> polygon, IntPoint p)
{
    bool inside = false;
    const size_t n = polygon.size();
    // j trails i by one and starts at the last corner, so the closing edge is tested first. For an
    // empty polygon n - 1 wraps round, but the loop does not run and j goes unused.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const IntPoint& u = polygon[i];
        const IntPoint& v = polygon[j];
        // Skips edges that do not cross the height p.b. Level edges fall out here too, so the
        // division below never has a zero divisor, and a corner exactly at that height is not
        // counted twice where an edge passes through it.
        if ((u.b > p.b) == (v.b > p.b))
            continue;
        // Multiplied as double, since the product of two int differences could overflow. For p =
        // (5, 5) and an edge from (10, 0) to (10, 10) the crossing is 10, to the right of p, so
        // inside flips.
        const double crossing = u.a + static_cast<double>(p.b - u.b) * (v.a - u.a) / (v.b - u.b);
        if (p.a < crossing)
            inside = !inside;
    }
    return inside;
}
}  // namespace

namespace {
// The segment's offset on the side, from its direction's cosine and negated sine.
void OffsetAlong(const Poinz* a, const Poinz* b, float ux, float uz, int16_t side, float distance, Vector3* outA,
                 Vector3* outB)
{
    // With angle 0 (ux = 1, uz = 0) and distance 5, the right side moves z by +5 and the left side
    // by -5. Both results take the height of a, whatever the height of b.
    const float dx = side == kParallelRight ? -uz * distance : uz * distance;
    const float dz = side == kParallelRight ? ux * distance : -ux * distance;
    *outA = {a->position.x + dx, a->position.y, a->position.z + dz};
    *outB = {b->position.x + dx, a->position.y, b->position.z + dz};
}
}  // namespace

// With a null argument the outputs are left untouched, so callers that read them must pass four
// valid pointers.
void GetParallelPoints(const Poinz* a, const Poinz* b, Vector3* outA, Vector3* outB, int16_t side, float distance)
{
    if (!a || !b || !outA || !outB)
        return;
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(a->position.x, a->position.z, b->position.x, b->position.z, &length);
    OffsetAlong(a, b, std::cos(angle), -std::sin(angle), side, distance, outA, outB);
}

namespace {
// A direction's cosine and negated sine, kept by the angle's bits for the last
// few angles: the walls of a design run in a few directions, and a read
// counts every wall's band.
struct KeptDirection {
    // Marks a filled slot. Without it an empty slot would match the angle 0.0, whose bits are all
    // zero, and give the direction (0, 0).
    bool kept = false;
    uint32_t angle = 0;
    float ux = 0.0f, uz = 0.0f;
};

void DirectionOf(float angle, float* ux, float* uz)
{
    static KeptDirection kept[8];
    const uint32_t bits = std::bit_cast<uint32_t>(angle);
    // The product wraps at 32 bits and the shift leaves its top three, a number from 0 to 7. The
    // shift and the 8 slots must change together.
    KeptDirection& slot = kept[(bits * 0x9E3779B1u) >> 29];
    // Comparing the full bits means that two angles sharing a slot only push each other out and
    // cost a new cosine and sine; neither gets the other's direction.
    if (!slot.kept || slot.angle != bits)
        slot = {true, bits, std::cos(angle), -std::sin(angle)};
    *ux = slot.ux;
    *uz = slot.uz;
}
}  // namespace

// Finds the direction once for both sides. Unlike GetParallelPoints it does not test for null, and
// right and left must each have room for two positions.
void GetParallelPointsBothSides(const Poinz* a, const Poinz* b, float distance, Vector3* right, Vector3* left)
{
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(a->position.x, a->position.z, b->position.x, b->position.z, &length);
    float ux, uz;
    DirectionOf(angle, &ux, &uz);
    OffsetAlong(a, b, ux, uz, kParallelRight, distance, &right[0], &right[1]);
    OffsetAlong(a, b, ux, uz, kParallelLeft, distance, &left[0], &left[1]);
}

Objex* CreateParallelObject(Objex* object, int16_t side, float distance, bool appendToLayer)
{
    const DocState* settings = CurrentDocState();
    if (!object || !object->firstPoint || !settings)
        return nullptr;
    Objex* copy = CreateObject(object->type, object->closed, object->visible, object->fillColor, object->penColor,
                               object->penWidth, object->penStyle, object->fillPattern, object->bounds, nullptr,
                               nullptr, nullptr, object->layer, nullptr);
    if (!copy)
        return nullptr;
    if (appendToLayer)
        AppendObjectToLayer(copy, object->layer);
    for (const Vector3& position : OffsetOutline(object, side, distance, *settings)) {
        if (Poinz* point = BandPoint(position, copy))
            AppendPointToObject(point, copy);
    }
    // The copy was created with the source's bounds, which do not fit the moved points.
    RecomputeObjectBounds(copy);
    return copy;
}

// Builds the band within the object itself, which stays as one edge while the offset returns as
// the other; no second object is made and deleted as in MakeParallel.
void JoinParallelBand(Objex* object, int16_t side, float distance)
{
    const DocState* settings = CurrentDocState();
    if (!object || !object->firstPoint || !settings)
        return;
    // The second object's points, in its order (on the stack for the usual few).
    constexpr size_t kStackPoints = 32;
    std::array<Poinz*, kStackPoints> stackBand;
    std::vector<Poinz*> heapBand;
    size_t count = 0;
    const auto keep = [&](Poinz* point) {
        if (count < kStackPoints) {
            stackBand[count++] = point;
            return;
        }
        // The 33rd point moves all 32 from the stack to the vector; from then on a non-empty
        // vector is the sign to read from there.
        if (heapBand.empty())
            heapBand.assign(stackBand.begin(), stackBand.end());
        heapBand.push_back(point);
        ++count;
    };
    // Runs to its end before the object grows: a closed source must be walked without the repeated
    // first point that is appended below.
    ForEachOffsetPoint(object, side, distance, *settings, [&](const Vector3& position) {
        if (Poinz* point = BandPoint(position, object))
            keep(point);
    });
    const auto at = [&](size_t i) { return heapBand.empty() ? stackBand[i] : heapBand[i]; };
    if (object->closed) {
        AppendCopyOfFirstPoint(object);
        if (count > 0)
            if (Poinz* copy = BandPoint(at(0)->position, object))
                keep(copy);
    }
    // Taken from the back, so the ring goes out along the source and returns along the offset
    // without crossing itself between the two.
    while (count > 0)
        AppendPointToObject(at(--count), object);
    CloseBand(object);
}

std::vector<Vector3> ParallelOutlinePositions(const Objex* object, int16_t side, float distance)
{
    const DocState* settings = CurrentDocState();
    if (!object || !object->firstPoint || !settings)
        return {};
    return OffsetOutline(object, side, distance, *settings);
}

void ParallelOutlinePositionsInto(const Objex* object, int16_t side, float distance, std::vector<Vector3>* out)
{
    // Cleared before the checks, so a call that cannot run leaves no positions from an earlier
    // one. The vector keeps its capacity for reuse.
    out->clear();
    const DocState* settings = CurrentDocState();
    if (!object || !object->firstPoint || !settings)
        return;
    ForEachOffsetPoint(object, side, distance, *settings, [&](const Vector3& position) { out->push_back(position); });
}

// Takes the distance in the units of the points, while MakeClosedParallel and MakeOpenParallel
// convert theirs first.
Objex* CreateConstantParallelObject(Objex* object, int16_t side, float distance)
{
    return CreateParallelObject(object, side, distance, true);
}

Objex* MakeClosedParallel(Objex* object, float distance, int16_t side)
{
    if (!object || !object->closed)
        return nullptr;
    return CreateParallelObject(object, side, ConvertWorldToScreen(distance, CurrentDocState(), false), true);
}

Objex* MakeOpenParallel(Objex* object, float distance, int16_t side)
{
    if (!object || object->closed)
        return nullptr;
    return CreateParallelObject(object, side, ConvertWorldToScreen(distance, CurrentDocState(), false), true);
}

Objex* MakeParallel(Objex* object, float distance, bool appendToLayer)
{
    if (!object)
        return nullptr;
    const float d = ConvertWorldToScreen(distance, CurrentDocState(), false);
    // Read now because the centred case deletes the object before the join needs to know.
    const bool closedSource = object->closed != 0;
    Objex* first = object;
    Objex* second = nullptr;
    // With 1 or 2 the source stays as one edge and the other lies the full distance to the left or
    // right. With 0 the source is the centre line: a distance of 10 after conversion puts an edge
    // 5 to each side.
    switch (object->optionFlags) {
    case 1:
        second = CreateParallelObject(object, kParallelLeft, d, appendToLayer);
        break;
    case 2:
        second = CreateParallelObject(object, kParallelRight, d, appendToLayer);
        break;
    case 0: {
        Objex* right = CreateParallelObject(object, kParallelRight, d / 2.0f, appendToLayer);
        if (!right)
            return object;
        second = CreateParallelObject(object, kParallelLeft, d / 2.0f, appendToLayer);
        // Deleted only after both offsets are taken from it. The caller's pointer is then invalid
        // and only the returned object may be used.
        DeleteObj(object);
        first = right;
        break;
    }
    default:
        return object;
    }
    // Without a second outline the first is returned unjoined; in the centred case that is the
    // right offset alone.
    if (!second)
        return first;
    return JoinBand(first, second, closedSource);
}

int GetParallelDirection(Objex* object)
{
    if (!object || !gCurDocument)
        return 1;
    const DocState* settings = CurrentDocState();
    if (!settings)
        return 0;
    if (object->pointCount < 2 || !object->firstPoint || !object->firstPoint->next)
        return 1;
    PlaneAxes axes{&Vector3::x, &Vector3::y};
    if (settings->viewOrientation == 2)
        axes = {&Vector3::x, &Vector3::z};
    else if (settings->viewOrientation == 3)
        axes = {&Vector3::z, &Vector3::y};

    // Only the first ring is tested: 8 points in 2 rings give 4. A ring count of 0 is treated as 1
    // to keep the division valid.
    const int32_t rings = object->ringCount > 0 ? object->ringCount : 1;
    const int32_t ringPoints = object->pointCount / rings;
    // Builders ask this of every small piece they make: rings that fit the
    // buffer on the stack cost no allocation.
    constexpr size_t kStackPoints = 16;
    IntPoint stackRing[kStackPoints];
    std::vector<IntPoint> heapRing;
    size_t count = 0;
    const Poinz* point = object->firstPoint;
    for (int32_t i = 0; i < ringPoints && point; ++i, point = point->next) {
        const IntPoint corner{RoundCoordinate(point->position.*axes.first),
                              RoundCoordinate(point->position.*axes.second)};
        // The 17th corner first carries the 16 on the stack over to the vector, which then holds
        // the whole ring in order.
        if (count == kStackPoints)
            heapRing.assign(stackRing, stackRing + kStackPoints);
        if (count < kStackPoints)
            stackRing[count] = corner;
        else
            heapRing.push_back(corner);
        ++count;
    }
    if (count < 3)
        return -1;
    const std::span<const IntPoint> polygon =
        count <= kStackPoints ? std::span<const IntPoint>(stackRing, count) : std::span<const IntPoint>(heapRing);

    const Vector3& a = object->firstPoint->position;
    const Vector3& b = object->firstPoint->next->position;
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(a.*axes.first, a.*axes.second, b.*axes.first, b.*axes.second, &length);
    const float m1 = (a.*axes.first + b.*axes.first) / 2.0f;
    const float m2 = (a.*axes.second + b.*axes.second) / 2.0f;
    // Tests a point 2 units from the middle of the first edge, on the side kParallelLeft takes
    // when the axes are x and z. For an edge from (0, 20) to (10, 20) at angle 0 the point is (5,
    // 18): the answer is 1 if the ring's other corners are (10, 10) and (0, 10), and -1 if they
    // are (10, 30) and (0, 30).
    const float normal = angle + 1.5707963267948966f;
    const IntPoint test{RoundCoordinate(m1 + 2.0f * std::cos(normal)), RoundCoordinate(m2 - 2.0f * std::sin(normal))};
    return PolygonContains(polygon, test) ? 1 : -1;
}
