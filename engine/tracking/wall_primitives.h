#pragma once
// The wall record as the wall tools make it, and the editing primitives that
// the wall trackers, the move tool's end-point drop and the model's edits
// share: joining two walls at coinciding free ends, connecting an end to the
// wall under it, stopping a new segment at the first wall it crosses,
// dropping redundant vertices, copying a segment out as a wall of its own.
//
// A wall (type 12) keeps its centre line as its points; each point carries the
// attributes of the segment that starts at it (textures, colours, face records,
// heights, shape code, dimension method and side). Coordinates are plan units;
// the wall's thickness (penWidth) and the settings' heights are world units.

#include "engine/model/construction_hooks.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct ClickInfo;
struct DocState;
struct FloatPoint;
struct Layer;
struct Objex;
struct Poinz;

// ---- segment attributes ----
// The attributes every new wall point gets: no textures, the wall colour, the
// settings' wall heights, shape code, dimension method and display flags,
// full texture scales and two new face records (`interior`: drawn with an
// interior wall tool). The point's old face records are freed.
void SetDefaultSegmentAttributes(Poinz* point, const DocState* settings, bool interior, int16_t dimensionSide);
// Exchanges every segment attribute of two points (face records included).
void SwapSegmentAttributes(Poinz* a, Poinz* b);
// `to` takes over the segment attributes of `from` (its face records move,
// `to`'s old ones are freed, `from` is left without any).
void MoveSegmentAttributes(Poinz* to, Poinz* from);
// The attributes seen from the other direction: left and right exchanged,
// the mirrored shape code and, for the sloped shapes, the heights reversed.
void MirrorSegmentAttributes(Poinz* point);
// For a run of points (in their old order) whose order is being reversed:
// each point takes the mirrored attributes of its old predecessor, and the
// first point of the run, which begins no segment any more, gets defaults.
void ReverseSegmentAttributes(const std::vector<Poinz*>& run, const DocState* settings, bool interior);

// Whether the point is a free end of an open object (it lacks a neighbour).
bool IsFreeEnd(const Objex* object, const Poinz* point);
// The wall's thickness in plan units.
float WallPlanThickness(const Objex* wall, const DocState* settings);

// ---- the primitives ----
// Merges walls a and b whose free ends pa and pb coincide; answers the wall
// that remains (b unchanged when either point is not a free end).
Objex* JoinWallObjects(Objex* a, Poinz* pa, Objex* b, Poinz* pb);
// Joins the wall to another open wall whose free end lies under `point`, or
// closes it when the point lies on its own other end; answers the wall that
// holds the point afterwards.
Objex* ConnectWallPoint(Objex* wall, Poinz* point);
// Moves `to` back along the segment from `from` so that it stops at the near
// face of the nearest wall of the layer that the segment crosses.
void LimitWall(Objex* wall, Poinz* from, Poinz* to, Layer* layer);
void LimitWallObject(Objex* wall, Layer* layer);
void LimitWallLayer(Layer* objects, Layer* walls);
// Removes vertices where the wall runs straight on or doubles back (a point
// of kind 10 always stays).
void OptimizeWall(Objex* wall);
// A new one-segment wall on the current layer copied from the segment a-b.
Objex* SeparateWallSegment(Objex* wall, Poinz* a, Poinz* b);
// The range an attachment slides in on the segment a-b: answers its length
// plus 5, with the lower limit 0 and the upper the length.
float GetWallSegmentWorkingLength(const Poinz* a, const Poinz* b, float* lower, float* upper);
// Update3DWall for every wall of every visible layer from `first` on.
void Update3DWallAllLayers(Layer* first);

// The first wall of the current layer, other than `skip`, that a press
// where the plan shows (x, y, z) hits with the wall tools' 20-pixel aperture;
// the hit record in *click. Null when none is hit.
Objex* FindWallAtPlanPoint(float x, float y, float z, const Objex* skip, ClickInfo* click);

// ---- the search shared with the wall dimensions ----
struct WallCrossing {
    float x = 0.0f;
    float z = 0.0f;
    float distance = 0.0f;  // from the ray's start
    Objex* wall = nullptr;
};
// The nearest crossing of the segment from (sx, sz) to (tx, tz) with a wall
// segment of the layer: within `length` + 20 of the start and `length` of the
// end, more than 1 inside the crossed segment; the first of equally near ones.
// The segment skipA-skipB (either order) is left out.
std::optional<WallCrossing> FindNearestWallCrossing(float sx, float sz, float tx, float tz, Layer* layer,
                                                    const Poinz* skipA, const Poinz* skipB);
struct HeldSegments;
// While one lives, FindNearestWallCrossing on the layer reads one copy of its
// wall segments made at the start, indexed (at the first search) by where
// their crossings can lie, so that a pass that measures every wall dimension walks the layer once and
// tests only the segments near each ray, with the result of the full walk;
// the walls must not change meanwhile. An inner one changes nothing. With
// `listWalls`, the one that reads the layer also lists its walls in layer
// order (Walls()), so that a pass over them needs no second walk; the list
// keeps its room from pass to pass, as the segments do.
class ScopedWallSegments {
public:
    explicit ScopedWallSegments(Layer* layer, bool listWalls = false);
    ~ScopedWallSegments();
    // The walls listed, null when they were not.
    const std::vector<Objex*>* Walls() const;
    // With the walls listed from those a read kept, the wall dimensions among
    // their children in wall and child order, as the read kept them; nothing
    // otherwise.
    std::optional<std::span<const DeferredWallDimensions::KeptDimension>> KeptDimensions() const;
    ScopedWallSegments(const ScopedWallSegments&) = delete;
    ScopedWallSegments& operator=(const ScopedWallSegments&) = delete;

private:
    HeldSegments* held_ = nullptr;
    bool listed_ = false;
};
// The point at `length` from (sx, sz) toward (x, z), each coordinate within
// 1 of the start's snapped to it (an axis-parallel ray stays exactly so).
FloatPoint PointTowardKeepingAxis(float sx, float sz, float x, float z, float length);
