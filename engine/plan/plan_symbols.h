#pragma once
// The per-type plan symbols, fills and labels that the pipeline calls, each
// written in its own topic file (opening, dimension, site, foundation, roof,
// component and detail symbols).

#include "engine/model/records.h"
#include "engine/model/replaceable.h"
#include "engine/plan/dimension_lines.h"
#include "engine/plan/plan_text.h"

#include <cstdint>
#include <string>

struct DocState;
struct Layer;
struct Objex;
struct Poinz;
struct RECT;
struct TransformPreview;

// Openings, plants and components.
void DrawDoor(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);
void HostDrawWindow(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);
extern Replaceable<void(Objex*, const RECT*, int32_t, const TransformPreview*)> DrawWindow;
void HostDrawAccessory(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform,
                       int32_t subtype);
extern Replaceable<void(Objex*, const RECT*, int32_t, const TransformPreview*, int32_t)> DrawAccessory;
void DrawComponent(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform,
                   int32_t subtype);
void HostDrawPlant(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);
extern Replaceable<void(Objex*, const RECT*, int32_t, const TransformPreview*)> DrawPlant;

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
void HostApplePortDrawDetailObject(Objex* object, int32_t flags, const TransformPreview* transform);
extern Replaceable<void(Objex*, int32_t, const TransformPreview*)> ApplePortDrawDetailObject;
// The host's drawing of a detail object with the line width of its stroke and
// hatch given; the host gives the object's line weight (at least 1 in a
// transform preview).
void DrawDetailObjectWithWidth(Objex* object, int32_t flags, const TransformPreview* transform, int16_t width);
void DrawPath(Objex* object);
void DrawDeck(Objex* object);
void DrawSprinkler(Objex* object);
void FillAllExteriorPerimeterSpaces(Layer* layer);
// One exterior wall's part of FillAllExteriorPerimeterSpaces, and the walls it
// fills: exterior walls on the visible plans.
void FillExteriorPerimeterSpace(Objex* wall);
bool IsVisibleExteriorWall(const Objex* object, const DocState& settings);
void DrawAllFoundationPerimeters(Layer* firstLayer);
void HostDraw2DFillRegion(Objex* object, int16_t penStyle, int32_t lineWidth, const RGBColor* strokeColor,
                          const RGBColor* fillColor, int16_t brushStyle);
// The component tool fills a filleted region's preview and curved regions
// along their curves.
extern Replaceable<void(Objex*, int16_t, int32_t, const RGBColor*, const RGBColor*, int16_t)> Draw2DFillRegion;
// The brush a fill region is drawn with: the caller's in the host; the
// component tool fills its bands by the kind of the outline they come from.
int16_t HostFillRegionBrush(const Objex* region, int16_t brushStyle);
extern Replaceable<int16_t(const Objex*, int16_t)> FillRegionBrush;
void Draw2DCurvedFillRegion(Objex* object, int16_t penStyle, int32_t lineWidth, const RGBColor* strokeColor,
                            const RGBColor* fillColor, int16_t brushStyle);

// Foundations, ducts and stairs.
void HostDrawFoundationBeam(Objex* object);
extern Replaceable<void(Objex*)> DrawFoundationBeam;
// A pier's four points squared up around their centre by its diameter (its
// bounds stored again when they moved); the square in plan (x, z). False
// without settings or four points.
bool SquareUpPier(Objex* pier, FloatRect* square);
void HostDrawFoundationPier(Objex* object);
extern Replaceable<void(Objex*)> DrawFoundationPier;
void HostDrawFoundationTensionCable(Objex* object);
extern Replaceable<void(Objex*)> DrawFoundationTensionCable;
void HostDrawFoundationSlope(Objex* object);
extern Replaceable<void(Objex*)> DrawFoundationSlope;
void HostDrawHVACDuct(Objex* object);
extern Replaceable<void(Objex*)> DrawHVACDuct;
// The risers of a staircase label: the total rise over the rise of one step,
// truncated, at least 1; a step rise of 0 or less (or one that makes the
// quotient infinite) gives 1, never a division by zero.
int32_t StairRiserCount(float totalRise, float riserHeight);
void HostDrawStaircase(Objex* object);
extern Replaceable<void(Objex*)> DrawStaircase;
// Barbs at the end of a staircase segment; view coordinates.
void DrawStairArrowhead(Objex* object, float tipX, float tipY, float fromX, float fromY);

// Roofs, ceilings, slope arrows and elevations.
void HostDrawRoof(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);
extern Replaceable<void(Objex*, const RECT*, int32_t, const TransformPreview*)> DrawRoof;
// A slope arrow from start to end (plan x, z) with the object's pitch and the run.
void DrawCannedRoofSlopeArrow(Objex* object, float startX, float startZ, float endX, float endZ);
void DrawRoofSlopeDirectionArrow(Objex* object);
void HostDrawTopoSlopeDirectionArrow(Objex* object);
extern Replaceable<void(Objex*)> DrawTopoSlopeDirectionArrow;
void HostDrawTopoMultiSlopeDirectionArrow(Objex* object);
extern Replaceable<void(Objex*)> DrawTopoMultiSlopeDirectionArrow;
// Elevation labels beside a selected point.
void HostDrawTopoLineElevation(Objex* object, Poinz* point);
// The tools other than the terrain tool label an unselected line plainly.
extern Replaceable<void(Objex*, Poinz*)> DrawTopoLineElevation;
void DrawRoofPointElevation(Objex* panel, Poinz* point);
// The descent label of a slope: "Descent: " and the angle, whole degrees.
std::string DescentText(float descent, const char* degreeSign);
void HostDrawTopoSlopeElevation(Objex* slope, Poinz* point);
extern Replaceable<void(Objex*, Poinz*)> DrawTopoSlopeElevation;
void DrawCannedRoofPointElevation(Objex* roof, Poinz* point);
void HostDrawCeilingBeam(Objex* object);
extern Replaceable<void(Objex*)> DrawCeilingBeam;
void HostDrawCeilingBarrel(Objex* object);
extern Replaceable<void(Objex*)> DrawCeilingBarrel;
void HostDrawCeilingDome(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);
extern Replaceable<void(Objex*, const RECT*, int32_t, const TransformPreview*)> DrawCeilingDome;
void HostDrawHipGableCeiling(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);
extern Replaceable<void(Objex*, const RECT*, int32_t, const TransformPreview*)> DrawHipGableCeiling;
void HostDrawSlantedTrayCeiling(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);
extern Replaceable<void(Objex*, const RECT*, int32_t, const TransformPreview*)> DrawSlantedTrayCeiling;
