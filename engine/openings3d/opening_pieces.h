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

#include <cstdint>
#include <optional>

struct AttachmentRecord;
struct DocState;
struct Layer;
struct Objex;
struct Poinz;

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
