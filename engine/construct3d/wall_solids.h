#pragma once
// The 3D records a wall carries beside its plan points: the solid (the outline
// at the wall's thickness, from the floor down to its flooring depth), one or
// more caps per segment shaped by the segment's top style, and for exterior
// walls the footing outline that the plan draws dashed.
//
// The solid and the caps hang from the wall's typeData (solid first), the
// footing outline from its firstCompanion; all of them belong to no layer,
// point back to the wall through sourceObject, and are rebuilt from scratch.
// Without a current document and its settings nothing is built.

#include "engine/model/records.h"

#include <array>

struct Layer;
struct Objex;
struct Poinz;

// Top styles of a wall segment that get caps; any other value gets none.
constexpr int32_t kWallStyleCount = 12;

// Rebuilds a wall's solid, caps and footing outline and its 3D bounds; the
// wall's plane objects are dropped first. Ignores anything but walls.
void Update3DWall(Objex* wall);
// Update3DWall for every object of a visible layer.
void Update3DWallLayer(Layer* layer);
// The solid of a wall, linked nowhere, or null. Sets the wall's base
// elevation to its lowest segment base (kept when no segment counts).
Objex* Construct3DWall(Objex* wall);
// Appends the caps of every segment to the wall's 3D chain.
void Build3DWallCaps(Objex* wall);
// One cap with the corners (x, y, z) in the given order, appended to the
// wall's 3D chain; null when it cannot be made.
Objex* Build3DWallCap(Objex* wall, Poinz* start, const std::array<Vector3, 4>& corners);
// The footing outline of a wall, centred on its centre line at its footing
// width, linked nowhere; or null.
Objex* ConstructQuickWall(Objex* wall);
// The solid and footing are worked out from the wall's points; while this is
// held they are made, as they once were, from a copy of the wall and its two
// offset copies (the tests compare the two).
class ScopedWallBandsThroughCopies {
public:
    ScopedWallBandsThroughCopies();
    ~ScopedWallBandsThroughCopies();
    ScopedWallBandsThroughCopies(const ScopedWallBandsThroughCopies&) = delete;
    ScopedWallBandsThroughCopies& operator=(const ScopedWallBandsThroughCopies&) = delete;

private:
    bool saved_;
};
