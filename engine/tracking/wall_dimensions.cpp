#include "engine/tracking/wall_dimensions.h"

#include "engine/model/attachments.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/tracking/wall_attachments.h"
#include "engine/tracking/wall_primitives.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <span>
#include <vector>

namespace {
constexpr float kRayLength = 32000.0f;
constexpr float kFarCoordinate = 30000.0f;

bool Within(float value, float a, float b) { return value >= std::min(a, b) - 1.0f && value <= std::max(a, b) + 1.0f; }

bool IsSkipped(const Poinz* u, const Poinz* v, const Poinz* skipA, const Poinz* skipB)
{
    return (u == skipA && v == skipB) || (u == skipB && v == skipA);
}

// The lines of a child that UpdateAttachedDimObject reads to find the
// dimensions among a wall's children.
[[gnu::always_inline]] inline void AskForChild(const Objex* child)
{
    if (!child)
        return;
    const char* bytes = reinterpret_cast<const char*>(child);
    __builtin_prefetch(bytes + offsetof(Objex, type));
    __builtin_prefetch(bytes + offsetof(Objex, subtype));
    __builtin_prefetch(bytes + offsetof(Objex, next));
}
}  // namespace

bool IsWallDimension(const Objex* object)
{
    return object && object->type == kComponentObj && object->subtype == kWallDimensionComponent;
}

FloatPoint* BeginWallDimTracking(float x1, float z1, float x2, float z2, const Poinz* skipA, const Poinz* skipB,
                                 int32_t* count)
{
    if (count)
        *count = 0;
    if (!count || !gCurDocument || !gCurDocument->itsCurLayer)
        return nullptr;
    auto* list = new (std::nothrow) FloatPoint[kMaxWallCrossings];
    if (!list)
        return nullptr;
    for (Objex* wall = gCurDocument->itsCurLayer->firstObject; wall && *count < kMaxWallCrossings;
         wall = wall->next) {
        if (wall->type != kWallObj || !wall->firstPoint)
            continue;
        for (Poinz* u = wall->firstPoint; u && *count < kMaxWallCrossings; u = u->next) {
            const Poinz* v = WallSegmentEnd(wall, u);
            if (!v)
                break;
            if (IsSkipped(u, v, skipA, skipB))
                continue;
            float x = kNoIntersection;
            float z = kNoIntersection;
            GetIntersection(x1, z1, x2, z2, u->position.x, u->position.z, v->position.x, v->position.z, &x, &z);
            if (std::fabs(x) < kFarCoordinate && std::fabs(z) < kFarCoordinate &&
                Within(x, u->position.x, v->position.x) && Within(z, u->position.z, v->position.z))
                list[(*count)++] = FloatPoint{x, z};
        }
    }
    return list;
}

void ContinueWallDimTracking(const FloatPoint* list, float x1, float z1, float x2, float z2, FloatPoint* ahead,
                             FloatPoint* behind, int32_t count)
{
    if (ahead)
        *ahead = FloatPoint{kNoIntersection, kNoIntersection};
    if (behind)
        *behind = FloatPoint{kNoIntersection, kNoIntersection};
    if (!list || count <= 0 || !gCurDocument)
        return;
    const float length = GetLineLength(x1, z1, x2, z2);
    const float dx = length > 0.0f ? (x2 - x1) * 5.0f / length : 0.0f;
    const float dz = length > 0.0f ? (z2 - z1) * 5.0f / length : 0.0f;
    float bestAhead = kNoIntersection;
    float bestBehind = kNoIntersection;
    for (int32_t i = 0; i < count && i < kMaxWallCrossings; ++i) {
        const FloatPoint& x = list[i];
        const float g = GetLineLength(x1 + dx, z1 + dz, x.floatH, x.floatV);
        const float h = GetLineLength(x1 - dx, z1 - dz, x.floatH, x.floatV);
        if (g < h) {
            if (g < bestAhead) {
                bestAhead = g;
                if (ahead)
                    *ahead = x;
            }
        } else if (h < bestBehind) {
            bestBehind = h;
            if (behind)
                *behind = x;
        }
    }
}

void EndWallDimTracking(FloatPoint* list) { delete[] list; }

namespace {
// LimitWallDimension answering the wall crossed (null when none), whose
// record a caller reads only when it needs the thickness: in a large layer
// that wall is one more wait on memory.
const Objex* LimitToNearestWall(float startX, float startZ, float* endX, float* endZ, Layer* layer,
                                const Poinz* skipA, const Poinz* skipB)
{
    if (!CurrentDocState() || !endX || !endZ || !layer)
        return nullptr;
    const auto crossing = FindNearestWallCrossing(startX, startZ, *endX, *endZ, layer, skipA, skipB);
    if (!crossing)
        return nullptr;
    const FloatPoint end =
        PointTowardKeepingAxis(startX, startZ, crossing->x, crossing->z, std::max(10.0f, crossing->distance));
    *endX = end.floatH;
    *endZ = end.floatV;
    return crossing->wall;
}
}  // namespace

float LimitWallDimension(float startX, float startZ, float* endX, float* endZ, Layer* layer, Poinz* skipA,
                         Poinz* skipB)
{
    const Objex* crossed = LimitToNearestWall(startX, startZ, endX, endZ, layer, skipA, skipB);
    return crossed ? crossed->penWidth : 0.0f;
}

namespace {
// UpdateAttachedDim for a dimension among the children of `wall`, a wall.
void MeasureAttachedDim(Objex* dimension, Objex* wall)
{
    const DocState* settings = CurrentDocState();
    AttachmentRecord* record = GetAttachmentRecord(dimension);
    if (!settings || !gCurDocument || !gCurDocument->itsCurLayer || !record || !record->startPoint ||
        !record->endPoint)
        return;
    Poinz* a = record->startPoint;
    Poinz* b = record->endPoint;
    const bool toFace = dimension->firstPoint && dimension->firstPoint->dimensionMethod != 0;
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(a->position.x, a->position.z, b->position.x, b->position.z, &length) +
                        (record->flipped ? 1.0f : -1.0f) * static_cast<float>(M_PI_2);
    const float t = length > 0.0f ? record->startDistance / length : 0.0f;
    const float cx = a->position.x + (b->position.x - a->position.x) * t;
    const float cz = a->position.z + (b->position.z - a->position.z) * t;
    const float ray = kRayLength + (toFace ? WallPlanThickness(wall, settings) / 2.0f : 0.0f);
    const float cosAcross = std::cos(angle);
    const float sinAcross = std::sin(angle);
    float ex = cx + cosAcross * ray;
    float ez = cz - sinAcross * ray;
    const Objex* crossed = LimitToNearestWall(cx, cz, &ex, &ez, gCurDocument->itsCurLayer, a, b);
    float measured = GetLineLength(cx, cz, ex, ez);
    if (measured < kFarCoordinate) {
        if (toFace)
            measured -= ConvertWorldToScreen(crossed ? crossed->penWidth : 0.0f, settings, false) / 2.0f;
        record->height = std::max(10.0f, measured);
    }
    // The fit places the third point along the same direction.
    FitWallDimensionAcross(dimension, record, settings, cosAcross, sinAcross);
}

// UpdateAttachedDimObject for what is known to be a wall: its own record is
// read only when it has a dimension to measure (most walls have none, and in
// a large layer each wall's first line is one more wait on memory).
void MeasureDimensionsOfWall(Objex* wall)
{
    // The kind first: most children are doors and windows.
    for (Objex* child = wall->firstChild; child; child = child->next) {
        if (child->type == kComponentObj && IsWallDimension(child))
            MeasureAttachedDim(child, wall);
    }
}

// A wall dimension and its wall, as the measure of a large layer lists them.
using ListedDimension = DeferredWallDimensions::KeptDimension;

// The lines that measuring a dimension waits on, asked for in four stages
// some dimensions ahead, each reading what the stage before asked for: the
// dimension's own record, which the measure and the fit read and write
// nearly all of; its attachment record and first point; the wall points the
// record anchors to, and the dimension's second point; its third point.
// Inlined without fail: a call of one not inlined is dropped whole, as the
// compiler takes a function that only asks for lines to do nothing.
[[gnu::always_inline]] inline void AskForDimension(const Objex* dimension)
{
    const char* bytes = reinterpret_cast<const char*>(dimension);
    for (std::size_t at = 0; at < sizeof(Objex); at += 64)
        __builtin_prefetch(bytes + at);
    __builtin_prefetch(bytes + sizeof(Objex) - 1);
}
[[gnu::always_inline]] inline void AskForRecordOf(const Objex* dimension)
{
    if (const auto* record = static_cast<const AttachmentRecord*>(dimension->typeData)) {
        __builtin_prefetch(record);
        __builtin_prefetch(&record->flipped);
    }
    if (const Poinz* first = dimension->firstPoint) {
        __builtin_prefetch(&first->position);
        __builtin_prefetch(&first->dimensionMethod);
        __builtin_prefetch(&first->next);
    }
}
[[gnu::always_inline]] inline void AskForAnchorsOf(const Objex* dimension)
{
    if (const auto* record = static_cast<const AttachmentRecord*>(dimension->typeData)) {
        if (record->startPoint)
            __builtin_prefetch(&record->startPoint->position);
        if (record->endPoint)
            __builtin_prefetch(&record->endPoint->position);
    }
    if (const Poinz* first = dimension->firstPoint; first && first->next) {
        __builtin_prefetch(&first->next->position);
        __builtin_prefetch(&first->next->next);
    }
}
[[gnu::always_inline]] inline void AskForThirdOf(const Objex* dimension)
{
    if (const Poinz* first = dimension->firstPoint; first && first->next && first->next->next)
        __builtin_prefetch(&first->next->next->position);
}

// The wall dimensions among the walls' children, in wall and child order;
// those of the walls some steps on are asked for, each stage reading what the
// one before asked for (the wall's link, its first child, the second). False
// when the list cannot grow.
bool ListDimensions(const std::vector<Objex*>& listed, std::vector<ListedDimension>* dimensions)
{
    constexpr std::size_t kLink = 16, kFirst = 10, kSecond = 4;
    const std::size_t count = listed.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kLink < count)
            __builtin_prefetch(&listed[i + kLink]->firstChild);
        if (i + kFirst < count)
            AskForChild(listed[i + kFirst]->firstChild);
        if (i + kSecond < count) {
            if (const Objex* child = listed[i + kSecond]->firstChild)
                AskForChild(child->next);
        }
        for (Objex* child = listed[i]->firstChild; child; child = child->next) {
            if (child->type == kComponentObj && IsWallDimension(child)) {
                try {
                    dimensions->push_back({child, listed[i]});
                } catch (const std::bad_alloc&) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Measures the listed dimensions in order, with what each waits on asked for
// some dimensions on. A measure changes only its own dimension, so measuring
// them once the list is whole measures what the walk over the walls
// measures.
void MeasureListedDimensions(std::span<const ListedDimension> dimensions)
{
    constexpr std::size_t kOwn = 8, kRecord = 6, kAnchors = 4, kThird = 2;
    const std::size_t found = dimensions.size();
    for (std::size_t j = 0; j < found; ++j) {
        if (j + kOwn < found)
            AskForDimension(dimensions[j + kOwn].dimension);
        if (j + kRecord < found)
            AskForRecordOf(dimensions[j + kRecord].dimension);
        if (j + kAnchors < found)
            AskForAnchorsOf(dimensions[j + kAnchors].dimension);
        if (j + kThird < found)
            AskForThirdOf(dimensions[j + kThird].dimension);
        MeasureAttachedDim(dimensions[j].dimension, dimensions[j].wall);
    }
}

// The measure of a layer too large for the caches, in two walks: one lists
// the dimensions, the other measures them.
void MeasureDimensionsOfListedWalls(const std::vector<Objex*>& listed)
{
    std::vector<ListedDimension> dimensions;
    if (!ListDimensions(listed, &dimensions)) {
        for (Objex* wall : listed)
            MeasureDimensionsOfWall(wall);
        return;
    }
    MeasureListedDimensions(dimensions);
}

// Under the kept walls' check (the tests), the dimensions a read kept are
// compared with those listed from the walls' children, and a difference
// aborts.
[[gnu::noinline]] void VerifyKeptDimensions(std::span<const ListedDimension> kept, const std::vector<Objex*>& walls)
{
    std::vector<ListedDimension> listed;
    const auto same = [](const ListedDimension& x, const ListedDimension& y) {
        return x.dimension == y.dimension && x.wall == y.wall;
    };
    if (ListDimensions(walls, &listed) && std::equal(kept.begin(), kept.end(), listed.begin(), listed.end(), same))
        return;
    std::fputs("UpdateAttachedDimLayer: the wall dimensions a read kept are not those of its walls\n", stderr);
    std::abort();
}
}  // namespace

void UpdateAttachedDim(Objex* dimension, Objex* wall)
{
    if (wall && wall->type == kWallObj && IsWallDimension(dimension))
        MeasureAttachedDim(dimension, wall);
}

void UpdateDimWallAttachment(Objex* dimension) { FitAttachmentToSegment(dimension); }

void UpdateAttachedDimObject(Objex* wall)
{
    if (wall && wall->type == kWallObj)
        MeasureDimensionsOfWall(wall);
}

void UpdateAttachedDimLayer(Layer* layer)
{
    if (!layer || !layer->visible || !gCurDocument)
        return;
    // Every dimension measures against the current layer's walls, which stay;
    // on that layer the read of the segments lists the walls to measure too.
    const ScopedWallSegments segments(gCurDocument->itsCurLayer, layer == gCurDocument->itsCurLayer);
    if (const std::vector<Objex*>* walls = segments.Walls()) {
        // A read that kept the walls kept their dimensions too, while they
        // were in the caches.
        if (const auto kept = segments.KeptDimensions()) {
            if (DeferredWallDimensions::KeptWallsVerified())
                VerifyKeptDimensions(*kept, *walls);
            MeasureListedDimensions(*kept);
            return;
        }
        // A smaller layer stays in the caches.
        constexpr std::size_t kListedFrom = 2048;
        if (walls->size() >= kListedFrom) {
            MeasureDimensionsOfListedWalls(*walls);
            return;
        }
        for (Objex* wall : *walls)
            MeasureDimensionsOfWall(wall);
        return;
    }
    for (Objex* object = layer->firstObject; object; object = object->next)
        UpdateAttachedDimObject(object);
}

void UpdateAttachedDimAllLayers(Layer* first)
{
    for (Layer* layer = first; layer; layer = layer->next)
        UpdateAttachedDimLayer(layer);
}
