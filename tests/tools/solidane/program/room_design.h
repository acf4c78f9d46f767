#pragma once
// A one-room house: a closed wall of four points, 96 high, 240 by 160 on the
// first floor.

#include "engine/model/groups_floors.h"
#include "engine/model/objects.h"

#include <utility>

inline Objex* AddRoomWall()
{
    Layer* first = GetLayerFromName("First Floor");
    Objex* wall = CreateObject(kWallObj, 1, 1, RGBColor{}, RGBColor{}, 6.0f, 1, 0, FloatRect{}, nullptr, nullptr,
                               nullptr, first, nullptr);
    for (const auto& [x, z] : {std::pair{0.0f, 0.0f}, {240.0f, 0.0f}, {240.0f, 160.0f}, {0.0f, 160.0f}}) {
        Poinz* point = CreatePointAt(x, 0, z, wall);
        point->startHeight = 96.0f;
        AppendPointToObject(point, wall);
    }
    UpdateObjectBounds(wall);
    AppendObjectToLayer(wall, first);
    return wall;
}
