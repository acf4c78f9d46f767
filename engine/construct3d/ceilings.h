#pragma once
// The 3D pieces of a ceiling (type 185): flat and tray ceilings over any
// outline, gable and hip ceilings over four points, and (vaulted_ceilings.h)
// barrels, domes and beams. The pieces are solids (10) that hang from the
// ceiling's typeData in the order they are made, point back to it through
// sourceObject, belong to no layer and are rebuilt from scratch; the scene
// build converts them.
//
// Fields of the ceiling read here: subtype the style (CeilingStyle); tray:
// param1 the height of its top above the base (world), param2 exactly 1.0 for
// an open top (a mask instead of a surface), param3 the inset of a slanted
// tray's top (world), plantAge non-zero for a slanted tray; gable and hip:
// penWidth the pitch (rise per 12 of run), param4 exactly 1.0 for the two end
// triangles of a gable. Material slots 2 to 5 dress the pieces; a piece's
// optionValue names the slot it shows (its part slot), so that paint applied
// in 3D finds its way back.
//
// Pieces take white colours, the document's default pen, and the plan bits
// the document gives to new wall caps. Document settings the builders change
// for a moment (curve steps, working plane) are put back on every path.

#include "engine/model/records.h"

#include <cstdint>

struct Objex;

// Material slots of a ceiling; 1 is textureID with fillColor and textureScale1.
enum CeilingSlot : int { kCeilingSlot1 = 1, kCeilingSlot2, kCeilingSlot3, kCeilingSlot4, kCeilingSlot5 };

// Drops the ceiling's plane objects and pieces and builds the pieces again;
// ignores anything but a ceiling. The caller converts them.
void Update3DCeiling(Objex* ceiling);
// Builds the pieces of the ceiling's style onto its chain; nothing without a
// current document and its settings.
void Construct3DCeiling(Objex* ceiling);
// Texture coordinates and lengths of a new piece, then appended to the
// ceiling's chain (out of any list it was in).
void Setup3DCeilingObject(Objex* piece, Objex* ceiling);

// ---- tray ceilings ----
// A mask (184) through every point at the object's base, at height 0.
Objex* Build3DCeilingCutout(Objex* object);
// The tray's top: every point at the tray height, a surface (183) or, with
// an open top, a mask (184); slot 2.
Objex* Build3DFlatCeiling(Objex* object);
// The vertical band from the outline at height 0 up to the tray height
// (185, two rings); slot 3.
Objex* Build3DCeilingRim(Objex* object, uint8_t interior);
// A slanted tray over the outline copy: its top over the outline inset by the
// tray width, and the band from the outline up to that top (186). Only when
// the inset keeps every corner of the outline.
void Build3DCeilingVault(Objex* ceiling, Objex* outline, uint8_t interior);

// ---- gable and hip ceilings ----
// The corners p0..p3 (p0-p1 and p3-p2 the long sides) and the ridge ends at
// the p0-p3 and p1-p2 ends, in plan units, y negative upward.
struct CeilingRidge {
    Vector3 p0, p1, p2, p3;
    Vector3 r1, r2;
};
// The faces of a gable ceiling (186): the two slopes and, when asked, the end
// triangles; of a hip ceiling (187): two sides and two hip ends.
void BuildCeilingGable(Objex* ceiling, const CeilingRidge& ridge);
void BuildCeilingHip(Objex* ceiling, const CeilingRidge& ridge);

// ---- shared with the vaulted styles ----
// Straight pieces per curved segment where a ceiling's curves are split.
constexpr int16_t kCeilingCurveSegments = 8;
// The tilt (param5) of a vertical piece.
constexpr float kVerticalCeilingPiece = 90.0f;

// A world length in plan units of the current document.
float CeilingPlanLength(float world);
// Appends a plain point at the position; false when it could not be made.
bool AppendCeilingPoint(Objex* piece, const Vector3& at);
// A new closed solid of the subtype with the piece defaults, linked nowhere;
// null without a current document's settings.
Objex* NewCeilingPiece(int32_t subtype);
// Both sides of every point of the piece take the ceiling's slot.
void DressCeilingPiece(Objex* piece, const Objex* ceiling, int slot);
// A copy of the ceiling, linked nowhere, with its curves split into eight
// straight pieces each; null when it cannot be made.
Objex* CeilingOutlineCopy(Objex* ceiling);
