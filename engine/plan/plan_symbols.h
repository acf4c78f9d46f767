#pragma once
// The per-type plan symbols, fills and labels that the pipeline calls. Until a
// routine is written in its own topic file it draws nothing (its placeholder is
// in plan_symbols.cpp, which the topic file replaces), and the object shows
// its outline alone where the pipeline draws one.

#include "engine/model/records.h"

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

// Dimensions and text.
void DrawDimensionAttachment(Objex* object);
void DrawObjectPerimeter(Objex* object);
void DrawDimensionPerimeter(Objex* object);
void DrawLeaderDimension(Objex* object);
void Draw2DWall(Objex* figure, Objex* wall);
// A linear dimension whose extension lines start a gap away from the measured
// points; base and measured points are plan (x, z).
void DrawDimensionLine(float baseX1, float baseZ1, float baseX2, float baseZ2, float ax, float az, float bx,
                       float bz, uint8_t side, float offset, uint8_t tracking, float* reserved1, float* reserved2,
                       uint8_t reservedFlag, uint8_t oneSided, float gap, uint8_t textOnly, const char* suffix);
// A linear dimension whose extension lines run through the measured points;
// base and measured points are plan (x, z).
void DrawDimensionLineNoOffset(float baseX1, float baseZ1, float baseX2, float baseZ2, float ax, float az,
                               float bx, float bz, uint8_t side, float offset, uint8_t tracking,
                               float* reserved1, float* reserved2, uint8_t reservedFlag, uint8_t oneSided,
                               float gap, uint8_t textOnly, const char* suffix);
void DrawTextDynamicObject(Objex* object);
void DrawTextStandardObject(Objex* object);

// Site, fill regions and detail shapes.
void ApplePortDrawDetailObject(Objex* object, int32_t flags, const TransformPreview* transform);
void DrawPath(Objex* object);
void DrawDeck(Objex* object);
void DrawSprinkler(Objex* object);
void FillAllExteriorPerimeterSpaces(Layer* layer);
void DrawAllFoundationPerimeters(Layer* firstLayer);
void Draw2DFillRegion(Objex* object, int16_t penStyle, int32_t lineWidth, const RGBColor* strokeColor,
                      const RGBColor* fillColor, int16_t brushStyle);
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
