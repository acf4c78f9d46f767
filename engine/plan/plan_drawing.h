#pragma once
// The plan of the current document: the fill regions of the floors, every
// visible layer with the current floor last, and every object of a layer with
// its figures, its own symbol or outline, and its children, in the colour of
// its plan. Drawing goes to the current plan painter (plan_painter.h); lines
// pass through DrawLine (line_primitives.h).
//
// The settings' plan drawing colour (clearViewColor) is the colour in which
// every per-type routine draws; DrawAllLayers, DrawLayer and DrawObject change
// it for a while and always put it back.
//
// The dirty rectangle (view units) is handed down unchanged; it is all zero
// when printing. The transform preview may be null; when given, the drawing
// is a preview of the selection as a move, scale, shear or rotate would leave
// it (flags 0x10 to 0x80, see drawing_modes.h).

#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <cstdint>

struct Layer;
struct Objex;
struct RECT;
struct TransformPreview;

// Every layer of the list starting at firstLayer.
void DrawAllLayers(Layer* firstLayer, const RECT* dirty, int32_t flags, const TransformPreview* transform);

// One layer; answers 0. Tools that draw some objects of a layer apart replace it.
int HostDrawLayer(Layer* layer, const RECT* dirty, int32_t flags, const TransformPreview* transform);
extern Replaceable<int(Layer*, const RECT*, int32_t, const TransformPreview*)> DrawLayer;

// How a layer draws a 2D shape of its own list: the host's draws the object
// (DrawObject); the component tool draws an outline's band first, and shapes
// of the subtypes outside 1 to 9 not at all.
void HostDrawLayerShape(Objex* shape, const RECT* dirty, int32_t flags, const TransformPreview* transform);
extern Replaceable<void(Objex*, const RECT*, int32_t, const TransformPreview*)> DrawLayerShape;

// One object of a layer's list with the figures drawn for it (a wall's body
// and footing outline, the pieces of paths, edgings, stairs and decks) in the
// colour of its plan; the host's layer draws each object of its list so.
void DrawLayerObject(Objex* object, Layer* layer, const RECT* dirty, int32_t flags,
                     const TransformPreview* transform);
// The same with every object of the current floor in the one colour given
// (null: each in its plan's colour).
void DrawLayerObjectInColor(Objex* object, Layer* layer, const RGBColor* currentFloorColor, const RECT* dirty,
                            int32_t flags, const TransformPreview* transform);

// One object and, recursively, its children: the object itself
// (DrawObjectItself), then its children (DrawObjectChildren). The export tool
// writes some kinds itself and the rest through the host's parts.
void HostDrawObject(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);
extern Replaceable<void(Objex*, const RECT*, int32_t, const TransformPreview*)> DrawObject;
void DrawObjectItself(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);
void DrawObjectChildren(Objex* object, const RECT* dirty, int32_t flags, const TransformPreview* transform);

// Whether the flags let the object be drawn: all objects with 0x01, only
// selected ones with 0x02 (roofs and roof panels by their own points).
bool CanObjectBeDrawn(Objex* object, int32_t flags);

// The colour of the object's plan: a wall whose plan bits are not exactly
// Landscape takes the Floor colour, any other object of exactly one plan that
// plan's colour, everything else the plan drawing colour. Nothing without an
// object, an output or a current document.
void HostGetObjectPlanColor(const Objex* object, RGBColor* color);
extern Replaceable<void(const Objex*, RGBColor*)> GetObjectPlanColor;

// The pale tint of a colour behind the fill regions of the current floor.
RGBColor PaleTint(const RGBColor& color);
