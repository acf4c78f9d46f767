#pragma once
// Every function of engine_construct3d that a tool program may replace (Replaceable,
// engine/model/replaceable.h), with the header that declares the slot and its
// host version. A tool installs its versions in tools/<program>/replacements.cpp.
//
//   slot                 header              host version
//   BuildLeftHip         roofs.h             HostBuildLeftHip (tools/solidane)
//   BuildRightHip        roofs.h             HostBuildRightHip (tools/solidane)
//   RoofPiecesBuilt      roofs.h             HostRoofPiecesBuilt (tools/solidane)
//   CreateCustomSkylightSymbols  skylights.h  HostCreateCustomSkylightSymbols (tools/solidane: frames only)
//   PlanarSurfaceMaterialsTaken  surfaces.h  HostPlanarSurfaceMaterialsTaken (tools/solidane)
//   RenderAllLayers      scene_build.h       HostRenderAllLayers (terrain tool: TerrainRenderAllLayers; tools/portano)
//   RenderLayerShowsStatus  scene_build.h    HostRenderLayerShowsStatus (tools/common: RenderLayerWithoutStatus)
//   FgProFileRead        mesh_objects.h      HostFgProFileRead (door/window tool: ComponentToolFgProFileRead)
//   RenderFgProObject    mesh_objects.h      HostRenderFgProObject (tools/solidane)
//   TranslatedBandWidth  wall_rubber_band.h  HostTranslatedBandWidth (room tool: RoomToolTranslatedBandWidth)

#include "engine/construct3d/mesh_objects.h"
#include "engine/construct3d/roofs.h"
#include "engine/construct3d/surfaces.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/skylights.h"
#include "engine/construct3d/wall_rubber_band.h"
