#include "engine/fileformats/object_validity.h"

#include "engine/model/objects.h"
#include "engine/model/point_lanes.h"

#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
#if !defined(__SSE2__)
bool CoordinateInvalid(float value)
{
    // NaN or beyond a million either way, in one comparison.
    return !(std::fabs(value) <= 1000000.0f);
}
#endif

// Whether a coordinate of a point's position is NaN or beyond a million
// either way: where the processor has 16-byte vectors, the three at once
// (the fourth lane, the float after the position, is left out).
[[gnu::always_inline]] inline bool LanesInvalid(const PositionLanes& lanes)
{
#if defined(__SSE2__)
    const __m128 values = lanes;
    const __m128 size = _mm_and_ps(values, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
    // Not at most a million: NaN compares so too.
    return (_mm_movemask_ps(_mm_cmpnle_ps(size, _mm_set1_ps(1000000.0f))) & 7) != 0;
#else
    return CoordinateInvalid(lanes[0]) || CoordinateInvalid(lanes[1]) || CoordinateInvalid(lanes[2]);
#endif
}

bool PositionInvalid(const Poinz& p) { return LanesInvalid(PositionLanesOf(&p)); }

[[gnu::always_inline]] inline bool NeedsThreePoints(int16_t type)
{
    switch (type) {
    case kFloorObj:
    case kPropertyLineObj:
    case kGroundFillObj:
    case kFloorCutoutObj:
    case kDeckObj:
    case kRoofPanelObj:
    case kExcavationObj:
    case kDormerObj:
        return true;
    default:
        return false;
    }
}
}  // namespace

bool IsObjectPointValuesInvalid(const Objex* object)
{
    if (!object)
        return false;
    int count = 0;
    for (const Poinz* p = object->firstPoint; p; p = p->next) {
        ++count;
        if (PositionInvalid(*p))
            return true;
    }
    return NeedsThreePoints(object->type) && count <= 2;
}

bool IsObjectPointValuesInvalid(const Objex* object, FaceExtent* extent, bool* measured)
{
    *measured = false;
    if (!object)
        return false;
    const Poinz* point = object->firstPoint;
    if (!point)
        return NeedsThreePoints(object->type);
    // A valid point holds no NaN, so the running extent starts from numbers
    // and keeps to the comparisons the face measure's quick steps make.
    PositionLanes at = PositionLanesOf(point);
    if (LanesInvalid(at))
        return true;
    PositionLanes low = at, high = at;
    int32_t count = 1;
    for (point = point->next; point; point = point->next) {
        ++count;
        at = PositionLanesOf(point);
        if (LanesInvalid(at))
            return true;
        low = at < low ? at : low;
        high = at > high ? at : high;
    }
    if (count <= 2 && NeedsThreePoints(object->type))
        return true;
    if (object->ringCount == 1 && object->pointCount == count) {
        extent->low = low;
        extent->high = high;
        *measured = true;
    }
    return false;
}
