#pragma once
// Skylights and dormer cut-outs on roofs: the outlines of the standard
// skylight styles, points lifted onto a roof face or panel plane, the filler
// planes above and below the slab, and the fit tests that find the face or
// panel wholly holding an outline without overlapping another skylight.
//
// Fit tests work on integer regions of the plan (x, z truncated toward zero),
// in 32 bits so that designs far from the origin do not wrap.

#include "engine/model/replaceable.h"
#include "engine/model/records.h"

#include <QRegion>

struct Layer;
struct Objex;
struct RoofAttachmentRecord;

// Skylight styles (the record's style).
enum SkylightStyle : int16_t {
    kRectangularSkylight = 800,
    kOctagonalSkylight = 801,
    kCircularSkylight = 802,
    kCustomSkylight = 806,
};

// Pieces of a skylight: frame pieces of a custom one, and the filler planes
// (subtype 1 above the slab, 0 below).
constexpr int16_t kSkylightFramePieceObj = 61;
constexpr int32_t kUpperFiller = 1;
constexpr int32_t kLowerFiller = 0;

constexpr int kRectangularSkylightPoints = 4;
constexpr int kOctagonalSkylightPoints = 8;
constexpr int kCircularSkylightPoints = 36;

// The outline of a standard style around (cx, cz), x and z only: of the
// record's width and length when useGiven is set and a record is passed,
// else of the document's default skylight size.
void DeriveRectangularSkylightPoints(float cx, float cz, Vector3* points, bool useGiven,
                                     const RoofAttachmentRecord* record);
void DeriveOctagonSkylightPoints(float cx, float cz, Vector3* points, bool useGiven,
                                 const RoofAttachmentRecord* record);
void DeriveEllipticalSkylightPoints(float cx, float cz, Vector3* points, bool useGiven,
                                    const RoofAttachmentRecord* record);

// A roof plane a x + b z + c y = d with the face offset subtracted when a
// point is put on it.
struct RoofPlane {
    float a = 0, b = 0, c = 0, d = 0, offset = 0;
    float Y(float x, float z) const;
};
// The plane of a four-point roof face (kind 32) or of a roof panel's plane
// child; false for anything else.
bool RoofPlaneOf(const Objex* faceOrPanel, RoofPlane* plane);

// The face of the four-point roof the skylight sits on, by its face number.
Objex* FindSkylightOwnerPanel(const Objex* skylight, const Objex* roof);

// Turns the points about the centre by (angle - 90) degrees, in place, and
// appends them to the skylight on the plane of the roof's named face, of the
// face itself or of the panel. Nothing without a plane.
void CreateSkylightPoints(Objex* skylight, const Objex* host, Vector3* points, int count, float cx, float cz,
                          float angleDegrees);
// A filler plane over the skylight's outline, 16 above it (upper) or 2 below
// (lower), appended to its pieces.
void CreateSkylightFillerPlane(Objex* skylight, int filler);
// Rebuilds a custom skylight's pieces from its definition lists: frame,
// glass and trim pieces fitted to its width and length, centred at (cx, cz),
// turned by (angle - 90) degrees and mirrored by its flip flags; each frame
// piece followed by its upper and lower filler. A slot: a tool may build
// less of it.
void HostCreateCustomSkylightSymbols(Objex* skylight, float cx, float cz, float angleDegrees);
extern Replaceable<void(Objex*, float, float, float)> CreateCustomSkylightSymbols;
// Only the frame pieces, each with its fillers, fitted and turned as above
// but not mirrored.
void CreateCustomSkylightFramePieces(Objex* skylight, float cx, float cz, float angleDegrees);
// A filler from a frame piece of a custom skylight (the lower one 12 down),
// appended to its pieces.
void CreateCustomSkylightFillerPlane(Objex* skylight, Objex* framePiece, int filler);
// Puts a custom skylight's pieces on the plane of the face or panel.
void FindCustomSkylightPointElevations(Objex* skylight, const Objex* faceOrPanel);
// Puts every point of the dormer cut-out on the plane of the face or panel.
void CalculateDormerPointElevations(Objex* dormer, const Objex* faceOrPanel);

// Replaces the object's points by the corners of the plan box at height 0.
void CreateCustomSkylightBoundsPoints(Objex* object, const FloatRect* bounds);
// The plan box of a custom skylight's frame pieces.
void GetCustomSkylightBounds(Objex* skylight, FloatRect* bounds);
// Frees the pieces and the definition lists of a record.
void DeleteCustomSkylightSymbols(RoofAttachmentRecord* record);
// Gives the glass and trim pieces the material.
void ApplyVisualAttributesToSkylightSymbols(Objex* skylight, int32_t textureID, const RGBColor& color,
                                            const ShortPoint& scale);

// Integer plan regions: of an object's outline, of points, of a chain of
// pieces (even-odd over all of them).
QRegion CreateObjectAppleRegion(const Objex* object);
QRegion CreateSkylightAppleRegion(const Vector3* points, int count);
QRegion CreateCustomSkylightAppleRegion(const Objex* first);
// The region a skylight or dormer cut-out covers: its pieces when custom,
// else its outline.
QRegion RoofAttachmentRegion(const Objex* attachment);
bool RegionWithin(const QRegion& inner, const QRegion& outer);

// Whether the region overlaps any skylight of the roof or panel; with ignore
// set, the one with the object ID is skipped.
bool SkylightOverlapsWithOthers(const Objex* roofOrPanel, const QRegion& region, bool ignore, uint32_t ignoreID);
// The roof or panel of the current layer that takes the outline (the last
// one met wins); the face is stored for a four-point roof.
Objex* FindSkylightRoofPanel(const Vector3* points, int count, float cx, float cz, Objex** face);
Objex* FindCustomSkylightRoofPanel(const Objex* firstPiece, float cx, float cz, Objex** face);
// The roof or panel of the current layer under the point.
Objex* FindDormerRoofPanel(float x, float z, Objex** face);
// Whether another face of the roof takes the attachment; on success the face
// is stored and becomes the attachment's face number.
bool DoesRoofAttachmentFitOnAny3DPanel(Objex* roof, Objex* attachment, Objex** face);
