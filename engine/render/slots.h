#pragma once
// Every function of engine_render that a tool program may replace (Replaceable,
// engine/model/replaceable.h), with the header that declares the slot and its
// host version. A tool installs its versions in tools/<program>/replacements.cpp.
//
//   slot                     header               host version
//   AdjustRTSurfaceMaterial  surface_materials.h  HostAdjustRTSurfaceMaterial

#include "engine/render/surface_materials.h"
