#pragma once
// The holes that doors and windows leave in a wall face. A hole is never cut
// into the face polygon: it is an outline hung under the face as a child plane
// object (surface code 61), which the renderer draws only into the stencil so
// that the face is masked there. Each carver also leaves a mask object with
// the outline in the opening's own coordinates for the reveal and casing.
//
// All carvers take the same arguments: the face polygon, the direction from
// the face's origin corner W3 toward W0 (radians, as GetLineLengthAndAngle
// measures), the face length, W3, the attachment record, the side (0 first,
// 1 second), the offset of the opening's middle along the face, the segment's
// base height (unused) and the wall's floor depth, in plan units. They work on
// gCurPlaneObject and gBase2DObject.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <cstdint>
#include <utility>
#include <vector>

struct AttachmentRecord;
struct Objex;
struct Plane;
struct PlaneObject;
struct PlaneVertex;

// An outline point: a along the face from the opening's middle (toward W3
// when the direction flag is 0), h above the sill.
struct HolePoint {
    float a;
    float h;
};

// The hole outline of a door or window style, width w and height H; empty for
// styles that carve no outline of their own.
std::vector<HolePoint> OpeningHoleOutline(int16_t style, float w, float H);

using Carver = void (*)(Plane* face, float direction, float length, const PlaneVertex* origin,
                        AttachmentRecord* record, int16_t side, float offset, float baseHeight, float floorDepth);

void CarveRectangle(Plane*, float, float, const PlaneVertex*, AttachmentRecord*, int16_t, float, float, float);
void CarveArch(Plane*, float, float, const PlaneVertex*, AttachmentRecord*, int16_t, float, float, float);
void CarveQtrArch(Plane*, float, float, const PlaneVertex*, AttachmentRecord*, int16_t, float, float, float);
void CarveChipCorner(Plane*, float, float, const PlaneVertex*, AttachmentRecord*, int16_t, float, float, float);
void CarveTriangleCorner(Plane*, float, float, const PlaneVertex*, AttachmentRecord*, int16_t, float, float, float);
void CarvePentagon(Plane*, float, float, const PlaneVertex*, AttachmentRecord*, int16_t, float, float, float);
void CarveParallelogram(Plane*, float, float, const PlaneVertex*, AttachmentRecord*, int16_t, float, float, float);
void CarveOctagon(Plane*, float, float, const PlaneVertex*, AttachmentRecord*, int16_t, float, float, float);
void CarveCircle(Plane*, float, float, const PlaneVertex*, AttachmentRecord*, int16_t, float, float, float);
// The custom styles 512 and 626, through the CarveCustomOpening slot. The
// host's: every outline of the record's first part list, fitted to the
// opening and set half the wall's thickness plus 1.0 out from the wall's
// centre line on the carved side. No mask object.
void CarveCustomShape(Plane*, float, float, const PlaneVertex*, AttachmentRecord*, int16_t, float, float, float);
void HostCarveCustomShape(Plane*, float, float, const PlaneVertex*, AttachmentRecord*, int16_t, float, float, float);
// The component tool cuts its drawn casings instead.
extern Replaceable<void(Plane*, float, float, const PlaneVertex*, AttachmentRecord*, int16_t, float, float, float)>
    CarveCustomOpening;

// A hole's plane object, standing on the segment base elevation of the
// record's start point; null when it cannot be made.
PlaneObject* CreateHole(const AttachmentRecord& record);
// Makes the hole a stencil mask (surface code 61) of gBase2DObject and hangs
// it under the current wall face.
void HangHole(PlaneObject* hole);

// The carver of a style, null for styles that are not carved.
Carver CarverForStyle(int16_t style);

// Mirrors the polygon's vertices in place about the middle of their range:
// the heights (y) when horizontal is false, the x values otherwise.
void FlipPlane(Plane* polygon, bool horizontal);

// Width (x extent) and height (vertical extent) of a custom outline list.
std::pair<float, float> CustomOutlineSize(Objex* first);
