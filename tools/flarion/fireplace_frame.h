#pragma once
// What the builders share: the record and layer of a build, and where each
// face of a style stands in the model frame.

#include "tools/flarion/fireplace_pieces.h"
#include "tools/flarion/fireplace_state.h"

#include <optional>

struct Layer;

struct BuildTarget {
    FireplaceState& s;
    Layer* layer;

    // A piece of the tag's component in the material of element
    // `materialElement` of that component.
    Objex* Piece(PieceTag tag, int materialElement, std::initializer_list<FramePoint> points,
                 PieceKind kind = PieceKind::kUpright, int rings = 1) const
    {
        return BuildFireplacePiece(layer, points, ComponentMaterial(s, tag.component, materialElement), tag, kind,
                                   rings);
    }
};

// The current record and layer, when a document with settings, a current
// layer and a current record are all there.
std::optional<BuildTarget> CurrentBuildTarget();

// The plane of a face (zf) and the way it looks along z (s).
struct FacePlacement {
    float zf;
    float s;
};
FacePlacement PlacementOfFace(const FireplaceState& s, int face);

// The middle of the body in plan, under the chimney.
float BodyCentreX(const FireplaceState& s);
float BodyCentreZ(const FireplaceState& s);

bool IsSplitStyle(const FireplaceState& s);
// Whether a chimney of the style shows pots: the split styles any included
// one, the others the primary one.
bool PotsShown(const FireplaceState& s);

// The Front face outline of a face of width w and height h (inches) at z,
// with an opening of half-width fw and height fh whose floor is fe; the
// opening is on the floor when fe is exactly 0, otherwise it is entered
// through a slit from the bottom edge. The peninsula closes the raised form
// with its first point again.
Objex* BuildFrontFace(const BuildTarget& t, float w, float h, float fw, float fh, float fe, float z,
                      const PieceMaterial& material, PieceTag tag, bool closeRaisedRing = false);

// The steps after the pieces of any style: built flag, camera (with a view
// reset), view centre, scene build and redraw.
void FinishFireplaceBuild(FireplaceState& s, bool resetView);

inline bool IsFace(int face) { return face >= 0 && face < kFireplaceFaces; }
