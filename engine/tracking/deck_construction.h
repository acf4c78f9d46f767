#pragma once
// The 3D form of a deck (51) and the skirting of floors, floor cutouts and
// cabinet pieces. A deck's generated list (typeData) holds skirting panels
// under every edge, its railing runs, balusters and posts, and the pieces of
// its flights of steps; the step objects (53) themselves are the deck's
// children, each an AttachmentRecord that places a flight on a straight edge.
// Everything generated is dropped and rebuilt from the outline on each call,
// so a rebuild after any change of the deck is always complete.
//
// Deck point fields: segmentFlags bit 1 the edge has a railing, bit 4 its
// skirting reaches the ground, bit 32 a post stands at the point; startHeight
// is the edge's handrail height (world units). The deck's param1 is its
// height, param2 the baluster spacing (world units), plantAge the step style
// (0 open steps, else closed).

#include "engine/model/records.h"

#include <cstdint>

struct Layer;
struct Objex;
struct Poinz;

constexpr int32_t kDeckRailingFlag = 1;
constexpr int32_t kDeckSkirtToGroundFlag = 4;
constexpr int32_t kDeckPostFlag = 32;

// Height of a deck post above its handrail, and of a skirting band that does
// not reach the ground, plan units.
constexpr float kDeckPostExtra = 4.0f;
constexpr float kDeckSkirtingBand = 12.0f;

// Whole rebuilds; each ignores a null object or another kind.
void Update3DDeck(Objex* deck);
void Update3DDeckLayer(Layer* layer);
void Update3DDeckAllLayers(Layer* first);
// Floors (13), floor cutouts (48) and cabinet pieces (136): a panel under
// each edge as deep as the third type parameter; none at a depth of 0.
void Update3DFloorSkirting(Objex* object);
void Update3DFloorSkirtingLayer(Layer* layer);
void Update3DFloorSkirtingAllLayers(Layer* first);

// The pieces of a deck rebuild.
void CreateDeckSkirting(Objex* deck, Poinz* a, Poinz* b);
void CreateDeckRailing(Objex* deck, Poinz* a, Poinz* b);
void CreateCurvedDeckRailing(Objex* deck, Poinz* a, Poinz* b);
void CreateDeckAttachmentSteps(Objex* deck, Poinz* a, Poinz* b, Objex* steps);
void ConvertCurvedDeckToPolygonDeck(Objex* deck);
void ConvertCurvedDeckSegmentToPolygon(Objex* deck, Poinz* a, Poinz* b);

// One straight flight of steps from the ground up to a deck edge, into the
// owner's generated list: step blocks (thin treads when the steps are open),
// a stringer along each side, and handrails with their foot posts. Corners: side 1's outer and top ends, side 2's
// outer and top ends; topHeight is the height of the flight's top (positive
// up), bottomY the y of its foot; riser and tread are world lengths. Slots
// are the owner's materials for treads, stringers, rails and posts. Reads
// the owner's step style and the stair-builder state the caller set.
struct DeckStepMaterials {
    int32_t treadTexture;
    RGBColor treadColor;
    ShortPoint treadScale;
    int32_t sideTexture;
    RGBColor sideColor;
    ShortPoint sideScale;
    int32_t railTexture;
    RGBColor railColor;
    ShortPoint railScale;
    int32_t postTexture;
    RGBColor postColor;
    ShortPoint postScale;
};
void UpdateStraightStairSegment(Objex* owner, const Vector3& side1Outer, const Vector3& side1Top,
                                const Vector3& side2Outer, const Vector3& side2Top, float topHeight, float bottomY,
                                float riser, float tread, bool leftRail, bool rightRail, float railHeight,
                                const DeckStepMaterials& materials, bool skirting);
