#pragma once
// Distances to the walls around: the crossing lists that the wall trackers
// read while a wall is drawn from another one, and the wall dimensions (wall
// components of subtype 138) that measure from their wall straight across to
// the nearest wall on one side and are measured again after every wall change.

#include <cstdint>

struct FloatPoint;
struct Layer;
struct Objex;
struct Poinz;

// A crossing list holds at most this many crossings.
constexpr int32_t kMaxWallCrossings = 998;

// The crossings of the infinite line through (x1, z1) and (x2, z2) with the
// segments of every wall of the current layer (the segment skipA-skipB left
// out), in wall and point order; *count how many. Null when the current layer
// is missing or memory runs out. Free it with EndWallDimTracking.
FloatPoint* BeginWallDimTracking(float x1, float z1, float x2, float z2, const Poinz* skipA, const Poinz* skipB,
                                 int32_t* count);
// The nearest crossing ahead of and behind the start along the line from
// (x1, z1) toward (x2, z2); (32000, 32000) when there is none.
void ContinueWallDimTracking(const FloatPoint* list, float x1, float z1, float x2, float z2, FloatPoint* ahead,
                             FloatPoint* behind, int32_t count);
void EndWallDimTracking(FloatPoint* list);

// Shortens the ray from (startX, startZ) to (*endX, *endZ) to its nearest
// crossing with a wall of the layer (never under 10 from the start);
// answers that wall's thickness in world units, 0 when it crosses none.
float LimitWallDimension(float startX, float startZ, float* endX, float* endZ, Layer* layer, Poinz* skipA,
                         Poinz* skipB);

// Measures a wall dimension again and re-fits it to its segment.
void UpdateAttachedDim(Objex* dimension, Objex* wall);
// Re-fits a wall dimension's points to its segment (never removes it).
void UpdateDimWallAttachment(Objex* dimension);
void UpdateAttachedDimObject(Objex* wall);
// Every wall dimension of a visible layer, or of every visible layer from `first` on.
void UpdateAttachedDimLayer(Layer* layer);
void UpdateAttachedDimAllLayers(Layer* first);

bool IsWallDimension(const Objex* object);
