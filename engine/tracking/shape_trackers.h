#pragma once
// The 2D drawing tools: rectangle, circle or oval, line, polygon and curve,
// arc and multigon. A drag (a series of clicks for polygons and curves) makes
// one 2D shape (type 29) on the current layer, in the plane of the current
// view; while the mouse moves the shape and its live dimensions are drawn
// into the overlay. A press and release closer than a drag makes nothing and
// brings the standard tool back. Also the entries of the fillet and chamfer
// tools and the empty text tracker.

#include "engine/model/replaceable.h"

#include <cstdint>

struct Objex;

// Every shape a tracker has just made goes through this slot last; it answers
// the shape to keep, or null when it dropped it. The host's keeps it as it is;
// the component tool makes its outlines of the current tool's set.
Objex* HostFinishMadeShape(Objex* shape);
extern Replaceable<Objex*(Objex*)> FinishMadeShape;

// The 2D tool (7700 to 7707) whose shape a tool code draws; the host's tools
// draw their own. A tool program with sets of shape tools of its own answers
// the shape of each.
int16_t HostDrawingShapeTool(int16_t tool);
extern Replaceable<int16_t(int16_t)> DrawingShapeTool;

// Sub-kinds of a 2D shape (its subtype).
enum ShapeKind : int32_t {
    kShapeRectangle = 1,
    kShapeOval = 2,
    kShapePolygon = 3,
    kShapeMultigon = 4,
    kShapeArc = 5,
    kShapeLine = 6,
    kShapeCurve = 7,
};

// Draw methods of the 2D tools, set by the 2D tool inspector's menu
// (ApplyShapeDrawMethod). The square, circle and circular-arc locks are
// gLockRectTool, gLockOvalTool and gLockArcTool (tracking_context.h).
extern uint8_t gCenterRectTool;   // the press is the rectangle's centre
extern uint8_t gCenterOvalTool;   // the press is the oval's centre
extern uint8_t gCenterLineTool;   // the press is the line's middle
extern uint8_t gClosePolyTool;    // polygons are closed
extern uint8_t gCloseSplineTool;  // curves are closed
// Sets the flags of one item of the draw-method menu (tags 0 to 15); other
// tags change nothing.
void ApplyShapeDrawMethod(int32_t tag);

// (view h, view v, evaluated x, y, z, stage); the view point is not read.
void TrackRect(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
// Answers the new oval at the end stage, else null.
Objex* TrackOval(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
void TrackLine(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
void TrackPoly(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
void TrackMulti(int32_t h, int32_t v, float x, float y, float z, int16_t stage);
void TrackArc(int32_t h, int32_t v, float x, float y, float z, int16_t stage, int16_t tool);

// The text tools track nothing: the text tool opens its sheet after the drag.
void TrackText(int32_t h, int32_t v, float x, float y, float z, int16_t stage);

// The fillet and chamfer tools hand the press's hit record and the points of
// the drag to their support routines in every stage.
void TrackFillet(float x, float z, int16_t stage);
void TrackChamfer(float x, float z, int16_t stage);

// The arc swept about a centre from the start angle (radians) toward the
// mouse, all in the plane's two coordinates: while gDynamicDrawing is set it
// is drawn into the overlay with its two radius lines. Answers the sweep in
// degrees, turned the other way (negative) when Shift is held; 0 without a
// document.
float DrawArcState(int32_t centreFirst, int32_t centreSecond, int32_t startFirst, int32_t startSecond,
                   int32_t mouseFirst, int32_t mouseSecond, float startAngle, float radius);
