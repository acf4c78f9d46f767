#pragma once
// The model template tool's versions of shared functions, and the slot each fills:
//   CorrectReadDocState (engine/fileformats/settings_block.h)  <- SolidaneCorrectReadDocState
//   DynamicDrawEngineKeepsFillColors (engine/plan/dynamic_draw_engine.h)  <- DynamicDrawEngineWithoutFillColors
//   StandardTextBottomGrowth (engine/plan/plan_text.h)  <- StandardTextWithoutBottomGrowth
//   RoundDimensionCoordinate (engine/plan/plan_text.h)  <- RoundDimensionCoordinateTo32Bits
//   FillWallFigure (engine/plan/dimension_objects.h)  <- FillWallFigureInBlack
//   AdjustRTSurfaceMaterial (engine/render/surface_materials.h)  <- SolidaneAdjustRTSurfaceMaterial
//   FinalTextureID (engine/render/final_renderers.h)  <- ScaleModelFinalTextureID
//   RenderGLBackground (engine/render/final_billboards.h)  <- NoBackground

#include "engine/fileformats/slots.h"
#include "engine/render/slots.h"

// After the host's corrections the readers also switch off the trace image,
// the dimension and callout display and the final rendering, and choose the
// tool's own 3D styles.
void SolidaneCorrectReadDocState(DocState* record, DocStateReadGroup group);

// The templates are printed on plain card: only the tool's own template
// textures (up to 220) are kept, and surfaces are white when textured, light
// grey when not, unless a palette entry's colour replaced theirs.
void SolidaneAdjustRTSurfaceMaterial(RTSurfaceMaterial& material);

// Fills every slot above with the model template tool's version.
void InstallSolidaneReplacements();
