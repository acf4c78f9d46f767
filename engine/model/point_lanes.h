#pragma once
// A point's position as the four lanes of one vector: x, y, z and the float
// stored after them in the point (not to be used). The measures that take a
// running minimum and maximum of every axis load it in one piece and compare
// lane by lane, each lane the same comparison as the scalar steps.

#include "engine/model/objects.h"

#include <cstddef>
#include <cstring>

using PositionLanes = float __attribute__((vector_size(16)));
static_assert(offsetof(Poinz, position) + sizeof(PositionLanes) <= sizeof(Poinz), "the lanes lie in the point");

[[gnu::always_inline]] inline PositionLanes PositionLanesOf(const Poinz* point)
{
    PositionLanes lanes;
    std::memcpy(&lanes, reinterpret_cast<const unsigned char*>(point) + offsetof(Poinz, position), sizeof lanes);
    return lanes;
}
