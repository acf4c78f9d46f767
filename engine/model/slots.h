#pragma once
// Every function of engine_model that a tool program may replace (Replaceable,
// replaceable.h), with the header that declares the slot and its host version.
// A tool installs its versions in tools/<program>/replacements.cpp.
//
//   slot                          header             host version
//   AddPoint                      points_edit.h      HostAddPoint
//   DeleteCustomTextureList       document_lists.h   HostDeleteCustomTextureList
//   GetObject3DBounds             bounds.h           HostGetObject3DBounds
//   GetObjectObj3DBounds          bounds.h           HostGetObjectObj3DBounds
//   RemovePoint                   points_edit.h      HostRemovePoint
//   ConvertObjectType             conversion.h       HostConvertObjectType
//   ConvertSegmentCurveToPolygon  groups_floors.h    HostConvertSegmentCurveToPolygon
//   ConvertWallToExterior         groups_floors.h    HostConvertWallToExterior
//   ConvertWallToInterior         groups_floors.h    HostConvertWallToInterior
//   DeleteAllCachedCustomTextures document_lists.h   HostDeleteAllCachedCustomTextures
//   GetLayer3DBounds              bounds.h           HostGetLayer3DBounds
//   GetTextureFileNameFromID      texture_info.h     HostGetTextureFileNameFromID
//   GetTextureInfoFileNameFromID  texture_info.h     HostGetTextureInfoFileNameFromID
//   DeleteLayer                   deleting.h         HostDeleteLayer
//   InitializeDocState            doc_state.h        HostInitializeDocState
//   IsObjectOnCurrentPlan         plan_display.h     HostIsObjectOnCurrentPlan
//   NudgeStep                     dispatch.h         HostNudgeStep
//   PlaneObjectLift               terrain_elevation.h  HostPlaneObjectLift
//   TopSurfaceTextureU            planar_polygons.h  HostTopSurfaceTextureU (tools/solidane)
//   Rebuild2DShape3D              rebuild_3d.h       HostRebuild2DShape3D
//   LocalDomainAuxletPath         support_folders.h  HostLocalDomainAuxletPath
//   ApplicationTemporaryPath      support_folders.h  HostApplicationTemporaryPath
//   CanObjectBeSelected           selection.h        HostCanObjectBeSelected
//   DeselectAllAttachmentObjects  selection.h        HostDeselectAllAttachmentObjects
//   DoSelectVisualObjectPoints    selection.h        HostDoSelectVisualObjectPoints
//   ResetStandardTool             edit_state.h       HostResetStandardTool
//   SelectAllLayers               selection.h        HostSelectAllLayers
//   SelectFromLayer               hit_testing.h      HostSelectFromLayer
//   SelectLayer                   selection.h        HostSelectLayer
//   SelectObj                     selection.h        HostSelectObj
//   SelectedObject                dispatch.h         HostSelectedObject
//   SelectFromObject              hit_testing.h      HostSelectFromObject
//   SelectObjectInRect            hit_testing.h      HostSelectObjectInRect
//   SelectVisualLayer             selection.h        HostSelectVisualLayer
//   SetDocStateMetricDefaults     doc_state.h        HostSetDocStateMetricDefaults
//   SetupTopoGrid                 terrain_grid.h     HostSetupTopoGrid
//   StorePlugInData               document_lists.h   HostStorePlugInData
//   TopLevelObject                top_level_commands.h  HostTopLevelObject
//   ToolIsPointOriented           selection.h        HostToolIsPointOriented
//   TopoInUse                     terrain_grid.h     HostTopoInUse
//   TranslateObject               transforms.h       HostTranslateObject
//   UpdateSelectionState40        selection_summary.h  HostUpdateSelectionState40
//   GetLineWeight                 plan_display.h     HostGetLineWeight
//   GetMinZoom                    units.h            HostGetMinZoom

#include "engine/model/bounds.h"
#include "engine/model/conversion.h"
#include "engine/model/deleting.h"
#include "engine/model/dispatch.h"
#include "engine/model/doc_state.h"
#include "engine/model/document_lists.h"
#include "engine/model/edit_state.h"
#include "engine/model/groups_floors.h"
#include "engine/model/hit_testing.h"
#include "engine/model/plan_display.h"
#include "engine/model/points_edit.h"
#include "engine/model/rebuild_3d.h"
#include "engine/model/selection.h"
#include "engine/model/selection_summary.h"
#include "engine/model/support_folders.h"
#include "engine/model/planar_polygons.h"
#include "engine/model/terrain_elevation.h"
#include "engine/model/terrain_grid.h"
#include "engine/model/texture_info.h"
#include "engine/model/top_level_commands.h"
#include "engine/model/transforms.h"
