#pragma once
// Holes in the ground for foundation perimeters and topography excavations.
//
// The ground is drawn cell by cell; a cell that an outline touches becomes a
// bilinear GLU NURBS patch trimmed by that outline. GLU cannot trim with loops
// that cross themselves or one another, or that nest, so before the cells a
// marking pass leaves such outlines out for the whole drawing call (of two
// crossing outlines the one with the smaller box, of two nested the inner
// one, a self-crossing one always). The marks are scratch state of one call:
// ResetIntersectingFlags clears them on every exit.
//
// Outlines are read from the top-level objects (and their children) of the
// layers from "First Floor" on, in the plan's (x, z); a cell is the four
// PlaneVertex corners left-near, left-far, right-near, right-far, with x as in
// the plan and z holding the plan z negated.
#include "engine/model/planar_polygons.h"
#include "engine/model/records.h"

#include <cstdint>
#include "engine/model/lines.h"

#include <vector>

struct Objex;
struct Layer;
class GLUnurbs;

// Crossing tolerances (kNoIntersectionLimit and kSegmentBoxSlack in
// engine/model/lines.h): points within kEndpointSlack of each other are one
// point.
inline constexpr float kEndpointSlack = 0.01f;

// The mark kept in the object (the blue of altColor): 0 usable, 5 left out.
inline constexpr uint16_t kTrimMarkLeftOut = 5;
uint16_t TerrainTrimMark(const Objex* object);

// A foundation perimeter (a wall of the foundation plan only) or an excavation.
bool IsTopoCutoutOutline(const Objex* object);
// The first layer named "First Floor" of the current document; null without.
Layer* FirstFloorLayer();

// ---- marking ----
void FindIntersectingTopoCutouts();
void FindIntersectingTopoCutout(Objex* object, Layer* layer);
int FindIntersectingTopoCutoutEx(FloatPoint a, FloatPoint b, Objex* object, Objex* candidate);
int DoesObjIntersectItself(const Objex* object);
int DoesSegmentIntersectObject(FloatPoint a, FloatPoint b, const Objex* object);
int IsObjectInsideObject(const Objex* outer, const Objex* inner);
void ResetIntersectingFlags();

// ---- cells ----
// patch: left-near, left-far, right-near, right-far.
int DoesNurbPatchTouchCutouts(const PlaneVertex patch[4], uint8_t* inside);
int DoesNurbPatchTouchObjectCutout(const Objex* object, const PlaneVertex patch[4], uint8_t* inside);
// The same over a list made once per row of cells: the top-level objects
// that may touch a cell whose plan z lies between nearZ and farZ, in order.
std::vector<const Objex*> CutoutsNearRow(float nearZ, float farZ);
int DoesNurbPatchTouchListedCutouts(const std::vector<const Objex*>& candidates, const PlaneVertex patch[4],
                                    uint8_t* inside);
int IsWholeNurbInsideObject(const PlaneVertex patch[4], const Objex* object);
int DoesNurbSegmentIntersectObject(FloatPoint a, FloatPoint b, const Objex* object);

// ---- trim loops, inside an open NURBS surface ----
void RenderPWLCurves(GLUnurbs* renderer, const PlaneVertex patch[4]);
void RenderPWLCurve(const Objex* object, GLUnurbs* renderer, const PlaneVertex patch[4]);
int IsObjectPWLCompatible(const Objex* object);

// ---- 2D helpers ----
bool DoBoundsTouch(const Float3DRect& a, const Float3DRect& b);
// Two segments cross: boxes touch, the lines meet below the limit, and the
// meeting point lies in both grown boxes; `at` receives it.
bool DoSegmentsCross(FloatPoint a1, FloatPoint a2, FloatPoint b1, FloatPoint b2, FloatPoint* at = nullptr);
// Even-odd test of (x, z) against a polygon of PlaneVertex values.
int IsPointInsideXZPolygon(const PlaneVertex* point, const PlaneVertex* vertices, int32_t count);
