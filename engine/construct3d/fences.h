#pragma once
// The 3D pieces of a fence (type 25): each segment between two points is a
// section, or a gate when its start point is of kind kGatePointKind. Four
// built-in styles (textureID 700 to 703) are flat pickets with rails in the
// gaps, in fixed plan sizes; the custom style (704) is rectangular spans
// between square posts, sized by param1 to param5 (span length, span height,
// post height, post width, gate height; world lengths). Every piece is built
// along +x from its own start point and then turned in the plan to its
// segment's direction, whatever the working plane. Heights are measured from
// height 0, except the posts, which stand on their point.
//
// Pickets, rails and spans show the first point's left segment material on one
// side and its right on the other; a built-in gate's leaves those of the gate
// segment's start point; custom posts material slot 2, custom gate panels slot 4.

#include <cstdint>

struct Layer;
struct Objex;
struct Poinz;

constexpr int16_t kGatePointKind = 6;
constexpr int32_t kPicketFenceStyle = 700;
constexpr int32_t kRanchFenceStyle = 701;
constexpr int32_t kRailFenceStyle = 702;
constexpr int32_t kPrivacyFenceStyle = 703;
constexpr int32_t kCustomFenceStyle = 704;
// Subtypes of the custom pieces.
constexpr int32_t kFencePostSubtype = 154;
constexpr int32_t kGatePanelSubtype = 155;

// The most spans and posts a custom fence is built with. Sizes that would
// take more (spans and posts a fraction of an inch long on a long fence) are
// refused by the editors; a section that would still take more is built with
// its end posts only, so the builder never runs away.
constexpr int64_t kMostCustomFencePieces = 20000;
// The spans and posts the sections of a custom fence would take with the
// span length and post width (as param1 and param4 hold them); gates not
// counted.
int64_t CustomFencePieceCount(const Objex* fence, float spanLength, float postWidth);

// Rebuilds a fence's pieces; does nothing without a current document or for
// anything but a one-ring fence of two points or more. A style outside 700 to
// 704 gets no pieces.
void UpdateFenceObject(Objex* fence);
void UpdateFenceLayer(Layer* layer);
void UpdateFenceAllLayers(Layer* first);

// Segment builders from p to q: built-in sections and gates, custom sections
// and gates.
void UpdateFenceSegment(Objex* fence, const Poinz* p, const Poinz* q);
void UpdateGateSegment(Objex* fence, const Poinz* p, const Poinz* q);
void UpdateCustomFenceSegment(Objex* fence, const Poinz* p, const Poinz* q);
void UpdateCustomGateSegment(Objex* fence, const Poinz* p, const Poinz* q);

// Piece builders at the plan point (x, z) with the start's y, turned to the
// direction; sizes in plan units.
void AppendFencePicketObject(Objex* fence, float x, float y, float z, float angle, float width, float height);
void AppendFenceSpacerObjects(Objex* fence, float x, float y, float z, float angle, float length, float thickness,
                              float fenceHeight);
void AppendCustomFencePicketObject(Objex* fence, float x, float y, float z, float angle, float width,
                                   float height);
void AppendFencePostObject(Objex* fence, float x, float y, float z, float angle, float width, float height);
void AppendGatePanelObject(Objex* fence, float x, float y, float z, float angle, float width, float height);
