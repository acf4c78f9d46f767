#pragma once
// Edits of a whole object or of all objects: line weight and fill pattern
// from the document, the stored bounds of groups, centring on the lot, axis
// swaps and flattening, mirroring, extrusion and revolution of profiles, the
// direction of outlines, the facing of the caps of solids, and the locked
// test.

#include "engine/model/records.h"
#include "engine/model/transform_previews.h"

#include <cstdint>

struct Layer;
struct Objex;
struct Poinz;

// The mirror line of FlipObject and of the mirror flip commands; set by the
// caller to the centre of the selection in the working plane.
extern float gFlipCenterX;
extern float gFlipCenterY;

// The parameter of a revolution: the drag record (reference: a point of the
// axis; startAngle: the angle of the profile; currentAngle: written by the
// revolution) followed by the sweep angle in radians.
struct RevolveRecord {
    TransformPreview preview;
    float sweepAngle = 0.0f;
};

// 2D shapes (29) of subtype 1-9 outside symbol editing and section details:
// the document's pen width.
void SetLineWeight(Objex* object);
// Closed 2D shapes of subtype 1-4 or 7-9 outside symbol editing and section
// details: the fill pattern.
void ChangePattern(Objex* object, int16_t pattern);

void UpdateObjectRootBounds(Objex* object, bool selectedOnly, bool straightOnly);
void UpdateLayerRootBounds(Layer* layer, bool selectedOnly, bool straightOnly, bool onlySelectedGroups);
void UpdateAllLayerRootBounds(Layer* layer, bool selectedOnly, bool straightOnly, bool onlySelectedGroups);

// Move all objects (or the selected ones) to the middle of the lot, or of the
// lot as the window is scrolled, and answer their new 2D bounds in box (all
// zeros when nothing could be done); a null box moves and measures nothing
// more.
void CenterObjects(bool onlySelected, FloatRect* box);
void CenterObjectsInWindow(bool onlySelected, FloatRect* box);
// CenterObjects with the 3D extent the caller already holds: every object of
// every visible layer folded in by AddCentringExtent (a reader that made the
// objects measures each while it is fresh, instead of walking them all again).
void CenterObjectsOfExtent(const Float3DRect& extent, bool onlySelected, FloatRect* box);
// Fold one object's 3D extent into box as the centring measures it.
void AddCentringExtent(Objex* object, bool onlySelected, Float3DRect* box);
// CenterObjectsOfExtent(extent, true, nullptr), then DeselectAllLayers of
// every layer, in one walk where they may: a shape or text that moves alone
// is deselected as soon as it is moved (a reader's million points are walked
// once), other objects after every move.
void CenterObjectsOfExtentThenDeselect(const Float3DRect& extent);
void CenterLayer(Layer* layer, bool onlySelected, FloatRect* box);

// Swap y and z (ConvertXYtoXZ) or x and z (ConvertXYtoZY) of every point's
// position and tangents.
void ConvertXYtoXZ(Objex* object);
void ConvertXYtoZY(Objex* object);
// z := y and y := 0 in position, tangents and extra vector; with the children
// (depth first) when asked.
void FlattenObjectToXZPlane(Objex* object, bool withChildren);

// Mirrors the selected points (and a roof's selected skylights and dormers) in
// the working plane about x = gFlipCenterX (aboutVerticalLine) or about the
// second axis at gFlipCenterY.
void FlipObject(Objex* object, bool aboutVerticalLine);

// A one-ring profile gets a second ring moved by depth along the normal of the
// working plane.
void ExtrudeObject(Objex* object, float depth);
// A one-ring profile gets copies turned step by step about the axis.
void RevolveObject(Objex* object, RevolveRecord* record);

// Reverse the order of count nodes starting at first and answer the new first
// node; first ends the run and what followed it is cut off. Null when first or
// its next node is missing.
Poinz* ReverseSegmentDirection(Poinz* first, int32_t count);
Poinz* ReverseAnySegmentDirection(Poinz* first, int32_t count);
// Reverse the points within each ring, keeping the rings' order and the
// tangents; only for the outline kinds that have a direction.
void ReverseObjectDirection(Objex* object);
// The same for any kind, and every tangent is negated.
void ReverseAnyObjectDirection(Objex* object);
// 1 when side 7 of the first segment is inside; otherwise 0, reversing the
// object first when asked to fix it.
int VerifyObjectDirection(Objex* object, bool fix);

// The facing of the end faces of capped solids, as the cached view rotation
// sees them; children follow.
void ValidateCapDirection(Objex* object);
void ValidateCapDirectionLayer(Layer* layer);
// Under a fixed view (tilt 20, turn 330, no perspective), so that the result
// does not depend on the view the user has open.
void ValidateCapDirectionAllLayers(Layer* first);

// True when a point of the object or of a descendant is locked.
bool IsObjectLocked(Objex* object);
