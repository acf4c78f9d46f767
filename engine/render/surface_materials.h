#pragma once
// The real-time renderers of ordinary surfaces: how a plane object's material
// becomes OpenGL state (one flat colour, the texture bound, its filters, how
// texture coordinates come about) and the polygons drawn with it.
//
// Four renderers of one family: ordinary plane objects (texture coordinates
// from the vertices), trim of doors, windows and skylights, auto-generated
// surfaces and mesh facets (coordinates generated from the position by the
// working plane of each polygon, scaled by the texture's size). Each expects
// the frame's projection, camera, polygon mode and blending set, and leaves
// texturing, coordinate generation and the alpha test off. A plane object
// without what its renderer needs is skipped; a texture not loaded draws as
// an untextured surface. The choices are frozen into the compiled scene, so
// a change of navigation speed, render options, style or textured wire-frame
// must drop that (ResetSceneDisplayList).

#include "engine/model/planar_polygons.h"
#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <cstdint>

struct PlaneObject;

void RTRenderGLPlaneObject(PlaneObject* object, int16_t allowExcavation);
// Whether RTRenderGLPlaneObject draws anything of the plane object (it leaves
// out some by their code, the settings or a missing object).
bool RTDrawsPlaneObject(const PlaneObject& object, int16_t allowExcavation);
void RTRenderGLTrimPlaneObject(PlaneObject* object, int16_t allowExcavation);
void RTRenderGLAutoGenPlaneObject(PlaneObject* object, int16_t allowExcavation);
void RTRenderFacetPlaneObject(PlaneObject* object);

// While set, the renderers above turn texturing off only when it is on. In a
// display list every repeated "off" would end the list's batch of vertices
// and cost one draw per face; the scene list sets this after turning texturing
// off at its start, so what it records holds wherever it is called.
extern bool gTextureOffOnlyWhenOn;
// While set (the scene list sets it while it is compiled), the renderers above
// send a filled quad as the two triangles the renderer splits it into (corners
// 0 1 3 and 1 2 3, in that order, under the last-vertex convention), which
// draw the same pixels at the same depths: a run of triangles and quads then
// stays one primitive, which the list plays back in one draw instead of one
// per face. Outlines (line styles) are sent as they are.
extern bool gQuadsAsTriangles;

// DetermineWorkingPlane of a polygon: engine/model/planar_polygons.h.
// The same for one mesh triangle, by its normal's largest component (tiny
// components count as 0).
int16_t DetermineWorkingPlaneForFacet(const float* p1, const float* p2, const float* p3);

// The material a surface is drawn with after the style rules.
struct RTSurfaceMaterial {
    int32_t textureID = 0;       // 0 none
    RGBColor color;              // before shading
    bool paletteColor = false;   // a palette entry's colour replaced the material's
};
// The host draws the material as it is; the scale-model template tool keeps
// only its own template textures and draws plain white or grey surfaces.
void HostAdjustRTSurfaceMaterial(RTSurfaceMaterial& material);
extern Replaceable<void(RTSurfaceMaterial&)> AdjustRTSurfaceMaterial;
