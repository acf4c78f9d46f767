#pragma once
// The trims of a wall side and the casings of its openings, built while the
// scene build finishes a wall face (wall_faces.h): base and crown mouldings,
// wainscot, paneling, custom base and crown profiles swept along the face,
// and the standard or custom casing around each carved door and window.
//
// Wall trims are attachments of the face in gCurPlaneObject, so the renderer
// draws them with the face and under its opening mask; casings are
// free-standing plane objects of the wall. Plan units, y negative upward.
// Trim heights are held in inches and become plan units as inches, so a
// moulding keeps its size in a metric document.

#include "engine/model/replaceable.h"

#include <cstdint>

struct AttachmentRecord;
struct Float3DPoint;
struct Objex;
struct Plane;
struct PlaneObject;
struct PlaneVertex;
struct Poinz;
struct TrimRecord;

// Surface codes of the wall trims.
enum WallTrimCode : int16_t {
    kBaseMouldingCode = 63,
    kCrownMouldingCode = 159,
    kWainscotCode = 132,
    kPanelingCode = 64,
};

// Heights (inches) set by the wall trim selection right before the builder
// that reads them.
extern float gBaseTrimHeight;
extern float gPanelingHeight;

// The height in inches a base or crown word asks for (bits 8, 16, 32, 64),
// a paneling or wainscot word (bits 128..1024 or 4096..32768); in a metric
// document the metric sizes, converted to inches.
float MouldingHeightOf(int32_t word, bool metric);
float PanelingHeightOf(int32_t word, bool metric);
float WainscotHeightOf(int32_t word, bool metric);

// The wall trims of one face (the construction's BuildWallTrims entry): by
// the side's trim record, a base moulding, custom profiles, paneling or
// wainscot, and a crown moulding. bottom0 and bottom3 are the face's bottom
// corners W0 and W3, angle and length run from W0 to W3, baseHeight and
// floorDepth are plan units, baseElevation the segment's (world units);
// wallPoint starts the segment.
void BuildWallTrims(intptr_t trimRecord, const PlaneVertex* bottom0, const PlaneVertex* bottom3, float angle,
                    float length, float baseHeight, float floorDepth, int16_t side, float baseElevation,
                    Poinz* wallPoint);

// Texture sizes are read once for all the faces of a wall; the carving
// forgets them when it starts on a wall's first face.
void ForgetWallTrimTextureSizes();

// One flat band 0.75 off the face: kind 63 base moulding and 132 wainscot from
// the floor line up gBaseTrimHeight, 159 crown hanging from the base height.
void HostCreateMoulding(TrimRecord* trim, Plane* face, float direction, float length, const PlaneVertex* w3,
                        const PlaneVertex* w0, float baseHeight, float floorDepth, int16_t side, float baseElevation,
                        int16_t kind);
// The paneling of gPanelingHeight: field, rails and stiles, three plane
// objects whatever the face's length.
void HostCreatePaneling(TrimRecord* trim, Plane* face, float direction, float length, const PlaneVertex* w3,
                        const PlaneVertex* w0, float baseHeight, float floorDepth, int16_t side,
                        float baseElevation, int16_t kind);
// The scale-model tool builds no mouldings nor paneling.
extern Replaceable<void(TrimRecord*, Plane*, float, float, const PlaneVertex*, const PlaneVertex*, float, float,
                        int16_t, float, int16_t)>
    CreateMoulding;
extern Replaceable<void(TrimRecord*, Plane*, float, float, const PlaneVertex*, const PlaneVertex*, float, float,
                        int16_t, float, int16_t)>
    CreatePaneling;

// The custom base and crown profiles of the record swept along the face; the
// base height and elevation here are world lengths.
void ApplyCustomTrimToWall(const PlaneVertex* w3, const PlaneVertex* w0, float direction, float floorDepth,
                           float baseHeight, float baseElevation, int16_t side, TrimRecord* trim, Poinz* wallPoint);

// The standard casing of one side of an opening: a rectangle 2.5 deep and the
// trim width wide swept around its outline.
void ApplyStandardTrimToDoorWin(float direction, AttachmentRecord* record, int16_t side, int16_t customShape,
                                float floorDepth);
// The side's custom casing profile, its height scaled to the trim width. A
// profile of no height gets the standard casing instead.
void ApplyCustomTrimToDoorWin(Objex* profile, float direction, AttachmentRecord* record, int16_t side,
                              int16_t customShape, float floorDepth);

// ---- sweeps ----

// Sweeps a closed profile (x and z offsets in the plan, y the height) from
// runStart to runEnd: one quad per profile edge but the first, mitred along
// the corner's bisector where the neighbouring segment carries trim in the
// same slot (0 base, 1 crown), closed by an end piece elsewhere. reverse
// takes the side's second trim record and runs the other way.
void HostBuildCustomTrimPlanesForWalls(TrimRecord* trim, PlaneVertex* runStart, PlaneVertex* runEnd,
                                       const Float3DPoint* profile, int32_t count, float textureLength,
                                       int16_t slot, Poinz* wallPoint, int16_t reverse);
// The scale-model tool sweeps nothing.
extern Replaceable<void(TrimRecord*, PlaneVertex*, PlaneVertex*, const Float3DPoint*, int32_t, float, int16_t,
                        Poinz*, int16_t)>
    BuildCustomTrimPlanesForWalls;

// The profile as one polygon at the run end.
void BuildTrimEndPiece(TrimRecord* trim, const PlaneVertex* runEnd, const Float3DPoint* profile, int32_t count,
                       float textureLength, int16_t slot);

// v of a quad's corners: Q1 and Q4 at startV, Q2 and Q3 height / length
// further on; a level edge (height 0) gets the full texture, 0 to 1.
void CalculateVCoordinates(float textureLength, float height, float startV, PlaneVertex* quad);

// u (and with setV v) of a trim face's vertices by its orientation, and its
// texture size factors from the front texture.
void SetWallTrimFaceUVCoords(PlaneObject* plane, PlaneVertex* vertices, int32_t count, float textureLength,
                             int16_t setV);

// Moves the profile so that its smallest x and z are 0; y stays.
void MoveTrimProfileToFirstQuadrant(Objex* profile);
