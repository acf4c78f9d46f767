#pragma once
// What the plan dimensions, and where: the dimension objects that the user
// places, the automatic dimensions of outlines (each segment's length, with a
// suffix by kind), and the automatic wall dimensions (each wall segment with
// its doors and windows in a chain, the overall length when it holds two or
// more, and the openings' size callouts). The lines themselves are drawn by
// dimension_lines.h. DrawObjectPerimeter, Draw2DWall, DrawDimensionPerimeter,
// DrawLeaderDimension and DrawDimensionAttachment are declared in
// plan_symbols.h, where the pipeline finds them.
//
// Wall dimensions stand on the side opposite to the flip flag of the
// segment's first point (dimensionFlipped), at the wall's thickness in inches
// less 4 plus 5 out (the overall one 20 further). Bit 1 of the first point's
// segmentFlags hides the segment's dimensions, bit 2 its callouts. Nothing is
// drawn without a document with settings, the object or its points.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <cstdint>

struct Objex;
struct Poinz;

// The segment-flag bits of a wall point.
constexpr int32_t kHideSegmentDimensions = 1;
constexpr int32_t kHideSegmentCallouts = 2;

// 1 puts the next crowded opening's callout on the dimension side; reset at
// the start of every chained segment.
extern uint8_t gToggleCallout;

// The dimension of the segment A-B of an object by its kind (see the .cpp);
// the site survey tool labels its property line's legs in its own way.
void HostDimensionWallSegment(Objex* object, Poinz* a, Poinz* b, uint8_t side);
extern Replaceable<void(Objex*, Poinz*, Poinz*, uint8_t)> DimensionWallSegment;

// The offset of the length label of a straight segment of a 2D shape: 5 in
// the host; the component tool puts the labels close to its outlines.
float HostShapeSegmentDimensionOffset(const Objex* shape, const Poinz* a, const Poinz* b);
extern Replaceable<float(const Objex*, const Poinz*, const Poinz*)> ShapeSegmentDimensionOffset;

// The automatic dimensions of every segment of a roof panel, but those whose
// first point hides its dimensions.
void Draw2DRoofPanel(Objex* panel);

// The two ends that a segment's dimension measures: A and B, or for a wall
// segment with a non-zero dimension method each end moved half the wall's
// thickness toward the face that the neighbouring segment turns from.
void AdjustWallDimensionForMethod(Objex* object, Poinz* a, Poinz* b, float* x1, float* z1, float* x2, float* z2);

// While an opening is placed at P on the wall segment A-B: the distances
// (overlay) from the nearest opening or segment end before P and to the
// nearest one after it. The moving object (or null) is left out of the
// neighbours and pushes the dimensions out to 45 like two or more of them.
void DimensionWallSegmentToPoint(Objex* wall, Poinz* a, Poinz* b, float px, float pz, Objex* moving);

// The segment A-B of any object chained through the children anchored at A
// in order of position, with their callouts, and an overall dimension for
// two or more, all 5 off the segment on the side given (the overall 25);
// while the automatic dimensions (and the callouts) are shown.
void DimensionPerimeterSegment(Objex* object, Poinz* a, Poinz* b, uint8_t side);

// Live dimensions (overlay) of every segment of a wall, the closing one of a
// closed wall too.
void DrawSelectionDimension(Objex* wall);

// A dimension between the first two points (types 104 and 106).
void DrawDiameterDimension(Objex* object);

// ---- what tool programs replace ----
// The fill of a wall's plan figure under its dimensions. The host fills it in
// the plan drawing colour while the wall is on the visible plans.
void HostFillWallFigure(Objex* figure, Objex* wall);
extern Replaceable<void(Objex*, Objex*)> FillWallFigure;
// Whether the host fills a wall's figure: the wall is on the visible plans.
bool WallFigureIsFilled(const Objex* figure, Objex* wall);
