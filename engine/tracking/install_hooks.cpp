#include "engine/tracking/install_hooks.h"

#include "engine/model/construction_hooks.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/plan_view_hooks.h"
#include "engine/model/tracking_hooks.h"
#include "engine/tracking/deck_construction.h"
#include "engine/tracking/deck_tracker.h"
#include "engine/tracking/fixed_components.h"
#include "engine/tracking/grid_snap.h"
#include "engine/tracking/path_trackers.h"
#include "engine/tracking/photo_camera_trackers.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/virtual_ruler.h"
#include "engine/tracking/roof_attachments.h"
#include "engine/tracking/roof_panel_update.h"
#include "engine/tracking/wall_attachments.h"
#include "engine/tracking/wall_dimensions.h"
#include "engine/tracking/wall_primitives.h"

namespace {
bool SnapViewPointToGrid(const DocState* settings, int16_t h, int16_t v, FloatPoint* out)
{
    return SnapPointToGrid(settings, h, v, out);
}

int SnapModelPointToGrid(DocState* settings, float* x, float* y, float* z)
{
    return Snap3DPointToGrid(settings, x, y, z);
}

int UpdateWallAttachmentsOf(Objex* wall) { return UpdateAllWallAttachments(wall); }

int AddDeckStepsOf(Objex* deck, Poinz* a, Poinz* b) { return AddDeckSteps(deck, a, b) ? 1 : 0; }
}  // namespace

void InstallTrackingHooks()
{
    gTrackingHooks.EvaluatePoint = &EvaluateViewPoint;
    gPlanViewHooks.DrawVirtualRuler = &DrawVirtualRuler;
    gTrackingHooks.SnapPointToGrid = &SnapViewPointToGrid;
    gTrackingHooks.Snap3DPointToGrid = &SnapModelPointToGrid;
    gTrackingHooks.LimitWallDimension = &LimitWallDimension;
    gConstructionHooks.ConnectWallPoint = &ConnectWallPoint;
    gConstructionHooks.UpdateAllWallAttachments = &UpdateWallAttachmentsOf;
    gConstructionHooks.UpdateFixedComponent = &UpdateFixedComponent;
    gConstructionHooks.Update3DDeck = &Update3DDeck;
    gConstructionHooks.Update3DFloorSkirting = &Update3DFloorSkirting;
    gConstructionHooks.AddDeckSteps = &AddDeckStepsOf;
    gConstructionHooks.Update3DPath = &Update3DPath;
    gConstructionHooks.Update3DPhoto = &Update3DPhoto;
    gConstructionHooks.Update3DTopoCutoutDepthObject = &Update3DTopoCutoutDepthObject;
    gConstructionHooks.Update3DRoofPanel = &Update3DRoofPanel;
    gConstructionHooks.UpdateAllRoofAttachments = &UpdateAllRoofAttachments;
}
