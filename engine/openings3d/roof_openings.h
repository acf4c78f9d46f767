#pragma once
// Skylights (160) and dormer cut-outs (166) opened in the surfaces of a
// four-point roof or a roof panel while the scene is built, and the trim that
// lines each opening.
//
// As in walls an opening is never cut: it becomes a hole plane object in the
// surface's child list (surface code 160 or 166), which the renderer draws
// only into the stencil. On the upper surface the hole lies 12.0 above the
// outline's own height, on the underside at it. A skylight gets a frame on
// the upper surface (bands of code 4, cap of code 1, its top materials) and a
// lining on the underside (5 and 2, its bottom materials); a dormer cut-out
// only a white band of code 6 on the underside. Work on gCurPlaneObject (the
// surface) and gBase2DObject (the roof or panel). Plan units, y negative upward.

#include "engine/model/replaceable.h"

#include <cstdint>

struct Objex;
struct Plane;
struct PlaneVertex;
struct RoofAttachmentRecord;

// Surface codes of roof openings and their trim.
enum RoofOpeningCode : int16_t {
    kSkylightTopCapCode = 1,
    kSkylightBottomCapCode = 2,
    kSkylightTopBandCode = 4,
    kSkylightBottomBandCode = 5,
    kDormerBandCode = 6,
    kSkylightHoleCode = 160,
    kDormerHoleCode = 166,
};

// One trim plane over the vertex array, which it takes: set 1 the top
// materials, any other the bottom ones; upright bands and flat caps get their
// own codes. Appended to the scene for the owner of gCurPlaneObject.
void HostCreateRoofAttachmentTrimPlane(RoofAttachmentRecord* record, PlaneVertex* vertices, int32_t count,
                                       int16_t set, int16_t upright);
// The scale-model tool builds no roof trim (it frees the array).
extern Replaceable<void(RoofAttachmentRecord*, PlaneVertex*, int32_t, int16_t, int16_t)>
    CreateRoofAttachmentTrimPlane;

// The frame above the roof and the lining below it around a skylight's
// outline; the custom variants around one frame piece of a custom skylight.
// The outer edge follows the roof face's plane, the inner edge the outline.
void BuildTopSkylightTrimPlanes(Objex* skylight);
void BuildBottomSkylightTrimPlanes(Objex* skylight);
void BuildTopCustomSkylightTrimPlanes(Objex* skylight, Objex* piece);
void BuildBottomCustomSkylightTrimPlanes(Objex* skylight, Objex* piece);
// The band under a dormer cut-out's outline.
void BuildDormerCutoutTrimPlanes(Objex* dormer);

// Hangs one hole over the outline under gCurPlaneObject, with the surface
// polygon's normal; top lifts it 12.0.
void CarveRoofAttachment(Objex* outline, Plane* surface, int16_t top, int16_t code);
// Every skylight and dormer cut-out of a four-point roof standing on the face
// of the given number (one without a record is skipped), then its trim.
void CarveAllRoofAttachments(Objex* roof, Plane* surface, int32_t faceNumber, int top);
// Every skylight and dormer cut-out of a roof panel, whatever its face
// number; a dormer cut-out needs no record here.
void CarveAllRoofPanelAttachments(Objex* panel, Plane* surface, int top);

