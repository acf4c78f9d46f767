#pragma once
// The hook entries that the plan builds: the plan-view entries
// (engine/model/plan_view_hooks.h) and the tracking entry that forgets a
// clicked wall segment's dimensions (engine/model/tracking_hooks.h). A
// program that draws a plan fills them at start-up.

// Fills DrawSelectionLine and ClearDimensionWallSegmentSelection with the
// plan's own.
void InstallPlanViewHooks();
