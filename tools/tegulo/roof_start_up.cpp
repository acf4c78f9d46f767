/*
 * Prepares a design's record for roof work and ties the shared undo routines to this tool by
 * giving them its bundle identifier, its deletion-list update and the direction of the step.
 */
#include "tools/tegulo/roof_start_up.h"

#include "engine/fileformats/undo_snapshots.h"
#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "tools/common/deletion_list.h"
#include "tools/tegulo/replacements.h"

namespace {

// Plan bits: 2 the floor plan, 16 the roofing plan.
constexpr int32_t kFloorAndRoofingPlans = 18;
constexpr int32_t kRoofingPlan = 16;
constexpr int16_t kSolidRender = 5;
// How far south of the lot the walk-through camera stands.
constexpr float kCameraSetBack = 125.0f;

}  // namespace

void SetUpRoofToolDocState(DocState* s)
{
    if (!s)
        return;
    s->visiblePlans = kFloorAndRoofingPlans;
    s->roofingPlanMask = kFloorAndRoofingPlans;
    // One plan is worked on, so this takes the single bit 16, while the masks above hold 16 + 2 =
    // 18.
    s->currentPlan = kRoofingPlan;
    s->renderStyle = kSolidRender;
    s->cameraMode = 1;
    s->setting107 = 1;
    s->shadowQuality = 5;
    s->setting189 = 0;
    s->setting190 = 0;
    s->setting316 = 0;
    s->flyAltitude = 2000.0f;
    s->walkEyeHeight = 96.0f;
    s->viewTarget = FloatPoint{0.0f, 0.0f};
    s->viewAngle = 0.0f;
    // The lot bounds must already be in the record. A bottom edge at -600 puts the camera at y =
    // -725.
    s->viewPoint = FloatPoint{0.0f, s->lotBounds.floatBottom - kCameraSetBack};
    // Comes last so that the values above cannot overwrite the metric ones.
    if (s->unitSystem == 4)
        SetDocStateMetricDefaults(s);
}

OptionalPath TeguloApplicationTemporaryPath() { return TemporaryPathForBundle(kTeguloBundleIdentifier); }

std::string TeguloUndoSnapshotNamePrefix() { return "com.velmorworks.Tegulo_"; }

int TeguloRestoreState(const char* path) { return RestoreStateWith(path, &UpdateDeletionList); }

void TeguloDoUndo()
{
    // The pop-up is touched only when the ring reports a step.
    if (StepUndoRing(true))
        ShowCurrentFloorInPopUp(gCurDocument);
}

void TeguloDoRedo()
{
    if (StepUndoRing(false))
        ShowCurrentFloorInPopUp(gCurDocument);
}
