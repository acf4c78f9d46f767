#pragma once
// The plan-view hook entries (engine/model/plan_view_hooks.h) that the plan
// builds. A program that draws a plan fills them at start-up.

// Fills DrawSelectionLine with the plan's own.
void InstallPlanViewHooks();
