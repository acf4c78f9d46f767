#pragma once
// The pieces of doors, windows, accessories and wall components, and what
// every builder of them shares.
//
// An opening does not store its 3D shape: its attachment record holds a list
// of child pieces (frameList) that the builders replace whenever the opening
// or its wall changes. A standard piece is a plain outline of the opening's
// layer, with the opening as parent, finished in the opening's slot-1
// material. Coordinates are plan units, y negative upward; the wall's
// thickness and floor depth are world lengths converted without zoom.

#include "engine/model/records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

struct AttachmentRecord;
struct DocState;
struct Layer;
struct Objex;
struct Poinz;

// A right angle, as directions add it.
constexpr float kRightAngle = 1.5707964f;

// The grey of the opening filler: 208 in each 8-bit component.
constexpr RGBColor kFillerGrey{53456, 53456, 53456};

// What every builder reads of one opening; made only when everything is there.
struct OpeningContext {
    Objex* opening = nullptr;
    AttachmentRecord* record = nullptr;
    Objex* wall = nullptr;          // the parent
    const DocState* settings = nullptr;
    Poinz* p1 = nullptr;            // the opening's first point
    Poinz* p2 = nullptr;            // the point after it
    float direction = 0.0f;         // from the first point to the second
};

// The context of an opening whose parent wall, document settings, current
// layer, attachment record and two points all exist; none otherwise.
std::optional<OpeningContext> GetOpeningContext(Objex* opening);
// Whether GetOpeningContext gives a context, without measuring the direction.
bool HasOpeningContext(const Objex* opening);

// The wall's thickness (its pen width) and its floor depth (the auto-flooring
// depth, its third type parameter), in plan units.
float WallThicknessInPlan(const Objex* wall, const DocState* settings);
float WallFloorDepthInPlan(const Objex* wall, const DocState* settings);

// How far the opening's bottom lies below its points: the wall's floor depth
// plus the record's elevation.
float OpeningLift(const OpeningContext& context);

// A piece made as every builder makes it: the opening's colours, pen width
// 1.0, style 6, no points, parent the opening, on the opening's layer; null
// when memory runs out.
Objex* CreateStandardPiece(Objex* opening, int16_t type, int16_t ringCount);

// Appends a selected corner point with straight tangents; null when it cannot
// be made.
Poinz* AppendPiecePoint(Objex* piece, float x, float y, float z);
Poinz* AppendPiecePoint(Objex* piece, const Vector3& position);
// Appends every point; false, with the piece deleted, when one cannot be made.
bool AppendPiecePoints(Objex* piece, std::span<const Vector3> points);

// Every point takes the opening's slot-1 texture, pen colour and slot-1 scale
// on both sides.
void ApplyStandardFinish(Objex* piece, const Objex* opening);
// Every point takes one texture, colour and scale on both sides.
void ApplyPointMaterial(Objex* piece, int32_t textureID, const RGBColor& color, const ShortPoint& scale);

// Bounds, texture coordinates and lengths along the rings.
void FinishPieceGeometry(Objex* piece);

// Appends the piece at the end of the record's piece list.
void AppendPiece(AttachmentRecord* record, Objex* piece);

// A plan point moved by a length in a direction (x and z; y is kept).
Vector3 MovedInPlan(const Vector3& from, float angle, float length);
// A plan point moved by a length toward another point (y is kept).
Vector3 MovedToward(const Vector3& from, const Vector3& to, float length);
// The plan distance and the direction from one point to another.
float PlanDistance(const Vector3& from, const Vector3& to);
float PlanDirection(const Vector3& from, const Vector3& to);
// The same point at another height.
inline Vector3 AtHeight(const Vector3& p, float y) { return {p.x, y, p.z}; }

// Deletes every piece of the record's list and makes the piece the whole list.
void ReplacePieces(AttachmentRecord* record, Objex* piece);

// A closed type-900 outline of the points, pushed through the wall into a
// two-ring solid whose second ring lies at the outline moved by minus twice
// the offset (the offset being from the wall's line to the outline's side).
// The solid has the opening as parent and is linked nowhere; it still needs
// its material and bounds. Null when it cannot be made.
Objex* ExtrudeThroughWall(Objex* opening, std::span<const Vector3> outline, const Vector3& offset);

// A point of an outline standing in the plane of a wall: how far along the
// wall from where the outline starts, and how high above its base.
struct WallPlanePoint {
    float along;
    float up;
};

// A half arch of 19 points from 180 degrees down to 0 in steps of 10:
// along = centre + radius cos b, up = base + rise radius sin b, the crown
// exactly over the centre.
std::array<WallPlanePoint, 19> HalfArch(float centre, float radius, float rise, float base);
// Degrees to radians as every arch of the openings turns them.
constexpr float kRadiansPerDegree = 0.017453292f;

// Appends standard pieces to an opening's piece list in order, each finished
// in the opening's slot-1 material. A piece whose object cannot be made is
// skipped; once a point cannot be made the piece is dropped and every later
// piece too, so the list keeps the pieces made so far.
class PieceAppender {
public:
    PieceAppender(Objex* opening, AttachmentRecord* record) : opening_(opening), record_(record) {}
    void Add(int16_t type, std::span<const Vector3> points, int16_t ringCount = 2);
    bool stopped() const { return stopped_; }

private:
    Objex* opening_;
    AttachmentRecord* record_;
    bool stopped_ = false;
};
