#include "engine/model/plan_view_hooks.h"

#include "engine/model/hooks.h"

namespace {
void RecordDrawSelectionLine(Objex* object) { RecordHookCall("DrawSelectionLine", PointerDetail(object)); }

void RecordDrawVirtualRuler() { RecordHookCall("DrawVirtualRuler"); }
}  // namespace

constexpr PlanViewHooks kRecordingPlanViewHooks{
    .DrawSelectionLine = &RecordDrawSelectionLine,
    .DrawVirtualRuler = &RecordDrawVirtualRuler,
};

constinit PlanViewHooks gPlanViewHooks = kRecordingPlanViewHooks;
