#pragma once
// Grill bars for the selected casings: a regular set of vertical and of
// horizontal bars laid across each casing's box (either family may be turned
// 45 degrees into a diagonal lattice), each then cut to the casing outline so
// that both ends stand 5 units past the outermost crossing. A bar that does
// not cross the outline at both ends is dropped.

#include "engine/model/records.h"

#include <vector>

struct Objex;

// Adds bars to every selected casing outline (kind 0, 2 or 4) of every layer
// and deselects each such outline; nothing without a document and settings.
// The caller clamps the counts and the thickness (world units).
void BuildGrillsForSelectedWindows(float thickness, int32_t verticalCount, int32_t horizontalCount,
                                   bool angledHorizontal, bool angledVertical);

// 1 when the bar was cut to the outline and kept, 0 when it was deleted (not
// two points, or no crossing at one end). 1 and no change without a document
// or either object; 0 and no change without settings.
int IntersectObjectWithWindowTrim(Objex* bar, Objex* outline);

// The pieces the outline is tested as, in point order, the closing segment
// included: straight segments whole, curved ones as chords at TrimChordStep.
struct TrimPiece {
    FloatPoint a;
    FloatPoint b;
};
std::vector<TrimPiece> TrimPieces(const Objex* outline);
// The chord step: 0.125 below 8 steps after zoom, 0.05 above 20, else 1/steps.
float TrimChordStep();
