#pragma once
// Every function of engine_render that a tool program may replace (Replaceable,
// engine/model/replaceable.h), with the header that declares the slot and its
// host version. A tool installs its versions in tools/<program>/replacements.cpp
// (in brackets: the tools whose versions exist so far; tools/common/ holds
// those that several tools install).
//
//   slot                     header               host version
//   AdjustRTSurfaceMaterial  surface_materials.h  HostAdjustRTSurfaceMaterial
//   ApplyMaterialToPick      apply_material.h     HostApplyMaterialToPick (tools/flarion)
//   FinalTextureID           final_renderers.h    HostFinalTextureID (tools/solidane)
//   NavigationPlanRulesFor   navigation.h         HostNavigationPlanRules (tools/common: MainWindowNavigationPlanRules)
//   OrbitRulesFor            navigation.h         HostOrbitRulesFor (tools/portano)
//   OrbitTargetHeight        rt_frame.h           HostOrbitTargetHeight (tools/portano)
//   RenderGLBackground       final_billboards.h   HostRenderGLBackground (tools/solidane, tools/portano)
//   RenderGLLot              ground_surface.h     HostRenderGLLot (tools/portano, tools/solidane, tools/terravel)
//   RenderGLLotBase          ground_surface.h     HostRenderGLLotBase (tools/portano, tools/solidane, tools/terravel)
//   RTRenderGLBackground     rt_site.h            HostRTRenderGLBackground (tools/solidane)
//   SetFrameClearColor       rt_frame.h           HostSetFrameClearColor (tools/solidane)
//   RTRenderGLLot            rt_site.h            HostRTRenderGLLot (tools/terravel, tools/solidane)
//   RTRenderGLLotBase        rt_site.h            HostRTRenderGLLotBase (tools/terravel)
//   ZoomDragStep             plan_driven_frames.h HostZoomDragStep (tools/portano)

#include "engine/render/apply_material.h"
#include "engine/render/final_billboards.h"
#include "engine/render/final_renderers.h"
#include "engine/render/ground_surface.h"
#include "engine/render/navigation.h"
#include "engine/render/plan_driven_frames.h"
#include "engine/render/rt_frame.h"
#include "engine/render/rt_site.h"
#include "engine/render/surface_materials.h"
