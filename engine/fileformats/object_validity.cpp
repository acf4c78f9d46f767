#include "engine/fileformats/object_validity.h"

#include "engine/model/objects.h"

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
// (the fourth value loaded, the next vector's first, is left out).
bool PositionInvalid(const Poinz& p)
{
    const Vector3& v = p.position;
#if defined(__SSE2__)
    static_assert(offsetof(Poinz, position) + 16 <= sizeof(Poinz));
    const __m128 values = _mm_loadu_ps(&v.x);
    const __m128 size = _mm_and_ps(values, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
    // Not at most a million: NaN compares so too.
    return (_mm_movemask_ps(_mm_cmpnle_ps(size, _mm_set1_ps(1000000.0f))) & 7) != 0;
#else
    return CoordinateInvalid(v.x) || CoordinateInvalid(v.y) || CoordinateInvalid(v.z);
#endif
}

bool NeedsThreePoints(int16_t type)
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
