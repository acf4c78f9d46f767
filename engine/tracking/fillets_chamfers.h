#pragma once
// The fillet and chamfer tools: a press on a corner point of an outline and
// a drag. The mouse's distance from the corner sets the size; the overlay
// shows the arc (with its radius) or the cut (with its dimensions); the
// release rebuilds the object. A fillet or chamfer too large for the two
// segments shrinks until it fits, or is not made.
//
// While a fillet is dragged the object carries four construction points
// (kinds 2 and 1) at the corner and the plan draws an unchanged copy of it
// in its place (gFilletObjectID, gTempFilletObject); the release removes the
// construction points and, when no arc was made, leaves the outline as it
// was at the press.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <cstdint>

struct ClickInfo;
struct Objex;
struct Poinz;

// Point kinds of the construction points; kind 1 is an ordinary point.
constexpr int16_t kFilletConstructionKind = 2;
constexpr int16_t kOtherConstructionKind = 4;

extern uint8_t gBailedFromFillet;  // the pressed corner is straight: the drag does nothing
extern uint8_t gDimFillet;         // the arc and its radius are shown while dragging (always 1)

// (evaluated x, z, stage, press, release, hit record of the press,
// modifiers, radius flag). The press and release points and the modifiers
// are not read. With the radius flag the mouse distance is the radius, else
// the distance from the corner to the arc's centre. The hit record's point
// becomes the corner reference at the press.
void HostSupportTrackFillet(float x, float z, int16_t stage, FloatPoint press, FloatPoint release,
                            ClickInfo* click, int16_t modifiers, uint8_t radiusFlag);
void HostSupportTrackChamfer(float x, float z, int16_t stage, FloatPoint press, FloatPoint release,
                             ClickInfo* click, int16_t modifiers);
// A tool program whose outlines carry built parts rebuilds them after a corner.
extern Replaceable<void(float, float, int16_t, FloatPoint, FloatPoint, ClickInfo*, int16_t, uint8_t)>
    SupportTrackFillet;
extern Replaceable<void(float, float, int16_t, FloatPoint, FloatPoint, ClickInfo*, int16_t)> SupportTrackChamfer;

// The five points of a fillet being dragged, in outline order after the
// previous neighbour: the arc's centre, the corner reference, the first
// tangent point (the pressed corner), the arc's middle and the second
// tangent point.
struct FilletPoints {
    Poinz* node;
    Poinz* ref;
    Poinz* t1;
    Poinz* m;
    Poinz* t2;
};
// Place the construction points for the dragged distance between the real
// neighbours; answer the radius used, or 0 when none fits.
float BuildStandardFillet(const FilletPoints& p, const Poinz* previous, const Poinz* next, float dragged,
                          bool radiusFlag);
float BuildInvertedFillet(const FilletPoints& p, const Poinz* previous, const Poinz* next, float dragged);
// The arc through t1, m and t2 about `centre`, as two curved segments.
void BuildFilletSplines(const FilletPoints& p, float radius);
void BuildInvertedFilletSplines(const FilletPoints& p, float radius);

// The arc's rubber band with its "Radius: " label.
void DrawFillet(const FilletPoints& p, float radius);
// An arc of a view box (view units) into the overlay from the start angle
// over the sweep (degrees, toward +y of the view).
void FrameFloatArc(float centreX, float centreY, float radius, float startAngle, float sweep);

// The chamfer of `corner` between its neighbours for the distance d: its
// rubber band with two dimensions; answers the cut length, or 0 when the
// chamfer does not fit. BuildChamfer cuts the corner.
float DrawChamfer(const Poinz* corner, const Poinz* previous, const Poinz* next, float d);
void BuildChamfer(Objex* object, Poinz* corner, const Poinz* previous, const Poinz* next, float d);

// The largest distance not above d, in steps of 0.01 below d, that leaves
// 0.01 of both segments (lengths l1, l2); 0 or below when none does.
float FitChamferDistance(float d, float l1, float l2);
