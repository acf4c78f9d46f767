#include "engine/tracking/wall_primitives.h"

#include "engine/construct3d/wall_solids.h"
#include "engine/model/attachments.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/points_edit.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/hit_testing.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/bounds.h"
#include "engine/model/projection.h"
#include "engine/model/render_hooks.h"
#include "engine/model/selection.h"
#include "engine/model/shell_services.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/model/view_state.h"
#include "engine/tracking/wall_attachments.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr int16_t kFixedPointKind = 10;  // OptimizeWall never removes it
// Crossings at or beyond this are the "no crossing" value of the line helpers.
constexpr float kFarCoordinate = 30000.0f;


float Distance(float x1, float z1, float x2, float z2) { return GetLineLength(x1, z1, x2, z2); }
float Distance(const Poinz* a, const Poinz* b)
{
    return Distance(a->position.x, a->position.z, b->position.x, b->position.z);
}

// The direction of a-b in whole degrees as the vertex test compares them:
// (-180, 180].
float DegreesOf(const Poinz* a, const Poinz* b)
{
    float length = 0.0f;
    float degrees =
        GetLineLengthAndAngle(a->position.x, a->position.z, b->position.x, b->position.z, &length) * 180.0f /
        static_cast<float>(M_PI);
    if (degrees > 180.0f)
        degrees -= 360.0f;
    return degrees;
}

bool IsWall(const Objex* object) { return object && object->type == kWallObj; }

void Rebuild(Objex* wall)
{
    Update3DWall(wall);
    UpdateAllWallAttachments(wall);
}

// Where the two end segments' lines meet: p and q both move there. Nothing
// when either lacks a neighbour or the lines do not meet.
void MoveEndsToCorner(Poinz* p, const Poinz* pNeighbour, Poinz* q, const Poinz* qNeighbour)
{
    if (!pNeighbour || !qNeighbour)
        return;
    float x = kNoIntersection;
    float z = kNoIntersection;
    GetIntersection(p->position.x, p->position.z, pNeighbour->position.x, pNeighbour->position.z, q->position.x,
                    q->position.z, qNeighbour->position.x, qNeighbour->position.z, &x, &z);
    if (std::fabs(x) >= kFarCoordinate || std::fabs(z) >= kFarCoordinate)
        return;
    p->position.x = q->position.x = x;
    p->position.z = q->position.z = z;
}

Poinz* NeighbourOf(const Poinz* point) { return point->next ? point->next : point->prev; }

// The point `distance` from a toward b, and a point's distance from a
// measured along a-b.
FloatPoint PointAlong(const Poinz* a, const Poinz* b, float distance)
{
    const float length = Distance(a, b);
    const float t = length > 0.0f ? distance / length : 0.0f;
    return FloatPoint{a->position.x + (b->position.x - a->position.x) * t,
                      a->position.z + (b->position.z - a->position.z) * t};
}

float DistanceAlong(const Poinz* a, const Poinz* b, FloatPoint point)
{
    const float length = Distance(a, b);
    if (length <= 0.0f)
        return 0.0f;
    return ((point.floatH - a->position.x) * (b->position.x - a->position.x) +
            (point.floatV - a->position.z) * (b->position.z - a->position.z)) /
           length;
}

// Every base point equal to `gone` becomes `kept` (the point is being removed).
void ReanchorAttachments(Objex* wall, Poinz* gone, Poinz* kept) { ReplaceAttachmentBasePoint(wall, gone, kept, wall); }

// The view point where the plan shows a model point, rounded as the hit test does.
POINT ViewPointOf(float x, float y, float z)
{
    ConversionToIsometric(&x, &y, &z, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, gGlobalXOffset,
                          gGlobalYOffset, gGlobalZOffset, 1);
    return POINT{static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
}

POINT ViewPointOf(const Poinz* point) { return ViewPointOf(point->position.x, point->position.y, point->position.z); }

// Hit-tests one object for walls only, as a press at `where` would.
bool HitWall(Objex* object, POINT where, ClickInfo* click)
{
    *click = ClickInfo{};
    click->mousePoint = where;
    const int16_t wallType = kWallObj;
    return SelectFromObject(object, click, false, &wallType, 1) != 0 && click->hitObject == object;
}

// The pick tolerance widened for a wall end search, put back afterwards.
class ScopedWallPickTolerance {
public:
    explicit ScopedWallPickTolerance(DocState* settings) : settings_(settings), saved_(settings->pickTolerance)
    {
        settings_->pickTolerance = static_cast<int16_t>(std::clamp<int32_t>(ZoomL(20), 2, 32767));
    }
    ~ScopedWallPickTolerance() { settings_->pickTolerance = saved_; }
    ScopedWallPickTolerance(const ScopedWallPickTolerance&) = delete;
    ScopedWallPickTolerance& operator=(const ScopedWallPickTolerance&) = delete;

private:
    DocState* settings_;
    int16_t saved_;
};

// The points of an object in order.
std::vector<Poinz*> PointsOf(Objex* object)
{
    std::vector<Poinz*> points;
    for (Poinz* p = object->firstPoint; p; p = p->next)
        points.push_back(p);
    return points;
}

void DeleteEmptiedWall(Objex* wall)
{
    SelectObj(wall, 1, 0);
    DeleteObjItem(wall);
}
}  // namespace

// ---- segment attributes ----

void SetDefaultSegmentAttributes(Poinz* point, const DocState* settings, bool interior, int16_t dimensionSide)
{
    if (!point || !settings)
        return;
    point->leftTextureID = 0;
    point->rightTextureID = 0;
    point->leftColor = settings->wallColor;
    point->rightColor = settings->wallColor;
    point->segmentBaseElevation = settings->workingElevation;
    point->topStyle = settings->wallStyle;
    point->dimensionMethod = settings->wallDimensionFrom;
    point->segmentFlags = settings->wallDisplayFlags;
    point->dimensionFlipped = dimensionSide;
    point->startHeight = settings->wallHeight;
    point->pitchA = settings->wallPitchA;
    point->pitchB = settings->wallPitchB;
    point->endHeight = settings->wallHeight2;
    point->heightD = settings->wallHeight3;
    point->leftTextureScale = ShortPoint{100, 100};
    point->rightTextureScale = ShortPoint{100, 100};
    DeleteTrimRecord(point->leftTrim);
    DeleteTrimRecord(point->rightTrim);
    point->leftTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(interior));
    point->rightTrim = reinterpret_cast<intptr_t>(NewWallSideRecord(interior));
}

void SwapSegmentAttributes(Poinz* a, Poinz* b)
{
    if (!a || !b || a == b)
        return;
    std::swap(a->leftTextureID, b->leftTextureID);
    std::swap(a->rightTextureID, b->rightTextureID);
    std::swap(a->leftColor, b->leftColor);
    std::swap(a->rightColor, b->rightColor);
    std::swap(a->segmentBaseElevation, b->segmentBaseElevation);
    std::swap(a->topStyle, b->topStyle);
    std::swap(a->dimensionMethod, b->dimensionMethod);
    std::swap(a->dimensionFlipped, b->dimensionFlipped);
    std::swap(a->segmentFlags, b->segmentFlags);
    std::swap(a->leftTrim, b->leftTrim);
    std::swap(a->rightTrim, b->rightTrim);
    std::swap(a->startHeight, b->startHeight);
    std::swap(a->pitchA, b->pitchA);
    std::swap(a->pitchB, b->pitchB);
    std::swap(a->endHeight, b->endHeight);
    std::swap(a->heightD, b->heightD);
    std::swap(a->leftTextureScale, b->leftTextureScale);
    std::swap(a->rightTextureScale, b->rightTextureScale);
}

void MoveSegmentAttributes(Poinz* to, Poinz* from)
{
    if (!to || !from || to == from)
        return;
    SwapSegmentAttributes(to, from);
    DeleteTrimRecord(std::exchange(from->leftTrim, 0));
    DeleteTrimRecord(std::exchange(from->rightTrim, 0));
}

void MirrorSegmentAttributes(Poinz* point)
{
    if (!point)
        return;
    std::swap(point->leftTextureID, point->rightTextureID);
    std::swap(point->leftColor, point->rightColor);
    std::swap(point->leftTrim, point->rightTrim);
    std::swap(point->leftTextureScale, point->rightTextureScale);
    static constexpr std::pair<int32_t, int32_t> kMirrorShapes[] = {{2, 3}, {5, 6}, {8, 10}, {9, 11}};
    for (const auto& [one, other] : kMirrorShapes) {
        if (point->topStyle == one) {
            point->topStyle = other;
            break;
        }
        if (point->topStyle == other) {
            point->topStyle = one;
            break;
        }
    }
    switch (point->topStyle) {
    case 1: case 4: case 5: case 6: case 7:
        std::swap(point->startHeight, point->endHeight);
        std::swap(point->pitchA, point->pitchB);
        break;
    default: break;
    }
}

void ReverseSegmentAttributes(const std::vector<Poinz*>& run, const DocState* settings, bool interior)
{
    if (run.empty())
        return;
    // Walking from the end, each point swaps with its predecessor and turns
    // what it got around; the last point's old attributes end on the first
    // point, which begins no segment any more and gets defaults.
    for (size_t i = run.size() - 1; i > 0; --i) {
        SwapSegmentAttributes(run[i], run[i - 1]);
        MirrorSegmentAttributes(run[i]);
    }
    SetDefaultSegmentAttributes(run.front(), settings, interior, 0);
}

bool IsFreeEnd(const Objex* object, const Poinz* point)
{
    return object && point && !object->closed && (!point->prev || !point->next);
}

float WallPlanThickness(const Objex* wall, const DocState* settings)
{
    return wall && settings ? ConvertWorldToScreen(wall->penWidth, settings, false) : 0.0f;
}

// ---- joining and connecting ----

Objex* JoinWallObjects(Objex* a, Poinz* pa, Objex* b, Poinz* pb)
{
    const DocState* settings = CurrentDocState();
    if (!settings || !IsWall(a) || !IsWall(b) || a == b || !IsFreeEnd(a, pa) || !IsFreeEnd(b, pb) ||
        pa->owner != a || pb->owner != b)
        return b;
    const bool interior = a->altColor.red != 0;
    const bool aLast = !pa->next;
    const bool bLast = !pb->next;
    Objex* result = nullptr;
    Objex* emptied = nullptr;
    if (aLast && bLast) {
        // A's points follow b in reverse order; a stays behind in A.
        std::vector<Poinz*> run = PointsOf(a);
        ReverseSegmentAttributes(run, settings, interior);
        MoveSegmentAttributes(pb, pa);
        ReplaceAttachmentBasePoint(a, pa, pb, b);
        ReverseAttachmentDirection(a);
        TransferAttachments(a, b);
        Poinz* after = pb;
        for (auto it = run.rbegin() + 1; it != run.rend(); ++it) {
            UnlinkPoint(a, *it);
            InsertPointInObject(*it, b, after);
            after = *it;
        }
        result = b;
        emptied = a;
    } else if (aLast && !bLast) {
        ReplaceAttachmentBasePoint(b, pb, pa, a);
        TransferAttachments(b, a);
        MoveSegmentAttributes(pa, pb);
        for (Poinz* p = pb->next; p;) {
            Poinz* next = p->next;
            UnlinkPoint(b, p);
            AppendPointToObject(p, a);
            p = next;
        }
        result = a;
        emptied = b;
    } else if (!aLast && bLast) {
        ReplaceAttachmentBasePoint(a, pa, pb, b);
        TransferAttachments(a, b);
        MoveSegmentAttributes(pb, pa);
        for (Poinz* p = pa->next; p;) {
            Poinz* next = p->next;
            UnlinkPoint(a, p);
            AppendPointToObject(p, b);
            p = next;
        }
        result = b;
        emptied = a;
    } else {
        // A's points after a go in front of B one by one, so reversed.
        std::vector<Poinz*> run = PointsOf(a);
        ReverseSegmentAttributes(run, settings, interior);
        ReplaceAttachmentBasePoint(a, pa, pb, b);
        ReverseAttachmentDirection(a);
        TransferAttachments(a, b);
        for (auto it = run.begin() + 1; it != run.end(); ++it) {
            UnlinkPoint(a, *it);
            InsertPointInObject(*it, b, nullptr);
        }
        result = b;
        emptied = a;
    }
    if (a->subtype == kExteriorWallSubtype || b->subtype == kExteriorWallSubtype)
        a->subtype = b->subtype = kExteriorWallSubtype;
    DeleteEmptiedWall(emptied);
    Rebuild(result);
    gRenderHooks.ObjectChanged3D(result);
    Refresh();
    return result;
}

Objex* ConnectWallPoint(Objex* wall, Poinz* point)
{
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !IsWall(wall) || !point || point->owner != wall || wall->pointCount < 2 ||
        !gCurDocument->itsCurLayer)
        return wall;
    const POINT where = ViewPointOf(point);
    Objex* other = nullptr;
    Poinz* otherPoint = nullptr;
    Poinz* selfEnd = nullptr;
    {
        ScopedWallPickTolerance tolerance(settings);
        for (Objex* object = gCurDocument->itsCurLayer->firstObject; object; object = object->next) {
            if (!IsWall(object))
                continue;
            ClickInfo click;
            if (!HitWall(object, where, &click) || !click.pointHit || !click.hitPoint)
                continue;
            if (object != wall) {
                other = object;
                otherPoint = click.hitPoint;
                break;
            }
            Poinz* hit = click.hitPoint;
            if (hit == point) {
                // The first point hits itself first; it counts when the last
                // point lies under the click as well.
                Poinz* last = LastPoint(wall);
                ClickInfo lastClick;
                lastClick.mousePoint = where;
                if (point == wall->firstPoint && last != point && SearchPoint(last, &lastClick, 0, 0))
                    hit = last;
                else
                    continue;
            }
            if (IsFreeEnd(wall, hit) && wall->pointCount > 2 && hit != point)
                selfEnd = hit;
        }
    }
    if (other) {
        if (wall->closed || other->closed || !IsFreeEnd(other, otherPoint) || !IsFreeEnd(wall, point))
            return wall;
        MoveEndsToCorner(point, NeighbourOf(point), otherPoint, NeighbourOf(otherPoint));
        return JoinWallObjects(wall, point, other, otherPoint);
    }
    if (!selfEnd || wall->closed || !IsFreeEnd(wall, point))
        return wall;
    MoveEndsToCorner(point, NeighbourOf(point), selfEnd, NeighbourOf(selfEnd));
    Poinz* gone = nullptr;
    if (selfEnd == wall->firstPoint && !point->next) {
        ReanchorAttachments(wall, point, selfEnd);
        gone = point;
    } else {
        point->position = selfEnd->position;
        ReanchorAttachments(wall, selfEnd, point);
        gone = selfEnd;
    }
    UnlinkPoint(wall, gone);
    DeleteWallPoint(wall, gone);
    wall->closed = 1;
    Rebuild(wall);
    gRenderHooks.ObjectChanged3D(wall);
    return wall;
}

Objex* FindWallAtPlanPoint(float x, float y, float z, const Objex* skip, ClickInfo* click)
{
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || !gCurDocument->itsCurLayer || !click)
        return nullptr;
    const POINT where = ViewPointOf(x, y, z);
    ScopedWallPickTolerance tolerance(settings);
    for (Objex* object = gCurDocument->itsCurLayer->firstObject; object; object = object->next) {
        if (object != skip && IsWall(object) && HitWall(object, where, click))
            return object;
    }
    *click = ClickInfo{};
    return nullptr;
}

// ---- limiting a new segment ----

// One wall segment as the crossing search tests it: its ends, with its line
// and length worked out once for all the rays that test it. Two share a
// cache line: a search over a large layer waits on each one it reads.
struct alignas(32) WallCrossingSegment {
    float ux, uz, vx, vz;
    float slope, intercept;  // of LineThrough(u, v), whose first point is u
    float length;
    // The low half of the first point's address: a segment whose first point
    // is neither skipped point is not the skipped segment, known without its
    // owner.
    uint32_t firstKey;
    IntersectionLine Line() const { return IntersectionLine{ux, uz, slope, intercept}; }
};
// Whose segment it is: read only where the first point may be a skipped one
// and for a crossing that the geometry accepts.
struct WallSegmentOwner {
    const Poinz* first;
    const Poinz* second;
    Objex* wall;
};
// The segments of a layer's walls in wall and point order, their owners at
// the same indices.
struct WallSegmentTable {
    std::vector<WallCrossingSegment> segments;
    std::vector<WallSegmentOwner> owners;
    void Clear()
    {
        segments.clear();
        owners.clear();
    }
};

namespace {
// The low half of a point's address, as WallCrossingSegment keeps it.
uint32_t KeyOf(const Poinz* point) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(point)); }

// A large layer's walk waits on memory, on the list's links and on each
// wall's point chain. Records a read made one after another sit at a steady
// spacing, so the record that spacing predicts some steps on from `to` is
// asked for early; a wrong guess costs only the fetch. (Inlined without
// fail, as every helper that only asks for lines: the compiler drops a call
// of one whole, taking it to do nothing.)
template <typename Record>
[[gnu::always_inline]] inline void FetchAheadOf(const Record* from, const Record* to, std::size_t offset)
{
    constexpr uintptr_t kAhead = 8;
    const uintptr_t at = reinterpret_cast<uintptr_t>(to);
    __builtin_prefetch(reinterpret_cast<const void*>(at + (at - reinterpret_cast<uintptr_t>(from)) * kAhead + offset));
}

// Walks beside a layer's list the order in which a read kept its objects
// (DeferredWallDimensions::AppendedObjects) and asks for what the walk
// reaches some steps on: an object's type, link and first point, a wall's two
// points. It stops guiding at an object out of that order (one added since,
// one linked by another reader).
class AppendedAhead {
public:
    explicit AppendedAhead(const Objex* first)
    {
        const auto& order = DeferredWallDimensions::AppendedObjects();
        const auto at = std::find_if(order.begin(), order.end(), [&](const auto& entry) { return entry.object == first; });
        if (first && at != order.end()) {
            order_ = order.data();
            size_ = order.size();
            at_ = static_cast<std::size_t>(at - order.begin());
        }
    }

    void Reached(const Objex* object)
    {
        if (!order_)
            return;
        if (order_[at_].object != object) {
            std::size_t k = at_ + 1;
            while (k < size_ && k <= at_ + kResync && order_[k].object != object)
                ++k;
            if (k >= size_ || order_[k].object != object) {
                order_ = nullptr;
                return;
            }
            at_ = k;
        }
        if (at_ + kObjects < size_)
            AskForObject(order_[at_ + kObjects]);
        if (at_ + kPoints < size_) {
            AskForPoint(order_[at_ + kPoints].first);
            AskForPoint(order_[at_ + kPoints].second);
        }
        if (++at_ >= size_)
            order_ = nullptr;
    }

private:
    static constexpr std::size_t kObjects = 16, kPoints = 12, kResync = 4;

    // The lines the walk reads: the type and the link, a wall's first point.
    [[gnu::always_inline]] static void AskForObject(const DeferredWallDimensions::Appended& entry)
    {
        const char* bytes = reinterpret_cast<const char*>(entry.object);
        __builtin_prefetch(bytes + offsetof(Objex, type));
        __builtin_prefetch(bytes + offsetof(Objex, next));
        if (entry.first)
            __builtin_prefetch(bytes + offsetof(Objex, firstPoint));
    }
    [[gnu::always_inline]] static void AskForPoint(const Poinz* point)
    {
        if (!point)
            return;
        const char* bytes = reinterpret_cast<const char*>(point);
        __builtin_prefetch(bytes + offsetof(Poinz, position) + offsetof(Vector3, z));
        __builtin_prefetch(bytes + offsetof(Poinz, next));
    }

    const DeferredWallDimensions::Appended* order_ = nullptr;
    std::size_t size_ = 0;
    std::size_t at_ = 0;
};

// The segment u-v of `wall`, its ends at (ux, uz) and (vx, vz), with its line
// and length.
[[gnu::always_inline]] inline void AppendSegment(WallSegmentTable& table, Objex* wall, const Poinz* u, const Poinz* v,
                                                 float ux, float uz, float vx, float vz)
{
    const IntersectionLine line = LineThrough(ux, uz, vx, vz);
    table.segments.push_back(
        WallCrossingSegment{ux, uz, vx, vz, line.slope, line.intercept, Distance(ux, uz, vx, vz), KeyOf(u)});
    table.owners.push_back(WallSegmentOwner{u, v, wall});
}

// FillWallSegments by a walk of the layer.
void WalkWallSegments(Layer* layer, WallSegmentTable& table, std::vector<Objex*>* walls)
{
    AppendedAhead ahead(layer->firstObject);
    for (Objex* object = layer->firstObject; object; object = object->next) {
        ahead.Reached(object);
        if (object->next) {
            FetchAheadOf(object, object->next, offsetof(Objex, type));
            FetchAheadOf(object, object->next, offsetof(Objex, next));
            FetchAheadOf(object, object->next, offsetof(Objex, firstPoint));
        }
        if (!IsWall(object))
            continue;
        if (walls)
            walls->push_back(object);
        for (Poinz* u = object->firstPoint; u; u = u->next) {
            const Poinz* v = WallSegmentEnd(object, u);
            if (!v)
                break;
            if (u->next) {
                FetchAheadOf(u, u->next, offsetof(Poinz, position));
                FetchAheadOf(u, u->next, offsetof(Poinz, next));
            }
            AppendSegment(table, object, u, v, u->position.x, u->position.z, v->position.x, v->position.z);
        }
    }
}

// FillWallSegments from the walls a read kept, with no record of the layer read.
void KeptWallSegments(const DeferredWallDimensions::KeptWalls& kept, WallSegmentTable& table,
                      std::vector<Objex*>* walls)
{
    table.segments.reserve(kept.segments.size());
    table.owners.reserve(kept.segments.size());
    for (const DeferredWallDimensions::KeptSegment& s : kept.segments)
        AppendSegment(table, s.wall, s.first, s.second, s.x1, s.z1, s.x2, s.z2);
    if (walls) {
        for (const DeferredWallDimensions::Appended& entry : kept.objects) {
            if (entry.first)
                walls->push_back(entry.object);
        }
    }
}

bool SameSegments(const WallSegmentTable& a, const WallSegmentTable& b)
{
    const auto sameOwner = [](const WallSegmentOwner& x, const WallSegmentOwner& y) {
        return x.first == y.first && x.second == y.second && x.wall == y.wall;
    };
    return a.segments.size() == b.segments.size() &&
           std::memcmp(a.segments.data(), b.segments.data(), a.segments.size() * sizeof(WallCrossingSegment)) == 0 &&
           std::equal(a.owners.begin(), a.owners.end(), b.owners.begin(), b.owners.end(), sameOwner);
}

[[gnu::noinline]] void VerifyKeptWalls(Layer* layer, const WallSegmentTable& table, const std::vector<Objex*>* walls)
{
    WallSegmentTable walked;
    std::vector<Objex*> walkedWalls;
    WalkWallSegments(layer, walked, &walkedWalls);
    if (SameSegments(table, walked) && (!walls || *walls == walkedWalls))
        return;
    std::fputs("FillWallSegments: the walls a read kept are not those of its layer\n", stderr);
    std::abort();
}

// The segments of the layer's walls in wall and point order, in place of
// what `table` held; the walls themselves in `walls` when given. Answers the
// walls' wall dimensions when the walls are those a read kept.
std::optional<std::span<const DeferredWallDimensions::KeptDimension>> FillWallSegments(Layer* layer,
                                                                                      WallSegmentTable& table,
                                                                                      std::vector<Objex*>* walls)
{
    table.Clear();
    if (walls)
        walls->clear();
    if (const auto kept = DeferredWallDimensions::KeptWallsOf(layer)) {
        KeptWallSegments(*kept, table, walls);
        if (DeferredWallDimensions::KeptWallsVerified())
            VerifyKeptWalls(layer, table, walls);
        return kept->dimensions;
    }
    WalkWallSegments(layer, table, walls);
    return std::nullopt;
}

WallSegmentTable WallSegmentsOf(Layer* layer)
{
    WallSegmentTable table;
    FillWallSegments(layer, table, nullptr);
    return table;
}

// The ray of one search, with the bounds its crossings must keep.
struct CrossingRay {
    float sx, sz, tx, tz;
    float length, reach;
    // The squared bounds are widened a little so that they never reject what
    // the exact test would keep.
    float reachSquared, lengthSquared;
    const Poinz* skipA;
    const Poinz* skipB;
    uint32_t skipKeyA, skipKeyB;
    IntersectionLine line;

    CrossingRay(float fromX, float fromZ, float toX, float toZ, const Poinz* a, const Poinz* b)
        : sx(fromX), sz(fromZ), tx(toX), tz(toZ), length(Distance(fromX, fromZ, toX, toZ)), reach(length + 20.0f),
          reachSquared(reach * reach * 1.001f + 1.0f), lengthSquared(length * length * 1.001f + 1.0f), skipA(a),
          skipB(b), skipKeyA(KeyOf(a)), skipKeyB(KeyOf(b)), line(LineThrough(fromX, fromZ, toX, toZ))
    {
    }
};

// The ray's crossing with segment `index` when the search accepts it;
// crossings whose squared distance from the start reaches `beyondSquared` are
// left out early (they cannot beat the best so far). Only the skipped
// segment's look-alikes and an accepted crossing read the owner.
[[gnu::always_inline]] inline bool AcceptedCrossing(const CrossingRay& ray, const WallSegmentTable& table,
                                                    std::size_t index, float beyondSquared, WallCrossing* out,
                                                    float* outSquared)
{
    const WallCrossingSegment& segment = table.segments[index];
    if (segment.firstKey == ray.skipKeyA || segment.firstKey == ray.skipKeyB) {
        const WallSegmentOwner& owner = table.owners[index];
        if ((owner.first == ray.skipA && owner.second == ray.skipB) ||
            (owner.first == ray.skipB && owner.second == ray.skipA))
            return false;
    }
    float x = kNoIntersection;
    float z = kNoIntersection;
    IntersectLines(ray.line, segment.Line(), &x, &z);
    // Squared distances first: most crossings lie far off the ray.
    const float fromStartSquared = (x - ray.sx) * (x - ray.sx) + (z - ray.sz) * (z - ray.sz);
    if (fromStartSquared > ray.reachSquared || fromStartSquared >= beyondSquared ||
        (x - ray.tx) * (x - ray.tx) + (z - ray.tz) * (z - ray.tz) > ray.lengthSquared)
        return false;
    const float fromStart = Distance(ray.sx, ray.sz, x, z);
    if (fromStart > ray.reach || Distance(ray.tx, ray.tz, x, z) > ray.length)
        return false;
    const float inside = segment.length - 1.0f;
    if (!(inside > Distance(segment.ux, segment.uz, x, z) && inside > Distance(segment.vx, segment.vz, x, z)))
        return false;
    *out = WallCrossing{x, z, fromStart, table.owners[index].wall};
    *outSquared = fromStartSquared;
    return true;
}

// The plain search: every segment in layer order, the first of the nearest.
std::optional<WallCrossing> NearestCrossing(const WallSegmentTable& table, const CrossingRay& ray)
{
    std::optional<WallCrossing> best;
    float bestDistance = kNoIntersection;
    float bestSquared = kNoIntersection * kNoIntersection * 4.0f;
    const std::size_t count = table.segments.size();
    for (std::size_t i = 0; i < count; ++i) {
        WallCrossing crossing;
        float squared = 0.0f;
        if (AcceptedCrossing(ray, table, i, bestSquared, &crossing, &squared) && crossing.distance < bestDistance) {
            bestDistance = crossing.distance;
            bestSquared = squared * 1.001f + 1.0f;
            best = crossing;
        }
    }
    return best;
}

struct Range {
    double low, high;
};

// A box or the part of a column that a search looks in, as four float lanes:
// a box's low x, negated high x, low z and negated high z; a part's high x,
// negated low x, high z and negated low z. A box meets a part when no lane of
// the box exceeds the part's. Rounding to the nearest float keeps every order
// with a float, and a crossing is a float point: the cells and the parts that
// the lanes meet hold every crossing that the boxes in doubles hold.
using BoxLanes = float __attribute__((vector_size(16)));

// The lanes {a0, -a1, b0, -b1}, each rounded to the nearest float.
[[gnu::always_inline]] inline BoxLanes SignedLanesOf(double a0, double a1, double b0, double b1)
{
#if defined(__SSE2__)
    const __m128 a = _mm_cvtpd_ps(_mm_set_pd(a1, a0));
    const __m128 b = _mm_cvtpd_ps(_mm_set_pd(b1, b0));
    return _mm_xor_ps(_mm_movelh_ps(a, b), _mm_set_ps(-0.0f, 0.0f, -0.0f, 0.0f));
#else
    return BoxLanes{static_cast<float>(a0), -static_cast<float>(a1), static_cast<float>(b0), -static_cast<float>(b1)};
#endif
}
BoxLanes BoxLanesOf(Range x, Range z) { return SignedLanesOf(x.low, x.high, z.low, z.high); }
BoxLanes PartLanesOf(Range x, Range z) { return SignedLanesOf(x.high, x.low, z.high, z.low); }
[[gnu::always_inline]] inline bool Meets(BoxLanes box, BoxLanes part)
{
#if defined(__SSE2__)
    return _mm_movemask_ps(_mm_cmpgt_ps(box, part)) == 0;
#else
    return !(box[0] > part[0]) && !(box[1] > part[1]) && !(box[2] > part[2]) && !(box[3] > part[3]);
#endif
}

// The rays a grid answers: any, or vertical ones only. A vertical ray's
// crossing with a segment lies on the ray's own x, at the height that the
// segment's line gives there, so its place is known far more closely than
// the lens of the segment's ends: a level wall's crossings all lie at its
// own height.
enum class RayKind : uint8_t { kAny, kVertical };

// What a vertical ray's accepted crossings with a segment can be.
enum class VerticalCrossings : uint8_t {
    kInBox,    // crossings in the box given
    kNone,     // none is accepted
    kMarker,   // the lines meet as parallel: only the marker, whatever the ray's x
    kUnknown,  // a height is not finite
};

// The places, within the segment's lens box (bx, bz), where a vertical ray's
// crossing with it can be accepted: the crossing's height is the segment's
// line at the ray's x, rounded, which grows (or falls) with that x, so it
// lies between the heights at the box's ends (as floats, outward).
VerticalCrossings VerticalRayCrossings(const WallCrossingSegment& segment, Range bx, Range* bz)
{
    const auto floatBelow = [](double v) {
        const float f = static_cast<float>(v);
        return f > v ? std::nextafter(f, -HUGE_VALF) : f;
    };
    const auto floatAbove = [](double v) {
        const float f = static_cast<float>(v);
        return f < v ? std::nextafter(f, HUGE_VALF) : f;
    };
    // Only the ray's x and slope enter its crossings.
    const auto atX = [&](float x, float* cx, float* cz) {
        IntersectLines(IntersectionLine{x, 0.0f, kVerticalSlope, 0.0f}, segment.Line(), cx, cz);
    };
    const float lowX = floatBelow(bx.low), highX = floatAbove(bx.high);
    float x0 = 0.0f, z0 = 0.0f, x1 = 0.0f, z1 = 0.0f;
    atX(lowX, &x0, &z0);
    atX(highX, &x1, &z1);
    // Lines that meet give back the ray's own x; parallel ones the marker.
    bool parallel = x0 != lowX;
    if (lowX == kNoIntersection) {
        float x = 0.0f, z = 0.0f;
        atX(0.0f, &x, &z);
        parallel = x != 0.0f;
    }
    const auto within = [](double v, Range r) { return v >= r.low && v <= r.high; };
    if (parallel)
        return within(kNoIntersection, bx) && within(kNoIntersection, *bz) ? VerticalCrossings::kMarker
                                                                            : VerticalCrossings::kNone;
    if (!std::isfinite(z0) || !std::isfinite(z1))
        return VerticalCrossings::kUnknown;
    const Range z{std::max<double>(bz->low, std::min(z0, z1)), std::min<double>(bz->high, std::max(z0, z1))};
    if (z.low > z.high)
        return VerticalCrossings::kNone;
    *bz = z;
    return VerticalCrossings::kInBox;
}

// A grid over the places where a crossing with each segment can be accepted:
// within the segment's length of both its ends. A search runs the exact test
// over the segments of the cells that the ray's crossings can lie in, nearest
// cells first, until the cells left lie beyond the best crossing; ties go to
// the first in layer order, so that it finds what the full walk finds.
class CrossingGrid {
public:
    CrossingGrid(const WallSegmentTable& table, RayKind kind) : table_(table), kind_(kind) {}

    // Indexes the segments as they stand now, in place of what it indexed;
    // its tables keep their room from one build to the next. (Kept out of
    // the search that asks for it once.)
    [[gnu::noinline]] void Build()
    {
        const std::vector<WallCrossingSegment>& segments = table_.segments;
        ready_ = false;
        stamp_ = 0;
        // (Each entry is a lane offset in 32 bits.)
        if (segments.size() < kMinimumSegments || segments.size() > UINT32_MAX / sizeof(BoxLanes))
            return;
        // The tables are written through local pointers, sized first: through
        // the members, every store into a table could be a store into the
        // grid's own fields, which would be read again.
        const size_t count = segments.size();
        lanes_.resize(count);
        cells_.resize(count);
        BoxLanes* const lanes = lanes_.data();
        const WallCrossingSegment* const segment = segments.data();
        // A segment in no cell: one no ray of the kind can have accepted,
        // or one that a vertical ray meets only at the marker (markers_).
        Cells* const cells = cells_.data();
        markers_.clear();
        size_t boxed = 0;
        Range x{1e30, -1e30}, z{1e30, -1e30};
        for (size_t i = 0; i < count; ++i) {
            const WallCrossingSegment& s = segment[i];
            const double reach = static_cast<double>(s.length) + 1.0;
            Range bx{std::max(s.ux, s.vx) - reach, std::min(s.ux, s.vx) + reach};
            Range bz{std::max(s.uz, s.vz) - reach, std::min(s.uz, s.vz) + reach};
            // The doubles of floats cannot overflow a sum of four: it is
            // finite exactly when all four are.
            if (!std::isfinite(bx.low + bx.high + bz.low + bz.high))
                return;
            if (kind_ == RayKind::kVertical) {
                const VerticalCrossings crossings = VerticalRayCrossings(s, bx, &bz);
                if (crossings == VerticalCrossings::kUnknown)
                    return;
                if (crossings != VerticalCrossings::kInBox) {
                    if (crossings == VerticalCrossings::kMarker)
                        markers_.push_back(static_cast<uint32_t>(i));
                    cells[i] = kInNoCell;
                    continue;
                }
                cells[i] = Cells{0, 0, 0, 0};
            } else if (s.slope == kVerticalSlope) {
                // A ray meets a vertical segment's line at the segment's own x
                // exactly; only the parallel marker lies elsewhere, and a
                // vertical ray meets it there wherever the ray's own x lies.
                if (!(bx.low <= kNoIntersection && kNoIntersection <= bx.high))
                    bx = {s.ux, s.ux};
                else if (bz.low <= kNoIntersection && kNoIntersection <= bz.high)
                    markers_.push_back(static_cast<uint32_t>(i));
            }
            ++boxed;
            lanes[i] = BoxLanesOf(bx, bz);
            x = {std::min(x.low, bx.low), std::max(x.high, bx.high)};
            z = {std::min(z.low, bz.low), std::max(z.high, bz.high)};
        }
        if (boxed == 0)
            x = z = Range{0.0, 0.0};
        x_ = x;
        z_ = z;
        const double area = std::max(1.0, (x.high - x.low) * (z.high - z.low));
        cell_ = std::max(1.0, std::sqrt(area / static_cast<double>(std::max<size_t>(boxed, 1))) * 2.0);
        columns_ = std::clamp(static_cast<int>((x.high - x.low) / cell_) + 1, 1, kMaxSide);
        rows_ = std::clamp(static_cast<int>((z.high - z.low) / cell_) + 1, 1, kMaxSide);
        cellX_ = (x.high - x.low) / columns_ + 1e-9;
        cellZ_ = (z.high - z.low) / rows_ + 1e-9;
        starts_.assign(static_cast<size_t>(columns_) * rows_ + 1, 0);
        // Each box's cells, found once for both passes, from its lanes.
        for (size_t i = 0; i < count; ++i) {
            if (boxed < count && cells[i].c0 > cells[i].c1)
                continue;
            const BoxLanes box = lanes[i];
            cells[i] = {Column(box[0]), Column(-box[1]), Row(box[2]), Row(-box[3])};
        }
        // Counted, then filled: each cell's entries in segment order. A box
        // adds one to each cell of its rectangle: marked at the rectangle's
        // four corners in a table one wider and one higher, whose sums along
        // rows, then columns, give each cell's count.
        const size_t columns = static_cast<size_t>(columns_);
        const size_t wide = columns + 1;
        corners_.assign(wide * (static_cast<size_t>(rows_) + 1), 0);
        int32_t* const corner = corners_.data();
        for (size_t i = 0; i < count; ++i) {
            const auto [c0, c1, r0, r1] = cells[i];
            if (c0 > c1)
                continue;
            int32_t* const top = corner + static_cast<size_t>(r0) * wide;
            int32_t* const below = corner + static_cast<size_t>(r1 + 1) * wide;
            ++top[c0];
            --top[c1 + 1];
            --below[c0];
            ++below[c1 + 1];
        }
        for (size_t r = 0; r < static_cast<size_t>(rows_); ++r) {
            int32_t* const row = corner + r * wide;
            for (size_t c = 1; c < columns; ++c)
                row[c] += row[c - 1];
            if (r > 0) {
                const int32_t* const above = row - wide;
                for (size_t c = 0; c < columns; ++c)
                    row[c] += above[c];
            }
        }
        uint32_t* const start = starts_.data();
        for (size_t r = 0; r < static_cast<size_t>(rows_); ++r) {
            for (size_t c = 0; c < columns; ++c)
                start[r * columns + c + 1] = static_cast<uint32_t>(corner[r * wide + c]);
        }
        for (size_t i = 1; i < starts_.size(); ++i)
            starts_[i] += starts_[i - 1];
        entries_.resize(starts_.back());
        fill_.assign(starts_.begin(), starts_.end() - 1);
        uint32_t* const fill = fill_.data();
        uint32_t* const entries = entries_.data();
        for (size_t i = 0; i < count; ++i) {
            const auto [c0, c1, r0, r1] = cells[i];
            if (c0 > c1)
                continue;
            const uint32_t at = static_cast<uint32_t>(i * sizeof(BoxLanes));
            uint32_t* row = fill + static_cast<size_t>(r0) * columns + static_cast<size_t>(c0);
            const uint32_t* const last = fill + static_cast<size_t>(r1) * columns + static_cast<size_t>(c0);
            // Most boxes lie in one or two columns: those rows are filled
            // without a loop across.
            switch (c1 - c0) {
            case 0:
                for (; row <= last; row += columns)
                    entries[row[0]++] = at;
                break;
            case 1:
                for (; row <= last; row += columns) {
                    entries[row[0]++] = at;
                    entries[row[1]++] = at;
                }
                break;
            default: {
                const size_t span = static_cast<size_t>(c1 - c0) + 1;
                for (; row <= last; row += columns) {
                    for (size_t k = 0; k < span; ++k)
                        entries[row[k]++] = at;
                }
            }
            }
        }
        tested_.fill(Tested{});
        ready_ = true;
    }

    // The plain search's answer, found by visiting the cells that the ray's
    // crossings can lie in nearest first and stopping at the first cell that
    // lies beyond the best crossing found: the nearest accepted crossing,
    // the first in layer order of equally near ones. False when the grid
    // cannot say (then walk all).
    bool Nearest(const CrossingRay& ray, std::optional<WallCrossing>* found)
    {
        if (!ready_ || (kind_ == RayKind::kVertical && ray.line.slope != kVerticalSlope))
            return false;
        const float sx = ray.sx, sz = ray.sz, tx = ray.tx, tz = ray.tz;
        // Where an accepted crossing lies: within reach of the start and the
        // length of the end (widened for the rounding of those distances).
        const double length = ray.length;
        const double reach = length + 20.0;
        const double slack = 1.0 + 1e-3 * reach;
        const Range px{std::max(sx - reach, tx - length) - slack, std::min(sx + reach, tx + length) + slack};
        const Range pz{std::max(sz - reach, tz - length) - slack, std::min(sz + reach, tz + length) + slack};
        if (!std::isfinite(px.low) || !std::isfinite(px.high) || !std::isfinite(pz.low) || !std::isfinite(pz.high))
            return false;
        Search search(ray);
        if (++stamp_ == 0) {
            tested_.fill(Tested{});
            stamp_ = 1;
        }
        const float dx = tx - sx;
        // The ray's slope as the intersection takes it.
        const float slope = ray.line.slope;
        if (slope == kVerticalSlope) {
            // Tested first, and noted, as a cell may hold one too.
            for (const uint32_t index : markers_) {
                const auto marked = static_cast<int32_t>(index);
                tested_[NoteOf(marked)] = Tested{stamp_, marked};
                Test(marked, &search);
            }
            // The crossing's x is the start's x itself.
            const int c = Column(sx);
            VisitColumn(c, Range{sx, sx}, pz, Row(pz.low), Row(pz.high), &search);
        } else {
            // The crossing lies on the line through the start with that
            // slope, but for the rounding of its height, bounded here.
            const double m = slope;
            const double span = std::max({std::fabs(x_.low), std::fabs(x_.high), std::fabs(double(sx))});
            const double height = std::max({std::fabs(z_.low), std::fabs(z_.high), std::fabs(double(sz))});
            const double error =
                4e-7 * (3.0 * std::fabs(sx * m) + 3.0 * std::fabs(double(sz)) + 2.0 * span * std::fabs(m) + height) +
                0.01;
            if (!std::isfinite(error))
                return false;
            const double left = std::max(px.low, x_.low), right = std::min(px.high, x_.high);
            if (left <= right) {
                const int first = Column(left), last = Column(right);
                const int start = std::clamp(Column(sx), first, last);
                // Columns away from the start lie ever farther from it; the
                // ray's own direction first, so that a near best cuts the rest.
                const int step = dx >= 0.0f ? 1 : -1;
                for (int side = 0; side < 2; ++side) {
                    const int direction = side == 0 ? step : -step;
                    for (int c = side == 0 ? start : start - step; c >= first && c <= last; c += direction) {
                        const double x0 = std::max(left, x_.low + c * cellX_);
                        const double x1 = std::min(right, x_.low + (c + 1) * cellX_);
                        const double gap = sx < x0 ? x0 - sx : (sx > x1 ? sx - x1 : 0.0);
                        if (gap > search.Limit())
                            break;
                        const double z0 = sz + m * (x0 - sx), z1 = sz + m * (x1 - sx);
                        const double low = std::max(std::min(z0, z1) - error, pz.low);
                        const double high = std::min(std::max(z0, z1) + error, pz.high);
                        if (low <= high)
                            VisitColumn(c, Range{x0, x1}, Range{low, high}, Row(low), Row(high), &search);
                    }
                }
            }
        }
        *found = search.best;
        return true;
    }

private:
    static constexpr size_t kMinimumSegments = 64;
    static constexpr int kMaxSide = 1024;
    struct Cells {
        int c0, c1, r0, r1;
    };
    static constexpr Cells kInNoCell{0, -1, 0, -1};
    // A segment that a search has tested: the search's stamp and the index.
    struct Tested {
        uint32_t stamp = 0;
        int32_t index = -1;
    };
    static constexpr int kTestedBits = 6;

    int Column(double x) const { return CellOf((x - x_.low) / cellX_, columns_); }
    int Row(double z) const { return CellOf((z - z_.low) / cellZ_, rows_); }
    // The cell that holds q cells from the low side, the nearer end for a
    // place outside (the first for NaN): floor's answer without its rounding
    // steps, since only a q of at least 1 can give more than the first.
    static int CellOf(double q, int count)
    {
        if (!(q >= 1.0))
            return 0;
        if (q >= static_cast<double>(count - 1))
            return count - 1;
        return static_cast<int>(q);
    }

    // The best crossing so far, the first in layer order of equally near ones.
    struct Search {
        explicit Search(const CrossingRay& r) : ray(r) {}
        const CrossingRay& ray;
        std::optional<WallCrossing> best;
        int32_t bestIndex = -1;
        float bestSquared = kNoIntersection * kNoIntersection * 4.0f;
        // A cell whose nearest place lies beyond this holds nothing as near as
        // the best (widened for the rounding of the crossing's distance).
        double Limit() const { return best ? best->distance * (1.0 + 1e-5) + 0.01 : 1e30; }
    };

    // The rows of column c from r0 to r1, nearest the start first; `x` and
    // `z` the column's part where crossings can lie.
    void VisitColumn(int c, Range x, Range z, int r0, int r1, Search* search)
    {
        const BoxLanes part = PartLanesOf(x, z);
        const double sx = search->ray.sx, sz = search->ray.sz;
        const double gapX = sx < x.low ? x.low - sx : (sx > x.high ? sx - x.high : 0.0);
        const int start = std::clamp(Row(sz), r0, r1);
        for (int side = 0; side < 2; ++side) {
            const int direction = side == 0 ? 1 : -1;
            for (int r = side == 0 ? start : start - 1; r >= r0 && r <= r1; r += direction) {
                const double bottom = r == 0 ? -1e30 : z_.low + r * cellZ_;
                const double top = r == rows_ - 1 ? 1e30 : z_.low + (r + 1) * cellZ_;
                const double gapZ = sz < bottom ? bottom - sz : (sz > top ? sz - top : 0.0);
                if (std::sqrt(gapX * gapX + gapZ * gapZ) > search->Limit())
                    break;
                VisitCell(static_cast<size_t>(r) * columns_ + c, part, search);
            }
        }
    }

    // A cell's segments whose box meets the part of the cell's column where
    // the ray's crossings lie. A segment already tested by this search is
    // noted in `tested_`, a small table that a search keeps in the nearest
    // cache; one whose note another has taken is tested again, to the same
    // crossing.
    void VisitCell(size_t cell, BoxLanes part, Search* search)
    {
        const char* const lanes = reinterpret_cast<const char*>(lanes_.data());
        const uint32_t* const entries = entries_.data();
        Tested* const tested = tested_.data();
        const uint32_t stamp = stamp_;
        const uint32_t end = starts_[cell + 1];
        for (uint32_t i = starts_[cell]; i < end; ++i) {
            const uint32_t at = entries[i];
            if (!Meets(*reinterpret_cast<const BoxLanes*>(lanes + at), part))
                continue;
            const int32_t index = static_cast<int32_t>(at / sizeof(BoxLanes));
            Tested& note = tested[NoteOf(index)];
            if (note.stamp == stamp && note.index == index)
                continue;
            note = Tested{stamp, index};
            Test(index, search);
        }
    }

    // Where a segment is noted in `tested_`. Hashed, not masked: a cell's
    // segments come from walls far apart in layer order, often a multiple of
    // a power of two apart.
    static uint32_t NoteOf(int32_t index) { return (static_cast<uint32_t>(index) * 0x9E3779B1u) >> (32 - kTestedBits); }

    // The exact test of one segment, kept when it beats the best so far.
    [[gnu::always_inline]] void Test(int32_t index, Search* search)
    {
        WallCrossing crossing;
        float squared = 0.0f;
        if (!AcceptedCrossing(search->ray, table_, static_cast<size_t>(index), search->bestSquared, &crossing,
                              &squared))
            return;
        if (search->best && (crossing.distance > search->best->distance ||
                             (crossing.distance == search->best->distance && index > search->bestIndex)))
            return;
        search->best = crossing;
        search->bestIndex = index;
        search->bestSquared = squared * 1.001f + 1.0f;
    }

    const WallSegmentTable& table_;
    const RayKind kind_;
    Range x_{0, 0}, z_{0, 0};
    double cell_ = 1.0, cellX_ = 1.0, cellZ_ = 1.0;
    int columns_ = 1, rows_ = 1;
    std::vector<Cells> cells_;
    // Each segment's box as the search tests it.
    std::vector<BoxLanes> lanes_;
    std::vector<int32_t> corners_;
    // Each cell's segments in segment order, as the offsets of their lanes
    // (which the search reads for every entry, the index only for a few).
    std::vector<uint32_t> starts_, fill_;
    std::vector<uint32_t> entries_;
    // The segments that a vertical ray meets as parallel, at the marker,
    // which may lie away from the ray's x (in no cell of a grid for vertical
    // rays).
    std::vector<uint32_t> markers_;
    std::array<Tested, std::size_t{1} << kTestedBits> tested_{};
    uint32_t stamp_ = 0;
    bool ready_ = false;
};

}  // namespace

// The segments and grid of a ScopedWallSegments. One is kept from pass to
// pass, so that a pass takes no memory while its layer is no larger than
// one before it.
struct HeldSegments {
    WallSegmentTable segments;
    std::vector<Objex*> walls;
    // The walls' dimensions when the walls are those a read kept, copied:
    // the read's own list is not the pass's to hold while it measures.
    std::vector<DeferredWallDimensions::KeptDimension> dimensions;
    bool dimensionsKept = false;
    CrossingGrid grid{segments, RayKind::kAny};
    CrossingGrid verticalGrid{segments, RayKind::kVertical};
    // A grid is built at the first search that asks for it: a pass over a
    // layer without a wall dimension searches nothing.
    bool indexed = false;
    bool verticalIndexed = false;
    void Fill(Layer* layer, bool listWalls)
    {
        const auto kept = FillWallSegments(layer, segments, listWalls ? &walls : nullptr);
        dimensionsKept = false;
        if (kept && listWalls) {
            try {
                dimensions.assign(kept->begin(), kept->end());
                dimensionsKept = true;
            } catch (const std::bad_alloc&) {
                // The pass lists them from the walls instead.
            }
        }
        indexed = verticalIndexed = false;
    }
    // The grid's answer, false when neither grid can say. A vertical ray
    // searches the grid for vertical rays unless the pass built the one for
    // any ray first (a second build would cost more than it saves).
    bool Nearest(const CrossingRay& ray, std::optional<WallCrossing>* found)
    {
        if (ray.line.slope == kVerticalSlope && (verticalIndexed || !indexed)) {
            if (!verticalIndexed) {
                verticalGrid.Build();
                verticalIndexed = true;
            }
            if (verticalGrid.Nearest(ray, found))
                return true;
        }
        if (!indexed) {
            grid.Build();
            indexed = true;
        }
        return grid.Nearest(ray, found);
    }
};

namespace {
// The ScopedWallSegments in force, and its layer.
Layer* sSegmentsLayer = nullptr;
HeldSegments* sHeld = nullptr;

HeldSegments& KeptSegments()
{
    static HeldSegments kept;
    return kept;
}
}  // namespace

ScopedWallSegments::ScopedWallSegments(Layer* layer, bool listWalls)
{
    if (sHeld || !layer)
        return;
    held_ = &KeptSegments();
    held_->Fill(layer, listWalls);
    sHeld = held_;
    sSegmentsLayer = layer;
    listed_ = listWalls;
}

const std::vector<Objex*>* ScopedWallSegments::Walls() const { return listed_ ? &held_->walls : nullptr; }

std::optional<std::span<const DeferredWallDimensions::KeptDimension>> ScopedWallSegments::KeptDimensions() const
{
    if (!listed_ || !held_->dimensionsKept)
        return std::nullopt;
    return std::span<const DeferredWallDimensions::KeptDimension>(held_->dimensions);
}

ScopedWallSegments::~ScopedWallSegments()
{
    if (!held_)
        return;
    // Nothing of the layer is kept but the room.
    held_->segments.Clear();
    held_->walls.clear();
    held_->dimensions.clear();
    held_->dimensionsKept = false;
    sHeld = nullptr;
    sSegmentsLayer = nullptr;
}

std::optional<WallCrossing> FindNearestWallCrossing(float sx, float sz, float tx, float tz, Layer* layer,
                                                    const Poinz* skipA, const Poinz* skipB)
{
    if (!layer)
        return std::nullopt;
    const CrossingRay ray(sx, sz, tx, tz, skipA, skipB);
    if (layer != sSegmentsLayer)
        return NearestCrossing(WallSegmentsOf(layer), ray);
    HeldSegments& held = *sHeld;
    std::optional<WallCrossing> found;
    if (held.Nearest(ray, &found))
        return found;
    return NearestCrossing(held.segments, ray);
}

FloatPoint PointTowardKeepingAxis(float sx, float sz, float x, float z, float length)
{
    const float d = Distance(sx, sz, x, z);
    FloatPoint out{x, z};
    if (d > 0.0f) {
        out.floatH = sx + (x - sx) * length / d;
        out.floatV = sz + (z - sz) * length / d;
    }
    if (std::fabs(out.floatH - sx) <= 1.0f)
        out.floatH = sx;
    if (std::fabs(out.floatV - sz) <= 1.0f)
        out.floatV = sz;
    return out;
}

void LimitWall(Objex* wall, Poinz* from, Poinz* to, Layer* layer)
{
    const DocState* settings = CurrentDocState();
    if (!settings || !wall || !from || !to || !layer)
        return;
    const float sx = from->position.x;
    const float sz = from->position.z;
    const auto crossing = FindNearestWallCrossing(sx, sz, to->position.x, to->position.z, layer, nullptr, nullptr);
    if (!crossing || crossing->distance < 24.0f)
        return;
    const float halfThickness = WallPlanThickness(crossing->wall, settings) / 2.0f;
    const FloatPoint end =
        PointTowardKeepingAxis(sx, sz, crossing->x, crossing->z, std::max(10.0f, crossing->distance - halfThickness));
    to->position.x = end.floatH;
    to->position.z = end.floatV;
}

void LimitWallObject(Objex* wall, Layer* layer)
{
    if (!IsWall(wall) || wall->pointCount < 2 || !wall->firstPoint || !wall->firstPoint->next)
        return;
    Poinz* first = wall->firstPoint;
    Poinz* last = LastPoint(wall);
    if (wall->pointCount == 2) {
        LimitWall(wall, first, first->next, layer);
    } else {
        LimitWall(wall, first->next, first, layer);
        LimitWall(wall, last->prev, last, layer);
    }
    Rebuild(wall);
    gRenderHooks.ObjectChanged3D(wall);
}

void LimitWallLayer(Layer* objects, Layer* walls)
{
    if (!objects)
        return;
    for (Objex* object = LastObjectInList(objects->firstObject); object;) {
        Objex* previous = object->prev;
        LimitWallObject(object, walls);
        object = previous;
    }
}

// ---- redundant vertices ----

void OptimizeWall(Objex* wall)
{
    if (!IsWall(wall) || wall->pointCount < 3 || !CurrentDocState())
        return;
    bool removed = false;
    auto removePoint = [&](Poinz* gone, Poinz* before, Poinz* after) {
        for (Objex* child = wall->firstChild; child; child = child->next) {
            AttachmentRecord* record = GetAttachmentRecord(child);
            if (!record || !record->startPoint || !record->endPoint ||
                (record->startPoint != gone && record->endPoint != gone))
                continue;
            // The attachment keeps its place: its distance is measured
            // again along the longer segment.
            const FloatPoint centre = PointAlong(record->startPoint, record->endPoint, record->startDistance);
            if (record->startPoint == gone)
                record->startPoint = before;
            if (record->endPoint == gone)
                record->endPoint = after;
            record->startDistance = DistanceAlong(record->startPoint, record->endPoint, centre);
        }
        UnlinkPoint(wall, gone);
        DeleteWallPoint(wall, gone);
        removed = true;
    };
    Poinz* h = wall->firstPoint;
    while (h && h->next && h->next->next) {
        Poinz* q = h->next;
        Poinz* r = q->next;
        if (q->kind != kFixedPointKind) {
            const float difference = std::trunc(std::fabs(DegreesOf(h, q) - DegreesOf(q, r)) + 0.5f);
            if (difference <= 1.0f || (difference >= 179.0f && difference <= 181.0f)) {
                removePoint(q, h, r);
                continue;
            }
        }
        h = q;
    }
    if (wall->closed && wall->pointCount >= 3) {
        auto whole = [](const Poinz* a, const Poinz* b) { return std::lround(DegreesOf(a, b)); };
        Poinz* first = wall->firstPoint;
        Poinz* last = LastPoint(wall);
        Poinz* beforeLast = last->prev;
        if (last->kind != kFixedPointKind && beforeLast && whole(beforeLast, last) == whole(last, first)) {
            removePoint(last, beforeLast, first);
            last = beforeLast;
        }
        first = wall->firstPoint;
        if (wall->pointCount >= 3 && first->kind != kFixedPointKind && first->next &&
            whole(last, first) == whole(first, first->next)) {
            removePoint(first, last, first->next);
            Rebuild(wall);
            Refresh();
            return;
        }
    }
    if (removed) {
        Rebuild(wall);
        Refresh();
    }
}

// ---- copies and walkers ----

Objex* SeparateWallSegment(Objex* wall, Poinz* a, Poinz* b)
{
    if (!gCurDocument || !CurrentDocState() || !IsWall(wall) || !a || !b || !gCurDocument->itsCurLayer)
        return nullptr;
    Objex* copy = CreateObject(kWallObj, 0, 1, wall->fillColor, wall->penColor, wall->penWidth, wall->penStyle,
                               wall->fillPattern, FloatRect{}, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!copy)
        return nullptr;
    copy->ringCount = 1;
    for (const Poinz* source : {a, b}) {
        Poinz* point = CreatePointAt(source->position.x, source->position.y, source->position.z, copy);
        if (!point) {
            DeleteObj(copy);
            return nullptr;
        }
        point->leftTextureID = source->leftTextureID;
        point->rightTextureID = source->rightTextureID;
        point->leftColor = source->leftColor;
        point->rightColor = source->rightColor;
        point->leftTextureScale = source->leftTextureScale;
        point->rightTextureScale = source->rightTextureScale;
        AppendPointToObject(point, copy);
    }
    AppendObjectToLayer(copy, gCurDocument->itsCurLayer);
    copy->textureID2 = wall->textureID2;
    copy->textureID3 = wall->textureID3;
    copy->textureID4 = wall->textureID4;
    copy->textureID5 = wall->textureID5;
    copy->color2 = wall->color2;
    copy->color3 = wall->color3;
    copy->color4 = wall->color4;
    copy->color5 = wall->color5;
    copy->textureScale1 = wall->textureScale1;
    copy->textureScale2 = wall->textureScale2;
    copy->textureScale3 = wall->textureScale3;
    copy->textureScale4 = wall->textureScale4;
    copy->textureScale5 = wall->textureScale5;
    RecomputeObjectBounds(copy);
    SetObjectPointLengths(copy);
    return copy;
}

float GetWallSegmentWorkingLength(const Poinz* a, const Poinz* b, float* lower, float* upper)
{
    if (!a || !b)
        return 0.0f;
    const float length = Distance(a, b);
    if (lower)
        *lower = 0.0f;
    if (upper)
        *upper = length;
    return length + 5.0f;
}

void Update3DWallAllLayers(Layer* first)
{
    for (Layer* layer = first; layer; layer = layer->next) {
        if (!layer->visible)
            continue;
        for (Objex* object = layer->firstObject; object; object = object->next)
            Update3DWall(object);
    }
}
