#include "engine/plan/plan_hooks.h"

#include "engine/model/plan_view_hooks.h"
#include "engine/plan/selection_handles.h"

void InstallPlanViewHooks() { gPlanViewHooks.DrawSelectionLine = &DrawSelectionLine; }
