#include "engine/construct3d/construct3d_hooks.h"

#include "engine/construct3d/ceilings.h"
#include "engine/construct3d/edging.h"
#include "engine/construct3d/fences.h"
#include "engine/construct3d/mesh_objects.h"
#include "engine/construct3d/railings.h"
#include "engine/construct3d/roofs.h"
#include "engine/construct3d/scene_build.h"
#include "engine/construct3d/scene_list.h"
#include "engine/construct3d/skylights.h"
#include "engine/construct3d/stairs.h"
#include "engine/construct3d/wall_solids.h"
#include "engine/model/construction_hooks.h"
#include "engine/model/render_hooks.h"

void InstallConstruct3DHooks()
{
    // A changed object may carry its descendants along (a moved group, a
    // wall's openings): they are rebuilt with it.
    gRenderHooks.ObjectChanged3D = &RenderEntireObject;
    gRenderHooks.RenderAllLayers = [] { RenderAllLayers(); };
    gRenderHooks.DeleteRendererObject = &DeleteRendererObject;
    gRenderHooks.SceneHasPlaneObjects = &SceneHasPlaneObjects;
    gRenderHooks.ScenePlaneTextures = &ScenePlaneTextures;
    gConstructionHooks.Update3DWall = &Update3DWall;
    gConstructionHooks.DoGetFacet3DBounds = &DoGetFacet3DBounds;
    gConstructionHooks.RotateFacetList = &RotateFacetList;
    gConstructionHooks.TranslateFacetList = &TranslateFacetList;
    gConstructionHooks.FlipFacetData = &FlipFacetData;
    gConstructionHooks.FlipPlanObjectFacetList = &FlipPlanObjectFacetList;
    gConstructionHooks.NudgeFacetData = &NudgeFacetData;
    gConstructionHooks.Update3DRoof = &Update3DRoof;
    gConstructionHooks.Update3DCeiling = &Update3DCeiling;
    gConstructionHooks.GetCustomSkylightBounds = &GetCustomSkylightBounds;
    gConstructionHooks.CreateCustomSkylightBoundsPoints = &CreateCustomSkylightBoundsPoints;
    gConstructionHooks.CreateSkylightFillerPlane = &CreateSkylightFillerPlane;
    gConstructionHooks.CreateCustomSkylightSymbols = [](Objex* skylight, float x, float z, float angle) {
        CreateCustomSkylightSymbols(skylight, x, z, angle);
    };
    gConstructionHooks.UpdateStairObject = &UpdateStairObject;
    gConstructionHooks.UpdateRailObject = &UpdateRailObject;
    gConstructionHooks.UpdateFenceObject = &UpdateFenceObject;
    gConstructionHooks.UpdateEdgingObject = &UpdateEdgingObject;
}
