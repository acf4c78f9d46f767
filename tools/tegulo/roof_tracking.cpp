/*
 * Decides by the current tool what a drag, a tracked point and an undo name mean for roof work,
 * and leaves other tools to the host. An edit tool whose press did not hit a suitable roof object
 * draws a marquee instead; with a suitable hit it goes on to the host's tracking. gCurTool and
 * gClickInfo are shared state and must describe the press before TeguloTrackObject is called.
 */
#include "tools/tegulo/roof_tracking.h"

#include "engine/model/doc_state.h"
#include "engine/model/document.h"
#include "engine/model/edit_state.h"
#include "engine/model/hit_testing.h"
#include "engine/model/objects.h"
#include "engine/fileformats/type_data.h"
#include "engine/tracking/point_evaluation.h"
#include "engine/tracking/roof_trackers.h"
#include "engine/tracking/tracking_context.h"
#include "engine/tracking/tracking_cycle.h"
#include "tools/tegulo/replacements.h"

namespace {

constexpr int16_t kScaleTool = 215;
constexpr int16_t kNudgeMoveTool = 216;
constexpr int16_t kDragMoveTool = 3550;

// The arrow is the one kind that depends on the caller: EditToolMayAct accepts it for the arrow
// and move tools but not for rotating or scaling.
bool IsRoofObjectKind(int16_t type, bool arrowToo)
{
    switch (type) {
    case kRoofObj:
    case kRoofPanelObj:
    case kSkylightObj:
    case kDormerObj:
        return true;
    case kRoofArrowObj:
        return arrowToo;
    default:
        return false;
    }
}

// Whether an edit tool may act on what the press hit; null when the tool is
// no edit tool.
std::optional<bool> EditToolMayAct(int16_t tool, const ClickInfo& click)
{
    // The hit object counts only while the hit flag is set, so a press on empty space gives false
    // for every edit tool.
    const Objex* object = click.hit ? click.hitObject : nullptr;
    switch (tool) {
    case kArrowTool:
    case kNudgeMoveTool:
    case kDragMoveTool:
        return object && IsRoofObjectKind(object->type, true);
    case kRotateTool:
    case kScaleTool:
        return object && IsRoofObjectKind(object->type, false);
    default:
        return std::nullopt;
    }
}

}  // namespace

void TeguloTrackObject(int32_t h, int32_t v, float x, float y, float z, int16_t stage)
{
    DocState* settings = CurrentDocState();
    if (!gCurDocument || !settings || gCurTool == kNoTool)
        return;
    const int16_t tool = gCurTool;
    // Three answers are told apart. Empty (no edit tool) and true both go on to the switch; only
    // false starts the marquee, as when the rotate tool is pressed on a roof arrow.
    if (const std::optional<bool> mayAct = EditToolMayAct(tool, gClickInfo); mayAct && !*mayAct) {
        settings->documentDirty = 1;
        RunTracker(Tracker::kMarquee, h, v, x, y, z, stage, tool);
        return;
    }
    switch (tool) {
    case kRoofRegionTool:
        settings->documentDirty = 1;
        TrackPolyRoof(h, v, x, y, z, stage);
        return;
    case kRoofDormerTool:
        settings->documentDirty = 1;
        TrackDormerCutout(h, v, x, y, z, stage);
        return;
    case kRoofSkylightTool:
        settings->documentDirty = 1;
        if (settings->skylightStyle == kCustomSkylightStyle)
            TrackCustomSkylight(x, y, z, stage);
        else
            TrackSkylight(x, y, z, stage);
        return;
    case kShedRoofTool:
        settings->documentDirty = 1;
        // No tracker runs for this tool, so the mouse capture is released here when the drag ends.
        if (stage == kTrackEnd)
            gMouseCaptured = 0;
        return;
    default:
        HostTrackObject(h, v, x, y, z, stage);
        return;
    }
}

void TeguloEvaluatePoint(POINT point, float* x, float* y, float* z, uint8_t snap, const ClickInfo* hit,
                         uint8_t unzoom)
{
    const int16_t tool = gCurTool;
    // The host's constraints by code: its 7309 is a polyline tool, its 7310
    // and 7311 (the skylight, the shed roof) are not.
    int16_t constrainedAs = tool;
    // The dormer is held to the region tool's constraint. The other two codes lie one above the
    // host's codes for them, so one is subtracted. Only the code passed on changes; gCurTool stays
    // as it is.
    if (tool == kRoofDormerTool)
        constrainedAs = kRoofRegionTool;
    else if (tool == kRoofSkylightTool || tool == kShedRoofTool)
        constrainedAs = static_cast<int16_t>(tool - 1);
    EvaluatePointConstrainedAs(constrainedAs, point, x, y, z, snap, hit, unzoom);
}

void TeguloTrackFourPtRoof(int32_t, int32_t, float x, float, float z, int16_t stage)
{
    TrackWallAssistedRoof(true, x, z, stage, "Exterior wall segment not found.", "an exterior wall segment");
}

void TeguloTrackThreePtRoof(int32_t, int32_t, float x, float, float z, int16_t stage)
{
    TrackWallAssistedRoof(false, x, z, stage, "Exterior wall segment not found.", "an exterior wall segment");
}

std::optional<std::string_view> TeguloUndoNameAfterTracking(int16_t code, bool hit, bool filletMade)
{
    // The hit and fillet flags matter only to the host: the four roof tools get their name
    // whatever the flags say.
    switch (code) {
    case kRoofRegionTool: return "Custom Roof Region";
    case kRoofDormerTool: return "Dormer Cutout";
    case kRoofSkylightTool: return "Skylight";
    case kShedRoofTool: return "Shed Roof Tool";
    default: return HostUndoNameAfterTracking(code, hit, filletMade);
    }
}
