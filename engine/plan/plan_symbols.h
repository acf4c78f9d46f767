#pragma once
// The per-type plan symbols, fills and labels that the pipeline calls, each
// written in its own topic file (opening, dimension, site, foundation, roof,
// component and detail symbols).

#include "engine/model/records.h"
#include "engine/model/replaceable.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/plan_text.h"

#include <cstdint>

struct Layer;
struct Objex;
struct Poinz;
struct RECT;
struct TransformPreview;

// Openings, plants and components.
void DrawDoor(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);
void DrawWindow(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);
void DrawAccessory(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform,
                   int32_t subtype);
void DrawComponent(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform,
                   int32_t subtype);
void DrawPlant(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);

// Dimensions (the lines and texts themselves: dimension_lines.h, plan_text.h).
void DrawDimensionAttachment(Objex* object);
void DrawObjectPerimeter(Objex* object);
void DrawDimensionPerimeter(Objex* object);
void DrawLeaderDimension(Objex* object);
// A wall's figure filled, then the wall's segment dimensions; the component
// tool's bands are only filled.
void HostDraw2DWall(Objex* figure, Objex* wall);
extern Replaceable<void(Objex*, Objex*)> Draw2DWall;

// Site, fill regions and detail shapes.
void ApplePortDrawDetailObject(Objex* object, int32_t flags, const TransformPreview* transform);
void DrawPath(Objex* object);
void DrawDeck(Objex* object);
void DrawSprinkler(Objex* object);
void FillAllExteriorPerimeterSpaces(Layer* layer);
void DrawAllFoundationPerimeters(Layer* firstLayer);
void Draw2DFillRegion(Objex* object, int16_t penStyle, int32_t lineWidth, const RGBColor* strokeColor,
                      const RGBColor* fillColor, int16_t brushStyle);
// The brush a fill region is drawn with: the caller's in the host; the
// component tool fills its bands by the kind of the outline they come from.
int16_t HostFillRegionBrush(const Objex* region, int16_t brushStyle);
extern Replaceable<int16_t(const Objex*, int16_t)> FillRegionBrush;
void Draw2DCurvedFillRegion(Objex* object, int16_t penStyle, int32_t lineWidth, const RGBColor* strokeColor,
                            const RGBColor* fillColor, int16_t brushStyle);

// Foundations, ducts and stairs.
void DrawFoundationBeam(Objex* object);
void DrawFoundationPier(Objex* object);
void DrawFoundationTensionCable(Objex* object);
void DrawFoundationSlope(Objex* object);
void DrawHVACDuct(Objex* object);
void DrawStaircase(Objex* object);
// Barbs at the end of a staircase segment; view coordinates.
void DrawStairArrowhead(Objex* object, float tipX, float tipY, float fromX, float fromY);

// Roofs, ceilings, slope arrows and elevations.
void DrawRoof(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);
// A slope arrow from start to end (plan x, z) with the object's pitch and the run.
void DrawCannedRoofSlopeArrow(Objex* object, float startX, float startZ, float endX, float endZ);
void DrawRoofSlopeDirectionArrow(Objex* object);
void DrawTopoSlopeDirectionArrow(Objex* object);
void DrawTopoMultiSlopeDirectionArrow(Objex* object);
// Elevation labels beside a selected point.
void DrawTopoLineElevation(Objex* object, Poinz* point);
void DrawRoofPointElevation(Objex* panel, Poinz* point);
void DrawTopoSlopeElevation(Objex* slope, Poinz* point);
void DrawCannedRoofPointElevation(Objex* roof, Poinz* point);
void DrawCeilingBeam(Objex* object);
void DrawCeilingBarrel(Objex* object);
void DrawCeilingDome(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);
void DrawHipGableCeiling(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);
void DrawSlantedTrayCeiling(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);
