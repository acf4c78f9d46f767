#pragma once
// The 3D pieces of an edging (type 24): a row of small blocks along its path,
// one every 20 plan units, the spacing running on from one segment to the next
// and round the corners. Each block is an 8 x 8 square turned to the path's
// direction, with a height of 12 to 24 plan units drawn afresh on every
// rebuild, dressed by the first point's left and right segment materials.
//
// The walk shares gWalkState (stairs.h) with the other path builders, so one
// edging is built at a time, on the main thread.

#include "engine/model/records.h"

#include <cstdint>

struct Layer;
struct Objex;
struct Poinz;
struct WalkState;

// Rebuilds an edging's blocks; does nothing without a current document or for
// anything but a one-ring edging of two points or more.
void UpdateEdgingObject(Objex* edging);
void UpdateEdgingLayer(Layer* layer);
void UpdateEdgingAllLayers(Layer* first);

// Samples one curved segment (7 chords per curve step of the settings) and
// walks its chords; answers the number of samples taken.
int UpdateEdgingSegment(Objex* edging, const Poinz* point, const Poinz* next, WalkState* state);
// Walks one chord, placing a block each time the walk reaches the spacing.
void UpdateEdgingList(const Vector3& start, const Vector3& end, WalkState* state, Objex* edging);
// A block standing at (x, y, z), turned to the direction.
void AppendEdgingObject(Objex* edging, float x, float y, float z, float angle);

// Restarts the block heights' generator, so that a sequence of heights repeats.
void SeedEdgingHeights(uint32_t seed);
