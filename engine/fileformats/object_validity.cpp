#include "engine/fileformats/object_validity.h"

#include "engine/model/objects.h"

#include <cmath>

namespace {
bool CoordinateInvalid(float value)
{
    // NaN or beyond a million either way, in one comparison.
    return !(std::fabs(value) <= 1000000.0f);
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
        const Vector3& v = p->position;
        if (CoordinateInvalid(v.x) || CoordinateInvalid(v.y) || CoordinateInvalid(v.z))
            return true;
    }
    return NeedsThreePoints(object->type) && count <= 2;
}
