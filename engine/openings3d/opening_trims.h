#pragma once
// What lines a carved door or window: the mask object that records the hole
// outline in the opening's own coordinates and the reveal planes through the
// wall's thickness (the casings and the wall trims are built by wall_trims.h).
//
// The mask lives only while one side of an opening is carved: the carver
// stores it as the record's first part list, the reveal and the casing read
// it, and it is deleted after the casing. The custom styles 512 and 626 keep
// their own outline list there instead and get no mask.

#include "engine/model/replaceable.h"

#include <cstdint>

struct AttachmentRecord;
struct Float3DPoint;
struct Objex;
struct PlaneVertex;
struct Poinz;

// Builds the mask of an opening from the hole's vertices: x along the wall
// from the opening's middle (originX, originZ), y the height (vertex y plus
// the record's elevation plus heightOffset), z across the wall; mirrored
// about the middle first when mirror is set. Replaces any mask the record held.
void BuildGenericMaskObject(AttachmentRecord* record, const PlaneVertex* vertices, int32_t count, float angle,
                            float heightOffset, float originX, float originZ, int16_t mirror);
// Frees the mask of a record of a standard style and empties its slot.
void DeleteOpeningMask(AttachmentRecord* record);

// The door or window that owns the record's pieces; gBase2DObject when none.
Objex* GetAttachmentObjectHdl(AttachmentRecord* record);

// The reveal: one plane of surface code 3 per edge of every mask outline,
// spanning the wall's thickness; doors are open at the threshold. With
// scaleToOpening the outline is fitted from the custom definition's size to
// the opening's.
void BuildInnerTrimPlanes(AttachmentRecord* record, float angle, float heightOffset, int scaleToOpening);

// The casing sweep: the profile (n points, x the depth, z across) swept
// around the opening's outline path by offset contours. The path is laid flat
// (its heights become z) and opened at a door's threshold; the origin is the
// opening's middle on the wall line, depthOffset the face's distance from it
// (negated on side two, sideTwo set), heightOffset lowers the outline. Without
// a record the planes are white with texture 2203.
void HostBuildCustomTrimPlanes(AttachmentRecord* record, Objex* path, const Float3DPoint* profile, int32_t count,
                               float angle, float originX, float originY, float originZ, float depthOffset,
                               float heightOffset, int16_t sideTwo);
// The scale-model tool builds no casings.
extern Replaceable<void(AttachmentRecord*, Objex*, const Float3DPoint*, int32_t, float, float, float, float, float,
                        float, int16_t)>
    BuildCustomTrimPlanes;
// One offset copy of the path per profile point after the first, at that
// point's distance across from the first, linked in order and ending with the
// path itself; depths gets each member's depth. Null for fewer than 3 points.
Objex* BuildTrimContours(int32_t count, const Float3DPoint* profile, Objex* path, float* depths);
// A ring of quads between each pair of neighbouring contours.
void BuildTrimPlanesFromContours(AttachmentRecord* record, Objex* contours, Objex* path, const float* depths,
                                 float angle, float originX, float originY, float originZ, float depthOffset,
                                 float heightOffset, int16_t sideTwo);
