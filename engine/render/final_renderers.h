#pragma once
// The final-quality renderers of ordinary surfaces: the twins of the
// real-time family (surface_materials.h) that every pass of a final frame and
// of the shadow render draws through.
//
// They differ from the real-time family in what a finished picture needs:
// fixed linear filtering, the passes of the shadow render (style 11 draws
// white with only custom textures kept, so their transparent texels still cut
// the shadow map; the plant colour pass draws plain white), ClearView's fill
// pass, brighter trims in the fully lit light-map pass, colours carried across
// the patches of one curved surface, and above all the light gradient that
// darkens each face towards its foot in proportion to the shading intensity.
// Each leaves texturing, coordinate generation and the alpha test off. A
// texture that cannot be loaded draws the surface untextured; the document is
// never changed, except that a palette trim's real texture size is written
// into the opening's trim scale so that the scale follows the palette.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <cstdint>

struct DocState;
struct Objex;
struct PlaneObject;
struct PlaneVertex;

// Set by the fully lit light-map pass when the scene brightness is below
// 1.2: trims, generated and mesh surfaces are then shaded at 1.2.
extern uint8_t gAdjustTrimLightIntensity;
// The carry-over of curved surfaces: the owner of the last patch drawn and
// its colour; (1, 1, 1) is none.
extern Objex* gPrevPlaneParentObject;
extern RGBColor gPrevPlaneColor;
inline constexpr RGBColor kNoCarriedColor{1, 1, 1};
// In the filled styles the polygons go to OpenGL as separate triangles, cut
// as the rasterizer cuts a polygon (the same pixels), which run together into
// one draw across surfaces where polygons are drawn one by one. Set, every
// polygon goes whole; the comparison tests draw both ways.
extern bool gFinalPolygonsWhole;
// Whether both faces of polygons are filled, as a walk found the polygon mode
// at its start (nothing in a walk sets it), so each surface need not ask the
// driver; -1 outside a walk, where each surface asks.
extern int8_t gWalkPolygonsFilled;
// Forgets the carry-over (no owner, no colour); the scene's rebuild asks
// through the render hooks.
void ResetFinalColorCaches();

// While a batch is open, the filled untextured surfaces (the most of a
// scene) are gathered and sent as indexed draws at the next
// FlushFinalSurfaces instead of vertex by vertex: the same triangles in the
// same order, under the same state (except that a run of triangles each of
// one colour is drawn flat: the same pixels for less rasterizer work), and
// the same colour and normal left current. Whoever opens it makes no GL call
// of its own while it is open without flushing first; the renderers here
// flush before any other drawing. Off, every surface is sent at once (the
// comparison tests draw both ways).
extern bool gFinalSurfacesBatched;
void FlushFinalSurfaces();
class ScopedFinalSurfaceBatch {
public:
    ScopedFinalSurfaceBatch();
    ~ScopedFinalSurfaceBatch();
    ScopedFinalSurfaceBatch(const ScopedFinalSurfaceBatch&) = delete;
    ScopedFinalSurfaceBatch& operator=(const ScopedFinalSurfaceBatch&) = delete;

private:
    bool wasOpen_;
};

void RenderGLPlaneObject(PlaneObject* object, int16_t allowExcavation);
// Whether RenderGLPlaneObject draws the plane object as a plain surface (it
// leaves out some by their code, the settings or a missing object, and hands
// grid planes to their own renderer).
bool FinalDrawsPlainSurface(const PlaneObject& object, int16_t allowExcavation);
// Whether RenderGLPlaneObject colours each corner of the plane object from that
// corner alone, linearly in its texture coordinates and never clamped, so that
// a corner added inside the face gets the colour the others interpolate to
// (not so for curved surfaces, which carry colours over, nor for gradients
// measured from each polygon's first corner).
bool FinalShadesCornersAlone(const PlaneObject& object, const DocState& settings);
// Asks the memory, without waiting, for what drawing the plane objects after
// this one in the list reads first (the records up to three ahead, the
// first polygons of the next two and their corners, the next one's
// material's colour and objects), never waiting on a record it asks for: a walk
// asks while it draws this one, since after a frame's rasterizing and read
// back the scene is no longer in the cache.
void PrefetchFinalSurfacesAfter(const PlaneObject& object);
// A holed face's hole outlines into the stencil while colour and depth
// writes are off: the pixels RenderGLPlaneObject marks for each, but an
// outline it would gather goes without the colours of its corners, which
// cost the most of it and show nowhere; the last outline drawn goes whole,
// so that the colour and normal left current are the same. Set, each outline
// goes through RenderGLPlaneObject; the comparison tests draw both ways.
extern bool gHoleMarksDrawnAsSurfaces;
void RenderGLStencilMarks(PlaneObject* holes);
void RenderGLAutoGenPlaneObject(PlaneObject* object, int16_t allowExcavation);
void RenderGLTrimPlaneObject(PlaneObject* object, int16_t allowExcavation);
void RenderFacetPlaneObject(PlaneObject* object);

// The value (0..65535) a vertex takes under the light gradient: the shaded
// value less value x intensity / 65535 x the weight of the vertex, by the
// surface's actual type and its base object's texture direction. A door's
// glass trim instead takes the whole value scaled by its owner's shade
// factor. `ordinary` selects the plain renderer's rules (floors above the
// first count as type 0, a flagged base object has no gradient).
float GradientVertexValue(const PlaneObject& object, const PlaneVertex& vertex, const PlaneVertex& firstVertex,
                          float shadedValue, float intensity, bool ordinary, const DocState& settings);
// ClearView's fill pass: the colour between the ClearView colour and the
// plan background by value / unshaded value.
RGBColor ClearViewFillMix(float value, float unshadedValue, const DocState& settings);

// The texture a final-quality surface draws, from the texture after palette
// resolution: none in the line and fill styles, with materials off, in the
// plant colour pass, and for a built-in texture in a light view; loaded when
// OpenGL does not hold it yet, 0 when it cannot be. plainVertices tells
// whether the vertices take colour and position only.
int32_t FinalTexture(int32_t resolvedTexture, const DocState& settings, bool& plainVertices);
// The unshaded colour by style of a surface drawn as one object (the plan
// colour of its root in wire-frame).
struct PaletteResolved;
RGBColor FinalStyleColor(const PlaneObject& object, const PaletteResolved& palette, const DocState& settings);

// The texture a final-quality surface or grid plane may draw after palette
// resolution: the host keeps every texture; the scale-model template tool
// only its own template textures.
int32_t HostFinalTextureID(int32_t textureID);
extern Replaceable<int32_t(int32_t)> FinalTextureID;
