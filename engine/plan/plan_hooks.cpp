#include "engine/plan/plan_hooks.h"

#include "engine/model/plan_view_hooks.h"
#include "engine/model/tracking_hooks.h"
#include "engine/plan/selection_handles.h"
#include "engine/plan/wall_segment_selection.h"

void InstallPlanViewHooks()
{
    gPlanViewHooks.DrawSelectionLine = &DrawSelectionLine;
    gTrackingHooks.ClearDimensionWallSegmentSelection = &ClearDimensionWallSegmentSelection;
}
