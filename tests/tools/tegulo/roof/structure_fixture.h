#pragma once
// Closed exterior wall structures built in code for the roof tests.

#include "engine/model/builders.h"
#include "engine/model/objects.h"

#include <utility>
#include <vector>

// Through the corners (x, z) on the layer, 6 thick, every point at the given
// height (96 when none are given).
inline Objex* BuildStructure(Layer* layer, const std::vector<std::pair<float, float>>& corners,
                             const std::vector<float>& heights = {})
{
    std::vector<Vector3> positions;
    for (const auto& [x, z] : corners)
        positions.push_back({x, 0.0f, z});
    const std::vector<Vector3> tangents(positions.size());
    Objex* wall = BuildClosedPoly(positions.data(), nullptr, tangents.data(), tangents.data(), nullptr, nullptr,
                                  int32_t(positions.size()), layer, false);
    if (!wall)
        return nullptr;
    wall->type = kWallObj;
    wall->subtype = kExteriorWallSubtype;
    wall->closed = 1;
    wall->penWidth = 6.0f;
    size_t i = 0;
    for (Poinz* p = wall->firstPoint; p; p = p->next, ++i)
        p->startHeight = heights.empty() ? 96.0f : heights[i];
    return wall;
}
