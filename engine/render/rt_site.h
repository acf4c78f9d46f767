#pragma once
// What the real-time frame draws besides the ordinary surfaces: the
// background behind the scene and the ground of the site (the flat lot or the
// terrain grid, with the earth block below). Both are compiled into display
// lists on first use after the scene was reset (DeleteSiteDisplayLists); only
// the background quad, whose texture scrolls with the camera heading, is
// drawn outside its list every frame. The real-time ground is never trimmed:
// foundations and excavations are cut out at final quality only.
#include "engine/model/replaceable.h"

#include <cstdint>
#include <span>

struct DocState;

extern uint32_t gBackgroundDisplayList;
extern uint32_t gLotDisplayList;
extern uint32_t gFlatLotDisplayList;
extern uint32_t gBaseLotDisplayList;

extern int32_t gBackgroundTextureID;
extern float gBackgroundWidth;   // half width of the background quad
extern float gBackgroundHeight;  // half height
extern int32_t gBackgroundRed;
extern int32_t gBackgroundGreen;
extern int32_t gBackgroundBlue;
// Horizontal texture coordinates of the quad's corners: top-left, top-right,
// bottom-right, bottom-left.
extern float gBackgroundVertices[4];
// Whether the callers scroll the background; the per-document switch is the
// render option bit 64.
extern uint8_t gAnimateBackground;

// Deletes the four display lists (the 3D view's context must be current).
void DeleteSiteDisplayLists();

// The background; its quad spans the viewport's longer side.
void HostRTRenderGLBackground();
// The scale-model tool shows its model on a plain backdrop.
extern Replaceable<void()> RTRenderGLBackground;
// The background colour after the light adjustment, 16-bit components.
struct RGBColor;
RGBColor BackgroundColor(const DocState& settings);
// The sky colour as set: the palette entry's when the sky texture names one.
RGBColor SkyColor(const DocState& settings);
// Half sizes of the background quad for a view of width x height.
void BackgroundHalfSizes(int32_t width, int32_t height, float& halfWidth, float& halfHeight);
// Scrolls the background by the camera heading.
void AnimateBackground(DocState* settings);
// AnimateBackground for the current document when animation is on.
void SetCameraAngle();

// Billboards and photos depend on the camera and are drawn every frame, never
// compiled. A plant faces the screen and keeps its size in world units; one
// whose first polygon is not four vertices is not drawn. Photos are drawn
// from their picture, which is loaded (custom identifiers from 20000) while
// picking.
struct PlaneObject;
// The wire-frame picture of a plant that has none of its own (the tree).
inline constexpr int32_t kWireFramePlantTexture = 14060;
void RTRenderGLPlantObject(PlaneObject* object);
// Plants drawn one after another in the given order, each as
// RTRenderGLPlantObject draws it, but with the shared state set once and each
// picture bound once per run of plants that use it: in the software
// rasterizer a draw with state of its own costs as much as many triangles.
void RTRenderGLPlantObjects(std::span<PlaneObject* const> plants);
// The corners of a plant's billboard under the current camera (top-left,
// top-right, bottom-right, bottom-left): upright on screen, facing it, of the
// plant's size in world units, standing on its base elevation or on the
// terrain at the centre of its footprint. False without a base object, when
// the first polygon is not four vertices or the point cannot be projected.
bool PlantBillboardCorners(const PlaneObject& object, const DocState& settings, double corners[4][3]);
void RTRenderGLPhotoObject(PlaneObject* object);

// The earth block of the real-time frame, compiled once: the host's sides
// follow the grid corners of a named terrain file that is not all 0.
void HostRTRenderGLLotBase();
extern Replaceable<void()> RTRenderGLLotBase;
// The same block with sides that follow the grid corners when `followGrid`
// holds and a grid with a spacing of at least 1 exists, else flat.
void RTRenderGLLotBaseFollowing(bool followGrid);
void RTRenderGLFlatLot();
// The terrain, or the flat ground: the host draws the grid of a named terrain
// file up to speed 9.
void HostRTRenderGLLot();
extern Replaceable<void()> RTRenderGLLot;
// The ground of the real-time frame: the terrain grid when `terrainNamed`,
// topography is shown, the 3D speed is at most `fastLimit` and the grid is
// not flat; else the flat ground (none in the clear view style).
void RTRenderGround(bool terrainNamed, int16_t fastLimit);
