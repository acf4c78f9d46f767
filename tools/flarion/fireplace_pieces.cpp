/*
 * Turns outlines in the model frame into tagged polygon objects on a layer, painted with a
 * material from the fireplace record. ComponentMaterial looks the material up by component and
 * element, and BuildFireplacePiece writes it into every point of the new object. The same pair of
 * codes is stored on the object, which links the piece to its record entry.
 */
#include "tools/flarion/fireplace_pieces.h"

#include "engine/construct3d/stairs.h"
#include "engine/model/bounds.h"
#include "engine/model/deleting.h"
#include "engine/model/objects.h"
#include "engine/model/outline_lengths.h"
#include "engine/model/texture_coords.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kPieceKindPoint = 1;
constexpr int16_t kPiecePenStyle = 6;
constexpr int16_t kPieceFillPattern = 2;
constexpr float kFarBound = 32000.0f;

template <std::size_t N>
PieceMaterial ElementMaterial(const int32_t (&textures)[N], const RGBColor (&colors)[N],
                              const ShortPoint (&scales)[N], int element)
{
    // N is deduced from all three arrays, which must agree in length, so this one check covers
    // every lookup. Outside it the result is texture 0, colour channels of 65535 and scale 100.
    if (element < 0 || element >= static_cast<int>(N))
        return {};
    return {textures[element], colors[element], scales[element]};
}

}  // namespace

PieceMaterial ComponentMaterial(const FireplaceState& s, int32_t component, int element)
{
    switch (component) {
    case kFaceComponent:
        return ElementMaterial(s.faceTextureID, s.faceColor, s.faceTextureScale, element);
    case kFireboxComponent:
        return ElementMaterial(s.fireboxTextureID, s.fireboxColor, s.fireboxTextureScale, element);
    case kHearthComponent:
        return ElementMaterial(s.hearthTextureID, s.hearthColor, s.hearthTextureScale, element);
    case kMantelComponent:
        return ElementMaterial(s.mantleTextureID, s.mantleColor, s.mantleTextureScale, element);
    // There is a single chimney, so the element is not looked at.
    case kChimneyComponent:
        return {s.chimneyTextureID, s.chimneyColor, s.chimneyTextureScale};
    case kChimneyPotComponent:
        return ElementMaterial(s.chimneyPotTextureID, s.chimneyPotColor, s.chimneyPotTextureScale, element);
    default:
        return {};
    }
}

Objex* BuildFireplacePiece(Layer* layer, std::span<const FramePoint> points, const PieceMaterial& material,
                           PieceTag tag, PieceKind kind, int rings)
{
    const bool finite = std::ranges::all_of(points, [](const FramePoint& p) {
        return std::isfinite(p.x) && std::isfinite(p.h) && std::isfinite(p.z);
    });
    // Everything is checked before an object exists, so a refusal leaves the layer untouched. The
    // empty list needs its own test because all_of is true for it. The points must divide evenly
    // among the rings, which is left to the caller.
    if (!layer || !finite || points.empty() || rings < 1)
        return nullptr;
    const RGBColor white{65535, 65535, 65535};
    Objex* piece = CreateObject(kClosedPolygonObj, 1, 1, white, white, 1.0f, kPiecePenStyle, kPieceFillPattern,
                                FloatRect{}, nullptr, nullptr, nullptr, layer, nullptr);
    if (!piece)
        return nullptr;
    AppendObjectToLayer(piece, layer);
    for (const FramePoint& p : points) {
        Poinz* point = CreatePoint(kPieceKindPoint, 0, 0, 0, 0, 0, p.x, -p.h, p.z, 0, 0, 0, 0, 0, 0, piece);
        if (!point) {
            // A half-built outline must reach neither the scene nor the host.
            DeleteObjItem(piece);
            return nullptr;
        }
        point->leftTextureID = point->rightTextureID = material.textureID;
        point->leftColor = point->rightColor = material.color;
        point->leftTextureScale = point->rightTextureScale = material.scale;
        AppendPointToObject(point, piece);
    }
    piece->ringCount = static_cast<int16_t>(rings);
    // The box starts inside out, its first values above its last, so it begins empty; a zeroed one
    // would already contain the origin. The points must be attached by now.
    piece->bounds = FloatRect{kFarBound, kFarBound, -kFarBound, -kFarBound};
    GetObjectBounds(piece, false, &piece->bounds, false, false);
    piece->bounds3D = Float3DRect{kFarBound, kFarBound, kFarBound, -kFarBound, -kFarBound, -kFarBound};
    GetObject3DBounds(piece, false, &piece->bounds3D, false);
    SetTextureFaceUV(piece);
    SetObjectPointLengths(piece);
    piece->subtype = kFireplacePieceSubtype;
    piece->textureID4 = tag.element;
    piece->textureID5 = tag.component;
    // The type changes last, so the bounds, texture coordinates and lengths above are worked out
    // while the piece is still a closed polygon.
    if (kind == PieceKind::kHorizontal)
        piece->type = kLandingSidePanelObj;
    return piece;
}
