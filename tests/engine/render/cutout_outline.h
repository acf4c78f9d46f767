#pragma once
// A cut-out outline for the ground tests: a top-level object on the first
// floor through the plan points, its box taken from them.

#include "engine/model/objects.h"

#include <algorithm>
#include <vector>

inline Objex* AddCutoutOutline(int16_t type, const std::vector<FloatPoint>& ring, uint32_t id, int32_t subtype = 0,
                               int32_t planBits = 1)
{
    Objex* object = CreateObject(type, 1, 1, RGBColor{}, RGBColor{}, 1.0f, 0, 0, FloatRect{}, nullptr, nullptr,
                                 nullptr, nullptr, nullptr);
    object->subtype = subtype;
    object->planBits = planBits;
    object->objectID = id;
    Float3DRect box{0, 1e9f, 1e9f, 0, -1e9f, -1e9f};
    for (const FloatPoint& p : ring) {
        AppendPointToObject(CreatePointAt(p.floatH, 0.0f, p.floatV, object), object);
        box.floatLeft = std::min(box.floatLeft, p.floatH);
        box.floatRight = std::max(box.floatRight, p.floatH);
        box.floatBack = std::min(box.floatBack, p.floatV);
        box.floatFront = std::max(box.floatFront, p.floatV);
    }
    object->bounds3D = box;
    AppendObjectToLayer(object, GetLayerFromName("First Floor"));
    return object;
}
