#include "engine/construct3d/built_pieces.h"

#include "engine/model/builders.h"
#include "engine/model/deleting.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/lines.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/texture_coords.h"
#include "engine/model/type_data.h"
#include "engine/model/units.h"

#include <cmath>

PieceMaterial SlotMaterial(const Objex* object, int slot)
{
    switch (slot) {
    case 2: return {object->textureID2, object->color2, object->textureScale2};
    case 3: return {object->textureID3, object->color3, object->textureScale3};
    case 4: return {object->textureID4, object->color4, object->textureScale4};
    default: return {object->textureID5, object->color5, object->textureScale5};
    }
}

float ToPlan(float world)
{
    return ConvertWorldToScreen(world, CurrentDocState(), false);
}

float InchesToPlan(float inches)
{
    return ToPlan(GetWorldFromInches(inches, CurrentDocState()));
}

Vector3 Along(const Vector3& p, float angle, float length)
{
    float dx = 0.0f, dz = 0.0f;
    GetPointFromLengthAndAngle(angle, length, &dx, &dz);
    return {p.x + dx, p.y, p.z + dz};
}

Heading HeadingOf(float angle)
{
    return {std::cos(angle), std::sin(angle)};
}

// The same arithmetic as GetPointFromLengthAndAngle.
Vector3 Along(const Vector3& p, const Heading& heading, float length)
{
    const float dx = heading.cosine * length;
    const float dz = -(length * heading.sine);
    return {p.x + dx, p.y, p.z + dz};
}

Vector3 AtY(const Vector3& p, float y)
{
    return {p.x, y, p.z};
}

float Direction(const Vector3& a, const Vector3& b, float* length)
{
    float len = 0.0f;
    const float angle = GetLineLengthAndAngle(a.x, a.z, b.x, b.z, &len);
    if (length)
        *length = len;
    return angle;
}

Objex* AddPiece(Objex* owner, int16_t type, int32_t subtype, const std::vector<Vector3>& bottom,
                const std::vector<Vector3>* top, const PieceMaterial& material, bool faceUV)
{
    if (!owner || !gCurDocument)
        return nullptr;
    // The builder links the piece into a layer for a moment; any will do.
    Layer* layer = owner->layer ? owner->layer : gCurDocument->itsCurLayer;
    if (!layer || bottom.size() < 2)
        return nullptr;
    // Pieces have straight edges; most have a handful of corners, whose
    // zero tangents need no allocation.
    constexpr size_t kStackCorners = 16;
    const Vector3 stackZero[kStackCorners] = {};
    std::vector<Vector3> heapZero;
    const Vector3* zero = stackZero;
    if (bottom.size() > kStackCorners) {
        heapZero.assign(bottom.size(), Vector3{});
        zero = heapZero.data();
    }
    Objex* piece = BuildClosedPoly(bottom.data(), top ? top->data() : nullptr, zero, zero, top ? zero : nullptr,
                                   top ? zero : nullptr, static_cast<int32_t>(bottom.size()), layer, false);
    if (!piece)
        return nullptr;
    UnlinkObject(piece);
    piece->type = type;
    piece->subtype = subtype;
    piece->sourceObject = owner;
    for (Poinz* p = piece->firstPoint; p; p = p->next) {
        p->leftTextureID = p->rightTextureID = material.textureID;
        p->leftColor = p->rightColor = material.color;
        p->leftTextureScale = p->rightTextureScale = material.scale;
    }
    if (faceUV) {
        SetObjectPointLengths(piece);
        SetTextureFaceUV(piece);
    }
    AppendBuilt3DPiece(owner, piece);
    return piece;
}

Objex* AddBlock(Objex* owner, int16_t type, int32_t subtype, const std::vector<Vector3>& corners, float bottomY,
                float topY, const PieceMaterial& material)
{
    std::vector<Vector3> bottom, top;
    bottom.reserve(corners.size());
    top.reserve(corners.size());
    for (const Vector3& c : corners) {
        bottom.push_back(AtY(c, bottomY));
        top.push_back(AtY(c, topY));
    }
    return AddPiece(owner, type, subtype, bottom, &top, material, false);
}

std::vector<Vector3> SquareCorners(const Vector3& c, float angle, float h)
{
    const Heading along = HeadingOf(angle);
    const Heading across = HeadingOf(angle + kHalfPi);
    const Vector3 front = Along(c, along, h);
    const Vector3 back = Along(c, along, -h);
    return {Along(front, across, -h), Along(front, across, h), Along(back, across, h), Along(back, across, -h)};
}

float PathWalkStep(int chordsPerStep)
{
    const DocState* settings = CurrentDocState();
    const int chords = settings ? chordsPerStep * settings->splineSteps : 0;
    return chords > 0 ? 1.0f / static_cast<float>(chords) : 0.1f;
}

