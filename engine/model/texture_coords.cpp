#include "engine/model/texture_coords.h"

#include "engine/model/bounds.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/point_lanes.h"
#include "engine/model/transforms.h"
#include "engine/model/type_data.h"
#include "engine/model/view_state.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {
constexpr float kDegreesToRadians = 0.01745329238f;

struct Extent {
    float minX, maxX, minY, maxY, minZ, maxZ;

    float Size(float lo, float hi) const
    {
        const float size = hi - lo;
        // Rounding noise of a flat outline is no extent.
        return std::fabs(size) <= 0.005f ? 0.0f : size;
    }
    float Ex() const { return Size(minX, maxX); }
    float Ey() const { return Size(minY, maxY); }
    float Ez() const { return Size(minZ, maxZ); }
};

bool sPlainExtents = false;

// Extent of the first pointCount / ringCount points, or none when they are missing.
[[gnu::always_inline]] inline std::optional<Extent> FirstRingExtent(const Objex* object)
{
    if (!object || object->ringCount <= 0)
        return std::nullopt;
    // Most objects have one ring: no division for them.
    const int32_t count = object->ringCount == 1 ? object->pointCount : object->pointCount / object->ringCount;
    const Poinz* point = object->firstPoint;
    if (count < 1 || !point)
        return std::nullopt;
    Extent e{point->position.x, point->position.x, point->position.y,
             point->position.y, point->position.z, point->position.z};
    if (!sPlainExtents && !std::isnan(e.minX) && !std::isnan(e.minY) && !std::isnan(e.minZ)) {
        // A running extent that starts from numbers never holds a NaN, and
        // FloatMin and FloatMax of a number and anything are one comparison:
        // the three axes' at once, lane by lane.
        PositionLanes low = PositionLanesOf(point), high = low;
        for (int32_t i = 1; i < count; ++i) {
            point = point->next;
            if (!point)
                return std::nullopt;
            const PositionLanes p = PositionLanesOf(point);
            low = p < low ? p : low;
            high = p > high ? p : high;
        }
        return Extent{low[0], high[0], low[1], high[1], low[2], high[2]};
    }
    for (int32_t i = 1; i < count; ++i) {
        point = point->next;
        if (!point)
            return std::nullopt;
        const Vector3& p = point->position;
        e.minX = FloatMin(e.minX, p.x);
        e.maxX = FloatMax(e.maxX, p.x);
        e.minY = FloatMin(e.minY, p.y);
        e.maxY = FloatMax(e.maxY, p.y);
        e.minZ = FloatMin(e.minZ, p.z);
        e.maxZ = FloatMax(e.maxZ, p.z);
    }
    return e;
}

float FirstSegmentDirection(const Objex* object)
{
    const Poinz* a = object->firstPoint;
    if (!a || !a->next)
        return 0.0f;
    float length = 0.0f;
    return GetLineLengthAndAngle(a->position.x, a->position.z, a->next->position.x, a->next->position.z, &length);
}

// Plan direction between the two lowest points (greatest y) of a roof face.
float LowEdgeDirection(const Objex* object)
{
    const Poinz* low = object->firstPoint;
    if (!low)
        return 0.0f;
    const Poinz* second = nullptr;
    for (const Poinz* p = low->next; p; p = p->next) {
        if (p->position.y > low->position.y)
            low = p;
        else if (!second || p->position.y > second->position.y)
            second = p;
    }
    if (!second)
        return 0.0f;
    float length = 0.0f;
    return GetLineLengthAndAngle(low->position.x, low->position.z, second->position.x, second->position.z,
                                 &length);
}

void TurnInPlan(Objex* object, const DocState& settings, float angle)
{
    TransformRecord record{};
    record.angle = angle;
    record.centre.x = settings.origin3D.floatH;
    record.centre.z = settings.origin3D.floatD;
    SimpleRotateObject(object, &record);
}

struct PointGeometry {
    Vector3 inTangent, position, outTangent;
};

float Clamp01(float value)
{
    if (value > 1.0f)
        return 1.0f;
    return value >= 0.0f ? value : 0.0f;  // also catches a value that is not a number
}

// A fold rather than a loop over a list: every object read asks.
template <typename... Items>
constexpr bool IsAnyOf(int32_t value, Items... items)
{
    return ((value == static_cast<int32_t>(items)) || ...);
}
}  // namespace

namespace {
// The plane the kinds measured as they stand are projected on, from the
// extent's sizes on each axis (Extent::Ex, Ey and Ez).
[[gnu::always_inline]] inline int16_t PlaneOfSizes(int16_t type, float ex, float ey, float ez)
{
    if (type == kRoofFace35Obj || type == kBalusterPieceObj)
        return ez >= ex ? 3 : 1;
    if (ex == ez && ey != 0.0f)
        return 1;
    if (!(ey > ex) && !(ey > ez))
        return 2;
    if (!(ez > ex) && !(ez > ey))
        return 1;
    return 3;
}

[[gnu::always_inline]] inline int16_t PlaneOfExtent(int16_t type, const Extent& extent)
{
    return PlaneOfSizes(type, extent.Ex(), extent.Ey(), extent.Ez());
}

// Each point's place on the plane, its position lanes U and V being its u
// and v: both in one vector, each lane the plain steps' subtraction, division
// and Clamp01 (a NaN fails `>=` and becomes 0, a negative zero passes and
// stays). `origin` holds the rectangle's left and top and `size` its width
// and height, each pair twice.
template <int U, int V>
[[gnu::always_inline]] inline void ProjectPoints(Poinz* first, const PositionLanes& origin, const PositionLanes& size)
{
    const PositionLanes zero = {0.0f, 0.0f, 0.0f, 0.0f};
    const PositionLanes one = {1.0f, 1.0f, 1.0f, 1.0f};
    for (Poinz* point = first; point; point = point->next) {
        const PositionLanes at = PositionLanesOf(point);
        const PositionLanes place = (__builtin_shufflevector(at, at, U, V, U, V) - origin) / size;
        const PositionLanes low = place >= zero ? place : zero;
#if defined(__SSE__)
        // The instruction is that select: the first operand where it is less.
        const PositionLanes clamped = _mm_min_ps(one, low);
#else
        const PositionLanes clamped = one < low ? one : low;
#endif
        point->textureU = clamped[0];
        point->textureV = clamped[1];
    }
}

[[gnu::always_inline]] inline void ProjectPointsOnPlane(Poinz* first, int16_t plane, const PositionLanes& origin,
                                                       const PositionLanes& size)
{
    switch (plane) {
    case 1: ProjectPoints<0, 1>(first, origin, size); break;
    case 3: ProjectPoints<2, 1>(first, origin, size); break;
    default: ProjectPoints<0, 2>(first, origin, size); break;
    }
}

// Stores the extent's rectangle on the plane and each point's place in it.
[[gnu::always_inline]] inline void ProjectOnPlane(Objex* object, const Extent& extent, int16_t plane)
{
    FloatRect rect;
    switch (plane) {
    case 1:
        rect.floatLeft = extent.minX;
        rect.floatRight = extent.maxX;
        rect.floatTop = extent.minY;
        rect.floatBottom = extent.maxY;
        break;
    case 3:
        rect.floatLeft = extent.minZ;
        rect.floatRight = extent.maxZ;
        rect.floatTop = extent.minY;
        rect.floatBottom = extent.maxY;
        break;
    default:
        rect.floatLeft = extent.minX;
        rect.floatRight = extent.maxX;
        rect.floatTop = extent.minZ;
        rect.floatBottom = extent.maxZ;
        break;
    }
    object->uvBounds = rect;
    object->uvFrame = rect;
    object->uvPlane = plane;

    float width = rect.floatRight - rect.floatLeft;
    float height = rect.floatBottom - rect.floatTop;
    if (width == 0.0f)
        width = 1.0f;
    if (height == 0.0f)
        height = 1.0f;
    if (sPlainExtents) {
        // The plane's two axes chosen once for every point.
        float Vector3::*const uAxis = plane == 3 ? &Vector3::z : &Vector3::x;
        float Vector3::*const vAxis = plane == 2 ? &Vector3::z : &Vector3::y;
        for (Poinz* point = object->firstPoint; point; point = point->next) {
            const Vector3& p = point->position;
            const float u = p.*uAxis;
            const float v = p.*vAxis;
            point->textureU = Clamp01((u - rect.floatLeft) / width);
            point->textureV = Clamp01((v - rect.floatTop) / height);
        }
        return;
    }
    const PositionLanes origin = {rect.floatLeft, rect.floatTop, rect.floatLeft, rect.floatTop};
    const PositionLanes size = {width, height, width, height};
    ProjectPointsOnPlane(object->firstPoint, plane, origin, size);
}

// ProjectOnPlane's steps for an extent held as lanes (FaceExtent), each value
// a copy or the same operation on the same operands: the sizes, the
// rectangle and its width and height taken lane by lane.
void ProjectExtentOnPlane(Objex* object, const PositionLanes& low, const PositionLanes& high)
{
    using Bits = int32_t __attribute__((vector_size(16)));
    static_assert(sizeof(FloatRect) == sizeof(PositionLanes) && offsetof(FloatRect, floatTop) == 0 &&
                      offsetof(FloatRect, floatLeft) == 4 && offsetof(FloatRect, floatBottom) == 8 &&
                      offsetof(FloatRect, floatRight) == 12,
                  "a rectangle is the lanes top, left, bottom, right");
    const PositionLanes span = high - low;
    const PositionLanes magnitude = reinterpret_cast<PositionLanes>(reinterpret_cast<Bits>(span) & 0x7fffffff);
    const PositionLanes noise = {0.005f, 0.005f, 0.005f, 0.005f};
    const PositionLanes zero = {0.0f, 0.0f, 0.0f, 0.0f};
    const PositionLanes sizes = magnitude <= noise ? zero : span;  // Extent::Size of each axis
    const int16_t plane = PlaneOfSizes(object->type, sizes[0], sizes[1], sizes[2]);
    PositionLanes rect;
    switch (plane) {
    case 1: rect = __builtin_shufflevector(low, high, 1, 0, 5, 4); break;
    case 3: rect = __builtin_shufflevector(low, high, 1, 2, 5, 6); break;
    default: rect = __builtin_shufflevector(low, high, 2, 0, 6, 4); break;
    }
    std::memcpy(static_cast<void*>(&object->uvBounds), &rect, sizeof rect);
    std::memcpy(static_cast<void*>(&object->uvFrame), &rect, sizeof rect);
    object->uvPlane = plane;
    const PositionLanes origin = __builtin_shufflevector(rect, rect, 1, 0, 1, 0);
    const PositionLanes far = __builtin_shufflevector(rect, rect, 3, 2, 3, 2);
    const PositionLanes one = {1.0f, 1.0f, 1.0f, 1.0f};
    const PositionLanes extent = far - origin;
    ProjectPointsOnPlane(object->firstPoint, plane, origin, extent == zero ? one : extent);
}

// Projects the object's points with the extent measured for it (none for the
// kinds measured by their own rule).
void ApplyFaceUV(Objex* object, const DocState& settings, const std::optional<Extent>& general)
{
    const int16_t type = object->type;
    const int32_t subtype = object->subtype;
    int16_t plane = 2;
    // The points as they were before a plan turn for measuring: put back as
    // they were, since turning back would move them by rounding each time
    // (and a design would change a little on every opening).
    std::vector<PointGeometry> beforeTurn;
    std::optional<Extent> extent;
    auto turnAndMeasure = [&](float angle) {
        if (angle != 0.0f) {
            for (const Poinz* point = object->firstPoint; point; point = point->next)
                beforeTurn.push_back({point->inTangent, point->position, point->outTangent});
            TurnInPlan(object, settings, angle);
        }
        extent = FirstRingExtent(object);
    };

    if (type == kSolidObj && IsAnyOf(subtype, 186, 187, 188)) {
        turnAndMeasure(-FirstSegmentDirection(object));
        plane = object->param5 < 12.0f ? 2 : 1;
    } else if (type == kSolidObj && subtype == 191) {
        const Objex* root = GetRootObject(object);
        turnAndMeasure(-(root->param5 * kDegreesToRadians));
        plane = 1;
    } else if (type == kRoofFace32Obj || type == kRoofFace41Obj) {
        turnAndMeasure(-LowEdgeDirection(object));
        const Objex* source = static_cast<const Objex*>(object->sourceObject);
        plane = source && source->penWidth < 12.0f ? 2 : 1;
    } else if (type == kStepPieceObj) {
        turnAndMeasure(-FirstSegmentDirection(object));
        plane = 2;
    } else if (type == kRoofPanelPlaneObj) {
        turnAndMeasure((270.0f - object->param1) * kDegreesToRadians);
        plane = 2;
    } else {
        // The kinds measured as they stand; the few that skipped the first
        // measurement (subtype 32 on another type) are measured here.
        extent = general ? general : FirstRingExtent(object);
        if (extent)
            plane = PlaneOfExtent(type, *extent);
    }

    if (extent)
        ProjectOnPlane(object, *extent, plane);

    if (!beforeTurn.empty()) {
        auto saved = beforeTurn.begin();
        for (Poinz* point = object->firstPoint; point && saved != beforeTurn.end(); point = point->next, ++saved) {
            point->inTangent = saved->inTangent;
            point->position = saved->position;
            point->outTangent = saved->outTangent;
        }
        RecomputeObjectBounds(object);
    }
}
}  // namespace

ScopedPlainFaceExtents::ScopedPlainFaceExtents() : saved_(sPlainExtents) { sPlainExtents = true; }
ScopedPlainFaceExtents::~ScopedPlainFaceExtents() { sPlainExtents = saved_; }

namespace {
// The kinds that are turned before they are measured, or measured without
// their subtype-32 first measure (ApplyFaceUV).
[[gnu::always_inline]] inline bool MeasuredByOwnRule(int16_t type, int32_t subtype)
{
    return IsAnyOf(type, kRoofFace32Obj, kRoofFace41Obj, kStepPieceObj, kRoofPanelPlaneObj) ||
           IsAnyOf(subtype, 32, 186, 187, 188, 191);
}
}  // namespace

void SetTextureFaceUV(Objex* object)
{
    if (!object || !gCurDocument || !gCurDocument->itsDocState || object->ringCount <= 0)
        return;
    const DocState& settings = *gCurDocument->itsDocState;
    const int16_t type = object->type;
    const int32_t subtype = object->subtype;

    if (!MeasuredByOwnRule(type, subtype)) {
        const Objex* measured = object;
        if (subtype == 190) {
            measured = static_cast<const Objex*>(object->sourceObject);
            if (!measured)
                return;
        }
        const std::optional<Extent> extent = FirstRingExtent(measured);
        if (!extent)
            return;
        // The kinds measured as they stand: ApplyFaceUV's last branch, with
        // no turn to put back.
        ProjectOnPlane(object, *extent, PlaneOfExtent(type, *extent));
        return;
    }
    ApplyFaceUV(object, settings, std::nullopt);
}

void SetTextureFaceUVMeasured(Objex* object, const FaceExtent& extent)
{
    // FirstRingExtent's quick steps over the ring the caller walked: the
    // same lanes from the same first point.
    if (!object || !gCurDocument || !gCurDocument->itsDocState || object->ringCount != 1 || sPlainExtents ||
        object->subtype == 190 || MeasuredByOwnRule(object->type, object->subtype)) {
        SetTextureFaceUV(object);
        return;
    }
    ProjectExtentOnPlane(object, extent.low, extent.high);
}

void SetWallCapsTextureFaceUV(Objex* wall)
{
    if (!wall || !gCurDocument || !gCurDocument->itsDocState)
        return;
    const std::optional<Extent> extent = FirstRingExtent(wall);
    if (!extent)
        return;
    for (Objex* piece = FirstBuilt3DPiece(wall); piece; piece = piece->next) {
        if (piece->subtype == 190 && piece->sourceObject == wall && piece->ringCount > 0)
            ApplyFaceUV(piece, *gCurDocument->itsDocState, extent);
    }
}
