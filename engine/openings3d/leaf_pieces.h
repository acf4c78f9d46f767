#pragma once
// What every door leaf shares: the leaf line turned about its pivot and
// snapped to whole plan units, the leaf's levels, and the shapes its pieces
// take.
//
// The leaf's ends are computed in whole plan units, each step rounded in turn
// (plus 0.5, toward zero), so that a closed leaf lands on the same units as
// the plan symbol whatever the swing angle. Rounding clamps to the 16-bit
// range instead of wrapping: a door far out in the plan keeps its leaf beside
// it rather than throwing it across the plan.

#include "engine/model/records.h"

#include <array>

struct OpeningContext;

// A value rounded to a whole plan unit (plus 0.5, toward zero, 16-bit clamped).
float SnapToWhole(float value);

// A leaf line from its start (at the pivot, or within one unit of it) to its
// free end, both on whole units.
struct LeafLine {
    Vector3 start;
    Vector3 end;
    float length = 0.0f;     // from start to end
    float direction = 0.0f;  // from start to end
};

// The leaf of the length turned to the direction about the pivot: the pivot
// rounded, the target reached by a truncated step, the free end by a rounded
// step toward it, the start by a rounded step back. y is the pivot's.
LeafLine SnapLeafLine(const Vector3& pivot, float length, float direction);

// The leaf's bottom (2.0 above the opening's bottom) and height (the opening's
// height less 3.0, so its top is 1.0 below the head); a height t above the
// bottom is stored as y = bottom - t.
struct LeafLevels {
    float bottom = 0.0f;
    float height = 0.0f;
    float Above(float t) const { return bottom - t; }
    float At(float fraction) const { return bottom - fraction * height; }
};
LeafLevels LeafLevelsOf(const OpeningContext& context);

// A box from a to b about a line, reaching half each way toward side (a
// direction) and away from it: a+, b+, b-, a- at yLow, then the same at yHigh.
std::array<Vector3, 8> MemberBox(const Vector3& a, const Vector3& b, float side, float half, float yLow,
                                 float yHigh);

// A flat piece between two plan points: both at y1, then both at y2.
std::array<Vector3, 4> FlatPiece(const Vector3& a, const Vector3& b, float y1, float y2);

// The height bands of the four rails of a panelled leaf, as fractions of its
// height: bottom, lock, upper and top rail.
struct Band {
    float low;
    float high;
};
constexpr std::array<Band, 4> kRailBands{{{0.0f, 0.11f}, {0.40f, 0.49f}, {0.78f, 0.84f}, {0.94f, 1.0f}}};
// The centre stile between the rails.
constexpr std::array<Band, 3> kCentreStileBands{{{0.11f, 0.40f}, {0.49f, 0.78f}, {0.84f, 0.94f}}};
