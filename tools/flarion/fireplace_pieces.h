#pragma once
// The pieces a fireplace is built of. Every surface is a closed polygon
// object of its own on the tool document's current layer, tagged with the
// record element and the component it shows, so that a material dropped on
// it finds its way back into the record. Pieces are never edited: every
// change to the record removes them all and builds them again.
//
// The model frame: x runs along the Front face from its left edge, h rises
// from the base of the fireplace, z points out of the Front face into the
// room. The record's inches enter it doubled (two plan units per inch,
// whatever the document's drawing scale); a point (x, h, z) is stored as
// (x, -h, z), heights being negative upward.

#include "tools/flarion/fireplace_state.h"

#include <cstdint>
#include <initializer_list>
#include <span>

struct Layer;
struct Objex;

// The component code a piece carries in its fifth texture slot.
enum FireplaceComponent : int32_t {
    kFaceComponent = 0,
    kFireboxComponent = 1,
    kHearthComponent = 2,
    kMantelComponent = 3,
    kChimneyComponent = 4,
    kChimneyPotComponent = 5,
};

struct FramePoint {
    float x;
    float h;
    float z;
};

// Texture, colour and texture scale of one record element.
struct PieceMaterial {
    int32_t textureID = 0;
    RGBColor color{65535, 65535, 65535};
    ShortPoint scale{100, 100};
};

// The material of element `element` of a component; a code outside the
// table gives no texture, an unset colour and full scale.
PieceMaterial ComponentMaterial(const FireplaceState& state, int32_t component, int element);

// Where the pieces of a build go, and how each is tagged.
struct PieceTag {
    int32_t element;    // face, firebox or pot index
    int32_t component;  // FireplaceComponent
};

enum class PieceKind { kUpright, kHorizontal };

// Makes one piece on `layer` from its points in the model frame: one ring,
// or two rings of equal length (the first half of the points the first
// ring). Null, with nothing left behind, when a coordinate is not finite or
// memory ran out half-way.
Objex* BuildFireplacePiece(Layer* layer, std::span<const FramePoint> points, const PieceMaterial& material,
                           PieceTag tag, PieceKind kind = PieceKind::kUpright, int rings = 1);
inline Objex* BuildFireplacePiece(Layer* layer, std::initializer_list<FramePoint> points,
                                  const PieceMaterial& material, PieceTag tag,
                                  PieceKind kind = PieceKind::kUpright, int rings = 1)
{
    return BuildFireplacePiece(layer, std::span<const FramePoint>(points.begin(), points.size()), material, tag,
                               kind, rings);
}
