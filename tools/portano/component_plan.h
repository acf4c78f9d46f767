#pragma once
// The component tool's plan: panels and casing bands read as white areas and
// grill bands as solid bars, segment lengths as bare labels close to the
// outlines, no camera marker, and a narrow margin round the small drawing.
// Also the tool's new-document lighting: a preview without sun or sky picture.

#include "engine/model/records.h"
#include "engine/render/navigation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

struct Base2DView;
struct DocState;
struct Objex;
struct POINT;
struct Poinz;
struct RGBColor;

// ShapeSegmentDimensionOffset: by the segment's plan length L and the
// outline's kind: grill lines -12 (-11.5 under 7) less half the pen width;
// two-point casings -8 (-8.5); any other shape -12 (-11.5).
float ComponentToolShapeSegmentDimensionOffset(const Objex* shape, const Poinz* a, const Poinz* b);

// Base2DViewDraw2DPatternRegion: brushes 0 and 5 fill solid, 3 fills white;
// a negative line width is 0. The rest is the host's.
void ComponentToolDraw2DPatternRegion(Base2DView* view, const POINT* points, int32_t count, int16_t penStyle,
                                      int16_t brushStyle, const RGBColor* strokeColor, const RGBColor* fillColor,
                                      int32_t lineWidth);

// A band that fills and strokes (no hatch) is copied from its kept picture
// when the same band was drawn before (plan_stamps.h).

// DrawDimensionText: the host's label, copied from its kept picture when the
// same label was drawn at the same place before (plan_stamps.h).
void ComponentToolDrawDimensionText(float x1, float y1, float x2, float y2, float ax, float az, float bx, float bz,
                                    float* reserved1, float* reserved2, uint8_t reservedFlag, const char* suffix);

// The labels' length texts of one plan redraw, each worked out once per
// length while a RedrawLengthTexts lives (the outermost one drops them when
// it goes): nothing a redraw does changes the units, the readout format or
// the language. Outside one, every text is worked out afresh.
class RedrawLengthTexts {
public:
    RedrawLengthTexts();
    ~RedrawLengthTexts();
    RedrawLengthTexts(const RedrawLengthTexts&) = delete;
    RedrawLengthTexts& operator=(const RedrawLengthTexts&) = delete;
};
// LengthReadout(settings, planLength), from the redraw's texts when one is
// being drawn.
std::string RedrawLengthText(const DocState* settings, float planLength);

// Base2DViewDrawViewPoint: the plan shows no camera marker.
void NoViewPoint(Base2DView* view);

// TransformPreviewShapeLineWidth: the moved, scaled or turned outline in a
// line of width 1.
float ComponentToolTransformPreviewShapeLineWidth(const Objex* shape);

// PaperMargin: 20.
float ComponentToolPaperMargin();
// CalculatePaperScale, CalculateTileScale: the drawing widened in place by 10
// on every side (the host widens by 72), then the tools' shared scales.
float ComponentToolCalculatePaperScale(FloatRect* drawing, const FloatRect& paper);
float ComponentToolCalculateTileScale(FloatRect* drawing);

// InitializeDocState: the host's defaults with the sun off, light intensity
// 30000, brightness factor 1.5, a light blue sky and no sky texture.
void ComponentToolInitializeDocState(DocState* record);

struct RECT;
struct TransformPreview;

// DrawLayerShape: a 2D shape of subtype 1 to 9 after its band; a panel as a
// white area with its outline, any other shape in an ordinary redraw as its
// band and its segment lengths, and drawn itself (without its band) only in
// a transform preview, real-time or rubber-band drawing. Other subtypes are
// not drawn.
void ComponentToolDrawLayerShape(Objex* shape, const RECT* dirty, int32_t flags, const TransformPreview* transform);

// Draw2DWall: a band is filled, its outline's segments get no wall dimensions.
void ComponentToolDraw2DWall(Objex* figure, Objex* owner);

// FillRegionBrush: a band by its outline's kind: grill bands solid; casing
// bands white on screen and outlined in print; other kinds outlined in print
// and as asked on screen. Regions without an outline keep the brush asked.
int16_t ComponentToolFillRegionBrush(const Objex* region, int16_t brushStyle);

// DynamicLabelFontHeight: rubber-band labels 14 pixels high at every zoom.
int32_t ComponentToolDynamicLabelFontHeight();

// ZoomDragStep: one unit of zoom per 50 view units, held within 0.75 to 18.75
// and applied on every move.
std::optional<float> ComponentToolZoomDragStep(float zoom, int32_t dy, float minimumZoom, bool perspective);

// OrbitRulesFor: pitch within 35 degrees either way, small distance steps by
// the navigation speed, at most six times the design boundary's lower edge.
OrbitRules ComponentToolOrbitRulesFor(const DocState* settings);

// RenderGLBackground: the background in one colour, the plan's in the line
// styles and the sky's (or its palette entry's) otherwise, never re-lit by the
// scene's brightness.
void ComponentToolRenderGLBackground(bool antiAliased, int32_t pass);

// OrbitTargetHeight: the fly-around circles the eye height, which the tool
// keeps at half the preview opening's height.
float ComponentToolOrbitTargetHeight(const DocState& settings);

// Draw2DFillRegion: the temporary fillet object filled in place of the
// object being filleted, and a curved region along its flattened curves.
void ComponentToolDraw2DFillRegion(Objex* object, int16_t penStyle, int32_t lineWidth, const RGBColor* strokeColor,
                                   const RGBColor* fillColor, int16_t brushStyle);

struct TransformPreview;
// ApplePortDrawDetailObject: the temporary fillet object in place of the one
// being filleted; hatch and stroke 1 wide when printing or in a transform
// preview, the thinnest line otherwise.
void ComponentToolApplePortDrawDetailObject(Objex* object, int32_t flags, const TransformPreview* transform);

struct PlaneObject;

// PlaneObjectLift: frames and casings, grill bars, hole outlines, panels and
// custom attachment pieces (surface codes 18, 19, 61, 128, 158) stay where
// the builders put them; a wall's other planes rise by their own base
// elevation, anything else by its root's.
float ComponentToolPlaneObjectLift(const PlaneObject* plane, const Objex* root, const DocState* settings);
