#pragma once
// Every function of engine_render that a tool program may replace (Replaceable,
// engine/model/replaceable.h), with the header that declares the slot and its
// host version. A tool installs its versions in tools/<program>/replacements.cpp.
//
//   slot                     header               host version
//   AdjustRTSurfaceMaterial  surface_materials.h  HostAdjustRTSurfaceMaterial
//   FinalTextureID           final_renderers.h    HostFinalTextureID (scale-model tool: ScaleModelFinalTextureID)
//   RenderGLBackground       final_billboards.h   HostRenderGLBackground (scale-model tool: NoBackground)
//   RenderGLLot              ground_surface.h     HostRenderGLLot (door and window tool: NoGround)
//   RenderGLLotBase          ground_surface.h     HostRenderGLLotBase (door and window tool: NoGround)
//   RTRenderGLLot            rt_site.h            HostRTRenderGLLot (terrain tool: TerrainToolRTRenderGLLot)

#include "engine/render/final_billboards.h"
#include "engine/render/final_renderers.h"
#include "engine/render/ground_surface.h"
#include "engine/render/rt_site.h"
#include "engine/render/surface_materials.h"
