#pragma once
// What a final frame draws besides ordinary surfaces: plant billboards, photo
// planes and the background behind everything.
//
// A plant is a picture standing upright at its place, turned to the viewer,
// its foot darkened by the shading intensity. A photo is its own picture
// mapped onto its plane, shaded and darkened like a face. Pictures of plants
// and photos are loaded once under the plane object's texture identifier,
// with pure black made transparent; a photo picture that is not 512 by 512 is
// framed transparent and scaled to that size first. A plant whose picture
// cannot be had is left out (a blank billboard would hide what stands behind
// it); such a photo is drawn untextured in its material colour. Nothing in
// the document changes. The background fills the view (a square as large as its longer
// side, centred) and follows each anti-aliasing pass by its jitter. Each
// leaves texturing and the alpha test off.

#include "engine/model/records.h"
#include "engine/model/replaceable.h"

#include <cstdint>

struct DocState;
struct PlaneObject;

void RenderGLPlantObject(PlaneObject* object);
void RenderGLPhotoObject(PlaneObject* object);

// The background of one pass: with `antiAliased`, moved by the jitter entry
// `pass` of the document's number of passes. The scale-model template tool
// draws none.
void HostRenderGLBackground(bool antiAliased, int32_t pass);
extern Replaceable<void(bool, int32_t)> RenderGLBackground;
// The quad itself, all four corners in `color`: the sky texture (unless the
// style takes the plan's colours or materials are hidden), the pass's jitter.
void DrawGLBackgroundQuad(bool antiAliased, int32_t pass, const RGBColor& color);
// Wire-frame and both clear-view line styles show the plan's background.
bool PlanColoredBackgroundStyle(int16_t renderStyle);

// Changes every plant's age in the scene by `step` (never below 1) and
// resizes its billboard to the plant's size at that age.
void GrowPlantVisuals(float step);

// A plant's colours: the top corners, and the foot, which loses the shading
// intensity from each component outside the wire-frame and light views.
struct PlantColors {
    RGBColor top;
    RGBColor foot;
};
PlantColors PlantCornerColors(const DocState& settings);

// The size of every photo picture as a texture.
inline constexpr int32_t kPhotoPictureSize = 512;
