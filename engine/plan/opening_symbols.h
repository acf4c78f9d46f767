#pragma once
// The plan symbols of what sits in a wall: doors, windows and wall
// accessories. A door masks the wall across its opening in the background
// colour, marks the opening with dashed lines and adds the leaf drawing of its
// style (a swing arc for hinged doors, panels for sliding and pocket doors, a
// dashed outline for a garage door, a folded leaf for a bi-fold door). A
// window is a frame across the wall, shown only in the top plan view; an
// accessory an open box with a V on one wall face.
//
// Every symbol is drawn at height 0 through the view projection, print-scaled
// while printing and rounded to whole view units, with pens 1 wide; masks and
// fills are white while printing. The routines draw nothing for a missing
// object, document, settings, attachment record or parent wall, or fewer than
// two points, and change no object. DrawObject (plan_drawing.h) calls
// DrawDoor, DrawWindow and DrawAccessory (declared in plan_symbols.h).

#include "engine/model/replaceable.h"
#include "engine/model/records.h"
#include "engine/plan/symbol_paths.h"

#include <cstdint>

struct AttachmentRecord;
struct DocState;
struct Objex;

// What every opening symbol reads: the settings, the attachment record,
// the first two points and half the parent wall's thickness in plan units;
// invalid without a current document's settings, a record, a parent wall or
// two points.
struct OpeningSymbolFrame {
    const DocState* settings = nullptr;
    AttachmentRecord* record = nullptr;
    PlanPoint first;
    PlanPoint second;
    float halfThickness = 0.0f;

    explicit OpeningSymbolFrame(Objex* object);
    bool valid() const { return settings != nullptr; }
};

// Whether a door style swings (hinged, arched, glazed and custom doors).
bool HasSwingArc(int16_t style);

// The mask, the dashed marks of the door's style and, for hinged styles, the
// swing arc and leaf.
void HostDrawDoorOpening(Objex* door);
extern Replaceable<void(Objex*)> DrawDoorOpening;

// The swing of a hinged door: an arc of radius width - 3 around the hinge
// from the wall direction (radians) toward the swing end, and the leaf from 5
// beyond the hinge to 5 beyond the swing end. The sweep is positive with bit 4
// of the vertical flip, negative without; a sweep that rounds outside 3..180
// and -179..-3 degrees draws nothing. Hinge and swing end are whole plan units.
void HostDrawDoorArc(int32_t hingeX, int32_t hingeZ, float otherX, float otherZ, int32_t swingX, int32_t swingZ,
                     float wallAngle, float width, int16_t verticalFlip, const RGBColor& color);
extern Replaceable<void(int32_t, int32_t, float, float, int32_t, int32_t, float, float, int16_t,
    const RGBColor&)> DrawDoorArc;

void HostDrawSlidingDoor(Objex* door);
extern Replaceable<void(Objex*)> DrawSlidingDoor;
void HostDrawGarageDoor(Objex* door);
extern Replaceable<void(Objex*)> DrawGarageDoor;
void HostDrawPocketDoor(Objex* door);
extern Replaceable<void(Objex*)> DrawPocketDoor;
void HostDrawBiFoldDoor(Objex* door);
extern Replaceable<void(Objex*)> DrawBiFoldDoor;

// One symbol segment between two plan points (x, z) in the current colour;
// nothing without the owner or a point. No drawing path calls it.
void DrawRecept(const Objex* owner, const FloatPoint* first, const FloatPoint* second);

// Samples the elliptical arc in the box (the plane's two axes) from the start
// angle over the sweep (degrees), one cubic piece per increment, in the plane
// (2 plan, 3 side, else front) at the depth. The start points of the pieces
// (and the last point unless dropLast) go to the arrays given, which must hold
// *count points; with the draw flag each piece is drawn as an outline segment
// in the current colour. Nothing without bounds or count.
void HostDraw3DEllipse(const FloatRect* bounds, float startAngle, float sweep, int16_t plane, float depth,
                       Vector3* positions, Vector3* inTangents, Vector3* outTangents, bool draw, int32_t* count,
                       bool dropLast, float increment);
// The import tool computes the points only.
extern Replaceable<void(const FloatRect*, float, float, int16_t, float, Vector3*, Vector3*, Vector3*, bool, int32_t*,
                        bool, float)>
    Draw3DEllipse;
