#pragma once
// The arrow's drag of what the press hit (tools 200, 216 and 3550):
// - doors, windows, deck stairs, wall components, accessories and slope
//   arrows are handed at the press to their own drags, which read the mouse
//   until the release;
// - a selected point of a multi-point object is dragged on its own; an end
//   point of an open object shows its length and angle, and a dropped wall end
//   joins another wall, closes its own or stops at the first wall it crosses;
// - one segment of a wall moves parallel to itself, the open walls that met
//   it following along their own directions;
// - otherwise the whole selection moves by the drag, kept inside the lot and
//   on its side of the enabled barrier planes through the reference point.
// Command held in an elevation moves the selection up and down only.
//
// Called by the tracking cycle (tracking_cycle.h) with the evaluated point and
// the stage; the drag itself comes from the tracking record gTrackState.

#include "engine/model/replaceable.h"

#include <cstdint>

struct Objex;
struct Poinz;
struct Vector3;

// How a drag treats the 2D shapes (type 29). The host's: as 2D shapes. With
// shapesAsWalls a shape's side is dragged as a wall side is (the room
// tool's rooms, whose sides are walls to be): a point hit never resizes by
// a corner, a side hit moves that side when fewer than two objects are
// selected, with the live dimensions of a wall side, and the shape's bounds
// are made anew at every release.
// keepInsideLot off (the terrain tool): a plan drag may carry the selection
// past the lot's edges. afterMove runs once the drag has moved the selection
// (not for a wall segment), before the walls concerned are rebuilt.
// dragsPoints, when given, decides whether a press on a point drags that
// point; selectsWholeOnSegment, when given, whether the object hit on a
// segment is selected whole (then for every kind, before its segment is set
// up, in place of the host's own choice).
struct TranslateRules {
    bool shapesAsWalls = false;
    bool keepInsideLot = true;
    void (*afterMove)() = nullptr;
    bool (*dragsPoints)(const Objex*) = nullptr;
    bool (*selectsWholeOnSegment)(const Objex*) = nullptr;
};
void TrackTranslateWithRules(float x, float y, float z, int16_t stage, const TranslateRules& rules);

void HostTrackTranslate(float x, float y, float z, int16_t stage);
extern Replaceable<void(float, float, float, int16_t)> TrackTranslate;

// How close (plan units) a dragged end of an object may come to its neighbour:
// the host refuses a new place under 10; the component tool's small drawing
// takes anything from 0.25.
float HostEndDragMinimumGap();
extern Replaceable<float()> EndDragMinimumGap;

// One point of an object dragged on its own (resize mode), as the drag shows
// it: the neighbours either side (null when there is none), the drag's
// displacement (du, dv) in the plan and the current point.
struct PointDragView {
    Objex* object = nullptr;
    Poinz* dragged = nullptr;
    Poinz* previous = nullptr;
    Poinz* next = nullptr;
    float du = 0.0f;
    float dv = 0.0f;
    const Vector3* current = nullptr;
};
// The two segments' dimension lines, the dragged end displaced.
void DrawPointDragSegments(const PointDragView& view);
// Dimension line between two plan points with the drag's placement.
void DrawPointDragDimension(float x1, float z1, float x2, float z2, uint8_t side, float offset);
// The host's: the segments' dimensions and the angle readout.
void HostShowPointDrag(const PointDragView& view);
extern Replaceable<void(const PointDragView&)> ShowPointDrag;

// The end of a wall's end-point drag, after the point stands at its new
// place: attachments anchored at a moved first point keep their place along
// the wall; the end joins another open wall's end or closes its own wall when
// dropped on it, else stops at the first wall its segment crosses, and goes
// back with its neighbour to where both were when it ends within 20 of it.
struct WallEndDrop {
    Objex* wall = nullptr;
    Poinz* point = nullptr;      // the dragged end
    Poinz* neighbour = nullptr;  // its only neighbour
    bool pointDragged = false;   // a single point was dragged
    bool fromStart = false;      // the dragged end is the first point
    Vector3* savedNeighbour = nullptr;  // positions at the press
    Vector3* savedPoint = nullptr;
    float beforeX = 0.0f;        // plan position of the end before the move
    float beforeZ = 0.0f;
};
// Answers the wall that holds the dragged end afterwards. The hit record
// (gClickInfo) is left set as a hit on that wall, naming no point.
Objex* DropWallEndPoint(const WallEndDrop& drop);
