#pragma once
// Moving, scaling, shearing and rotating objects in the working plane of the
// current view (working_plane.h). The object operations change only points
// that are selected and not locked, carry the tangents along, take the
// skylights and dormers of a roof with it, keep the stored angle of objects
// that remember their rotation, and bring bounds, texture coordinates, lengths
// and the render flag up to date. The 3D rebuild is left to the caller.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"
#include "engine/model/working_plane.h"

struct Objex;
struct Poinz;

// 17 floats in this order; callers zero it before filling what they use.
struct TransformRecord {
    Vector3 offset;
    Vector3 scale;
    float angle = 0.0f;  // radians, positive as GetLineLengthAndAngle measures
    Vector3 centre;      // centre of scaling and rotation; fixed corner of a shear
    Vector3 fromCorner;  // shear: the dragged corner before the drag
    Vector3 toCorner;    // shear: the dragged corner after the drag
    float depth = 0.0f;  // extrusion
};

// ---- 2D helpers on pairs of coordinates (null outputs are ignored) ----
void Translate(float* x, float* y, float dx, float dy);
float GetTranslate(float a, float b);
void Scale(float* x, float* y, float cx, float cy, float sx, float sy);
// (new - centre) / (old - centre); 1 when old equals centre exactly.
float GetScale(float oldValue, float newValue, float centre);
// Shears the pair so that the fixed corner stays and the from-corner goes to
// the to-corner.
void Shear(float fromX, float fromY, float toX, float toY, float* x, float* y, float fixedX, float fixedY);
// Turns the pair (x, y) about (cx, cy) by the angle.
void Rotate(float* x, float* y, float cx, float cy, float angle);
// w(to) - w(from), where w(v) = v - 2 pi for v above pi.
float GetRotate(float from, float to);

// ---- object operations ----
// Moves the selected, unlocked points, or with everyPoint every point (the
// site survey tool's version).
void TranslateObjectPoints(Objex* object, const TransformRecord* record, bool everyPoint);
void HostTranslateObject(Objex* object, const TransformRecord* record);
extern Replaceable<void(Objex*, const TransformRecord*)> TranslateObject;

void ScaleObject(Objex* object, const TransformRecord* record);
// The scaling of the points alone: bounds, texture coordinates and lengths
// stay as they were.
void ScaleObjectPoints(Objex* object, const TransformRecord* record);
void ShearObject(Objex* object, const TransformRecord* record);
void RotateObject(Objex* object, const TransformRecord* record);
// The operation on the object, then on each child in list order.
void ScaleTheObject(Objex* object, const TransformRecord* record);
void RotateTheObject(Objex* object, const TransformRecord* record);

// Turns every point of the object in the plan (x, z) about the record's centre
// x and z by its angle, whatever the view and the selection, and recomputes
// the bounds. Texture coordinates, lengths and the render flag stay.
void SimpleRotateObject(Objex* object, const TransformRecord* record);

// Rotates the selected, unlocked points of the object and its children about
// the centre of its 3D bounds; then renders it again and updates its bounds.
void RotateObjectInDegrees(Objex* object, float degrees);

// Each symbol object of a skylight's list is selected, transformed and
// deselected again.
void TranslateSkylightSymbols(Objex* firstSymbol, const TransformRecord* record);
void RotateSkylightSymbols(Objex* firstSymbol, const TransformRecord* record);
void FlipSkylightSymbols(Objex* firstSymbol, bool aboutVerticalLine);

// An imported solid: a group whose first child is of type 15, or a piece of
// type 15 that is not part of a cabinet group.
bool IsObjectAFgObject(Objex* object);
// Width, height and depth (plan units) of an imported solid in its own
// orientation (param5 degrees), not its axis-aligned box.
void GetForgewellSize(Objex* object, float* width, float* height, float* depth);
// Resizes an imported solid in its own orientation: in percent mode the values
// are percentages, otherwise world lengths. Only the dimensions whose change
// flag is set change.
void ResizeForgewellObject(Objex* object, bool percent, float width, float height, float depth, bool changeWidth,
                           bool changeHeight, bool changeDepth);

// ---- shared with the plan-wide transforms ----
// Bounds from the empty box, texture coordinates, lengths along the outline
// (when asked) and the render flag.
void FinishObjectTransform(Objex* object, bool withLengths);
// True for a four-point roof or roof panel.
bool IsRoofOrRoofPanel(const Objex* object);
// True for a skylight or dormer child that carries its record.
bool IsRoofAttachmentWithData(const Objex* object);
// The symbol list of a skylight, or null.
Objex* SkylightSymbols(const Objex* skylight);
// Turns a point in the working plane: the position about (c1, c2), each
// tangent that has a component in the plane about the origin.
void RotatePointInPlane(Poinz* point, const PlaneAxes& axes, float c1, float c2, float angle);
// Shears a point in the working plane: the tips of its tangents that have a
// component in the plane and its position; the sheared tangents follow the
// tips.
void ShearPointInPlane(Poinz* point, const PlaneAxes& axes, const Vector3& from, const Vector3& to,
                       const Vector3& fixed);
