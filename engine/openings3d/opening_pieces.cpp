/*
 * Builds and links the child pieces that give an opening its 3D shape, and does the plan geometry
 * they need. GetOpeningContext gathers what a builder reads of one opening. A piece then passes
 * through fixed stages: CreateStandardPiece makes it without points, AppendPiecePoints fills it, a
 * material is set on its points, FinishPieceGeometry measures it, and AppendPiece or ReplacePieces
 * links it into the record's frameList. PieceAppender runs these stages for a series of pieces,
 * while ExtrudeThroughWall hands back an unlinked solid that its caller must finish and link.
 */
#include "engine/openings3d/opening_pieces.h"

#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/texture_coords.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"
#include "engine/openings3d/rectangular_frames.h"

#include <cmath>

bool HasOpeningContext(const Objex* opening)
{
    // The tests run left to right, so each pointer is checked before the next one is read through
    // it. The current layer is required although the context does not carry it, because
    // Construct3DTrim in ExtrudeThroughWall relies on it.
    return opening && gCurDocument && gCurDocument->itsDocState && gCurDocument->itsCurLayer && opening->typeData &&
           opening->parent && opening->firstPoint && opening->firstPoint->next;
}

std::optional<OpeningContext> GetOpeningContext(Objex* opening)
{
    if (!HasOpeningContext(opening))
        return std::nullopt;
    OpeningContext context;
    context.opening = opening;
    context.record = static_cast<AttachmentRecord*>(opening->typeData);
    context.wall = opening->parent;
    context.settings = gCurDocument->itsDocState;
    context.p1 = opening->firstPoint;
    context.p2 = context.p1->next;
    const Vector3& a = context.p1->position;
    const Vector3& b = context.p2->position;
    float length = 0.0f;
    context.direction = GetLineLengthAndAngle(a.x, a.z, b.x, b.z, &length);
    return context;
}

float WallThicknessInPlan(const Objex* wall, const DocState* settings)
{
    return ConvertWorldToScreen(wall->penWidth, settings, false);
}

float WallFloorDepthInPlan(const Objex* wall, const DocState* settings)
{
    return ConvertWorldToScreen(wall->param3, settings, false);
}

float OpeningLift(const OpeningContext& context)
{
    return WallFloorDepthInPlan(context.wall, context.settings) + context.record->elevation;
}

Objex* CreateStandardPiece(Objex* opening, int16_t type, int16_t ringCount)
{
    // These bounds hold only until FinishPieceGeometry recomputes them from the points, so a piece
    // must not be measured before that step.
    const FloatRect provisional{0.0f, 0.0f, 100.0f, 100.0f};
    Objex* piece = CreateObject(type, 1, 1, opening->fillColor, opening->penColor, 1.0f, 6, 0, provisional, nullptr,
                                nullptr, opening, opening->layer, nullptr);
    if (piece)
        piece->ringCount = ringCount;
    return piece;
}

Poinz* AppendPiecePoint(Objex* piece, float x, float y, float z)
{
    Poinz* point = CreatePoint(1, 1, 0, 0.0f, 0.0f, 0.0f, x, y, z, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, piece);
    AppendPointToObject(point, piece);
    return point;
}

Poinz* AppendPiecePoint(Objex* piece, const Vector3& position)
{
    return AppendPiecePoint(piece, position.x, position.y, position.z);
}

bool AppendPiecePoints(Objex* piece, std::span<const Vector3> points)
{
    for (const Vector3& p : points) {
        if (!AppendPiecePoint(piece, p)) {
            // On failure the piece is gone, with the points it already had. Callers must drop
            // their pointer and must not delete it again.
            DeleteObj(piece);
            return false;
        }
    }
    return true;
}

void ApplyPointMaterial(Objex* piece, int32_t textureID, const RGBColor& color, const ShortPoint& scale)
{
    // Only points already in the piece are reached, so the material has to be applied after the
    // last point is appended.
    for (Poinz* point = piece->firstPoint; point; point = point->next) {
        point->leftTextureID = point->rightTextureID = textureID;
        point->leftColor = point->rightColor = color;
        point->leftTextureScale = point->rightTextureScale = scale;
    }
}

void ApplyStandardFinish(Objex* piece, const Objex* opening)
{
    ApplyPointMaterial(piece, opening->textureID, opening->penColor, opening->textureScale1);
}

void FinishPieceGeometry(Objex* piece)
{
    // All three steps read the finished outline. A point added or moved afterwards leaves the
    // bounds, texture coordinates and lengths out of date until this runs again.
    RecomputeObjectBounds(piece);
    SetTextureFaceUV(piece);
    SetObjectPointLengths(piece);
}

void AppendPiece(AttachmentRecord* record, Objex* piece)
{
    piece->next = nullptr;
    // With an empty list there is no last piece: prev becomes null and the piece becomes the head
    // of frameList.
    Objex* last = LastObjectInList(record->frameList);
    piece->prev = last;
    if (last)
        last->next = piece;
    else
        record->frameList = piece;
}

Vector3 MovedInPlan(const Vector3& from, float angle, float length)
{
    float dx = 0.0f, dz = 0.0f;
    GetPointFromLengthAndAngle(angle, length, &dx, &dz);
    return {from.x + dx, from.y, from.z + dz};
}

Vector3 MovedToward(const Vector3& from, const Vector3& to, float length)
{
    return MovedInPlan(from, PlanDirection(from, to), length);
}

float PlanDistance(const Vector3& from, const Vector3& to) { return GetLineLength(from.x, from.z, to.x, to.z); }

float PlanDirection(const Vector3& from, const Vector3& to)
{
    float length = 0.0f;
    return GetLineLengthAndAngle(from.x, from.z, to.x, to.z, &length);
}

void PieceAppender::Add(int16_t type, std::span<const Vector3> points, int16_t ringCount)
{
    // After a failed point nothing more is added, so the list never has a later piece following a
    // gap left by the dropped one.
    if (stopped_)
        return;
    Objex* piece = CreateStandardPiece(opening_, type, ringCount);
    if (!piece)
        return;
    // AppendPiecePoints has already deleted the piece here, so only the flag is left to set.
    if (!AppendPiecePoints(piece, points)) {
        stopped_ = true;
        return;
    }
    ApplyStandardFinish(piece, opening_);
    FinishPieceGeometry(piece);
    AppendPiece(record_, piece);
}

void ReplacePieces(AttachmentRecord* record, Objex* piece)
{
    Objex* old = record->frameList;
    // The list is detached before its pieces are deleted, so the record does not point at freed
    // pieces and AppendPiece starts from an empty list.
    record->frameList = nullptr;
    DeleteObjectList(old);
    AppendPiece(record, piece);
}

Objex* ExtrudeThroughWall(Objex* opening, std::span<const Vector3> outline, const Vector3& offset)
{
    Objex* shape = CreateStandardPiece(opening, kOpeningPiece900Obj, 1);
    if (!shape)
        return nullptr;
    if (!AppendPiecePoints(shape, outline))
        return nullptr;
    // Consumes the outline; the callers have checked the settings and the layer it needs.
    return Construct3DTrim(shape, 2.0f * offset.x, 2.0f * offset.z);
}

std::array<WallPlanePoint, 19> HalfArch(float centre, float radius, float rise, float base)
{
    std::array<WallPlanePoint, 19> arch{};
    for (int i = 0; i < 19; ++i) {
        // With centre 50, radius 40, rise 0.5 and base 10, i = 0 is 180 degrees and gives along
        // 10, up 10; i = 6 is 120 degrees and gives along 30, up about 27.3; i = 18 is 0 degrees
        // and gives along 90, up 10.
        const int degrees = 180 - 10 * i;
        // At i = 9 the point is set directly, since the cosine of a rounded right angle is not
        // exactly zero and would move the crown slightly off the centre. In the example above it
        // is along 50, up 30.
        if (degrees == 90) {
            arch[static_cast<std::size_t>(i)] = {centre, base + rise * radius};
            continue;
        }
        const float b = static_cast<float>(degrees) * kRadiansPerDegree;
        arch[static_cast<std::size_t>(i)] = {centre + radius * std::cos(b), base + rise * radius * std::sin(b)};
    }
    return arch;
}
