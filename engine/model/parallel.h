#pragma once
// Offset copies of outlines in the plan, bands made of an outline and its
// offset, and the side on which a closed outline's inside lies.
//
// Side 7 lies to the left of the direction of travel as the plan is seen on
// screen, side 8 to the right; any code other than 8 acts as 7. Only x and z
// are offset; corners sit where neighbouring offset segments meet, curved
// segments count as their chords and tangents are not carried over.

#include "engine/model/records.h"

#include <cstdint>
#include <vector>

struct Objex;
struct Poinz;

constexpr int16_t kParallelLeft = 7;
constexpr int16_t kParallelRight = 8;

// The offset of the segment a -> b; both results take a's height.
void GetParallelPoints(const Poinz* a, const Poinz* b, Vector3* outA, Vector3* outB, int16_t side, float distance);
// GetParallelPoints on the right into right[0], right[1] and on the left into
// left[0], left[1], the segment's direction measured once for both.
void GetParallelPointsBothSides(const Poinz* a, const Poinz* b, float distance, Vector3* right, Vector3* left);
// The band MakeParallel makes of an object justified to one side, made in
// the object itself: its offset (plan units) joined on backwards, both sides
// closed by a copy of their first point when the object is closed, with the
// points made in MakeParallel's order; but no second object and no bounds
// measured (for builders that measure the finished piece once). Nothing for
// no object, no points or no settings.
void JoinParallelBand(Objex* object, int16_t side, float distance);
// The points CreateParallelObject gives an offset copy, without making it.
std::vector<Vector3> ParallelOutlinePositions(const Objex* object, int16_t side, float distance);
// The same points into `out` (emptied first, its room kept), for callers that
// work out many outlines in a row.
void ParallelOutlinePositionsInto(const Objex* object, int16_t side, float distance, std::vector<Vector3>* out);
// An offset copy (distance in plan units) with the source's kind, flags,
// colours, pen and 2D bounds, in the source's layer (appended to it when
// asked), without type data. Null for no object, no points or no settings.
Objex* CreateParallelObject(Objex* object, int16_t side, float distance, bool appendToLayer);
// The same copy, always appended to the source's layer.
Objex* CreateConstantParallelObject(Objex* object, int16_t side, float distance);
// Offset copies at a world distance, the first only for closed objects and the
// second only for open ones; appended to the source's layer.
Objex* MakeClosedParallel(Objex* object, float distance, int16_t side);
Objex* MakeOpenParallel(Objex* object, float distance, int16_t side);
// A closed band around the outline by its optionFlags (the justification of a
// wall): 1 the outline and its side-7 offset, 2 the outline and its side-8
// offset, 0 a band centred on the outline, which replaces the source (the
// source is deleted). Any other value: the source unchanged. The distance is
// a world length.
Objex* MakeParallel(Objex* object, float distance, bool appendToLayer);
// 1 when side 7 of the first segment lies inside the first ring (also for no
// object, no document or fewer than two points), -1 when it does not, 0
// without document settings.
int GetParallelDirection(Objex* object);
